// Test helpers for the image input: the oracle tools' PNM files as pixels,
// bitmaps made from them, and the reference pipeline of the thumbnail loader written
// from its definition (2-D area sums, plain 4-neighbour sharpening).
#pragma once

#include "forms/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imageio_test {

// The folder that make_imageio_oracles.sh filled, and a file in it.
std::string OracleFile(const std::string& Name);

// Pixels in blue, green, red order, rows top-down, no padding.
struct Bgr {
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Px;
    uint8_t At(int32_t x, int32_t y, int c) const { return Px[(size_t(y) * Width + x) * 3 + c]; }
    uint8_t& At(int32_t x, int32_t y, int c) { return Px[(size_t(y) * Width + x) * 3 + c]; }
};

// A binary PGM or PPM of maxval 255; grey gives three equal channels.
Bgr ReadPnm(const std::string& Path);
Bgr FromBitmap(const TBitmap& Bitmap); // any pixel format
void ToBitmap(const Bgr& Image, TBitmap& Bitmap); // 24 bits
Bgr RandomImage(int32_t Width, int32_t Height, uint32_t Seed);

// The block mean of each Factor x Factor block (truncated), over the whole
// blocks; a side shorter than Factor is one block of what it has.
Bgr ReferenceShrink(const Bgr& Source, int Factor);
// The area average by 1/1024 weights: each destination pixel is the sum of
// its source pixels' shares (column share x row share) divided by the sum of
// the shares, truncated. Copies when nothing shrinks.
Bgr ReferenceResample(const Bgr& Source, int32_t NewWidth, int32_t NewHeight);
// (8 C - U - D - L - R) div 4 on the inner pixels, clamped to 0..255.
Bgr ReferenceSharpen(const Bgr& Source);

// The largest difference of any channel; -1 when the sizes differ.
int MaxDifference(const Bgr& A, const Bgr& B);

} // namespace imageio_test
