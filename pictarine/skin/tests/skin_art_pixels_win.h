// The skin's pictures as plain 0xRRGGBB pixels for the tests: read from a
// module's resources, from a bitmap or from an icon drawn on a colour, and
// cut into frames.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class TBitmap;

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kWhite = 0xFFFFFF;

struct Pixels {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Rgb; // rows top to bottom

    uint32_t At(int32_t x, int32_t y) const { return Rgb[static_cast<size_t>(y) * Width + x]; }
    // Whether the colour occurs in [x0, x1) x [y0, y1).
    bool Contains(uint32_t Colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    bool Contains(uint32_t Colour) const { return Contains(Colour, 0, 0, Width, Height); }
    bool operator==(const Pixels& o) const { return Width == o.Width && Height == o.Height && Rgb == o.Rgb; }
    bool operator!=(const Pixels& o) const { return !(*this == o); }
};

// The BMP file stored as the RCDATA resource Name of the module, decoded by
// the program's own bitmap reader; raises when there is no such resource.
Pixels LoadArt(HMODULE Module, const std::string& Name);
Pixels PixelsOf(TBitmap& Bitmap);
// The icon drawn at Size x Size on the colour Background.
Pixels IconPixels(HICON Icon, int Size, uint32_t Background);
// Frame Index (1-based) of Count equal frames side by side.
Pixels Frame(const Pixels& Strip, int Count, int Index);
