// Private: row conversions between the bitmap's pixel formats.
#pragma once

#include "forms/bitmap.h"

#include <cstdint>
#include <vector>

namespace bitmap_pixels {

// Colour table for a newly indexed bitmap: black and white, the 16 VGA
// colours, or a 6x6x6 cube with a grey ramp.
std::vector<RGBQUAD> DefaultColorTable(TPixelFormat Format);

uint8_t NearestIndex(const std::vector<RGBQUAD>& Colors, uint8_t Red, uint8_t Green, uint8_t Blue);

inline uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
inline uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

inline uint8_t GetIndex(const uint8_t* row, int bits, int32_t x)
{
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return row[x];
    }
}

inline void SetIndex(uint8_t* row, int bits, int32_t x, uint8_t index)
{
    switch (bits) {
    case 1: {
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<uint8_t>((row[x >> 3] & ~mask) | ((index & 1) ? mask : 0));
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
        else
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0x0F) | (index << 4));
        break;
    default: row[x] = index; break;
    }
}

// Width pixels of Src in Format to blue, green, red bytes. Indexes past the
// colour table give black.
void RowToBGR24(const uint8_t* Src, TPixelFormat Format, const std::vector<RGBQUAD>& Colors, int32_t Width,
                uint8_t* Dst);
// Width blue, green, red pixels into a row of Format (indexed formats take
// the nearest entry of Colors).
void RowFromBGR24(const uint8_t* Bgr, int32_t Width, TPixelFormat Format, const std::vector<RGBQUAD>& Colors,
                  uint8_t* Dst);
// Sets pixels FromX..Width-1 of a row to one colour.
void FillRow(uint8_t* Row, int32_t FromX, int32_t Width, TPixelFormat Format, const std::vector<RGBQUAD>& Colors,
             uint32_t Rgb);

} // namespace bitmap_pixels
