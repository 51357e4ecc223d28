// The capture dialog in-process under Wine: its controls and texts, the
// enable rules and the quality caption, the main window's Capture button and
// menu item opening it, "&Ok" with the delay and with the hot key (pressed
// through the system's input), the main window hidden and shown again around
// a capture on every path, refused delays, and the [ScreenCapture] keys
// through a save and a load. The capture itself is a recorder here.
#include "main_window_test_support_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "browser/start.h"
#include "frm_screen_capture_win.h"
#include "capture/capture_screen_win.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

// What the dialog handed to its Capture function in one call. The extension includes its dot, as
// in ".jpg".
struct TCaptureCall {
    bool desktop, cursor, client;
    std::string extension;
    int quality;
    bool mainVisible; // the main window while the screen is read
};

// The pixels of A and B that differ inside R (screen coordinates; both
// bitmaps are of the whole screen in 24 bits).
int DifferingPixels(TBitmap& A, TBitmap& B, RECT R)
{
    // The rectangle is cut to the bitmap first, since a window may reach past the screen's edge:
    // with left at -8 the columns start at 0. Right and bottom are not included, as usual for a
    // RECT. The limits come from A alone, so B must be at least as large.
    int differing = 0;
    const int right = std::min<int>(R.right, A.Width()), bottom = std::min<int>(R.bottom, A.Height());
    for (int y = std::max<int>(R.top, 0); y < bottom; ++y) {
        const auto* a = static_cast<const uint8_t*>(A.ScanLine(y));
        const auto* b = static_cast<const uint8_t*>(B.ScanLine(y));
        // Three bytes make one pixel, so pixel 10 starts at byte 30. A pixel counts once, however
        // many of its bytes differ.
        for (int x = std::max<int>(R.left, 0); x < right; ++x)
            if (std::memcmp(a + 3 * x, b + 3 * x, 3) != 0)
                ++differing;
    }
    return differing;
}

// Fills the caller's bitmap with the whole primary screen and returns its address, so that the
// call can stand inside an expression. The bitmap stays the caller's.
TBitmap* ScreenNow(TBitmap& Bitmap)
{
    CaptureScreenArea(nullptr, 0, 0, Bitmap, false, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return &Bitmap;
}

// Starts the whole program with its real windows for each test and replaces only the capture
// itself by a recorder. Exceptions that reach the application are collected in messages, so a test
// can compare them or demand that there were none.
class CaptureWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings have to be on disk before the program starts and reads them.
        WriteIni(ini);
        DropQuitMessages();
        // Set before the start, so that an exception raised while the windows are created is
        // collected too.
        Application->OnException = [this](TObject*, const std::string& Message) { messages.push_back(Message); };
        StartPictarine();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null dialog.
        ASSERT_NE(frmScreenCapture, nullptr);
        frmMain->Show();
        Pump();
        // Installed after the start because each start creates a new dialog. A test that restarts
        // the program therefore loses this recorder.
        frmScreenCapture->Capture = [this](bool Desktop, bool Cursor, bool Client, const std::string& Extension,
                                           int Quality) -> std::string {
            // The call is recorded before the failure below is thrown, so failed captures count as
            // well. The main window's visibility is read here, at the moment the screen would be
            // read.
            calls.push_back({Desktop, Cursor, Client, Extension, Quality, frmMain->Visible()});
            if (failCapture)
                throw EFCreateError("Cannot create file \"C:\\nowhere\\1.bmp\"");
            // The running count gives the file its name: a second call with ".jpg" returns
            // C:\nowhere\2.jpg.
            return "C:\\nowhere\\" + std::to_string(calls.size()) + Extension;
        };
    }
    void TearDown() override
    {
        StopPictarine();
        // The handler holds this fixture, while Application lives on after the test, so it has to
        // go before the fixture does.
        Application->OnException = nullptr;
        // The hot key is program-wide and outlives the dialog. Left set, it would carry over into
        // the next test, and the first test expects a Key of 0.
        Definition::CaptureHotKey.Modifier1 = 0;
        Definition::CaptureHotKey.Modifier2 = 0;
        Definition::CaptureHotKey.Key = 0;
        RemoveIni();
    }
    // One press of the hot key as the detector hands it over.
    void Press()
    {
        // Posts the message straight to the dialog, so neither the keyboard nor the detector takes
        // part. Pump delivers it before returning, so callers can check the result at once.
        PostMessageW(frmScreenCapture->Handle(), TfrmScreenCapture::kHotkeyMessage, 0, 0);
        Pump();
    }
    // "&Ok" by the user's click, with the dialog shown as the command shows it.
    std::string OkThroughCommand(const std::function<void(TfrmScreenCapture&)>& Choose)
    {
        // The first function opens the dialog and the second works in it while it is shown. The
        // result is empty when the run went well. If "&Ok" is refused the dialog stays open, so
        // Choose must then have arranged for it to close.
        return RunModal(frmScreenCapture, [] { frmMain->btnCapture->Click(); },
                        [&] {
                            Choose(*frmScreenCapture);
                            UserClick(frmScreenCapture->btnOk);
                        });
    }
    // A derived fixture adds its keys here before it calls this SetUp, which writes the text to
    // disk.
    std::string ini = "[Startup]\r\nShowTips=0\r\n";
    std::vector<TCaptureCall> calls;
    std::vector<std::string> messages;
    // Set by a test to make the recorder throw after it has noted the call.
    bool failCapture = false;
};

// The modal cases come first: once a test has ended the program, the
// application counts as terminated and modal loops end at once.
TEST_F(CaptureWindow, TheCommandsStopTheShowAndOpenTheDialogWhoseCancelDoesNothing)
{
    ASSERT_FALSE(Application->Terminated());
    TfrmScreenCapture& d = *frmScreenCapture;
    for (bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "menu item" : "tool button");
        // The timer is switched on first, so that finding it off inside the dialog shows that the
        // command stopped it.
        frmMain->tmSlideShow->SetEnabled(true);
        bool sawDialog = false;
        ASSERT_EQ(RunModal(&d, [&] { byMenu ? frmMain->muFileCapture->Click() : frmMain->btnCapture->Click(); },
                           [&] {
                               sawDialog = d.Visible();
                               EXPECT_FALSE(frmMain->tmSlideShow->Enabled());
                               // Choosing Hotkey before Cancel makes the check worth something:
                               // the choice alone must neither arm the dialog nor set the
                               // program-wide key.
                               UserClick(d.rbHotkey);
                               UserClick(d.btnCancel);
                           }),
                  "");
        EXPECT_TRUE(sawDialog);
        EXPECT_FALSE(d.Armed());
        EXPECT_FALSE(d.tmCapture->Enabled());
        EXPECT_EQ(Definition::CaptureHotKey.Key.load(), 0);
        EXPECT_TRUE(frmMain->Visible());
        // Puts the method back, so that the second round starts from the same choice as the first.
        UserClick(d.rbDelay);
    }
    // The quality caption is made anew at each show.
    d.lbCompressionQuality->SetCaption("stale");
    d.tbCompressionQuality->SetPosition(37);
    // Moving the track bar has just rewritten the caption, so it is spoilt once more. Now only
    // showing the dialog can bring "Quality 37%" back.
    d.lbCompressionQuality->SetCaption("stale");
    std::string shown;
    ASSERT_EQ(RunModal(&d, [] { frmMain->btnCapture->Click(); },
                       [&] {
                           shown = d.lbCompressionQuality->Caption();
                           UserClick(d.btnCancel);
                       }),
              "");
    EXPECT_EQ(shown, "Quality 37%");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(CaptureWindow, OkWithADelayCapturesOnceLaterAndShowsTheMainWindowAgain)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    // Delay is the method by default, so no button has to be clicked for it.
    ASSERT_EQ(OkThroughCommand([](TfrmScreenCapture& c) {
                  UserClick(c.rbSaveJpg);
                  c.tbCompressionQuality->SetPosition(40);
                  c.cboxIncludeCursor->SetChecked(true);
                  c.edDelay->SetText("1");
              }),
              "");
    // The dialog has closed, but the timer has not fired yet: this is the wait between "&Ok" and
    // the capture.
    EXPECT_FALSE(frmMain->Visible()) << "Hide Self hides it during the delay";
    EXPECT_TRUE(d.tmCapture->Enabled());
    // The field counts seconds and the timer milliseconds, so "1" becomes 1000.
    EXPECT_EQ(d.tmCapture->Interval(), 1000u);
    EXPECT_FALSE(d.Armed());
    ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
    // The recorder runs in the middle of the capture, so the wait above can end before the dialog
    // has finished. This lets pending messages through before the main window is checked.
    Pump();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].desktop);
    EXPECT_TRUE(calls[0].cursor);
    EXPECT_EQ(calls[0].extension, ".jpg");
    EXPECT_EQ(calls[0].quality, 40);
    EXPECT_FALSE(calls[0].mainVisible);
    EXPECT_TRUE(frmMain->Visible());
    EXPECT_FALSE(d.tmCapture->Enabled()) << "the delay runs once";

    // Without Hide Self the main window stays where it is.
    ASSERT_EQ(OkThroughCommand([](TfrmScreenCapture& c) {
                  // The delay field still holds the 1 from the first round, so this capture also
                  // comes after a second.
                  UserClick(c.rbActiveWindow);
                  UserClick(c.rbSaveBmp);
                  c.cboxClientArea->SetChecked(true);
                  c.cboxHideSelf->SetChecked(false);
              }),
              "");
    // Checked here during the delay, and through mainVisible below for the moment of the capture.
    EXPECT_TRUE(frmMain->Visible());
    ASSERT_TRUE(PumpUntil([&] { return calls.size() == 2; }));
    EXPECT_FALSE(calls[1].desktop);
    EXPECT_TRUE(calls[1].client);
    EXPECT_EQ(calls[1].extension, ".bmp");
    EXPECT_TRUE(calls[1].mainVisible);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CaptureWindow, ADelayThatIsNoSecondCountIsRefusedBeforeAnythingHides)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    // The accepted range is 1 to 600, so 0 and 601 lie just outside its ends. Text that is no
    // number gets a different message from a number out of range.
    const struct {
        const char* text;
        const char* message;
    } rows[] = {
        {"abc", "'abc' is not a valid integer value"},
        {"0", "The delay must be 1 to 600 seconds, not 0"},
        {"-5", "The delay must be 1 to 600 seconds, not -5"},
        {"601", "The delay must be 1 to 600 seconds, not 601"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Emptied for each row, so that a count of one means this row's own message.
        messages.clear();
        // The result is still empty: the refused "&Ok" leaves the dialog open, and the Cancel
        // click put into the queue closes it normally.
        EXPECT_EQ(OkThroughCommand([&](TfrmScreenCapture& c) {
                      c.edDelay->SetText(row.text);
                      // The refusal leaves it open; the user cancels.
                      PostMessageA(c.btnCancel->Handle(), BM_CLICK, 0, 0);
                  }),
                  "");
        // Has to stop the test when it fails, since the next line reads the first message.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], row.message);
        EXPECT_TRUE(frmMain->Visible());
        EXPECT_FALSE(d.tmCapture->Enabled());
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(CaptureWindow, OnlyAnArmedPressCapturesAndOkInDelayModeDisarms)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    // Never armed: presses do nothing, with or without Multiple capture.
    d.cboxMultipleCapture->SetChecked(true);
    // Two presses, so that a first one that wrongly armed the key would show itself by a capture
    // at the second.
    Press();
    Press();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(d.Armed());

    // Ctrl+Shift and R, one capture per "&Ok".
    ASSERT_EQ(OkThroughCommand([](TfrmScreenCapture& c) {
                  UserClick(c.rbHotkey);
                  // Entry 4 of the modifier list is Ctrl+Shift, which the checks below find split
                  // into Modifier1 and Modifier2.
                  c.comboxStartPre->SetItemIndex(4);
                  // The key list starts with the backquote at 0 and the digits at 1 to 10, so the
                  // letters begin at 11. R is the 18th letter: 11 + 17 = 28.
                  c.comboxStart->SetItemIndex(28);
                  c.cboxMultipleCapture->SetChecked(false);
              }),
              "");
    EXPECT_EQ(Definition::CaptureHotKey.Modifier1.load(), VK_CONTROL);
    EXPECT_EQ(Definition::CaptureHotKey.Modifier2.load(), VK_SHIFT);
    EXPECT_EQ(Definition::CaptureHotKey.Key.load(), 'R');
    EXPECT_TRUE(d.Armed());
    EXPECT_FALSE(frmMain->Visible()) << "Hide Self hides it at Ok";
    // Without Multiple capture a single press does everything: it captures, brings the main window
    // back and disarms the key.
    Press();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].mainVisible);
    EXPECT_TRUE(frmMain->Visible());
    EXPECT_FALSE(d.Armed());
    // A press while unarmed, even with Multiple capture now checked, neither
    // captures nor arms again.
    d.cboxMultipleCapture->SetChecked(true);
    Press();
    Press();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(d.Armed());

    // With Multiple capture every press captures.
    ASSERT_EQ(OkThroughCommand([](TfrmScreenCapture& c) { c.cboxMultipleCapture->SetChecked(true); }), "");
    // Hotkey is still chosen from the round before, so the "&Ok" above armed the key again. The
    // one earlier capture and these three make four.
    for (int i = 0; i < 3; ++i)
        Press();
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(d.Armed());
    EXPECT_TRUE(frmMain->Visible());

    // "&Ok" in Delay mode disarms the key.
    ASSERT_EQ(OkThroughCommand([](TfrmScreenCapture& c) {
                  UserClick(c.rbDelay);
                  // The longest delay accepted, so that the timer cannot fire while the test goes
                  // on.
                  c.edDelay->SetText("600");
              }),
              "");
    EXPECT_FALSE(d.Armed());
    // Only the disarming is of interest here, so the pending capture is called off. The main
    // window, hidden by "&Ok", is then shown by hand.
    d.tmCapture->SetEnabled(false);
    frmMain->Show();
    Press();
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CaptureWindow, HideSelfLeavesNoPixelOfTheMainWindowInTheCapture)
{
    TBitmap shot;
    // Takes the place of the fixture's recorder and reads the real screen at the very moment the
    // dialog asks for the capture. The first three members are fixed values, because this test
    // looks only at the visibility and the pixels.
    frmScreenCapture->Capture = [&](bool, bool, bool, const std::string& Extension, int Quality) -> std::string {
        calls.push_back({true, false, false, Extension, Quality, frmMain->Visible()});
        ScreenNow(shot);
        return "C:\\nowhere\\1.bmp";
    };
    ASSERT_EQ(OkThroughCommand([](TfrmScreenCapture& c) {
                  UserClick(c.rbDesktop);
                  // With the hot key the test itself decides when the capture happens, after it
                  // has taken its comparison pictures. Multiple capture is on in any case, so the
                  // key stays armed until then.
                  UserClick(c.rbHotkey);
                  c.cboxMultipleCapture->SetChecked(true);
                  c.cboxHideSelf->SetChecked(true);
              }),
              "");
    ASSERT_FALSE(frmMain->Visible());
    // A window below the main window paints what the main window covered
    // only when it is told to: the screen must wait for it.
    WNDCLASSW wc{};
    // The window belongs to this thread and has no painting code of its own: DefWindowProc fills
    // it with the class brush, and only when its messages are handled. Until then an uncovered
    // part can still show the main window's old pixels, which is the case to be caught.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(200, 30, 40));
    wc.lpszClassName = L"CaptureBackdrop";
    RegisterClassW(&wc);
    const HWND backdrop = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 0, 0,
                                          GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                                          nullptr, wc.hInstance, nullptr);
    ASSERT_NE(backdrop, nullptr);
    // Placed at the bottom and shown without activation, so it lies beneath the main window and
    // takes no focus from it.
    SetWindowPos(backdrop, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The desktop without the main window, given all the time it may need
    // to paint what the window covered.
    Pump();
    // Other programs can paint their uncovered windows during the sleep. This thread's own windows
    // can paint only while messages are handled, hence a Pump on each side.
    Sleep(1500);
    Pump();
    TBitmap without;
    ScreenNow(without);
    frmMain->Show();
    frmMain->BringToFront();
    // The condition is never true, so this simply handles messages for 1500 ms and lets the main
    // window paint in full.
    PumpUntil([] { return false; }, 1500);
    RECT area{};
    // Screen coordinates serve directly as pixel positions, because the pictures start at the
    // screen's corner 0, 0.
    GetWindowRect(frmMain->Handle(), &area);
    TBitmap with;
    // Proves first that the comparison can see the main window at all. Without this, the zero
    // expected below would also come from a window that never showed.
    ASSERT_GT(DifferingPixels(*ScreenNow(with), without, area), 1000) << "the shown main window is on the screen";

    // The main window is visible again at this point, so the press itself must hide it and wait
    // for what lies beneath to be painted.
    Press();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].mainVisible);
    // Not one pixel may differ, but only within the window's own area. Changes elsewhere on the
    // screen do not count.
    EXPECT_EQ(DifferingPixels(shot, without, area), 0) << "pixels of the main window in the capture";
    EXPECT_TRUE(frmMain->Visible());
    EXPECT_TRUE(messages.empty());
    DestroyWindow(backdrop);
    // A class cannot be unregistered while a window of it exists, so the window is destroyed
    // first.
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
    DeleteObject(wc.hbrBackground);
}

TEST_F(CaptureWindow, AFailedCaptureIsReportedAndTheMainWindowComesBack)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    failCapture = true;
    ASSERT_EQ(OkThroughCommand([](TfrmScreenCapture& c) {
                  UserClick(c.rbHotkey);
                  c.cboxMultipleCapture->SetChecked(true);
              }),
              "");
    // "&Ok" has hidden the window, so its being visible after the press shows that the failure
    // path brings it back.
    EXPECT_FALSE(frmMain->Visible());
    Press();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot create file \"C:\\nowhere\\1.bmp\"");
    EXPECT_TRUE(frmMain->Visible());
    // Multiple capture is on, and a failed capture does not end it: the next press would try
    // again.
    EXPECT_TRUE(d.Armed());
}

TEST_F(CaptureWindow, AMainWindowHiddenForTheViewerStaysHidden)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    ASSERT_EQ(OkThroughCommand([](TfrmScreenCapture& c) {
                  UserClick(c.rbHotkey);
                  c.cboxMultipleCapture->SetChecked(true);
                  // Without this, "&Ok" would hide the main window itself, and the test could not
                  // tell that from the viewer hiding it.
                  c.cboxHideSelf->SetChecked(false);
              }),
              "");
    // The viewer hides the main window while it is open.
    frmMain->Hide();
    Press();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(frmMain->Visible());
    // Hide Self would normally show the window again after the capture. It was hidden already
    // before this press, so it has to stay hidden.
    d.cboxHideSelf->SetChecked(true);
    Press();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(frmMain->Visible());
    // The counterpart: visible before the press, the window is visible after it as well.
    frmMain->Show();
    Press();
    EXPECT_TRUE(frmMain->Visible());
}

TEST_F(CaptureWindow, EveryControlWithItsText)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    EXPECT_EQ(d.Caption(), " Screen capture setup");
    // A null box means that the control sits on the form itself, which is checked by the parent's
    // class name instead of a pointer.
    const struct {
        TControl* control;
        const char* text;
        TControl* box;
    } controls[] = {
        {d.gbCapture, " Capture ", nullptr},         {d.gbMethod, " Method ", nullptr},
        {d.gbOptions, " Options ", nullptr},         {d.gbSaveFormat, " Save format ", nullptr},
        {d.rbDesktop, "Desktop", d.gbCapture},       {d.rbActiveWindow, "Active window", d.gbCapture},
        {d.rbDelay, "Delay(sec)", d.gbMethod},       {d.rbHotkey, "Hotkey", d.gbMethod},
        {d.lbStart, "+", d.gbMethod},                {d.cboxClientArea, "Client area", d.gbOptions},
        {d.cboxIncludeCursor, "Include cursor", d.gbOptions}, {d.cboxMultipleCapture, "Multiple capture", d.gbOptions},
        {d.cboxHideSelf, "Hide Self", d.gbOptions},  {d.rbSaveBmp, "BMP", d.gbSaveFormat},
        {d.rbSaveJpg, "JPG/JPEG", d.gbSaveFormat},   {d.lbCompressionQuality, "Quality 90%", d.gbSaveFormat},
        {d.btnOk, "&Ok", nullptr},                   {d.btnCancel, "&Cancel", nullptr},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.control->Caption(), c.text);
        if (c.box)
            EXPECT_EQ(c.control->Parent(), c.box);
        else
            EXPECT_STREQ(c.control->Parent()->ClassName(), "TzebForm");
    }
    // The defaults.
    EXPECT_TRUE(d.rbDesktop->Checked());
    EXPECT_TRUE(d.rbDelay->Checked());
    EXPECT_TRUE(d.rbSaveBmp->Checked());
    EXPECT_TRUE(d.cboxHideSelf->Checked());
    EXPECT_FALSE(d.cboxClientArea->Checked() || d.cboxIncludeCursor->Checked() || d.cboxMultipleCapture->Checked());
    EXPECT_EQ(d.edDelay->Text(), "5");
    // The user cannot type into the field and changes it through the up-down control, whose range
    // of 1 to 600 is the same one that "&Ok" checks.
    EXPECT_TRUE(GetWindowLongPtrA(d.edDelay->Handle(), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(d.udDelay->Associate(), d.edDelay);
    EXPECT_EQ(d.udDelay->Min(), 1);
    EXPECT_EQ(d.udDelay->Max(), 600);
    EXPECT_EQ(d.tbCompressionQuality->Min(), 1);
    EXPECT_EQ(d.tbCompressionQuality->Max(), 100);
    EXPECT_EQ(d.tbCompressionQuality->Position(), 90);
    EXPECT_FALSE(d.tmCapture->Enabled());
    EXPECT_TRUE(d.btnOk->Default);
    EXPECT_TRUE(d.btnCancel->Cancel);
    // The two lists, the keys in the order of the key codes.
    const std::vector<std::string> modifiers = {"Ctrl", "Alt", "Shift", "Ctrl+Alt", "Ctrl+Shift", "Shift+Alt"};
    // Builds the expected list in its fixed order: 1 backquote, 10 digits, 26 letters, 6
    // navigation keys, 12 function keys and 4 numpad keys. That makes 59 entries, with indexes 0
    // to 58.
    std::vector<std::string> keys = {"`"};
    for (char c = '0'; c <= '9'; ++c)
        keys.push_back(std::string(1, c));
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.push_back(std::string(1, c));
    for (const char* k : {"Insert", "Delete", "Home", "End", "PageUp", "PageDown"})
        keys.push_back(k);
    for (int f = 1; f <= 12; ++f)
        keys.push_back("F" + std::to_string(f));
    for (const char* k : {"Numpad +", "Numpad -", "Numpad *", "Numpad /"})
        keys.push_back(k);
    // The list and the table of key codes go by the same index, so a different length would pair a
    // name with the wrong code or with none.
    ASSERT_EQ(keys.size(), Definition::HotkeyKeyCodes.size());
    std::vector<std::string> listed;
    for (int i = 0; i < d.comboxStartPre->ItemCount(); ++i)
        listed.push_back(d.comboxStartPre->Items(i));
    EXPECT_EQ(listed, modifiers);
    listed.clear();
    for (int i = 0; i < d.comboxStart->ItemCount(); ++i)
        listed.push_back(d.comboxStart->Items(i));
    EXPECT_EQ(listed, keys);
    EXPECT_EQ(d.comboxStartPre->ItemIndex(), 0);
    EXPECT_EQ(d.comboxStart->ItemIndex(), 28);
}

TEST_F(CaptureWindow, TheChoicesEnableTheirControls)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    // The rows pair each target with each method, while the format changes so that both are seen.
    const struct {
        const char* label;
        TRadioButton *target, *method, *format;
    } rows[] = {
        {"desktop, delay, bmp", d.rbDesktop, d.rbDelay, d.rbSaveBmp},
        {"window, delay, jpg", d.rbActiveWindow, d.rbDelay, d.rbSaveJpg},
        {"desktop, hotkey, jpg", d.rbDesktop, d.rbHotkey, d.rbSaveJpg},
        {"window, hotkey, bmp", d.rbActiveWindow, d.rbHotkey, d.rbSaveBmp},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        UserClick(row.target);
        UserClick(row.method);
        UserClick(row.format);
        const bool desktop = row.target == d.rbDesktop, delay = row.method == d.rbDelay,
                   jpeg = row.format == d.rbSaveJpg;
        EXPECT_EQ(d.cboxClientArea->Enabled(), !desktop);
        // Client area and Hide Self exclude each other: the first goes with the active window, the
        // second with the desktop.
        EXPECT_EQ(d.cboxHideSelf->Enabled(), desktop);
        EXPECT_EQ(d.edDelay->Enabled(), delay);
        EXPECT_EQ(d.udDelay->Enabled(), delay);
        // The list names its element type because the controls are of different classes, from
        // which the compiler could not deduce a common one.
        for (TControl* c : std::initializer_list<TControl*>{d.comboxStartPre, d.lbStart, d.comboxStart,
                                                            d.cboxMultipleCapture})
            EXPECT_EQ(c->Enabled(), !delay) << c->Name();
        EXPECT_EQ(d.lbCompressionQuality->Enabled(), jpeg);
        EXPECT_EQ(d.tbCompressionQuality->Enabled(), jpeg);
        // Each click changed only its own group.
        EXPECT_TRUE(row.target->Checked() && row.method->Checked() && row.format->Checked());
    }
    // Both ends of the track bar and a value between. Setting the position alone must renew the
    // caption.
    for (int q : {1, 55, 100}) {
        d.tbCompressionQuality->SetPosition(q);
        EXPECT_EQ(d.lbCompressionQuality->Caption(), "Quality " + std::to_string(q) + "%");
    }
}

TEST_F(CaptureWindow, HeldKeysCaptureOncePerPressAndTheThreadEndsWithTheProgram)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    ASSERT_NE(d.Detector(), nullptr);
    // Both buttons of the group are set by hand, so exactly one is checked whether or not setting
    // one clears the other.
    d.rbHotkey->SetChecked(true);
    d.rbDelay->SetChecked(false);
    d.comboxStartPre->SetItemIndex(0);
    d.comboxStart->SetItemIndex(28);
    d.cboxMultipleCapture->SetChecked(true);
    d.cboxHideSelf->SetChecked(false);
    // Clicked directly and not through the modal command: the tests before this one have ended the
    // program, after which modal loops end at once.
    d.btnOk->Click();
    ASSERT_TRUE(d.Armed());
    frmMain->BringToFront();
    // Injected keys go to the foreground window, so one of the program's own is put there to
    // receive them.
    SetForegroundWindow(frmMain->Handle());
    Pump();
    // Sends one key event through the system's input, a press or, with Up set, a release. Unlike
    // Press, this goes the whole way through the detector.
    auto key = [](WORD Vk, bool Up) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = Vk;
        i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(Vk, MAPVK_VK_TO_VSC));
        i.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &i, sizeof(INPUT));
    };
    // Ctrl held, R pressed twice, the second time held for long.
    key(VK_CONTROL, false);
    key('R', false);
    ASSERT_TRUE(PumpUntil([&] { return calls.size() == 1; }));
    key('R', true);
    // The release must have been noticed before R goes down again, or the two presses would look
    // like one long hold.
    ASSERT_TRUE(PumpUntil([&] { return !d.Detector()->Pressed(); })) << "the release was seen";
    key('R', false);
    ASSERT_TRUE(PumpUntil([&] { return calls.size() == 2; }));
    const DWORD held = GetTickCount();
    // Keeps R down for half a second while messages are handled, which is time enough for a
    // repeated capture to arrive.
    PumpUntil([] { return false; }, 500);
    // Confirms that the hold really lasted that long. The subtraction is unsigned and stays right
    // even if the tick count wraps to 0 in between.
    EXPECT_GE(GetTickCount() - held, 500u);
    // Both keys are released again, since a key left down would stay down for the whole system.
    key('R', true);
    key(VK_CONTROL, true);
    Pump();
    EXPECT_EQ(calls.size(), 2u) << "a hold captures once";

    // At exit the thread is told to end and waited for.
    HANDLE thread = nullptr;
    // A handle of the test's own is needed, because the detector's handle cannot be relied on once
    // StopPictarine has freed the dialog. SYNCHRONIZE is the one right that waiting requires.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), d.Detector()->Handle(), GetCurrentProcess(), &thread, SYNCHRONIZE,
                                FALSE, 0));
    // A wait of 0 ms only asks for the state: a timeout means that the thread is still running.
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    StopPictarine();
    // Again without any waiting, so the thread must already have ended when StopPictarine
    // returned.
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(thread);
    // TearDown stops the program once more, so it is started again to give that call something to
    // stop.
    StartPictarine();
}

// [ScreenCapture] with every key away from its default.
const char* const kStoredKeys = "[ScreenCapture]\r\nTarget=ActiveWindow\r\nMethod=Hotkey\r\nDelay=17\r\n"
                                "Hotkey1=5\r\nHotkey2=58\r\nSaveFormat=Jpg\r\nSaveQuality=33\r\nClientArea=1\r\n"
                                "HideSelf=0\r\nIncludeCursor=1\r\nMulipleCapture=1\r\n";

class CaptureSettings : public CaptureWindow {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which writes the text to disk and starts the program
        // with it.
        ini += kStoredKeys;
        CaptureWindow::SetUp();
    }
    static std::string Stored(const char* Key)
    {
        return StoredSetting("ScreenCapture", Key);
    }
    // Takes the dialog as a parameter because a restart replaces it: the same checks run on the
    // dialog before and on the one after.
    static void ExpectStoredChoices(TfrmScreenCapture& d)
    {
        EXPECT_TRUE(d.rbActiveWindow->Checked());
        EXPECT_FALSE(d.rbDesktop->Checked());
        EXPECT_TRUE(d.rbHotkey->Checked());
        EXPECT_FALSE(d.rbDelay->Checked());
        EXPECT_EQ(d.edDelay->Text(), "17");
        // 5 and 58 are the last entries of the two lists, so the upper ends of both ranges are
        // loaded as well.
        EXPECT_EQ(d.comboxStartPre->ItemIndex(), 5);
        EXPECT_EQ(d.comboxStart->ItemIndex(), 58);
        EXPECT_TRUE(d.rbSaveJpg->Checked());
        EXPECT_FALSE(d.rbSaveBmp->Checked());
        EXPECT_EQ(d.tbCompressionQuality->Position(), 33);
        EXPECT_EQ(d.lbCompressionQuality->Caption(), "Quality 33%");
        EXPECT_TRUE(d.cboxClientArea->Checked());
        EXPECT_FALSE(d.cboxHideSelf->Checked());
        EXPECT_TRUE(d.cboxIncludeCursor->Checked());
        EXPECT_TRUE(d.cboxMultipleCapture->Checked());
        // The enables follow what was read.
        EXPECT_TRUE(d.cboxClientArea->Enabled());
        // The stored method is Hotkey, so the delay field is disabled although it has a value.
        EXPECT_FALSE(d.edDelay->Enabled());
        EXPECT_TRUE(d.comboxStart->Enabled());
        EXPECT_TRUE(d.tbCompressionQuality->Enabled());
    }
};

TEST_F(CaptureSettings, EveryKeyIsShownSavedAndLoadedBack)
{
    ExpectStoredChoices(*frmScreenCapture);
    SaveSettingsAfresh();
    // The raw texts in the file, not the parsed values, so a changed spelling of a word or a key
    // fails here.
    const struct {
        const char *key, *text;
    } written[] = {{"Target", "ActiveWindow"}, {"Method", "Hotkey"},   {"Delay", "17"},      {"Hotkey1", "5"},
                   {"Hotkey2", "58"},          {"SaveFormat", "Jpg"},  {"SaveQuality", "33"}, {"ClientArea", "1"},
                   {"HideSelf", "0"},          {"IncludeCursor", "1"}, {"MulipleCapture", "1"}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.key);
        EXPECT_EQ(Stored(w.key), w.text);
    }
    RestartPictarine();
    // The pointer is read anew, since the dialog checked above was freed by the restart.
    ExpectStoredChoices(*frmScreenCapture);
    // Not armed by a stored choice: only "&Ok" arms.
    EXPECT_FALSE(frmScreenCapture->Armed());
}

TEST_F(CaptureSettings, TheDefaultsAreWrittenInTheirWords)
{
    TfrmScreenCapture& d = *frmScreenCapture;
    // Starts from the stored choices, which are the opposite ones, and sets both buttons of each
    // pair, so the words below must come from the controls and not from the old file.
    d.rbDesktop->SetChecked(true);
    d.rbActiveWindow->SetChecked(false);
    d.rbDelay->SetChecked(true);
    d.rbHotkey->SetChecked(false);
    d.rbSaveBmp->SetChecked(true);
    d.rbSaveJpg->SetChecked(false);
    SaveSettingsAfresh();
    EXPECT_EQ(Stored("Target"), "Desktop");
    EXPECT_EQ(Stored("Method"), "Delay");
    EXPECT_EQ(Stored("SaveFormat"), "Bmp");
}

} // namespace
