// Ink files (CMYK and YCCK JPEGs, which the library delivers as inks only):
// their rows as colour, and as palette indices when a decode asks for grey or
// for 8 bits, which the library can do for other files only.
#pragma once

#include "forms/bitmap.h"

#include <cstdint>
#include <vector>

namespace jpeg_ink {

// Adobe files store inverted inks: each colour is ink times black.
void InkRowToBGR(const uint8_t* Cmyk, int32_t Width, uint8_t* Bgr);

// Turns colour rows into indices of one palette: for grey, a ramp of levels
// like the one the library makes for grey output, each pixel taking the
// nearest level of its luminance; for colour, a cube of levels per channel,
// or a caller's palette, with each pixel's error carried on to its
// neighbours (Floyd and Steinberg's weights), as the library dithers.
class TInkQuantizer {
public:
    // Grey output with Levels levels, or colour into a cube of at most Levels colours.
    TInkQuantizer(bool Grey, int Levels, int32_t Width);
    // Colour into the caller's palette (at least one entry).
    TInkQuantizer(const std::vector<RGBQUAD>& Palette, int32_t Width);

    const std::vector<RGBQUAD>& Palette() const { return FPalette; }
    // One row, top row first; rows must come in order.
    void Row(const uint8_t* Bgr, uint8_t* Index);
    // The next row is a first row again (a new pass over the picture).
    void Restart();

private:
    int Nearest(int Blue, int Green, int Red) const;

    bool FGrey = false;
    int FCubeSide = 0; // levels per channel of a cube; 0 for a caller's palette
    int32_t FWidth;
    std::vector<RGBQUAD> FPalette;
    std::vector<int> FErrors; // this row's carried errors, 3 per pixel with a pixel of room each side
    std::vector<int> FNext;
};

} // namespace jpeg_ink
