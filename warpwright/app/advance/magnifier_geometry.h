// What the magnifier shows: the neighbourhood of an image position, zoomed,
// and where the control points inside it are marked. Source coordinates are
// image pixels with rows counted from the bottom, as the image's stretch
// reads them.
#pragma once

#include <vector>

#include "app/control_points.h"

namespace warpwright {

struct MagnifierBox {
    int left = 0, top = 0, right = 0, bottom = 0;   // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const MagnifierBox& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

constexpr int kMagnifierCrossReach = 10;   // the white cross at the centre, each way
constexpr int kMagnifierMarkReach = 5;     // the magenta marks of the points, each way
constexpr int kMagnifierZoomMin = 2;       // zoom index 0 is "2X"
constexpr int kMagnifierZoomMax = 5;

struct MagnifierView {
    // The magnified source area: (x - W/2z, y - H/2z) and W/z by H/z, with
    // `bottom` the lower row (rows counted from the image's bottom).
    int sourceLeft = 0, sourceBottom = 0, sourceWidth = 0, sourceHeight = 0;
    // The part of it inside the image, and where that part goes in the
    // window; the rest of the window shows the background.
    int clippedLeft = 0, clippedBottom = 0, clippedWidth = 0, clippedHeight = 0;
    MagnifierBox clippedDest;
    MagnifierBox dest;   // the whole magnified area in the window
    int crossX = 0, crossY = 0;
};

// dest: the static's client rectangle deflated by 1. x, y: the image
// position, y counted from the bottom. zoom: 2..5 (clamped).
MagnifierView MagnifierViewOf(const MagnifierBox& dest, int imageWidth, int imageHeight, int x, int y, int zoom);

struct MagnifierMark {
    int x, y;   // window pixel of the mark's centre
};

// A mark for each point (x, y counted from the top of the image) inside the
// magnified area deflated by kMagnifierMarkReach, at the middle of the
// magnified pixel.
std::vector<MagnifierMark> MagnifierMarks(const MagnifierView& view, int imageHeight,
                                          const std::vector<PackedControlPoint>& points);

} // namespace warpwright
