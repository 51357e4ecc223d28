// Shrinking by a factor and area resampling: edge cases, progress and stops,
// and the pixels against a reference written from the definition of the
// area average (2-D shares) and ImageMagick's box average.
#include "imageio/resample.h"

#include "imageio_test_support.h"
#include "formats/target_row_sink.h"

#include "forms/bitmap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace imageio_test;

namespace {

struct Call {
    std::string Stage;
    int32_t Percent;
};

TResampleProgressEvent Recorder(std::vector<Call>& Calls, int StopAfter = -1)
{
    return [&Calls, StopAfter](const std::string& Stage, int32_t Percent) {
        Calls.push_back({Stage, Percent});
        return StopAfter < 0 || int(Calls.size()) < StopAfter;
    };
}

TEST(ShrinkByFactor, OtherFactorsChangeNothing)
{
    for (int factor : {0, 1, 3, 5, 6, 64, 128}) {
        SCOPED_TRACE(factor);
        const Bgr src = RandomImage(40, 30, 1);
        TBitmap bmp;
        ToBitmap(src, bmp);
        std::vector<Call> calls;
        ShrinkByFactor(bmp, static_cast<uint8_t>(factor), Recorder(calls));
        EXPECT_EQ(MaxDifference(FromBitmap(bmp), src), 0);
        EXPECT_TRUE(calls.empty());
    }
}

TEST(ShrinkByFactor, BlockMeansOfWholeBlocks)
{
    const struct {
        int32_t W, H;
        int Factor;
    } cases[] = {
        {5, 5, 2},   {4, 4, 2},    {64, 48, 4}, {67, 50, 8}, {100, 37, 16}, {97, 70, 32},
        // A side shorter than the factor: one pixel, the mean of what exists.
        {1, 1000, 8}, {1000, 3, 8}, {7, 40, 8}, {5, 33, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " by " + std::to_string(c.Factor));
        const Bgr src = RandomImage(c.W, c.H, uint32_t(c.W * 31 + c.H));
        TBitmap bmp;
        ToBitmap(src, bmp);
        ShrinkByFactor(bmp, static_cast<uint8_t>(c.Factor), nullptr);
        EXPECT_EQ(bmp.PixelFormat(), pf24bit);
        EXPECT_EQ(MaxDifference(FromBitmap(bmp), ReferenceShrink(src, c.Factor)), 0);
    }
}

TEST(ShrinkByFactor, ThinImageIsNotDarkened)
{
    // A white 1 x 1000 column: the missing seven columns of each block must
    // not count as black.
    Bgr src;
    src.Width = 1;
    src.Height = 1000;
    src.Px.assign(3000, 255);
    TBitmap bmp;
    ToBitmap(src, bmp);
    ShrinkByFactor(bmp, 8, nullptr);
    ASSERT_EQ(bmp.Width(), 1);
    ASSERT_EQ(bmp.Height(), 125);
    const Bgr out = FromBitmap(bmp);
    for (uint8_t v : out.Px)
        ASSERT_EQ(v, 255);
}

TEST(ShrinkByFactor, SmallerThanTheFactorInBothSidesStays)
{
    const Bgr src = RandomImage(7, 3, 5);
    TBitmap bmp;
    ToBitmap(src, bmp);
    ShrinkByFactor(bmp, 8, nullptr);
    EXPECT_EQ(MaxDifference(FromBitmap(bmp), src), 0);
}

TEST(ShrinkByFactor, ProgressPerSourceRowAndStop)
{
    TBitmap bmp;
    ToBitmap(RandomImage(16, 8, 2), bmp);
    std::vector<Call> calls;
    ShrinkByFactor(bmp, 2, Recorder(calls));
    ASSERT_EQ(calls.size(), 8u);
    for (int32_t y = 0; y < 8; ++y) {
        EXPECT_EQ(calls[size_t(y)].Stage, "SmallInt");
        EXPECT_EQ(calls[size_t(y)].Percent, y * 100 / 8);
    }

    // A stop after the second row keeps the one row made so far; the rest
    // of the reduction is there but not filled from the source.
    const Bgr src = RandomImage(16, 8, 3);
    ToBitmap(src, bmp);
    calls.clear();
    ShrinkByFactor(bmp, 2, Recorder(calls, 2));
    EXPECT_EQ(calls.size(), 2u);
    ASSERT_EQ(bmp.Width(), 8);
    ASSERT_EQ(bmp.Height(), 4);
    const Bgr out = FromBitmap(bmp), ref = ReferenceShrink(src, 2);
    for (int32_t x = 0; x < 8; ++x)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out.At(x, 0, k), ref.At(x, 0, k));
}

TEST(ResampleArea, NoShrinkCopiesAndReportsOnce)
{
    for (auto size : {std::pair{100, 80}, std::pair{120, 100}, std::pair{120, 80}}) {
        const Bgr src = RandomImage(size.first, size.second, 9);
        TBitmap source, dest;
        ToBitmap(src, source);
        std::vector<Call> calls;
        ResampleArea(source, dest, 120, 100, clWhite, Recorder(calls));
        EXPECT_EQ(MaxDifference(FromBitmap(dest), src), 0);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Stage, "SmallOpt");
        EXPECT_EQ(calls[0].Percent, 100);
    }
}

TEST(ResampleArea, MeansOfPairs)
{
    Bgr src;
    src.Width = 4;
    src.Height = 1;
    src.Px = {10, 20, 30, 30, 40, 51, 100, 0, 255, 200, 1, 0};
    TBitmap source, dest;
    ToBitmap(src, source);
    ResampleArea(source, dest, 2, 1, clWhite, nullptr);
    const Bgr out = FromBitmap(dest);
    ASSERT_EQ(out.Width, 2);
    const uint8_t expected[] = {20, 30, 40, 150, 0, 127};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out.Px[size_t(i)], expected[i]) << i;
}

TEST(ResampleArea, UniformStaysUniform)
{
    std::mt19937 rng(4);
    for (int i = 0; i < 40; ++i) {
        const int32_t w = 1 + int32_t(rng() % 300), h = 1 + int32_t(rng() % 300);
        const int32_t nw = 1 + int32_t(rng() % uint32_t(w)), nh = 1 + int32_t(rng() % uint32_t(h));
        Bgr src;
        src.Width = w;
        src.Height = h;
        src.Px.resize(size_t(w) * h * 3);
        const uint8_t colour[3] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        for (size_t p = 0; p < src.Px.size(); ++p)
            src.Px[p] = colour[p % 3];
        TBitmap source, dest;
        ToBitmap(src, source);
        ResampleArea(source, dest, nw, nh, clBlack, nullptr);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " to " + std::to_string(nw) + "x" +
                     std::to_string(nh));
        const Bgr out = FromBitmap(dest);
        ASSERT_EQ(out.Width, nw);
        ASSERT_EQ(out.Height, nh);
        for (size_t p = 0; p < out.Px.size(); ++p)
            ASSERT_EQ(out.Px[p], colour[p % 3]) << p;
    }
}

TEST(ResampleArea, EqualWidthMixesInOneOver1024OfTheLeftColumn)
{
    // 640 x 480 to 640 x 240: column x is 1023/1024 of column x plus 1/1024
    // of column x - 1 (column 0 alone); rows are averaged in pairs.
    const Bgr src = RandomImage(640, 480, 11);
    TBitmap source, dest;
    ToBitmap(src, source);
    ResampleArea(source, dest, 640, 240, clWhite, nullptr);
    const Bgr out = FromBitmap(dest);
    ASSERT_EQ(out.Width, 640);
    ASSERT_EQ(out.Height, 240);
    for (int32_t r = 0; r < 240; r += 37)
        for (int32_t x = 0; x < 640; ++x)
            for (int k = 0; k < 3; ++k) {
                auto col = [&](int32_t c) { return int64_t(src.At(c, 2 * r, k)) + src.At(c, 2 * r + 1, k); };
                const int64_t expected =
                    x == 0 ? col(0) * 1023 / (1023 * 2) : (col(x) * 1023 + col(x - 1)) / (1024 * 2);
                ASSERT_EQ(out.At(x, r, k), expected) << x << "," << r;
            }
}

TEST(ResampleArea, MatchesTheAreaReference)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 60; ++i) {
        const int32_t w = 1 + int32_t(rng() % 120), h = 1 + int32_t(rng() % 120);
        // Fitted targets keep the aspect, so never one side up and one down.
        const int32_t nw = 1 + int32_t(rng() % uint32_t(w)), nh = 1 + int32_t(rng() % uint32_t(h));
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " to " + std::to_string(nw) + "x" +
                     std::to_string(nh));
        const Bgr src = RandomImage(w, h, uint32_t(i));
        TBitmap source, dest;
        ToBitmap(src, source);
        ResampleArea(source, dest, nw, nh, clWhite, nullptr);
        ASSERT_EQ(MaxDifference(FromBitmap(dest), ReferenceResample(src, nw, nh)), 0);
    }
}

// The decoders average into a fitted bitmap with their row sink; the
// resampler must give the same pixels for the same sizes. The pairs are ones
// where an edge of a destination pixel, (j + 1) x S / T, falls on a whole
// 1/1024 of a source pixel: exact arithmetic and the extended-precision rule
// that both must follow split that pixel 1024/0 and 1023/1 apart.
TEST(ResampleArea, AgreesWithTheDecodersRowSink)
{
    struct Pair {
        int32_t W, H, NW, NH;
    };
    const Pair pairs[] = {{13, 13, 11, 11}, {21, 40, 20, 38}, {25, 48, 24, 46}, {26, 26, 22, 22},
                          {39, 20, 33, 17}, {38, 35, 36, 33}, {300, 290, 229, 221}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::to_string(p.W) + "x" + std::to_string(p.H) + " to " + std::to_string(p.NW) + "x" +
                     std::to_string(p.NH));
        const Bgr src = RandomImage(p.W, p.H, uint32_t(p.W * 1000 + p.NW));
        TBitmap source, resampled, sunk;
        ToBitmap(src, source);
        ResampleArea(source, resampled, p.NW, p.NH, clWhite, nullptr);
        TTargetRowSink sink(sunk, clWhite, p.W, p.H, p.NW, p.NH, false, +1);
        ASSERT_TRUE(sink.Averaging());
        for (int32_t y = 0; y < p.H; ++y)
            sink.AddRow(&src.Px[size_t(y) * size_t(p.W) * 3], y);
        EXPECT_EQ(MaxDifference(FromBitmap(resampled), FromBitmap(sunk)), 0);
        EXPECT_EQ(MaxDifference(FromBitmap(resampled), ReferenceResample(src, p.NW, p.NH)), 0);
    }
}

TEST(ResampleArea, ProgressAndStop)
{
    TBitmap source, dest;
    ToBitmap(RandomImage(30, 12, 1), source);
    std::vector<Call> calls;
    ResampleArea(source, dest, 10, 4, clWhite, Recorder(calls));
    ASSERT_EQ(calls.size(), 12u);
    for (int32_t y = 0; y < 12; ++y) {
        EXPECT_EQ(calls[size_t(y)].Stage, "SmallOpt");
        EXPECT_EQ(calls[size_t(y)].Percent, (y + 1) * 100 / 12);
    }

    // Stopped at the first call: the new size, at most one row written, the
    // others in the background colour.
    Bgr black;
    black.Width = 30;
    black.Height = 12;
    black.Px.assign(30 * 12 * 3, 0);
    ToBitmap(black, source);
    calls.clear();
    ResampleArea(source, dest, 10, 4, clRed, Recorder(calls, 1));
    EXPECT_EQ(calls.size(), 1u);
    const Bgr out = FromBitmap(dest);
    ASSERT_EQ(out.Width, 10);
    ASSERT_EQ(out.Height, 4);
    for (int32_t y = 1; y < 4; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            EXPECT_EQ(out.At(x, y, 0), 0);
            EXPECT_EQ(out.At(x, y, 1), 0);
            EXPECT_EQ(out.At(x, y, 2), 255);
        }
}

TEST(ResampleArea, ReusedDestinationTakesTheGivenBackground)
{
    // A destination last filled with red, then a stopped resample on white:
    // the unwritten rows are white, not the old red.
    TBitmap source, dest;
    ToBitmap(RandomImage(30, 12, 1), source);
    dest.SetFillColor(clRed);
    dest.SetPixelFormat(pf24bit);
    dest.SetSize(5, 5);
    ResampleArea(source, dest, 10, 4, clWhite, [](const std::string&, int32_t) { return false; });
    const Bgr out = FromBitmap(dest);
    ASSERT_EQ(out.Height, 4);
    for (int32_t x = 0; x < 10; ++x)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out.At(x, 3, k), 255);
}

TEST(ResampleArea, ZeroOrNegativeTargetLeavesDestEmpty)
{
    TBitmap source, dest;
    ToBitmap(RandomImage(30, 12, 1), source);
    for (auto size : {std::pair{0, 4}, std::pair{10, 0}, std::pair{0, 0}, std::pair{-3, 4}}) {
        ToBitmap(RandomImage(3, 3, 2), dest);
        std::vector<Call> calls;
        ResampleArea(source, dest, size.first, size.second, clWhite, Recorder(calls));
        EXPECT_TRUE(dest.Empty());
        EXPECT_TRUE(calls.empty());
    }
    TBitmap empty;
    ResampleArea(empty, dest, 10, 10, clWhite, nullptr);
    EXPECT_TRUE(dest.Empty());
}

TEST(ResampleArea, OtherSourceFormatsAreReadAs24Bit)
{
    TBitmap source, dest, expected;
    ToBitmap(RandomImage(40, 40, 3), source);
    source.SetPixelFormat(pf8bit);
    expected.Assign(&source);
    expected.SetPixelFormat(pf24bit);
    ResampleArea(source, dest, 13, 13, clWhite, nullptr);
    EXPECT_EQ(source.PixelFormat(), pf8bit);
    EXPECT_EQ(MaxDifference(FromBitmap(dest), ReferenceResample(FromBitmap(expected), 13, 13)), 0);
}

TEST(ResampleArea, IntoItself)
{
    const Bgr src = RandomImage(50, 40, 8);
    TBitmap bmp;
    ToBitmap(src, bmp);
    ResampleArea(bmp, bmp, 20, 16, clWhite, nullptr);
    EXPECT_EQ(MaxDifference(FromBitmap(bmp), ReferenceResample(src, 20, 16)), 0);
}

// ImageMagick's -scale: the exact area average in floating point, rounded.
// Most pixels agree. Ours truncates the mean, so it is one below where
// ImageMagick rounds up (a third of the channels at 640 x 480 to 640 x 240,
// where equal widths mix in 1/1024 of the left column and rows pair up to
// halves); and each share is truncated to 1/1024, which moves a sliver of a
// source pixel to the next destination pixel and can put ours one above.
TEST(ResampleArea, WithinOneOfImageMagicksBoxAverage)
{
    const struct {
        const char* Name;
        int32_t W, H;
    } cases[] = {
        {"plasma", 120, 90}, {"plasma", 77, 58}, {"plasma", 333, 250}, {"plasma", 640, 240},
        {"noise", 120, 90},  {"noise", 31, 23},  {"noise", 1, 1},      {"thin", 1, 125},
    };
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.W) + "x" + std::to_string(c.H);
        SCOPED_TRACE(std::string(c.Name) + " to " + size);
        const Bgr src = ReadPnm(OracleFile(std::string(c.Name) + ".ppm"));
        const Bgr magick = ReadPnm(OracleFile(std::string(c.Name) + ".scale" + size + ".ppm"));
        TBitmap source, dest;
        ToBitmap(src, source);
        ResampleArea(source, dest, c.W, c.H, clWhite, nullptr);
        const Bgr out = FromBitmap(dest);
        EXPECT_LE(MaxDifference(out, magick), 1);
        EXPECT_GE(MaxDifference(out, magick), 0);
    }
}

} // namespace
