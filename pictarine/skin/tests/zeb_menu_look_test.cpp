// The skinned menus' look: the values at creation, what each look sets, how
// items measure, and what an item's drawing shows where.
#include "skin/zeb_menu_look.h"

#include <gtest/gtest.h>

namespace {

// Checks the menu look as plain values, without a window or a canvas. A style is resolved with no
// theme and handed to SetUIStyle, which sets heights and colours; MeasureMenuItem then turns a
// look and text widths into a size, and PlanMenuItem turns a look, an item state and a rectangle
// into a description of what to draw where. Tests that use a bare TzebMenuLook see the creation
// values instead, which differ from those of any style set here.
TzebMenuLook WithLook(TzebUIStyle Style)
{
    TzebMenuLook look;
    look.SetUIStyle(Style, TzebResolvedLook::Resolve(nullptr, Style));
    return look;
}

TEST(MenuLook, ValuesAtCreation)
{
    const TzebMenuLook look;
    // The style already reads DeepBlue, but its values are not in force yet: separators are 21
    // high instead of 5 and the bar is 0 wide instead of 26 until SetUIStyle is called.
    EXPECT_EQ(look.UIStyle(), TzebUIStyle::DeepBlue);
    EXPECT_EQ(look.MenuItemHeight(), 21);
    EXPECT_EQ(look.SeparatorHeight(), 21);
    EXPECT_EQ(look.BarColor, clBtnFace);
    EXPECT_EQ(look.BarWidth, 0);
    EXPECT_EQ(look.Color, clWhite);
    EXPECT_EQ(look.SeparatorColor, 0x808080);
    EXPECT_EQ(look.SelectedBorderColor, clHighlight);
    EXPECT_EQ(look.SelectedColor, clHighlight);
    EXPECT_EQ(look.SelectedFontColor, clWhite);
    EXPECT_EQ(look.FontColor, clWhite);
    EXPECT_EQ(look.BorderColor, clBlack);
    EXPECT_FALSE(look.FlatMenu);
    EXPECT_EQ(look.FontName, "MS Sans Serif");
    EXPECT_EQ(look.FontSize, 8);
    EXPECT_EQ(look.FontCharset, 1);
    EXPECT_TRUE(look.UseSystemFont);
}

TEST(MenuLook, EachLookSetsHeightsAndColours)
{
    // Colours are written blue, green, red from the high byte down, so 0xC47339 is red 0x39, green
    // 0x73, blue 0xC4. WinXP is the one row whose selection border differs from its fill and whose
    // selected text is black.
    struct Case {
        TzebUIStyle Style;
        int32_t Item, Separator;
        TColor SeparatorColor, Bar, Back, Font, SelectedBorder, Selected, SelectedFont;
    };
    // FromThemeFile without a theme draws as DeepBlue.
    const Case cases[] = {
        {TzebUIStyle::MacOS, 20, 12, 0, 0x000000, 0x000000, 0x000000, 0xC47339, 0xC47339, 0xFFFFFF},
        {TzebUIStyle::WinXP, 21, 5, 0x848284, 0xCED3D6, 0xFFFFFF, 0x000000, 0xC66931, 0xEFD3C6, 0x000000},
        {TzebUIStyle::DeepBlue, 21, 5, 0x848284, 0xCED3D6, 0xFFFFFF, 0x000000, 0xA04A44, 0xA04A44, 0xFFFFFF},
        {TzebUIStyle::Protein, 21, 5, 0x848284, 0xCED3D6, 0xFFFFFF, 0x000000, 0xC4302D, 0xC4302D, 0xFFFFFF},
        {TzebUIStyle::BlueGlass, 21, 5, 0x848284, 0xCED3D6, 0xE7E7E7, 0x000000, 0xEC5E5E, 0xEC5E5E, 0xFFFFFF},
        {TzebUIStyle::FromThemeFile, 21, 5, 0x848284, 0xCED3D6, 0xFFFFFF, 0x000000, 0xA04A44, 0xA04A44, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        const TzebMenuLook look = WithLook(c.Style);
        // The style asked for is kept even where the values fall back: the FromThemeFile row has
        // DeepBlue's numbers, yet the look still reports FromThemeFile.
        EXPECT_EQ(look.UIStyle(), c.Style);
        // The bar is 26 wide in every style of the table, so it has no column of its own.
        EXPECT_EQ(look.BarWidth, 26);
        EXPECT_EQ(look.MenuItemHeight(), c.Item);
        EXPECT_EQ(look.SeparatorHeight(), c.Separator);
        EXPECT_EQ(look.SeparatorColor, c.SeparatorColor);
        EXPECT_EQ(look.BarColor, c.Bar);
        EXPECT_EQ(look.Color, c.Back);
        EXPECT_EQ(look.FontColor, c.Font);
        EXPECT_EQ(look.SelectedBorderColor, c.SelectedBorder);
        EXPECT_EQ(look.SelectedColor, c.Selected);
        EXPECT_EQ(look.SelectedFontColor, c.SelectedFont);
        // and leaves the rest as it was
        EXPECT_EQ(look.BorderColor, clBlack);
        EXPECT_EQ(look.FontName, "MS Sans Serif");
    }
}

TEST(MenuLook, MacOSIgnoresWritesToTheHeights)
{
    // Item and Separator are the heights expected after writing 30 and 9: MacOS keeps its 20 and
    // 12, the other two take the new values.
    struct Case {
        TzebUIStyle Style;
        int32_t Item, Separator;
    };
    const Case cases[] = {
        {TzebUIStyle::MacOS, 20, 12}, {TzebUIStyle::WinXP, 30, 9}, {TzebUIStyle::BlueGlass, 30, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        TzebMenuLook look = WithLook(c.Style);
        look.SetMenuItemHeight(30);
        look.SetSeparatorHeight(9);
        EXPECT_EQ(look.MenuItemHeight(), c.Item);
        EXPECT_EQ(look.SeparatorHeight(), c.Separator);
    }
    // Leaving MacOS takes the other looks' heights again.
    TzebMenuLook look = WithLook(TzebUIStyle::MacOS);
    // Changing the style replaces both heights, 20 and 12 becoming 21 and 5, and lifts the block
    // on writes. Only the item height is written afterwards, so the separator must still read 5.
    look.SetUIStyle(TzebUIStyle::WinXP, TzebResolvedLook::Resolve(nullptr, TzebUIStyle::WinXP));
    look.SetMenuItemHeight(30);
    EXPECT_EQ(look.MenuItemHeight(), 30);
    EXPECT_EQ(look.SeparatorHeight(), 5);
}

TEST(MenuLook, ItemsMeasureByLookAndText)
{
    // The width is caption plus shortcut plus the bar's 26 plus a fixed 40, so 50 and 31 give 147.
    // A separator still counts its caption width, 4 + 26 + 40 = 70, and differs only in taking the
    // separator height.
    struct Case {
        TzebUIStyle Style;
        bool Separator;
        int32_t Caption, ShortCut;
        int32_t Width, Height;
    };
    const Case cases[] = {
        {TzebUIStyle::WinXP, false, 50, 0, 50 + 26 + 40, 21},
        {TzebUIStyle::WinXP, false, 50, 31, 50 + 31 + 26 + 40, 21},
        {TzebUIStyle::WinXP, true, 4, 0, 4 + 26 + 40, 5},
        {TzebUIStyle::MacOS, false, 50, 0, 50 + 26 + 40, 20},
        {TzebUIStyle::MacOS, false, 50, 31, 50 + 31 + 26 + 40, 20},
        {TzebUIStyle::MacOS, true, 4, 0, 4 + 26 + 40, 12},
    };
    for (const Case& c : cases) {
        // Packs style and separator flag into one number, the last digit being 1 for a separator.
        SCOPED_TRACE(static_cast<int>(c.Style) * 10 + c.Separator);
        const TzebMenuItemSize size = MeasureMenuItem(WithLook(c.Style), c.Separator, c.Caption, c.ShortCut);
        EXPECT_EQ(size.Width, c.Width);
        EXPECT_EQ(size.Height, c.Height);
    }
    // Before any look: no bar, 21 pixels for items and separators alike.
    const TzebMenuItemSize fresh = MeasureMenuItem(TzebMenuLook(), true, 4, 0);
    // 4 for the caption, 0 for the bar and the fixed 40.
    EXPECT_EQ(fresh.Width, 44);
    EXPECT_EQ(fresh.Height, 21);
}

TEST(MenuLook, ItemStateDecidesBackgroundTextAndCheck)
{
    using B = TzebMenuBackground;
    using K = TzebMenuCheck;
    struct Case {
        const char* Name;
        TzebUIStyle Style;
        TzebMenuItemState State;
        B Background;
        TColor Text;
        K Check;
        bool Greyed;
    };
    // Flags not set below keep their defaults. Enabled has to start out true, since the normal
    // rows expect text that is not greyed.
    TzebMenuItemState normal, selected, disabledSelected, checked, checkedImage, checkedDisabled;
    selected.Selected = true;
    // Selected and disabled together show which one wins: the item gets the unselected background
    // and grey text.
    disabledSelected.Selected = true;
    disabledSelected.Enabled = false;
    checked.Checked = true;
    checkedImage.Checked = true;
    checkedImage.HasImage = true;
    checkedDisabled.Checked = true;
    checkedDisabled.Enabled = false;
    // A check becomes a box behind the image when the item has one, and a plain check mark
    // otherwise. Disabling greys the item but does not remove its check mark.
    const Case cases[] = {
        {"normal", TzebUIStyle::WinXP, normal, B::BarAndColor, 0x000000, K::None, false},
        {"selected", TzebUIStyle::WinXP, selected, B::Selected, 0x000000, K::None, false},
        {"disabled", TzebUIStyle::WinXP, disabledSelected, B::BarAndColor, clGray, K::None, true},
        {"checked", TzebUIStyle::WinXP, checked, B::BarAndColor, 0x000000, K::CheckMark, false},
        {"checked image", TzebUIStyle::WinXP, checkedImage, B::BarAndColor, 0x000000, K::BoxBehindImage, false},
        {"checked disabled", TzebUIStyle::WinXP, checkedDisabled, B::BarAndColor, clGray, K::CheckMark, true},
        {"normal", TzebUIStyle::MacOS, normal, B::MacItem, 0x000000, K::None, false},
        {"selected", TzebUIStyle::MacOS, selected, B::MacSelected, 0xFFFFFF, K::None, false},
        {"disabled", TzebUIStyle::MacOS, disabledSelected, B::MacItem, clGray, K::None, true},
        {"checked", TzebUIStyle::MacOS, checked, B::MacItem, 0x000000, K::CheckMark, false},
        {"selected", TzebUIStyle::BlueGlass, selected, B::Selected, 0xFFFFFF, K::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " in look " + std::to_string(static_cast<int>(c.Style)));
        // The same 21-high rectangle and a shortcut width of 0 serve all rows, MacOS included,
        // because only the state's effect is checked here, not positions.
        const TzebMenuItemPlan plan = PlanMenuItem(WithLook(c.Style), c.State, TRect{0, 0, 120, 21}, 0);
        EXPECT_EQ(plan.Background, c.Background);
        EXPECT_TRUE(plan.Text);
        EXPECT_EQ(plan.TextColor, c.Text);
        EXPECT_EQ(plan.Check, c.Check);
        EXPECT_EQ(plan.Greyed, c.Greyed);
        EXPECT_EQ(plan.Image, c.State.HasImage);
        EXPECT_FALSE(plan.SeparatorLine);
        EXPECT_FALSE(plan.Bold);
    }
}

TEST(MenuLook, SeparatorsDrawALineOrTheMacStrip)
{
    TzebMenuItemState separator;
    separator.Separator = true;
    // Selection must make no difference to a separator: the WinXP plan below keeps the ordinary
    // background.
    separator.Selected = true;
    const TRect r{10, 40, 130, 45};
    const TzebMenuItemPlan xp = PlanMenuItem(WithLook(TzebUIStyle::WinXP), separator, r, 0);
    EXPECT_EQ(xp.Background, TzebMenuBackground::BarAndColor);
    EXPECT_TRUE(xp.SeparatorLine);
    // The line starts 4 past the 26-wide bar, at 40, and ends 2 short of the right edge, 130 - 2 =
    // 128. Its row is 2 below the top at 40.
    EXPECT_EQ(xp.SeparatorFrom.X, 10 + 26 + 4);
    EXPECT_EQ(xp.SeparatorFrom.Y, 42);
    EXPECT_EQ(xp.SeparatorTo.X, 128);
    EXPECT_EQ(xp.SeparatorTo.Y, 42);
    EXPECT_FALSE(xp.Text);
    EXPECT_EQ(xp.Check, TzebMenuCheck::None);
    const TzebMenuItemPlan mac = PlanMenuItem(WithLook(TzebUIStyle::MacOS), separator, r, 0);
    // The MacOS background stands for the whole separator, so no line is asked for on top of it.
    EXPECT_EQ(mac.Background, TzebMenuBackground::MacSeparator);
    EXPECT_FALSE(mac.SeparatorLine);
    EXPECT_FALSE(mac.Text);
}

TEST(MenuLook, ItemPartsStandWhereTheLookPutsThem)
{
    TzebMenuItemState state;
    state.Checked = true;
    state.HasImage = true;
    state.Default = true;
    // The item starts at (5, 30) rather than at the origin, so a position that forgot to add the
    // item's left or top would fail.
    const TRect r{5, 30, 165, 51};
    const TzebMenuItemPlan plan = PlanMenuItem(WithLook(TzebUIStyle::DeepBlue), state, r, 37);
    // Bar and rest meet at 5 + 26 = 31, leaving no gap or overlap across the item.
    EXPECT_EQ(plan.Bar, (TRect{5, 30, 31, 51}));
    EXPECT_EQ(plan.Rest, (TRect{31, 30, 165, 51}));
    EXPECT_EQ(plan.CaptionAt.X, 5 + 26 + 4);
    EXPECT_EQ(plan.CaptionAt.Y, 34);
    // The shortcut is placed from the right edge: its width of 37, passed in by the caller, and a
    // margin of 16 put it at 112.
    EXPECT_EQ(plan.ShortCutAt.X, 165 - 37 - 16);
    EXPECT_EQ(plan.ShortCutAt.Y, 34);
    // The frame is 19 x 19, starting 2 right of and 1 below the item's corner. The fill lies one
    // pixel inside it on each side, 17 x 17, and the image starts one further in, at (9, 33).
    EXPECT_EQ(plan.CheckFrame, (TRect{7, 31, 26, 50}));
    EXPECT_EQ(plan.CheckFill, (TRect{8, 32, 25, 49}));
    EXPECT_EQ(plan.ImageAt.X, 9);
    EXPECT_EQ(plan.ImageAt.Y, 33);
    // Default is what makes the caption bold.
    EXPECT_TRUE(plan.Bold);
    // Without a bar width the rest is the whole item.
    const TzebMenuItemPlan bare = PlanMenuItem(TzebMenuLook(), state, r, 0);
    EXPECT_TRUE(bare.Bar.IsEmpty());
    EXPECT_EQ(bare.Rest, r);
    // With a bar of 0 the caption keeps just its 4-pixel gap from the left, 5 + 0 + 4.
    EXPECT_EQ(bare.CaptionAt.X, 9);
}

} // namespace
