// The settings table over INI text in memory: each kind's reading, the range
// rules, words, defaults without a file, bindings against plain values, the
// order of the written file, and a failed write.
#include "settings/settings.h"
#include "settings/settings_stores.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Looks the row up through SettingRowIndex, where a negative index means that the table has no
// such key. Throwing then makes a misspelt row in a case list fail with the key's name, before the
// index is used.
const TSettingRow& RowOf(const char* Section, const char* Key)
{
    const int i = SettingRowIndex(Section, Key);
    if (i < 0)
        throw std::out_of_range(Key);
    // The cast cannot wrap: a negative index has already thrown, where -1 would have become a huge
    // size_t.
    return SettingsTable()[static_cast<size_t>(i)];
}

// One stored text and the Number it must give. For a boolean that is 0 or 1, for a word its index
// in the row's list. The test of the defaults uses the same struct but ignores the text.
struct ReadCase {
    const char* section;
    const char* key;
    const char* text;
    int32_t number;
};

TEST(Settings, ReadsEachKindWithItsFallback)
{
    // Three kinds of fallback meet here. Unreadable text gives the default: 4294967296 is 2^32,
    // too big for the number, so Width becomes 600. A readable number outside a track bar's range
    // moves to the nearest end, so SaveQuality 500 becomes 100, but "12a" is unreadable and gives
    // 90. A hot-key index past its list gives the default instead of the end: Hotkey1 accepts 0 to
    // 5, and 6 gives 0.
    const ReadCase cases[] = {
        // integers: decimal, or hexadecimal after "0x"; anything else the default
        {"Self", "Width", "700", 700},
        {"Self", "Width", "0x3", 3},
        {"Self", "Width", "0X2A", 42},
        {"Self", "Width", "12a", 600},
        {"Self", "Width", "0x", 600},
        {"Self", "Width", "", 600},
        {"Self", "Width", "-20", -20},
        {"Self", "Width", "4294967296", 600},
        {"Self", "Left", "abc", -1},
        // booleans are integers, non-zero meaning true
        {"Startup", "ShowTips", "0", 0},
        {"Startup", "ShowTips", "2", 1},
        {"Startup", "ShowTips", "-1", 1},
        {"Startup", "ShowTips", "yes", 1},
        {"Startup", "ShowAbout", "yes", 0},
        {"Startup", "ShowAbout", "0x1", 1},
        // colours are integers
        {"Wallpaper", "NormalColor", "255", 255},
        {"Wallpaper", "NormalColor", "0xFF0000", 0xFF0000},
        {"Wallpaper", "NormalColor", "red", 32768},
        // track bars take the nearest end of their range
        {"EMail", "SaveQuality", "0", 1},
        {"EMail", "SaveQuality", "500", 100},
        {"EMail", "SaveQuality", "12a", 90},
        {"ContactSheet", "Quality", "0", 0},
        {"Wallpaper", "DayBlendLevel", "-3", 0},
        // hot-key indexes outside their tables keep the default
        {"ScreenCapture", "Hotkey1", "0x3", 3},
        {"ScreenCapture", "Hotkey1", "5", 5},
        {"ScreenCapture", "Hotkey1", "6", 0},
        {"ScreenCapture", "Hotkey1", "-1", 0},
        {"ScreenCapture", "Hotkey2", "58", 58},
        {"ScreenCapture", "Hotkey2", "59", 28},
        {"ScreenCapture", "Hotkey2", "-2147483648", 28},
        // words without regard to case, each with its fallback
        {"SlideShow", "Mode", "filmshow", 0},
        {"SlideShow", "Mode", "SLIDESHOW", 1},
        {"SlideShow", "Mode", "xyz", 2},
        {"SlideShow", "Mode", "", 2},
        {"ScreenCapture", "Target", "desktop", 0},
        {"ScreenCapture", "Target", "Window", 1},
        {"ScreenCapture", "Method", "HOTKEY", 1},
        {"ScreenCapture", "Method", "delay", 0},
        {"ScreenCapture", "SaveFormat", "jpeg", 1},
        {"Wallpaper", "Mode", "tiled", 0},
        {"Wallpaper", "Mode", "stretch", 2},
        {"Wallpaper", "CalendarPos", "Top", 4},
        {"Wallpaper", "CalendarPos", "LEFTUP", 1},
        {"Wallpaper", "CalendarSize", "big", 0},
        {"Wallpaper", "CalendarSize", "huge", 2},
        {"ContactSheet", "SavePath", "folders", 0},
        {"ContactSheet", "SavePath", "MyPictures", 1},
        {"ContactSheet", "SavePath", "C:\\", 2},
    };
    for (const ReadCase& c : cases) {
        // The checks in the loop do not stop the test, so the trace has to name the row that
        // failed.
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + " = '" + c.text + "'");
        EXPECT_EQ(ParseSetting(RowOf(c.section, c.key), c.text).Number, c.number);
    }
    // Interval is kept as text, so "0x10" must not turn into 16.
    EXPECT_EQ(ParseSetting(RowOf("SlideShow", "Interval"), "0x10").Text, "0x10"); // strings as they stand
}

TEST(Settings, WithoutAFileEveryKeyHasItsDefault)
{
    TSettings s;
    // Both steps run over empty stores, because one step alone reads only its own share of the
    // keys.
    s.Load(TMemSettingsStore(), rsCreate);
    s.Load(TMemSettingsStore(), rsShow);
    // The empty texts are placeholders. Only section, key and number are read below.
    const ReadCase numbers[] = {
        {"Self", "Left", "", -1}, {"Self", "Top", "", -1}, {"Self", "Width", "", 600}, {"Self", "Height", "", 600},
        {"Sub", "Height", "", -1}, {"Sub", "Width", "", -1}, {"Exif", "Width", "", 200}, {"Exif", "Col1", "", 50},
        {"Exif", "Col2", "", 50}, {"Startup", "ShowTips", "", 1}, {"Startup", "ShowAbout", "", 0},
        {"ScreenCapture", "Hotkey2", "", 28}, {"ScreenCapture", "HideSelf", "", 1},
        {"Wallpaper", "SelectDayBackColor", "", 13426124}, {"ContactSheet", "ThumbBackColor", "", 15780518},
        {"SlideShow", "Mode", "", 2}, {"Wallpaper", "CalendarPos", "", 0}, {"ContactSheet", "SavePath", "", 1},
    };
    for (const ReadCase& c : numbers) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(s.Value(c.section, c.key).Number, c.number);
    }
    // Keys of the string kind carry their value in Text, so their defaults are compared as text
    // even where they look like numbers.
    EXPECT_EQ(s.Value("SlideShow", "Interval").Text, "2000");
    EXPECT_EQ(s.Value("ScreenCapture", "Delay").Text, "5");
    EXPECT_EQ(s.Value("ContactSheet", "MarginsVert").Text, "20");
    EXPECT_EQ(s.Value("Path", "Folders").Text, "");
}

TEST(Settings, EachStepReadsOnlyItsKeys)
{
    // One key for each case: Width is read at creation, SaveQuality at the first show, and
    // ShowTips in both steps. Every value differs from its default, so a key that was read can be
    // told from one that was not.
    const TMemSettingsStore ini("[Self]\nWidth=900\n[EMail]\nSaveQuality=40\n[Startup]\nShowTips=0\n");
    TSettings s;
    s.Load(ini, rsCreate);
    EXPECT_EQ(s.Value("Self", "Width").Number, 900);
    EXPECT_EQ(s.Value("EMail", "SaveQuality").Number, 90); // not yet: its dialog reads it on the first show
    EXPECT_EQ(s.Value("Startup", "ShowTips").Number, 0);   // read in both steps
    s.Load(ini, rsShow);
    EXPECT_EQ(s.Value("EMail", "SaveQuality").Number, 40);
}

TEST(Settings, BoundKeysGoToTheirControlsUnboundOnesStayPlain)
{
    // The blanks around 1500 are there to be trimmed, and xyz is no known mode, so it must come
    // out as the fallback word.
    const TMemSettingsStore ini("[EMail]\nSaveQuality=40\n[SlideShow]\nMode=xyz\nInterval= 1500 \n");
    TSettings s;
    // Plays the part of the track bar. Both functions bound below hold it by reference, so it has
    // to live as long as Load and Save may call them.
    int control = 0;
    // The names are given in lower case on purpose: Bound finds the key below under the table's
    // own spelling, so case does not count. Load passes the value to the second function and Save
    // asks the first.
    s.Bind("email", "savequality", {[&] { return TSettingValue{"", control}; },
                                    [&](const TSettingValue& v) { control = v.Number; }});
    EXPECT_TRUE(s.Bound("EMail", "SaveQuality"));
    EXPECT_FALSE(s.Bound("SlideShow", "Mode"));
    s.Load(ini, rsShow);
    EXPECT_EQ(control, 40);

    control = 75; // the user moved the track bar
    TMemSettingsStore out;
    // Save asks the bound control at this moment, so it writes the 75 set after loading and not
    // the 40 that was read.
    s.Save(out);
    EXPECT_EQ(out.ReadString("EMail", "SaveQuality", ""), "75");
    // Unbound: written as read; an unknown word as its fallback.
    EXPECT_EQ(out.ReadString("SlideShow", "Mode", ""), "Current");
    EXPECT_EQ(out.ReadString("SlideShow", "Interval", ""), "1500");
    // A name outside the table is refused when it is bound, so a typing error cannot leave a
    // control silently unconnected.
    EXPECT_THROW(s.Bind("EMail", "NoSuchKey", {}), std::out_of_range);
}

TEST(Settings, WritesSectionsInSaveOrderAndKeysInTableOrder)
{
    // Nothing is loaded or bound, so Save writes the defaults that a new TSettings already holds.
    TSettings s;
    TMemSettingsStore out;
    s.Save(out);
    const std::string text = out.Text();
    std::vector<size_t> at;
    for (const char* section : {"[Self]", "[Sub]", "[Path]", "[Exif]", "[Startup]", "[EMail]", "[SlideShow]",
                                "[ScreenCapture]", "[Wallpaper]", "[ContactSheet]"}) {
        SCOPED_TRACE(section);
        at.push_back(text.find(std::string(section) + "\r\n"));
        // A missing section has to stop the test here. npos is the largest size_t, so a missing
        // last section would pass the comparison of positions below.
        ASSERT_NE(at.back(), std::string::npos);
    }
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_LT(at[i - 1], at[i]);
    // Two sections of the table, whole.
    EXPECT_NE(text.find("[Self]\r\nLeft=-1\r\nTop=-1\r\nWidth=600\r\nHeight=600\r\n"), std::string::npos);
    // Each search text spans whole consecutive lines, so a key out of order or a stray key between
    // two others makes it fail. MulipleCapture is the stored spelling of that key.
    EXPECT_NE(text.find("[ScreenCapture]\r\nTarget=Desktop\r\nMethod=Delay\r\nDelay=5\r\nHotkey1=0\r\n"
                        "Hotkey2=28\r\nSaveFormat=Bmp\r\nSaveQuality=90\r\nClientArea=0\r\nHideSelf=1\r\n"
                        "IncludeCursor=0\r\nMulipleCapture=0\r\n"),
              std::string::npos);
}

TEST(Settings, AWordWithNoButtonCheckedIsNotWritten)
{
    TSettings s;
    // The -1 stands for a group with no button checked. The second function stays empty because
    // this test only saves and never loads.
    s.Bind("Wallpaper", "CalendarPos", {[] { return TSettingValue{"", -1}; }, {}});
    s.Bind("Wallpaper", "CalendarSize", {[] { return TSettingValue{"", -1}; }, {}});
    // CalendarPos already has a value in the store and CalendarSize has none, so the test sees
    // both that an old value survives and that no new key appears.
    TMemSettingsStore out("[Wallpaper]\nCalendarPos=Leftup\n");
    s.Save(out);
    EXPECT_EQ(out.ReadString("Wallpaper", "CalendarPos", "none"), "Leftup"); // left as it was
    EXPECT_EQ(out.ReadString("Wallpaper", "CalendarSize", "none"), "none");
    // Mode lies in the same section and is still written, so the skipping goes key by key.
    EXPECT_EQ(out.ReadString("Wallpaper", "Mode", "none"), "FitDesktop");
}

TEST(Settings, SavedValuesLoadBackTheSame)
{
    // Every key away from its default, strings with the blanks and quotes a
    // plain write would lose.
    TSettings s;
    for (const TSettingRow& row : SettingsTable()) {
        TSettingValue v = s.Value(row.Section, row.Key);
        switch (row.Kind) {
        // A plain INI read would trim the blanks at both ends, so these values survive only if
        // they are written in quotes.
        case TSettingKind::String: v.Text = std::string(" ") + row.Key + " "; break;
        case TSettingKind::Boolean: v.Number = !v.Number; break;
        // Steps to the next word and wraps from the last to the first: in a list of three, index 2
        // becomes 0.
        case TSettingKind::Word: v.Number = (v.Number + 1) % static_cast<int32_t>(row.Words.size()); break;
        // A number without a range moves by 7, so Width goes from 600 to 607. One with a range
        // takes the middle, which is always accepted: SaveQuality with 1 to 100 gives 101 / 2 =
        // 50.
        default: v.Number = row.Rule == TRangeRule::None ? v.Number + 7 : (row.Min + row.Max) / 2; break;
        }
        s.SetValue(row.Section, row.Key, v);
    }
    // These two begin and end with the same quote mark, which reading would strip as a surrounding
    // pair if the writer added none of its own.
    s.SetValue("ContactSheet", "Footer", {"'quoted'", 0});
    s.SetValue("ContactSheet", "Header", {"\"both\"", 0});
    TMemSettingsStore out;
    s.Save(out);
    TSettings back;
    back.Load(out, rsCreate);
    back.Load(out, rsShow);
    for (const TSettingRow& row : SettingsTable()) {
        SCOPED_TRACE(std::string(row.Section) + "/" + row.Key);
        // Both members are compared for every row, whichever of them the kind uses.
        EXPECT_EQ(back.Value(row.Section, row.Key).Text, s.Value(row.Section, row.Key).Text);
        EXPECT_EQ(back.Value(row.Section, row.Key).Number, s.Value(row.Section, row.Key).Number);
    }
}

// A store whose third write fails, as a read-only file does.
class TFailingStore : public TMemSettingsStore {
public:
    void WriteString(const std::string& Section, const std::string& Key, const std::string& Value) override
    {
        // Counts before it throws, so the failed write is included, and the first two reach the
        // text in memory.
        if (++writes == 3)
            throw std::runtime_error("Unable to write to C:\\Pictarine.ini");
        TMemSettingsStore::WriteString(Section, Key, Value);
    }
    int writes = 0;
};

TEST(Settings, AFailedWriteStopsTheSave)
{
    TSettings s;
    TFailingStore out;
    // Left and Top are written and Width is the third write, which throws. The count still being 3
    // afterwards shows that Save tried no further key, and the text keeps what was written before.
    EXPECT_THROW(s.Save(out), std::runtime_error);
    EXPECT_EQ(out.writes, 3);
    EXPECT_EQ(out.Text(), "[Self]\r\nLeft=-1\r\nTop=-1\r\n");
}

TEST(Settings, QuotedValues)
{
    // Quotes are added where reading would lose something: a blank at either end, or the same
    // quote mark at both ends. Thus 'x' gains an outer pair, and reading strips only that pair.
    // Unequal marks, a lone mark and marks inside the text stay as they are.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"", ""}, {"plain", "plain"}, {" lead", "\" lead\""}, {"trail\t", "\"trail\t\""},
        {"'x'", "\"'x'\""}, {"\"x\"", "\"\"x\"\""}, {"'x\"", "'x\""}, {"'", "'"}, {"a 'b' c", "a 'b' c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuotedIniValue(c.text), c.written);
        const TMemIniFile ini(std::string("[A]\nK=") + c.written + "\n");
        // The default "missing" tells an empty value apart from a key that was not found.
        EXPECT_EQ(ini.ReadString("A", "K", "missing"), c.text);
    }
}

} // namespace
