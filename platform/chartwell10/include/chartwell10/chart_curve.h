// How the chart's curve follows its key points: 101 samples at x = 0..100,
// passing through every key point and never leaving the 0..100 range.
#pragma once

namespace chartwell {

struct ChartXY {
    double x;
    double y;
};

constexpr double kAxisMin = 0.0;
constexpr double kAxisMax = 100.0;
constexpr int kCurveSamples = 101;   // one per unit of the x axis
constexpr int kMaxKeyPoints = 101;   // more would sit closer than one sample apart

// Not-a-number (a caller's sample) counts as the axis' start.
inline double ClampToAxis(double v)
{
    return v > kAxisMin ? (v > kAxisMax ? kAxisMax : v) : kAxisMin;
}

// Sorts the key points by x and clamps both coordinates to the axes; returns
// the count kept (at most kMaxKeyPoints; points of equal x keep the first).
int NormaliseKeyPoints(const ChartXY* keys, int count, ChartXY* out);

// Fills out[0..100] with (i, y): a monotone piecewise cubic through the key
// points (it overshoots no key point, so it stays within their range), held
// flat before the first and after the last key point. The keys must be
// normalised; with none, out is left as it is.
void ResampleKeyPoints(const ChartXY* keys, int count, ChartXY out[kCurveSamples]);

} // namespace chartwell
