// Block, grid, gradient and scatter effects of the editor, in place on a
// 24-bit bitmap (another format is converted first; an empty one is left
// alone).
#pragma once

#include "effects/filter_progress.h"

#include <cstdint>

class TBitmap;

// Each block takes its average colour; progress per column of blocks.
void ApplyMosaic(TBitmap& Bitmap, int32_t BlockWidth, int32_t BlockHeight, const TFilterProgressEvent& OnProgress);
// Bevelled cells repeating every CellWidth + 3 by CellHeight + 3 pixels.
void Apply3DGrid(TBitmap& Bitmap, int32_t CellWidth, int32_t CellHeight, uint8_t Light, uint8_t Shadow,
                 const TFilterProgressEvent& OnProgress);
// Dark lines on white (sketch) or bright gradients per channel (crayon).
void ApplySketch(TBitmap& Bitmap, bool Crayon, const TFilterProgressEvent& OnProgress);
// Reseeds the generator from the clock and takes each pixel from a random
// neighbour up to Radius away.
void ApplySplash(TBitmap& Bitmap, int32_t Radius, const TFilterProgressEvent& OnProgress);
