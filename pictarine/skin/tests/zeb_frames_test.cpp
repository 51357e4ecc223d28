// Frames and quarter turns of skin bitmaps in every pixel format: which
// pixels a frame takes, and turns that give back what they started from.
#include "skin/zeb_frames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Every pixel as a number in the bitmap's own format (an index, or the
// pixel's bytes), rows from the top.
std::vector<uint32_t> Values(const TBitmap& b)
{
    const int bits = TBitmap::BitsPerPixel(b.PixelFormat());
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < b.Height(); ++y) {
        const auto* row = static_cast<const uint8_t*>(b.ScanLine(y));
        for (int32_t x = 0; x < b.Width(); ++x) {
            if (bits == 1) {
                v.push_back((row[x / 8] >> (7 - x % 8)) & 1);
            } else if (bits == 4) {
                v.push_back(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
            } else {
                uint32_t p = 0;
                std::memcpy(&p, row + x * (bits / 8), static_cast<size_t>(bits / 8));
                v.push_back(p);
            }
        }
    }
    return v;
}

// A W x H bitmap of the format with random pixels (all bytes of a row, the
// padding too, so that a turn that reads padding shows).
void Random(TBitmap& b, TPixelFormat f, int32_t w, int32_t h, uint32_t seed)
{
    std::mt19937 random(seed);
    b.SetPixelFormat(f);
    b.SetSize(w, h);
    for (int32_t y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(b.ScanLine(y));
        for (int32_t i = 0; i < b.StrideBytes(); ++i)
            row[i] = static_cast<uint8_t>(random());
    }
}

const TPixelFormat kFormats[] = {pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit};

TEST(ExtractFrameTest, TakesFrameIndexOfCountFromTheLeft)
{
    for (TPixelFormat f : kFormats) {
        SCOPED_TRACE(TBitmap::BitsPerPixel(f));
        TBitmap strip;
        Random(strip, f, 20, 3, 1); // 20 = 3 x 6 + 2: frames 6 wide, 2 columns left over
        const std::vector<uint32_t> all = Values(strip);
        struct Case {
            int count, index, x, w;
        } cases[] = {
            {3, 1, 0, 6}, {3, 2, 6, 6}, {3, 3, 12, 6}, // the last ends at 20 - 20 mod 3
            {1, 1, 0, 20},                             // the whole strip
            {3, 0, 0, 6}, {3, 9, 12, 6},               // the index is clamped
            {0, 1, 0, 20}, {-2, 5, 0, 20},             // a count below 1: the whole strip
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
            TBitmap frame;
            ExtractFrame(strip, frame, c.count, c.index);
            ASSERT_EQ(frame.Width(), c.w);
            ASSERT_EQ(frame.Height(), 3);
            EXPECT_EQ(frame.PixelFormat(), f);
            std::vector<uint32_t> want;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < c.w; ++x)
                    want.push_back(all[static_cast<size_t>(y * 20 + c.x + x)]);
            EXPECT_EQ(Values(frame), want);
        }
        // Frames narrower than a pixel: an empty bitmap.
        TBitmap none;
        ExtractFrame(strip, none, 21, 4);
        EXPECT_TRUE(none.Empty());
    }
}

TEST(ExtractFrameTest, KeepsTheColourTableAndTransparency)
{
    TBitmap strip;
    Random(strip, pf1bit, 14, 9, 2);
    const RGBQUAD colors[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};
    strip.SetColorTable(colors, 2);
    strip.SetTransparent(true);
    strip.SetTransparentColor(clBlue);
    TBitmap frame;
    ExtractFrame(strip, frame, 2, 2);
    ASSERT_EQ(frame.ColorTable().size(), 2u);
    EXPECT_EQ(frame.ColorTable()[1].rgbBlue, 255);
    EXPECT_TRUE(frame.Transparent());
    EXPECT_EQ(frame.TransparentColor(), clBlue);
    // Into itself.
    ExtractFrame(strip, strip, 2, 1);
    EXPECT_EQ(strip.Width(), 7);
}

TEST(Rotate, LeftThenRightAndFourTurnsGiveBackTheBitmap)
{
    for (TPixelFormat f : kFormats) {
        SCOPED_TRACE(TBitmap::BitsPerPixel(f));
        TBitmap b;
        Random(b, f, 13, 5, 3);
        const std::vector<uint32_t> start = Values(b);
        RotateBitmapLeft(b);
        ASSERT_EQ(b.Width(), 5);
        ASSERT_EQ(b.Height(), 13);
        RotateBitmapRight(b);
        EXPECT_EQ(Values(b), start);
        for (int i = 0; i < 4; ++i)
            RotateBitmapRight(b);
        EXPECT_EQ(Values(b), start);
        RotateBitmapLeft(b);
        RotateBitmapLeft(b);
        RotateBitmapRight(b);
        RotateBitmapRight(b);
        EXPECT_EQ(Values(b), start);
    }
}

TEST(Rotate, AQuarterLeftPutsTheTopRightCornerTopLeft)
{
    TBitmap b;
    Random(b, pf8bit, 4, 3, 4);
    const std::vector<uint32_t> v = Values(b);
    RotateBitmapLeft(b);
    // (x, y) -> (y, W-1-x): the top-right pixel (3, 0) goes to (0, 0), the
    // bottom-left (0, 2) to (2, 3).
    const std::vector<uint32_t> r = Values(b);
    EXPECT_EQ(r[0], v[3]);
    EXPECT_EQ(r[3 * 3 + 2], v[2 * 4 + 0]);
    // Two quarters left: a half turn, the bottom-right pixel top-left.
    RotateBitmapLeft(b);
    EXPECT_EQ(Values(b)[0], v[2 * 4 + 3]);
    // (x, y) -> (H-1-y, x): a quarter right of the start puts its
    // bottom-left pixel (0, 2) top-left.
    RotateBitmapLeft(b);
    RotateBitmapLeft(b);
    RotateBitmapRight(b);
    EXPECT_EQ(Values(b)[0], v[2 * 4 + 0]);
}

TEST(Rotate, EmptyBitmapsStayEmpty)
{
    TBitmap b;
    RotateBitmapLeft(b);
    RotateBitmapRight(b);
    EXPECT_TRUE(b.Empty());
}

} // namespace
