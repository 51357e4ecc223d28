// Small 24-bit bitmaps for the wallpaper's tests.
#pragma once

#include "forms/bitmap.h"

#include <array>
#include <cstdint>
#include <functional>

namespace wallpaper_test {

using Bgr = std::array<uint8_t, 3>; // blue, green, red

// A Width x Height 24-bit bitmap whose pixel (x, y) is Pixel(x, y).
void MakeBitmap(TBitmap& Bitmap, int32_t Width, int32_t Height, const std::function<Bgr(int32_t, int32_t)>& Pixel);
// The same with one colour.
void MakeSolid(TBitmap& Bitmap, int32_t Width, int32_t Height, Bgr Colour);
Bgr At(const TBitmap& Bitmap, int32_t X, int32_t Y);

} // namespace wallpaper_test
