// Neighbourhood filters against hand-worked pixels and, for the rank
// filters, against sorting each window as the definition does.
#include "effects/functions.h"
#include "effects_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The centre of a 3 by 3 grey image after Filter.
template <class Filter>
int CentreAfter(const std::vector<std::vector<int>>& Rows, Filter filter)
{
    auto bmp = GreyBitmap(Rows);
    filter(*bmp);
    return PixelAt(*bmp, 1, 1).G;
}

TEST(ThreeByThreeFilters, HandWorkedCentres)
{
    const std::vector<std::vector<int>> lone{{0, 0, 0}, {0, 100, 0}, {0, 0, 0}};
    const std::vector<std::vector<int>> flat{{90, 90, 90}, {90, 90, 90}, {90, 90, 90}};
    const std::vector<std::vector<int>> cross20{{0, 20, 0}, {20, 10, 20}, {0, 20, 0}};
    const std::vector<std::vector<int>> small{{9, 1, 9}, {1, 0, 1}, {9, 2, 9}};
    const std::vector<std::vector<int>> ring{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    struct Case {
        const char* Name;
        const std::vector<std::vector<int>>& Rows;
        std::function<void(TBitmap&)> Filter;
        int Centre;
    };
    const Case cases[] = {
        {"smooth 1 lone", lone, [](TBitmap& b) { ApplySmooth(b, 1, nullptr); }, 75},  // 2400 shr 5
        {"smooth 2 lone", lone, [](TBitmap& b) { ApplySmooth(b, 2, nullptr); }, 50},  // 800 shr 4
        {"smooth 3 lone", lone, [](TBitmap& b) { ApplySmooth(b, 3, nullptr); }, 0},   // centre left out
        {"smooth 3 ring", ring, [](TBitmap& b) { ApplySmooth(b, 3, nullptr); }, 50},  // 400 shr 3
        {"smooth 0 -> 1", lone, [](TBitmap& b) { ApplySmooth(b, 0, nullptr); }, 75},
        {"smooth 9 -> 3", ring, [](TBitmap& b) { ApplySmooth(b, 9, nullptr); }, 50},
        {"sharpen 3 flat", flat, [](TBitmap& b) { ApplySharpen(b, 3, nullptr); }, 90},
        {"sharpen 1 C10 n20", cross20, [](TBitmap& b) { ApplySharpen(b, 1, nullptr); }, 0},  // (80-80) div 4
        {"sharpen 1 rounds to zero", small, [](TBitmap& b) { ApplySharpen(b, 1, nullptr); }, 0},  // -5 div 4 = -1
        {"sharpen 2 ring", ring, [](TBitmap& b) { ApplySharpen(b, 2, nullptr); }, 50},  // (300-200) div 2
        {"sharpen 3 lone", lone, [](TBitmap& b) { ApplySharpen(b, 3, nullptr); }, 255},  // 500 clamped
        {"sharpen 2 C10 n20", cross20, [](TBitmap& b) { ApplySharpen(b, 2, nullptr); }, 0},  // (60-80) div 2 = -10
        {"horizontal", ring, [](TBitmap& b) { SharpenDirectional(b, sdHorizontal, nullptr); }, 50},  // 150-40-60
        {"vertical", cross20, [](TBitmap& b) { SharpenDirectional(b, sdVertical, nullptr); }, 0},  // 30-40
        {"direction 0 -> horizontal", small, [](TBitmap& b) { SharpenDirectional(b, 0, nullptr); }, 0},
        {"direction 7 -> vertical", lone, [](TBitmap& b) { SharpenDirectional(b, 7, nullptr); }, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CentreAfter(c.Rows, c.Filter), c.Centre);
    }
}

TEST(ThreeByThreeFilters, ReadOnlyTheInputAndKeepTheBorder)
{
    // Each inner pixel of a 5 by 4 image computed from the input by hand's
    // formula (smooth level 3: N8 shr 3), not from already filtered pixels.
    auto bmp = PatternBitmap(5, 4, 11);
    auto input = PatternBitmap(5, 4, 11);
    ApplySmooth(*bmp, 3, nullptr);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) {
                int expected = Channel(PixelAt(*input, x, y), c);
                if (x > 0 && y > 0 && x < 4 && y < 3) {
                    int n8 = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (dx || dy)
                                n8 += Channel(PixelAt(*input, x + dx, y + dy), c);
                    expected = n8 >> 3;
                }
                EXPECT_EQ(Channel(PixelAt(*bmp, x, y), c), expected) << x << "," << y << " channel " << c;
            }
}

TEST(ApplyEmboss, FlatImagesGive127InEveryDirectionAndDepth)
{
    for (int direction = 0; direction <= 9; ++direction)
        for (int depth : {0, 1, 2, 7, 15, 30}) {
            auto bmp = MakeBitmap(6, 5);
            Fill(*bmp, {10, 200, 77});
            ApplyEmboss(*bmp, uint8_t(depth), uint8_t(direction), nullptr);
            for (const Bgr& p : Pixels(*bmp))
                ASSERT_EQ(p, (Bgr{127, 127, 127})) << direction << " " << depth;
        }
}

TEST(ApplyEmboss, SamplesByDirectionClampedToTheImage)
{
    // A 5 by 5 grey ramp v = 10 x + 50 y + 3; depth 3: h = 1, d = 2.
    std::vector<std::vector<int>> rows(5, std::vector<int>(5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            rows[y][x] = 10 * x + 50 * y + 3;
    auto value = [&](int x, int y) { return 10 * std::clamp(x, 0, 4) + 50 * std::clamp(y, 0, 4) + 3; };
    struct Dir {
        int Direction, PlusX, PlusY, MinusX, MinusY; // offsets in units of +d or -h
    };
    const int d = 2, h = 1;
    const Dir dirs[] = {{1, d, d, -h, -h}, {2, 0, d, 0, -h}, {3, -h, d, d, -h}, {4, -h, 0, d, 0},
                        {5, -h, -h, d, d}, {6, 0, -h, 0, d}, {7, d, -h, -h, d}, {8, d, 0, -h, 0}};
    for (const Dir& dir : dirs) {
        auto bmp = GreyBitmap(rows);
        ApplyEmboss(*bmp, 3, uint8_t(dir.Direction), nullptr);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const int expected = std::clamp(
                    value(x + dir.PlusX, y + dir.PlusY) - value(x + dir.MinusX, y + dir.MinusY) + 127, 0, 255);
                ASSERT_EQ(PixelAt(*bmp, x, y).R, expected) << dir.Direction << " at " << x << "," << y;
            }
    }
    // Depth 1: h = 0, d = 1, so direction 4 compares a pixel with its right neighbour.
    auto bmp = GreyBitmap({{100, 40, 40}});
    ApplyEmboss(*bmp, 1, 4, nullptr);
    EXPECT_EQ(PixelAt(*bmp, 0, 0).G, 100 - 40 + 127);
    EXPECT_EQ(PixelAt(*bmp, 1, 0).G, 127);
}

TEST(ApplyMotionBlur, TrailsShortenedAtTheEdges)
{
    // One row 0, 10, 20, ..., 90; level 5.
    std::vector<int> row;
    for (int x = 0; x < 10; ++x)
        row.push_back(10 * x);
    struct Case {
        int Direction, X, Expected;
    };
    const Case cases[] = {
        {4, 9, 90},                       // last column: n = 0
        {4, 0, (0 + 10 + 20 + 30 + 40 + 50) / 6},  // 25
        {4, 6, (60 + 70 + 80 + 90) / 4},  // n = 3: 75
        {8, 2, (20 + 10 + 0) / 3},        // 10
        {8, 9, (90 + 80 + 70 + 60 + 50 + 40) / 6},  // 65
        {2, 4, 40},                       // a one-row image has no room up or down
        {1, 4, 40},
        {5, 4, 40},
    };
    for (const Case& c : cases) {
        auto bmp = GreyBitmap({row});
        ApplyMotionBlur(*bmp, 5, uint8_t(c.Direction), nullptr);
        EXPECT_EQ(PixelAt(*bmp, c.X, 0).B, c.Expected) << c.Direction << " at " << c.X;
    }
    // Diagonal: 3 by 3 with (0,0) = 90, (1,1) = 30, (2,2) = 0, others 255; level 2
    // direction 5 at (0,0): (90 + 30 + 0) div 3 = 40; direction 1 at (2,2) the same.
    const std::vector<std::vector<int>> diagonal{{90, 255, 255}, {255, 30, 255}, {255, 255, 0}};
    auto down = GreyBitmap(diagonal);
    ApplyMotionBlur(*down, 2, 5, nullptr);
    EXPECT_EQ(PixelAt(*down, 0, 0).R, 40);
    auto up = GreyBitmap(diagonal);
    ApplyMotionBlur(*up, 2, 1, nullptr);
    EXPECT_EQ(PixelAt(*up, 2, 2).R, 40);
    // Another direction leaves the image alone.
    auto none = GreyBitmap(diagonal);
    ApplyMotionBlur(*none, 2, 9, nullptr);
    EXPECT_EQ(PixelAt(*none, 0, 0).R, 90);
}

// The rank filters by definition: the window of each pixel, sorted. With
// ZerosForMissing the median counts a full window's missing entries as 0s
// (the definition's buffer); without, it takes the real entries only.
uint8_t RankByDefinition(const TBitmap& In, int32_t X, int32_t Y, int32_t SizeX, int32_t SizeY, uint8_t Mode,
                         int C, bool ZerosForMissing)
{
    const int32_t w = In.Width(), h = In.Height();
    const int32_t x0 = std::max(X - SizeX / 2, 0), x1 = std::min(x0 + SizeX, w - 1);
    const int32_t y0 = std::max(Y - SizeY / 2, 0), y1 = std::min(y0 + SizeY, h - 1);
    std::vector<uint8_t> values;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            values.push_back(Channel(PixelAt(In, x, y), C));
    if (Mode == rmMaximum)
        return *std::max_element(values.begin(), values.end());
    if (Mode == rmMinimum)
        return *std::min_element(values.begin(), values.end());
    if (ZerosForMissing)
        values.resize(size_t(SizeX + 1) * (SizeY + 1), 0);
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 1 ? values[0] : uint8_t((values[n / 2] + values[n / 2 - 1]) >> 1);
}

TEST(RankFilter, MatchesSortingEachWindow)
{
    struct Size {
        int32_t W, H;
    };
    for (Size image : {Size{1, 1}, Size{2, 2}, Size{3, 3}, Size{5, 4}, Size{33, 17}, Size{7, 40}})
        for (Size window : {Size{0, 0}, Size{1, 1}, Size{3, 3}, Size{2, 5}, Size{6, 1}, Size{8, 8}, Size{32, 32}})
            for (uint8_t mode : {rmMaximum, rmMedian, rmMinimum}) {
                SCOPED_TRACE(std::to_string(image.W) + "x" + std::to_string(image.H) + " window " +
                             std::to_string(window.W) + "x" + std::to_string(window.H) + " mode " +
                             std::to_string(mode));
                auto input = PatternBitmap(image.W, image.H, 21);
                auto bmp = PatternBitmap(image.W, image.H, 21);
                RankFilter(*bmp, window.W, window.H, mode, nullptr);
                for (int32_t y = 0; y < image.H; ++y)
                    for (int32_t x = 0; x < image.W; ++x) {
                        // Inside (full windows) the definition holds to the letter.
                        const bool full = std::max(x - window.W / 2, 0) + window.W <= image.W - 1 &&
                                          std::max(y - window.H / 2, 0) + window.H <= image.H - 1;
                        for (int c = 0; c < 3; ++c) {
                            ASSERT_EQ(Channel(PixelAt(*bmp, x, y), c),
                                      RankByDefinition(*input, x, y, window.W, window.H, mode, c, false))
                                << x << "," << y << " channel " << c;
                            if (full) {
                                ASSERT_EQ(Channel(PixelAt(*bmp, x, y), c),
                                          RankByDefinition(*input, x, y, window.W, window.H, mode, c, true));
                            }
                        }
                    }
            }
}

// Windows of many rows are counted several rows at a time: images whose
// heights leave a short last group, windows cut at every edge, and
// windows wider or narrower than they are tall.
TEST(RankFilter, TallWindowMediansMatchSortingEachWindow)
{
    struct Size {
        int32_t W, H;
    };
    for (Size image : {Size{23, 37}, Size{6, 30}})
        for (Size window : {Size{16, 16}, Size{3, 21}, Size{30, 17}, Size{0, 40}}) {
            SCOPED_TRACE(std::to_string(image.W) + "x" + std::to_string(image.H) + " window " +
                         std::to_string(window.W) + "x" + std::to_string(window.H));
            auto input = PatternBitmap(image.W, image.H, 33);
            auto bmp = PatternBitmap(image.W, image.H, 33);
            RankFilter(*bmp, window.W, window.H, rmMedian, nullptr);
            for (int32_t y = 0; y < image.H; ++y)
                for (int32_t x = 0; x < image.W; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(Channel(PixelAt(*bmp, x, y), c),
                                  RankByDefinition(*input, x, y, window.W, window.H, rmMedian, c, false))
                            << x << "," << y << " channel " << c;
        }
}

// A window covering the whole image everywhere (twice its size reaches
// across it from any pixel) gives every pixel the median of the image,
// worked out here from one sort of all its values.
TEST(RankFilter, WholeImageWindowGivesTheImageMedian)
{
    for (int32_t h : {7, 24, 33}) {
        SCOPED_TRACE(h);
        const int32_t w = 30;
        auto bmp = PatternBitmap(w, h, 5);
        uint8_t expected[3];
        for (int c = 0; c < 3; ++c) {
            std::vector<uint8_t> values;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    values.push_back(Channel(PixelAt(*bmp, x, y), c));
            std::sort(values.begin(), values.end());
            const size_t n = values.size();
            expected[c] = uint8_t((values[n / 2 - 1] + values[n / 2]) >> 1);
        }
        RankFilter(*bmp, 2 * w, 2 * h, rmMedian, nullptr);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(PixelAt(*bmp, x, y), (Bgr{expected[0], expected[1], expected[2]})) << x << "," << y;
    }
}

// A stop in a tall window's run: the rows reported keep their medians, the
// rows computed with them but not yet reported keep their input.
TEST(RankFilter, StopInATallWindowKeepsTheUnreportedRows)
{
    for (int stopAfter : {1, 2, 5}) {
        SCOPED_TRACE(stopAfter);
        auto full = PatternBitmap(20, 24, 8);
        auto stopped = PatternBitmap(20, 24, 8);
        const auto before = Pixels(*stopped);
        RankFilter(*full, 18, 18, rmMedian, nullptr);
        std::vector<int32_t> seen;
        RankFilter(*stopped, 18, 18, rmMedian, [&](int32_t p) {
            seen.push_back(p);
            return int(seen.size()) < stopAfter;
        });
        // Rows 0, 1, 2, ... of 24 report y * 100 div 23.
        std::vector<int32_t> expectedSeen;
        for (int y = 0; y < stopAfter; ++y)
            expectedSeen.push_back(y * 100 / 23);
        EXPECT_EQ(seen, expectedSeen);
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 20; ++x)
                ASSERT_EQ(PixelAt(*stopped, x, y), y < stopAfter ? PixelAt(*full, x, y) : before[y * 20 + x])
                    << x << "," << y;
    }
}

TEST(RankFilter, WindowOfSizeThreeReachesOneBackAndTwoForward)
{
    // A lone bright pixel at x = 5 of a row: the maximum of size 3 reaches it
    // from x = 3 (x + 2) to x = 6 (x - 1).
    std::vector<int> row(10, 0);
    row[5] = 200;
    auto bmp = GreyBitmap({row});
    RankFilter(*bmp, 3, 0, rmMaximum, nullptr);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(PixelAt(*bmp, x, 0).G, x >= 3 && x <= 6 ? 200 : 0) << x;
}

TEST(RankFilter, MedianAtTheBottomRightCornerUsesTheRealPixels)
{
    // Size 3 at the bottom-right corner: 2 by 2 real values 100, 120, 140, 160.
    // Counting the twelve missing entries as zeros would give 0 (a black
    // corner); the real entries give (120 + 140) shr 1.
    auto bmp = GreyBitmap({{50, 50, 50, 50}, {50, 50, 50, 50}, {50, 50, 100, 120}, {50, 50, 140, 160}});
    RankFilter(*bmp, 3, 3, rmMedian, nullptr);
    EXPECT_EQ(PixelAt(*bmp, 3, 3).B, 130);
}

TEST(RankFilter, OtherModesLeaveThePixels)
{
    auto bmp = PatternBitmap(6, 4, 8);
    const auto before = Pixels(*bmp);
    int calls = 0;
    RankFilter(*bmp, 3, 3, 4, [&](int32_t) { return ++calls > 0; });
    EXPECT_EQ(Pixels(*bmp), before);
    EXPECT_EQ(calls, 4);
}

} // namespace
