// The stand-alone viewer window in-process under Wine: opened by the main
// window's hidden "&Viewer" command, stepping through the main window's
// browser, full screen and back by Ctrl+F (also while its menu is off the
// window), a close during a slow load that waits for the stop, and the
// wallpaper commands.
#include "main_window_test_support_win.h"

#include "browser/definition.h"

#include "browser/frm_main_win.h"
#include "browser/frm_viewer_win.h"
#include "browser/start.h"

#include "testsupport/registry_query_win.h"

#include <gtest/gtest.h>

#include <winspool.h>

#include <atomic>
#include <functional>
#include <string>

using namespace mainwindow_test;

namespace {

void SendKeyTo(HWND Target, WORD Key, bool Ctrl)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = Ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    PostMessageA(Target, WM_KEYDOWN, Key, 1);
    PostMessageA(Target, WM_KEYUP, Key, 0xC0000001);
    Pump();
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

class ViewerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveIni();
        StartPictarine();
        // No tips dialog at the first show: it would wait for an answer.
        Definition::ShowTipsAtStartup = false;
        ASSERT_NE(frmMain, nullptr);
        ASSERT_NE(frmViewer, nullptr);
        frmMain->stvFileListFolders->SetPath(MakePictureFolder("viewer", 3));
        frmMain->Show();
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 3; }));
        frmMain->Thumbnail()->First();
        Pump();
        ASSERT_FALSE(frmMain->CurrentFile().empty());
    }
    void TearDown() override
    {
        StopPictarine();
        RemoveIni();
    }
    static void OpenViewer()
    {
        frmMain->muFileViewer->Click();
        ASSERT_TRUE(PumpUntil([] { return frmViewer->Guard().Loaded() && !frmViewer->Viewer()->Loading(); }));
    }
};

TEST_F(ViewerWindow, OpensOnTheCurrentFileAndStepsThroughTheBrowser)
{
    EXPECT_FALSE(frmMain->muFileViewer->Visible());
    const int left = frmMain->Left(), top = frmMain->Top(), width = frmMain->Width(), height = frmMain->Height();
    OpenViewer();
    EXPECT_FALSE(frmMain->Visible());
    EXPECT_TRUE(frmViewer->Visible());
    EXPECT_EQ(frmViewer->Caption(), "Pictarine: Viewer");
    EXPECT_EQ(frmViewer->FileName(), frmMain->CurrentFile());
    EXPECT_EQ(frmViewer->Viewer()->CurrentFile(), frmMain->CurrentFile());
    EXPECT_EQ(TRect({frmViewer->Left(), frmViewer->Top(), frmViewer->Width(), frmViewer->Height()}),
              TRect({left, top, width, height}));
    EXPECT_FALSE(frmViewer->StatusBar->Visible());

    // Page Down moves the main window's current file, which comes back here.
    SendKeyTo(frmViewer->Handle(), VK_NEXT, false);
    ASSERT_TRUE(PumpUntil([] { return frmMain->Thumbnail()->CurrentIndex() == 1; }, 5000));
    EXPECT_EQ(frmViewer->FileName(), frmMain->CurrentFile());
    EXPECT_TRUE(frmViewer->btnNext->Enabled());
    SendKeyTo(frmViewer->Handle(), VK_END, false);
    ASSERT_TRUE(PumpUntil([] { return frmMain->Thumbnail()->CurrentIndex() == 2; }, 5000));
    EXPECT_FALSE(frmViewer->btnNext->Enabled()) << "Next is disabled on the last file";
    EXPECT_FALSE(frmViewer->muViewNext->Enabled());
    EXPECT_TRUE(frmViewer->btnPrev->Enabled());

    // Esc closes; the main window comes back with the same current file.
    const std::string current = frmMain->CurrentFile();
    ASSERT_TRUE(PumpUntil([] { return frmViewer->Guard().Loaded(); }));
    SendKeyTo(frmViewer->Handle(), VK_ESCAPE, false);
    ASSERT_TRUE(PumpUntil([] { return !frmViewer->Visible() && frmMain->Visible(); }, 5000));
    EXPECT_EQ(frmMain->CurrentFile(), current);
}

TEST_F(ViewerWindow, WithoutACurrentFileTheMainWindowStays)
{
    // A new listing leaves no current file: there is nothing to view.
    frmMain->Thumbnail()->SetFolder(MakePictureFolder("viewer-other", 2));
    ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 2; }));
    ASSERT_TRUE(frmMain->CurrentFile().empty());
    frmMain->muFileViewer->Click();
    Pump();
    EXPECT_TRUE(frmMain->Visible());
    EXPECT_FALSE(frmViewer->Visible());
}

TEST_F(ViewerWindow, CtrlFTwiceRestoresTheBoundsWithTheStatusBar)
{
    OpenViewer();
    const TRect before{frmViewer->Left(), frmViewer->Top(), frmViewer->Width(), frmViewer->Height()};
    SendKeyTo(frmViewer->Handle(), 'F', true);
    ASSERT_TRUE(PumpUntil([] { return frmViewer->FullScreen(); }, 5000));
    EXPECT_EQ(TRect({frmViewer->Left(), frmViewer->Top(), frmViewer->Width(), frmViewer->Height()}),
              TRect({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    EXPECT_EQ(frmViewer->BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_FALSE(frmViewer->StatusBar->Visible());
    EXPECT_EQ(GetMenu(frmViewer->Handle()), nullptr);

    // The menu is off the window; its shortcut still works.
    SendKeyTo(frmViewer->Handle(), 'F', true);
    ASSERT_TRUE(PumpUntil([] { return !frmViewer->FullScreen(); }, 5000));
    EXPECT_EQ(TRect({frmViewer->Left(), frmViewer->Top(), frmViewer->Width(), frmViewer->Height()}), before);
    EXPECT_TRUE(frmViewer->StatusBar->Visible());
    EXPECT_EQ(frmViewer->BorderStyle(), TFormBorderStyle::bsSizeable);
    EXPECT_NE(GetMenu(frmViewer->Handle()), nullptr);

    // Esc in full screen closes as well.
    SendKeyTo(frmViewer->Handle(), 'F', true);
    ASSERT_TRUE(PumpUntil([] { return frmViewer->FullScreen(); }, 5000));
    SendKeyTo(frmViewer->Handle(), VK_ESCAPE, false);
    ASSERT_TRUE(PumpUntil([] { return !frmViewer->Visible() && frmMain->Visible(); }, 5000));
}

TEST_F(ViewerWindow, EscDuringASlowLoadClosesAfterTheStop)
{
    OpenViewer();
    std::atomic<bool> started{false}, stopped{false};
    frmViewer->Viewer()->SetLoader([&](const TPreviewRequest&, TBitmap& Image, std::unique_ptr<TGifFrameSource>& Animation,
                                       int32_t& Width, int32_t& Height, const TPreviewProgress& Progress) {
        Animation.reset();
        Width = Height = 0;
        Image.SetSize(0, 0);
        started = true;
        // Runs until the view tells it to stop.
        for (int i = 0; i < 2000; ++i) {
            if (!Progress.Reader(nullptr, 1, TRect{})) {
                stopped = true;
                return false;
            }
            Sleep(5);
        }
        return false;
    });
    // The view idle, so that its Clear reports at once.
    ASSERT_TRUE(PumpUntil([] { return !frmViewer->Viewer()->Loading(); }));
    frmMain->Thumbnail()->Next();
    ASSERT_TRUE(PumpUntil([&] { return started.load(); }, 5000));
    EXPECT_FALSE(frmViewer->Guard().Loaded());
    SendKeyTo(frmViewer->Handle(), VK_ESCAPE, false);
    // The close waits for the view's report of the stop.
    ASSERT_TRUE(PumpUntil([] { return !frmViewer->Visible(); }, 8000));
    EXPECT_TRUE(stopped.load()) << "the window closed before the load was stopped";
    EXPECT_FALSE(frmViewer->Viewer()->Loading());
    EXPECT_TRUE(frmMain->Visible());
}

TEST_F(ViewerWindow, PrintSetupWithoutAPrinterSaysSo)
{
    DWORD needed = 0, count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed > 0)
        GTEST_SKIP() << "this prefix has a printer";
    try {
        frmViewer->muFilePrintSetup->Click();
        ADD_FAILURE() << "no message";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "There is no default printer currently selected");
    }
}

// "Tiled", "Centered" and "Fit Desktop" of "Set &wallpaper" and the
// Wallpaper button write the shown picture into the Windows folder and set
// the desktop's values, as reg.exe reads them.
TEST_F(ViewerWindow, WallpaperItemsAndButtonSetTheDesktop)
{
    OpenViewer();
    char folder[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(folder, sizeof folder), 0u);
    const std::string wallpaper = std::string(folder) + "\\Pictarine Wallpaper.bmp";
    const struct {
        const char* label;
        std::function<void()> click;
        const char *tile, *style;
    } commands[] = {
        {"Fit Desktop", [] { frmViewer->muViewWallpaperFit->Click(); }, "0", "2"},
        {"Tiled", [] { frmViewer->muViewWallpaperTiled->Click(); }, "1", "2"},
        {"Centered", [] { frmViewer->muViewWallpaperCentered->Click(); }, "0", "0"},
        {"the Wallpaper button", [] { frmViewer->btnWallpaper->Click(); }, "0", "2"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.label);
        DeleteFileA(wallpaper.c_str());
        c.click();
        auto values = testsupport::RegistryStrings("HKCU\\Control Panel\\Desktop");
        EXPECT_EQ(values["Wallpaper"], wallpaper);
        EXPECT_EQ(values["TileWallpaper"], c.tile);
        EXPECT_EQ(values["WallpaperStyle"], c.style);
        TBitmap written;
        written.LoadFromFile(wallpaper);
        EXPECT_EQ(written.Width(), 40); // the shown picture at its own size
        EXPECT_EQ(written.Height(), 30);
    }
}

} // namespace
