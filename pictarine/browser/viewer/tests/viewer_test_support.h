// Test helpers of the image view: the oracle folder, and pictures the oracle
// tools wrote compared with bitmaps.
#pragma once

#include "forms/bitmap.h"

#include "testsupport/pnm.h"

#include <cstdint>
#include <string>

namespace viewer_test {

using testsupport::Pnm;
using testsupport::ReadPnm;

// A file in the folder that make_viewer_oracles.sh filled.
std::string OracleFile(const std::string& Name);

// A pixel of a PPM or PAM as 0xBBGGRR, and its alpha (255 without one).
uint32_t RgbOf(const Pnm& Image, int32_t X, int32_t Y);
uint8_t AlphaOf(const Pnm& Image, int32_t X, int32_t Y);

// The first pixel where a 24-bit bitmap differs from Expected, as "x,y: got
// r,g,b expected r,g,b", or its size when that differs; "" when they agree.
// Where Expected has alpha 0 the bitmap must hold TransparentRgb when
// CheckTransparent is set, else anything.
std::string FirstDifference(const TBitmap& Bitmap, const Pnm& Expected, uint32_t TransparentRgb = 0,
                            bool CheckTransparent = false);

} // namespace viewer_test
