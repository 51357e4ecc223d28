// The icon menu's version mapping, theme test, mnemonics, accelerator
// alignment, colours and sizes.
#include "icon_menu_rules.h"

#include <gtest/gtest.h>

namespace warpwright {
namespace {

// Checks the rules behind the icon menu as functions of their arguments, without creating a menu
// or a window. Tables of inputs and expected results are walked in loops, and SCOPED_TRACE names
// the failing row where the row alone would not be obvious. Text measuring is passed in as a
// function, so the alignment test can use invented widths and work out exact padding. The heights
// 3, 24 and 27 found here are the ones the window tests draw with.
TEST(IconMenuRules, OsVersion)
{
    // The low byte of getVersion is the major version, the next byte the minor one, and a set top
    // bit means a system that is not NT: 0xC0005A04 is 4.90 and maps to 4. With the top bit clear
    // the answer comes from ex, where 5.1 gives 7 while 5.2 and 10.0 fall to the general 1.
    struct Row {
        const char* name;
        unsigned long getVersion;
        bool hasEx;
        OsVersionInfo ex;
        int want;
    } rows[] = {
        {"Win32s", 0x80000003ul, false, {}, 0},
        {"Windows 95", 0xC0000004ul, false, {}, 2},
        {"Windows 98", 0xC0000A04ul, false, {}, 3},
        {"Windows Me", 0xC0005A04ul, false, {}, 4},
        {"NT 4", 0x05650004ul, true, {4, 0}, 5},
        {"Windows 2000", 0x08930005ul, true, {5, 0}, 6},
        {"Windows XP", 0x0A280105ul, true, {5, 1}, 7},
        {"XP x64", 0x0ECE0205ul, true, {5, 2}, 1},
        {"Windows 10", 0x4A61000Aul, true, {10, 0}, 1},
        {"NT, no GetVersionEx", 0x0A280105ul, false, {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A null ex stands for missing extended data; the last row then gives 1 although its low
        // word already reads 5.1.
        EXPECT_EQ(MenuOsVersion(row.getVersion, row.hasEx ? &row.ex : nullptr), row.want);
    }
}

TEST(IconMenuRules, ClassicTheme)
{
    EXPECT_TRUE(IsClassicThemeFile(L"C:\\WINDOWS\\Resources\\Themes\\Windows Classic.theme"));
    // The comparison ignores case, and the folder does not matter.
    EXPECT_TRUE(IsClassicThemeFile(L"c:\\x\\WINDOWS CLASSIC.THEME"));
    EXPECT_FALSE(IsClassicThemeFile(L"C:\\WINDOWS\\Resources\\Themes\\Luna.theme"));
    EXPECT_FALSE(IsClassicThemeFile(L""));
}

TEST(IconMenuRules, Mnemonics)
{
    // Positions count the empty text too, so "Save &As..." is 2. A doubled ampersand is a literal
    // one, which is why d and q find nothing.
    const std::vector<std::wstring> items = {L"&New\tCtrl+N", L"", L"Save &As...", L"R&&D notes", L"&Open\tCtrl+O",
                                             L"&&Q", L"e&xit"};
    constexpr unsigned popup = 0x10;
    struct Row {
        unsigned ch, flags;
        // The high word 2 is MNC_EXECUTE and the low word the position, so a hit at position 0
        // still differs from the miss value 0.
        long want;
    } rows[] = {
        {'o', popup, (2l << 16) | 4}, {'O', popup, (2l << 16) | 4}, {'n', popup, (2l << 16) | 0},
        {'a', popup, (2l << 16) | 2}, {'X', popup, (2l << 16) | 6}, {'d', popup, 0}, {'q', popup, 0},
        {'z', popup, 0},              {'o', 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << char(row.ch) << " " << row.flags);
        EXPECT_EQ(FindMnemonicInTexts(items, row.ch, row.flags), row.want);
    }
}

TEST(IconMenuRules, AcceleratorsStartTogether)
{
    // A fake font: every character 6 wide, a blank 3.
    const TextWidth width = [](const std::wstring& s) {
        int w = 0;
        for (wchar_t c : s)
            w += c == L' ' ? 3 : 6;
        return w;
    };
    const std::vector<std::wstring> texts = {L"&Open\tCtrl+O", L"Save &As...", L"E&xit\tAlt+F4", L"", L"Cut\tCtrl+X"};
    const std::vector<std::wstring> aligned = AlignAccelerators(texts, width);
    ASSERT_EQ(aligned.size(), texts.size());
    // The widest part before a tab, plus a blank: "Save &As... ".
    const int widest = width(L"Save &As... ");
    EXPECT_EQ(aligned[1], texts[1]) << "no tab, unchanged";
    EXPECT_EQ(aligned[3], L"");
    for (int i : {0, 2, 4}) {
        SCOPED_TRACE(i);
        const std::wstring before = aligned[i].substr(0, aligned[i].find(L'\t'));
        // The target is 10 characters at 6 plus two blanks at 3, or 66: "&Open" at 30 needs 12
        // blanks, "Cut" at 18 needs 16. Padding goes in whole blanks, so the overshoot stays below
        // 3.
        EXPECT_GE(width(before), widest);
        EXPECT_LT(width(before), widest + 3);
        EXPECT_EQ(aligned[i].substr(aligned[i].find(L'\t')), texts[i].substr(texts[i].find(L'\t')));
    }
    const TextWidth nothing = [](const std::wstring&) { return 0; };
    EXPECT_EQ(AlignAccelerators({L"a\tb"}, nothing), std::vector<std::wstring>{L"a\tb"});
    // A blank drops the measured width to 0, so padding "ab" moves it away from its goal; a loop
    // waiting to reach that goal would not end.
    const TextWidth blankless = [](const std::wstring& s) { return int(s.find(L' ') == std::wstring::npos ? s.size() : 0); };
    EXPECT_EQ(AlignAccelerators({L"ab\tc", L"abcd"}, blankless).size(), 2u) << "ends although blanks add nothing";
}

TEST(IconMenuRules, Colours)
{
    EXPECT_EQ(DarkenColour(0xFFFFFF, 2), 0xFAFAFAu);   // 255 - 5.1, truncated
    EXPECT_EQ(LightenColour(0x000000, 25), 0x3F3F3Fu);
    // Every channel moves a quarter of its way to 255, truncated: 0xD4 is 212, 43 / 4 gives 10,
    // and 222 is 0xDE.
    EXPECT_EQ(LightenColour(0xD4D0C8, 25), 0xDEDBD5u);
    const unsigned long window = 0xFFFFFF, face = 0xC8D0D4, highlight = 0x6A240A;
    const MenuColours classic = ComputeMenuColours(window, face, highlight, false);
    EXPECT_EQ(classic.background, 0xFAFAFAu);
    EXPECT_EQ(classic.imageColumn, LightenColour(face, 25));
    EXPECT_EQ(classic.selection, LightenColour(highlight, 85));
    // The checked box is derived from the already lightened selection, not from the highlight
    // itself.
    EXPECT_EQ(classic.checkedBox, LightenColour(classic.selection, 55));
    const MenuColours xp = ComputeMenuColours(window, face, highlight, true);
    EXPECT_EQ(xp.imageColumn, face);
    EXPECT_EQ(xp.selection, LightenColour(highlight, 70));
}

TEST(IconMenuRules, Sizes)
{
    struct Row {
        bool separator;
        int text;
        bool xp;
        int cyMenu, width, height;
    } rows[] = {
        {true, 50, false, 19, 0, 3}, {true, 50, true, 19, 0, 3},   {false, 50, false, 19, 82, 24},
        {false, 50, true, 19, 85, 27}, {false, 50, false, 30, 82, 30},
    };
    for (const Row& row : rows) {
        // Text 50 gets 32 pixels of extra width, or 35 in the XP look. The height is the larger of
        // 24 and cyMenu in the flat rows, and a separator ignores its text.
        const MenuItemSize size = MeasureMenuItem(row.separator, row.text, row.xp, row.cyMenu);
        EXPECT_EQ(size.width, row.width);
        EXPECT_EQ(size.height, row.height);
    }
}

}  // namespace
}  // namespace warpwright
