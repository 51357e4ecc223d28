// TfrmTips ("Did you know?"), on the skinned controls: a heading picture,
// one tip in the read-only memo, "Show tips on startup" (kept as [Startup]
// ShowTips), "Next tip" and "Close". Each show starts at a tip drawn at
// random; every close clears ShowTipsAtStartup, so the main window opens it
// at most once a run.
#pragma once

#include "settings/settings.h"

#include "skin/zeb_controls_win.h"

#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"

#include <cstdint>

class TfrmTips : public TForm {
public:
    explicit TfrmTips(TComponent* Owner);
    const char* ClassName() const override { return "TfrmTips"; }

    TImage* imgTips = nullptr;
    TMemo* memoTips = nullptr;
    TzebCheckBox* cboxStartup = nullptr;
    TzebButton *btnNext = nullptr, *btnClose = nullptr;

    // The number of the tip shown, 1 to 20.
    int32_t TipNumber() const { return FTipNumber; }
    // Binds [Startup] ShowTips to "Show tips on startup".
    void BindSettings(TSettings& Settings);

private:
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void btnNextClick(TObject* Sender);
    void ShowTip(int32_t Number);

    int32_t FTipNumber = 1;
};

extern TfrmTips* frmTips;
