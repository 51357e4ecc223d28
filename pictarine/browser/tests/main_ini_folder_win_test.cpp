// A settings file that cannot be written (Pictarine.ini is a folder): the
// start reads defaults, the close reports the failure once and still ends
// the program.
#include "main_window_test_support_win.h"

#include "browser/definition.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"

#include "forms/application_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

TEST(MainIniFolder, OneMessageAndTheWindowStillCloses)
{
    RemoveIni();
    ASSERT_TRUE(CreateDirectoryA(IniPath().c_str(), nullptr));
    TfrmMain::FolderArgument = [] { return std::string(); };
    StartPictarine();
    // No tips dialog at the first show: it would wait for an answer.
    Definition::ShowTipsAtStartup = false;
    std::vector<std::string> messages;
    Application->OnException = [&](TObject*, const std::string& Message) { messages.push_back(Message); };
    TfrmMain& f = *frmMain;
    EXPECT_EQ(f.Width(), 600);
    f.Show();
    ASSERT_TRUE(PumpUntil([&] { return f.Handshake().ThumbsFinished() && f.Handshake().PreviewFinishedFlag(); }));
    f.Close();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(f.Handle()); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Unable to write to " + IniPath());
    EXPECT_TRUE(Application->Terminated());
    StopPictarine();
    RemoveIni();
}

} // namespace
