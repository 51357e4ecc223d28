// The thumbnail grid's arithmetic: columns and rows, where a cell lies, which
// cell a point hits, the range on screen, the scroll bar's layout, scrolling
// a cell into view, and the cells a rubber band covers. Cell i lies at
// x = (i mod Columns) x SW + SP, y = (i div Columns) x SH + SP + YOffset,
// each slot having the spacing above and to the left of its cell.
#pragma once

#include "forms/types.h"

#include <cstdint>

struct TGridMetrics {
    int32_t CellWidth = 130;  // CW
    int32_t CellHeight = 150; // CH
    int32_t Margin = 4;       // M
    int32_t CaptionHeight = 40; // CAP
    int32_t Spacing = 10;     // SP
    int32_t SlotWidth() const { return CellWidth + Spacing; }
    int32_t SlotHeight() const { return CellHeight + Spacing; }
    // The box a thumbnail is fitted into (120 x 100 with the defaults).
    int32_t BoxWidth() const { return CellWidth - 2 * Margin - 2; }
    int32_t BoxHeight() const { return CellHeight - 2 * Margin - 2 - CaptionHeight; }
};

// The metrics of the program's display defaults.
TGridMetrics DefaultGridMetrics();

int32_t GridColumns(const TGridMetrics& G, int32_t BoxWidth);
int32_t GridRows(int32_t Count, int32_t Columns);
TPoint CellOrigin(const TGridMetrics& G, int32_t Index, int32_t Columns, int32_t YOffset);

// Rows and indexes on screen.
struct TScreenRange {
    int32_t FirstRow = 0;
    int32_t LastRow = 0;
    int32_t FirstIndex = 0;
    int32_t LastIndex = -1;
};
TScreenRange ScreenRange(const TGridMetrics& G, int32_t YOffset, int32_t BoxHeight, int32_t Columns);

// The cell under (X, Y) among the rows of Range, or -1: the spacing above
// and to the left of a cell belongs to none.
int32_t CellAtPoint(const TGridMetrics& G, const TScreenRange& Range, int32_t Columns, int32_t Count,
                    int32_t YOffset, int32_t X, int32_t Y);

// The vertical scroll bar after a listing or a resize, with the row of
// Anchor at the top.
struct TGridLayout {
    bool ScrollBarVisible = false;
    int32_t Max = 0;
    int32_t PageSize = 0;
    int32_t LargeChange = 0;
    int32_t SmallChange = 0;
    int32_t Position = 0;
    int32_t YOffset = 0;
    int32_t FirstRow = 0;
    int32_t FirstIndex = 0;
};
TGridLayout LayoutGrid(const TGridMetrics& G, int32_t Count, int32_t Columns, int32_t BoxHeight, int32_t Anchor);

// The grid in a box that a vertical scroll bar narrows while it is shown:
// the columns at the width the bar leaves and the layout at those columns,
// found without showing or hiding the bar to try. From the bar as it stands,
// it is shown or hidden as the layout asks until it stays. Width is the box's
// width without the bar.
struct TGridFit {
    int32_t BoxWidth = 0; // the width the bar leaves
    int32_t Columns = 1;
    TGridLayout Layout;
};
TGridFit FitGrid(const TGridMetrics& G, int32_t Count, int32_t Width, int32_t BarWidth, bool BarVisible,
                 int32_t BoxHeight, int32_t Anchor);

// The highest scroll position: Max - PageSize + 1 (the bar's own limit).
int32_t MaxScrollPosition(int32_t Max, int32_t PageSize);

// How far to scroll down (positive) or up (negative) so that cell Index is
// wholly on screen.
int32_t ScrollIntoViewShift(const TGridMetrics& G, int32_t Index, int32_t Columns, int32_t YOffset,
                            int32_t BoxHeight);

// The cells a rubber band from Anchor to Point (content coordinates, clamped
// to the box already) covers: the indexes of the box's corners, or false
// when it covers none.
bool BandCells(const TGridMetrics& G, TPoint Anchor, TPoint Point, int32_t Columns, int32_t Rows, int32_t Count,
               int32_t& First, int32_t& Last);

// Whether Index lies in the box between cells A and B: its column between
// theirs and its row between theirs, both ends included.
bool InBox(int32_t Index, int32_t A, int32_t B, int32_t Columns);
