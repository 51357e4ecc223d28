// What the wallpaper dialog's "&Ok" asks for, and its radio groups read from
// and written to [Wallpaper] through the settings table's words.
#include "wallpaper/wallpaper_choices.h"

#include "settings/settings.h"
#include "settings/settings_stores.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks both ways of turning the dialog's buttons into numbers. WallpaperRequest yields the codes
// used for drawing, while the Word functions yield the positions of words in the settings table,
// which FormatSetting turns back into text. The two numberings differ: Center is position 4 in a
// request but word 0 in the settings, so the literals here must not be carried from one to the
// other. The stored words travel the full circle, from ini text through TSettings to a checked
// button and back to text.
TEST(WallpaperChoices, OkRequestsTheCodesTheCalendarTheColoursInOrderAndTheLevels)
{
    // Six colours told apart, as the panels hold them.
    TWallpaperPanelColors panels;
    panels.Normal = 0x010203;
    panels.Holiday = 0x040506;
    panels.SelectDay = 0x070809;
    panels.DayBack = 0x0A0B0C;
    panels.TitleBack = 0x0D0E0F;
    panels.SelectDayBack = 0x101112;
    const struct {
        const char* label;
        bool calendar;
        TWallpaperButtons buttons;
        int32_t title, day;
        int32_t mode, position, size;
    } cases[] = {
        {"calendar, Centered, Rightdown, Big", true, [] {
             // Called on the spot, the lambda lets a table row set its buttons by name.
             TWallpaperButtons b;
             b.Centered = b.RightDown = b.Big = true;
             return b;
         }(), 0, 100, 1, 3, 0},
        {"no calendar, Tiled, Leftup, Normal", false, [] {
             TWallpaperButtons b;
             b.Tiled = b.LeftUp = b.Normal = true;
             return b;
         }(), 100, 0, 0, 0, 1},
        {"Stretch, Center, Small", true, [] {
             TWallpaperButtons b;
             b.FitDesktop = b.Center = b.Small = true;
             return b;
         }(), 20, 50, 2, 4, 2},
        {"no buttons: the fallbacks", false, TWallpaperButtons{}, 37, 63, 2, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The calendar switch and the two levels are passed through as they are. The cases without
        // a calendar still expect a position and a size, so turning it off must not blank them.
        const TWallpaperRequest r = WallpaperRequest(c.buttons, c.calendar, panels, c.title, c.day);
        EXPECT_EQ(r.Mode, c.mode);
        EXPECT_EQ(r.WithCalendar, c.calendar);
        EXPECT_EQ(r.Position, c.position);
        EXPECT_EQ(r.Size, c.size);
        EXPECT_EQ(r.TitleLevel, c.title);
        EXPECT_EQ(r.DayLevel, c.day);
        // Working day, weekend, the reserved white, today, today's
        // background, the days' background, the title's background.
        EXPECT_EQ(r.Colors.Weekday, 0x010203u);
        EXPECT_EQ(r.Colors.Weekend, 0x040506u);
        EXPECT_EQ(r.Colors.Reserved, 0xFFFFFFu);
        EXPECT_EQ(r.Colors.Today, 0x070809u);
        EXPECT_EQ(r.Colors.TodayBack, 0x101112u);
        EXPECT_EQ(r.Colors.DayBack, 0x0A0B0Cu);
        EXPECT_EQ(r.Colors.TitleBack, 0x0D0E0Fu);
    }
}

// Which buttons of the three groups are checked, as a text.
std::string Checked(const TWallpaperButtons& b)
{
    // The names are joined in a fixed order: mode, position, size. A second button left checked in
    // a group would add a word to the text, so comparing the whole string also proves that the
    // others were cleared.
    std::string s;
    const std::pair<bool, const char*> all[] = {
        {b.Tiled, "Tiled"},     {b.Centered, "Centered"},   {b.FitDesktop, "FitDesktop"}, {b.LeftUp, "Leftup"},
        {b.RightUp, "RightUp"}, {b.LeftDown, "Leftdown"},   {b.RightDown, "Rightdown"},   {b.Center, "Center"},
        {b.Big, "Big"},         {b.Normal, "Normal"},       {b.Small, "Small"}};
    for (const auto& a : all)
        if (a.first)
            s += std::string(s.empty() ? "" : " ") + a.second;
    return s;
}

// One key as Pictarine.ini holds it, read through the table, the button
// chosen, and the key written back from the buttons.
struct WordCase {
    // The word's group is picked by this key, which is also the key looked up in the settings
    // table.
    const char* key;
    const char* stored;
    const char* checked; // the button that the read checks
    const char* written; // "" when nothing is written
};

// Reading ignores letter case, so "LEFTDOWN" checks Leftdown, and a word outside the list falls
// back: "Top" ends as Rightdown and "huge" as Small. What is written back is the table's own
// spelling, not the stored one.
TEST(WallpaperChoices, StoredWordsCheckTheirButtonAndCheckedButtonsWriteTheirWord)
{
    const WordCase cases[] = {
        {"Mode", "Tiled", "Tiled", "Tiled"},
        {"Mode", "centered", "Centered", "Centered"},
        {"Mode", "FitDesktop", "FitDesktop", "FitDesktop"},
        {"Mode", "Stretch", "FitDesktop", "FitDesktop"},
        {"CalendarPos", "Center", "Center", "Center"},
        {"CalendarPos", "Leftup", "Leftup", "Leftup"},
        {"CalendarPos", "LEFTDOWN", "Leftdown", "Leftdown"},
        {"CalendarPos", "Rightup", "RightUp", "Rightup"},
        {"CalendarPos", "Rightdown", "Rightdown", "Rightdown"},
        {"CalendarPos", "Top", "Rightdown", "Rightdown"},
        {"CalendarSize", "Big", "Big", "Big"},
        {"CalendarSize", "normal", "Normal", "Normal"},
        {"CalendarSize", "Small", "Small", "Small"},
        {"CalendarSize", "huge", "Small", "Small"},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        TSettings s;
        // The settings are loaded from a one-line ini text in memory, so each case starts from
        // fresh settings with a single key given.
        s.Load(TMemSettingsStore(std::string("[Wallpaper]\n") + c.key + "=" + c.stored + "\n"), rsShow);
        const int32_t word = s.Value("Wallpaper", c.key).Number;
        TWallpaperButtons b;
        // As a std::string the key is compared by its text; comparing the char pointers would
        // compare addresses.
        const std::string key = c.key;
        if (key == "Mode")
            ChooseModeWord(b, word);
        else if (key == "CalendarPos")
            ChooseCalendarPosWord(b, word);
        else
            ChooseCalendarSizeWord(b, word);
        EXPECT_EQ(Checked(b), c.checked);

        // Only the group that was just set is asked for its word, since the other two have no
        // button checked.
        const int32_t back = key == "Mode" ? ModeWord(b) : key == "CalendarPos" ? CalendarPosWord(b) : CalendarSizeWord(b);
        std::string text;
        FormatSetting(SettingsTable()[static_cast<size_t>(SettingRowIndex("Wallpaper", c.key))], TSettingValue{"", back},
                      text);
        EXPECT_EQ(text, c.written);
    }
}

TEST(WallpaperChoices, GroupsWithNoButtonCheckedWriteNothingButTheMode)
{
    const TWallpaperButtons none;
    // The mode has no "nothing checked" answer, unlike the two groups below, so a mode can be
    // written in this state too.
    EXPECT_EQ(ModeWord(none), 2); // FitDesktop
    EXPECT_EQ(CalendarPosWord(none), -1);
    EXPECT_EQ(CalendarSizeWord(none), -1);
    const TSettingRow& pos = SettingsTable()[static_cast<size_t>(SettingRowIndex("Wallpaper", "CalendarPos"))];
    std::string text;
    // -1 matches no word of the row, so formatting must report failure instead of producing text.
    EXPECT_FALSE(FormatSetting(pos, TSettingValue{"", CalendarPosWord(none)}, text));
}

TEST(WallpaperChoices, ChoosingInOneGroupLeavesTheOthersAlone)
{
    TWallpaperButtons b;
    b.Centered = b.LeftUp = b.Normal = true;
    // Word 4 has to clear LeftUp as well as set RightDown, while the mode and size stay as they
    // were.
    ChooseCalendarPosWord(b, 4); // Rightdown
    EXPECT_EQ(Checked(b), "Centered Rightdown Normal");
    ChooseCalendarSizeWord(b, 0); // Big
    EXPECT_EQ(Checked(b), "Centered Rightdown Big");
    ChooseModeWord(b, 0); // Tiled
    EXPECT_EQ(Checked(b), "Tiled Rightdown Big");
    // A word the group does not have changes nothing.
    for (const int32_t outside : {-1, 3, 5}) {
        SCOPED_TRACE(outside);
        // A fresh copy per value keeps one outside word from hiding the effect of another.
        TWallpaperButtons c = b;
        ChooseModeWord(c, outside);
        ChooseCalendarSizeWord(c, outside);
        // The position group has five words, so 3 is valid there (Rightup) and is skipped; -1 and
        // 5 lie outside all three groups.
        if (outside != 3)
            ChooseCalendarPosWord(c, outside);
        EXPECT_EQ(Checked(c), "Tiled Rightdown Big");
    }
}

} // namespace
