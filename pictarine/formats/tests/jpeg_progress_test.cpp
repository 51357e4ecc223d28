// The pacing of the JPEG decode's running-progress reports.
#include "jpeg_progress.h"

#include <gtest/gtest.h>

namespace {

struct Call {
    uint32_t Ms;
    int Completed;
    long Counter, Limit;
    int Total;
    int32_t Row;
    bool Reported;
    uint8_t Percent;
    TRect R;
    bool Redraw;
};

TEST(JpegRunningProgress, PacedByTimePercentAndRows)
{
    // Image of 100 x 200; two passes in all.
    const Call calls[] = {
        {1000, 0, 10, 100, 2, 0, false, 0, {}, false},              // the first call only starts the clock
        {1200, 0, 20, 100, 2, 10, false, 0, {}, false},             // within 500 ms
        {1500, 0, 30, 100, 2, 20, true, 15, {0, 0, 100, 20}, true}, // 100 x 0.3 / 2
        {1999, 0, 90, 100, 2, 90, false, 0, {}, false},             // 499 ms later
        {2000, 0, 31, 100, 2, 22, false, 0, {}, false},             // 15 again: no report, but the clock restarts
        {2500, 0, 99, 100, 2, 23, true, 49, {0, 20, 100, 23}, false}, // a band of 3 rows: no redraw
        {3000, 1, 50, 100, 2, 5, true, 75, {0, 23, 100, 200}, true},  // the row went back: to the bottom
        {3600, 1, 0, 0, 2, 50, false, 0, {}, false},                // no pass limit yet
        {4200, 2, 0, 100, 2, 200, true, 100, {0, 200, 100, 200}, false},
    };
    TJpegRunningProgress pacing;
    for (size_t i = 0; i < sizeof calls / sizeof calls[0]; ++i) {
        const Call& c = calls[i];
        SCOPED_TRACE(testing::Message() << "call " << i << " at " << c.Ms);
        TJpegRunningProgress::Report out{};
        ASSERT_EQ(pacing.Step(c.Ms, c.Completed, c.Counter, c.Limit, c.Total, c.Row, 100, 200, out), c.Reported);
        if (!c.Reported)
            continue;
        EXPECT_EQ(out.Percent, c.Percent);
        EXPECT_EQ(out.R, c.R);
        EXPECT_EQ(out.RedrawNow, c.Redraw);
    }
}

TEST(JpegRunningProgress, TickCountWrap)
{
    TJpegRunningProgress pacing;
    TJpegRunningProgress::Report out{};
    EXPECT_FALSE(pacing.Step(0xFFFFFF00u, 0, 1, 10, 1, 0, 10, 10, out));
    EXPECT_FALSE(pacing.Step(0x00000010u, 0, 5, 10, 1, 5, 10, 10, out)); // 272 ms later
    EXPECT_TRUE(pacing.Step(0x00000200u, 0, 5, 10, 1, 5, 10, 10, out));  // 768 ms later
    EXPECT_EQ(out.Percent, 50);
}

} // namespace
