// Test helpers of the image view: the oracle folder, netpbm pictures (with
// an alpha channel when the file has one) and their comparison with bitmaps.
#pragma once

#include "forms/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace viewer_test {

// A file in the folder that make_viewer_oracles.sh filled.
std::string OracleFile(const std::string& Name);

// Pixels in red, green, blue, alpha order, rows top-down; alpha 255 for
// files without one.
struct Rgba {
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Px;
    const uint8_t* At(int32_t X, int32_t Y) const { return &Px[(size_t(Y) * Width + X) * 4]; }
};

// A binary PPM (P6) or PAM (P7, RGB or RGB_ALPHA) of maxval 255; empty on
// any other file.
Rgba ReadNetpbm(const std::string& Path);

// The first pixel where a 24-bit bitmap differs from Expected, as "x,y: got
// r,g,b expected r,g,b", or its size when that differs; "" when they agree.
// Where Expected has alpha 0 the bitmap must hold TransparentRgb when
// CheckTransparent is set, else anything.
std::string FirstDifference(const TBitmap& Bitmap, const Rgba& Expected, uint32_t TransparentRgb = 0,
                            bool CheckTransparent = false);

} // namespace viewer_test
