// The about box: its layout, the two links and [Startup] ShowAbout.
#include "frm_about_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("plAbout", plAbout);
    b.Field("imgLogo", imgLogo);
    b.Field("Label1", Label1);
    b.Field("Label2", Label2);
    b.Field("cboxStartup", cboxStartup);
    b.Field("btnOK", btnOK);
    b.Event("Label1Click", this, &TfrmAbout::Label1Click);
    b.Event("Label2Click", this, &TfrmAbout::Label2Click);
    LoadLayout("TFRMABOUT", b);
    if (frmMain)
        BindSettings(frmMain->Settings());
}

// The links go through the entry the main window's Home command uses, so
// that one place decides how the shell is asked.
void TfrmAbout::Label1Click(TObject*)
{
    TfrmMain::OpenWithShell(Definition::HomePage);
}

void TfrmAbout::Label2Click(TObject*)
{
    TfrmMain::OpenWithShell(Definition::MailLink);
}

void TfrmAbout::BindSettings(TSettings& Settings)
{
    Settings.Bind("Startup", "ShowAbout",
                  {[this] { return TSettingValue{"", cboxStartup->Checked() ? 1 : 0}; },
                   [this](const TSettingValue& V) { cboxStartup->SetChecked(V.Number != 0); }});
}
