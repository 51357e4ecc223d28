// The neighbourhood filters of the editor. Each reads a snapshot of the
// bitmap and writes its results into the bitmap row by row, so a stop leaves
// the finished rows filtered and the others as they were. A bitmap of
// another format is converted to 24 bits first; an empty one is left alone.
#pragma once

#include "effects/filter_progress.h"

#include <cstdint>

class TBitmap;

// Levels 1 to 3 (clamped); the one-pixel border is kept.
void ApplySmooth(TBitmap& Bitmap, int32_t Level, const TFilterProgressEvent& OnProgress);
void ApplySharpen(TBitmap& Bitmap, int32_t Level, const TFilterProgressEvent& OnProgress);

enum : uint8_t { sdHorizontal = 1, sdVertical = 2 };
void SharpenDirectional(TBitmap& Bitmap, uint8_t Direction, const TFilterProgressEvent& OnProgress);

enum : uint8_t { rmMaximum = 1, rmMedian = 2, rmMinimum = 3 };
// Maximum, median or minimum over a window of (SizeX + 1) x (SizeY + 1)
// pixels reaching Size / 2 back and the rest forward, moved inward at the
// left and top edges and cut short at the right and bottom edges.
void RankFilter(TBitmap& Bitmap, int32_t SizeX, int32_t SizeY, uint8_t Mode, const TFilterProgressEvent& OnProgress);

// Depth 1..15, direction 1..8 (1 up-left, then clockwise: up, up-right,
// right, down-right, down, down-left, left: the side that is subtracted).
void ApplyEmboss(TBitmap& Bitmap, uint8_t Depth, uint8_t Direction, const TFilterProgressEvent& OnProgress);
// Averages a trail of up to Level + 1 pixels toward the direction (numbered
// as for emboss), shortened at the image's edges.
void ApplyMotionBlur(TBitmap& Bitmap, uint8_t Level, uint8_t Direction, const TFilterProgressEvent& OnProgress);
