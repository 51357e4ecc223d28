// Pen colours and the nearest-point search.
#include "app/control_points.h"

#include <cmath>

// Colours a point by its index and finds the point nearest a position, within a reach that shrinks
// as the zoom grows.
COLORREF ControlPointPenColour(int index)
{
    // Index 23 gives red 2 * 24 + 88 = 136 and green 3 * 24 = 72.
    const unsigned red = static_cast<unsigned>((index / 10) * 24 + 88) % 256;
    const unsigned green = static_cast<unsigned>((index % 10) * 24) % 256;
    const unsigned blue = 255;
    return red | green << 8 | blue << 16;
}

int NearestPointRadius(float zoom)
{
    const float reach = 10.0f / zoom;
    // Written negated so that NaN also ends up at 1; zoom 20 gives 0.5 and so 1.
    if (!(reach >= 1.0f)) {
        return 1;
    }
    return reach > 1e6f ? 1000000 : static_cast<int>(reach);
}

int FindNearestControlPoint(const PackedControlPoint* points, int count, float px, float py, float zoom)
{
    const float radius = static_cast<float>(NearestPointRadius(zoom));
    int nearest = -1;
    float best = radius;
    for (int i = 0; i < count; ++i) {
        const float distance = std::fabs(ControlPointX(points[i]) - px) + std::fabs(ControlPointY(points[i]) - py);
        // Strict, so a point exactly at the radius is missed and the earlier of two equals wins.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}
