// Test helpers for the JPEG class: the oracle folder, PNM reading, and
// comparing a decoded bitmap with an oracle's PNM.
#pragma once

#include "forms/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jpeg_test {

// The folder that make_jpeg_oracles.sh filled.
std::string OracleDir();
std::string OracleFile(const std::string& Name);

// A binary PGM (1 channel) or PPM (3 channels, red first), maxval 255.
struct Pnm {
    int32_t Width = 0, Height = 0, Channels = 0;
    std::vector<uint8_t> Px;
    uint8_t At(int32_t x, int32_t y, int c) const { return Px[(size_t(y) * Width + x) * Channels + c]; }
};
Pnm ReadPnm(const std::string& Path);

// Red, green, blue of pixel (x, y) of a 24-bit or 8-bit bitmap.
void BitmapRGB(const TBitmap& Bmp, int32_t x, int32_t y, uint8_t Rgb[3]);

// Counts the pixels where Bmp differs from the PNM (grey PNMs compare with
// all three channels of the bitmap); sizes must match.
int64_t CountDifferences(const TBitmap& Bmp, const Pnm& Expected);

std::vector<uint8_t> ReadFileBytes(const std::string& Path);

} // namespace jpeg_test
