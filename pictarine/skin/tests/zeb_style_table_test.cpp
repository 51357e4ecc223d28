// The built-in style table: how its getters answer outside the table and for
// other kinds, a few values every look depends on, and the rules its bitmaps
// keep.
#include "skin/zeb_style_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the built-in style table through its getters alone, without making a window or loading a
// bitmap. A getter takes a style and an element index; GetBuiltInValue also reports the element's
// kind through its last argument, while the typed getters fall back to a fixed default when style,
// index or kind does not fit: -1 for an integer, 0 for a colour, false for a boolean, an empty
// name for a bitmap. The tests go from those defaults, through single values, to a walk over the
// rows that checks naming and frame rules. They share no state, so their order does not matter.
TEST(StyleTable, AStyleOrIndexOutsideTheTableAnswersKind0AndMinus1)
{
    // The looks are numbered 1 to 5, so 0 and 6 are the nearest values outside on either side.
    const int styles[] = {0, 6, 200, 255};
    for (int s : styles) {
        SCOPED_TRACE(s);
        const auto style = static_cast<TzebUIStyle>(s);
        // Starts as another kind, so that zkInteger afterwards proves the getter wrote it even
        // though it found nothing.
        TzebElementKind kind = zkBitmap;
        EXPECT_EQ(GetBuiltInValue(style, zeFormBorderColor, kind), -1);
        EXPECT_EQ(kind, zkInteger);
        EXPECT_EQ(GetBuiltInInt(style, zeFormBorderWidthInt), -1);
        EXPECT_EQ(GetBuiltInColor(style, zeFormBorderColor), 0);
        EXPECT_FALSE(GetBuiltInBool(style, zeButtonTransparentBool));
        EXPECT_STREQ(GetBuiltInBitmapName(style, zeButtonImage).Name, "");
    }
    // Elements are numbered from 1 to 42, which makes 0 and 43 the first indexes past each end.
    const int indexes[] = {0, -1, 43, 1000};
    for (int i : indexes) {
        SCOPED_TRACE(i);
        TzebElementKind kind = zkBitmap;
        EXPECT_EQ(GetBuiltInValue(TzebUIStyle::DeepBlue, i, kind), -1);
        EXPECT_EQ(kind, zkInteger);
        EXPECT_EQ(GetBuiltInInt(TzebUIStyle::DeepBlue, i), -1);
        EXPECT_EQ(GetBuiltInColor(TzebUIStyle::DeepBlue, i), 0);
        EXPECT_FALSE(GetBuiltInBool(TzebUIStyle::DeepBlue, i));
        EXPECT_STREQ(GetBuiltInBitmapName(TzebUIStyle::DeepBlue, i).Name, "");
        EXPECT_STREQ(ElementName(i), "");
    }
}

// The typed getters do not convert. WinXP's border colour is 0xC82C00 when asked for as a colour,
// yet -1 when asked for as an integer.
TEST(StyleTable, AGetterOfAnotherKindAnswersItsOwnDefault)
{
    // A colour asked for as an integer, an integer as a colour, a bitmap as
    // a boolean, a boolean as a bitmap.
    EXPECT_EQ(GetBuiltInInt(TzebUIStyle::WinXP, zeFormBorderColor), -1);
    EXPECT_EQ(GetBuiltInColor(TzebUIStyle::WinXP, zeFormBorderWidthInt), 0);
    EXPECT_FALSE(GetBuiltInBool(TzebUIStyle::MacOS, zeButtonImage));
    EXPECT_STREQ(GetBuiltInBitmapName(TzebUIStyle::MacOS, zeButtonTransparentBool).Name, "");
    TzebElementKind kind = zkInteger;
    // A bitmap element's plain value is 0, which keeps it apart from the -1 of an element that
    // does not exist.
    EXPECT_EQ(GetBuiltInValue(TzebUIStyle::Protein, zeButtonImage, kind), 0);
    EXPECT_EQ(kind, zkBitmap);
}

TEST(StyleTable, ValuesTheLooksDependOn)
{
    // One resource for the scroll buttons of the last three looks.
    for (TzebUIStyle s : {TzebUIStyle::DeepBlue, TzebUIStyle::Protein, TzebUIStyle::BlueGlass}) {
        const TzebBitmapName b = GetBuiltInBitmapName(s, zeScrollButtonImage);
        EXPECT_STREQ(b.Name, "MORE_SCROLLBUTTON");
        EXPECT_EQ(b.Width, 72);
        EXPECT_EQ(b.Height, 17);
    }
    EXPECT_STREQ(GetBuiltInBitmapName(TzebUIStyle::MacOS, zeScrollButtonImage).Name, "MACOS_SCROLLBUTTON");
    // MacOS paints its menus from bitmaps: its menu colours are 0.
    EXPECT_EQ(GetBuiltInColor(TzebUIStyle::MacOS, zeMenuBackgroundColor), 0);
    // A missing element also answers 0 as a colour, so GetBuiltInColor alone cannot tell black
    // from absent; GetBuiltInValue can, by its -1.
    EXPECT_EQ(GetBuiltInColor(TzebUIStyle::MacOS, zeMenuBarColor), 0);
    EXPECT_EQ(GetBuiltInInt(TzebUIStyle::BlueGlass, zeFormRoundCornerInt), 11);
    EXPECT_EQ(GetBuiltInInt(TzebUIStyle::WinXP, zeFormRoundCornerInt), 13);
    // Colours are 0x00BBGGRR: WinXP's border is blue.
    EXPECT_EQ(GetBuiltInColor(TzebUIStyle::WinXP, zeFormBorderColor), 0xC82C00);
    // Read the same way, this is red 0x02, green 0x46 and blue 0xCF.
    EXPECT_EQ(GetBuiltInColor(TzebUIStyle::WinXP, zeControlFontColor), 0xCF4602);
    // Stored integers may be negative, so a caller must not take every value below zero for a
    // missing element.
    EXPECT_EQ(GetBuiltInInt(TzebUIStyle::MacOS, zeTitleBarButtonRightOffsetInt), -2);
    EXPECT_TRUE(GetBuiltInBool(TzebUIStyle::MacOS, zeButtonTransparentBool));
    // False is the default too; the MacOS line above is what shows that the element exists and is
    // a boolean.
    EXPECT_FALSE(GetBuiltInBool(TzebUIStyle::WinXP, zeButtonTransparentBool));
    // Names that do not follow the element names, and the binding misspelling.
    EXPECT_STREQ(GetBuiltInBitmapName(TzebUIStyle::DeepBlue, zeScrollBarSliderImage).Name, "DEEPBLUE_SCROLLBAR_TRACK");
    EXPECT_STREQ(GetBuiltInBitmapName(TzebUIStyle::WinXP, zeTabControlBarImage).Name, "WINXP_TAB_LINE");
    EXPECT_STREQ(GetBuiltInBitmapName(TzebUIStyle::Protein, zeTitleBarButtonImage).Name, "PROTEIN_TITLEBTN");
    EXPECT_STREQ(GetBuiltInBitmapName(TzebUIStyle::BlueGlass, zeSideChannelBarImage).Name,
                 "BLUEGLASS_SIDECHENNEL_BAR");
    EXPECT_STREQ(ElementName(zeFormBorderColor), "FormBorderColor");
    EXPECT_STREQ(ElementName(zeSideChannelBarImage), "SideChannelBarImage");
}

TEST(StyleTable, EveryBitmapHasItsLooksPrefixAndSplitsIntoItsFrames)
{
    const char* const prefixes[] = {"MACOS_", "WINXP_", "DEEPBLUE_", "PROTEIN_", "BLUEGLASS_"};
    std::set<std::string> names;
    int bitmaps = 0;
    for (int i = 1; i <= kzebElementCount; ++i) {
        const TzebElementRow* row = BuiltInElement(i);
        ASSERT_NE(row, nullptr);
        // insert reports false in second for a name already in the set, so a repeated element name
        // fails at its own row.
        EXPECT_TRUE(names.insert(row->Name).second) << row->Name;
        if (row->Kind != zkBitmap) {
            EXPECT_EQ(row->Frames, 0) << row->Name;
            continue;
        }
        for (int s = 1; s <= 5; ++s) {
            SCOPED_TRACE(std::string(row->Name) + " " + prefixes[s - 1]);
            const TzebBitmapName b = GetBuiltInBitmapName(static_cast<TzebUIStyle>(s), i);
            const std::string name = b.Name;
            // rfind with position 0 can match only at the start, which makes it a test for the
            // prefix.
            EXPECT_TRUE(name.rfind(prefixes[s - 1], 0) == 0 || name == "MORE_SCROLLBUTTON") << name;
            // Must stop the test here, because a frame count of 0 would divide by zero in the
            // remainder below.
            ASSERT_GE(row->Frames, 1);
            EXPECT_GT(b.Height, 0);
            // Frames lie side by side in equal widths: 72 pixels split into 4 frames of 18, but 5
            // frames would leave 2 over.
            EXPECT_EQ(b.Width % row->Frames, 0) << b.Width;
            ++bitmaps;
        }
    }
    // 19 bitmap elements in five looks.
    EXPECT_EQ(bitmaps, 95);
    // The set's size confirms the row count, and the two lines below confirm that the table ends
    // right there on both sides.
    EXPECT_EQ(names.size(), 42u);
    EXPECT_EQ(BuiltInElement(0), nullptr);
    EXPECT_EQ(BuiltInElement(43), nullptr);
    int oneBit = 0;
    for (const TzebExtraBitmap& e : kzebExtraBitmaps)
        oneBit += e.OneBit;
    EXPECT_EQ(oneBit, 1);
}

} // namespace
