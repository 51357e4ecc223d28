// The sizing bars of one dock row as plain numbers: the row negotiation that
// shares the dock bar's length among them, where each bar of the row starts,
// and the limits and effects of resizing one of them by an edge. The window
// code reads a row of real bars into this model and writes the result back.
#pragma once

#include "controls/resizable_bar_geometry.h"

#include <vector>

namespace warpwright::bars {

// One entry of a dock row, in row order.
struct RowBar {
    bool visible = true;
    bool sizing = true;     // a sizing bar; other bars (tool bars, dialog bars) keep their size
    int length = 0;         // along the row: a sizing bar's own length, another bar's window length
    int minLength = 0;      // sizing bars: the least length
    int cross = 0;          // across the row
    int minCross = 0;       // sizing bars: the least cross size
    bool keepSize = false;  // sizing bars: keep the length in this negotiation
};

struct Negotiation {
    enum Outcome {
        Shared,          // the lengths fill the row
        SelfAtMinimum,   // the negotiating bar itself overflows: it takes its minimum
        MovedToNewRow,   // a bar before it overflows: it goes to a new row (failure)
    };
    Outcome outcome = Shared;
    int breakAt = -1;    // a row break goes in front of this entry, -1 for none
    bool Succeeded() const { return outcome != MovedToNewRow; }
};

// Shares `total` (the dock bar's length, +2 across, -2 down) among the row's
// sizing bars on behalf of the sizing bar `self`. Bars overlap by 2 pixels,
// so each counts its length less 2. When the minimal lengths do not fit, a
// row break goes after the bar that overflows when it lies before `self`, or
// before it when it lies after. The spreading changes the sizing bars one
// pixel at a time in row order, passing over bars with keepSize and, when
// shrinking, bars at their minimum.
Negotiation NegotiateRow(std::vector<RowBar>& row, int self, int total);

// Where each visible bar of the row starts along it: the first at -2 across
// (horizontal) or 0 down, each next one 2 pixels before the previous ends.
// Hidden entries get kNoPosition.
constexpr int kNoPosition = -0x7FFFFFFF;
std::vector<int> RowPositions(const std::vector<RowBar>& row, bool horizontal);

// The visible sizing bar next to `self` on one side, or -1.
int SizingNeighbour(const std::vector<RowBar>& row, int self, bool before);

// What a resize by one edge starts from.
struct ResizeStart {
    bool horizontal = true;   // docked at the top or the bottom
    BarSize size;             // the present size
    BarSize minimum;          // the bar's own minimum
    int rowMinCross = 0;      // the largest minimum cross size of the row's sizing bars
    bool inner = false;       // the edge lies between this bar and a sizing neighbour
    BarSize neighbour;        // inner: the neighbour's size
    BarSize neighbourMinimum; // inner: the neighbour's minimum
    BarSize freeArea;         // outer: the frame's free client area
};
struct ResizeLimits {
    BarSize min, max;
};
// The minimum is the bar's own, its cross size raised to the row's; the
// maximum leaves the neighbour its minimum, or (outer edge) leaves 4 pixels
// of the free area, and is never below the minimum.
ResizeLimits LimitsForResize(const ResizeStart& start);

// The size while dragging `edge` from `from` to `to`, within the limits.
BarSize TrackedSize(BarSize atStart, unsigned edge, BarPoint from, BarPoint to, const ResizeLimits& limits);

// Gives `self` the tracked length and cross size. An inner edge takes the
// length change from `neighbour`; an outer edge (neighbour -1) gives every
// visible sizing bar of the row the same cross size.
void ApplyTrackedSize(std::vector<RowBar>& row, int self, int neighbour, int length, int cross);

} // namespace warpwright::bars
