// Small 24-bit bitmaps for the effect tests: made from pixel lists or a
// seeded pattern, and read back pixel by pixel.
#pragma once

#include "forms/bitmap.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

// Makes small bitmaps for the effect tests and turns their pixels into comparable values, blue
// first as in memory. Writing goes through SetPixel and reading through PixelAt, which both step
// three bytes per pixel along a scan line. They suit 24-bit bitmaps only and check no bounds, so
// coordinates must lie inside the image.
struct Bgr {
    uint8_t B, G, R;
    bool operator==(const Bgr& o) const { return B == o.B && G == o.G && R == o.R; }
};

inline std::unique_ptr<TBitmap> MakeBitmap(int32_t Width, int32_t Height, TPixelFormat Format = pf24bit)
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(Format);
    bmp->SetSize(Width, Height);
    return bmp;
}

inline Bgr PixelAt(const TBitmap& Bmp, int32_t X, int32_t Y)
{
    const auto* p = static_cast<const uint8_t*>(Bmp.ScanLine(Y)) + 3 * X;
    return {p[0], p[1], p[2]};
}

inline void SetPixel(TBitmap& Bmp, int32_t X, int32_t Y, Bgr C)
{
    auto* p = static_cast<uint8_t*>(Bmp.ScanLine(Y)) + 3 * X;
    p[0] = C.B;
    p[1] = C.G;
    p[2] = C.R;
}

inline void Fill(TBitmap& Bmp, Bgr C)
{
    for (int32_t y = 0; y < Bmp.Height(); ++y)
        for (int32_t x = 0; x < Bmp.Width(); ++x)
            SetPixel(Bmp, x, y, C);
}

// A grey image from rows of values (all three channels equal).
inline std::unique_ptr<TBitmap> GreyBitmap(const std::vector<std::vector<int>>& Rows)
{
    // The first row sets the width, so Rows must not be empty and no later row may be longer than
    // the first.
    auto bmp = MakeBitmap(static_cast<int32_t>(Rows[0].size()), static_cast<int32_t>(Rows.size()));
    for (size_t y = 0; y < Rows.size(); ++y)
        for (size_t x = 0; x < Rows[y].size(); ++x) {
            const auto v = static_cast<uint8_t>(Rows[y][x]);
            SetPixel(*bmp, static_cast<int32_t>(x), static_cast<int32_t>(y), {v, v, v});
        }
    return bmp;
}

// Noise with some smooth areas and edges, the same for every seed value.
inline std::unique_ptr<TBitmap> PatternBitmap(int32_t Width, int32_t Height, uint32_t Seed)
{
    auto bmp = MakeBitmap(Width, Height);
    // The standard fixes this generator's output, so two calls with equal size and seed give
    // identical images; tests use that to keep an untouched twin of the input.
    std::mt19937 gen(Seed);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            // Cells are 7 wide and 5 tall, and those whose indices add up to a multiple of 3 are
            // smooth: x = 0 to 6 in the top rows, then again from x = 21.
            const bool noisy = ((x / 7) + (y / 5)) % 3 != 0;
            // The ramp wraps at a byte: x = 29 gives 261, stored as 5, which adds a sharp edge.
            const uint8_t b = noisy ? static_cast<uint8_t>(gen()) : static_cast<uint8_t>(x * 9);
            const uint8_t g = noisy ? static_cast<uint8_t>(gen()) : static_cast<uint8_t>(y * 13);
            const uint8_t r = noisy ? static_cast<uint8_t>(gen()) : static_cast<uint8_t>(200);
            SetPixel(*bmp, x, y, {b, g, r});
        }
    return bmp;
}

// Row by row from the top, so pixel (x, y) sits at y * width + x.
inline std::vector<Bgr> Pixels(const TBitmap& Bmp)
{
    std::vector<Bgr> out;
    for (int32_t y = 0; y < Bmp.Height(); ++y)
        for (int32_t x = 0; x < Bmp.Width(); ++x)
            out.push_back(PixelAt(Bmp, x, y));
    return out;
}

inline uint8_t Channel(const Bgr& C, int Index) { return Index == 0 ? C.B : Index == 1 ? C.G : C.R; }
