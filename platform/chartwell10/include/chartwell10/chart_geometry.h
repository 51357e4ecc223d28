// Where the chart's plot area lies in its window and how axis values map to
// pixels and back; the same with markers and legend on or off, so a key
// point stays under the pointer whatever is shown.
#pragma once

#include "chartwell10/chart_curve.h"

namespace chartwell {

struct PlotArea {
    int left = 0, top = 0, right = 0, bottom = 0;   // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Room for the axes' numbers on the left and at the bottom.
constexpr int kMarginLeft = 28;
constexpr int kMarginRight = 10;
constexpr int kMarginTop = 10;
constexpr int kMarginBottom = 20;
// How near (in pixels, each way) the pointer must be to take a key point.
constexpr int kGrabDistance = 5;

PlotArea PlotAreaOf(int clientWidth, int clientHeight);

// Pixel of an axis value (0 at the left and bottom edge, 100 at the right
// and top one), rounded to the nearest pixel.
int PixelX(const PlotArea& area, double x);
int PixelY(const PlotArea& area, double y);
// Axis value of a pixel, clamped to 0..100.
double ValueX(const PlotArea& area, int px);
double ValueY(const PlotArea& area, int py);

// The key point within kGrabDistance of the pixel, the nearest one, or -1.
int HitKeyPoint(const PlotArea& area, const ChartXY* keys, int count, int px, int py);

// A curve shown without key points is taken where it is pressed: when the
// pixel lies within kGrabDistance of a sample's place, the curve's first and
// last samples and that sample become its key points. Writes them (sorted,
// at most 3) to keys and the index of the one under the pointer to grabbed;
// returns their count, 0 when the press misses the curve.
int KeyPointsAtPress(const PlotArea& area, const ChartXY* samples, int count, int px, int py, ChartXY keys[3],
                     int& grabbed);

// Where a dragged key point may go: y anywhere on the axis, x between its
// neighbours (the first and the last key point keep their x, so the curve
// always spans the same range).
ChartXY DraggedKeyPoint(const ChartXY* keys, int count, int index, double x, double y);

} // namespace chartwell
