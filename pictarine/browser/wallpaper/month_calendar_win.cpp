// The calendar's text on its cells.
#include "wallpaper/month_calendar_win.h"

#include "forms/bitmap.h"

// Puts the weekday names and day numbers centred on the calendar's cells. DrawMonthCalendar
// computes the cells and passes PaintMonthCalendar a callback, which runs once per filled cell,
// sets that cell's colours on the bitmap's canvas and asks CenterTextInCell for the text's offset
// from the cell's origin.
void CenterTextInCell(TCanvas& Canvas, const std::string& Text, int32_t CellWidth, TPoint& Offset, int32_t CellHeight)
{
    const TPoint size = Canvas.TextExtent(Text);
    // A text 13 wide in a cell 30 wide starts at 8; one that is too wide starts at 0 and runs over
    // to the right.
    Offset.X = CellWidth - size.X >= 1 ? (CellWidth - size.X) / 2 : 0;
    Offset.Y = CellHeight - size.Y >= 1 ? (CellHeight - size.Y) / 2 : 0;
}

void DrawMonthCalendar(TBitmap& Bitmap, int32_t Width, int32_t Height, int32_t Year, int32_t Month, int32_t Day,
                       const TCalendarColors& Colors)
{
    // Must stay the same division as in MonthCalendarCells, or the texts are centred in cells of
    // another size.
    const int32_t cellWidth = Width / 7, cellHeight = Height / 7;
    PaintMonthCalendar(Bitmap, Width, Height, MonthCalendarCells(Width, Height, Year, Month, Day, Colors),
                       [&Bitmap, cellWidth, cellHeight](const TCalendarCell& Cell) {
                           TCanvas& canvas = *Bitmap.Canvas();
                           // The text's background is the cell's own colour.
                           canvas.Brush()->SetColor(Cell.Back);
                           canvas.Font()->SetColor(Cell.Fore);
                           TPoint offset;
                           CenterTextInCell(canvas, Cell.Text, cellWidth, offset, cellHeight);
                           canvas.TextOut(Cell.Origin.X + offset.X, Cell.Origin.Y + offset.Y, Cell.Text);
                       });
}
