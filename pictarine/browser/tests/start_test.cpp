// Program start under Wine: the title, the main window created hidden with
// its layout, the Captures folder made, the loop ended by closing the main
// window.
#include "definition.h"
#include "frm_main.h"
#include "start.h"

#include "forms/application.h"

#include <gtest/gtest.h>

namespace {

TEST(Start, StartsRunsAndEndsWhenTheMainWindowCloses)
{
    std::string documents = Definition::MyDocumentsFolder();
    RemoveDirectoryA((documents + "Captures").c_str());

    StartPictarine();
    ASSERT_NE(frmMain, nullptr);
    EXPECT_EQ(Application->MainForm(), frmMain);
    char title[64] = {};
    GetWindowTextA(Application->Handle(), title, sizeof(title));
    EXPECT_STREQ(title, "Pictarine");
    // Created, but not shown before the loop runs.
    EXPECT_TRUE(IsWindow(frmMain->Handle()));
    EXPECT_FALSE(IsWindowVisible(frmMain->Handle()));
    EXPECT_EQ(frmMain->Color(), Definition::ThumbCellColor);
    EXPECT_EQ(Definition::CapturesDir, documents + "Captures");
    DWORD a = GetFileAttributesA(Definition::CapturesDir.c_str());
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY));

    bool shownInLoop = false;
    Application->Queue([&] {
        shownInLoop = IsWindowVisible(frmMain->Handle()) != FALSE;
        PostMessageA(frmMain->Handle(), WM_CLOSE, 0, 0);
    });
    Application->Run();
    EXPECT_TRUE(shownInLoop);
    EXPECT_TRUE(Application->Terminated());
    StopPictarine();
    EXPECT_EQ(frmMain, nullptr);
}

} // namespace
