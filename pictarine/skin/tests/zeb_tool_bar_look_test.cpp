// The skinned tool bar's look and how a button is drawn in each state.
#include "skin/zeb_tool_bar_look.h"

#include <gtest/gtest.h>

namespace {

// Resolves the style without a theme and lets SetUIStyle fill in the colours and the transparency.
// With no theme passed, FromThemeFile comes out as DeepBlue.
TzebToolBarLook LookOf(TzebUIStyle Style)
{
    TzebToolBarLook look;
    look.SetUIStyle(TzebResolvedLook::Resolve(nullptr, Style));
    return look;
}

TEST(ToolBarLook, EachLookSetsTheColoursAndTransparency)
{
    // Colours are TColor values with blue in the high byte: WinXP's border 0xC66931 is red 0x31,
    // green 0x69, blue 0xC6.
    struct Case {
        TzebUIStyle Style;
        TColor Border, Button, Down;
        bool Transparent;
    };
    // Only WinXP has colours of its own here. The other styles share one set and differ in
    // transparency alone, so that column is what tells MacOS from DeepBlue.
    const Case cases[] = {
        {TzebUIStyle::MacOS, 0x474747, 0xEFEFEF, 0xD8D8D8, true},
        {TzebUIStyle::WinXP, 0xC66931, 0xEFD3C6, 0xE1AC93, false},
        {TzebUIStyle::DeepBlue, 0x474747, 0xEFEFEF, 0xD8D8D8, false},
        {TzebUIStyle::Protein, 0x474747, 0xEFEFEF, 0xD8D8D8, true},
        {TzebUIStyle::BlueGlass, 0x474747, 0xEFEFEF, 0xD8D8D8, false},
        {TzebUIStyle::FromThemeFile, 0x474747, 0xEFEFEF, 0xD8D8D8, false}, // DeepBlue without a theme
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        const TzebToolBarLook look = LookOf(c.Style);
        EXPECT_EQ(look.ButtonBorderColor, c.Border);
        EXPECT_EQ(look.ButtonColor, c.Button);
        EXPECT_EQ(look.ButtonDownColor, c.Down);
        EXPECT_EQ(look.Transparent, c.Transparent);
    }
}

TEST(ToolBarLook, AButtonsStateChoosesItsFace)
{
    using F = TzebToolButtonFace;
    // Down needs the mouse over the button as well as the press. Otherwise being hot, pressed or
    // checked gives Raised, and none of them gives Standard. Greyed goes with a box on a disabled
    // button; a plain disabled one is Standard and not greyed, because the tool bar draws it.
    struct Case {
        const char* Name;
        bool Hot, Pressed, Checked, Enabled;
        F Face;
        TColor Fill;
        bool Greyed;
    };
    // WinXP: button 0xEFD3C6, down 0xE1AC93, border 0xC66931.
    const Case cases[] = {
        {"plain", false, false, false, true, F::Standard, clNone, false},
        {"disabled", false, false, false, false, F::Standard, clNone, false},
        {"hot", true, false, false, true, F::Raised, 0xEFD3C6, false},
        {"hot and pressed", true, true, false, true, F::Down, 0xE1AC93, false},
        {"pressed, the mouse gone", false, true, false, true, F::Raised, 0xEFD3C6, false},
        {"checked", false, false, true, true, F::Raised, 0xEFD3C6, false},
        {"checked and hot", true, false, true, true, F::Raised, 0xEFD3C6, false},
        {"checked, hot and pressed", true, true, true, true, F::Down, 0xE1AC93, false},
        {"checked and disabled", false, false, true, false, F::Raised, 0xEFD3C6, true},
        {"pressed and disabled", false, true, false, false, F::Raised, 0xEFD3C6, true},
    };
    const TzebToolBarLook xp = LookOf(TzebUIStyle::WinXP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh state for each case; DropDown keeps its default, which is why no case expects an
        // arrow, not even the hot ones.
        TzebToolButtonState s;
        s.Hot = c.Hot;
        s.Pressed = c.Pressed;
        s.Checked = c.Checked;
        s.Enabled = c.Enabled;
        const TzebToolButtonPlan plan = PlanToolButton(xp, s, TRect{0, 0, 57, 52}, 32, 32);
        EXPECT_EQ(plan.Face, c.Face);
        EXPECT_EQ(plan.Fill, c.Fill);
        // A Standard face has neither fill nor outline, and clNone stands for both.
        EXPECT_EQ(plan.Border, c.Face == F::Standard ? clNone : 0xC66931);
        EXPECT_EQ(plan.Greyed, c.Greyed);
        EXPECT_FALSE(plan.Arrow);
    }
}

TEST(ToolBarLook, ImagesAndCaptionsTakeTheirPlaces)
{
    // Down, the image is centred at 10 + (57 - 32) / 2 = 22 and sits 3 below the top, at 7.
    // Raised, it is one pixel further left and up: 21, 6. The caption starts 4 below the image's
    // height, 4 + 32 + 4 = 40, in either state; without images it starts at 8 and moves to 9 when
    // down. A drop-down gives up 14 pixels on the right, 67 - 14 = 53, but its image stays centred
    // on the full width.
    struct Case {
        const char* Name;
        bool Pressed, DropDown;
        int32_t ImageWidth, ImageHeight;
        TPoint Image;
        TRect Caption;
    };
    // R = (10, 4, 67, 56): 57 wide, middle of 32-wide images at 10 + 12.
    const Case cases[] = {
        {"hot", false, false, 32, 32, {21, 6}, {10, 40, 67, 56}},
        {"down", true, false, 32, 32, {22, 7}, {10, 40, 67, 56}},
        {"hot drop-down", false, true, 32, 32, {21, 6}, {10, 40, 53, 56}},
        {"hot without images", false, false, 0, 0, {37, 6}, {10, 8, 67, 56}},
        {"down without images", true, false, 0, 0, {38, 7}, {10, 9, 67, 56}},
    };
    const TzebToolBarLook xp = LookOf(TzebUIStyle::WinXP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TzebToolButtonState s;
        // Hot in each case, so that Pressed alone decides between the raised and the down
        // placement.
        s.Hot = true;
        s.Pressed = c.Pressed;
        s.DropDown = c.DropDown;
        const TzebToolButtonPlan plan = PlanToolButton(xp, s, TRect{10, 4, 67, 56}, c.ImageWidth, c.ImageHeight);
        EXPECT_EQ(plan.ImageAt.X, c.Image.X);
        EXPECT_EQ(plan.ImageAt.Y, c.Image.Y);
        EXPECT_EQ(plan.CaptionBox, c.Caption);
    }
}

TEST(ToolBarLook, AHotDropDownButtonShowsItsArrowAndDivider)
{
    TzebToolButtonState s;
    s.DropDown = true;
    // Checked stays set for both plans, so being hot is the only difference between them.
    s.Checked = true; // raised, but not hot: no arrow
    const TRect r{100, 2, 157, 54};
    EXPECT_FALSE(PlanToolButton(LookOf(TzebUIStyle::WinXP), s, r, 32, 32).Arrow);
    s.Hot = true;
    const TzebToolButtonPlan plan = PlanToolButton(LookOf(TzebUIStyle::WinXP), s, r, 32, 32);
    // Stops here when there is no arrow, since the points below would then mean nothing.
    ASSERT_TRUE(plan.Arrow);
    // The middle of the button's height: (2 + 54) / 2.
    const int m = 28;
    // The arrow is centred 7 pixels from the right edge, 157 - 7 = 150. The inner triangle lies
    // within the outer one, one pixel smaller on each side and at the tip.
    const TPoint outer[] = {{148, m}, {152, m}, {150, m + 2}};
    const TPoint inner[] = {{149, m}, {151, m}, {150, m + 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plan.ArrowOuter[i].X, outer[i].X) << i;
        EXPECT_EQ(plan.ArrowOuter[i].Y, outer[i].Y) << i;
        EXPECT_EQ(plan.ArrowInner[i].X, inner[i].X) << i;
        EXPECT_EQ(plan.ArrowInner[i].Y, inner[i].Y) << i;
    }
    // The divider stands 14 pixels from the right edge, 157 - 14 = 143, where a drop-down's
    // caption box ends, and runs the button's full height.
    EXPECT_EQ(plan.DividerFrom.X, 143);
    EXPECT_EQ(plan.DividerFrom.Y, 2);
    EXPECT_EQ(plan.DividerTo.X, 143);
    EXPECT_EQ(plan.DividerTo.Y, 54);
}

} // namespace
