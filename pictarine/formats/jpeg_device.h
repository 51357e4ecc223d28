// What the JPEG class needs from the display and the clock: the screen's
// depth, halftone palettes and their entries, and the millisecond tick count.
// Without a display (the host flavour) the screen counts as 24 bits and there
// are no palettes.
#pragma once

#include "win_types.h"

#include <cstdint>
#include <vector>

namespace jpeg_device {

// Bits per pixel times planes of the screen.
int ScreenBitsPerPixel();
// A halftone palette for an 8-bit screen (owned by the caller), or null.
HPALETTE CreateHalftonePalette();
void DeletePalette(HPALETTE Palette);
// The palette's entries, at most 256.
std::vector<RGBTRIPLE> PaletteEntries(HPALETTE Palette);
// Milliseconds since some start, wrapping like GetTickCount.
uint32_t TickCountMs();

} // namespace jpeg_device
