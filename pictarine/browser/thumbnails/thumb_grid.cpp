// The thumbnail grid's arithmetic.
#include "thumbnails/thumb_grid.h"

#include "browser/definition.h"

#include <algorithm>

// Turns counts, pixel sizes and scroll offsets into columns, rows and cell positions, and turns
// points and rubber bands back into cells. The functions keep no state: metrics, column count and
// offset come in with each call and must belong to the same layout. FitGrid settles width and
// scroll bar together through GridColumns and LayoutGrid. YOffset is the negated scroll position,
// and ScreenRange turns it into the rows that CellAtPoint searches.
TGridMetrics DefaultGridMetrics()
{
    TGridMetrics g;
    g.CellWidth = Definition::ThumbCellWidth;
    g.CellHeight = Definition::ThumbCellHeight;
    g.Margin = Definition::ThumbMargin;
    g.CaptionHeight = Definition::ThumbCaptionHeight;
    g.Spacing = Definition::ThumbSpacing;
    return g;
}

int32_t GridColumns(const TGridMetrics& G, int32_t BoxWidth)
{
    // A box narrower than one slot still gets a column, so a later division by the column count
    // cannot meet zero.
    return std::max<int32_t>(1, BoxWidth / G.SlotWidth());
}

int32_t GridRows(int32_t Count, int32_t Columns)
{
    if (Count <= 0 || Columns <= 0)
        return 0;
    // Rounds up: 10 cells in 4 columns give 2 full rows and one short row, so 3.
    return Count / Columns + (Count % Columns ? 1 : 0);
}

TPoint CellOrigin(const TGridMetrics& G, int32_t Index, int32_t Columns, int32_t YOffset)
{
    // A slot begins with its spacing, so the cell sits Spacing in from the slot's left and top.
    // Index 7 in 3 columns is column 1 of row 2.
    return TPoint{(Index % Columns) * G.SlotWidth() + G.Spacing,
                  (Index / Columns) * G.SlotHeight() + G.Spacing + YOffset};
}

TScreenRange ScreenRange(const TGridMetrics& G, int32_t YOffset, int32_t BoxHeight, int32_t Columns)
{
    TScreenRange r;
    // Rows partly in view count. With slots 100 high, Spacing 10, YOffset -250 and a box of 300,
    // FirstRow is 2 and LastRow is 540 / 100 = 5.
    r.FirstRow = -YOffset / G.SlotHeight();
    r.FirstIndex = Columns * r.FirstRow;
    r.LastRow = (BoxHeight - YOffset - G.Spacing) / G.SlotHeight();
    // May run past the last record, as the record count is not known here; users of the range must
    // check it themselves.
    r.LastIndex = Columns * (r.LastRow + 1) - 1;
    return r;
}

int32_t CellAtPoint(const TGridMetrics& G, const TScreenRange& Range, int32_t Columns, int32_t Count,
                    int32_t YOffset, int32_t X, int32_t Y)
{
    const int32_t sh = G.SlotHeight(), sw = G.SlotWidth();
    int32_t row = -1;
    for (int32_t r = Range.FirstRow; r <= Range.LastRow && row < 0; ++r)
        if (sh * r + YOffset + G.Spacing <= Y && Y <= sh * (r + 1) + YOffset)
            row = r;
    int32_t column = -1;
    // Spacing belongs to no cell. With slots 110 wide and Spacing 10, column 1 takes X from 120 to
    // 220, both included, and 115 hits nothing.
    for (int32_t c = 0; c < Columns && column < 0; ++c)
        if (sw * c + G.Spacing <= X && X <= sw * (c + 1))
            column = c;
    if (row < 0 || column < 0)
        return -1;
    // Worked out in 64 bits so a large row cannot overflow; the blank places after the last record
    // give -1.
    const int64_t index = int64_t(Columns) * row + column;
    return index < Count ? static_cast<int32_t>(index) : -1;
}

int32_t MaxScrollPosition(int32_t Max, int32_t PageSize)
{
    // A Windows scroll bar with a page stops at this position: Max 1000 and PageSize 300 give 701.
    return std::max<int32_t>(0, Max - PageSize + 1);
}

TGridLayout LayoutGrid(const TGridMetrics& G, int32_t Count, int32_t Columns, int32_t BoxHeight, int32_t Anchor)
{
    TGridLayout out;
    const int32_t rows = GridRows(Count, Columns);
    const int32_t content = rows * G.SlotHeight();
    if (BoxHeight >= content)
        return out;
    out.ScrollBarVisible = true;
    out.Max = content;
    out.PageSize = BoxHeight;
    out.LargeChange = G.SlotHeight() * 5;
    out.SmallChange = G.SlotHeight() / 2;
    int32_t firstRow = std::max<int32_t>(0, Anchor) / Columns;
    // Aims the anchor's row at the top, then pulls back near the end. With 10 rows of 100, Spacing
    // 10 and a box of 300, anchor row 9 gives lastRow 11 and firstRow 8; position 800 is then held
    // to 701, so FirstRow ends as 7.
    const int32_t lastRow = (BoxHeight - G.Spacing) / G.SlotHeight() + firstRow;
    if (rows < lastRow)
        firstRow = firstRow + rows - lastRow;
    firstRow = std::max<int32_t>(0, firstRow);
    int32_t position = G.SlotHeight() * firstRow;
    if (out.Max < out.PageSize + position)
        position = MaxScrollPosition(out.Max, out.PageSize);
    out.Position = position;
    out.YOffset = -position;
    // From the position the bar ended at: held back to the bar's limit, it
    // can show a row above the one aimed at, which must be painted too.
    out.FirstRow = position / G.SlotHeight();
    out.FirstIndex = Columns * out.FirstRow;
    return out;
}

TGridFit FitGrid(const TGridMetrics& G, int32_t Count, int32_t Width, int32_t BarWidth, bool BarVisible,
                 int32_t BoxHeight, int32_t Anchor)
{
    // A shown bar takes columns away and so adds rows: once it is needed it
    // stays, so this settles by the second pass.
    TGridFit fit;
    // Starting from the bar's present state matters, as both states can hold. Take 10 cells, slots
    // of 110 by 100, width 440, bar 17 and box height 350: without the bar 3 rows fit, with it 4
    // rows do not.
    bool visible = BarVisible;
    for (int pass = 0; pass < 3; ++pass) {
        fit.BoxWidth = std::max<int32_t>(0, visible ? Width - BarWidth : Width);
        fit.Columns = GridColumns(G, fit.BoxWidth);
        fit.Layout = LayoutGrid(G, Count, fit.Columns, BoxHeight, Anchor);
        if (fit.Layout.ScrollBarVisible == visible)
            break;
        visible = fit.Layout.ScrollBarVisible;
    }
    return fit;
}

int32_t ScrollIntoViewShift(const TGridMetrics& G, int32_t Index, int32_t Columns, int32_t YOffset,
                            int32_t BoxHeight)
{
    // The result is the change in scroll position: negative moves up, 0 means the cell is in view.
    const int32_t row = Index / Columns;
    const int32_t top = G.SlotHeight() * row + YOffset;
    const int32_t bottom = top + G.CellHeight;
    if (top < 0)
        return top;
    if (bottom <= BoxHeight - G.Spacing)
        return 0;
    // With slots 100 high, cells 90, Spacing 10, box 300 and YOffset 0, row 3 has bottom 390 and
    // gives 101, one pixel more than it strictly needs.
    return bottom - (BoxHeight - G.Spacing) + 1;
}

namespace {

// The slot (0 to Limit) holding coordinate V, and whether V lies in that
// slot's spacing.
void SlotOf(int32_t V, int32_t Slot, int32_t Spacing, int32_t Limit, int32_t& Index, bool& InSpacing)
{
    // Limit is one past the last slot, so a coordinate beyond the grid stays distinct from one in
    // the last slot.
    Index = std::clamp<int32_t>(V / Slot, 0, Limit);
    InSpacing = V - Index * Slot < Spacing;
}

} // namespace

bool BandCells(const TGridMetrics& G, TPoint Anchor, TPoint Point, int32_t Columns, int32_t Rows, int32_t Count,
               int32_t& First, int32_t& Last)
{
    const int32_t x1 = std::min(Anchor.X, Point.X), x2 = std::max(Anchor.X, Point.X);
    const int32_t y1 = std::min(Anchor.Y, Point.Y), y2 = std::max(Anchor.Y, Point.Y);
    int32_t r1, r2, c1, c2;
    bool spacing;
    SlotOf(y1, G.SlotHeight(), G.Spacing, Rows, r1, spacing);
    SlotOf(y2, G.SlotHeight(), G.Spacing, Rows, r2, spacing);
    // A far edge that reaches only a slot's spacing has not touched its cell. With slots 110 wide
    // and Spacing 10, X from 50 to 225 covers columns 0 and 1. The near edge needs no such step.
    if (spacing)
        --r2;
    else
        r2 = std::min(r2, Rows - 1);
    SlotOf(x1, G.SlotWidth(), G.Spacing, Columns, c1, spacing);
    SlotOf(x2, G.SlotWidth(), G.Spacing, Columns, c2, spacing);
    if (spacing)
        --c2;
    else
        c2 = std::min(c2, Columns - 1);
    // A band lying wholly in one gap ends with its last row or column before its first, and so
    // covers nothing.
    if (c2 < c1 || c1 >= Columns || r2 < r1 || r1 >= Rows)
        return false;
    First = Columns * r1 + c1;
    Last = Columns * r2 + c2;
    // First has the lowest index in the box, so if it has no record no other cell has one. Last
    // may still lie past the end.
    return First <= Count - 1;
}

bool InBox(int32_t Index, int32_t A, int32_t B, int32_t Columns)
{
    // Compares columns and rows apart, so the corners may come in any order. In 4 columns, corners
    // 1 and 6 hold 1, 2, 5 and 6, but not 3 and 4.
    const int32_t c = Index % Columns, r = Index / Columns;
    const int32_t ca = A % Columns, ra = A / Columns, cb = B % Columns, rb = B / Columns;
    return std::min(ca, cb) <= c && c <= std::max(ca, cb) && std::min(ra, rb) <= r && r <= std::max(ra, rb);
}
