// Dates of the Gregorian calendar as the month calendar needs them.
#pragma once

#include <cstdint>

// Years from 1 to 9999 exist; leap years are those divisible by 4, centuries
// only when divisible by 400.
bool IsLeapYear(int32_t Year);
// 28 to 31; 0 for a month or year that does not exist.
int32_t DaysInMonth(int32_t Year, int32_t Month);
// 0 for Sunday to 6 for Saturday; 255 when the date does not exist.
uint8_t DayOfWeekOf(int32_t Year, int32_t Month, int32_t Day);

struct TCalendarDate {
    int32_t Year = 0, Month = 0, Day = 0;
};
