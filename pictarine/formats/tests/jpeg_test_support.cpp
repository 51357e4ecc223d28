// Test helpers for the JPEG class.
#include "jpeg_test_support.h"

namespace jpeg_test {

// Builds oracle paths and reads single pixels as red, green, blue, so that CountDifferences can
// set a decoded bitmap against a PNM through BitmapRGB.
std::string OracleFile(const std::string& Name)
{
    return std::string(JPEG_ORACLE_DIR) + "/" + Name;
}

void BitmapRGB(const TBitmap& Bmp, int32_t x, int32_t y, uint8_t Rgb[3])
{
    const auto* row = static_cast<const uint8_t*>(Bmp.ScanLine(y));
    if (Bmp.PixelFormat() == pf8bit) {
        const RGBQUAD c = Bmp.ColorTable().at(row[x]);
        Rgb[0] = c.rgbRed;
        Rgb[1] = c.rgbGreen;
        Rgb[2] = c.rgbBlue;
        return;
    }
    // 24-bit rows hold blue first, so pixel 1 has its red at byte 5.
    Rgb[0] = row[3 * x + 2];
    Rgb[1] = row[3 * x + 1];
    Rgb[2] = row[3 * x + 0];
}

int64_t CountDifferences(const TBitmap& Bmp, const testsupport::Pnm& Expected)
{
    // -1 keeps a size mismatch apart from 0, which means equal pixels.
    if (Bmp.Width() != Expected.Width || Bmp.Height() != Expected.Height)
        return -1;
    int64_t diffs = 0;
    for (int32_t y = 0; y < Expected.Height; ++y)
        for (int32_t x = 0; x < Expected.Width; ++x) {
            uint8_t rgb[3];
            BitmapRGB(Bmp, x, y, rgb);
            for (int c = 0; c < 3; ++c)
                if (rgb[c] != Expected.At(x, y, Expected.Channels == 1 ? 0 : c)) {
                    ++diffs;
                    // A pixel counts once, however many channels differ.
                    break;
                }
        }
    return diffs;
}

} // namespace jpeg_test
