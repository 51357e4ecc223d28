// The main window's slide show in-process under Wine: the ticks with and
// without loop, an interval of 0, and Esc in a full-screen film show, which
// restores the bounds, the layout, the pane sizes and the print-size bar.
#include "main_window_test_support_win.h"

#include "commands/slide_show.h"
#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "frm_slide_show_win.h"
#include "browser/start.h"

#include "forms/application_win.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mainwindow_test;

namespace {

void CALLBACK ClickGo(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    frmSlideShow->btnGo->Click();
}

// A click as the user's: the button checks itself and clears its group.
void UserClick(TRadioButton* Radio)
{
    SendMessageA(GetParent(Radio->Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Radio->Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Radio->Handle()));
}

class SlideShowWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No tips at the start: their timer stops any show.
        WriteIni("[Startup]\r\nShowTips=0\r\n[SlideShow]\r\nStartFromFirst=0\r\nInterval=750\r\n"
                 "Mode=FilmShow\r\nFullScreen=1\r\nLoop=1\r\n");
        // The end of an earlier test's program leaves its quit message,
        // which would hold every later message (timers included) back.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        StartPictarine();
        ASSERT_NE(frmMain, nullptr);
        frmMain->stvFileListFolders->SetPath(MakePictureFolder("slides", 3));
        frmMain->Show();
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 3; }));
        ASSERT_FALSE(frmMain->tmSplash->Enabled());
    }
    void TearDown() override
    {
        frmMain->tmSlideShow->SetEnabled(false);
        StopPictarine();
        RemoveIni();
    }
    // The current files (0-based) as the show moves, until Count are seen or
    // the show ends: the one current at the start, then every file the
    // browser made current, as it tells the main window (so that no tick is
    // missed however late the test gets to look).
    static std::vector<int> Watch(size_t Count)
    {
        TThumbnail& t = *frmMain->Thumbnail();
        std::vector<int> seen{t.CurrentIndex()};
        const TThumbSelectImageEvent shown = t.OnSelectImage;
        t.OnSelectImage = [&](TObject* Sender, const std::string& FileName, uint32_t Time, int64_t Size,
                              int32_t Width, int32_t Height, uint8_t Bits, int32_t Count, int32_t Position) {
            seen.push_back(Position - 1);
            shown(Sender, FileName, Time, Size, Width, Height, Bits, Count, Position);
        };
        PumpUntil([&] { return seen.size() >= Count || !frmMain->tmSlideShow->Enabled(); });
        t.OnSelectImage = shown;
        // One round of messages can hold several ticks: those after the
        // Count-th are not looked at.
        if (seen.size() > Count)
            seen.resize(Count);
        return seen;
    }
};

TEST_F(SlideShowWindow, TheDialogTakesItsKeysAndStartsTheChosenShow)
{
    TfrmSlideShow& d = *frmSlideShow;
    EXPECT_EQ(d.Caption(), " Slide show setup");
    EXPECT_EQ(d.btnGo->Caption(), "&Go (press [ESC] to stop)");
    EXPECT_TRUE(d.btnGo->Default);
    // Built like the other dialogs: one TzebForm and the skinned controls.
    EXPECT_EQ(d.btnGo->Parent()->ClassName(), std::string("TzebForm"));
    EXPECT_EQ(d.rbFilmShow->Parent()->ClassName(), std::string("TzebGroupBox"));
    // [SlideShow] as the settings file holds it, applied at the first show.
    EXPECT_TRUE(d.rbCurrentImage->Checked());
    EXPECT_FALSE(d.rbFirstImage->Checked());
    EXPECT_EQ(d.edInterval->Text(), "750");
    EXPECT_TRUE(d.rbFilmShow->Checked());
    EXPECT_TRUE(d.cboxFullScreen->Checked());
    EXPECT_TRUE(d.cboxFullScreen->Enabled());
    EXPECT_TRUE(d.cboxLoop->Checked());

    // "Current mode" disables full screen; any other mode enables it.
    UserClick(d.rbCurrent);
    EXPECT_TRUE(d.rbCurrent->Checked());
    EXPECT_FALSE(d.rbFilmShow->Checked());
    EXPECT_FALSE(d.cboxFullScreen->Enabled());
    UserClick(d.rbSlideShow);
    EXPECT_TRUE(d.cboxFullScreen->Enabled());
    UserClick(d.rbCurrent);

    // A text that is no integer: the message, and no show.
    d.edInterval->SetCaption("12a");
    try {
        d.StartChosenShow();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
    EXPECT_FALSE(frmMain->tmSlideShow->Enabled());

    // "&Go" through the tool button: the dialog closes, the show runs. (This
    // test comes first: once a test has ended the program, the application
    // counts as terminated and modal loops end at once.)
    ASSERT_FALSE(Application->Terminated());
    d.edInterval->SetCaption("60000");
    SetTimer(nullptr, 0, 300, ClickGo);
    frmMain->btnSlideShow->Click();
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(frmMain->tmSlideShow->Enabled());
    EXPECT_EQ(frmMain->tmSlideShow->Interval(), 60000u);
}

TEST_F(SlideShowWindow, LoopingGoesRoundAndWithoutLoopStopsOnTheLast)
{
    frmMain->StartSlideShow(true, 150, ssmCurrentMode, false, true);
    EXPECT_EQ(Watch(5), (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_TRUE(frmMain->tmSlideShow->Enabled());
    frmMain->tmSlideShow->SetEnabled(false);

    // Select all, then from the current image without loop: the show runs to
    // the last file, not one tick.
    frmMain->Thumbnail()->First();
    frmMain->Thumbnail()->SelectAll();
    Pump();
    frmMain->StartSlideShow(false, 150, ssmCurrentMode, false, false);
    EXPECT_EQ(Watch(10), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(frmMain->tmSlideShow->Enabled());
}

TEST_F(SlideShowWindow, AnIntervalOfZeroNeverAdvances)
{
    frmMain->StartSlideShow(true, 0, ssmCurrentMode, false, true);
    const DWORD until = GetTickCount() + 500;
    PumpUntil([&] { return GetTickCount() > until; });
    EXPECT_EQ(frmMain->Thumbnail()->CurrentIndex(), 0);
    EXPECT_TRUE(frmMain->tmSlideShow->Enabled());
}

TEST_F(SlideShowWindow, EscEndsAFullScreenFilmShowAndRestoresTheWindow)
{
    TfrmMain& f = *frmMain;
    const TRect bounds = f.BoundsRect();
    const int leftWidth = f.plLeftBackgroundBack->Width();
    const int treeHeight = f.plFilelistBackground->Height();
    const int32_t mode = f.ViewState().ViewMode;

    f.StartSlideShow(true, 60000, ssmFilmShow, true, false);
    Pump();
    EXPECT_EQ(f.BoundsRect(), TRect({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(f.plLeftBackgroundBack->Width(),
              (work.right - work.left) - Definition::ThumbCellWidth - 3 * Definition::ThumbSpacing -
                  Definition::ThumbScrollBarWidth);
    EXPECT_FALSE(f.tbarThumb->Visible());
    EXPECT_EQ(f.Thumbnail()->CurrentIndex(), 0);

    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    PostMessageA(f.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(f.Handle(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    ASSERT_TRUE(PumpUntil([&] { return !f.tmSlideShow->Enabled(); }, 5000));
    Pump();
    EXPECT_EQ(f.BoundsRect(), bounds);
    EXPECT_EQ(f.plLeftBackgroundBack->Width(), leftWidth);
    EXPECT_EQ(f.plFilelistBackground->Height(), treeHeight);
    EXPECT_EQ(f.ViewState().ViewMode, mode);
    EXPECT_TRUE(f.tbarThumb->Visible());
}

} // namespace
