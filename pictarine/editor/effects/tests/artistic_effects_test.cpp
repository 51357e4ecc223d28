// Mosaic, 3D grid, sketch and crayon, splash against hand-worked pixels.
#include "effects/functions.h"
#include "effects_internal.h"
#include "effects_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ApplyMosaic, BlocksOfOneLeaveTheImage)
{
    auto bmp = PatternBitmap(9, 7, 31);
    const auto before = Pixels(*bmp);
    ApplyMosaic(*bmp, 1, 1, nullptr);
    EXPECT_EQ(Pixels(*bmp), before);
}

TEST(ApplyMosaic, TenByTenInBlocksOfFour)
{
    // v = x + 10 y: blocks of columns 0-3, 4-7, 8-9 and rows likewise; each
    // block's mean is (mean x) + 10 (mean y), truncated.
    std::vector<std::vector<int>> rows(10, std::vector<int>(10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            rows[y][x] = x + 10 * y;
    auto bmp = GreyBitmap(rows);
    std::vector<int32_t> progress;
    ApplyMosaic(*bmp, 4, 4, [&](int32_t p) {
        progress.push_back(p);
        return true;
    });
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 50, 100}));
    // Column means 1.5, 5.5, 8.5; row means 15, 55, 85: 16.5 -> 16, 20.5 -> 20, ...
    const int expected[3][3] = {{16, 20, 23}, {56, 60, 63}, {86, 90, 93}};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(PixelAt(*bmp, x, y).G, expected[std::min(y / 4, 2)][std::min(x / 4, 2)]) << x << "," << y;
}

TEST(ApplyMosaic, BlocksBelowOneAreTakenAsOne)
{
    auto bmp = PatternBitmap(5, 4, 32);
    const auto before = Pixels(*bmp);
    ApplyMosaic(*bmp, 0, -3, nullptr);
    EXPECT_EQ(Pixels(*bmp), before);
}

TEST(Apply3DGrid, CellsOfFiveRepeatEveryEightPixels)
{
    auto bmp = MakeBitmap(16, 16);
    Fill(*bmp, {100, 100, 100});
    Apply3DGrid(*bmp, 5, 5, 64, 64, nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int px = x % 8, py = y % 8;
            int v = 100;
            // Vertical edges first, then horizontal ones.
            if (px == 0 && py <= 5)
                v += 64;
            else if (px == 5 && py <= 5)
                v -= 64;
            if (py == 0 && px < 5)
                v += 64;
            else if (py == 5 && px < 5)
                v -= 64;
            ASSERT_EQ(PixelAt(*bmp, x, y).R, v) << x << "," << y;
        }
    // The named cases: (0, 0) lightened twice, (5, 0) only darkened, columns
    // and rows 6 and 7 of the cell untouched.
    EXPECT_EQ(PixelAt(*bmp, 8, 8).G, 228);
    EXPECT_EQ(PixelAt(*bmp, 5, 0).G, 36);
    EXPECT_EQ(PixelAt(*bmp, 6, 3).G, 100);
    EXPECT_EQ(PixelAt(*bmp, 3, 7).G, 100);
}

TEST(Apply3DGrid, EachStepClamps)
{
    // A white pixel at a cell's corner: +light clamps at 255; at (5, 5)
    // darkened twice from 20: each step clamps at 0.
    auto bmp = MakeBitmap(8, 8);
    Fill(*bmp, {20, 20, 20});
    SetPixel(*bmp, 0, 0, {250, 250, 250});
    Apply3DGrid(*bmp, 5, 5, 64, 64, nullptr);
    EXPECT_EQ(PixelAt(*bmp, 0, 0).B, 255);
    EXPECT_EQ(PixelAt(*bmp, 5, 5).B, 0);
    EXPECT_EQ(PixelAt(*bmp, 0, 5).B, 20); // lightened (vertical edge), then darkened (horizontal)
}

TEST(ApplySketch, FlatImages)
{
    for (bool crayon : {false, true}) {
        auto bmp = MakeBitmap(5, 4);
        Fill(*bmp, {30, 60, 90});
        ApplySketch(*bmp, crayon, nullptr);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool border = x == 0 || y == 0 || x == 4 || y == 3;
                const Bgr inside = crayon ? Bgr{0, 0, 0} : Bgr{255, 255, 255};
                EXPECT_EQ(PixelAt(*bmp, x, y), border ? Bgr({30, 60, 90}) : inside) << crayon << x << y;
            }
    }
}

TEST(ApplySketch, HandWorkedGradients)
{
    // Centre of a 3 by 3 image, per channel:
    // |P(1,2) - P(1,1)| + |P(0,1) - P(2,1)| + |P(0,0) - P(2,2)| + |P(2,0) - P(0,2)|.
    // Blue: |20-10| + |5-35| + |0-40| + |8-3| = 10 + 30 + 40 + 5 = 85.
    // Green: all 200 but P(2,2) = 0: 200. Red: 0 but P(1,2) = 255: 255, clamped.
    auto bmp = MakeBitmap(3, 3);
    Fill(*bmp, {0, 200, 0});
    SetPixel(*bmp, 0, 0, {0, 200, 0});
    SetPixel(*bmp, 2, 0, {8, 200, 0});
    SetPixel(*bmp, 0, 1, {5, 200, 0});
    SetPixel(*bmp, 1, 1, {10, 200, 0});
    SetPixel(*bmp, 2, 1, {35, 200, 0});
    SetPixel(*bmp, 0, 2, {3, 200, 0});
    SetPixel(*bmp, 1, 2, {20, 200, 255});
    SetPixel(*bmp, 2, 2, {40, 0, 0});
    TBitmap crayon;
    crayon.Assign(bmp.get());
    ApplySketch(*bmp, false, nullptr);
    ApplySketch(crayon, true, nullptr);
    // Sketch: (85 + 200 + 255) shr 1 = 270, clamped 255: 255 - 255 = 0.
    EXPECT_EQ(PixelAt(*bmp, 1, 1), (Bgr{0, 0, 0}));
    EXPECT_EQ(PixelAt(crayon, 1, 1), (Bgr{170, 255, 255}));
}

TEST(ApplySplash, TakesEachPixelFromTheGeneratorsOffsets)
{
    // With a fixed seed: a := Random(2r), b := Random(2r) per pixel in row
    // order; the pixel comes from (x + r - a, y + r - b), clamped.
    for (int32_t radius : {1, 3, 10}) {
        SCOPED_TRACE(radius);
        auto input = PatternBitmap(12, 9, 41);
        auto bmp = PatternBitmap(12, 9, 41);
        SetRandSeed(5);
        std::vector<Bgr> expected;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                const int a = Random(2 * radius);
                const int b = Random(2 * radius);
                expected.push_back(PixelAt(*input, std::clamp(x + radius - a, 0, 11), std::clamp(y + radius - b, 0, 8)));
            }
        SetRandSeed(5);
        effects_detail::SplashFromCurrentSeed(*bmp, radius, nullptr);
        EXPECT_EQ(Pixels(*bmp), expected);
    }
}

TEST(ApplySplash, RadiusOneTakesOffsetsOfZeroOrOne)
{
    // Each pixel of a unique-coloured image comes from an offset of 0 or +1 on each axis.
    auto bmp = MakeBitmap(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            SetPixel(*bmp, x, y, {uint8_t(x), uint8_t(y), 0});
    ApplySplash(*bmp, 1, nullptr);
    std::set<std::pair<int, int>> offsets;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) {
            const Bgr p = PixelAt(*bmp, x, y);
            offsets.insert({p.B - x, p.G - y});
        }
    EXPECT_EQ(offsets, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

} // namespace
