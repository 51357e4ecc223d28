// The about box and the options dialog in-process under Wine: their texts,
// the About commands of the main, viewer and editor windows and the hidden
// Options button opening them modally, the links' hand cursor under the
// mouse and the logo showing through them, their shell calls recorded in
// place of the shell, and [Startup] ShowAbout through a save and a load.
#include "main_window_test_support_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "browser/frm_viewer_win.h"
#include "browser/start.h"
#include "frm_about_win.h"
#include "frm_options_win.h"
#include "window/frm_editor_win.h"

#include "forms/application_win.h"
#include "testsupport/forms_grab_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

class AboutAndOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteIni(ini);
        DropQuitMessages();
        StartPictarine();
        ASSERT_NE(frmAbout, nullptr);
        ASSERT_NE(frmOptions, nullptr);
        frmMain->Show();
        Pump();
        TfrmMain::OpenWithShell = [this](const std::string& Target) { shell.push_back(Target); };
    }
    void TearDown() override
    {
        TfrmMain::OpenWithShell = {};
        StopPictarine();
        RemoveIni();
    }
    std::string ini = "[Startup]\r\nShowTips=0\r\n";
    std::vector<std::string> shell;
};

// The cursor the system shows now.
HCURSOR ShownCursor()
{
    CURSORINFO info{};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    return info.hCursor;
}

// Puts the mouse over the middle of Control's leftmost quarter and waits for
// the cursor to follow.
HCURSOR CursorOver(TControl* Control, int Dx = -1)
{
    RECT r;
    GetWindowRect(Control->Handle(), &r);
    const int x = Dx >= 0 ? r.left + Dx : r.left + (r.right - r.left) / 4;
    SetCursorPos(x, (r.top + r.bottom) / 2);
    PumpUntil([] { return false; }, 300);
    return ShownCursor();
}

// The modal cases come first: once a test has ended the program, the
// application counts as terminated and modal loops end at once.
TEST_F(AboutAndOptions, TheCommandsShowTheBoxesModallyAndTheLinksOpenThroughTheShell)
{
    ASSERT_FALSE(Application->Terminated());
    TfrmAbout& a = *frmAbout;
    auto* viewerMenuAbout = dynamic_cast<TMenuItem*>(frmViewer->FindComponent("muHelpAbout"));
    ASSERT_NE(viewerMenuAbout, nullptr);
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const struct {
        const char* label;
        std::function<void()> open;
        bool stopsSlideShow;
    } commands[] = {
        {"main window's tool button", [] { frmMain->btnAbout->Click(); }, true},
        {"main window's \"&About\"",
         [] { dynamic_cast<TMenuItem*>(frmMain->FindComponent("muHelpAbout"))->Click(); }, true},
        {"viewer's tool button", [] { frmViewer->btnAbout->Click(); }, false},
        {"viewer's \"&About\"", [&] { viewerMenuAbout->Click(); }, false},
        {"editor's \"&About\"", [] { frmEditor->muHelpAbout->Click(); }, false},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.label);
        shell.clear();
        frmMain->tmSlideShow->SetEnabled(true);
        HCURSOR overHome = nullptr, overMail = nullptr, overLogo = nullptr;
        ASSERT_EQ(RunModal(frmAbout, c.open,
                           [&] {
                               overHome = CursorOver(a.Label1);
                               overLogo = CursorOver(a.imgLogo, 60);
                               overMail = CursorOver(a.Label2);
                               UserClick(a.Label1);
                               UserClick(a.Label2);
                               UserClick(a.btnOK);
                           }),
                  "");
        if (c.stopsSlideShow) {
            EXPECT_FALSE(frmMain->tmSlideShow->Enabled());
        }
        frmMain->tmSlideShow->SetEnabled(false);
        EXPECT_EQ(overHome, hand);
        EXPECT_EQ(overMail, hand);
        EXPECT_EQ(overLogo, arrow) << "leaving a link gives the default cursor back";
        EXPECT_EQ(shell, (std::vector<std::string>{Definition::HomePage, Definition::MailLink}));
    }
    // Esc is "OK", and nothing is opened.
    shell.clear();
    ASSERT_EQ(RunModal(frmAbout, [] { frmMain->btnAbout->Click(); },
                       [&] { PostMessageA(a.btnOK->Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }),
              "");
    EXPECT_TRUE(shell.empty());

    // The hidden Options button shows a dialog whose buttons only close it.
    TfrmOptions& o = *frmOptions;
    EXPECT_FALSE(frmMain->btnOptions->Visible());
    const std::string before = [] {
        SaveSettingsAfresh();
        return StoredSetting("Startup", "ShowAbout");
    }();
    for (TzebButton* button : {o.btnOk, o.btnCancel}) {
        SCOPED_TRACE(button->Caption());
        frmMain->tmSlideShow->SetEnabled(true);
        ASSERT_EQ(RunModal(frmOptions, [] { frmMain->btnOptions->Click(); },
                           [&] {
                               EXPECT_FALSE(frmMain->tmSlideShow->Enabled());
                               UserClick(button);
                           }),
                  "");
    }
    // Nothing that is kept has changed.
    SaveSettingsAfresh();
    EXPECT_EQ(StoredSetting("Startup", "ShowAbout"), before);
    // The viewer's hidden Option button has no action: nothing opens.
    frmViewer->btnOption->Click();
    Pump();
    EXPECT_FALSE(frmOptions->Visible());
    EXPECT_FALSE(frmAbout->Visible());
}

TEST_F(AboutAndOptions, EveryControlWithItsText)
{
    TfrmAbout& a = *frmAbout;
    EXPECT_EQ(a.Caption(), "About");
    EXPECT_EQ(a.cboxStartup->Caption(), "Show on startup");
    EXPECT_FALSE(a.cboxStartup->Visible());
    EXPECT_EQ(a.btnOK->Caption(), "OK");
    EXPECT_EQ(a.Label1->Cursor(), crHandPoint);
    EXPECT_EQ(a.Label2->Cursor(), crHandPoint);
    EXPECT_TRUE(a.Label1->Transparent);
    EXPECT_TRUE(a.Label2->Transparent);
    TfrmOptions& o = *frmOptions;
    EXPECT_EQ(o.Caption(), " Options");
    EXPECT_EQ(o.btnOk->Caption(), "&Ok");
    EXPECT_EQ(o.btnCancel->Caption(), "&Cancel");
    for (TControl* c : {static_cast<TControl*>(a.cboxStartup), static_cast<TControl*>(a.btnOK),
                        static_cast<TControl*>(o.btnOk), static_cast<TControl*>(o.btnCancel)})
        EXPECT_STREQ(c->Parent()->ClassName(), "TzebForm") << c->Name();
}

TEST_F(AboutAndOptions, TheLogoShowsThroughTheLinks)
{
    TfrmAbout& a = *frmAbout;
    a.Show();
    Pump();
    TBitmap* logo = a.imgLogo->Picture()->Bitmap();
    ASSERT_EQ(logo->Width(), a.imgLogo->Width());
    ASSERT_EQ(logo->Height(), a.imgLogo->Height());
    for (TLabel* label : {a.Label1, a.Label2}) {
        SCOPED_TRACE(label->Name());
        TBitmap shown;
        testsupport::GrabClient(label->Handle(), shown);
        ASSERT_EQ(shown.Width(), label->Width());
        // The rightmost column lies beyond the text: every pixel of it is
        // the logo's at that place, which changes colour down the column.
        const int x = label->Width() - 1;
        TColor first = testsupport::ShownAt(*logo, label->Left() + x, label->Top());
        bool varies = false;
        for (int y = 0; y < label->Height(); ++y) {
            const TColor expected = testsupport::ShownAt(*logo, label->Left() + x, label->Top() + y);
            varies = varies || expected != first;
            EXPECT_EQ(testsupport::ShownAt(shown, x, y), expected) << "row " << y;
        }
        EXPECT_TRUE(varies) << "the logo under the link is no flat colour";
        // Its text is drawn: some pixel of the label is no logo pixel.
        int ink = 0;
        for (int y = 0; y < label->Height(); ++y)
            for (int xx = 0; xx < label->Width(); ++xx)
                ink += testsupport::ShownAt(shown, xx, y) !=
                       testsupport::ShownAt(*logo, label->Left() + xx, label->Top() + y);
        EXPECT_GT(ink, 20);
    }
    a.Hide();
}

class StartupKeys : public AboutAndOptions {
protected:
    void SetUp() override
    {
        ini = "[Startup]\r\nShowTips=0\r\nShowAbout=1\r\n";
        AboutAndOptions::SetUp();
    }
};

TEST_F(StartupKeys, ShowAboutIsShownSavedAndLoadedBack)
{
    EXPECT_TRUE(frmAbout->cboxStartup->Checked()) << "read on the main window's first show";
    SaveSettingsAfresh();
    EXPECT_EQ(StoredSetting("Startup", "ShowAbout"), "1");
    RestartPictarine();
    EXPECT_TRUE(frmAbout->cboxStartup->Checked());
    frmAbout->cboxStartup->SetChecked(false);
    SaveSettingsAfresh();
    EXPECT_EQ(StoredSetting("Startup", "ShowAbout"), "0");
}

} // namespace
