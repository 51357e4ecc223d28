// Reading the calendar's oracle files.
#include "calendar_oracles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace calendar_oracles {

namespace {

// Loads the expected calendar data from text files in the folder CALENDAR_ORACLE_DIR. Both readers
// go through Open, which throws when a file cannot be opened, so a missing file is not taken for
// an empty list.
std::ifstream Open(const std::string& Name)
{
    const std::string path = std::string(CALENDAR_ORACLE_DIR) + "/" + Name;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("no oracle file " + path);
    return in;
}

} // namespace

std::vector<Weekday> ReadWeekdays()
{
    std::ifstream in = Open("weekdays.txt");
    std::vector<Weekday> days;
    Weekday w{};
    // Stops at the first incomplete or unreadable record without an error, so callers check the
    // count.
    while (in >> w.Year >> w.Month >> w.Day >> w.Weekday)
        days.push_back(w);
    return days;
}

std::vector<Month> ReadMonths()
{
    std::ifstream in = Open("months.txt");
    std::vector<Month> months;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        Month m;
        std::istringstream(line) >> m.Year >> m.MonthNo;
        // A month's weeks end at an empty line or the end of the file.
        while (std::getline(in, line) && !line.empty()) {
            std::array<int32_t, 7> week{};
            std::istringstream days(line);
            // Numbers missing from a short line stay 0, the mark for no day.
            for (int32_t& d : week)
                days >> d;
            m.Weeks.push_back(week);
        }
        months.push_back(m);
    }
    return months;
}

} // namespace calendar_oracles
