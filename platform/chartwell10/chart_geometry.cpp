// The chart's plot area and its mapping between axis values and pixels.
#include "chartwell10/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace chartwell {

// Fixes the plot area from the client size and converts both ways between axis values and pixels,
// so that drawing and mouse handling agree. Hit testing works on pixels, using the same rounding
// as the drawing, while dragging works on axis values.
PlotArea PlotAreaOf(int clientWidth, int clientHeight)
{
    PlotArea a;
    a.left = kMarginLeft;
    a.top = kMarginTop;
    // At least two pixels each way, so the divisions by Width() - 1 and Height() - 1 never meet
    // zero. A client 300 wide gives 28 to 290, and x = 100 falls on pixel 289, the last one
    // inside.
    a.right = std::max(a.left + 2, clientWidth - kMarginRight);
    a.bottom = std::max(a.top + 2, clientHeight - kMarginBottom);
    return a;
}

int PixelX(const PlotArea& a, double x)
{
    return a.left + static_cast<int>(std::lround((x - kAxisMin) / (kAxisMax - kAxisMin) * (a.Width() - 1)));
}

int PixelY(const PlotArea& a, double y)
{
    // Pixels count downwards and bottom is exclusive, so value 0 lies on row bottom - 1.
    return a.bottom - 1 - static_cast<int>(std::lround((y - kAxisMin) / (kAxisMax - kAxisMin) * (a.Height() - 1)));
}

double ValueX(const PlotArea& a, int px)
{
    return ClampToAxis(kAxisMin + double(px - a.left) * (kAxisMax - kAxisMin) / (a.Width() - 1));
}

double ValueY(const PlotArea& a, int py)
{
    return ClampToAxis(kAxisMin + double(a.bottom - 1 - py) * (kAxisMax - kAxisMin) / (a.Height() - 1));
}

int HitKeyPoint(const PlotArea& a, const ChartXY* keys, int count, int px, int py)
{
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const int dx = std::abs(PixelX(a, keys[i].x) - px);
        const int dy = std::abs(PixelY(a, keys[i].y) - py);
        if (dx > kGrabDistance || dy > kGrabDistance)
            continue;
        // Of two keys equally near, the one with the lower index wins.
        if (best < 0 || dx + dy < bestDistance) {
            best = i;
            bestDistance = dx + dy;
        }
    }
    return best;
}

int KeyPointsAtPress(const PlotArea& a, const ChartXY* samples, int count, int px, int py, ChartXY keys[3],
                     int& grabbed)
{
    // The sample drawn nearest to the pointer along x.
    int nearest = -1;
    int nearestDx = 0;
    for (int i = 0; i < count; ++i) {
        const int dx = std::abs(PixelX(a, ClampToAxis(samples[i].x)) - px);
        if (nearest < 0 || dx < nearestDx) {
            nearest = i;
            nearestDx = dx;
        }
    }
    if (nearest < 0 || nearestDx > kGrabDistance ||
        std::abs(PixelY(a, ClampToAxis(samples[nearest].y)) - py) > kGrabDistance)
        return 0;
    // Pressing an end sample puts it in twice; normalising drops the repeat, leaving two keys
    // instead of three.
    const ChartXY chosen[3] = {samples[0], samples[nearest], samples[count - 1]};
    const int n = NormaliseKeyPoints(chosen, 3, keys);
    // Clamped just as NormaliseKeyPoints does it, so the exact comparison of x below finds the
    // key.
    const ChartXY pressed{ClampToAxis(samples[nearest].x), ClampToAxis(samples[nearest].y)};
    grabbed = 0;
    for (int i = 0; i < n; ++i) {
        if (keys[i].x == pressed.x)
            grabbed = i;
    }
    return n;
}

ChartXY DraggedKeyPoint(const ChartXY* keys, int count, int index, double x, double y)
{
    ChartXY p{keys[index].x, ClampToAxis(y)};
    if (index > 0 && index < count - 1) {
        // Keep at least one sample between neighbours, so x stays strictly increasing.
        const double low = keys[index - 1].x + 1;
        const double high = keys[index + 1].x - 1;
        // Between neighbours at 20 and 30 x may run from 21 to 29. Between 20 and 21.5 there is no
        // room (21 > 20.5), so x stays and only y moves.
        if (low <= high)
            p.x = std::min(std::max(ClampToAxis(x), low), high);
    }
    return p;
}

} // namespace chartwell
