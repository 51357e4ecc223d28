// The point operations of the editor: each pixel changes from its own value.
// All work in place on a 24-bit bitmap (another format is converted to 24
// bits first) and leave an empty bitmap alone.
#pragma once

#include "effects/filter_progress.h"

#include <cstdint>

class TBitmap;

// Brightness/contrast per channel around the channel's mean, colour offsets
// and negative. Every channel is clamped to 0..254 before the negative.
void AdjustColorChannels(TBitmap& Bitmap, int32_t OffsetRed, int32_t OffsetGreen, int32_t OffsetBlue,
                         int32_t ContrastRed, int32_t ContrastGreen, int32_t ContrastBlue, bool Negative,
                         const TFilterProgressEvent& OnProgress);
// Amount 0 gives grey, 100 leaves the image, 200 doubles the distance from grey.
void ApplySaturation(TBitmap& Bitmap, int32_t Amount, const TFilterProgressEvent& OnProgress);
// Black where the channel average is below Level (0..255), white elsewhere.
void ApplyThreshold(TBitmap& Bitmap, int32_t Level, const TFilterProgressEvent& OnProgress);
// Channel values above 128 are mirrored to 255 - value.
void ApplySolarize(TBitmap& Bitmap, const TFilterProgressEvent& OnProgress);
// Adds Random(Level) - Level / 2 to each channel (one draw per channel with
// Color, one per pixel without).
void AddNoise(TBitmap& Bitmap, int32_t Level, bool Color, const TFilterProgressEvent& OnProgress);
