// The calendar painted with its text under Wine: the centring rule, and the
// fills and white lines of every oracle month sampled where no text reaches,
// against Python's calendar.Calendar(6).
#include "wallpaper/month_calendar_win.h"

#include "calendar_oracles.h"
#include "wallpaper_test_bitmaps.h"

#include "forms/bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wallpaper_test::At;
using wallpaper_test::Bgr;

// Paints calendars into off-screen bitmaps and reads the pixels back through At, comparing them
// with the palette that Colors supplies. That palette gives each role its own value, so the colour
// of a pixel tells which rule painted it. The layout tests cut the bitmap into seven columns and
// seven rows: the first row holds the weekday names, the six below it hold the weeks. Fills are
// sampled only at cell corners, where text cannot reach, while numbers and names are found by
// counting pixels over a whole cell.
TCalendarColors Colors()
{
    TCalendarColors c;
    c.Weekday = 0x008000;
    c.Weekend = 0x0000FF;
    c.Reserved = 0xFFFFFF;
    c.Today = 0xFF0000;
    c.TodayBack = 0xCCDDCC;
    c.DayBack = 0xC0C0C0;
    c.TitleBack = 0xA0A0A0;
    return c;
}

// A TColor keeps red in its low byte and blue in its third, the reverse of a bitmap's byte order.
// The weekend's 0x0000FF becomes {0, 0, 255}: no blue, no green, full red.
Bgr Of(TColor c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}; }

TEST(MonthCalendarText, CenterTextInCell)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(10, 10);
    TCanvas& canvas = *bmp.Canvas();
    // The cases below are given relative to this measured size, so they hold whatever font the
    // canvas has.
    const TPoint size = canvas.TextExtent("Wed");
    ASSERT_GT(size.X, 0);
    ASSERT_GT(size.Y, 0);
    // The expected offset is half the spare space rounded down, and 0 when the text does not fit:
    // 11 spare pixels give 5, 3 give 1, and -5 gives 0.
    const struct {
        const char* label;
        int32_t extraWidth, extraHeight; // cell size minus text size
        int32_t x, y;
    } cases[] = {
        {"room on both axes", 11, 8, 5, 4},
        {"one pixel to spare", 1, 1, 0, 0},
        {"two pixels to spare", 2, 3, 1, 1},
        {"exactly the text's size", 0, 0, 0, 0},
        {"smaller than the text", -5, -3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // No case expects -1, so an axis that is left unwritten fails.
        TPoint offset{-1, -1};
        CenterTextInCell(canvas, "Wed", size.X + c.extraWidth, offset, size.Y + c.extraHeight);
        EXPECT_EQ(offset.X, c.x);
        EXPECT_EQ(offset.Y, c.y);
    }
}

// The 3 x 3 pixels at each corner of a cell's fill lie outside any text
// that is at least 8 pixels narrower and lower than the cell.
void ExpectCorners(const TBitmap& bmp, const TRect& fill, Bgr want, const std::string& what)
{
    // Right and Bottom lie one past the fill, hence the extra -1 on those sides. A failed ASSERT
    // leaves only this helper; the caller goes on with its next cell.
    for (int32_t dy = 0; dy < 3; ++dy)
        for (int32_t dx = 0; dx < 3; ++dx)
            for (const TPoint p : {Point(fill.Left + dx, fill.Top + dy), Point(fill.Right - 1 - dx, fill.Top + dy),
                                   Point(fill.Left + dx, fill.Bottom - 1 - dy),
                                   Point(fill.Right - 1 - dx, fill.Bottom - 1 - dy)})
                ASSERT_EQ(At(bmp, p.X, p.Y), want) << what << " at " << p.X << "," << p.Y;
}

TEST(MonthCalendarText, FillsAndLinesOfEveryMonth)
{
    const auto months = calendar_oracles::ReadMonths();
    // With no months the loops below would pass without checking anything.
    ASSERT_FALSE(months.empty());
    const TCalendarColors colors = Colors();
    const Bgr white{255, 255, 255};
    // Neither size divides evenly by 7: 256 x 192 gives cells of 36 x 27 with 4 columns and 3 rows
    // of pixels left over, and 286 x 214 gives 40 x 30 with 6 and 4 left over.
    for (const TPoint size : {Point(256, 192), Point(7 * 40 + 6, 7 * 30 + 4)}) {
        const int32_t cw = size.X / 7, ch = size.Y / 7;
        for (const auto& m : months) {
            SCOPED_TRACE(std::to_string(m.Year) + "-" + std::to_string(m.MonthNo) + " at " + std::to_string(size.X) +
                         "x" + std::to_string(size.Y));
            // The 12th exists in each month, so today's colours are exercised once per calendar.
            const int32_t today = 12;
            TBitmap bmp;
            DrawMonthCalendar(bmp, size.X, size.Y, m.Year, m.MonthNo, today, colors);
            ASSERT_EQ(bmp.Width(), size.X);
            ASSERT_EQ(bmp.Height(), size.Y);
            TCanvas& canvas = *bmp.Canvas();
            // This is the condition ExpectCorners rests on: 8 spare pixels leave 4 on either side
            // of centred text, one more than the 3 that are sampled.
            for (const char* text : {"Wed", "28"}) {
                ASSERT_LE(canvas.TextWidth(text), cw - 8) << text;
                ASSERT_LE(canvas.TextHeight(text), ch - 8) << text;
            }
            // The lines at multiples of the cell size, and what lies beyond
            // the seventh column and row, stay white.
            for (int32_t y = 0; y < size.Y; ++y)
                for (int32_t x = 0; x < size.X; ++x)
                    if (x % cw == 0 || y % ch == 0 || x >= 7 * cw || y >= 7 * ch) {
                        ASSERT_EQ(At(bmp, x, y), white) << "line at " << x << "," << y;
                    }
            // Title cells: their fill at the corners and their name's colour.
            for (int32_t c = 1; c <= 7; ++c)
                ExpectCorners(bmp, Rect((c - 1) * cw + 1, 1, c * cw, ch), Of(colors.TitleBack), "title");
            // Six week rows are visited even when the month has fewer; the missing ones count as
            // day 0 and must be blank.
            for (size_t week = 0; week < 6; ++week)
                for (int32_t col = 0; col < 7; ++col) {
                    const int32_t day = week < m.Weeks.size() ? m.Weeks[week][col] : 0;
                    const int32_t row = static_cast<int32_t>(week) + 2;
                    // The fill leaves out the white line on its left and top. With 36 x 27 cells
                    // the first day cell runs from (1, 28) up to, but not including, (36, 54).
                    const TRect fill = Rect(col * cw + 1, (row - 1) * ch + 1, (col + 1) * cw, row * ch);
                    if (!day) {
                        // An empty cell is white through and through.
                        for (int32_t y = fill.Top; y < fill.Bottom; ++y)
                            for (int32_t x = fill.Left; x < fill.Right; ++x)
                                ASSERT_EQ(At(bmp, x, y), white) << "empty cell at " << x << "," << y;
                        continue;
                    }
                    const bool isToday = day == today;
                    ExpectCorners(bmp, fill, Of(isToday ? colors.TodayBack : colors.DayBack),
                                  "day " + std::to_string(day));
                    // The number is written inside the cell, smoothed at its
                    // edges, its core in its own colour.
                    const TColor text = isToday ? colors.Today : (col == 0 || col == 6) ? colors.Weekend : colors.Weekday;
                    const Bgr back = Of(isToday ? colors.TodayBack : colors.DayBack);
                    int inked = 0, core = 0;
                    for (int32_t y = fill.Top; y < fill.Bottom; ++y)
                        for (int32_t x = fill.Left; x < fill.Right; ++x) {
                            // Each comparison adds 0 or 1. The first count includes the blended
                            // shades at the edges of the digits, the second only exact matches.
                            inked += At(bmp, x, y) != back;
                            core += At(bmp, x, y) == Of(text);
                        }
                    EXPECT_GE(inked, 8) << "day " << day;
                    EXPECT_GE(core, 1) << "day " << day;
                }
        }
    }
}

TEST(MonthCalendarText, WeekendNamesInTheWeekendColour)
{
    TBitmap bmp;
    const TCalendarColors colors = Colors();
    // At 280 x 210 a cell is 40 x 30, which is where the 40 and 30 in the loops below come from.
    DrawMonthCalendar(bmp, 280, 210, 2024, 5, 1, colors);
    for (int32_t c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        // Weeks start on Sunday, so the weekend is the first and the last column.
        const TColor want = c == 0 || c == 6 ? colors.Weekend : colors.Weekday;
        const TColor other = c == 0 || c == 6 ? colors.Weekday : colors.Weekend;
        int inked = 0, wrong = 0;
        for (int32_t y = 1; y < 30; ++y)
            for (int32_t x = c * 40 + 1; x < (c + 1) * 40; ++x) {
                inked += At(bmp, x, y) == Of(want);
                wrong += At(bmp, x, y) == Of(other);
            }
        EXPECT_GT(inked, 3);
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
