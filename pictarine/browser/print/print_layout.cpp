/*
 * Computes where an image and its title land on a printed sheet, and mirrors that in a scaled
 * preview. The image's place is kept in printer pixels from the sheet's corner, and Layout derives
 * the preview rectangles from it by a single scale. SetImage comes first, since fit, placements
 * and title read its metrics; after a change of metrics, size or placement the preview values are
 * stale until Layout runs again. Dragging goes the other way: it shifts the preview rectangle and
 * converts the result back to printer pixels.
 */
#include "print/print_layout.h"

#include "forms/sysutils.h"

#include <cmath>

namespace {

// The framework's rounding: to the nearest integer, ties to even.
int32_t RoundEven(double V)
{
    // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2, 3.5 gives
    // 4.
    return static_cast<int32_t>(std::nearbyint(V));
}

constexpr int32_t kControlMargin = 50;
constexpr int32_t kTitleTop = 20;

} // namespace

bool ScaleIntoBox(int32_t W, int32_t H, int32_t BoxW, int32_t BoxH, int32_t& NewW, int32_t& NewH)
{
    if (W <= 0 || H <= 0 || BoxW <= 0 || BoxH <= 0)
        return false;
    const double rx = double(W) / BoxW, ry = double(H) / BoxH;
    // The larger ratio belongs to the side that meets the box first. A ratio below 1 enlarges: 100
    // x 50 into 4800 x 6600 divides by 100 / 4800 and gives 4800 x 2400.
    const double divisor = rx > ry ? rx : ry;
    int32_t w = RoundEven(W / divisor), h = RoundEven(H / divisor);
    // Only a reduction can round a side to 0; a picture that fits the box has a divisor of at most
    // 1.
    if (W > BoxW || H > BoxH) {
        if (w == 0) {
            w = 1;
            h = BoxH;
        } else if (h == 0) {
            h = 1;
            w = BoxW;
        }
    }
    NewW = w;
    NewH = h;
    return true;
}

int32_t PositionOfRadioItem(int32_t ItemIndex)
{
    static const int32_t codes[] = {ppCenter, ppTop, ppBottom, ppLeft, ppRight,
                                    ppTopLeft, ppTopRight, ppBottomLeft, ppBottomRight};
    // The -1 for an unknown item is a code that SetPosition ignores.
    return ItemIndex >= 0 && ItemIndex < 9 ? codes[ItemIndex] : -1;
}

std::string PrintPositionText(int32_t Value, int32_t Dpi, TPrintUnit Unit)
{
    // Without a resolution the plain pixel count comes back, which also keeps 0 out of the
    // division below.
    if (Unit == TPrintUnit::Pixel || Dpi <= 0)
        return IntToStr(Value);
    const double inches = double(Value) / Dpi;
    return FormatFloat("0.00", Unit == TPrintUnit::Millimetre ? inches * 25.4 : inches);
}

void TPrintLayout::SetImage(const TPrinterMetrics& Metrics, int32_t ImageW, int32_t ImageH)
{
    FMetrics = Metrics;
    FOwnW = ImageW;
    FOwnH = ImageH;
    // The own size goes in first, because ScaleIntoBox leaves it untouched when it refuses an
    // empty image or area.
    FImageW = ImageW;
    FImageH = ImageH;
    if (FFit)
        ScaleIntoBox(FOwnW, FOwnH, FMetrics.PrintableWidth, FMetrics.PrintableHeight, FImageW, FImageH);
    // Centres without changing FPosition, so the next SetBestFit returns the image to the
    // placement chosen earlier.
    FImageX = (FMetrics.PrintableWidth - FImageW) / 2 + FMetrics.OffsetX;
    FImageY = (FMetrics.PrintableHeight - FImageH) / 2 + FMetrics.OffsetY;
    // The title's place follows the new printable area.
    SetTitleExtent(FTitleW, FTitleH);
    FDragging = false;
}

void TPrintLayout::SetBestFit(bool Fit)
{
    FFit = Fit;
    // Starts from the own size, not the current one, so that switching the fit off restores it
    // exactly.
    FImageW = FOwnW;
    FImageH = FOwnH;
    if (Fit)
        ScaleIntoBox(FOwnW, FOwnH, FMetrics.PrintableWidth, FMetrics.PrintableHeight, FImageW, FImageH);
    // The centre, right and bottom placements depend on the size. A dragged image goes back to its
    // placement here.
    SetPosition(FPosition);
}

void TPrintLayout::SetPosition(int32_t Code)
{
    if (Code < ppTop || Code > ppBottomRight)
        return;
    FPosition = Code;
    const TPrinterMetrics& m = FMetrics;
    const int32_t centreX = m.OffsetX + (m.PrintableWidth - FImageW) / 2;
    const int32_t centreY = m.OffsetY + (m.PrintableHeight - FImageH) / 2;
    const int32_t left = m.OffsetX, top = m.OffsetY;
    const int32_t right = m.OffsetX + m.PrintableWidth - FImageW + 1;
    const int32_t bottom = m.OffsetY + m.PrintableHeight - FImageH + 1;
    // Indexed by the placement code, so the rows must keep the order of TPrintPosition. 'l' is the
    // low end on both axes: ppBottomLeft, 7, reads {'l', 'r'}, left and bottom.
    static const struct {
        char X, Y; // 'l'eft/'t'op, 'c'entre, 'r'ight/'b'ottom
    } places[] = {{'c', 'l'}, {'c', 'r'}, {'l', 'c'}, {'r', 'c'}, {'c', 'c'},
                  {'l', 'l'}, {'r', 'l'}, {'l', 'r'}, {'r', 'r'}};
    const auto pick = [](char P, int32_t Low, int32_t Centre, int32_t High) {
        return P == 'l' ? Low : P == 'c' ? Centre : High;
    };
    FImageX = pick(places[Code].X, left, centreX, right);
    FImageY = pick(places[Code].Y, top, centreY, bottom);
    // Ends a drag under way, so that the next mouse move cannot carry the image off its new place.
    FDragging = false;
}

void TPrintLayout::SetTitleExtent(int32_t TextW, int32_t TextH)
{
    FTitleW = TextW;
    FTitleH = TextH;
    // X counts from the sheet's edge but Y from the printable area's top, which is why Layout adds
    // the offset to Y alone and PrintTitleX takes it off X.
    FTitleX = FMetrics.OffsetX + (FMetrics.PrintableWidth - TextW) / 2;
    FTitleY = kTitleTop;
}

int32_t TPrintLayout::TitlePreviewWidth() const
{
    return RoundEven(FTitleW * FScale);
}

int32_t TPrintLayout::TitlePreviewHeight() const
{
    return RoundEven(FTitleH * FScale);
}

void TPrintLayout::Layout(int32_t ControlW, int32_t ControlH)
{
    FControlW = ControlW;
    FControlH = ControlH;
    int32_t sheetW = 0, sheetH = 0;
    FScale = 0;
    // A control side of 50 or less leaves no box: the scale stays 0 and the page collapses to an
    // empty rectangle. Otherwise the scale comes from the rounded sheet width, as 510 / 5100 =
    // 0.1.
    if (ScaleIntoBox(FMetrics.SheetWidth, FMetrics.SheetHeight, ControlW - kControlMargin, ControlH - kControlMargin,
                     sheetW, sheetH))
        FScale = double(sheetW) / FMetrics.SheetWidth;
    FPage.Left = (ControlW - sheetW) / 2;
    FPage.Top = (ControlH - sheetH) / 2;
    FPage.Right = FPage.Left + sheetW;
    FPage.Bottom = FPage.Top + sheetH;
    // The printable area first: the title's place depends on its offset.
    FPrintableWPreview = RoundEven(FMetrics.PrintableWidth * FScale);
    FPrintableHPreview = RoundEven(FMetrics.PrintableHeight * FScale);
    FOffsetXPreview = RoundEven(FMetrics.OffsetX * FScale);
    FOffsetYPreview = RoundEven(FMetrics.OffsetY * FScale);
    PlaceImageRect();
    FTitlePreviewX = RoundEven(FTitleX * FScale) + FPage.Left;
    FTitlePreviewY = RoundEven(FTitleY * FScale) + FPage.Top + FOffsetYPreview;
}

void TPrintLayout::PlaceImageRect()
{
    FImageRect.Left = RoundEven(FImageX * FScale) + FPage.Left;
    FImageRect.Top = RoundEven(FImageY * FScale) + FPage.Top;
    // The size is rounded apart from the position, so the previewed image keeps its size wherever
    // it is placed.
    FImageRect.Right = FImageRect.Left + RoundEven(FImageW * FScale);
    FImageRect.Bottom = FImageRect.Top + RoundEven(FImageH * FScale);
}

bool TPrintLayout::OverImage(int32_t X, int32_t Y) const
{
    return X > FImageRect.Left && X < FImageRect.Right && Y > FImageRect.Top && Y < FImageRect.Bottom;
}

bool TPrintLayout::MouseDown(int32_t X, int32_t Y)
{
    // Scale 0 is refused because MouseMove divides by the scale.
    FDragging = FScale > 0 && OverImage(X, Y);
    FLastX = X;
    FLastY = Y;
    return FDragging;
}

bool TPrintLayout::MouseMove(int32_t X, int32_t Y)
{
    if (!FDragging || FScale <= 0)
        return false;
    const int32_t dx = LockX ? 0 : X - FLastX, dy = LockY ? 0 : Y - FLastY;
    // The pointer is remembered for a locked axis too, so unlocking it during a drag causes no
    // jump.
    FLastX = X;
    FLastY = Y;
    if (dx == 0 && dy == 0)
        return false;
    // With the page at 25 and scale 0.1, a left edge moved from 40 to 50 becomes (50 - 25) / 0.1 =
    // 250. No limit applies, so the place may become negative.
    FImageRect.Left += dx;
    FImageRect.Right += dx;
    FImageRect.Top += dy;
    FImageRect.Bottom += dy;
    // Only a moved axis takes its place back from the preview: a locked one
    // keeps its printer pixel, which a round trip through the preview's
    // coarser pixels could shift.
    if (dx != 0)
        FImageX = RoundEven((FImageRect.Left - FPage.Left) / FScale);
    if (dy != 0)
        FImageY = RoundEven((FImageRect.Top - FPage.Top) / FScale);
    return true;
}

TLayoutRect TPrintLayout::PrintImageRect() const
{
    TLayoutRect r;
    // An image at 150, 2300 with offsets 150 and 200 starts at 0, 2100.
    r.Left = FImageX - FMetrics.OffsetX;
    r.Top = FImageY - FMetrics.OffsetY;
    r.Right = r.Left + FImageW;
    r.Bottom = r.Top + FImageH;
    return r;
}
