// Resampling, depth changes, dithering, grey scale, negative and palettes on
// small hand-worked images.
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"
#include "test_images.h"

namespace {

// Applies resampling, depth changes, dithering, grey scale, negative and palette blending in place
// to images small enough to work out by hand. Where the result depends on the source colours, a
// test copies the image first, since the operation overwrites it. Other tests compare indices or
// channels with literal values. Calls that should be refused are checked by their return value,
// and in places by the image staying as it was. Row 0 is the bottom row.
RGBQUAD Grey(BYTE v)
{
    RGBQUAD q = {v, v, v, 0};
    return q;
}

CRasterImage GreyImage(long w, long h, BYTE level)
{
    CRasterImage image(static_cast<DWORD>(w), static_cast<DWORD>(h), 24, 0);
    // At 24 bits one byte value fills blue, green and red alike, which gives a uniform grey.
    image.Clear(level);
    return image;
}

TEST(Resample, RefusalsAndIdentity)
{
    CRasterImage image(4, 2, 24, 0);
    FillPattern(image);
    CRasterImage original(image);
    EXPECT_TRUE(image.Resample(4, 2, 1));
    EXPECT_TRUE(SamePixels(image, original));
    EXPECT_FALSE(image.Resample(0, 10, 1));
    EXPECT_FALSE(image.Resample(10, -3, 1));
    // Two negative sizes multiply to a positive area, so a check on the product alone would let
    // them through.
    EXPECT_FALSE(image.Resample(-100000, -100000, 0));
    EXPECT_TRUE(SamePixels(image, original));
}

TEST(Resample, NearestTakesTheLeftAndLowerSource)
{
    for (long bpp : {8L, 24L}) {
        SCOPED_TRACE(bpp);
        CRasterImage image(4, 2, bpp, 0);
        FillPattern(image);
        // Copied before the alpha plane is added; only its colours are used below.
        CRasterImage original(image);
        image.AlphaCreate();
        image.AlphaSet(2, 0, 99);
        // Halving maps target x to source 2x, so target 1 reads column 2, where the alpha mark was
        // set. Of the two rows, row 0 is kept. Mode 1 picks single pixels; mode 0, used in later
        // tests, averages or interpolates.
        ASSERT_TRUE(image.Resample(2, 1, 1));
        ASSERT_EQ(image.GetWidth(), 2u);
        EXPECT_TRUE(SameColour(image.GetPixelColor(0, 0), original.GetPixelColor(0, 0)));
        EXPECT_TRUE(SameColour(image.GetPixelColor(1, 0), original.GetPixelColor(2, 0)));
        EXPECT_EQ(image.AlphaGet(1, 0), 99);
    }
}

TEST(Resample, AreaAveragingOfTwoByTwoBlocks)
{
    CRasterImage image(4, 4, 24, 0);
    // Block sums divided by 4000 (each pixel weighs 1000): 10,20,30,41 -> 25 (101 / 4 truncated).
    const BYTE values[4][4] = {{10, 20, 0, 0}, {30, 41, 0, 4}, {255, 255, 7, 7}, {255, 254, 7, 8}};
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 4; ++x)
            image.SetPixelColor(x, y, RGB(values[y][x], 0, 0));
    ASSERT_TRUE(image.Resample(2, 2, 0));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 25);
    // The other blocks truncate too: 4 / 4 = 1, 1019 / 4 = 254 and 29 / 4 = 7.
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbRed, 1);
    EXPECT_EQ(image.GetPixelColor(0, 1).rgbRed, 254);
    EXPECT_EQ(image.GetPixelColor(1, 1).rgbRed, 7);
}

TEST(Resample, HugeShrinkDoesNotOverflow)
{
    CRasterImage image = GreyImage(9000, 3, 255);
    ASSERT_TRUE(image.Resample(30, 1, 0));
    // Each target pixel averages 300 * 3 = 900 source pixels, a channel sum of 229500 before any
    // weighting. A wrapped sum would give a much darker value, while 254 leaves room for
    // truncation.
    for (long x = 0; x < 30; ++x)
        ASSERT_GE(image.GetPixelColor(x, 0).rgbRed, 254) << x;
}

TEST(Resample, BilinearBetweenNeighbours)
{
    CRasterImage image(2, 1, 24, 0);
    image.SetPixelColor(0, 0, RGB(0, 100, 200));
    image.SetPixelColor(1, 0, RGB(100, 200, 0));
    ASSERT_TRUE(image.Resample(4, 1, 0)); // growing: bilinear
    // xs = 0.5: columns at 0, 0.5, 1, 1.5 (the last clamps to the edge).
    const BYTE red[4] = {0, 50, 100, 100};
    for (long x = 0; x < 4; ++x)
        EXPECT_EQ(image.GetPixelColor(x, 0).rgbRed, red[x]) << x;
    // Column 1 lies halfway, so blue is (200 + 0) / 2 = 100 while red rises to 50.
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbBlue, 100);
}

TEST(Resample, CancelKeepsWhatIsDone)
{
    CRasterImage image = GreyImage(20, 20, 9);
    image.SetEscape(1);
    // Cancelling is not a failure here: the call returns true and the image already has its new
    // size. The pixel values are left unchecked.
    EXPECT_TRUE(image.Resample(10, 10, 1));
    EXPECT_EQ(image.GetWidth(), 10u);
}

TEST(Depth, DecreaseToTheStandardPalette)
{
    CRasterImage image(2, 1, 24, 0);
    image.SetPixelColor(0, 0, RGB(255, 0, 0));
    image.SetPixelColor(1, 0, RGB(254, 0, 0));
    ASSERT_TRUE(image.DecreaseBpp(8, false));
    EXPECT_EQ(image.GetBpp(), 8);
    // The palette holds both reds, one level apart, so a search that settles for a near match
    // would give both pixels the same index.
    EXPECT_EQ(image.GetPixelIndex(0, 0), 249); // FF0000, not FE0000 at 40
    EXPECT_EQ(image.GetPixelIndex(1, 0), 40);

    CRasterImage four(1, 1, 24, 0);
    four.SetPixelColor(0, 0, RGB(255, 0, 0));
    ASSERT_TRUE(four.DecreaseBpp(4, false));
    EXPECT_EQ(four.GetPixelIndex(0, 0), 9);

    CRasterImage refused(1, 1, 4, 0);
    // Raising the depth is refused, while asking for the present depth succeeds. Below, 2 bits is
    // not an accepted target and the image stays at 24.
    EXPECT_FALSE(refused.DecreaseBpp(8, false));
    EXPECT_TRUE(refused.DecreaseBpp(4, false));
    CRasterImage deep(1, 1, 24, 0);
    EXPECT_FALSE(deep.DecreaseBpp(2, false));
    EXPECT_EQ(deep.GetBpp(), 24);
}

TEST(Depth, ErrorDiffusionKeepsTheAverage)
{
    // A uniform grey 100 in black and white: 100/255 of the pixels white, give or take.
    for (long bpp : {24L, 8L}) {
        SCOPED_TRACE(bpp);
        CRasterImage image(64, 64, bpp, 0);
        if (bpp == 8)
            image.SetGrayPalette();
        for (long y = 0; y < 64; ++y)
            for (long x = 0; x < 64; ++x)
                image.SetPixelColor(x, y, Grey(100));
        image.AlphaCreate();
        ASSERT_TRUE(image.DecreaseBpp(1, true));
        EXPECT_EQ(image.GetBpp(), 1);
        EXPECT_TRUE(image.HasAlpha());
        long white = 0;
        for (long y = 0; y < 64; ++y)
            for (long x = 0; x < 64; ++x)
                white += image.GetPixelIndex(x, y);
        // Index 1 is white, so the sum of indices counts white pixels. The target is 409600 / 255
        // = 1606, with a tolerance of 4096 / 20 = 204.
        EXPECT_NEAR(white, 64 * 64 * 100 / 255, 64 * 64 / 20);
    }
}

TEST(Depth, IncreaseKeepsColours)
{
    for (long from : {1L, 4L, 8L}) {
        for (DWORD to : {4u, 8u, 24u}) {
            // Leaves the six real increases: 1 to 4, 8 and 24, 4 to 8 and 24, and 8 to 24.
            if (to <= static_cast<DWORD>(from))
                continue;
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            // Seven pixels end partway through a byte at both 1 and 4 bits, which exercises the
            // unpacking of the row's tail.
            CRasterImage image(7, 3, from, 0);
            FillPattern(image);
            CRasterImage original(image);
            ASSERT_TRUE(image.IncreaseBpp(to));
            EXPECT_EQ(image.GetBpp(), to);
            for (long y = 0; y < 3; ++y)
                for (long x = 0; x < 7; ++x)
                    ASSERT_TRUE(SameColour(image.GetPixelColor(x, y), original.GetPixelColor(x, y)));
        }
    }
    CRasterImage image(1, 1, 8, 0);
    EXPECT_FALSE(image.IncreaseBpp(4));
    EXPECT_FALSE(image.IncreaseBpp(16));
    EXPECT_TRUE(image.IncreaseBpp(8));
}

TEST(Dither, OrderedHalfGrey)
{
    // 128 gives level 8: the pixels whose matrix value is below 8.
    CRasterImage image = GreyImage(8, 8, 128);
    ASSERT_TRUE(image.Dither(1));
    ASSERT_EQ(image.GetBpp(), 1);
    // The 4 x 4 matrix repeats over the image. Pixel (2, 0) has value 2 and turns white; pixel (1,
    // 0) has value 8, which is not below 8, and stays black.
    const int matrix[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    for (long y = 0; y < 8; ++y)
        for (long x = 0; x < 8; ++x)
            ASSERT_EQ(image.GetPixelIndex(x, y), matrix[(y % 4) * 4 + x % 4] < 8 ? 1 : 0) << x << "," << y;
    EXPECT_EQ(image.GetPaletteColor(1).rgbRed, 255);
    EXPECT_EQ(image.GetPaletteColor(0).rgbRed, 0);

    CRasterImage white = GreyImage(4, 4, 255);
    ASSERT_TRUE(white.Dither(1));
    for (long x = 0; x < 4; ++x)
        EXPECT_EQ(white.GetPixelIndex(x, 2), 1);
}

TEST(Dither, ErrorDiffusionAlternatesOnHalfGrey)
{
    CRasterImage image = GreyImage(16, 4, 128);
    ASSERT_TRUE(image.Dither(0));
    // The first pixel falls to black, and the error it passes on lifts the next one to white, and
    // so on along the row.
    for (long x = 0; x < 16; ++x)
        EXPECT_EQ(image.GetPixelIndex(x, 0), x % 2) << x;
    CRasterImage one(3, 3, 1, 0);
    // An image already at 1 bit counts as done; one without pixels is refused.
    EXPECT_TRUE(one.Dither(0));
    CRasterImage empty;
    EXPECT_FALSE(empty.Dither(0));
}

TEST(Grey, IndexedImages)
{
    CRasterImage image(3, 1, 8, 0);
    image.SetPaletteIndex(0, 255, 0, 0); // grey 76
    image.SetPaletteIndex(1, 0, 255, 0); // grey 150
    image.SetPixelIndex(1, 0, 1);
    image.SetTransIndex(1);
    ASSERT_TRUE(image.GrayScale());
    EXPECT_TRUE(image.IsGrayScale());
    // The new palette is a grey ramp, so each pixel's index becomes the grey level of its old
    // colour.
    EXPECT_EQ(image.GetPixelIndex(0, 0), 76);
    EXPECT_EQ(image.GetPixelIndex(1, 0), 150);
    // The transparent index has to move with the pixels it marks, from 1 to 150, or another shade
    // would turn transparent.
    EXPECT_EQ(image.GetTransIndex(), 150);

    CRasterImage four(2, 1, 4, 0);
    four.SetPaletteIndex(3, 0, 0, 255); // grey 28
    four.SetPixelIndex(1, 0, 3);
    ASSERT_TRUE(four.GrayScale());
    EXPECT_EQ(four.GetBpp(), 8);
    EXPECT_EQ(four.GetPixelIndex(1, 0), 28);
    EXPECT_EQ(four.GetPixelColor(1, 0).rgbGreen, 28);
}

TEST(Negative, ByDepthAndSelection)
{
    CRasterImage ramp(4, 1, 8, 0);
    ramp.SetGrayPalette();
    for (long x = 0; x < 4; ++x)
        ramp.SetPixelIndex(x, 0, static_cast<BYTE>(x * 50));
    ASSERT_TRUE(ramp.Negative());
    // A grey image is inverted through its indices: 3 * 50 = 150 becomes 105. The coloured indexed
    // image below has its palette entries inverted instead, 10 becoming 245.
    EXPECT_EQ(ramp.GetPixelIndex(3, 0), 255 - 150);
    EXPECT_TRUE(ramp.IsGrayScale()); // the palette stays

    CRasterImage coloured(1, 1, 4, 0);
    coloured.SetPaletteIndex(0, 10, 20, 30);
    ASSERT_TRUE(coloured.Negative());
    EXPECT_EQ(coloured.GetPaletteColor(0).rgbRed, 245);

    CRasterImage rgb = GreyImage(4, 4, 10);
    // Right and bottom are exclusive, so the selection covers columns and rows 1 and 2. Pixel (2,
    // 2) is inside and (3, 3) is not.
    rgb.SelectionAddRect(RECT{1, 1, 3, 3});
    ASSERT_TRUE(rgb.Negative());
    EXPECT_EQ(rgb.GetPixelColor(1, 1).rgbRed, 245);
    EXPECT_EQ(rgb.GetPixelColor(2, 2).rgbBlue, 245);
    EXPECT_EQ(rgb.GetPixelColor(0, 0).rgbRed, 10);
    EXPECT_EQ(rgb.GetPixelColor(3, 3).rgbRed, 10);
}

TEST(Palette, BlendAndStandard)
{
    CRasterImage image(1, 1, 4, 0);
    image.SetStdPalette();
    // RGBQUAD lists blue first, so {0, 0, 255, 0} is pure red.
    EXPECT_TRUE(SameColour(image.GetPaletteColor(9), RGBQUAD{0, 0, 255, 0}));
    EXPECT_TRUE(SameColour(image.GetPaletteColor(7), RGBQUAD{0xC0, 0xC0, 0xC0, 0}));
    image.BlendPalette(RGB(255, 0, 0), 150); // as 100
    for (BYTE i = 0; i < 16; ++i)
        EXPECT_TRUE(SameColour(image.GetPaletteColor(i), RGBQUAD{0, 0, 255, 0})) << int(i);
    image.SetPaletteIndex(0, 100, 100, 100);
    image.BlendPalette(RGB(0, 0, 0), -20); // as 0: unchanged
    EXPECT_EQ(image.GetPaletteColor(0).rgbRed, 100);
    // Half of each: red goes from 100 to (100 + 0) / 2 = 50 and green to (100 + 200) / 2 = 150.
    image.BlendPalette(RGB(0, 200, 0), 50);
    EXPECT_EQ(image.GetPaletteColor(0).rgbRed, 50);
    EXPECT_EQ(image.GetPaletteColor(0).rgbGreen, 150);

    CRasterImage big(1, 1, 8, 0);
    big.SetStdPalette();
    // Every entry distinct; entry 40 is FE0000, 249 FF0000, 226 the first grey F2.
    for (int a = 0; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b)
            ASSERT_FALSE(SameColour(big.GetPaletteColor(static_cast<BYTE>(a)), big.GetPaletteColor(static_cast<BYTE>(b))));
    EXPECT_EQ(big.GetPaletteColor(40).rgbRed, 0xFE);
    EXPECT_EQ(big.GetPaletteColor(249).rgbRed, 0xFF);
    EXPECT_TRUE(SameColour(big.GetPaletteColor(226), Grey(0xF2)));
}

} // namespace
