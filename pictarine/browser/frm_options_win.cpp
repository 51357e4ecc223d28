// The options dialog: its layout alone.
#include "frm_options_win.h"

TfrmOptions* frmOptions = nullptr;

TfrmOptions::TfrmOptions(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("btnOk", btnOk);
    b.Field("btnCancel", btnCancel);
    LoadLayout("TFRMOPTIONS", b);
}
