// The calendar's cells against Python's calendar.Calendar(6), their colours,
// the highlighted day, and the fills with the white lines between them.
#include "wallpaper/month_calendar.h"

#include "calendar_oracles.h"
#include "wallpaper_test_bitmaps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Tests the calendar in two stages: the cells that MonthCalendarCells computes, with their place,
// text and colours, and then the pixels that PaintMonthCalendar makes of them. Every colour here
// has a different value, so a cell that took the wrong one cannot pass, and a cell's background
// tells whether it is a title, a day or today. They use the low byte only, which is red in a
// TColor.
TCalendarColors Colors()
{
    TCalendarColors c;
    c.Weekday = 0x000010;
    c.Weekend = 0x000020;
    c.Reserved = 0x000030;
    c.Today = 0x000040;
    c.TodayBack = 0x0000A0;
    c.DayBack = 0x0000B0;
    c.TitleBack = 0x0000C0;
    return c;
}

// Points as text, so that a mismatch prints both coordinates. The last test hides this At behind
// the one that reads a pixel.
std::string At(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

TEST(MonthCalendar, DaysLieInTheWeeksPythonGives)
{
    const auto months = calendar_oracles::ReadMonths();
    ASSERT_EQ(months.size(), 8u);
    const int32_t width = 7 * 30 + 5, height = 7 * 20 + 3; // cells of 30 x 20 and a remainder
    for (const auto& m : months) {
        SCOPED_TRACE(std::to_string(m.Year) + "-" + std::to_string(m.MonthNo));
        const auto cells = MonthCalendarCells(width, height, m.Year, m.MonthNo, 1, Colors());
        // A text occurs once in a month, as names and numbers never coincide, so it can serve as
        // the key.
        std::map<std::string, TRect> fills; // by text
        std::map<std::string, TPoint> origins;
        for (const auto& c : cells) {
            fills[c.Text] = c.Fill;
            origins[c.Text] = c.Origin;
        }
        size_t days = 0;
        for (size_t week = 0; week < m.Weeks.size(); ++week)
            for (int32_t col = 0; col < 7; ++col) {
                const int32_t d = m.Weeks[week][col];
                if (!d)
                    continue;
                ++days;
                // Grid rows count from 1 and the first is the title, so week 0 lies in row 2.
                const int32_t row = static_cast<int32_t>(week) + 2;
                SCOPED_TRACE("day " + std::to_string(d));
                // Checked before the lookup, because operator[] would quietly insert an empty
                // rectangle for a missing day.
                ASSERT_EQ(fills.count(std::to_string(d)), 1u);
                // For week 1 and col 3 this is left 91, top 41, right 120, bottom 60.
                EXPECT_EQ(fills[std::to_string(d)], Rect(col * 30 + 1, (row - 1) * 20 + 1, (col + 1) * 30, row * 20));
                EXPECT_EQ(At(origins[std::to_string(d)]), At(Point(col * 30, (row - 1) * 20)));
            }
        // Seven titles and the days, with no cells for the empty places before the 1st or after
        // the last day.
        EXPECT_EQ(cells.size(), 7 + days);
    }
}

TEST(MonthCalendar, TitleRowAndColours)
{
    // August 2015: 31 days from a Saturday, six week rows; the 15th is a
    // Saturday, the 17th a Monday.
    const auto cells = MonthCalendarCells(700, 700, 2015, 8, 17, Colors());
    // Must hold before the cells are indexed below.
    ASSERT_EQ(cells.size(), 7u + 31u);
    const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int32_t c = 0; c < 7; ++c) {
        SCOPED_TRACE(names[c]);
        EXPECT_EQ(cells[c].Text, names[c]);
        EXPECT_EQ(cells[c].Fill, Rect(c * 100 + 1, 1, (c + 1) * 100, 100));
        EXPECT_EQ(At(cells[c].Origin), At(Point(c * 100, 0)));
        EXPECT_EQ(cells[c].Back, Colors().TitleBack);
        EXPECT_EQ(cells[c].Fore, c == 0 || c == 6 ? Colors().Weekend : Colors().Weekday);
    }
    // Covers the turns of the layout: the 1st alone at the end of its row, the 2nd opening the
    // next one, and the 31st in the grid's last row. The 17th shows that today's colours replace
    // the ordinary ones.
    const struct {
        int32_t day;
        TColor back, fore;
        int32_t row, column;
    } days[] = {
        {1, Colors().DayBack, Colors().Weekend, 2, 7},  {2, Colors().DayBack, Colors().Weekend, 3, 1},
        {3, Colors().DayBack, Colors().Weekday, 3, 2},  {15, Colors().DayBack, Colors().Weekend, 4, 7},
        {17, Colors().TodayBack, Colors().Today, 5, 2}, {31, Colors().DayBack, Colors().Weekday, 7, 2},
    };
    for (const auto& d : days) {
        SCOPED_TRACE("day " + std::to_string(d.day));
        // The titles take indexes 0 to 6, so day 1 is at 7.
        const TCalendarCell& c = cells[6 + d.day];
        EXPECT_EQ(c.Text, std::to_string(d.day));
        EXPECT_EQ(c.Back, d.back);
        EXPECT_EQ(c.Fore, d.fore);
        EXPECT_EQ(c.Fill.Left, (d.column - 1) * 100 + 1);
        EXPECT_EQ(c.Fill.Top, (d.row - 1) * 100 + 1);
    }
}

TEST(MonthCalendar, TheHighlightedDay)
{
    const struct {
        const char* label;
        int32_t year, month, day, highlighted; // 0: none
    } cases[] = {
        {"day 31 of a 30-day month is the 30th", 2023, 4, 31, 30},
        {"day 30 of a leap February is the 29th", 2004, 2, 30, 29},
        {"day 29 of February 1900 is the 28th", 1900, 2, 29, 28},
        {"a day inside the month", 2024, 12, 24, 24},
        {"day 0 highlights none", 2024, 12, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The count catches a second highlighted cell, which the number alone would not show.
        int highlighted = 0, count = 0;
        for (const auto& cell : MonthCalendarCells(140, 140, c.year, c.month, c.day, Colors()))
            if (cell.Back == Colors().TodayBack) {
                // Only day cells can get here, since the titles have another background; stoi
                // would throw on a name.
                highlighted = std::stoi(cell.Text);
                ++count;
            }
        EXPECT_EQ(highlighted, c.highlighted);
        EXPECT_EQ(count, c.highlighted ? 1 : 0);
    }
    // A month that does not exist has the title row only.
    EXPECT_EQ(MonthCalendarCells(140, 140, 2024, 13, 1, Colors()).size(), 7u);
}

TEST(MonthCalendar, FillsLeaveWhiteLinesAtMultiplesOfTheCellSize)
{
    using wallpaper_test::At;
    using wallpaper_test::Bgr;
    // Cells of 10 x 8 with 3 and 2 pixels left over; February 2015 has four
    // full weeks from a Sunday, so rows 6 and 7 are empty.
    const int32_t width = 73, height = 58;
    const auto cells = MonthCalendarCells(width, height, 2015, 2, 10, Colors());
    TBitmap bmp;
    bmp.SetPixelFormat(pf8bit); // made 24-bit
    bmp.SetSize(5, 5);
    int texts = 0;
    // The callback only counts, so the fills can be tested without drawing any text.
    PaintMonthCalendar(bmp, width, height, cells, [&texts](const TCalendarCell&) { ++texts; });
    EXPECT_EQ(texts, 7 + 28);
    ASSERT_EQ(bmp.PixelFormat(), pf24bit);
    ASSERT_EQ(bmp.Width(), width);
    ASSERT_EQ(bmp.Height(), height);
    const Bgr white{255, 255, 255}, title{0, 0, 0xC0}, day{0, 0, 0xB0}, today{0, 0, 0xA0}; // red bytes
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The leftover pixels, x 70 to 72 and y 56 to 57, give column 7 and row 7, which are
            // outside the grid and must be white.
            const int32_t col = x / 10, row = y / 8; // from 0
            Bgr want = white;
            // Multiples of 10 and 8 are the grid lines, the top and left edges of the bitmap
            // included.
            const bool inside = x % 10 != 0 && y % 8 != 0 && col < 7 && row < 7;
            if (inside && row == 0)
                want = title;
            else if (inside && row >= 1 && row <= 4)
                want = row == 2 && col == 2 ? today : day; // the 10th: a Tuesday of the second week
            ASSERT_EQ(At(bmp, x, y), want) << "at " << x << "," << y;
        }
}

} // namespace
