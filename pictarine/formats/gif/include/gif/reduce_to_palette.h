// ReduceToPalette: an 8-bit copy of a picture over a palette chosen by a
// reduction method, with pixels chosen by a dither method. Method codes:
// 0 none (a 24-bit copy), 1 the 20 system colours, 2 the halftone palette,
// 3 four greys, 4 black and white, 5 256 greys, 6 the 216-colour cube,
// 7 an octree palette of 2^QuantizeBits colours, 8 an octree palette of 256
// with the system colours kept at 0..9 and 246..255, 9 the custom palette.
// Dither codes: see MakeDitherEngine. An unknown method or dither code, or
// a palette without colours, gives an empty bitmap.
#pragma once

#include "gif/color_lookup.h"

#include "forms/bitmap.h"

#include <memory>

// The source is converted to 24 bits in place. QuantizeBits is taken in 1..8.
// PaletteSize, when given, receives the number of palette entries (the
// bitmap's colour table always has 256).
std::unique_ptr<TBitmap> ReduceToPalette(TBitmap& Bitmap, int ReductionMethod, int DitherMethod,
                                         int QuantizeBits, const TPaletteColors& CustomPalette,
                                         int* PaletteSize = nullptr);
#ifdef _WIN32
std::unique_ptr<TBitmap> ReduceToPalette(TBitmap& Bitmap, int ReductionMethod, int DitherMethod,
                                         int QuantizeBits, HPALETTE CustomPalette);
#endif

// The platform's palettes: the 20 colours of the system default palette and
// the halftone palette (empty where the platform has none).
TPaletteColors SystemPaletteColors();
TPaletteColors HalftonePaletteColors();
// The entries of the fixed palettes the methods use.
TPaletteColors CubePaletteColors();
TPaletteColors GrayPaletteColors();
TPaletteColors Gray4PaletteColors();
TPaletteColors MonochromePaletteColors();
