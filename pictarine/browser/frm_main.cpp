// The main window's creation: its stored layout, then the start folders.
#include "frm_main.h"

#include "definition.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Event("FormCreate", this, &TfrmMain::FormCreate);
    LoadLayout("TFRMMAIN", b);
}

void TfrmMain::FormCreate(TObject*)
{
    Definition::FindStartFolders();
}
