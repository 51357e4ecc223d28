// Helpers of the BMP oracle tests, on Linux and on Windows.
#pragma once

#include "forms/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace bmporacle {

// A bitmap's pixels as red, green, blue bytes, rows from the top: the layout
// ImageMagick writes with "-depth 8 rgb:".
inline std::vector<uint8_t> OurRgb(const TBitmap& bmp)
{
    TBitmap copy;
    copy.Assign(&bmp);
    copy.SetPixelFormat(pf24bit);
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < copy.Height(); ++y) {
        const auto* row = static_cast<const uint8_t*>(copy.ScanLine(y));
        for (int32_t x = 0; x < copy.Width(); ++x)
            rgb.insert(rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return rgb;
}

// Makes bmp a 13 x 7 bitmap of the format, with a random colour table when it
// has one; returns the table. The pixels are left to the caller.
inline std::vector<RGBQUAD> RandomBitmap(TBitmap& bmp, TPixelFormat format, std::mt19937& random)
{
    bmp.SetPixelFormat(format);
    std::vector<RGBQUAD> colors;
    const int bits = TBitmap::BitsPerPixel(format);
    if (bits <= 8) {
        for (int i = 0; i < (1 << bits); ++i)
            colors.push_back(RGBQUAD{static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                                     static_cast<BYTE>(random()), 0});
        bmp.SetColorTable(colors);
    }
    bmp.SetSize(13, 7);
    return colors;
}

inline uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Rewrites a bottom-up uncompressed file as top-down: rows reversed, height negated.
inline std::vector<uint8_t> TopDown(const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> out = file;
    const uint32_t off = U32(file, 10);
    const int32_t w = static_cast<int32_t>(U32(file, 18));
    const int32_t h = static_cast<int32_t>(U32(file, 22));
    const uint32_t bits = file[28] | (file[29] << 8);
    const size_t stride = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
    for (int32_t y = 0; y < h; ++y)
        std::copy(file.begin() + off + y * stride, file.begin() + off + (y + 1) * stride,
                  out.begin() + off + (h - 1 - y) * stride);
    const uint32_t neg = static_cast<uint32_t>(-h);
    for (int i = 0; i < 4; ++i)
        out[22 + i] = static_cast<uint8_t>(neg >> (8 * i));
    return out;
}

} // namespace bmporacle
