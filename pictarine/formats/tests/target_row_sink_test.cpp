// The target row sink against the exact area average worked out here from
// the pixel geometry (not from the weight tables), in both row directions.
#include "formats/target_row_sink.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A source image of blue, green, red bytes, rows top-down.
struct Image {
    int32_t W = 0, H = 0;
    std::vector<uint8_t> Px;
    // Rows are packed with no padding, so row y starts at byte y * W * 3. The cast comes first so
    // that the product is worked in size_t and not in 32 bits.
    const uint8_t* Row(int32_t y) const { return Px.data() + static_cast<size_t>(y) * W * 3; }
    uint8_t At(int32_t x, int32_t y, int c) const { return Px[(static_cast<size_t>(y) * W + x) * 3 + c]; }
};

// The standard fixes the output of mt19937, so one seed gives the same bytes on each run and a
// failing case can be repeated. Each byte is the low eight bits of one draw.
Image RandomImage(int32_t w, int32_t h, uint32_t seed)
{
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
    std::mt19937 rng(seed);
    for (auto& b : img.Px)
        b = static_cast<uint8_t>(rng());
    return img;
}

// The width comes from the number of values. Each value is written three times, so blue, green and
// red are equal, and the same row is repeated h times.
Image GreyRows(int32_t h, const std::vector<uint8_t>& row)
{
    Image img{static_cast<int32_t>(row.size()), h, {}};
    for (int32_t y = 0; y < h; ++y)
        for (uint8_t v : row)
            img.Px.insert(img.Px.end(), {v, v, v});
    return img;
}

// Covered length of source pixel i by target pixel t, with target pixels of
// Ratio source pixels each.
double Cover(int32_t i, int32_t t, double ratio)
{
    // With a ratio of 1.5, target pixel 0 spans 0 to 1.5: source pixel 0 is covered for 1.0, pixel
    // 1 for 0.5 and pixel 2 not at all, since hi (1.5) is then below lo (2).
    const double lo = std::max<double>(i, t * ratio);
    const double hi = std::min<double>(i + 1, (t + 1) * ratio);
    return hi > lo ? hi - lo : 0.0;
}

// Weighs each source pixel by covered height times covered width and divides by the total. For 0,
// 255, 0 shrunk to two pixels the first is (0 * 1 + 255 * 0.5) / 1.5 = 85.
double ExactAverage(const Image& src, int32_t tw, int32_t th, int32_t tx, int32_t ty, int c)
{
    const double rx = double(src.W) / tw, ry = double(src.H) / th;
    double sum = 0, area = 0;
    // The bound runs up to one row past the target pixel's far edge, so rounding in ry can't lose
    // a partly covered row. A row too many does no harm, as Cover gives it weight 0.
    for (int32_t y = static_cast<int32_t>(ty * ry); y < src.H && y < (ty + 1) * ry + 1; ++y) {
        const double cy = Cover(y, ty, ry);
        for (int32_t x = static_cast<int32_t>(tx * rx); x < src.W && x < (tx + 1) * rx + 1; ++x) {
            const double a = cy * Cover(x, tx, rx);
            sum += a * src.At(x, y, c);
            area += a;
        }
    }
    return sum / area;
}

// The second argument counts rows in order of arrival, not by place in the image: bottom-up, the
// last image row goes in first, with index 0. The sink must have been built with the matching
// direction.
void Feed(TTargetRowSink& sink, const Image& src, bool bottomUp)
{
    for (int32_t i = 0; i < src.H; ++i)
        sink.AddRow(src.Row(bottomUp ? src.H - 1 - i : i), i);
}

// Three bytes per pixel are assumed, so this holds for 24-bit bitmaps only.
uint8_t TargetAt(TBitmap& bmp, int32_t x, int32_t y, int c)
{
    return static_cast<const uint8_t*>(bmp.ScanLine(y))[x * 3 + c];
}

TEST(TargetRowSink, WorkedExamples)
{
    struct Case {
        std::vector<uint8_t> Row;
        int32_t TW;
        std::vector<uint8_t> Expected;
    };
    // Four to two averages pairs: (10 + 20) / 2 = 15 and (30 + 40) / 2 = 35. Three to two splits
    // the middle pixel, so both halves get 127.5 / 1.5 = 85.
    const Case cases[] = {
        {{10, 20, 30, 40}, 2, {15, 35}},
        {{0, 255, 0}, 2, {85, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Row.size() << " to " << c.TW);
        const Image src = GreyRows(2, c.Row);
        TBitmap target;
        // The two source rows are equal, so merging them into one leaves the horizontal result
        // unchanged.
        TTargetRowSink sink(target, clBlack, src.W, 2, c.TW, 1, false, 1);
        EXPECT_TRUE(sink.Averaging());
        Feed(sink, src, false);
        ASSERT_EQ(target.Width(), c.TW);
        ASSERT_EQ(target.Height(), 1);
        for (int32_t x = 0; x < c.TW; ++x)
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(TargetAt(target, x, 0, ch), c.Expected[x]) << "x " << x;
    }
}

// Every target pixel is the area average truncated, within one level for the
// 1/1024 rounding of the weights; rows arriving bottom-up land the same way.
TEST(TargetRowSink, MatchesTheExactAreaAverage)
{
    struct Case {
        int32_t SW, SH, TW, TH;
    };
    // The sizes mix whole ratios (64 to 16), fractional ones (97 to 13), sides that keep their
    // length (33 to 33) and a whole image reduced to one pixel.
    const Case cases[] = {{5, 5, 2, 2},    {10, 7, 3, 2},  {64, 48, 16, 12}, {97, 61, 13, 29},
                          {300, 7, 17, 6}, {1, 40, 1, 9},  {40, 1, 9, 1},    {33, 33, 33, 5},
                          {33, 33, 5, 33}, {100, 80, 1, 1}};
    for (const Case& c : cases) {
        for (bool bottomUp : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.SW << "x" << c.SH << " to " << c.TW << "x" << c.TH
                                            << (bottomUp ? " bottom-up" : " top-down"));
            const Image src = RandomImage(c.SW, c.SH, static_cast<uint32_t>(c.SW * 131 + c.SH));
            TBitmap target;
            TTargetRowSink sink(target, clFuchsia, c.SW, c.SH, c.TW, c.TH, false, bottomUp ? -1 : 1);
            Feed(sink, src, bottomUp);
            ASSERT_EQ(target.Width(), c.TW);
            ASSERT_EQ(target.Height(), c.TH);
            int worst = 0;
            for (int32_t y = 0; y < c.TH; ++y)
                for (int32_t x = 0; x < c.TW; ++x)
                    for (int ch = 0; ch < 3; ++ch) {
                        const double exact = ExactAverage(src, c.TW, c.TH, x, y, ch);
                        // The 1e-9 keeps an average that is whole in theory, but comes out as
                        // 84.9999999999 in floating point, from being floored one level too low.
                        const int diff = std::abs(int(TargetAt(target, x, y, ch)) - int(std::floor(exact + 1e-9)));
                        worst = std::max(worst, diff);
                    }
            EXPECT_LE(worst, 1);
        }
    }
}

TEST(TargetRowSink, UniformStaysUniform)
{
    // The ratios, 5.17 and about 5.2, are fractional. No tolerance is allowed: weights summing to
    // slightly less than one would truncate 201 to 200.
    const Image src = GreyRows(333, std::vector<uint8_t>(517, 201));
    TBitmap target;
    TTargetRowSink sink(target, clBlack, src.W, src.H, 100, 64, false, 1);
    Feed(sink, src, false);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(TargetAt(target, x, y, 1), 201) << x << "," << y;
}

TEST(TargetRowSink, DirectModeCopiesRows)
{
    const Image src = RandomImage(7, 5, 1);
    for (bool actual : {false, true}) {
        TBitmap target;
        // Two ways into direct mode: a target of the source's own size, or the actual-size flag,
        // which overrides the smaller 3 by 2 request.
        TTargetRowSink sink(target, clBlack, 7, 5, actual ? 3 : 7, actual ? 2 : 5, actual, 1);
        EXPECT_FALSE(sink.Averaging());
        Feed(sink, src, false);
        ASSERT_EQ(target.Width(), 7);
        ASSERT_EQ(target.Height(), 5);
        // 21 is 7 pixels of 3 bytes, which leaves any padding at the end of a scan line out of the
        // comparison.
        for (int32_t y = 0; y < 5; ++y)
            EXPECT_EQ(std::memcmp(target.ScanLine(y), src.Row(y), 21), 0) << "row " << y;
    }
}

// Rows never emitted keep the background; the target is 24 bits even when it
// was something else before.
TEST(TargetRowSink, UnreachedRowsKeepTheBackground)
{
    TBitmap target;
    target.SetPixelFormat(pf8bit);
    target.SetSize(3, 3);
    const Image src = RandomImage(40, 40, 2);
    // The colour holds blue in its high byte and red in its low one: 0x33 blue, 0x66 green, 0x99
    // red. At 40 to 10, four source rows complete one target row.
    TTargetRowSink sink(target, 0x00336699, 40, 40, 10, 10, false, 1);
    EXPECT_EQ(target.PixelFormat(), pf24bit);
    for (int32_t y = 0; y < 12; ++y) // three target rows
        sink.AddRow(src.Row(y), y);
    for (int32_t y = 3; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            EXPECT_EQ(TargetAt(target, x, y, 0), 0x33);
            EXPECT_EQ(TargetAt(target, x, y, 1), 0x66);
            EXPECT_EQ(TargetAt(target, x, y, 2), 0x99);
        }
}

// A side kept at one pixel while the other shrinks: each source pixel of the
// unshrunk side makes one target pixel, nothing lands outside the target, and
// stray rows past the source are dropped.
TEST(TargetRowSink, OneSideShrinkStaysInside)
{
    const Image tall = GreyRows(1000, {200});
    TBitmap target;
    TTargetRowSink sink(target, clBlack, 1, 1000, 1, 100, false, 1);
    Feed(sink, tall, false);
    // Valid indices run from 0 to 999, so these two lie just outside at either end.
    sink.AddRow(tall.Row(0), 1000);
    sink.AddRow(tall.Row(0), -1);
    for (int32_t y = 0; y < 100; ++y)
        EXPECT_EQ(TargetAt(target, 0, y, 0), 200);

    const Image wide = RandomImage(1000, 1, 3);
    // The bitmap still has the 1 by 100 size of the first sink; reading x up to 99 below relies on
    // this sink resizing it.
    TTargetRowSink wideSink(target, clBlack, 1000, 1, 100, 1, false, -1);
    Feed(wideSink, wide, true);
    for (int32_t x = 0; x < 100; ++x)
        EXPECT_NEAR(TargetAt(target, x, 0, 2), ExactAverage(wide, 100, 1, x, 0, 2), 1.0);
}

TEST(TargetRowSink, RefusesToEnlargeAndEmptySidesWriteNothing)
{
    TBitmap target;
    // One growing side is enough for a refusal: the width doubles here while the height shrinks.
    EXPECT_THROW(TTargetRowSink(target, clBlack, 10, 10, 20, 5, false, 1), EInvalidGraphicOperation);
    EXPECT_THROW(TTargetRowSink(target, clBlack, -1, 10, 1, 5, false, 1), EInvalidGraphicOperation);
    const Image src = RandomImage(10, 10, 4);
    // The full image is still fed, so the sink has to accept rows it has no room for. The other
    // side keeps the size asked for.
    for (auto [tw, th] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        TTargetRowSink sink(target, clBlack, 10, 10, tw, th, false, 1);
        Feed(sink, src, false);
        EXPECT_EQ(target.Width(), tw);
        EXPECT_EQ(target.Height(), th);
    }
}

} // namespace
