// Weekdays by counting days from 1 January of year 1, a Monday.
#include "wallpaper/calendar_dates.h"

namespace {

constexpr int32_t kFirstYear = 1;
constexpr int32_t kLastYear = 9999;

} // namespace

bool IsLeapYear(int32_t Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int32_t DaysInMonth(int32_t Year, int32_t Month)
{
    if (Year < kFirstYear || Year > kLastYear)
        return 0;
    switch (Month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return IsLeapYear(Year) ? 29 : 28;
    default:
        return 0;
    }
}

uint8_t DayOfWeekOf(int32_t Year, int32_t Month, int32_t Day)
{
    if (Day < 1 || Day > DaysInMonth(Year, Month))
        return 255;
    const int64_t y = Year - 1;
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400; // days before this year
    for (int32_t m = 1; m < Month; ++m)
        days += DaysInMonth(Year, m);
    days += Day - 1;
    // Day 0 is a Monday, weekday 1.
    return static_cast<uint8_t>((days + 1) % 7);
}
