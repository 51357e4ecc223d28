// Cutting skin bitmaps into frames and pieces and turning them a quarter,
// on the pixels alone: every pixel format, one-bit bitmaps included, keeps
// its format, colour table and transparency settings.
#pragma once

#include "forms/bitmap.h"
#include "forms/types.h"

// Makes Dest frame Index (1-based) of Count equal frames side by side in
// Source: frame width Source width div Count, the full height, from x =
// width x (Index - 1). A Count below 1 gives the whole bitmap; Index is
// clamped to 1..Count. A frame narrower than a pixel leaves Dest empty.
void ExtractFrame(const TBitmap& Source, TBitmap& Dest, int Count, int Index);
// Makes Dest the part R of Source (clipped to Source).
void CopyBitmapRect(const TBitmap& Source, const TRect& R, TBitmap& Dest);
// A quarter turn counter-clockwise in place: (x, y) goes to (y, W-1-x).
void RotateBitmapLeft(TBitmap& Bitmap);
// A quarter turn clockwise in place: (x, y) goes to (H-1-y, x).
void RotateBitmapRight(TBitmap& Bitmap);
// The colour of pixel (X, Y), red in the low byte; clNone outside the
// bitmap.
TColor BitmapPixel(const TBitmap& Bitmap, int32_t X, int32_t Y);
