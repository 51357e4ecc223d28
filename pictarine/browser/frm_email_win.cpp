// The e-mail dialog: its layout, "&Ok" and the [EMail] keys.
#include "frm_email_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"

#include "email/mail_conversion.h"
#include "email/mail_request.h"
#include "email/send_mail_mapi_win.h"

#include "forms/application_win.h"

TfrmEMail* frmEMail = nullptr;

TfrmEMail::TfrmEMail(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("rbSendOriginal", rbSendOriginal);
    b.Field("rbSendConverted", rbSendConverted);
    b.Field("mmNote", mmNote);
    b.Field("tbQuality", tbQuality);
    b.Field("btnOk", btnOk);
    b.Field("btnCancel", btnCancel);
    b.Event("btnOkClick", this, &TfrmEMail::btnOkClick);
    b.Event("FormClose", this, &TfrmEMail::FormClose);
    LoadLayout("TFRMEMAIL", b);
    if (frmMain)
        BindSettings(frmMain->Settings());
}

void TfrmEMail::SetFiles(const std::vector<TSelectedFile>& Entries)
{
    for (const TSelectedFile& e : Entries)
        FFiles.push_back(e.FileName);
}

void TfrmEMail::btnOkClick(TObject*)
{
    // A picture that cannot be converted is reported with the dialog open,
    // and nothing is sent.
    const std::vector<std::string> files =
        rbSendConverted->Checked() ? ConvertMailFiles(FFiles, Definition::TempDir, tbQuality->Position()) : FFiles;
    MakeMailRequest(files, FRequest);
    FFiles.clear();
    if (Modal())
        SetModalResult(mrOk);
    else
        Close();
    // What the mail client answers is its own affair: it reports a failure
    // or a cancel to the user itself.
    SendMailMapi(Application->Handle(), FRequest);
    if (frmMain) {
        frmMain->Show();
        frmMain->BringToFront();
    }
    FRequest.Clear();
}

void TfrmEMail::FormClose(TObject*, TCloseAction&)
{
    FFiles.clear();
}

void TfrmEMail::BindSettings(TSettings& Settings)
{
    Settings.Bind("EMail", "SendOriginal",
                  {[this] { return TSettingValue{"", rbSendOriginal->Checked() ? 1 : 0}; },
                   [this](const TSettingValue& V) {
                       rbSendOriginal->SetChecked(V.Number != 0);
                       rbSendConverted->SetChecked(V.Number == 0);
                   }});
    Settings.Bind("EMail", "SaveQuality", {[this] { return TSettingValue{"", tbQuality->Position()}; },
                                           [this](const TSettingValue& V) { tbQuality->SetPosition(V.Number); }});
}
