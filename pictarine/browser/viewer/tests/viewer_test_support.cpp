// Pixel comparison with the oracle tools' pictures for the image view's tests.
#include "viewer_test_support.h"

#include "forms/colors.h"

#include <cstdio>

namespace viewer_test {

std::string OracleFile(const std::string& Name)
{
    return std::string(VIEWER_ORACLE_DIR) + "/" + Name;
}

uint32_t RgbOf(const Pnm& Image, int32_t X, int32_t Y)
{
    // Grey pictures have no second or third channel to read, so the one value fills all three
    // bytes: grey 0x40 becomes 0x404040.
    if (Image.Channels < 3) {
        const uint8_t grey = Image.At(X, Y, 0);
        return grey | (grey << 8) | (grey << 16);
    }
    // Red goes in the lowest byte, the order that ColorRed, ColorGreen and ColorBlue take apart in
    // FirstDifference: 255,128,0 becomes 0x0080FF.
    return Image.At(X, Y, 0) | (Image.At(X, Y, 1) << 8) | (Image.At(X, Y, 2) << 16);
}

uint8_t AlphaOf(const Pnm& Image, int32_t X, int32_t Y)
{
    return Image.Channels == 4 ? Image.At(X, Y, 3) : 255;
}

std::string FirstDifference(const TBitmap& Bitmap, const Pnm& Expected, uint32_t TransparentRgb,
                            bool CheckTransparent)
{
    // Sizes must match before the loops run, since these take their bounds from Expected and would
    // read past a smaller Bitmap.
    if (Bitmap.Width() != Expected.Width || Bitmap.Height() != Expected.Height)
        return "size " + std::to_string(Bitmap.Width()) + "x" + std::to_string(Bitmap.Height()) + ", expected "
            + std::to_string(Expected.Width) + "x" + std::to_string(Expected.Height);
    for (int32_t y = 0; y < Expected.Height; ++y) {
        const auto* row = static_cast<const uint8_t*>(Bitmap.ScanLine(y));
        for (int32_t x = 0; x < Expected.Width; ++x) {
            uint32_t want = RgbOf(Expected, x, y);
            if (AlphaOf(Expected, x, y) == 0) {
                if (!CheckTransparent)
                    continue;
                want = TransparentRgb;
            }
            // The row holds three bytes a pixel in blue, green, red order, so they are swapped
            // here to match RgbOf; a bitmap in another pixel format would be misread.
            const uint32_t got = row[x * 3 + 2] | (row[x * 3 + 1] << 8) | (row[x * 3] << 16);
            if (got != want) {
                char text[120];
                std::snprintf(text, sizeof text, "%d,%d: got %d,%d,%d expected %d,%d,%d", x, y, ColorRed(got),
                              ColorGreen(got), ColorBlue(got), ColorRed(want), ColorGreen(want), ColorBlue(want));
                return text;
            }
        }
    }
    return "";
}

} // namespace viewer_test
