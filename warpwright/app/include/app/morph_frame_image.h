// The rendered frame as the morph document shows it: a 24-bit image cut from
// an engine buffer by the crop margins, upright, and resampled when the
// canvas settings ask for it.
#pragma once

#include "morph/morph_types.h"

class CRasterImage;

// The canvas settings of the crop-resize command, in engine pixels.
struct MorphCanvas {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool resize = false;
    int resizeWidth = 0;
    int resizeHeight = 0;
};

// The part of a width x height buffer that the margins leave: each margin is
// cut back so that at least one column and one row remain.
struct MorphCropRect {
    int left;
    int top;
    int width;
    int height;
};
MorphCropRect MorphCropOf(int bufferWidth, int bufferHeight, const MorphCanvas& canvas);

// A new 24-bit image (BMP type) of the cropped buffer, resampled (mode 1) to
// the resize size when resizing is on and that size is valid; null for an
// incomplete buffer. The caller owns the image.
CRasterImage* MakeMorphFrameImage(const MorphImageBuffer& buffer, const MorphCanvas& canvas);
