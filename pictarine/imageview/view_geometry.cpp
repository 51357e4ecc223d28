// Band rows, the fitted rectangle and the actual-size view rectangle.
#include "imageview/view_geometry.h"

#include "formats/fit_box.h"

#include <algorithm>
#include <cstdlib>

TBandRows ProgressBandRows(int32_t ImageHeight, int32_t Percent)
{
    // Bottom-up reports run from -1 to -100; shifted by 100 they count the
    // same bands from the top that top-down reports count.
    const int64_t h = std::max(ImageHeight, 0);
    const int64_t p = std::clamp(Percent, -100, 100);
    const int64_t from = p >= 0 ? p - 1 : p + 99;
    const int64_t to = p >= 0 ? p : p + 101;
    TBandRows band;
    // C++ division truncates toward zero, as the rule's integer division does.
    band.First = static_cast<int32_t>(std::max<int64_t>(0, h * from / 100 - 1));
    band.End = static_cast<int32_t>(std::clamp<int64_t>(h * to / 100, 0, h));
    return band;
}

TRect FittedRect(int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight)
{
    if (Width <= 0 || Height <= 0 || BoxWidth <= 0 || BoxHeight <= 0)
        return TRect{};
    int32_t w = 0, h = 0;
    FitSizeInBox(Width, Height, BoxWidth, BoxHeight, w, h);
    return Bounds((BoxWidth - w) / 2, (BoxHeight - h) / 2, w, h);
}

namespace {

// One axis of LayoutView: Start and End are the view's edges on it.
void LayoutAxis(int32_t& Start, int32_t& End, int32_t Image, int32_t Box, bool Reset)
{
    if (Reset)
        Start = 0;
    if (Image <= Box) {
        Start = (Image - Box) / 2; // zero or negative: centred
    } else if (Image < Start + Box) {
        Start = Image - Box;
    } else if (Start < 0) {
        Start = 0;
    }
    End = Start + Box;
}

// One axis of PanView; returns the move made.
int32_t PanAxis(int32_t& Start, int32_t& End, int32_t Image, int32_t Delta)
{
    const int32_t view = End - Start;
    if (Image <= view)
        return 0;
    const int32_t moved = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Start) + Delta, 0, Image - view) - Start);
    Start += moved;
    End += moved;
    return moved;
}

// One axis of ExposedStrips: the uncovered range [From, To) of the box.
void ExposedAxis(int32_t Box, int32_t Moved, int32_t& From, int32_t& To)
{
    const int32_t shift = std::min(std::abs(Moved), Box);
    From = Moved > 0 ? Box - shift : 0;
    To = Moved > 0 ? Box : shift;
}

} // namespace

void LayoutView(TViewRect& View, int32_t ImageWidth, int32_t ImageHeight, int32_t BoxWidth, int32_t BoxHeight,
                bool Reset)
{
    LayoutAxis(View.Left, View.Right, ImageWidth, BoxWidth, Reset);
    LayoutAxis(View.Top, View.Bottom, ImageHeight, BoxHeight, Reset);
}

TPoint PanView(TViewRect& View, int32_t ImageWidth, int32_t ImageHeight, int32_t Dx, int32_t Dy)
{
    const int32_t x = PanAxis(View.Left, View.Right, ImageWidth, Dx);
    const int32_t y = PanAxis(View.Top, View.Bottom, ImageHeight, Dy);
    return Point(x, y);
}

TExposedStrips ExposedStrips(int32_t BoxWidth, int32_t BoxHeight, TPoint Moved)
{
    TExposedStrips s;
    if (Moved.Y != 0) {
        s.Rows.Right = BoxWidth;
        ExposedAxis(BoxHeight, Moved.Y, s.Rows.Top, s.Rows.Bottom);
    }
    if (Moved.X != 0) {
        s.Columns.Bottom = BoxHeight;
        ExposedAxis(BoxWidth, Moved.X, s.Columns.Left, s.Columns.Right);
    }
    return s;
}
