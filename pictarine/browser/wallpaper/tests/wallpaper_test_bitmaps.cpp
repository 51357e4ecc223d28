// Small 24-bit bitmaps for the wallpaper's tests.
#include "wallpaper_test_bitmaps.h"

namespace wallpaper_test {

// Fills and reads 24-bit bitmaps by raw row bytes, three per pixel in blue, green, red order, with
// coordinates that the caller must keep inside the bitmap.
void MakeBitmap(TBitmap& Bitmap, int32_t Width, int32_t Height, const std::function<Bgr(int32_t, int32_t)>& Pixel)
{
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(Width, Height);
    for (int32_t y = 0; y < Height; ++y) {
        // Asking for each row's address avoids assuming how rows are padded or in which direction
        // they are stored.
        auto* row = static_cast<uint8_t*>(Bitmap.ScanLine(y));
        for (int32_t x = 0; x < Width; ++x) {
            const Bgr p = Pixel(x, y);
            row[3 * x] = p[0];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[2];
        }
    }
}

void MakeSolid(TBitmap& Bitmap, int32_t Width, int32_t Height, Bgr Colour)
{
    MakeBitmap(Bitmap, Width, Height, [Colour](int32_t, int32_t) { return Colour; });
}

Bgr At(const TBitmap& Bitmap, int32_t X, int32_t Y)
{
    const auto* row = static_cast<const uint8_t*>(Bitmap.ScanLine(Y));
    return {row[3 * X], row[3 * X + 1], row[3 * X + 2]};
}

} // namespace wallpaper_test
