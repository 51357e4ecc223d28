// The image view's arithmetic, apart from any window: which rows a progress
// report brings, where the fitted picture sits, and the view rectangle of the
// actual-size mode with its panning.
#pragma once

#include "forms/types.h"

#include <cstdint>

// Rows First to End - 1 of an image: the band that a progress report of
// Percent brings, one row early so that rounding leaves no gap. Percent is
// signed: negative while the image fills from the bottom. An empty band has
// End <= First.
struct TBandRows {
    int32_t First = 0;
    int32_t End = 0;
};
TBandRows ProgressBandRows(int32_t ImageHeight, int32_t Percent);

// Where the picture of an image of Width x Height goes in a box in fit mode:
// its fitted size (never enlarged), centred. Empty for an empty image or box.
TRect FittedRect(int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight);

// The part of the image shown in actual-size mode, in image pixels, as large
// as the box. On an axis where the image is smaller than the box the start is
// negative and the image is centred; elsewhere the rectangle stays inside the
// image. The picture's top-left corner lies at (-Left, -Top) in the box:
// painting, progressive bands and panning all draw through it.
struct TViewRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    TPoint Origin() const { return Point(-Left, -Top); }
};

// Lays the view over an image for a box of BoxWidth x BoxHeight. Reset starts
// again from the top-left corner; without it the view keeps its place as far
// as the image allows: a box that grows past the image's right (bottom) edge
// moves the view back so that the edge stays at the box's edge.
void LayoutView(TViewRect& View, int32_t ImageWidth, int32_t ImageHeight, int32_t BoxWidth, int32_t BoxHeight,
                bool Reset);

// Moves the view by (Dx, Dy) image pixels, on each axis only where the image
// is larger than the view, and no further than its edges. Returns the move
// made.
TPoint PanView(TViewRect& View, int32_t ImageWidth, int32_t ImageHeight, int32_t Dx, int32_t Dy);

// After the view moved by Moved, the box's content shifts by -Moved; these are
// the strips of the box that the shift uncovers, in box pixels: the rows
// across the whole width and the columns down the whole height. Each is empty
// when its axis did not move.
struct TExposedStrips {
    TRect Rows;
    TRect Columns;
};
TExposedStrips ExposedStrips(int32_t BoxWidth, int32_t BoxHeight, TPoint Moved);
