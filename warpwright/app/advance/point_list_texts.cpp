// Row texts of the advance control bar's point list.
#include "point_list_texts.h"

#include <cstdio>

namespace warpwright {

namespace {

// Two 32-bit values of up to 11 characters each, the separator and the terminator need 25 bytes,
// so 32 hold the widest pair.
std::string PointText(PackedControlPoint p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d, %d", ControlPointX(p), ControlPointY(p));
    return text;
}

} // namespace

std::vector<PointRowTexts> PointListRows(const std::vector<PackedControlPoint>& source,
                                         const std::vector<PackedControlPoint>& target,
                                         const float* morphX, const float* morphY, int morphCount)
{
    std::vector<PointRowTexts> rows;
    for (size_t j = 0; j < source.size(); ++j) {
        PointRowTexts row;
        char text[64];
        std::snprintf(text, sizeof text, "%d", int(j));
        row.index = text;
        row.source = PointText(source[j]);
        // The source list may be longer: with 3 sources and 2 targets, row 2 keeps its index and
        // source text and leaves the other two empty.
        if (j < target.size()) {
            row.target = PointText(target[j]);
            // Both arrays have to be present and longer than j before either is read.
            if (morphX != nullptr && morphY != nullptr && int(j) < morphCount) {
                std::snprintf(text, sizeof text, "%.1f, %.1f", double(morphX[j]), double(morphY[j]));
                row.morph = text;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace warpwright
