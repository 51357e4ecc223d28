// A bitmap row of any pixel format as blue, green, red bytes, for code that
// hands a decoded picture on row by row.
#pragma once

#include "forms/bitmap.h"

#include <cstdint>

// Bgr receives Width() pixels of three bytes; indexes past the colour table
// give black.
void BitmapRowToBgr(const TBitmap& Bitmap, int32_t Row, uint8_t* Bgr);
