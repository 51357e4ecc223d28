// The thumbnail maker's helpers: every record handed is made once, never more
// at a time than there are helpers, waits end when the records are made, and
// a failing make leaves the others going.
#include "thumbnails/thumb_makers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

struct TCount {
    std::mutex Lock;
    std::map<int32_t, int> Made;
    std::atomic<int> Running{0};
    std::atomic<int> MostAtOnce{0};
    std::atomic<int> Befores{0};
};

std::function<void(int32_t)> Maker(TCount& C, int Throwing = -1)
{
    return [&C, Throwing](int32_t Index) {
        const int now = ++C.Running;
        int most = C.MostAtOnce;
        while (now > most && !C.MostAtOnce.compare_exchange_weak(most, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(Index % 3));
        {
            std::lock_guard<std::mutex> lock(C.Lock);
            ++C.Made[Index];
        }
        --C.Running;
        if (Index == Throwing)
            throw std::runtime_error("unreadable");
    };
}

} // namespace

TEST(ThumbMakers, EveryRecordHandedIsMadeOnceByAtMostTheHelpers)
{
    struct Case {
        int Helpers;
        int32_t Records;
    };
    for (const Case c : {Case{1, 20}, Case{3, 50}, Case{4, 7}, Case{8, 100}, Case{0, 5}}) {
        SCOPED_TRACE(c.Helpers);
        TCount count;
        {
            TThumbMakers makers(c.Helpers, Maker(count), [&] { ++count.Befores; });
            for (int32_t i = 0; i < c.Records; ++i)
                makers.Hand(i);
            makers.WaitForAll();
            EXPECT_EQ(count.Running, 0);
        }
        ASSERT_EQ(count.Made.size(), static_cast<size_t>(c.Records));
        for (const auto& [index, times] : count.Made)
            EXPECT_EQ(times, 1) << index;
        EXPECT_LE(count.MostAtOnce, std::max(c.Helpers, 1));
        EXPECT_EQ(count.Befores, c.Records);
    }
}

TEST(ThumbMakers, WaitingForARecordEndsWhenItIsMade)
{
    TCount count;
    TThumbMakers makers(2, Maker(count), nullptr);
    for (int32_t i = 0; i < 10; ++i) {
        makers.Hand(i);
        makers.WaitFor(i);
        std::lock_guard<std::mutex> lock(count.Lock);
        EXPECT_EQ(count.Made[i], 1);
    }
    makers.WaitFor(99); // never handed: nothing to wait for
}

TEST(ThumbMakers, AMakeThatThrowsLeavesTheOthersGoing)
{
    TCount count;
    {
        TThumbMakers makers(3, Maker(count, 4), nullptr);
        for (int32_t i = 0; i < 12; ++i)
            makers.Hand(i);
    } // the end waits for every record in hand
    EXPECT_EQ(count.Made.size(), 12u);
}
