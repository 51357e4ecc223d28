// Palette handles for the reduction methods (Windows only): each maker
// returns a new palette whose entries carry the no-collapse flag; the caller
// owns it.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <vector>

class TBitmap;

// 216 entries: index 36r + 6g + b holds (51r, 51g, 51b).
HPALETTE CreateCubePalette();
HPALETTE CreateGrayPalette();      // 256 greys i, i, i
HPALETTE CreateGray4Palette();     // 0, 128, 192, 255
HPALETTE CreateMonochromePalette(); // black, white
// The system halftone palette for the screen; raises EOutOfResources when
// the screen's device context cannot be had.
HPALETTE CreateHalftonePalette();
// The 20 colours of the system default palette, copied.
HPALETTE CreateSystemPalette();
// A palette of the entries, or none for none.
HPALETTE PaletteFromEntries(const std::vector<PALETTEENTRY>& Entries);
std::vector<PALETTEENTRY> PaletteEntries(HPALETTE Palette);
#endif
