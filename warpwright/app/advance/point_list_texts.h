// The texts of the advance control bar's point list: one row per source
// point with its index, its source point, the target point of the same index
// and, for the rows that have a target point, the morph point.
#pragma once

#include <string>
#include <vector>

#include "app/control_points.h"

namespace warpwright {

struct PointRowTexts {
    std::string index;    // "%d"
    std::string source;   // "%d, %d"
    std::string target;   // "%d, %d", empty without a target point
    std::string morph;    // "%.1f, %.1f", empty without a target or morph point
};

// morphX and morphY hold morphCount values (null when there are none).
std::vector<PointRowTexts> PointListRows(const std::vector<PackedControlPoint>& source,
                                         const std::vector<PackedControlPoint>& target,
                                         const float* morphX, const float* morphY, int morphCount);

} // namespace warpwright
