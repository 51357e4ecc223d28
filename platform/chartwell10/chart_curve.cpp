// Monotone cubic (Fritsch-Carlson) resampling of the chart's key points.
#include "chartwell10/chart_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace chartwell {

// Turns loose key points into an evenly spaced curve in two steps. NormaliseKeyPoints yields
// clamped points whose x strictly rises, and ResampleKeyPoints depends on that, since it divides
// by the distance between neighbours. The second step takes the slope of each interval, derives a
// tangent at each key and evaluates a cubic Hermite piece for each sample.
int NormaliseKeyPoints(const ChartXY* keys, int count, ChartXY* out)
{
    if (keys == nullptr || count <= 0)
        return 0;
    std::vector<ChartXY> sorted;
    for (int i = 0; i < count; ++i) {
        // Clamping comes before sorting: it removes not-a-number, which would upset the
        // comparison, and lets points beyond an edge merge. Keys at x 120 and 100 both become 100,
        // and the one given first stays.
        sorted.push_back({ClampToAxis(keys[i].x), ClampToAxis(keys[i].y)});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const ChartXY& a, const ChartXY& b) { return a.x < b.x; });
    int kept = 0;
    for (const ChartXY& p : sorted) {
        if (kept > 0 && p.x == out[kept - 1].x)
            continue;
        if (kept == kMaxKeyPoints)
            break;
        out[kept++] = p;
    }
    return kept;
}

void ResampleKeyPoints(const ChartXY* keys, int count, ChartXY out[kCurveSamples])
{
    if (keys == nullptr || count <= 0)
        return;
    // Tangents: zero at a turning point, otherwise the weighted harmonic mean
    // of the neighbouring slopes, which keeps every interval monotone.
    std::vector<double> slope(count, 0.0);
    std::vector<double> delta(count > 1 ? count - 1 : 0);
    for (int i = 0; i + 1 < count; ++i)
        delta[i] = (keys[i + 1].y - keys[i].y) / (keys[i + 1].x - keys[i].x);
    if (count > 1) {
        slope[0] = delta[0];
        slope[count - 1] = delta[count - 2];
        for (int i = 1; i + 1 < count; ++i) {
            // A change of direction or a flat interval. This also keeps zero slopes out of the
            // divisions below.
            if (delta[i - 1] * delta[i] <= 0) {
                slope[i] = 0;
                continue;
            }
            const double h0 = keys[i].x - keys[i - 1].x;
            const double h1 = keys[i + 1].x - keys[i].x;
            const double w0 = 2 * h1 + h0;
            const double w1 = h1 + 2 * h0;
            // With both intervals 10 wide and slopes 1 and 3, both weights are 30 and the tangent
            // is 60 / (30 + 10) = 1.5, nearer the gentler slope than the plain mean of 2.
            slope[i] = (w0 + w1) / (w0 / delta[i - 1] + w1 / delta[i]);
        }
        // The end tangents must not exceed three times the slope either.
        for (int i : {0, count - 1}) {
            const double d = delta[i == 0 ? 0 : count - 2];
            if (slope[i] * d <= 0)
                slope[i] = 0;
            else if (std::fabs(slope[i]) > 3 * std::fabs(d))
                slope[i] = 3 * d;
        }
    }

    int interval = 0;
    for (int s = 0; s < kCurveSamples; ++s) {
        const double x = kAxisMin + s;
        double y;
        // With a single key one of these two tests holds for every x, so the cubic, which needs
        // two keys, is not reached.
        if (x <= keys[0].x) {
            y = keys[0].y;
        } else if (x >= keys[count - 1].x) {
            y = keys[count - 1].y;
        } else {
            // x only grows from sample to sample, so the search goes on from the last interval;
            // the bound keeps interval + 1 a valid key.
            while (interval + 1 < count - 1 && x > keys[interval + 1].x)
                ++interval;
            const ChartXY& a = keys[interval];
            const ChartXY& b = keys[interval + 1];
            const double h = b.x - a.x;
            const double t = (x - a.x) / h;
            const double t2 = t * t, t3 = t2 * t;
            y = (2 * t3 - 3 * t2 + 1) * a.y + (t3 - 2 * t2 + t) * h * slope[interval] +
                (-2 * t3 + 3 * t2) * b.y + (t3 - t2) * h * slope[interval + 1];
        }
        out[s] = {x, ClampToAxis(y)};
    }
}

} // namespace chartwell
