// The calendar's cells and their fills.
#include "wallpaper/month_calendar.h"

#include "wallpaper/calendar_dates.h"

#include "forms/bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// Lays a month out as a grid of seven columns by seven rows and paints it. MonthCalendarCells
// turns a date and colours into cells, title row first, and PaintMonthCalendar fills them into a
// 24-bit bitmap and hands each on for its text. The cells carry pixel positions, so both need the
// same Width and Height. Weekdays count from 0 for Sunday, here as in DayOfWeekOf.
const char* const kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Row and column count from 1.
TCalendarCell Cell(int32_t CellWidth, int32_t CellHeight, int32_t Row, int32_t Column)
{
    TCalendarCell c;
    // Right and bottom are exclusive: column 2 of a width of 30 fills x 31 to 59, so x 30 and 60
    // keep the white background as grid lines.
    c.Fill = Rect((Column - 1) * CellWidth + 1, (Row - 1) * CellHeight + 1, Column * CellWidth, Row * CellHeight);
    c.Origin = Point((Column - 1) * CellWidth, (Row - 1) * CellHeight);
    return c;
}

bool IsWeekend(int32_t Weekday) { return Weekday == 0 || Weekday == 6; }

} // namespace

std::vector<TCalendarCell> MonthCalendarCells(int32_t Width, int32_t Height, int32_t Year, int32_t Month,
                                              int32_t Day, const TCalendarColors& Colors)
{
    // The division drops up to 6 pixels, which stay white at the right and the bottom.
    const int32_t cw = Width / 7, ch = Height / 7;
    std::vector<TCalendarCell> cells;
    for (int32_t c = 1; c <= 7; ++c) {
        TCalendarCell cell = Cell(cw, ch, 1, c);
        cell.Text = kWeekdayNames[c - 1];
        cell.Back = Colors.TitleBack;
        cell.Fore = IsWeekend(c - 1) ? Colors.Weekend : Colors.Weekday;
        cells.push_back(cell);
    }
    const int32_t days = DaysInMonth(Year, Month);
    // Day 31 of a 30-day month highlights the 30th; day 0 matches no d.
    const int32_t today = std::min(Day, days);
    int32_t row = 2;
    for (int32_t d = 1; d <= days; ++d) {
        const int32_t w = DayOfWeekOf(Year, Month, d);
        TCalendarCell cell = Cell(cw, ch, row, w + 1);
        cell.Text = std::to_string(d);
        cell.Fore = IsWeekend(w) ? Colors.Weekend : Colors.Weekday;
        cell.Back = Colors.DayBack;
        if (d == today) {
            cell.Back = Colors.TodayBack;
            cell.Fore = Colors.Today;
        }
        cells.push_back(cell);
        // Saturday closes a row. A month of 31 days from a Saturday ends in row 7, the grid's
        // last.
        if (w == 6)
            ++row;
    }
    return cells;
}

void PaintMonthCalendar(TBitmap& Bitmap, int32_t Width, int32_t Height, const std::vector<TCalendarCell>& Cells,
                        const std::function<void(const TCalendarCell&)>& DrawText)
{
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(std::max(0, Width), std::max(0, Height));
    for (int32_t y = 0; y < Bitmap.Height(); ++y)
        std::memset(Bitmap.ScanLine(y), 0xFF, size_t(3) * Bitmap.Width());
    for (const TCalendarCell& c : Cells) {
        const uint32_t rgb = ColorToRGB(c.Back);
        // TColor holds red in its low byte, a 24-bit row stores blue first: 0x102030 becomes 0x10,
        // 0x20, 0x30.
        const uint8_t bgr[3] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
        // Clipped, so cells computed for a larger size cannot write outside the rows.
        const int32_t left = std::max(0, c.Fill.Left), right = std::min(Bitmap.Width(), c.Fill.Right);
        const int32_t top = std::max(0, c.Fill.Top), bottom = std::min(Bitmap.Height(), c.Fill.Bottom);
        for (int32_t y = top; y < bottom; ++y) {
            auto* row = static_cast<uint8_t*>(Bitmap.ScanLine(y));
            for (int32_t x = left; x < right; ++x)
                std::memcpy(row + 3 * x, bgr, 3);
        }
        // Called after the cell's fill, which would otherwise cover the text; an empty function
        // leaves the fills alone.
        if (DrawText)
            DrawText(c);
    }
}
