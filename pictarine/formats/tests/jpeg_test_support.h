// Test helpers for the JPEG class: the oracle folder and comparing a decoded
// bitmap with an oracle's PNM.
#pragma once

#include "forms/bitmap.h"
#include "testsupport/pnm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jpeg_test {

// A file in the folder that make_jpeg_oracles.sh filled.
std::string OracleFile(const std::string& Name);

// Red, green, blue of pixel (x, y) of a 24-bit or 8-bit bitmap.
void BitmapRGB(const TBitmap& Bmp, int32_t x, int32_t y, uint8_t Rgb[3]);

// Counts the pixels where Bmp differs from the PNM (grey PNMs compare with
// all three channels of the bitmap); sizes must match.
int64_t CountDifferences(const TBitmap& Bmp, const testsupport::Pnm& Expected);

} // namespace jpeg_test
