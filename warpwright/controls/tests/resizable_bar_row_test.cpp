// The dock row of sizing bars as numbers: the negotiation of lengths with its
// row breaks, the start positions, and resizing by an edge (limits, clamps
// and the length moved to or from the neighbour).
#include "controls/resizable_bar_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace warpwright::bars;

RowBar Sizing(int length, int minLength = 33, int cross = 200, bool keepSize = false)
{
    RowBar bar;
    bar.length = length;
    bar.minLength = minLength;
    bar.cross = cross;
    bar.minCross = 32;
    bar.keepSize = keepSize;
    return bar;
}

RowBar Other(int length, int cross = 26)
{
    RowBar bar;
    bar.sizing = false;
    bar.length = length;
    bar.cross = cross;
    return bar;
}

RowBar Hidden(RowBar bar)
{
    bar.visible = false;
    return bar;
}

TEST(ResizableBarRow, Negotiation)
{
    struct Row {
        const char* name;
        std::vector<RowBar> row;
        int self, total;
        Negotiation::Outcome outcome;
        int breakAt;
        std::vector<int> lengths;
        std::vector<int> crosses;
    } rows[] = {
        // Alone: the bar takes the whole difference, hanging 2 pixels past both ends.
        { "alone grows", { Sizing(200) }, 0, 402, Negotiation::Shared, -1, { 404 }, { 200 } },
        { "alone shrinks below its minimum", { Sizing(200) }, 0, 40, Negotiation::Shared, -1, { 42 }, { 200 } },
        // Two: the growth goes a pixel at a time, the first bar first.
        { "two grow evenly", { Sizing(100), Sizing(100) }, 0, 302, Negotiation::Shared, -1, { 153, 153 }, { 200, 200 } },
        { "odd pixel to the first", { Sizing(100), Sizing(100) }, 0, 303, Negotiation::Shared, -1, { 154, 153 }, { 200, 200 } },
        // Shrinking passes over a bar once it is at its minimum.
        { "shrink stops at the minimum", { Sizing(40), Sizing(200) }, 0, 202, Negotiation::Shared, -1, { 33, 173 },
          { 200, 200 } },
        // A bar just shown keeps its length; the others take the difference.
        { "keepSize", { Sizing(100, 33, 200, true), Sizing(100) }, 0, 302, Negotiation::Shared, -1, { 100, 206 },
          { 200, 200 } },
        { "all keep their size", { Sizing(100, 33, 200, true), Sizing(100, 33, 200, true) }, 0, 302,
          Negotiation::Shared, -1, { 100, 100 }, { 200, 200 } },
        // The largest cross size goes to all sizing bars.
        { "one cross size", { Sizing(100, 33, 80), Sizing(100, 33, 150), Other(50, 26) }, 0, 350, Negotiation::Shared,
          -1, { 153, 153, 50 }, { 150, 150, 26 } },
        // Other bars keep their length and leave the sizing bars the rest.
        { "tool bar first", { Other(100), Sizing(100) }, 1, 402, Negotiation::Shared, -1, { 100, 306 }, { 26, 200 } },
        { "hidden bars do not count", { Sizing(100), Hidden(Sizing(500)), Sizing(100) }, 0, 302, Negotiation::Shared,
          -1, { 153, 500, 153 }, { 200, 200, 200 } },
        // Too short: the bar that overflows after this one starts a new row.
        { "third bar wraps", { Sizing(100), Sizing(100), Sizing(100) }, 0, 64, Negotiation::Shared, 2, { 34, 34, 100 },
          { 200, 200, 200 } },
        // This bar overflows itself: it takes its minimum.
        { "self at its minimum", { Sizing(200) }, 0, 20, Negotiation::SelfAtMinimum, -1, { 33 }, { 200 } },
        { "after a long tool bar", { Other(300), Sizing(200) }, 1, 302, Negotiation::SelfAtMinimum, -1, { 300, 33 },
          { 26, 200 } },
        // A bar before this one overflows: this one moves to a new row.
        { "moved to a new row", { Other(300), Other(100), Sizing(200) }, 2, 302, Negotiation::MovedToNewRow, 2,
          { 300, 100, 200 }, { 26, 26, 200 } },
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        Negotiation n = NegotiateRow(r.row, r.self, r.total);
        EXPECT_EQ(n.outcome, r.outcome);
        EXPECT_EQ(n.Succeeded(), r.outcome != Negotiation::MovedToNewRow);
        EXPECT_EQ(n.breakAt, r.breakAt);
        std::vector<int> lengths, crosses;
        for (const RowBar& bar : r.row) {
            lengths.push_back(bar.length);
            crosses.push_back(bar.cross);
        }
        EXPECT_EQ(lengths, r.lengths);
        EXPECT_EQ(crosses, r.crosses);
    }
}

TEST(ResizableBarRow, NegotiationClearsKeepSizeAndFillsTheRow)
{
    std::vector<RowBar> row = { Sizing(120, 33, 200, true), Other(90), Sizing(70), Sizing(60) };
    const int total = 500;
    ASSERT_TRUE(NegotiateRow(row, 0, total).Succeeded());
    for (const RowBar& bar : row)
        EXPECT_FALSE(bar.keepSize);
    // The lengths less the overlaps make up the row exactly.
    int sum = 0;
    for (const RowBar& bar : row)
        sum += bar.length - 2;
    EXPECT_EQ(sum, total);
    EXPECT_EQ(row[0].length, 120);
}

TEST(ResizableBarRow, Positions)
{
    std::vector<RowBar> row = { Sizing(100), Hidden(Sizing(50)), Other(80), Sizing(40) };
    EXPECT_EQ(RowPositions(row, true), (std::vector<int>{ -2, kNoPosition, 96, 174 }));
    EXPECT_EQ(RowPositions(row, false), (std::vector<int>{ 0, kNoPosition, 98, 176 }));
}

TEST(ResizableBarRow, SizingNeighbours)
{
    std::vector<RowBar> row = { Sizing(100), Other(80), Hidden(Sizing(50)), Sizing(40), Other(10) };
    struct Row {
        int self;
        bool before;
        int neighbour;
    } rows[] = {
        { 0, true, -1 }, { 0, false, 3 },   // past the tool bar and the hidden bar
        { 3, true, 0 },  { 3, false, -1 },  // the tool bar after it is no neighbour
    };
    for (const Row& r : rows)
        EXPECT_EQ(SizingNeighbour(row, r.self, r.before), r.neighbour) << r.self << " " << r.before;
}

TEST(ResizableBarRow, ResizeLimits)
{
    struct Row {
        const char* name;
        ResizeStart start;
        BarSize min, max;
    } rows[] = {
        // Alone at the bottom: up to the free area less 4.
        { "outer edge", { true, { 404, 100 }, { 33, 32 }, 32, false, {}, {}, { 400, 250 } }, { 33, 32 }, { 800, 346 } },
        // The row's largest minimum cross size raises this bar's.
        { "row cross minimum", { true, { 404, 100 }, { 33, 32 }, 60, false, {}, {}, { 400, 250 } }, { 33, 60 },
          { 800, 346 } },
        { "vertical cross minimum", { false, { 100, 300 }, { 33, 32 }, 70, false, {}, {}, { 200, 100 } }, { 70, 32 },
          { 296, 396 } },
        // Between two bars: the neighbour keeps its minimum.
        { "inner edge", { true, { 150, 100 }, { 33, 32 }, 32, true, { 200, 100 }, { 33, 32 }, {} }, { 33, 32 },
          { 317, 168 } },
        // A frame with almost no free area: the maximum is never below the minimum.
        { "cramped frame", { true, { 40, 34 }, { 33, 32 }, 32, false, {}, {}, { 0, 1 } }, { 33, 32 }, { 36, 32 } },
        { "neighbour at its minimum", { true, { 20, 30 }, { 33, 32 }, 32, true, { 33, 32 }, { 33, 32 }, {} },
          { 33, 32 }, { 33, 32 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ResizeLimits limits = LimitsForResize(r.start);
        EXPECT_EQ(limits.min, r.min);
        EXPECT_EQ(limits.max, r.max);
    }
}

TEST(ResizableBarRow, TrackedSizes)
{
    const ResizeLimits limits{ { 33, 32 }, { 300, 250 } };
    const BarSize start{ 150, 100 };
    const BarPoint from{ 500, 400 };
    struct Row {
        unsigned edge;
        BarPoint to;
        BarSize size;
    } rows[] = {
        { kEdgeLeft, { 480, 400 }, { 170, 100 } },    // left edge: leftwards grows
        { kEdgeRight, { 480, 400 }, { 130, 100 } },
        { kEdgeTop, { 500, 350 }, { 150, 150 } },     // top edge: upwards grows
        { kEdgeBottom, { 500, 350 }, { 150, 50 } },
        { kEdgeTop, { 500, 0 }, { 150, 250 } },       // clamped at the maximum
        { kEdgeBottom, { 500, 0 }, { 150, 32 } },     // and at the minimum
        { kEdgeRight, { 1000, 400 }, { 300, 100 } },
        { kEdgeLeft, { 1000, 400 }, { 33, 100 } },
        { kEdgeLeft, { 500, 300 }, { 150, 100 } },    // moving along the edge changes nothing
    };
    for (const Row& r : rows)
        EXPECT_EQ(TrackedSize(start, r.edge, from, r.to, limits), r.size) << r.edge << " " << r.to.x << "," << r.to.y;
}

TEST(ResizableBarRow, TrackedSizeGoesToTheRow)
{
    // An inner edge moves length between the two bars; their sum stays.
    std::vector<RowBar> row = { Sizing(150, 33, 100), Other(60), Sizing(200, 33, 100) };
    ApplyTrackedSize(row, 0, 2, 180, 100);
    EXPECT_EQ(row[0].length, 180);
    EXPECT_EQ(row[2].length, 170);
    EXPECT_EQ(row[1].length, 60);
    // An outer edge gives all sizing bars the new cross size, not the others.
    ApplyTrackedSize(row, 2, -1, 170, 140);
    EXPECT_EQ(row[0].cross, 140);
    EXPECT_EQ(row[2].cross, 140);
    EXPECT_EQ(row[1].cross, 26);
    EXPECT_EQ(row[0].length, 180);
}

TEST(ResizableBarRow, DraggingTheSharedEdgeNeverLeavesEitherBelowItsMinimum)
{
    // From the limits through the drag to the row: every cursor position
    // leaves both bars at 33 or more and keeps their total.
    for (int x = -400; x <= 400; x += 7) {
        std::vector<RowBar> row = { Sizing(150), Sizing(200) };
        ResizeStart start;
        start.size = { 150, 100 };
        start.minimum = { 33, 32 };
        start.rowMinCross = 32;
        start.inner = true;
        start.neighbour = { 200, 100 };
        start.neighbourMinimum = { 33, 32 };
        ResizeLimits limits = LimitsForResize(start);
        BarSize size = TrackedSize(start.size, kEdgeRight, { 0, 0 }, { x, 0 }, limits);
        ApplyTrackedSize(row, 0, 1, size.cx, size.cy);
        EXPECT_GE(row[0].length, 33) << x;
        EXPECT_GE(row[1].length, 33) << x;
        EXPECT_EQ(row[0].length + row[1].length, 350) << x;
    }
}

} // namespace
