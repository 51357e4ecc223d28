// The skinned menus' look, measures and drawing plan.
#include "skin/zeb_menu_look.h"

// Turns a resolved style into menu metrics and colours, and an item's state into a drawing plan,
// without touching a canvas. Setting the style overwrites heights, bar width and colours, so
// single adjustments have to follow it. Measuring and planning then just read the look.
void TzebMenuLook::SetUIStyle(TzebUIStyle Value, const TzebResolvedLook& Look)
{
    FUIStyle = Value;
    BarWidth = kBarWidth;
    // Metrics follow the resolved style, while FUIStyle keeps the requested one.
    if (Look.Style == TzebUIStyle::MacOS) {
        FMenuItemHeight = 20;
        FSeparatorHeight = 12;
        SeparatorColor = 0;
    } else {
        FMenuItemHeight = 21;
        FSeparatorHeight = 5;
        SeparatorColor = 0x848284;
    }
    BarColor = Look.Color(zeMenuBarColor);
    Color = Look.Color(zeMenuBackgroundColor);
    FontColor = Look.Color(zeMenuFontColor);
    SelectedBorderColor = Look.Color(zeMenuSelectedBorderColor);
    SelectedColor = Look.Color(zeMenuSelectedBackgroundColor);
    SelectedFontColor = Look.Color(zeMenuSelectedFontColor);
}

void TzebMenuLook::SetMenuItemHeight(int32_t Value)
{
    // The MacOS item height stays fixed at 20, the number of rows DrawMacMenuItemBar and
    // DrawMacMenuSelect cut from their bitmaps.
    if (!IsMacOS())
        FMenuItemHeight = Value;
}

void TzebMenuLook::SetSeparatorHeight(int32_t Value)
{
    if (!IsMacOS())
        FSeparatorHeight = Value;
}

TzebMenuItemSize MeasureMenuItem(const TzebMenuLook& Look, bool Separator, int32_t CaptionWidth,
                                 int32_t ShortCutWidth)
{
    // With a caption of 60, a shortcut of 30 and a bar of 24 the width is 60 + 30 + 24 + 40 = 154.
    return {CaptionWidth + ShortCutWidth + Look.BarWidth + 40,
            Separator ? Look.SeparatorHeight() : Look.MenuItemHeight()};
}

TzebMenuItemPlan PlanMenuItem(const TzebMenuLook& Look, const TzebMenuItemState& State, const TRect& R,
                              int32_t ShortCutWidth)
{
    TzebMenuItemPlan plan;
    const bool mac = Look.IsMacOS();
    // Bar strip and rest, as for an item that is not selected.
    if (Look.BarWidth > 0)
        plan.Bar = TRect{R.Left, R.Top, R.Left + Look.BarWidth, R.Bottom};
    // Without a bar the rest covers the whole item.
    plan.Rest = TRect{R.Left + (Look.BarWidth > 0 ? Look.BarWidth : 0), R.Top, R.Right, R.Bottom};
    if (State.Separator) {
        if (mac) {
            plan.Background = TzebMenuBackground::MacSeparator;
        } else {
            plan.SeparatorLine = true;
            plan.SeparatorFrom = TPoint{R.Left + Look.BarWidth + 4, R.Top + 2};
            plan.SeparatorTo = TPoint{R.Right - 2, R.Top + 2};
        }
        return plan;
    }
    // A disabled item never shows the selection.
    const bool selected = State.Selected && State.Enabled;
    if (selected)
        plan.Background = mac ? TzebMenuBackground::MacSelected : TzebMenuBackground::Selected;
    else if (mac)
        plan.Background = TzebMenuBackground::MacItem;
    plan.Text = true;
    // Disabled outranks selected, so a disabled item under the cursor is still written in grey.
    plan.TextColor = !State.Enabled ? clGray : selected ? Look.SelectedFontColor : Look.FontColor;
    plan.Bold = State.Default;
    plan.CaptionAt = TPoint{R.Left + Look.BarWidth + 4, R.Top + 4};
    // With R.Right at 200 and a shortcut 30 wide, the text starts at 154 and ends 16 short of the
    // edge.
    plan.ShortCutAt = TPoint{R.Right - ShortCutWidth - 16, R.Top + 4};
    plan.ImageAt = TPoint{R.Left + 4, R.Top + 3};
    plan.Greyed = !State.Enabled;
    plan.Image = State.HasImage;
    if (State.Checked) {
        if (State.HasImage) {
            plan.Check = TzebMenuCheck::BoxBehindImage;
            // For an item at x 0 the frame spans 2 to 21 and the fill 3 to 20, so one pixel of
            // frame stays visible and the image at 4 starts inside the box.
            plan.CheckFrame = TRect{R.Left + 2, R.Top + 1, R.Left + 21, R.Top + 20};
            plan.CheckFill = TRect{R.Left + 3, R.Top + 2, R.Left + 20, R.Top + 19};
        } else {
            plan.Check = TzebMenuCheck::CheckMark;
        }
    }
    return plan;
}
