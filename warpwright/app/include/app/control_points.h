// Control points as the documents keep them: one packed 32-bit value each,
// drawn in a colour of their own and found by a click near them.
#pragma once

#include <cstdint>

#include "win_types.h"

// x in the high 16 bits, y in the low 16 bits, in image pixels, y from the top.
typedef uint32_t PackedControlPoint;

// A list takes no point beyond this: the engine, the history and the project
// file hold this many per list.
constexpr int kMaxControlPoints = 1000;

constexpr PackedControlPoint PackControlPoint(int x, int y)
{
    return (static_cast<uint32_t>(x) & 0xFFFFu) << 16 | (static_cast<uint32_t>(y) & 0xFFFFu);
}
constexpr int ControlPointX(PackedControlPoint value) { return static_cast<int>(value >> 16); }
constexpr int ControlPointY(PackedControlPoint value) { return static_cast<int>(value & 0xFFFFu); }

// The pen of point `index` (from 0): blue, with red and green stepping by
// tens and units of the index.
COLORREF ControlPointPenColour(int index);
// The pen of the selected point.
constexpr COLORREF kSelectedPointPenColour = 0x0000FF00;

// How far, in image pixels (Manhattan distance, strictly below), a click
// reaches for a point at this zoom: trunc(10 / zoom), but at least 1 so that
// points stay reachable at high zoom.
int NearestPointRadius(float zoom);

// The first of `count` points with the smallest Manhattan distance to (px, py)
// below the radius of this zoom; -1 when none is that close.
int FindNearestControlPoint(const PackedControlPoint* points, int count, float px, float py, float zoom);
