// Downscaling of 24-bit bitmaps without aliasing: a power-of-two box average
// that brings a large picture near the thumbnail size, and an area-averaging
// resampler to an exact size. Neither enlarges a picture.
#pragma once

#include "forms/colors.h"

#include <cstdint>
#include <functional>
#include <string>

class TBitmap;

// Stage is "SmallInt" for ShrinkByFactor and "SmallOpt" for ResampleArea,
// Percent 0 to 100; answering false stops the routine. An empty callback is
// never called.
using TResampleProgressEvent = std::function<bool(const std::string& Stage, int32_t Percent)>;

// Replaces a 24-bit Bitmap by its reduction by Factor (2, 4, 8, 16 or 32; any
// other value does nothing) in both directions: each pixel is the truncated
// mean of a Factor x Factor block; the remainder beyond the last whole block
// does not count. A side shorter than Factor yields one pixel, the mean of
// the pixels that exist. A bitmap shorter than Factor in both sides stays as
// it is. A stop keeps the rows reduced so far.
void ShrinkByFactor(TBitmap& Bitmap, uint8_t Factor, const TResampleProgressEvent& OnProgress);

// Makes Dest a 24-bit bitmap of NewWidth x NewHeight holding the 24-bit
// Source reduced by area averaging (weights in 1/1024 of a pixel, truncated
// means). When neither side shrinks Dest becomes an exact copy of Source.
// Dest is first filled with BackColor, which rows not written after a stop
// keep. A target side of 0 or less leaves Dest empty. Source rows are summed
// in 64 bits, so any height folds into one row.
void ResampleArea(const TBitmap& Source, TBitmap& Dest, int32_t NewWidth, int32_t NewHeight, TColor BackColor,
                  const TResampleProgressEvent& OnProgress);
