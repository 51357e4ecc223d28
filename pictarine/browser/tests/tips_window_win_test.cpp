// The tips dialog in-process under Wine: shown once by the main window's
// splash timer after the first show while [Startup] ShowTips is 1 and never
// again that run, its tip drawn at random and "Next tip" going round,
// "Show tips on startup" written back at the close, and a start after it
// unchecked showing none.
#include "main_window_test_support_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "browser/start.h"
#include "frm_tips_win.h"
#include "tips/tip_table.h"

#include "effects/program_random.h"
#include "forms/application_win.h"
#include "testsupport/forms_wait_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

std::string StoredShowTips()
{
    return StoredSetting("Startup", "ShowTips");
}

// The shown memo's one line, through the window's own text.
std::string MemoText()
{
    const std::vector<std::string> lines = frmTips->memoTips->Lines();
    return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " lines)";
}

// One test: the modal dialog must come before the program's first end, after
// which modal loops end at once.
TEST(TipsWindow, ShownOnceAfterTheFirstShowAndTheUncheckedBoxIsKeptAtTheClose)
{
    WriteIni("[Startup]\r\nShowTips=1\r\n");
    TfrmMain::FolderArgument = [] { return std::string(); };
    StartPictarine();
    ASSERT_NE(frmTips, nullptr);
    TfrmTips& t = *frmTips;
    EXPECT_EQ(t.Caption(), "Did you know?");
    EXPECT_EQ(t.cboxStartup->Caption(), "Show tips on startup");
    EXPECT_EQ(t.btnNext->Caption(), "Next tip");
    EXPECT_EQ(t.btnClose->Caption(), "Close");
    EXPECT_TRUE(t.memoTips->ReadOnly());
    EXPECT_EQ(t.memoTips->Font()->Name(), "MS Sans Serif");
    EXPECT_TRUE(t.memoTips->Font()->Style() & fsBold);
    EXPECT_TRUE(Definition::ShowTipsAtStartup) << "read as the main window is made";
    EXPECT_FALSE(t.Visible()) << "not before the main window shows";

    FixRandomizeSeed(7);
    const int32_t expectedStart = RandomTip();
    int32_t start = 0;
    std::vector<int32_t> walked;
    bool boxShown = false;
    const std::string run = RunModal(
        frmTips,
        [] {
            frmMain->Show();
            testsupport::WaitServing([] { return !Definition::ShowTipsAtStartup; }, 60000);
        },
        [&] {
            start = t.TipNumber();
            boxShown = t.cboxStartup->Checked();
            EXPECT_EQ(MemoText(), TipText(start));
            // Round from the start to 20, to 1 and one more.
            for (int i = 0; i < kTipCount + 1; ++i) {
                UserClick(t.btnNext);
                walked.push_back(t.TipNumber());
                EXPECT_EQ(MemoText(), TipText(t.TipNumber())) << t.TipNumber();
            }
            // As the mouse does: the box toggles itself.
            SendMessageA(t.cboxStartup->Handle(), BM_CLICK, 0, 0);
            UserClick(t.btnClose);
        });
    UnfixRandomizeSeed();
    ASSERT_EQ(run, "");
    EXPECT_EQ(start, expectedStart) << "drawn after reseeding";
    EXPECT_TRUE(boxShown) << "as [Startup] ShowTips has it";
    ASSERT_EQ(walked.size(), 21u);
    for (size_t i = 0; i < walked.size(); ++i)
        EXPECT_EQ(walked[i], (start + static_cast<int32_t>(i)) % kTipCount + 1) << i;
    EXPECT_FALSE(Definition::ShowTipsAtStartup) << "cleared by the close";
    EXPECT_FALSE(t.cboxStartup->Checked());

    // Shown again, the main window opens no tips.
    frmMain->Hide();
    frmMain->Show();
    testsupport::WaitServing([] { return false; }, 1000);
    EXPECT_FALSE(frmMain->tmSplash->Enabled());
    EXPECT_FALSE(t.Visible());

    // The close writes the box's state.
    frmMain->Close();
    ASSERT_TRUE(PumpUntil([] { return !IsWindowVisible(frmMain->Handle()); }, 30000));
    EXPECT_EQ(StoredShowTips(), "0");
    StopPictarine();

    // The next start shows none.
    StartPictarine();
    EXPECT_FALSE(Definition::ShowTipsAtStartup);
    frmMain->Show();
    testsupport::WaitServing([] { return false; }, 1000);
    EXPECT_FALSE(frmMain->tmSplash->Enabled());
    EXPECT_FALSE(frmTips->Visible());
    EXPECT_FALSE(frmTips->cboxStartup->Checked());
    StopPictarine();
    RemoveIni();
}

TEST(TipsWindow, BothStartupKeysAwayFromTheirDefaultsSurviveASaveAndALoad)
{
    WriteIni("[Startup]\r\nShowTips=0\r\nShowAbout=1\r\n");
    StartPictarine();
    frmMain->Show();
    Pump();
    SaveSettingsAfresh();
    EXPECT_EQ(StoredSetting("Startup", "ShowTips"), "0");
    EXPECT_EQ(StoredSetting("Startup", "ShowAbout"), "1");
    StopPictarine();
    StartPictarine();
    EXPECT_FALSE(Definition::ShowTipsAtStartup);
    frmMain->Show();
    Pump();
    EXPECT_FALSE(frmTips->cboxStartup->Checked());
    StopPictarine();
    RemoveIni();
}

} // namespace
