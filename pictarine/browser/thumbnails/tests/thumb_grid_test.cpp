// The grid's arithmetic with the display defaults: cell 130 x 150, spacing
// 10, so slots of 140 x 160.
#include "thumbnails/thumb_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Checks the pure pixel arithmetic behind a scrolling grid: columns and rows for a box, scroll bar
// settings, and which cells a point or a dragged band touches. The tests are tables of cases run
// against the shared metrics G, and no window is needed. Offsets are negative when scrolled down,
// so a cell's place on screen is its place in the grid plus the offset. ScreenRange supplies the
// visible rows that CellAtPoint then searches.
const TGridMetrics G; // the defaults
}

TEST(ThumbGrid, ColumnsRowsAndTheThumbnailBox)
{
    struct Case {
        int32_t Width;
        int32_t Columns;
    };
    // A column costs one slot of 140: 560 / 140 = 4, while 559 gives 3. Widths below one slot,
    // even 0, still give one column, so later divisions by the column count hold.
    for (const Case& c : {Case{600, 4}, Case{560, 4}, Case{559, 3}, Case{139, 1}, Case{0, 1}, Case{1400, 10}}) {
        SCOPED_TRACE(c.Width);
        EXPECT_EQ(GridColumns(G, c.Width), c.Columns);
    }
    EXPECT_EQ(GridRows(9, 4), 3);
    EXPECT_EQ(GridRows(8, 4), 2);
    EXPECT_EQ(GridRows(0, 4), 0);
    EXPECT_EQ(G.BoxWidth(), 120);
    EXPECT_EQ(G.BoxHeight(), 100);
    // Index 5 in 4 columns is column 1, row 1: X = 10 + 140 = 150, and Y = 10 + 160 - 30 = 140.
    EXPECT_EQ(CellOrigin(G, 5, 4, -30).X, 150);
    EXPECT_EQ(CellOrigin(G, 5, 4, -30).Y, 140);
}

TEST(ThumbGrid, LayoutShowsTheBarOnlyWhenNeeded)
{
    struct Case {
        const char* Label;
        int32_t Count, Columns, Height, Anchor;
        bool Bar;
        int32_t Position, FirstIndex;
    };
    // Three rows take 3 x 160 = 480 and just fit; a fourth makes 640 and brings the bar.
    const Case cases[] = {
        {"9 records in 4 columns fit 480 px", 9, 4, 480, 0, false, 0, 0},
        {"13 records need a fourth row", 13, 4, 480, 0, true, 0, 0},
        {"the anchor's row goes to the top", 40, 4, 480, 17, true, 4 * 160, 16},
        // Row 8 would be the top, but the bar stops at 1600 - 480 + 1, which
        // shows row 7 whole: the range starts there.
        {"near the end the last rows fill the box", 40, 4, 480, 39, true, 1121, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        const TGridLayout l = LayoutGrid(G, c.Count, c.Columns, c.Height, c.Anchor);
        EXPECT_EQ(l.ScrollBarVisible, c.Bar);
        EXPECT_EQ(l.Position, c.Position);
        EXPECT_EQ(l.YOffset, -c.Position);
        EXPECT_EQ(l.FirstIndex, c.FirstIndex);
        if (c.Bar) {
            EXPECT_EQ(l.Max, GridRows(c.Count, c.Columns) * 160);
            EXPECT_EQ(l.PageSize, c.Height);
            // The large step is five slots (5 x 160) and the small one half a slot, whatever the
            // page height.
            EXPECT_EQ(l.LargeChange, 800);
            EXPECT_EQ(l.SmallChange, 80);
        }
    }
}

TEST(ThumbGrid, FitShowsOrHidesTheBarOnceForGood)
{
    // Slots 140 wide, a bar 18 wide, a box 480 high (three rows).
    struct Case {
        const char* Label;
        int32_t Count, Width;
        bool BarBefore;
        bool Bar;
        int32_t Columns;
    };
    // BarBefore decides between two stable answers. At 570, 12 records fit in 4 columns without a
    // bar, but beside one (552, so 3 columns) they need four rows and keep it.
    const Case cases[] = {
        {"12 records fit in 4 columns without a bar", 12, 570, false, false, 4},
        {"13 need the bar, which takes a column away", 13, 570, false, true, 3},
        {"13 with the bar shown already", 13, 570, true, true, 3},
        {"a shown bar stays while its columns need it", 12, 570, true, true, 3},
        {"a shown bar goes when the rows fit beside it", 9, 570, true, false, 4},
        {"the bar leaves a column standing", 16, 578, false, true, 4},
        {"no records: no bar", 0, 570, true, false, 4},
        {"a box narrower than the bar", 20, 10, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // The arguments after the width are the bar's width 18, its present state, the box height
        // 480 and anchor 0.
        const TGridFit fit = FitGrid(G, c.Count, c.Width, 18, c.BarBefore, 480, 0);
        EXPECT_EQ(fit.Layout.ScrollBarVisible, c.Bar);
        EXPECT_EQ(fit.Columns, c.Columns);
        // Settled: the columns are those of the width the bar leaves, and
        // the layout at them asks for the bar as it ends.
        EXPECT_EQ(fit.BoxWidth, c.Bar ? std::max(0, c.Width - 18) : c.Width);
        EXPECT_EQ(fit.Columns, GridColumns(G, fit.BoxWidth));
        const TGridLayout again = LayoutGrid(G, c.Count, fit.Columns, 480, 0);
        EXPECT_EQ(again.ScrollBarVisible, c.Bar);
        EXPECT_EQ(again.Max, fit.Layout.Max);
        EXPECT_EQ(again.Position, fit.Layout.Position);
    }
}

TEST(ThumbGrid, CellAtPoint)
{
    const TScreenRange range = ScreenRange(G, 0, 480, 4);
    struct Case {
        const char* Label;
        int32_t X, Y, Want;
    };
    // A cell's far edge counts as a hit: cell 0 starts at 10, so 10 + 130 = 140 still belongs to
    // it. A slot without a record gives -1.
    const Case cases[] = {
        {"cell 0's top-left pixel", 10, 10, 0},
        {"cell 0's last column and row, both inclusive", 140, 160, 0},
        {"the spacing between cells 0 and 1", 145, 50, -1},
        {"the spacing above row 1", 50, 165, -1},
        {"cell 5", 150, 170, 5},
        {"cell 8, the last record", 10, 330, 8},
        {"the slot of cell 9, beyond the records", 150, 330, -1},
        {"right of the last column", 570, 50, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(CellAtPoint(G, range, 4, 9, 0, c.X, c.Y), c.Want);
    }
    // Scrolled by 100 pixels: the point moves with the grid.
    const TScreenRange scrolled = ScreenRange(G, -100, 480, 4);
    // Cell 4 starts at 10 + 160 = 170 in the grid, which is 70 on the screen after scrolling by
    // 100.
    EXPECT_EQ(CellAtPoint(G, scrolled, 4, 20, -100, 10, 70), 4);
}

TEST(ThumbGrid, ScreenRangeAndScrollIntoView)
{
    // ScreenRange takes no record count, so LastIndex is the last slot on screen and may lie
    // beyond the records.
    const TScreenRange r = ScreenRange(G, -320, 480, 4);
    EXPECT_EQ(r.FirstRow, 2);
    EXPECT_EQ(r.FirstIndex, 8);
    EXPECT_EQ(r.LastRow, 4);
    EXPECT_EQ(r.LastIndex, 19);
    // Cell 0 above the screen, cell 13 on it, cell 21 below it.
    EXPECT_EQ(ScrollIntoViewShift(G, 0, 4, -320, 480), -320);
    // A negative shift scrolls up, a positive one down, and 0 means the cell is already whole on
    // the screen.
    EXPECT_EQ(ScrollIntoViewShift(G, 13, 4, -320, 480), 0);
    // Row 5: top 800 - 320 = 480, bottom 630; the box shows up to 470.
    EXPECT_EQ(ScrollIntoViewShift(G, 21, 4, -320, 480), 630 - 470 + 1);
    EXPECT_EQ(MaxScrollPosition(1600, 480), 1121);
}

TEST(ThumbGrid, BandCells)
{
    struct Case {
        const char* Label;
        TPoint A, B;
        bool Covered;
        int32_t First, Last;
    };
    // 4 columns, 3 rows, 10 records.
    const Case cases[] = {
        {"inside cell 0", {20, 20}, {30, 40}, true, 0, 0},
        {"from cell 0 to cell 5", {20, 20}, {200, 200}, true, 0, 5},
        {"dragged up and left gives the same box", {200, 200}, {20, 20}, true, 0, 5},
        {"ending in the spacing above row 1 stops at row 0", {20, 20}, {200, 165}, true, 0, 1},
        {"ending in the spacing left of column 2 stops at column 1", {20, 20}, {285, 200}, true, 0, 5},
        {"only spacing", {141, 20}, {148, 40}, false, 0, 0},
        {"below the last row", {20, 600}, {30, 700}, false, 0, 0},
        {"the slot beyond the records", {430, 330}, {550, 450}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // The -7 start values can't be mistaken for a result. First and Last are opposite corners,
        // so 0 to 5 in 4 columns means cells 0, 1, 4 and 5.
        int32_t first = -7, last = -7;
        const bool covered = BandCells(G, c.A, c.B, 4, 3, 10, first, last);
        EXPECT_EQ(covered, c.Covered);
        if (c.Covered) {
            EXPECT_EQ(first, c.First);
            EXPECT_EQ(last, c.Last);
        }
    }
}
