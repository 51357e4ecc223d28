// The calendar's oracle data that Python's calendar module wrote
// (make_calendar_oracles.py), read for the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace calendar_oracles {

struct Weekday {
    int32_t Year, Month, Day, Weekday;
};

// A month's weeks, Sunday first, 0 where the week has no day of the month.
struct Month {
    int32_t Year = 0, MonthNo = 0;
    std::vector<std::array<int32_t, 7>> Weeks;
};

// The files of the folder the build names; a missing or short file fails
// the test that reads it.
std::vector<Weekday> ReadWeekdays();
std::vector<Month> ReadMonths();

} // namespace calendar_oracles
