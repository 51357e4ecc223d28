// Blending one 24-bit bitmap into another, evenly or through a mask.
#pragma once

#include <cstdint>

class TBitmap;

// Blends Source, its top-left corner placed at (X, Y) of Dest, into Dest;
// only the part that lies inside Dest is touched (a negative X or Y skips
// Source's first columns or rows). Level is limited to 0..100.
// - Without Mask, Level is the percentage of Dest that remains, per channel:
//   D := (S * (100 - Level) + D * Level) div 100.
// - With Mask, read at Source's row and column, a channel's weight is
//   a := M + Level (limited to 255), M being the mask's same channel with
//   ColorMask and its green byte otherwise: D := (S * (255 - a) + D * a) div
//   255. White keeps Dest, black takes Source.
// All three are 24-bit bitmaps; another format, or a mask narrower or lower
// than Source, raises EInvalidGraphicOperation and changes nothing.
void BlendBitmap(TBitmap& Dest, const TBitmap& Source, const TBitmap* Mask, int32_t X, int32_t Y, int32_t Level,
                 bool ColorMask);
