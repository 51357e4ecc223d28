// The worker's auto-reset cancel event as a pass's poll: a set event stops the
// pass and is consumed by that one poll.
#include "morph/cancel_event_win.h"

#include <gtest/gtest.h>

#include "morph/morph_engine.h"
#include "morph_test_support.h"

TEST(EventCancelPoll, ConsumesASetAutoResetEvent)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    CEventCancelPoll poll(event);
    EXPECT_FALSE(poll.PollCancel());
    SetEvent(event);
    EXPECT_TRUE(poll.PollCancel());
    EXPECT_FALSE(poll.PollCancel());

    MorphImageBuffer image = PatternRecord(16, 8);
    auto pairs = NoPoints();
    CMorphEngine engine(16, 8);
    engine.Prepare(&image, &image, *pairs, 100, 50, kRenderSourceWarp);
    engine.FitWarps();
    SetEvent(event);
    EXPECT_FALSE(engine.RenderCoarse(poll));
    EXPECT_TRUE(engine.RenderCoarse(poll));  // the next render starts afresh
    CloseHandle(event);
}
