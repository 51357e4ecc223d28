// What drawing puts on the device, apart from the drawing interface: sampling
// to the drawn size, transparency and alpha blending into a 24-bit buffer.
#include <vector>

#include <gtest/gtest.h>

#include "imagelib_private.h"
#include "imagelib/raster_image.h"
#include "test_images.h"

namespace {

// A device buffer of w x h pixels, bottom-up like a DIB section, all one grey.
struct Device {
    Device(long w, long h, BYTE fill) : width(w), height(h), stride((w * 3 + 3) & ~3L), bytes(stride * h, fill) {}
    // Pixel of device column x, device row y (from the top).
    RGBQUAD At(long x, long y) const
    {
        const BYTE* p = &bytes[(height - 1 - y) * stride + x * 3];
        return RGBQUAD{p[0], p[1], p[2], 0};
    }
    RasterComposeTarget Whole() { return {bytes.data(), stride, 0, 0, width, height}; }
    long width, height, stride;
    std::vector<BYTE> bytes;
};

TEST(Compose, TransparentIndexLeavesTheDestination)
{
    CRasterImage image(4, 2, 8, 0);
    image.SetPaletteIndex(0, 1, 2, 3);
    image.SetPaletteIndex(5, 200, 100, 50);
    image.SetPixelIndex(1, 0, 5);
    image.SetPixelIndex(3, 1, 5);
    image.SetTransIndex(0);
    Device device(4, 2, 77);
    RasterCompose(image, device.Whole(), 0, 0, 4, 2, false);
    for (long y = 0; y < 2; ++y) {
        for (long x = 0; x < 4; ++x) {
            // Device row 0 is the image's top row (y = 1).
            const bool drawn = image.GetPixelIndex(x, 1 - y) == 5;
            EXPECT_EQ(device.At(x, y).rgbRed, drawn ? 200 : 77) << x << "," << y;
        }
    }
}

TEST(Compose, AlphaBlending)
{
    struct Case {
        BYTE alpha;
        BYTE alphaMax;
        BYTE value;
        BYTE background;
        BYTE expected;
    };
    // a = alpha (alphaMax + 1) >> 8; channel = (v a + b (255 - a)) >> 8, or v when a is 255.
    const Case cases[] = {
        {128, 255, 255, 0, 127}, {128, 255, 200, 0, 100}, {255, 255, 9, 200, 9},
        {0, 255, 9, 200, 200},   {255, 127, 255, 0, 126}, {200, 100, 100, 50, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.alpha) << " " << int(c.alphaMax));
        CRasterImage image(2, 2, 24, 0);
        image.Clear(c.value);
        image.AlphaCreate();
        image.AlphaSet(c.alpha);
        image.AlphaSetMax(c.alphaMax);
        Device device(2, 2, c.background);
        RasterCompose(image, device.Whole(), 0, 0, 2, 2, false);
        EXPECT_EQ(device.At(1, 1).rgbGreen, c.expected);
    }
}

TEST(Compose, PaletteAlpha)
{
    CRasterImage image(1, 1, 1, 0);
    image.SetPaletteIndex(0, 255, 255, 255, 127); // a = 255 (127 + 1) >> 8 = 127
    image.AlphaPaletteEnable();
    Device device(1, 1, 0);
    RasterCompose(image, device.Whole(), 0, 0, 1, 1, false);
    EXPECT_EQ(device.At(0, 0).rgbRed, (255 * 127) >> 8);
}

TEST(Compose, ScaledSampling)
{
    // 2 x 2 drawn at 4 x 4: each pixel covers 2 x 2 device pixels.
    CRasterImage image(2, 2, 24, 0);
    image.SetPixelColor(0, 1, RGB(10, 0, 0)); // top-left
    image.SetPixelColor(1, 1, RGB(20, 0, 0));
    image.SetPixelColor(0, 0, RGB(30, 0, 0));
    image.SetPixelColor(1, 0, RGB(40, 0, 0));
    image.AlphaCreate();
    image.AlphaSet(255);
    Device device(6, 6, 0);
    RasterCompose(image, device.Whole(), 1, 1, 4, 4, false);
    const BYTE expected[6][6] = {{0, 0, 0, 0, 0, 0},     {0, 10, 10, 20, 20, 0}, {0, 10, 10, 20, 20, 0},
                                 {0, 30, 30, 40, 40, 0}, {0, 30, 30, 40, 40, 0}, {0, 0, 0, 0, 0, 0}};
    for (long y = 0; y < 6; ++y)
        for (long x = 0; x < 6; ++x)
            EXPECT_EQ(device.At(x, y).rgbRed, expected[y][x]) << x << "," << y;
}

TEST(Compose, OnlyTheTargetRectangle)
{
    // The buffer covers device pixels (2, 1) to (3, 2) of an image drawn at (0, 0).
    CRasterImage image(4, 4, 24, 0);
    FillPattern(image);
    std::vector<BYTE> bytes(8 * 2, 0);
    RasterComposeTarget target = {bytes.data(), 8, 2, 1, 2, 2};
    RasterCompose(image, target, 0, 0, 4, 4, true);
    // Bottom buffer row is device row 2, i.e. image row 1 from the bottom.
    EXPECT_EQ(bytes[2], image.GetPixelColor(2, 1).rgbRed);
    EXPECT_EQ(bytes[8 + 3 + 2], image.GetPixelColor(3, 2).rgbRed);
}

} // namespace
