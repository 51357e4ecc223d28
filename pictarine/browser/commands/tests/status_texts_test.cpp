// The status bar's texts: the listing summary and a file's size and time,
// the time decoded from the packed date and time the folder search reports.
#include "commands/status_texts.h"

#include <gtest/gtest.h>

namespace {

// Date in the high word (years since 1980, month, day), time in the low
// (hours, minutes, seconds / 2).
constexpr uint32_t Packed(int Year, int Month, int Day, int Hour, int Minute, int Second)
{
    return uint32_t((Year - 1980) << 25 | Month << 21 | Day << 16 | Hour << 11 | Minute << 5 | Second / 2);
}

TEST(StatusTexts, ListingSummary)
{
    EXPECT_EQ(ListingSummaryText(0, 0), "Total 0 images (0 Bytes)");
    EXPECT_EQ(ListingSummaryText(12, 3565159), "Total 12 images (3.4 MB)");
}

TEST(StatusTexts, FileDetailHasNoLeadingZeros)
{
    EXPECT_EQ(FileDetailText(1024, Packed(2004, 3, 7, 9, 5, 58)), "1,024 Bytes , 9:5 7-3-2004");
    EXPECT_EQ(FileDetailText(100, Packed(1980, 1, 1, 0, 0, 0)), "100 Bytes , 0:0 1-1-1980");
    EXPECT_EQ(FileDetailText(100, Packed(2107, 12, 31, 23, 59, 58)), "100 Bytes , 23:59 31-12-2107");
}

} // namespace
