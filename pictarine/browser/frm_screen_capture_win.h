// TfrmScreenCapture (" Screen capture setup"), on the skinned controls: what
// to capture (the desktop or the active window), when (after a delay or at
// each press of a hot key), the options and the file format. "&Ok" closes the
// dialog and starts the delay or arms the hot key; each capture is saved into
// the Captures folder and shown by the main window. The choices are kept in
// [ScreenCapture].
#pragma once

#include "capture/capture_rules.h"
#include "capture/hotkey_detector_win.h"
#include "settings/settings.h"

#include "skin/zeb_controls_win.h"

#include "forms/com_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"
#include "forms/timer_win.h"

#include <functional>
#include <memory>
#include <string>

class TfrmScreenCapture : public TForm {
public:
    // The message by which the hot-key thread hands over each press.
    static constexpr UINT kHotkeyMessage = WM_APP + 2;

    explicit TfrmScreenCapture(TComponent* Owner);
    // Stops the hot-key thread and waits for it before the window goes.
    ~TfrmScreenCapture() override;
    const char* ClassName() const override { return "TfrmScreenCapture"; }

    TzebGroupBox *gbCapture = nullptr, *gbMethod = nullptr, *gbOptions = nullptr, *gbSaveFormat = nullptr;
    TzebRadioButton *rbDesktop = nullptr, *rbActiveWindow = nullptr, *rbDelay = nullptr, *rbHotkey = nullptr;
    TzebEdit* edDelay = nullptr;
    TUpDown* udDelay = nullptr;
    TzebComboBox *comboxStartPre = nullptr, *comboxStart = nullptr;
    TLabel *lbStart = nullptr, *lbCompressionQuality = nullptr;
    TzebCheckBox *cboxClientArea = nullptr, *cboxIncludeCursor = nullptr, *cboxMultipleCapture = nullptr,
                 *cboxHideSelf = nullptr;
    TzebRadioButton *rbSaveBmp = nullptr, *rbSaveJpg = nullptr;
    TzebTrackBar* tbCompressionQuality = nullptr;
    TzebButton *btnOk = nullptr, *btnCancel = nullptr;
    TTimer* tmCapture = nullptr;

    // Binds the [ScreenCapture] keys to the controls.
    void BindSettings(TSettings& Settings);

    // One capture by the current choices, then the main window shows it.
    void DoCapture();
    // One press of the hot key: a capture while armed.
    void OnCaptureHotkey();
    // Whether a press of the hot key captures now.
    bool Armed() const { return FArmed; }
    // The enables and the quality caption as the choices say.
    void UpdateControls();
    // The hot-key thread, running from creation until the dialog goes.
    THotkeyDetector* Detector() const { return FDetector.get(); }

    // The capture itself, by the choices, returning the saved file's path;
    // tests put their own in.
    std::function<std::string(bool Desktop, bool IncludeCursor, bool ClientArea, const std::string& Extension,
                              int Quality)>
        Capture;

protected:
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
    void FormShow(TObject* Sender);
    void ChoiceClick(TObject* Sender);
    void QualityChange(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void tmCaptureTimer(TObject* Sender);
    TCaptureMethod Method() const;
    // Hides the main window when "Hide Self" asks for it, noting that it did.
    void HideMainWindow();
    // Shows the main window again when it was visible before the capture.
    void RestoreMainWindow();

    std::unique_ptr<THotkeyDetector> FDetector; // owned; stopped and joined first
    bool FArmed = false;
    bool FHidMain = false; // the main window was hidden for a capture
};

extern TfrmScreenCapture* frmScreenCapture;
