// TBitmap: sizes, fill colour, pixel formats and their row layouts, row
// access, conversion and copying. Expected pixels come from the documented
// row layouts of device-independent bitmaps.
#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Bgr = std::array<uint8_t, 3>;

// Pixel x of row y as blue, green, red, through a 24-bit copy of the bitmap.
Bgr PixelAt(const TBitmap& bmp, int32_t x, int32_t y)
{
    // PixelAt converts a copy because SetPixelFormat rewrites the storage, and the tests go on to
    // read the bitmap in its own format.
    TBitmap copy;
    copy.Assign(&bmp);
    copy.SetPixelFormat(pf24bit);
    const auto* row = static_cast<const uint8_t*>(copy.ScanLine(y));
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
}

// StrideFor5 is the bytes of a row five pixels wide, rounded up to a multiple of four: at 24 bits
// 5 * 3 = 15 becomes 16, at 16 bits 10 becomes 12, and at 4 bits 20 bits need 3 bytes and become
// 4.
struct FormatCase {
    TPixelFormat Format;
    int Bits;
    int32_t StrideFor5;
};

// pfDevice is expected to be stored exactly like pf24bit, and pf15bit takes up a full 16 bits per
// pixel.
const FormatCase kFormats[] = {
    {pf1bit, 1, 4},   {pf4bit, 4, 4},   {pf8bit, 8, 8},   {pf15bit, 16, 12},
    {pf16bit, 16, 12}, {pf24bit, 24, 16}, {pf32bit, 32, 20}, {pfDevice, 24, 16},
};

} // namespace

TEST(Bitmap, PixelFormatCodesAreTheFrameworkOnes)
{
    // Code that stores or passes the format as a number relies on these.
    const TPixelFormat order[] = {pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom};
    // The position in the array is the expected code, from pfDevice as 0 to pfCustom as 8, so
    // inserting or moving an enumerator fails here.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(static_cast<int>(order[i]), i);
}

TEST(Bitmap, NewBitmapIsEmptyAndHasNoRows)
{
    TBitmap bmp;
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_THROW(bmp.ScanLine(0), EInvalidGraphicOperation);
    // A width without a height still counts as empty, as there is no row to hold pixels.
    bmp.SetSize(3, 0);
    EXPECT_TRUE(bmp.Empty());
}

TEST(Bitmap, EveryFormatHasPaddedRowsAndFillsWithTheFillColour)
{
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.Bits);
        // No colour table is set here, so the indexed formats must come with one that holds pure
        // white and pure black. Both colours also survive the conversion in PixelAt exactly at
        // every depth.
        for (TColor fill : {clWhite, clBlack}) {
            TBitmap bmp;
            bmp.SetPixelFormat(c.Format);
            bmp.SetFillColor(fill);
            bmp.SetSize(5, 3);
            EXPECT_EQ(TBitmap::BitsPerPixel(c.Format), c.Bits);
            EXPECT_EQ(bmp.StrideBytes(), c.StrideFor5);
            // The signed distance matters: row 1 must lie after row 0 in memory, so code may step
            // down the image by adding the stride.
            EXPECT_EQ(static_cast<uint8_t*>(bmp.ScanLine(1)) - static_cast<uint8_t*>(bmp.ScanLine(0)),
                      c.StrideFor5);
            const uint8_t v = fill == clWhite ? 255 : 0;
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < 5; ++x)
                    ASSERT_EQ(PixelAt(bmp, x, y), (Bgr{v, v, v})) << x << "," << y;
        }
    }
}

TEST(Bitmap, ScanLineRefusesRowsOutsideTheImage)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(4, 2);
    EXPECT_NO_THROW(bmp.ScanLine(1));
    // With two rows the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int32_t row : {-1, 2, 1000000}) {
        try {
            bmp.ScanLine(row);
            FAIL() << row;
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), "Scan line index out of range");
        }
    }
}

TEST(Bitmap, GrowingKeepsPixelsInsideAndFillsTheRest)
{
    // 1-bit rows share bytes between kept and new pixels; 24-bit rows do not.
    for (TPixelFormat f : {pf1bit, pf4bit, pf24bit}) {
        TBitmap bmp;
        bmp.SetPixelFormat(f);
        bmp.SetFillColor(clBlack);
        bmp.SetSize(5, 2);
        // A new fill colour must not repaint existing pixels; it applies only to the area the next
        // SetSize adds. The ten black pixels therefore stay black and the rest of 13 x 3 turns
        // white. At 4 bits, kept pixel 4 and new pixel 5 are the two halves of byte 2.
        bmp.SetFillColor(clWhite);
        bmp.SetSize(13, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 13; ++x) {
                const uint8_t v = (x < 5 && y < 2) ? 0 : 255;
                ASSERT_EQ(PixelAt(bmp, x, y), (Bgr{v, v, v})) << x << "," << y;
            }
        bmp.SetSize(2, 1); // shrinking keeps the top-left corner
        EXPECT_EQ(PixelAt(bmp, 1, 0), (Bgr{0, 0, 0}));
    }
}

TEST(Bitmap, EmptiedThenSizedBitmapIsAllFillColour)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(3, 3);
    // Going through 0 x 0 leaves nothing to keep, so the whole of the later 2 x 2 counts as new
    // area and takes the fill colour set in between.
    bmp.SetSize(0, 0);
    bmp.SetFillColor(0x00336699);
    bmp.SetSize(2, 2);
    EXPECT_EQ(PixelAt(bmp, 1, 1), (Bgr{0x33, 0x66, 0x99})); // TColor 0x00BBGGRR
}

TEST(Bitmap, ConversionToTwentyFourBitsFollowsEachRowLayout)
{
    struct Case {
        TPixelFormat Format;
        std::vector<uint8_t> Row; // two pixels in the documented layout
        Bgr First, Second;
    };
    // RGBQUAD stores blue, green, red, reserved, so the entries read in the same order as Bgr. The
    // indexed cases share this table of three entries; index 7 in the 8-bit case lies beyond it.
    const std::vector<RGBQUAD> colors = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
    const Case cases[] = {
        {pf1bit, {0x40}, {10, 20, 30}, {40, 50, 60}},                 // MSB first: 0, 1
        {pf4bit, {0x21}, {70, 80, 90}, {40, 50, 60}},                 // high nibble first
        {pf8bit, {2, 7}, {70, 80, 90}, {0, 0, 0}},                    // index past the table: black
        {pf15bit, {0x00, 0x7C, 0xE0, 0x03}, {0, 0, 255}, {0, 255, 0}}, // 0x7C00 red, 0x03E0 green
        {pf16bit, {0x00, 0xF8, 0x1F, 0x00}, {0, 0, 255}, {255, 0, 0}}, // 0xF800 red, 0x001F blue
        {pf32bit, {1, 2, 3, 99, 4, 5, 6, 99}, {1, 2, 3}, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TBitmap::BitsPerPixel(c.Format));
        TBitmap bmp;
        bmp.SetPixelFormat(c.Format);
        if (TBitmap::BitsPerPixel(c.Format) <= 8)
            bmp.SetColorTable(colors);
        bmp.SetSize(2, 1);
        // Only the bytes that hold the two pixels are written; the row's padding stays as SetSize
        // left it.
        std::memcpy(bmp.ScanLine(0), c.Row.data(), c.Row.size());
        bmp.SetPixelFormat(pf24bit);
        EXPECT_EQ(bmp.PixelFormat(), pf24bit);
        // The row is asked for again after the conversion, because the pixels now take three bytes
        // each and the earlier storage no longer describes them.
        const auto* row = static_cast<const uint8_t*>(bmp.ScanLine(0));
        EXPECT_EQ((Bgr{row[0], row[1], row[2]}), c.First);
        EXPECT_EQ((Bgr{row[3], row[4], row[5]}), c.Second);
    }
}

TEST(Bitmap, IndexedBitmapsGainingDepthKeepIndexesAndColours)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf4bit);
    const std::vector<RGBQUAD> colors = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}};
    bmp.SetColorTable(colors);
    bmp.SetSize(3, 1);
    // The high nibble gives pixel 0 index 2 and the low nibble gives pixel 1 index 1. Going to 8
    // bits must spread them over two bytes unchanged, and keep the table at its three entries.
    static_cast<uint8_t*>(bmp.ScanLine(0))[0] = 0x21;
    bmp.SetPixelFormat(pf8bit);
    const auto* row = static_cast<const uint8_t*>(bmp.ScanLine(0));
    EXPECT_EQ(row[0], 2);
    EXPECT_EQ(row[1], 1);
    ASSERT_EQ(bmp.ColorTable().size(), 3u);
    EXPECT_EQ(bmp.ColorTable()[2].rgbRed, 3);
}

TEST(Bitmap, ReducingToAPaletteTakesTheNearestEntry)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(2, 1);
    auto* row = static_cast<uint8_t*>(bmp.ScanLine(0));
    const uint8_t px[6] = {250, 240, 245, 10, 0, 5}; // near white, near black
    std::memcpy(row, px, 6);
    // No table was given, so the conversion itself must supply black and white entries. The checks
    // compare colours through PixelAt and do not depend on which index each colour has.
    bmp.SetPixelFormat(pf1bit);
    EXPECT_EQ(PixelAt(bmp, 0, 0), (Bgr{255, 255, 255}));
    EXPECT_EQ(PixelAt(bmp, 1, 0), (Bgr{0, 0, 0}));
}

TEST(Bitmap, OversizedAndNegativeSizesAreRefusedAndLeaveTheBitmap)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(7, 5);
    const struct {
        // At 24 bits, 65500 x 65500 needs about 12.9 billion bytes, more than 32 bits can count.
        // 40000 x 10000 needs 1.2 billion, which would fit in an int32_t but must still be
        // refused.
        int32_t W, H;
    } cases[] = {{65500, 65500}, {INT32_MAX, 1}, {1, INT32_MAX}, {-1, 4}, {4, -1}, {40000, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        EXPECT_THROW(bmp.SetSize(c.W, c.H), EInvalidGraphic);
        // The size has to be checked before anything is changed, so a refused call leaves the old
        // width and height in place.
        EXPECT_EQ(bmp.Width(), 7);
        EXPECT_EQ(bmp.Height(), 5);
    }
    // 32-bit rows of a width near the limit overflow 32-bit arithmetic.
    bmp.SetPixelFormat(pf32bit);
    // 0x40000000 pixels of 4 bytes make a row of 2^32 bytes, which would wrap to 0 in 32 bits and
    // pass for a tiny image.
    EXPECT_THROW(bmp.SetSize(0x40000000, 2), EInvalidGraphic);
}

TEST(Bitmap, AssignMakesAnIndependentCopyOfFormatColoursAndPixels)
{
    TBitmap a;
    a.SetPixelFormat(pf8bit);
    const std::vector<RGBQUAD> colors = {{0, 0, 0, 0}, {9, 8, 7, 0}};
    a.SetColorTable(colors);
    a.SetSize(3, 2);
    static_cast<uint8_t*>(a.ScanLine(1))[2] = 1;
    TBitmap b;
    b.Assign(&a);
    EXPECT_EQ(b.PixelFormat(), pf8bit);
    EXPECT_EQ(b.Width(), 3);
    ASSERT_EQ(b.ColorTable().size(), 2u);
    EXPECT_EQ(static_cast<uint8_t*>(b.ScanLine(1))[2], 1);
    // Writing to the copy and then reading the source shows that the two do not share pixel
    // storage.
    static_cast<uint8_t*>(b.ScanLine(1))[2] = 0;
    EXPECT_EQ(static_cast<uint8_t*>(a.ScanLine(1))[2], 1);
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, ChangesFireOnChange)
{
    TBitmap bmp;
    int changes = 0;
    bmp.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &bmp);
        ++changes;
    };
    bmp.SetSize(2, 2);
    bmp.SetPixelFormat(pf8bit);
    // Each of the two calls reports once; a further notification from inside the conversion would
    // make the count three.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(bmp.Modified());
}

TEST(BitmapTransparency, TransparentColourIsTheBottomLeftPixelUnlessGiven)
{
    for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap b;
        b.SetPixelFormat(format);
        b.SetFillColor(clWhite);
        // Without pixels there is no bottom-left one to take the colour from, so clDefault comes
        // back.
        EXPECT_EQ(b.TransparentColor(), clDefault) << int(format); // empty
        b.SetSize(3, 2);
        b.SetFillColor(clBlack);
        b.SetSize(5, 2); // columns 3 and 4 black
        EXPECT_EQ(b.TransparentColor(), clWhite) << int(format);
        // The mask has one byte per pixel, 1 where the pixel has the transparent colour, row after
        // row without padding: 5 x 2 gives ten bytes.
        EXPECT_EQ(b.TransparentMask(), (std::vector<uint8_t>{1, 1, 1, 0, 0, 1, 1, 1, 0, 0})) << int(format);
        b.SetTransparentColor(clBlack);
        EXPECT_EQ(b.TransparentColor(), clBlack) << int(format);
        EXPECT_EQ(b.TransparentMask(), (std::vector<uint8_t>{0, 0, 0, 1, 1, 0, 0, 0, 1, 1})) << int(format);
        // clDefault withdraws the explicit colour, and the bottom-left pixel decides again.
        b.SetTransparentColor(clDefault);
        EXPECT_EQ(b.TransparentColor(), clWhite) << int(format);
    }
}
