// The chart's resampling and plot geometry: the curve passes through its key
// points, never leaves 0..100, and a dragged point stays where it may go.
#include "chartwell10/chart_curve.h"
#include "chartwell10/chart_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using chartwell::ChartXY;

namespace {

// Sends the keys down the path the tests rely on: normalise first, then resample only the n points
// that were kept. ResampleKeyPoints is given the sorted, clamped list and never the raw one.
std::vector<ChartXY> Resampled(std::vector<ChartXY> keys)
{
    // One slot more than there are keys, so the buffer is not empty even for an empty list.
    std::vector<ChartXY> kept(keys.size() + 1);
    const int n = chartwell::NormaliseKeyPoints(keys.data(), int(keys.size()), kept.data());
    // Filled with -1, which lies outside the axes, so a sample that was never written fails the
    // checks on x and y below.
    std::vector<ChartXY> out(chartwell::kCurveSamples, ChartXY{-1, -1});
    chartwell::ResampleKeyPoints(kept.data(), n, out.data());
    return out;
}

TEST(ChartCurve, PassesThroughItsKeyPointsAndStaysOnTheAxes)
{
    struct Row {
        const char* label;
        std::vector<ChartXY> keys;
    };
    // Every x is a whole number, because the checks use it as an index into the samples. Each row
    // also starts at 0 and ends at 100, so the spans between its keys cover the whole curve.
    const Row rows[] = {
        {"six on the diagonal", {{0, 0}, {20, 20}, {40, 40}, {60, 60}, {80, 80}, {100, 100}}},
        {"loop", {{0, 0}, {25, 55}, {50, 100}, {75, 55}, {100, 0}}},
        {"saw tooth at the limits", {{0, 0}, {10, 100}, {20, 0}, {30, 100}, {40, 0}, {100, 100}}},
        {"steep step", {{0, 0}, {49, 0}, {50, 100}, {51, 100}, {100, 0}}},
        {"flat top", {{0, 100}, {30, 100}, {70, 0}, {100, 0}}},
        {"eleven uneven", {{0, 3}, {10, 97}, {20, 50}, {30, 51}, {40, 49}, {50, 0}, {60, 100},
                           {70, 99}, {80, 1}, {90, 2}, {100, 100}}},
        {"two points", {{0, 100}, {100, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::vector<ChartXY> s = Resampled(row.keys);
        for (int i = 0; i < chartwell::kCurveSamples; ++i) {
            // Exact comparison is right here: whole numbers up to 100 have no rounding error in a
            // double.
            EXPECT_EQ(s[size_t(i)].x, double(i));
            EXPECT_GE(s[size_t(i)].y, 0.0) << "at " << i;
            EXPECT_LE(s[size_t(i)].y, 100.0) << "at " << i;
        }
        for (const ChartXY& k : row.keys)
            EXPECT_NEAR(s[size_t(k.x)].y, k.y, 1e-9) << "key at " << k.x;
        // Between two keys the curve stays within their values (no overshoot).
        for (size_t k = 0; k + 1 < row.keys.size(); ++k) {
            // The two keys may rise or fall, so the smaller value is found first. Where both are
            // equal the curve must be flat: in "flat top" the samples from 0 to 30 may differ from
            // 100 by no more than 1e-9.
            const double lo = std::fmin(row.keys[k].y, row.keys[k + 1].y);
            const double hi = std::fmax(row.keys[k].y, row.keys[k + 1].y);
            for (int x = int(row.keys[k].x); x <= int(row.keys[k + 1].x); ++x) {
                EXPECT_GE(s[size_t(x)].y, lo - 1e-9) << "at " << x;
                EXPECT_LE(s[size_t(x)].y, hi + 1e-9) << "at " << x;
            }
        }
    }
}

TEST(ChartCurve, StraightKeyPointsGiveAStraightLine)
{
    // Evenly spaced keys on the diagonal: whatever smoothing is used between keys must not bend
    // them, so sample 37 has to be 37.
    const std::vector<ChartXY> s = Resampled({{0, 0}, {25, 25}, {50, 50}, {75, 75}, {100, 100}});
    for (int i = 0; i < chartwell::kCurveSamples; ++i)
        EXPECT_NEAR(s[size_t(i)].y, double(i), 1e-9) << "at " << i;
}

TEST(ChartCurve, HoldsTheEndValuesOutsideTheKeyPoints)
{
    struct Row {
        const char* label;
        std::vector<ChartXY> keys;
        double at0, at10, at90, at100;
    };
    // In "inner span" sample 10 lies left of the first key at 20 and takes its value 10, and
    // sample 90 lies right of the last key at 80 and takes 90. A single key gives its value
    // everywhere.
    const Row rows[] = {
        {"one key point", {{40, 70}}, 70, 70, 70, 70},
        {"inner span", {{20, 10}, {80, 90}}, 10, 10, 90, 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::vector<ChartXY> s = Resampled(row.keys);
        EXPECT_NEAR(s[0].y, row.at0, 1e-9);
        EXPECT_NEAR(s[10].y, row.at10, 1e-9);
        EXPECT_NEAR(s[90].y, row.at90, 1e-9);
        EXPECT_NEAR(s[100].y, row.at100, 1e-9);
    }
}

TEST(ChartCurve, NoKeyPointsLeaveTheSamples)
{
    // 7 and 8 are marks that must survive: with a count of 0 the call may neither read the null
    // list nor write to the samples.
    std::vector<ChartXY> out(chartwell::kCurveSamples, ChartXY{7, 8});
    chartwell::ResampleKeyPoints(nullptr, 0, out.data());
    EXPECT_EQ(out[50].x, 7);
    EXPECT_EQ(out[50].y, 8);
}

TEST(ChartCurve, NormalisingSortsClampsAndDropsRepeatedX)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* label;
        std::vector<ChartXY> in;
        std::vector<ChartXY> out;
    };
    // For the repeated x, (50, 10) comes before (50, 90) in the input and must win even though
    // sorting moves (0, 0) in front of both. So points with equal x have to keep their input order
    // until the later one is dropped.
    const Row rows[] = {
        {"unsorted", {{100, 1}, {0, 2}, {50, 3}}, {{0, 2}, {50, 3}, {100, 1}}},
        {"outside the axes", {{-5, 120}, {105, -3}}, {{0, 100}, {100, 0}}},
        {"same x twice keeps the first", {{50, 10}, {50, 90}, {0, 0}}, {{0, 0}, {50, 10}}},
        {"not a number", {{nan, nan}, {100, 100}}, {{0, 0}, {100, 100}}},
        {"empty", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<ChartXY> kept(row.in.size() + 1, ChartXY{-1, -1});
        const int n = chartwell::NormaliseKeyPoints(row.in.data(), int(row.in.size()), kept.data());
        // Stops the test on a wrong count, since the loop below would otherwise index row.out past
        // its end.
        ASSERT_EQ(n, int(row.out.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(kept[size_t(i)].x, row.out[size_t(i)].x) << i;
            EXPECT_EQ(kept[size_t(i)].y, row.out[size_t(i)].y) << i;
        }
    }
}

TEST(ChartCurve, ClampingTakesEveryValueOntoTheAxis)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double in, out;
    };
    // NaN needs its own row because it compares false with everything, so a plain pair of less and
    // greater tests would let it through. It has to come out as 0.
    const Row rows[] = {{-1, 0}, {0, 0}, {42.5, 42.5}, {100, 100}, {100.5, 100}, {nan, 0}, {inf, 100}, {-inf, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(chartwell::ClampToAxis(row.in), row.out) << row.in;
}

TEST(ChartCurve, KeepsAtMostOneKeyPointPerSample)
{
    std::vector<ChartXY> many;
    // Half steps from 0 to 149.5. Clamping turns the last 99 into x = 100, which leaves 201
    // different x values, and the count must still stop at kMaxKeyPoints.
    for (int i = 0; i < 300; ++i)
        many.push_back({i / 2.0, 50});
    std::vector<ChartXY> kept(many.size());
    EXPECT_EQ(chartwell::NormaliseKeyPoints(many.data(), int(many.size()), kept.data()), chartwell::kMaxKeyPoints);
}

TEST(ChartGeometry, AxisValuesMapToPixelsAndBack)
{
    const chartwell::PlotArea a = chartwell::PlotAreaOf(238, 150);
    EXPECT_EQ(chartwell::PixelX(a, 0), a.left);
    // The right and bottom edges are exclusive, so the last pixel of the plot is one before them.
    // Pixel rows grow downwards, which puts 0 at the bottom and 100 at the top.
    EXPECT_EQ(chartwell::PixelX(a, 100), a.right - 1);
    EXPECT_EQ(chartwell::PixelY(a, 0), a.bottom - 1);
    EXPECT_EQ(chartwell::PixelY(a, 100), a.top);
    for (int v = 0; v <= 100; v += 5) {
        SCOPED_TRACE(v);
        // A plot of W pixels has W - 1 steps for the 100 units, so the tolerance is one pixel's
        // worth of axis, the room that rounding to whole pixels needs.
        EXPECT_NEAR(chartwell::ValueX(a, chartwell::PixelX(a, v)), v, 100.0 / (a.Width() - 1));
        EXPECT_NEAR(chartwell::ValueY(a, chartwell::PixelY(a, v)), v, 100.0 / (a.Height() - 1));
    }
    // Outside the plot the values stop at the axes' ends.
    EXPECT_EQ(chartwell::ValueX(a, -50), 0);
    EXPECT_EQ(chartwell::ValueY(a, -50), 100);
    // A window smaller than its margins still has a plot of two pixels.
    const chartwell::PlotArea tiny = chartwell::PlotAreaOf(5, 5);
    // Two pixels are the least that keep 0 and 100 on different pixels, with a step of one between
    // them.
    EXPECT_EQ(tiny.Width(), 2);
    EXPECT_EQ(tiny.Height(), 2);
}

TEST(ChartGeometry, HitsTheNearestKeyPointWithinReach)
{
    const chartwell::PlotArea a = chartwell::PlotAreaOf(238, 150);
    const ChartXY keys[] = {{0, 0}, {50, 50}, {52, 52}, {100, 100}};
    const int px50 = chartwell::PixelX(a, 50), py50 = chartwell::PixelY(a, 50);
    struct Row {
        const char* label;
        int px, py;
        int expected;
    };
    // The reach is inclusive: exactly kGrabDistance away still hits, one pixel more gives -1.
    // Those rows step to the left, away from the neighbour at 52. The fourth row wants the nearest
    // key, not the first one within reach.
    const Row rows[] = {
        {"on the point", px50, py50, 1},
        {"at the reach", px50 - chartwell::kGrabDistance, py50, 1},
        {"beyond the reach", px50 - chartwell::kGrabDistance - 1, py50, -1},
        {"nearer to the second of two", chartwell::PixelX(a, 52) + 1, chartwell::PixelY(a, 52), 2},
        {"corner point", a.left, a.bottom - 1, 0},
        {"far from all", a.left + 60, a.top, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(chartwell::HitKeyPoint(a, keys, 4, row.px, row.py), row.expected);
    }
}

TEST(ChartGeometry, APressOnACurveWithoutKeyPointsMakesItsEndsAndThatPlaceKeyPoints)
{
    const chartwell::PlotArea area = chartwell::PlotAreaOf(220, 130);
    ChartXY line[chartwell::kCurveSamples];
    for (int i = 0; i < chartwell::kCurveSamples; ++i)
        line[i] = {double(i), 100.0 - i};
    // A middleX of -1 marks rows without a middle key; it is read only when three keys come back.
    struct Row {
        const char* label;
        double x, y;   // where the press lands, in axis values
        int count, grabbed;
        double middleX;
    } rows[] = {
        {"on the middle", 40, 60, 3, 1, 40},
        {"on the first sample", 0, 100, 2, 0, -1},
        {"on the last sample", 100, 0, 2, 1, -1},
        {"beside the curve", 40, 20, 0, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Room for the most a press can make: both ends and the pressed place. A press on an end
        // sample adds no third key, as that would repeat the end's x.
        ChartXY keys[3];
        int grabbed = -1;
        const int n = chartwell::KeyPointsAtPress(area, line, chartwell::kCurveSamples, chartwell::PixelX(area, row.x),
                                                  chartwell::PixelY(area, row.y), keys, grabbed);
        ASSERT_EQ(n, row.count);
        if (n == 0)
            continue;
        EXPECT_EQ(grabbed, row.grabbed);
        EXPECT_EQ(keys[0].x, 0.0);
        EXPECT_EQ(keys[0].y, 100.0);
        EXPECT_EQ(keys[n - 1].x, 100.0);
        EXPECT_EQ(keys[n - 1].y, 0.0);
        if (n == 3) {
            // The press went through whole pixels, yet x must be exactly 40 and y exactly 60, so
            // the key has to be the curve's own sample and not the mouse position turned back into
            // axis values.
            EXPECT_EQ(keys[1].x, row.middleX);
            EXPECT_EQ(keys[1].y, 100.0 - row.middleX);
        }
    }
}

TEST(ChartGeometry, DraggedPointsKeepTheirOrderAndEnds)
{
    const ChartXY keys[] = {{0, 0}, {40, 40}, {60, 60}, {100, 100}};
    struct Row {
        const char* label;
        int index;
        double x, y;
        ChartXY expected;
    };
    // An inner point stops one unit short of its neighbour: asked for 70 with the next key at 60,
    // it gets 59, while y still follows the mouse. This keeps the keys sorted with no x repeated.
    const Row rows[] = {
        {"inner point moves freely", 1, 45, 80, {45, 80}},
        {"not past the next point", 1, 70, 20, {59, 20}},
        {"not before the previous point", 2, 10, 20, {41, 20}},
        {"first keeps its x", 0, 30, 70, {0, 70}},
        {"last keeps its x", 3, 30, 70, {100, 70}},
        {"y clamped", 1, 40, 130, {40, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const ChartXY p = chartwell::DraggedKeyPoint(keys, 4, row.index, row.x, row.y);
        EXPECT_EQ(p.x, row.expected.x);
        EXPECT_EQ(p.y, row.expected.y);
    }
}

} // namespace
