// Weekdays and month lengths of the Gregorian calendar, against Python's
// datetime for every day of 1900 to 2100.
#include "wallpaper/calendar_dates.h"

#include "calendar_oracles.h"

#include <gtest/gtest.h>

namespace {

// Checks DayOfWeekOf and DaysInMonth, first against a file with a weekday for each day of two
// centuries, then at the edges of their range. Weekdays run from 0 for Sunday to 6; a date that
// does not exist gives 255, and a month that does not exist has 0 days.
TEST(CalendarDates, WeekdaysAgreeWithPythonFrom1900To2100)
{
    const auto days = calendar_oracles::ReadWeekdays();
    // 201 * 365 + 49 leap days; 1900 and 2100 are not leap years. A file cut short would otherwise
    // pass with fewer days.
    ASSERT_EQ(days.size(), 73414u); // 201 years
    // Counts every mismatch but prints the first five only.
    int wrong = 0;
    for (const auto& d : days)
        if (DayOfWeekOf(d.Year, d.Month, d.Day) != d.Weekday && ++wrong <= 5)
            ADD_FAILURE() << d.Year << "-" << d.Month << "-" << d.Day << ": " << int(DayOfWeekOf(d.Year, d.Month, d.Day))
                          << ", expected " << d.Weekday;
    EXPECT_EQ(wrong, 0);
}

TEST(CalendarDates, DatesThatDoNotExistGive255)
{
    // The years run from 1 to 9999, so 0 and 10000 are refused like a wrong month or day.
    const struct {
        int32_t y, m, d;
    } cases[] = {{1900, 2, 29}, {2003, 2, 29}, {2023, 4, 31}, {2024, 13, 1}, {2024, 0, 1},
                 {2024, 1, 0},  {2024, 1, 32}, {0, 1, 1},     {10000, 1, 1}, {2024, -1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        EXPECT_EQ(DayOfWeekOf(c.y, c.m, c.d), 255);
    }
    // The calendar's first and last days exist.
    EXPECT_EQ(DayOfWeekOf(1, 1, 1), 1);     // a Monday
    EXPECT_EQ(DayOfWeekOf(9999, 12, 31), 5); // a Friday
}

TEST(CalendarDates, DaysPerMonth)
{
    // A century year is a leap year only when 400 divides it: 2000 and 2400, but not 1900 and
    // 2100.
    const struct {
        int32_t y, m, days;
    } cases[] = {
        {2004, 2, 29}, {2000, 2, 29}, {1900, 2, 28}, {2003, 2, 28}, {2100, 2, 28}, {2400, 2, 29},
        {2024, 1, 31}, {2024, 3, 31}, {2024, 4, 30}, {2024, 5, 31}, {2024, 6, 30}, {2024, 7, 31},
        {2024, 8, 31}, {2024, 9, 30}, {2024, 10, 31}, {2024, 11, 30}, {2024, 12, 31}, {2024, 13, 0},
        {2024, 0, 0},  {0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m));
        EXPECT_EQ(DaysInMonth(c.y, c.m), c.days);
    }
}

} // namespace
