// The print preview control: printer metrics, painting, the title's
// miniature, dragging and printing.
#include "print/print_preview_win.h"

#include "imageio/resample.h"

#include "forms/canvas_win.h"
#include "forms/printers_win.h"

#include <windows.h>

namespace {

constexpr TColor kPreviewGrey = 0xC0C0C0;
// TColor keeps red in the lowest byte, so 0x0000FF is red and not blue.
constexpr TColor kPrintableRed = 0x0000FF;
constexpr int32_t kTitlePrintSize = 12;
// The miniature is drawn at this size and then reduced, while its final extent comes from the
// printing size above.
constexpr int32_t kTitleRenderSize = 72;

// Called from SetImage alone, so a change of printer or orientation reaches the preview with the
// next SetImage.
TPrinterMetrics ReadPrinterMetrics()
{
    HDC dc = Printer()->Handle();
    TPrinterMetrics m;
    m.DpiX = GetDeviceCaps(dc, LOGPIXELSX);
    m.DpiY = GetDeviceCaps(dc, LOGPIXELSY);
    m.PrintableWidth = GetDeviceCaps(dc, HORZRES);
    m.PrintableHeight = GetDeviceCaps(dc, VERTRES);
    m.PrintableWidthMm = GetDeviceCaps(dc, HORZSIZE);
    m.PrintableHeightMm = GetDeviceCaps(dc, VERTSIZE);
    m.OffsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    m.OffsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    m.SheetWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
    m.SheetHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    return m;
}

} // namespace

TPrintPreview::TPrintPreview(TComponent* AOwner) : TPanel(AOwner)
{
    BevelOuter = TPanelBevel::bvNone;
    FPaintBox = new TPaintBox(this);
    FPaintBox->SetParent(this);
    FPaintBox->SetAlign(TAlign::alClient);
    // Hidden until SetImage, since there is no layout to paint before then.
    FPaintBox->SetVisible(false);
    FPaintBox->OnPaint = [this](TObject* s) { PaintBoxPaint(s); };
    FPaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxMouseDown(s, b, sh, x, y);
    };
    FPaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
    FPaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxMouseUp(s, b, sh, x, y);
    };
}

TPrintPreview::~TPrintPreview() = default;

void TPrintPreview::SetImage(TBitmap* Bitmap)
{
    // Read before any field changes: when there is no printer the exception leaves the earlier
    // image and layout as they were.
    const TPrinterMetrics metrics = ReadPrinterMetrics();
    FImage = Bitmap;
    // A null bitmap counts as 0 x 0; the sheet is still shown, and painting skips the image.
    FLayout.SetImage(metrics, Bitmap ? Bitmap->Width() : 0, Bitmap ? Bitmap->Height() : 0);
    // The title's extent is measured on the printer, whose metrics are new.
    FTitleScale = -1;
    // From here on Resize and SetPosition arrange the preview; until now there were no metrics to
    // arrange by.
    FLaidOut = true;
    Arrange();
    FPaintBox->SetVisible(true);
    FPaintBox->Invalidate();
}

void TPrintPreview::ReleaseImage()
{
    FImage = nullptr;
    // Keeps Resize from arranging and a press from starting a drag. The layout itself keeps its
    // fit and placement code for the next image.
    FLaidOut = false;
    FLayout.MouseUp();
    FPaintBox->SetVisible(false);
}

void TPrintPreview::SetTitle(const std::string& Text, const std::string& FontName, int32_t Option)
{
    FTitle = Text;
    FTitleFontName = FontName.empty() ? "MS Sans Serif" : FontName;
    FTitleOption = Option;
    // A layout's scale is never negative, so -1 makes Arrange measure the text again and then
    // render it.
    FTitleScale = -1;
    if (FLaidOut)
        Arrange();
    // Going through SetPosition brings the repaint and the event, and also returns a dragged image
    // to its last placement.
    SetPosition(FLayout.PositionCode());
}

void TPrintPreview::SetBestFit(bool Fit)
{
    FLayout.SetBestFit(Fit);
    // The layout has already placed the image in its new size; this second pass refreshes the
    // preview and tells the listener.
    SetPosition(FLayout.PositionCode());
}

void TPrintPreview::SetPosition(int32_t Code)
{
    FLayout.SetPosition(Code);
    // Before the first SetImage the code is only stored. Arranging comes before Invalidate, so
    // that painting finds the rectangles of the new place.
    if (FLaidOut)
        Arrange();
    // Fired for a code the layout ignored as well, with the place unchanged.
    PositionChanged();
    FPaintBox->Invalidate();
}

void TPrintPreview::PositionChanged()
{
    if (OnPositionChange)
        OnPositionChange(this, FLayout.ImageX(), FLayout.ImageY());
}

void TPrintPreview::Resize()
{
    TPanel::Resize();
    // A resize changes preview pixels only; the place in printer pixels stays, so no event is
    // fired.
    if (FLaidOut) {
        Arrange();
        FPaintBox->Invalidate();
    }
}

void TPrintPreview::Arrange()
{
    // The title is measured before the layout places it; its miniature is
    // made again whenever the scale changes, so that it keeps to the sheet.
    if (FTitleScale < 0) {
        if (FTitle.empty()) {
            FLayout.SetTitleExtent(0, 0);
        } else {
            // Measured on the printer's canvas, because the layout expects the extent in printer
            // pixels.
            TCanvas* c = Printer()->Canvas();
            c->Font()->SetName(FTitleFontName);
            c->Font()->SetSize(kTitlePrintSize);
            const TPoint extent = c->TextExtent(FTitle);
            FLayout.SetTitleExtent(extent.X, extent.Y);
        }
    }
    FLayout.Layout(Width(), Height());
    // After a measuring pass FTitleScale is still -1, so a new title is rendered even when the
    // scale is the same as before.
    if (FTitleScale != FLayout.Scale())
        RenderTitle();
}

void TPrintPreview::RenderTitle()
{
    // Recorded before the early returns, so that a title without a miniature is not measured and
    // tried again on every Arrange.
    FTitleScale = FLayout.Scale();
    FTitleBitmap.SetSize(0, 0);
    const int32_t w = FLayout.TitlePreviewWidth(), h = FLayout.TitlePreviewHeight();
    // A title too small to show in this preview has no miniature.
    if (FTitle.empty() || w <= 0 || h <= 0)
        return;
    TBitmap big;
    big.SetPixelFormat(pf24bit);
    TCanvas* c = big.Canvas();
    c->Font()->SetName(FTitleFontName);
    c->Font()->SetSize(kTitleRenderSize);
    // The text is measured while the bitmap has no size yet, since its size comes from this
    // extent.
    const TPoint extent = c->TextExtent(FTitle);
    if (extent.X <= 0 || extent.Y <= 0)
        return;
    big.SetSize(extent.X, extent.Y);
    c = big.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect{0, 0, extent.X, extent.Y});
    c->TextOut(0, 0, FTitle);
    // w and h are the printed extent times the scale: a title of 1000 x 100 printer pixels at
    // scale 0.1 becomes 100 x 10.
    ResampleArea(big, FTitleBitmap, w, h, clWhite, nullptr);
}

void TPrintPreview::Print()
{
    // Checked before BeginDoc, so that an empty image starts no print job.
    if (!FImage || FImage->GetEmpty())
        throw Exception("The image is empty: there is nothing to print");
    TPrinter* printer = Printer();
    printer->BeginDoc();
    try {
        TCanvas* c = printer->Canvas();
        const TLayoutRect r = FLayout.PrintImageRect();
        c->StretchDraw(TRect{r.Left, r.Top, r.Right, r.Bottom}, FImage);
        if (!FTitle.empty()) {
            // The same font and size that Arrange measured with; other values would put the text
            // off the centre computed for it.
            c->Font()->SetName(FTitleFontName);
            c->Font()->SetSize(kTitlePrintSize);
            // Fitted to a landscape page the image reaches the title: a box
            // behind the text would hide the image's top.
            c->Brush()->SetStyle(TBrushStyle::bsClear);
            c->TextOut(FLayout.PrintTitleX(), FLayout.PrintTitleY(), FTitle);
        }
    } catch (...) {
        // The unfinished job is dropped first, then the exception goes on to the caller and EndDoc
        // is not reached.
        printer->Abort();
        throw;
    }
    printer->EndDoc();
}

// ---- painting and the mouse

void TPrintPreview::PaintBoxPaint(TObject*)
{
    TCanvas* c = FPaintBox->Canvas();
    const int32_t w = FPaintBox->Width(), h = FPaintBox->Height();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(kPreviewGrey);
    c->FillRect(TRect{0, 0, w, h});
    // Painting goes from back to front: grey, sheet, image, red lines, title. A different order
    // would let the image cover the lines or the title.
    const TLayoutRect& page = FLayout.PageRect();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect{page.Left, page.Top, page.Right, page.Bottom});
    if (FImage && !FImage->GetEmpty()) {
        const TLayoutRect& r = FLayout.ImageRect();
        c->StretchDraw(TRect{r.Left, r.Top, r.Right, r.Bottom}, FImage);
    }
    c->Pen()->SetColor(kPrintableRed);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Pen()->SetWidth(1);
    // The lines run across the whole control, beyond the sheet; the printable area is the
    // rectangle between their crossings.
    for (int32_t y : {FLayout.PrintableTopLine(), FLayout.PrintableBottomLine()}) {
        c->MoveTo(0, y);
        c->LineTo(w, y);
    }
    for (int32_t x : {FLayout.PrintableLeftLine(), FLayout.PrintableRightLine()}) {
        c->MoveTo(x, 0);
        c->LineTo(x, h);
    }
    if (!FTitleBitmap.GetEmpty())
        c->Draw(FLayout.TitlePreviewX(), FLayout.TitlePreviewY(), &FTitleBitmap);
}

void TPrintPreview::PaintBoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // The drag state lives in the layout, so the answer is not needed here; without an image no
    // drag may start.
    if (Button == TMouseButton::mbLeft && FLaidOut)
        FLayout.MouseDown(X, Y);
}

void TPrintPreview::PaintBoxMouseMove(TObject*, TShiftState, int X, int Y)
{
    FPaintBox->SetCursor(FLayout.OverImage(X, Y) ? crHandPoint : crDefault);
    // False without a drag or with the moved axes locked, which saves the event and the repaint.
    // Arrange is not needed, since the layout has shifted its preview rectangle itself.
    if (FLayout.MouseMove(X, Y)) {
        PositionChanged();
        FPaintBox->Invalidate();
    }
}

void TPrintPreview::PaintBoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
    // Releasing another button leaves a drag with the left one running.
    if (Button == TMouseButton::mbLeft)
        FLayout.MouseUp();
}
