// The skinned tool bar's look and how its buttons are drawn.
#include "skin/zeb_tool_bar_look.h"

// Works out how a tool button looks without drawing anything. SetUIStyle takes the button colours
// from a resolved theme, and PlanToolButton combines them with one button's state and rectangle
// into a plan of colours, points and boxes. The plan holds all the geometry, so the drawing code
// needs no layout rules of its own.
void TzebToolBarLook::SetUIStyle(const TzebResolvedLook& Look)
{
    ButtonBorderColor = Look.Color(zeToolBarButtonBorderColor);
    ButtonColor = Look.Color(zeToolBarButtonBackgroundColor);
    ButtonDownColor = Look.Color(zeToolBarButtonDownBackgroundColor);
    Transparent = !Look.FromFile() && (Look.Style == TzebUIStyle::MacOS || Look.Style == TzebUIStyle::Protein);
}

TzebToolButtonPlan PlanToolButton(const TzebToolBarLook& Look, const TzebToolButtonState& State, const TRect& R,
                                  int32_t ImageWidth, int32_t ImageHeight)
{
    TzebToolButtonPlan plan;
    const bool down = State.Hot && State.Pressed;
    // Pressed without Hot (the pointer has slid off the held button) gives Raised, not Down.
    if (down)
        plan.Face = TzebToolButtonFace::Down;
    else if (State.Hot || State.Pressed || State.Checked)
        plan.Face = TzebToolButtonFace::Raised;
    else
        return plan;
    plan.Fill = down ? Look.ButtonDownColor : Look.ButtonColor;
    plan.Border = Look.ButtonBorderColor;
    // A disabled button (a checked size button with nothing selected) is
    // drawn greyed, not as if it could be used.
    plan.Greyed = !State.Enabled;
    // For a 24 pixel wide button at 0,0 and a 16 pixel image, imageLeft is 4: raised draws at 3,2
    // and down at 4,3, so a press moves the picture one pixel right and down.
    const int32_t imageLeft = R.Left + (R.Width() - ImageWidth) / 2;
    plan.ImageAt = down ? TPoint{imageLeft, R.Top + 3} : TPoint{imageLeft - 1, R.Top + 2};
    // Under 16 pixel images the caption starts at R.Top + 20 whether pressed or not; without
    // images the text itself moves from 4 to 5.
    const int32_t captionTop = ImageHeight > 0 ? R.Top + ImageHeight + 4 : R.Top + (down ? 5 : 4);
    plan.CaptionBox = TRect{R.Left, captionTop, R.Right - (State.DropDown ? 14 : 0), R.Bottom};
    if (State.Hot && State.DropDown) {
        const int32_t m = (R.Top + R.Bottom) / 2;
        plan.Arrow = true;
        plan.ArrowOuter = {TPoint{R.Right - 9, m}, TPoint{R.Right - 5, m}, TPoint{R.Right - 7, m + 2}};
        plan.ArrowInner = {TPoint{R.Right - 8, m}, TPoint{R.Right - 6, m}, TPoint{R.Right - 7, m + 1}};
        plan.DividerFrom = TPoint{R.Right - 14, R.Top};
        plan.DividerTo = TPoint{R.Right - 14, R.Bottom};
    }
    return plan;
}
