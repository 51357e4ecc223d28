// Measuring and drawing the skinned menus' items.
#include "skin/zeb_menu_paint_win.h"

#include "skin/zeb_builtin_bitmap_win.h"
#include "skin/zeb_menu_draw_win.h"

#include "forms/bitmap.h"

#include <memory>

// Measures and paints single menu items on a canvas supplied by the caller. The font is set before
// any text is measured, and the geometry is left to MeasureMenuItem and PlanMenuItem. Drawing then
// carries out the plan from the background up, with the image last so that it lies over its check
// box. The check-mark list is built once and shared.
void AddMenuCheckMark(TImageList& List)
{
    TBitmap mark;
    GetSkinBitmap("MENU_CHECKED", mark);
    List.Add(&mark, clWhite);
}

TImageList& SharedMenuCheckMarks()
{
    // A local static is initialised on the first call alone, even with several threads, and the
    // list then lives until the program ends. Callers get a reference and must not delete it.
    static const std::unique_ptr<TImageList> list = [] {
        auto made = std::make_unique<TImageList>(nullptr);
        made->SetSize(16, 16);
        AddMenuCheckMark(*made);
        return made;
    }();
    return *list;
}

void SetMenuItemFont(const TzebMenuLook& Look, TCanvas& Canvas, bool Bold)
{
    TFont& font = *Canvas.Font();
    if (Look.UseSystemFont) {
        GetSystemMenuFont(font);
    } else {
        font.SetName(Look.FontName);
        font.SetSize(Look.FontSize);
        // The canvas font may still carry the bold of a default item drawn before, so the style is
        // cleared before Bold is added.
        font.SetStyle(0);
    }
    if (Bold)
        font.SetStyle(font.Style() | fsBold);
}

namespace {

std::string ShortCutText(const TMenuItem& Item)
{
    // No shortcut gives an empty string, which the callers turn into a width of 0 and no drawn
    // text.
    return Item.ShortCut() ? ShortCutToText(Item.ShortCut()) : std::string();
}

bool IsSeparator(const TMenuItem& Item) { return Item.Caption() == "-"; }

} // namespace

TzebMenuItemSize MeasureSkinMenuItem(const TzebMenuLook& Look, TCanvas& Canvas, const TMenuItem& Item)
{
    SetMenuItemFont(Look, Canvas, Item.Default());
    const std::string shortCut = ShortCutText(Item);
    return MeasureMenuItem(Look, IsSeparator(Item), Canvas.TextWidth(Item.Caption()),
                           shortCut.empty() ? 0 : Canvas.TextWidth(shortCut));
}

void DrawSkinMenuItem(const TzebMenuLook& Look, const TzebMenuPictures& Pictures, TCanvas& Canvas, const TRect& R,
                      const TMenuItem& Item, bool Selected)
{
    // WindowFromDC gives null for a memory DC, and DrawMenuWindowBorder then draws nothing.
    if (Look.FlatMenu)
        DrawMenuWindowBorder(WindowFromDC(Canvas.Handle()), clBlack, Pictures.FormBackground);

    TzebMenuItemState state;
    state.Separator = IsSeparator(Item);
    state.Selected = Selected;
    state.Enabled = Item.Enabled();
    state.Checked = Item.Checked();
    state.Default = Item.Default();
    // HasImage also vouches for Pictures.Images being set, which the last drawing step relies on
    // without testing it again. With three images, an index of 3 counts as no image.
    state.HasImage = Item.ImageIndex != -1 && Pictures.Images && Item.ImageIndex < Pictures.Images->Count();
    SetMenuItemFont(Look, Canvas, state.Default);
    const std::string shortCut = ShortCutText(Item);
    const int32_t shortCutWidth = shortCut.empty() ? 0 : Canvas.TextWidth(shortCut);
    const TzebMenuItemPlan plan = PlanMenuItem(Look, state, R, shortCutWidth);

    switch (plan.Background) {
    case TzebMenuBackground::BarAndColor:
        // The bar rectangle is empty when the look has no bar width, and Rest then fills the item
        // alone.
        if (!plan.Bar.IsEmpty())
            FillRectColor(Canvas, plan.Bar, Look.BarColor);
        FillRectColor(Canvas, plan.Rest, Look.Color);
        break;
    case TzebMenuBackground::Selected:
        // The fill covers all of R, so the frame has to come after it or it would be painted over.
        FillRectColor(Canvas, R, Look.SelectedColor);
        FrameRectColor(Canvas, R, Look.SelectedBorderColor);
        break;
    case TzebMenuBackground::MacSeparator:
        DrawMacMenuBar(Canvas, R);
        break;
    case TzebMenuBackground::MacItem:
        DrawMacMenuItemBar(Canvas, R);
        break;
    case TzebMenuBackground::MacSelected:
        DrawMacMenuSelect(Canvas, R);
        break;
    }
    if (plan.SeparatorLine)
        DrawMenuSeparator(Canvas, R, Look.SeparatorColor, Look.BarWidth);
    if (!plan.Text)
        return;

    Canvas.Font()->SetColor(plan.TextColor);
    // A clear brush keeps the text from painting a box over the background just drawn.
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    TRect caption{plan.CaptionAt.X, plan.CaptionAt.Y, R.Right, R.Bottom};
    Canvas.TextRect(caption, Item.Caption(), tfLeft | tfTop | tfSingleLine);
    if (!shortCut.empty())
        Canvas.TextOut(plan.ShortCutAt.X, plan.ShortCutAt.Y, shortCut);

    switch (plan.Check) {
    case TzebMenuCheck::None:
        break;
    case TzebMenuCheck::BoxBehindImage:
        FrameRectColor(Canvas, plan.CheckFrame, clBlack);
        FillRectColor(Canvas, plan.CheckFill, Look.SelectedColor);
        break;
    case TzebMenuCheck::CheckMark:
        if (Pictures.CheckMarks)
            Pictures.CheckMarks->Draw(&Canvas, plan.ImageAt.X, plan.ImageAt.Y, 0, !plan.Greyed);
        break;
    }
    if (plan.Image)
        Pictures.Images->Draw(&Canvas, plan.ImageAt.X, plan.ImageAt.Y, Item.ImageIndex, !plan.Greyed);
}
