// The dock row of sizing bars (see the header).
#include "controls/resizable_bar_row.h"

#include <algorithm>

namespace warpwright::bars {

// Changes row in place to fill total. breakAt, if set, is the index of the entry that must start a
// new row; entries from there on keep their lengths. With minimums of 100, 120 and 150, total 300
// and self 0, the sum runs 100, 218, 366, so the break is at 2.
Negotiation NegotiateRow(std::vector<RowBar>& row, int self, int total)
{
    Negotiation result;
    int end = (int)row.size();
    // 1. The minimal lengths, less the 2-pixel overlaps.
    int minimum = 2;
    for (int i = 0; i < end; ++i) {
        const RowBar& bar = row[i];
        if (!bar.visible)
            continue;
        minimum += (bar.sizing ? bar.minLength : bar.length) - 2;
        if (total >= minimum)
            continue;
        // A bar before self already fills the row, so self cannot stay in it. Nothing is resized;
        // the row has to be negotiated again after the break.
        if (i < self) {
            result.outcome = Negotiation::MovedToNewRow;
            result.breakAt = i + 1;
            return result;
        }
        if (i > self) {
            result.breakAt = i;
            end = i;
            break;
        }
        // Self is the entry that does not fit, so it gets its minimum, even though that runs past
        // total.
        row[self].length = row[self].minLength;
        result.outcome = Negotiation::SelfAtMinimum;
        return result;
    }

    // 2. What the sizing bars use and what the others leave them.
    int used = 0, available = total, cross = 0, sizingCount = 0, onlySizing = -1;
    for (int i = 0; i < end; ++i) {
        const RowBar& bar = row[i];
        if (!bar.visible)
            continue;
        if (bar.sizing) {
            used += bar.length - 2;
            cross = std::max(cross, bar.cross);
            ++sizingCount;
            onlySizing = i;
        } else {
            available -= bar.length - 2;
        }
    }
    // With total 802, a tool bar of 200 and two sizing bars of 250, available is 604 and used is
    // 496. The difference of 108 gives each sizing bar 54 more.
    int difference = available - used;
    if (sizingCount == 1) {
        // A lone sizing bar takes the whole difference whatever its keepSize says. Step 1 has made
        // sure that this leaves it at least its minimum.
        row[onlySizing].length += difference;
        return result;
    }
    if (sizingCount == 0)
        return result;

    // 3. One cross size for all, then the difference a pixel at a time.
    for (int i = 0; i < end; ++i) {
        if (row[i].visible && row[i].sizing)
            row[i].cross = cross;
    }
    // Each change brings the difference one nearer to zero, and a pass without a change ends the
    // loop. That happens when every bar left is at its minimum or keeps its size, and the
    // remainder then stays.
    while (difference != 0) {
        bool changed = false;
        for (int i = 0; i < end && difference != 0; ++i) {
            RowBar& bar = row[i];
            if (!bar.visible || !bar.sizing || bar.keepSize)
                continue;
            if (difference > 0) {
                ++bar.length;
                --difference;
                changed = true;
            } else if (bar.length > bar.minLength) {
                --bar.length;
                ++difference;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    for (RowBar& bar : row)
        bar.keepSize = false;
    return result;
}

// Neighbours overlap by 2 pixels. Horizontal lengths of 100, a hidden bar and 80 give -2,
// kNoPosition and 96.
std::vector<int> RowPositions(const std::vector<RowBar>& row, bool horizontal)
{
    std::vector<int> positions(row.size(), kNoPosition);
    int pos = horizontal ? -2 : 0;
    for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i].visible)
            continue;
        positions[i] = pos;
        pos += row[i].length - 2;
    }
    return positions;
}

// Hidden bars and bars of fixed length are passed over, so the neighbour need not be adjacent. The
// result is -1 when none is left on that side.
int SizingNeighbour(const std::vector<RowBar>& row, int self, bool before)
{
    int step = before ? -1 : 1;
    for (int i = self + step; i >= 0 && i < (int)row.size(); i += step) {
        if (row[i].visible && row[i].sizing)
            return i;
    }
    return -1;
}

ResizeLimits LimitsForResize(const ResizeStart& s)
{
    ResizeLimits limits;
    limits.min = s.minimum;
    if (s.horizontal)
        limits.min.cy = std::max(limits.min.cy, s.rowMinCross);
    else
        limits.min.cx = std::max(limits.min.cx, s.rowMinCross);
    if (s.inner) {
        // An inner edge can take only what the neighbour has above its minimum: 300 beside a
        // neighbour of 200 with minimum 120 gives at most 380.
        limits.max = { s.size.cx + s.neighbour.cx - s.neighbourMinimum.cx,
                       s.size.cy + s.neighbour.cy - s.neighbourMinimum.cy };
    } else {
        limits.max = { s.size.cx + s.freeArea.cx - 4, s.size.cy + s.freeArea.cy - 4 };
    }
    // A small frame leaves less than the minimum: the minimum still holds.
    limits.max.cx = std::max(limits.max.cx, limits.min.cx);
    // TrackedSize passes these limits to std::clamp, which requires that the minimum is not above
    // the maximum.
    limits.max.cy = std::max(limits.max.cy, limits.min.cy);
    return limits;
}

// A left or top edge grows the bar when it moves toward smaller coordinates: width 200 dragged by
// its left edge from 500 to 470 becomes 230. Both dimensions are clamped, also the one not
// dragged.
BarSize TrackedSize(BarSize size, unsigned edge, BarPoint from, BarPoint to, const ResizeLimits& limits)
{
    int dx = to.x - from.x, dy = to.y - from.y;
    switch (edge) {
    case kEdgeLeft: size.cx -= dx; break;
    case kEdgeRight: size.cx += dx; break;
    case kEdgeTop: size.cy -= dy; break;
    case kEdgeBottom: size.cy += dy; break;
    default: break;
    }
    size.cx = std::clamp(size.cx, limits.min.cx, limits.max.cx);
    size.cy = std::clamp(size.cy, limits.min.cy, limits.max.cy);
    return size;
}

void ApplyTrackedSize(std::vector<RowBar>& row, int self, int neighbour, int length, int cross)
{
    if (self < 0 || self >= (int)row.size())
        return;
    // Must be taken before the length is overwritten. The neighbour gets the opposite change, so
    // 300 and 200 become 340 and 160 and the row's sum stays the same.
    int change = length - row[self].length;
    row[self].length = length;
    row[self].cross = cross;
    if (neighbour >= 0 && neighbour < (int)row.size()) {
        row[neighbour].length -= change;
        return;
    }
    // Without a neighbour the outer edge was dragged, and the row shares one cross size.
    for (RowBar& bar : row) {
        if (bar.visible && bar.sizing)
            bar.cross = cross;
    }
}

} // namespace warpwright::bars
