// The magnifier's source area, its clipping to the image and its marks.
#include "magnifier_geometry.h"

#include <algorithm>

namespace warpwright {

MagnifierView MagnifierViewOf(const MagnifierBox& dest, int imageWidth, int imageHeight, int x, int y, int zoom)
{
    zoom = std::min(std::max(zoom, kMagnifierZoomMin), kMagnifierZoomMax);
    MagnifierView v;
    v.dest = dest;
    const int w = dest.Width(), h = dest.Height();
    v.sourceLeft = x - w / (2 * zoom);
    v.sourceBottom = y - h / (2 * zoom);
    v.sourceWidth = std::max(1, w / zoom);
    v.sourceHeight = std::max(1, h / zoom);
    v.crossX = dest.left + w / 2;
    v.crossY = dest.top + h / 2;

    // Only pixels of the image are read; the window part of the others is
    // left to the background.
    const int left = std::max(v.sourceLeft, 0);
    const int bottom = std::max(v.sourceBottom, 0);
    const int right = std::min(v.sourceLeft + v.sourceWidth, imageWidth);
    const int top = std::min(v.sourceBottom + v.sourceHeight, imageHeight);
    if (right <= left || top <= bottom)
        return v;   // nothing of the image in view: clipped sizes stay 0
    v.clippedLeft = left;
    v.clippedBottom = bottom;
    v.clippedWidth = right - left;
    v.clippedHeight = top - bottom;
    // The same scale as the whole area: source column c lands at
    // dest.left + (c - sourceLeft) * w / sourceWidth; rows go up from the
    // window's bottom.
    v.clippedDest.left = dest.left + (left - v.sourceLeft) * w / v.sourceWidth;
    v.clippedDest.right = dest.left + (right - v.sourceLeft) * w / v.sourceWidth;
    v.clippedDest.bottom = dest.bottom - (bottom - v.sourceBottom) * h / v.sourceHeight;
    v.clippedDest.top = dest.bottom - (top - v.sourceBottom) * h / v.sourceHeight;
    return v;
}

std::vector<MagnifierMark> MagnifierMarks(const MagnifierView& v, int imageHeight,
                                          const std::vector<PackedControlPoint>& points)
{
    std::vector<MagnifierMark> marks;
    const int w = v.dest.Width(), h = v.dest.Height();
    for (PackedControlPoint p : points) {
        const int px = ControlPointX(p);
        const int py = imageHeight - 1 - ControlPointY(p);   // rows from the bottom
        if (px < v.sourceLeft + kMagnifierMarkReach || px >= v.sourceLeft + v.sourceWidth - kMagnifierMarkReach ||
            py < v.sourceBottom + kMagnifierMarkReach || py >= v.sourceBottom + v.sourceHeight - kMagnifierMarkReach)
            continue;
        // The middle of the window block that shows source pixel (px, py).
        const int x0 = v.dest.left + (px - v.sourceLeft) * w / v.sourceWidth;
        const int x1 = v.dest.left + (px + 1 - v.sourceLeft) * w / v.sourceWidth;
        const int y0 = v.dest.bottom - (py + 1 - v.sourceBottom) * h / v.sourceHeight;
        const int y1 = v.dest.bottom - (py - v.sourceBottom) * h / v.sourceHeight;
        marks.push_back({(x0 + x1 - 1) / 2, (y0 + y1 - 1) / 2});
    }
    return marks;
}

} // namespace warpwright
