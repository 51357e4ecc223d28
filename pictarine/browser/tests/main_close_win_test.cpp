// Closing the main window while the browser makes thumbnails: the first
// close is refused and stops the browser, the window then closes by itself,
// and the settings are written once. check_settings_ini.py reads the file
// afterwards with Python's configparser.
#include "main_window_test_support_win.h"

#include "browser/definition.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"

#include "forms/application_win.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace mainwindow_test;

namespace {

TEST(MainClose, ACloseWhileThumbnailingIsRefusedThenCompletes)
{
    RemoveIni();
    TfrmMain::FolderArgument = [] { return std::string(); };
    const std::string folder = MakePictureFolder("closing", 40);
    StartPictarine();
    // No tips dialog at the first show: it would wait for an answer.
    Definition::ShowTipsAtStartup = false;
    TfrmMain& f = *frmMain;
    // A slow maker, so that the close comes while it works: the 40 files
    // take some 4 s on the (up to) four threads they are made on.
    std::atomic<int> made{0};
    f.Thumbnail()->SetLoader([&](const std::string&, TBitmap& Thumb, int32_t BoxWidth, int32_t BoxHeight,
                                 int32_t& Width, int32_t& Height, uint8_t& Bits, const TResampleProgressEvent&,
                                 const TReaderProgressEvent&) {
        Sleep(400);
        Thumb.SetPixelFormat(pf24bit);
        Thumb.SetSize(BoxWidth / 2, BoxHeight / 2);
        Width = 40;
        Height = 30;
        Bits = 24;
        ++made;
        return true;
    });
    int saves = 0;
    f.Settings().Bind("EMail", "SaveQuality", {[&] {
                                                   ++saves;
                                                   return TSettingValue{"", 77};
                                               },
                                               {}});
    f.stvFileListFolders->SetPath(folder);
    f.Show();
    ASSERT_TRUE(PumpUntil([&] { return f.Thumbnail()->ThreadRunning() && made > 0; }));

    // Alt+X, handed to the form as the message loop hands it a key. Pumping
    // the queue instead could also serve the stopped job's end and the close
    // posted after it (the helpers post and call in all the time), and the
    // first, refused close would go unseen.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    MSG altX{};
    altX.hwnd = f.Handle();
    altX.message = WM_SYSKEYDOWN;
    altX.wParam = 'X';
    altX.lParam = 1;
    EXPECT_TRUE(f.PreProcessKey(altX)) << "the shortcut of Exit";
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    EXPECT_TRUE(f.Handshake().CloseRequested());
    EXPECT_TRUE(IsWindowVisible(f.Handle())) << "refused while thumbnailing";
    EXPECT_EQ(saves, 0);

    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(f.Handle()); }, 30000)) << "closes by itself";
    EXPECT_LT(made.load(), 40) << "the browser was stopped, not waited for";
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Application->Terminated());
    DWORD a = GetFileAttributesA(IniPath().c_str());
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY));
    StopPictarine();
}

} // namespace
