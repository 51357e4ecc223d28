// The capture dialog: its layout, the enable rules, "&Ok", the delay timer,
// the hot key and the [ScreenCapture] keys.
#include "frm_screen_capture_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "capture/capture_screen_win.h"

#include "forms/application_win.h"

// Turns the choices of the dialog into screen captures. btnOkClick closes the dialog, hides the
// main window if asked, and then either starts tmCapture or stores the hot key; the capture
// follows later, from the timer or from kHotkeyMessage, which reaches WndProc. Both paths end in
// DoCapture, which calls Capture, brings the main window back and hands it the file name. FArmed
// decides whether a press counts, and FHidMain remembers that the main window was hidden here. The
// controls are read again at the time of the capture, so they hold the settings even while the
// dialog is closed.
TfrmScreenCapture* frmScreenCapture = nullptr;

TfrmScreenCapture::TfrmScreenCapture(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("gbCapture", gbCapture);
    b.Field("gbMethod", gbMethod);
    b.Field("gbOptions", gbOptions);
    b.Field("gbSaveFormat", gbSaveFormat);
    b.Field("rbDesktop", rbDesktop);
    b.Field("rbActiveWindow", rbActiveWindow);
    b.Field("rbDelay", rbDelay);
    b.Field("edDelay", edDelay);
    b.Field("udDelay", udDelay);
    b.Field("rbHotkey", rbHotkey);
    b.Field("comboxStartPre", comboxStartPre);
    b.Field("lbStart", lbStart);
    b.Field("comboxStart", comboxStart);
    b.Field("cboxClientArea", cboxClientArea);
    b.Field("cboxIncludeCursor", cboxIncludeCursor);
    b.Field("cboxMultipleCapture", cboxMultipleCapture);
    b.Field("cboxHideSelf", cboxHideSelf);
    b.Field("rbSaveBmp", rbSaveBmp);
    b.Field("rbSaveJpg", rbSaveJpg);
    b.Field("lbCompressionQuality", lbCompressionQuality);
    b.Field("tbCompressionQuality", tbCompressionQuality);
    b.Field("btnOk", btnOk);
    b.Field("btnCancel", btnCancel);
    b.Field("tmCapture", tmCapture);
    b.Event("FormShow", this, &TfrmScreenCapture::FormShow);
    b.Event("ChoiceClick", this, &TfrmScreenCapture::ChoiceClick);
    b.Event("QualityChange", this, &TfrmScreenCapture::QualityChange);
    b.Event("btnOkClick", this, &TfrmScreenCapture::btnOkClick);
    b.Event("tmCaptureTimer", this, &TfrmScreenCapture::tmCaptureTimer);
    LoadLayout("TFRMSCREENCAPTURE", b);
    Capture = [](bool Desktop, bool IncludeCursor, bool ClientArea, const std::string& Extension, int Quality) {
        return Desktop ? CaptureDesktop(IncludeCursor, Extension, Quality)
                       : CaptureActiveWindow(IncludeCursor, ClientArea, Extension, Quality);
    };
    UpdateControls();
    if (frmMain)
        BindSettings(frmMain->Settings());
    // Started last, since a press could arrive as soon as the detector runs; by then the controls,
    // their settings and Capture are in place.
    FDetector = std::make_unique<THotkeyDetector>(Handle(), kHotkeyMessage);
}

TfrmScreenCapture::~TfrmScreenCapture()
{
    // Done in the body, while the other members and the TForm base still exist.
    FDetector.reset();
}

TCaptureMethod TfrmScreenCapture::Method() const
{
    return rbHotkey->Checked() ? TCaptureMethod::Hotkey : TCaptureMethod::Delay;
}

void TfrmScreenCapture::UpdateControls()
{
    const TCaptureEnables e = CaptureEnables(rbDesktop->Checked(), Method(), rbSaveJpg->Checked());
    cboxClientArea->SetEnabled(e.ClientArea);
    cboxHideSelf->SetEnabled(e.HideSelf);
    edDelay->SetEnabled(e.Delay);
    udDelay->SetEnabled(e.Delay);
    comboxStartPre->SetEnabled(e.Hotkey);
    lbStart->SetEnabled(e.Hotkey);
    comboxStart->SetEnabled(e.Hotkey);
    cboxMultipleCapture->SetEnabled(e.MultipleCapture);
    lbCompressionQuality->SetEnabled(e.Quality);
    tbCompressionQuality->SetEnabled(e.Quality);
    lbCompressionQuality->SetCaption(QualityCaption(tbCompressionQuality->Position()));
}

void TfrmScreenCapture::FormShow(TObject*)
{
    UpdateControls();
}

void TfrmScreenCapture::ChoiceClick(TObject*)
{
    UpdateControls();
}

void TfrmScreenCapture::QualityChange(TObject*)
{
    lbCompressionQuality->SetCaption(QualityCaption(tbCompressionQuality->Position()));
}

void TfrmScreenCapture::btnOkClick(TObject*)
{
    // A delay that is no number of seconds is refused with the dialog open,
    // before anything is hidden.
    const TCaptureMethod method = Method();
    const int seconds = method == TCaptureMethod::Delay ? CaptureDelaySeconds(edDelay->Text()) : 0;
    if (Modal())
        SetModalResult(mrOk);
    else
        Close();
    // Worked out afresh at each OK, so the method just chosen replaces the state left by an
    // earlier one. The main window is hidden now, before the wait, and comes back in DoCapture.
    FArmed = ArmedAfterOk(method);
    HideMainWindow();
    if (method == TCaptureMethod::Delay) {
        // Switching the timer off and on starts the wait afresh if one is still running: 5 seconds
        // become an interval of 5000 ms, counted from this OK.
        tmCapture->SetEnabled(false);
        tmCapture->SetInterval(static_cast<uint32_t>(seconds) * 1000u);
        tmCapture->SetEnabled(true);
    } else {
        const TCaptureKeys keys = HotkeyFromIndexes(comboxStartPre->ItemIndex(), comboxStart->ItemIndex());
        Definition::CaptureHotKey.Modifier1 = keys.Modifier1;
        Definition::CaptureHotKey.Modifier2 = keys.Modifier2;
        Definition::CaptureHotKey.Key = keys.Key;
    }
}

void TfrmScreenCapture::tmCaptureTimer(TObject*)
{
    // Off first, so the timer fires once per OK, even when DoCapture throws.
    tmCapture->SetEnabled(false);
    DoCapture();
}

void TfrmScreenCapture::OnCaptureHotkey()
{
    // The press is judged by the state before it, but the next state is stored before the capture
    // starts. HideMainWindow handles waiting messages, so a second press can come in here while
    // the first is still at work, and it must find the new state.
    const bool capture = FArmed;
    FArmed = ArmedAfterPress(FArmed, cboxMultipleCapture->Checked());
    if (!capture)
        return;
    // Needed again for repeated captures, because the one before may have shown the main window;
    // if it is still hidden since OK, this returns at once.
    HideMainWindow();
    DoCapture();
}

void TfrmScreenCapture::HideMainWindow()
{
    if (!frmMain || !cboxHideSelf->Checked() || !frmMain->Visible())
        return;
    // Set when the window is really hidden here. An early return leaves the flag alone, so a hide
    // done at OK is still remembered when a later call finds the window gone.
    FHidMain = true;
    frmMain->Hide();
    // The windows below paint what the main window covered before the
    // screen is read.
    Application->ProcessMessages();
    // Null arguments address the desktop window, and RDW_UPDATENOW has the painting done before
    // the call returns. GdiFlush then sends out this thread's batched drawing, and the pause gives
    // other programs time to finish theirs.
    RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    Sleep(200);
    Application->ProcessMessages();
}

void TfrmScreenCapture::RestoreMainWindow()
{
    if (!frmMain)
        return;
    // Shown again only when it was visible before: while the viewer is open
    // it stays hidden.
    const bool show = FHidMain || frmMain->Visible();
    // Cleared before the test, so that the next capture starts without it; the decision is already
    // held in show.
    FHidMain = false;
    if (!show)
        return;
    frmMain->Show();
    frmMain->BringToFront();
}

void TfrmScreenCapture::DoCapture()
{
    std::string name;
    // The main window must come back on failure too, hence the catch; the bare throw passes the
    // same exception on, and ShowNewCapture is then skipped.
    try {
        name = Capture(rbDesktop->Checked(), cboxIncludeCursor->Checked(), cboxClientArea->Checked(),
                       rbSaveBmp->Checked() ? ".bmp" : ".jpg", tbCompressionQuality->Position());
    } catch (...) {
        RestoreMainWindow();
        throw;
    }
    RestoreMainWindow();
    if (frmMain)
        frmMain->ShowNewCapture(name);
}

LRESULT TfrmScreenCapture::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == kHotkeyMessage) {
        // A failed capture reaches the application's error report.
        OnCaptureHotkey();
        return 0;
    }
    return TForm::WndProc(Msg, WParam, LParam);
}

namespace {

TSettingValue Flag(bool On)
{
    return TSettingValue{"", On ? 1 : 0};
}

// Checks First when Index is 0, else Second, clearing the other.
void ChooseOfTwo(TRadioButton* First, TRadioButton* Second, int32_t Index)
{
    (Index == 0 ? Second : First)->SetChecked(false);
    (Index == 0 ? First : Second)->SetChecked(true);
}

} // namespace

// Gives each key a reader and a writer. The lambdas hold pointers to the form and its controls and
// are kept beyond this call, so they must not be run once the form is gone.
void TfrmScreenCapture::BindSettings(TSettings& Settings)
{
    // The words in their stored order: the first button's word, then the
    // second's.
    const struct {
        const char* key;
        TRadioButton* first;
        TRadioButton* second;
    } words[] = {{"Target", rbDesktop, rbActiveWindow}, {"Method", rbDelay, rbHotkey}, {"SaveFormat", rbSaveBmp, rbSaveJpg}};
    for (const auto& w : words) {
        // Copied into locals because the lambdas capture them by value, while the table ends with
        // this function. With rbHotkey checked, Method reads as 1; writing 1 clears rbDelay and
        // checks rbHotkey.
        TRadioButton* first = w.first;
        TRadioButton* second = w.second;
        Settings.Bind("ScreenCapture", w.key, {[first] { return TSettingValue{"", first->Checked() ? 0 : 1}; },
                                               [this, first, second](const TSettingValue& V) {
                                                   ChooseOfTwo(first, second, V.Number);
                                                   UpdateControls();
                                               }});
    }
    // Kept as typed, without a check here; btnOkClick turns it into seconds.
    Settings.Bind("ScreenCapture", "Delay", {[this] { return TSettingValue{edDelay->Text(), 0}; },
                                            [this](const TSettingValue& V) { edDelay->SetCaption(V.Text); }});
    const std::pair<const char*, TComboBox*> lists[] = {{"Hotkey1", comboxStartPre}, {"Hotkey2", comboxStart}};
    for (const auto& l : lists) {
        TComboBox* list = l.second;
        Settings.Bind("ScreenCapture", l.first, {[list] { return TSettingValue{"", list->ItemIndex()}; },
                                                 [list](const TSettingValue& V) { list->SetItemIndex(V.Number); }});
    }
    Settings.Bind("ScreenCapture", "SaveQuality",
                  {[this] { return TSettingValue{"", tbCompressionQuality->Position()}; },
                   [this](const TSettingValue& V) {
                       tbCompressionQuality->SetPosition(V.Number);
                       UpdateControls();
                   }});
    const std::pair<const char*, TCheckBox*> boxes[] = {{"ClientArea", cboxClientArea},
                                                        {"HideSelf", cboxHideSelf},
                                                        {"IncludeCursor", cboxIncludeCursor},
                                                        {"MulipleCapture", cboxMultipleCapture}};
    for (const auto& c : boxes) {
        TCheckBox* box = c.second;
        Settings.Bind("ScreenCapture", c.first, {[box] { return Flag(box->Checked()); },
                                                 [box](const TSettingValue& V) { box->SetChecked(V.Number != 0); }});
    }
}
