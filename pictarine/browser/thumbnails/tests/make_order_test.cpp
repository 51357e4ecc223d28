// The maker thread's visiting order: the screen first, then on from the first
// record not yet passed; failures counted again; stale ranges.
#include "thumbnails/make_order.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Runs the loop over Count records; Range gives the screen range for each
// step, Fails names records whose making fails (they stay unmade).
struct TRun {
    std::vector<int32_t> Made;     // attempts, in order
    std::vector<int32_t> Percents; // reported after each attempt
    int32_t Done = 0;
};

TRun RunLoop(int32_t Count, const std::function<TVisibleRange(int32_t Step)>& Range,
         const std::set<int32_t>& Fails = {}, std::vector<bool> Made = {})
{
    TRun run;
    if (Made.empty())
        Made.assign(Count, false);
    int32_t step = 0;
    TMakeLoopHooks hooks;
    hooks.Range = [&] { return Range(step); };
    hooks.NeedsMaking = [&](int32_t i) { return !Made.at(i); };
    hooks.Make = [&](int32_t i, int32_t Done) {
        run.Made.push_back(i);
        run.Percents.push_back(static_cast<int32_t>(int64_t(Done) * 100 / Count));
        if (!Fails.count(i))
            Made.at(i) = true;
        return true;
    };
    hooks.Terminated = [&] {
        ++step;
        return false;
    };
    for (bool m : Made)
        run.Done += m ? 1 : 0;
    EXPECT_TRUE(RunMakeLoop(Count, run.Done, hooks));
    return run;
}

} // namespace

TEST(MakeOrder, ScrolledToTheEndMakesTheLastScreenFirst)
{
    // 500 records in 4 columns, the last screen (rows 122 to 124) shown from
    // the start of the making.
    const TRun run = RunLoop(500, [](int32_t) { return TVisibleRange{488, 499}; });
    ASSERT_EQ(run.Made.size(), 500u);
    for (int32_t k = 0; k < 12; ++k)
        EXPECT_EQ(run.Made[k], 488 + k);
    for (int32_t k = 12; k < 500; ++k)
        EXPECT_EQ(run.Made[k], k - 12) << k;
    EXPECT_EQ(run.Percents.back(), 100);
}

TEST(MakeOrder, AScrollDuringTheWorkPutsTheNewScreenFirst)
{
    // The top screen at first; after the tenth step the user scrolls to 200.
    const TRun run = RunLoop(300, [](int32_t Step) { return Step < 10 ? TVisibleRange{0, 11} : TVisibleRange{200, 211}; });
    ASSERT_EQ(run.Made.size(), 300u);
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_EQ(run.Made[k], k);
    for (int32_t k = 0; k < 12; ++k)
        EXPECT_EQ(run.Made[10 + k], 200 + k);
    EXPECT_EQ(run.Made[22], 10); // on from the first record not yet passed
    const std::set<int32_t> all(run.Made.begin(), run.Made.end());
    EXPECT_EQ(all.size(), 300u);
}

TEST(MakeOrder, FailuresOnScreenAreTriedAgainAndPushThePercentagePast100)
{
    const TRun run = RunLoop(20, [](int32_t) { return TVisibleRange{8, 11}; }, {9, 10});
    // 8..11 first, then 0..19 in order, where 9 and 10 are tried again.
    EXPECT_EQ(run.Made.size(), 22u);
    EXPECT_EQ(run.Made[0], 8);
    EXPECT_EQ(run.Made[1], 9);
    EXPECT_EQ(run.Percents.back(), 110);
}

TEST(MakeOrder, AStaleRangeNeverIndexesPastTheRecords)
{
    // A range set with a longer listing, before and during the work.
    const TRun before = RunLoop(5, [](int32_t) { return TVisibleRange{400, 411}; });
    EXPECT_EQ(before.Made, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    const TRun during =
        RunLoop(5, [](int32_t Step) { return Step < 2 ? TVisibleRange{0, 3} : TVisibleRange{-8, 900}; });
    EXPECT_EQ(during.Made, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(MakeOrder, MadeRecordsArePassedOver)
{
    std::vector<bool> made(10, true);
    made[3] = made[7] = false;
    const TRun run = RunLoop(10, [](int32_t) { return TVisibleRange{6, 9}; }, {}, made);
    EXPECT_EQ(run.Made, (std::vector<int32_t>{7, 3}));
    EXPECT_EQ(run.Percents, (std::vector<int32_t>{90, 100}));
}

TEST(MakeOrder, StopsWhenTold)
{
    int32_t done = 0, attempts = 0;
    TMakeLoopHooks hooks;
    hooks.Range = [] { return TVisibleRange{0, 11}; };
    hooks.NeedsMaking = [](int32_t) { return true; };
    hooks.Make = [&](int32_t, int32_t) { return ++attempts < 3; };
    hooks.Terminated = [] { return false; };
    EXPECT_FALSE(RunMakeLoop(100, done, hooks));
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(RunMakeLoop(0, done, hooks));
}
