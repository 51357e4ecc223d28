// TfrmEMail ("Image sharing setup"), on the skinned controls: how the files
// the main window hands it go to the mail client, as they are or as JPEG
// copies of a chosen quality. "&Ok" makes the copies when asked, closes and
// hands the files to the mail client through Simple MAPI. Both choices are
// kept in [EMail].
#pragma once

#include "settings/settings.h"
#include "thumbnails/thumbnailer_win.h"

#include "skin/zeb_controls_win.h"

#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"
#include "forms/string_list.h"

#include <string>
#include <vector>

class TfrmEMail : public TForm {
public:
    explicit TfrmEMail(TComponent* Owner);
    const char* ClassName() const override { return "TfrmEMail"; }

    TzebRadioButton *rbSendOriginal = nullptr, *rbSendConverted = nullptr;
    TzebMemo* mmNote = nullptr;
    TzebTrackBar* tbQuality = nullptr;
    TzebButton *btnOk = nullptr, *btnCancel = nullptr;

    // Appends the full path of every entry to the files to send.
    void SetFiles(const std::vector<TSelectedFile>& Entries);
    const std::vector<std::string>& Files() const { return FFiles; }

    // Binds the [EMail] keys to the controls.
    void BindSettings(TSettings& Settings);

private:
    void btnOkClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    std::vector<std::string> FFiles; // between SetFiles and the close
    TStringList FRequest;            // the mail request while it is sent
};

extern TfrmEMail* frmEMail;
