// The wallpaper dialog in-process under Wine: its controls and texts, the
// main window's Wallpaper button and menu item opening it, "&Ok" handing
// its choices to a recorder in place of the main window's ApplyWallpaper,
// the colour panels through the colour dialog, its two groups in one box,
// and the [Wallpaper] keys through a save and a load.
#include "main_window_test_support_win.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"
#include "frm_wallpaper_win.h"

#include "forms/application_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

// Runs Open, which shows the wallpaper dialog modally, and Inside once it
// shows; what went wrong, or "".
std::string RunModal(const std::function<void()>& Open, std::function<void()> Inside)
{
    // The qualified name is needed: inside this function a plain RunModal would find only this
    // two-argument wrapper, which hides the helper from the using directive. frmWallpaper is read
    // at the moment of the call, so a form made by a later start of the program is the one used.
    return mainwindow_test::RunModal(frmWallpaper, Open, std::move(Inside));
}

// Each test gets its own fixture object, and with it a program started from its own ini and an
// empty list of requests. The global frmWallpaper is usable only between SetUp and TearDown.
class WallpaperWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ini has to exist before the program starts and the main window first shows, as that
        // is when the settings are read. Derived fixtures therefore change the ini member before
        // they call this SetUp.
        WriteIni(ini);
        DropQuitMessages();
        StartPictarine();
        // A fatal failure here makes gtest skip the test body, so the tests may dereference
        // frmWallpaper without checking it. TearDown still runs.
        ASSERT_NE(frmWallpaper, nullptr);
        frmMain->Show();
        Pump();
        // The recorder keeps a pointer to this fixture and is installed only here. A test that
        // starts the program again by itself does not pass this line and would have to set Apply
        // anew before counting requests.
        frmWallpaper->Apply = [this](const TWallpaperRequest& R) { requests.push_back(R); };
    }
    void TearDown() override
    {
        // Stopped first, so that an ini written on the way out would be removed as well.
        StopPictarine();
        RemoveIni();
    }
    std::string ini = "[Startup]\r\nShowTips=0\r\n";
    std::vector<TWallpaperRequest> requests;
};

// The modal cases come first: once a test has ended the program, the
// application counts as terminated and modal loops end at once.
TEST_F(WallpaperWindow, OkHandsTheChoicesOnAndTheCommandsOpenTheDialog)
{
    // Fails plainly if this test is moved below another one or the tests are shuffled, instead of
    // letting each dialog close before Inside has run.
    ASSERT_FALSE(Application->Terminated());
    TfrmWallpaper& d = *frmWallpaper;
    // Each row names the buttons to click and the request they must produce. The second row clicks
    // Centered, RightUp and Normal and expects Mode 1, Position 1 and Size 1. The five rows
    // together use each position once, and both ends of the two sliders.
    const struct {
        const char* label;
        bool calendar;
        TRadioButton *mode, *position, *size;
        int32_t title, day;
        // The colours are left empty in the rows: they are the same for all cases and are compared
        // with literals in the loop.
        TWallpaperRequest expected;
    } cases[] = {
        {"calendar, Tiled, Leftup, Big", true, d.rbTiled, d.rbLeftup, d.rbBig, 0, 100, {0, true, 0, 0, {}, 0, 100}},
        {"no calendar, Centered, RightUp, Normal", false, d.rbCentered, d.rbRightup, d.rbNormal, 100, 0,
         {1, false, 1, 1, {}, 100, 0}},
        {"calendar, Stretch, Leftdown, Small", true, d.rbFitDesktop, d.rbLeftdown, d.rbSmall, 20, 50,
         {2, true, 2, 2, {}, 20, 50}},
        {"no calendar, Stretch, Rightdown, Big", false, d.rbFitDesktop, d.rbRightdown, d.rbBig, 33, 66,
         {2, false, 3, 0, {}, 33, 66}},
        {"calendar, Tiled, Center, Normal", true, d.rbTiled, d.rbCenter, d.rbNormal, 1, 99, {0, true, 4, 1, {}, 1, 99}},
    };
    // The tool button and the menu item by turns, each with the slide
    // show's timer running, which they stop.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Rows 0, 2 and 4 go through the tool button, rows 1 and 3 through the menu item.
        const bool byMenu = n++ % 2 == 1;
        // Switched on again for each row, since opening the dialog for the row before has stopped
        // it.
        frmMain->tmSlideShow->SetEnabled(true);
        requests.clear();
        ASSERT_EQ(RunModal([&] { byMenu ? frmMain->muFileWallpaper->Click() : frmMain->btnWallpaper->Click(); },
                             [&] {
                                 // Checked while the dialog is still open, which shows that the
                                 // timer stops on opening and not merely on closing.
                                 EXPECT_FALSE(frmMain->tmSlideShow->Enabled());
                                 // Set, not clicked: a click toggles, so its result would depend
                                 // on the state the row before left behind.
                                 d.cboxCalendar->SetChecked(c.calendar);
                                 UserClick(c.mode);
                                 UserClick(c.position);
                                 UserClick(c.size);
                                 d.tbTitleBlendLevel->SetPosition(c.title);
                                 d.tbDayBlendLevel->SetPosition(c.day);
                                 // Has to come last: it takes the choices made above to the
                                 // recorder and ends the modal loop, which lets RunModal return.
                                 d.btnOk->Click();
                             }),
                  "");
        // Fatal, because the next line indexes the list. The list was cleared for this row, so one
        // entry means one request per "&Ok".
        ASSERT_EQ(requests.size(), 1u);
        const TWallpaperRequest& r = requests[0];
        EXPECT_EQ(r.Mode, c.expected.Mode);
        EXPECT_EQ(r.WithCalendar, c.expected.WithCalendar);
        EXPECT_EQ(r.Position, c.expected.Position);
        EXPECT_EQ(r.Size, c.expected.Size);
        EXPECT_EQ(r.TitleLevel, c.expected.TitleLevel);
        EXPECT_EQ(r.DayLevel, c.expected.DayLevel);
        // The panels' colours as [Wallpaper] left them (its defaults here).
        EXPECT_EQ(r.Colors.Weekday, 0x008000u);
        // Colours are laid out as RGB() builds them, with red in the low byte: 0x0000FF is red and
        // 0xFF0000 is blue.
        EXPECT_EQ(r.Colors.Weekend, 0x0000FFu);
        EXPECT_EQ(r.Colors.Reserved, 0xFFFFFFu);
        EXPECT_EQ(r.Colors.Today, 0xFF0000u);
        EXPECT_EQ(r.Colors.TodayBack, 0xCCDDCCu);
        EXPECT_EQ(r.Colors.DayBack, 0xCCCCCCu);
        EXPECT_EQ(r.Colors.TitleBack, 0xCCCCCCu);
    }

    // "&Cancel" closes it and asks for nothing.
    requests.clear();
    ASSERT_EQ(RunModal([] { frmMain->btnWallpaper->Click(); }, [&] { UserClick(d.btnCancel); }), "");
    EXPECT_TRUE(requests.empty());
    // Esc, pressed on any of its controls, is "&Cancel".
    ASSERT_EQ(RunModal([] { frmMain->btnWallpaper->Click(); },
                         [&] { PostMessageA(d.rbCenter->Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }),
              "");
    // Esc was posted, not sent, so it passed through the modal loop as a keystroke does. Sent
    // straight to the radio button's window procedure, it would skip the loop.
    EXPECT_TRUE(requests.empty());
}

TEST_F(WallpaperWindow, EveryControlWithItsText)
{
    TfrmWallpaper& d = *frmWallpaper;
    EXPECT_EQ(d.Caption(), "Wallpaper setup");
    const struct {
        TControl* control;
        const char* text;
        const char* parent;
    } controls[] = {
        {d.rbTiled, "Tiled", "TzebGroupBox"},         {d.rbCentered, "Centered", "TzebGroupBox"},
        {d.rbFitDesktop, "Stretch", "TzebGroupBox"},  {d.cboxCalendar, "Calendar", "TzebForm"},
        {d.rbLeftup, "Leftup", "TzebGroupBox"},       {d.rbRightup, "RightUp", "TzebGroupBox"},
        {d.rbLeftdown, "Leftdown", "TzebGroupBox"},   {d.rbRightdown, "Rightdown", "TzebGroupBox"},
        {d.rbCenter, "Center", "TzebGroupBox"},       {d.rbBig, "Big", "TzebGroupBox"},
        {d.rbNormal, "Normal", "TzebGroupBox"},       {d.rbSmall, "Small", "TzebGroupBox"},
        {d.btnOk, "&Ok", "TzebForm"},                 {d.btnCancel, "&Cancel", "TzebForm"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.control->Caption(), c.text);
        // Only the parent's class is compared, so this tells a group box from the form but not one
        // box from another. The std::string makes it a comparison of text, not of pointers.
        EXPECT_EQ(c.control->Parent()->ClassName(), std::string(c.parent));
    }
    EXPECT_EQ(d.gbMode->Caption(), " Mode ");
    EXPECT_EQ(d.rbLeftup->Parent(), d.rbBig->Parent()) << "the positions and the sizes share one box";
    EXPECT_TRUE(d.cboxCalendar->Checked());
    // Each colour panel with its label, the label's text as the user reads it.
    const struct {
        TPanel* panel;
        const char* label;
    } panels[] = {{d.plNormalColor, "Working day color"},       {d.plHolidayColor, "Weekend color"},
                  {d.plSelectDayColor, "Today color"},          {d.plDayBackColor, "Date background color"},
                  {d.plTitleBackColor, "Title background color"}, {d.plSelectDayBackColor, "Today background color"}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.label);
        // Labels are found through the naming of the layout: plNormalColor loses its first two
        // letters and becomes lbNormalColor. Renaming a panel without its label fails the
        // assertion below.
        const std::string name = "lb" + p.panel->Name().substr(2);
        auto* label = dynamic_cast<TControl*>(d.FindComponent(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->Caption(), p.label);
        // On the panel's row, to its right.
        EXPECT_GE(label->Top(), p.panel->Top());
        // Together with the check before it, this keeps the label's whole height within the
        // panel's.
        EXPECT_LE(label->Top() + label->Height(), p.panel->Top() + p.panel->Height());
        EXPECT_GT(label->Left(), p.panel->Left() + p.panel->Width());
    }
    const struct {
        TTrackBar* bar;
        const char* label;
    } bars[] = {{d.tbTitleBlendLevel, "Title Transparency"}, {d.tbDayBlendLevel, "Day Transparency"}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.label);
        EXPECT_EQ(b.bar->Min(), 0);
        EXPECT_EQ(b.bar->Max(), 100);
        // The same naming rule as for the panels: tbTitleBlendLevel leads to lbTitleBlendLevel.
        auto* label = dynamic_cast<TControl*>(d.FindComponent("lb" + b.bar->Name().substr(2)));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Caption(), b.label);
    }
    EXPECT_TRUE(d.btnOk->Default);
    EXPECT_TRUE(d.btnCancel->Cancel);
}

TEST_F(WallpaperWindow, APositionAndASizeAreTwoGroupsInOneBox)
{
    TfrmWallpaper& d = *frmWallpaper;
    // A known start, one button in each of the three groups, so that the loops can tell which
    // group a click has changed.
    UserClick(d.rbTiled);
    UserClick(d.rbBig);
    UserClick(d.rbLeftup);
    // Leftup is checked already, so it comes last: every click is then a real change, and the loop
    // ends on Leftup, which the loop over the sizes relies on.
    for (TRadioButton* position : {d.rbRightup, d.rbLeftdown, d.rbRightdown, d.rbCenter, d.rbLeftup}) {
        SCOPED_TRACE(position->Caption());
        UserClick(position);
        // Taken anew after each click.
        const TWallpaperButtons b = d.Buttons();
        EXPECT_TRUE(b.Big);
        EXPECT_FALSE(b.Normal || b.Small);
        EXPECT_TRUE(b.Tiled);
        // These numbers are not the Position of a request. Center is 0 here but 4 there, and
        // Rightup is 3 here but 1 there.
        EXPECT_EQ(CalendarPosWord(b), position == d.rbCenter  ? 0
                                      : position == d.rbLeftup   ? 1
                                      : position == d.rbLeftdown ? 2
                                      : position == d.rbRightup  ? 3
                                                                 : 4);
    }
    // Big comes last for the same reason, and is what the checks after the loop expect.
    for (TRadioButton* size : {d.rbNormal, d.rbSmall, d.rbBig}) {
        SCOPED_TRACE(size->Caption());
        UserClick(size);
        EXPECT_TRUE(d.rbLeftup->Checked());
        EXPECT_EQ(CalendarSizeWord(d.Buttons()), size == d.rbBig ? 0 : size == d.rbNormal ? 1 : 2);
    }
    UserClick(d.rbCentered);
    EXPECT_TRUE(d.rbLeftup->Checked());
    EXPECT_TRUE(d.rbBig->Checked());
    EXPECT_FALSE(d.rbTiled->Checked());
}

// The colour dialog's answer.
ColourAnswer answer;

// The answer object works both ways: confirm and the colour parts tell the dialog what to reply,
// while seen and shown report what happened.
TEST_F(WallpaperWindow, AColourPanelTakesAConfirmedChoiceOfTheColourDialog)
{
    TfrmWallpaper& d = *frmWallpaper;
    const struct {
        TPanel* panel;
        TColor before;
    } panels[] = {{d.plNormalColor, 0x008000},  {d.plHolidayColor, 0x0000FF},  {d.plSelectDayColor, 0xFF0000},
                  {d.plDayBackColor, 0xCCCCCC}, {d.plTitleBackColor, 0xCCCCCC}, {d.plSelectDayBackColor, 0xCCDDCC}};
    int n = 0;
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel->Name());
        ASSERT_EQ(p.panel->Color(), p.before);
        // Cancelled: the panel keeps its colour.
        answer = {};
        // No panel starts with a red part of 1, so a cancelled choice taken by mistake would show.
        answer.red = 1;
        answer.confirm = false;
        // Armed before the click, as the click returns only once the colour dialog has been
        // answered.
        AnswerNextColourDialog(answer);
        p.panel->Click();
        // Without this the cancelled case would pass even if no dialog had opened, since the
        // colour is expected not to change.
        ASSERT_TRUE(answer.seen);
        EXPECT_EQ(answer.shown, p.before) << "opened on the panel's colour";
        EXPECT_EQ(p.panel->Color(), p.before);
        // Confirmed: the panel takes the colour, and "&Ok" hands it on.
        answer = {};
        // The colours differ from panel to panel, from RGB(10, 100, 200) for the first to RGB(15,
        // 100, 195) for the sixth, so two panels swapped in the request would be noticed. confirm
        // is left at its initial value, which confirms.
        answer.red = 10 + n;
        answer.green = 100;
        answer.blue = 200 - n;
        AnswerNextColourDialog(answer);
        p.panel->Click();
        ASSERT_TRUE(answer.seen);
        EXPECT_EQ(p.panel->Color(), static_cast<TColor>(RGB(10 + n, 100, 200 - n)));
        ++n;
    }
    requests.clear();
    // Clicked without the dialog being shown: the handler needs no modal loop to hand on the
    // request.
    d.btnOk->Click();
    ASSERT_EQ(requests.size(), 1u);
    const TCalendarColors& c = requests[0].Colors;
    EXPECT_EQ(c.Weekday, static_cast<TColor>(RGB(10, 100, 200)));
    EXPECT_EQ(c.Weekend, static_cast<TColor>(RGB(11, 100, 199)));
    EXPECT_EQ(c.Today, static_cast<TColor>(RGB(12, 100, 198)));
    EXPECT_EQ(c.DayBack, static_cast<TColor>(RGB(13, 100, 197)));
    EXPECT_EQ(c.TitleBack, static_cast<TColor>(RGB(14, 100, 196)));
    EXPECT_EQ(c.TodayBack, static_cast<TColor>(RGB(15, 100, 195)));
    // Still white after all six panels have changed, so none of them feeds this field.
    EXPECT_EQ(c.Reserved, 0xFFFFFFu);
}

// [Wallpaper] with every key away from its default.
const char* const kStoredKeys = "[Wallpaper]\r\nMode=Centered\r\nCalendarPos=Leftdown\r\nCalendarSize=Big\r\n"
                                "NormalColor=1193046\r\nHolidayColor=2236962\r\nSelectDayColor=3355443\r\n"
                                "SelectDayBackColor=4473924\r\nTitleBackColor=5592405\r\nDayBackColor=6710886\r\n"
                                "CalendarTitleTran=71\r\nDayBlendLevel=9\r\n";

class WallpaperSettings : public WallpaperWindow {
protected:
    void SetUp() override
    {
        // Must precede the base SetUp, which writes the ini and starts the program with it.
        ini += kStoredKeys;
        WallpaperWindow::SetUp();
    }
    static std::string Stored(const char* Key)
    {
        return StoredSetting("Wallpaper", Key);
    }
};

TEST_F(WallpaperSettings, EveryKeyIsShownSavedAndLoadedBack)
{
    TfrmWallpaper& d = *frmWallpaper;
    // Read on the main window's first show.
    EXPECT_TRUE(d.rbCentered->Checked());
    // The unchecked neighbours are tested too, so that a load which checks one button without
    // clearing another is caught.
    EXPECT_FALSE(d.rbFitDesktop->Checked());
    EXPECT_TRUE(d.rbLeftdown->Checked());
    EXPECT_FALSE(d.rbCenter->Checked());
    EXPECT_TRUE(d.rbBig->Checked());
    EXPECT_FALSE(d.rbNormal->Checked());
    EXPECT_EQ(d.plNormalColor->Color(), 1193046u);
    EXPECT_EQ(d.plHolidayColor->Color(), 2236962u);
    EXPECT_EQ(d.plSelectDayColor->Color(), 3355443u);
    EXPECT_EQ(d.plSelectDayBackColor->Color(), 4473924u);
    EXPECT_EQ(d.plTitleBackColor->Color(), 5592405u);
    EXPECT_EQ(d.plDayBackColor->Color(), 6710886u);
    // The key behind this slider is CalendarTitleTran, unlike the control's name; the day slider's
    // key is DayBlendLevel.
    EXPECT_EQ(d.tbTitleBlendLevel->Position(), 71);
    EXPECT_EQ(d.tbDayBlendLevel->Position(), 9);
    EXPECT_TRUE(d.cboxCalendar->Checked());

    // Written back as they stand, then read into a new program.
    d.cboxCalendar->SetChecked(false);
    SaveSettingsAfresh();
    const struct {
        const char *key, *text;
    } written[] = {{"Mode", "Centered"},        {"CalendarPos", "Leftdown"},         {"CalendarSize", "Big"},
                   {"NormalColor", "1193046"},  {"HolidayColor", "2236962"},         {"SelectDayColor", "3355443"},
                   {"SelectDayBackColor", "4473924"}, {"TitleBackColor", "5592405"}, {"DayBackColor", "6710886"},
                   {"CalendarTitleTran", "71"}, {"DayBlendLevel", "9"},              {"Calendar", "(none)"}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.key);
        EXPECT_EQ(Stored(w.key), w.text);
    }
    // From here on d refers to the form of the program that was stopped, so the checks go through
    // the global frmWallpaper.
    RestartPictarine();
    EXPECT_TRUE(frmWallpaper->rbCentered->Checked());
    EXPECT_TRUE(frmWallpaper->rbLeftdown->Checked());
    EXPECT_TRUE(frmWallpaper->rbBig->Checked());
    EXPECT_EQ(frmWallpaper->plSelectDayBackColor->Color(), 4473924u);
    EXPECT_EQ(frmWallpaper->plDayBackColor->Color(), 6710886u);
    EXPECT_EQ(frmWallpaper->tbDayBlendLevel->Position(), 9);
    EXPECT_TRUE(frmWallpaper->cboxCalendar->Checked()) << "not stored: as the layout has it";
}

TEST_F(WallpaperSettings, AGroupWithNoButtonCheckedIsNotWrittenAndTopIsRightdown)
{
    TfrmWallpaper& d = *frmWallpaper;
    // No click can empty a group of radio buttons, hence SetChecked on each. The Mode group is
    // left alone as a comparison.
    for (TRadioButton* r : {d.rbLeftup, d.rbRightup, d.rbLeftdown, d.rbRightdown, d.rbCenter, d.rbBig, d.rbNormal,
                            d.rbSmall})
        r->SetChecked(false);
    SaveSettingsAfresh();
    // The ini held Leftdown and Big at the start, so finding neither shows that the save leaves no
    // old value behind.
    EXPECT_EQ(Stored("CalendarPos"), "(none)");
    EXPECT_EQ(Stored("CalendarSize"), "(none)");
    EXPECT_EQ(Stored("Mode"), "Centered");

    // Stopped before the new ini is written, so that nothing saved at the end can overwrite it. d
    // must not be used after this.
    StopPictarine();
    WriteIni("[Startup]\r\nShowTips=0\r\n[Wallpaper]\r\nCalendarPos=Top\r\nCalendarSize=huge\r\nMode=xyz\r\n");
    StartPictarine();
    frmMain->Show();
    Pump();
    // A word that is present but unknown still selects a button: "huge" gives Small and "xyz"
    // gives Stretch, while "Top" gives Rightdown.
    EXPECT_TRUE(frmWallpaper->rbRightdown->Checked());
    EXPECT_FALSE(frmWallpaper->rbCenter->Checked());
    EXPECT_TRUE(frmWallpaper->rbSmall->Checked());
    EXPECT_FALSE(frmWallpaper->rbNormal->Checked());
    EXPECT_TRUE(frmWallpaper->rbFitDesktop->Checked());
}

} // namespace
