// The month calendar's grid: 7 columns (Sunday to Saturday) by 7 rows, the
// title row of weekday names and up to six week rows, each cell with its
// fill, its text and where the text is centred. The fills are painted here;
// the text needs a canvas (month_calendar_win.h).
#pragma once

#include "forms/colors.h"
#include "forms/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TBitmap;

// The calendar's colours, in the order the painter takes them. Reserved is
// carried along and not used.
struct TCalendarColors {
    TColor Weekday = clBlack;
    TColor Weekend = clBlack;
    TColor Reserved = clWhite;
    TColor Today = clBlack;
    TColor TodayBack = clWhite;
    TColor DayBack = clWhite;
    TColor TitleBack = clWhite;
};

struct TCalendarCell {
    // Filled from (c - 1) * cell width + 1 up to, not including, c * cell
    // width, rows likewise, so that the lines at multiples of the cell size
    // stay white.
    TRect Fill;
    // The cell's corner the text is centred from: ((c - 1) * cell width,
    // (r - 1) * cell height).
    TPoint Origin;
    std::string Text;
    TColor Back = clWhite;
    TColor Fore = clBlack;
};

// The title row ("Sun" to "Sat") and the days of (Year, Month), Day
// highlighted (lowered to the month's last day); a month that does not exist
// has the title row only.
std::vector<TCalendarCell> MonthCalendarCells(int32_t Width, int32_t Height, int32_t Year, int32_t Month,
                                              int32_t Day, const TCalendarColors& Colors);

// Bitmap becomes a 24-bit white Width x Height picture; then each cell in
// turn is filled and handed to DrawText (when given), which writes its text.
void PaintMonthCalendar(TBitmap& Bitmap, int32_t Width, int32_t Height, const std::vector<TCalendarCell>& Cells,
                        const std::function<void(const TCalendarCell&)>& DrawText = {});
