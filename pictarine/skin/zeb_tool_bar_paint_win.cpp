// Drawing the skinned tool bar's buttons.
#include "skin/zeb_tool_bar_paint_win.h"

#include <vector>

// Carries out the plan of PlanToolButton on the canvas: face first, then picture, caption and
// drop-down arrow, each over what came before. When the plan's face is Standard it returns false
// before touching the canvas, and the caller leaves the button to the default drawing.
bool DrawSkinToolButton(const TzebToolBarLook& Look, const TzebToolButtonState& State,
                        const TzebToolButtonContent& Content, TCanvas& Canvas, const TRect& R)
{
    TImageList* images = Content.Images;
    // An index outside the list only drops the picture. The list's size still goes into the plan,
    // so such a button keeps its caption level with its neighbours'.
    const bool hasImage = images && Content.ImageIndex >= 0 && Content.ImageIndex < images->Count();
    const TzebToolButtonPlan plan =
        PlanToolButton(Look, State, R, images ? images->Width() : 0, images ? images->Height() : 0);
    if (plan.Face == TzebToolButtonFace::Standard)
        return false;
    Canvas.Brush()->SetColor(plan.Fill);
    Canvas.Pen()->SetColor(plan.Border);
    Canvas.Rectangle(R);
    if (hasImage)
        images->Draw(&Canvas, plan.ImageAt.X, plan.ImageAt.Y, Content.ImageIndex, !plan.Greyed);
    if (Content.ShowCaptions) {
        Canvas.Font()->SetColor(plan.Greyed ? clGray : Content.FontColor);
        Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        TRect box = plan.CaptionBox;
        Canvas.TextRect(box, Content.Caption, tfCenter | tfTop | tfSingleLine);
    }
    if (plan.Arrow) {
        Canvas.Brush()->SetColor(clBlack);
        Canvas.Pen()->SetColor(clBlack);
        Canvas.Polygon(std::vector<TPoint>(plan.ArrowOuter.begin(), plan.ArrowOuter.end()));
        Canvas.Polygon(std::vector<TPoint>(plan.ArrowInner.begin(), plan.ArrowInner.end()));
        // The arrow left the pen black; the divider takes the border's colour again.
        Canvas.Pen()->SetColor(plan.Border);
        Canvas.MoveTo(plan.DividerFrom.X, plan.DividerFrom.Y);
        Canvas.LineTo(plan.DividerTo.X, plan.DividerTo.Y);
    }
    return true;
}
