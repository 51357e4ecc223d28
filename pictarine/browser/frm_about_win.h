// TfrmAbout ("About"), on the skinned controls: the program's logo with two
// links laid over it, the maker's home page (Label1) and mail (Label2),
// opened through the main window's shell entry; the hidden "Show on startup"
// box, kept as [Startup] ShowAbout; "OK".
#pragma once

#include "settings/settings.h"

#include "skin/zeb_controls_win.h"

#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"

class TfrmAbout : public TForm {
public:
    explicit TfrmAbout(TComponent* Owner);
    const char* ClassName() const override { return "TfrmAbout"; }

    TPanel* plAbout = nullptr;
    TImage* imgLogo = nullptr;
    TLabel *Label1 = nullptr, *Label2 = nullptr;
    TzebCheckBox* cboxStartup = nullptr;
    TzebButton* btnOK = nullptr;

    // Binds [Startup] ShowAbout to the hidden check box.
    void BindSettings(TSettings& Settings);

private:
    void Label1Click(TObject* Sender);
    void Label2Click(TObject* Sender);
};

extern TfrmAbout* frmAbout;
