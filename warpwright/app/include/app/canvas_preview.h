// The canvas dialog's rules: the size that the crop margins leave of the
// rendered image, whether they leave any, and the preview that shows the
// part they cut away in magenta.
#pragma once

#include "morph/morph_types.h"

class CRasterImage;

// The edits' limits.
constexpr int kCanvasMarginMax = 1000;
// An output size of 0 would make the resize fail and keep the cropped size:
// one pixel is the least that can be asked for.
constexpr int kCanvasOutputMin = 1;
constexpr int kCanvasOutputMax = 5000;

// Colour of the cut-away pixels in the preview (0xFF00FF).
constexpr BYTE kCanvasCutRed = 0xFF, kCanvasCutGreen = 0x00, kCanvasCutBlue = 0xFF;

// Crop margins in pixels of the engine image.
struct CanvasMargins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const CanvasMargins& other) const
    {
        return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
    }
    bool operator!=(const CanvasMargins& other) const { return !(*this == other); }
};

// What the margins leave of a width x height image; 0 when they leave
// nothing (never negative).
int CroppedCanvasWidth(int width, const CanvasMargins& margins);
int CroppedCanvasHeight(int height, const CanvasMargins& margins);
// True when at least one column and one row remain.
bool CanvasMarginsLeaveImage(int width, int height, const CanvasMargins& margins);

// A new 24-bit image of the buffer's size: the pixels inside the margins
// take the buffer's colour, the others magenta. `pixels` are in the engine's
// format (width x height, rows from the top). Null for no pixels or an empty
// size. The caller owns the image.
CRasterImage* MakeCanvasPreview(const BYTE* pixels, int width, int height, const CanvasMargins& margins);
