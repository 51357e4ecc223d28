// Splitting rows across the team: every row once, aligned slices, the
// one-thread limit, splits inside splits and from several threads at once,
// and an exception from a slice.
#include "parallel/parallel_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Runs a split of [First, End) and counts how often each index was done.
std::vector<int> Coverage(int32_t First, int32_t End, int32_t Align, std::vector<int32_t>* Starts = nullptr)
{
    // A reversed range such as 5..3 gets no counters, matching ForSlices, which returns at once
    // when End <= First. The counters are atomic so that an index done by two slices at once would
    // still count as 2.
    std::vector<std::atomic<int>> hits(static_cast<size_t>(End > First ? End - First : 0));
    std::mutex lock;
    parallel_rows::ForSlices(First, End, Align, [&](int32_t first, int32_t end) {
        // Slices are never empty: an empty range makes no call, and the slice count is rounded up
        // from whole groups.
        EXPECT_LT(first, end);
        for (int32_t i = first; i < end; ++i)
            ++hits[static_cast<size_t>(i - First)];
        // Slices end on different threads, so the shared vector needs the lock, and Starts is in
        // no fixed order.
        if (Starts) {
            std::lock_guard<std::mutex> guard(lock);
            Starts->push_back(first);
        }
    });
    std::vector<int> out;
    for (auto& h : hits)
        out.push_back(h.load());
    return out;
}

// The limit is process-wide. The destructor lifts it even when a failed ASSERT leaves the test
// early, but sets 0 rather than the former value, so guards must not be nested.
struct LimitGuard {
    explicit LimitGuard(int Limit) { parallel_rows::SetThreadLimit(Limit); }
    ~LimitGuard() { parallel_rows::SetThreadLimit(0); }
};

} // namespace

TEST(ParallelRows, EveryIndexIsDoneOnceWithAlignedSliceStarts)
{
    struct Case {
        int32_t First, End, Align;
    };
    for (int limit : {0, 1, 2, 3, 16}) {
        LimitGuard guard(limit);
        // With limit 3, {0, 3000, 4} has 750 groups of 4 rows and wants 12 slices, so each takes
        // 63 groups, or 252 rows; the last starts at 2772 and is cut at 3000. {0, 5, 8} is a
        // single group and runs whole on the caller.
        for (const Case& c : {Case{0, 0, 1}, Case{5, 3, 1}, Case{0, 1, 1}, Case{0, 7, 1}, Case{3, 3001, 1},
                              Case{0, 3000, 4}, Case{1, 1023, 4}, Case{-10, 10, 3}, Case{0, 5, 8}}) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << " range " << c.First << ".." << c.End
                                            << " align " << c.Align);
            std::vector<int32_t> starts;
            const std::vector<int> hits = Coverage(c.First, c.End, c.Align, &starts);
            for (size_t i = 0; i < hits.size(); ++i)
                ASSERT_EQ(hits[i], 1) << "index " << c.First + int32_t(i);
            for (int32_t s : starts)
                EXPECT_EQ((s - c.First) % c.Align, 0) << s;
        }
    }
}

TEST(ParallelRows, LimitOfOneRunsOnTheCallersThread)
{
    LimitGuard guard(1);
    EXPECT_EQ(parallel_rows::Threads(), 1);
    const std::thread::id caller = std::this_thread::get_id();
    // A plain int is enough, since no other thread runs the lambda under this limit.
    int calls = 0;
    parallel_rows::ForSlices(0, 5000, 1, [&](int32_t first, int32_t end) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(end, 5000);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
}

// A slice may wait for the caller's own work: the caller always makes the
// first slice, however fast the other threads take theirs.
TEST(ParallelRows, TheCallerMakesTheFirstSlice)
{
    // With 4 threads the 40 rows become 14 slices of up to 3 rows, so the helpers have plenty to
    // race for.
    LimitGuard guard(4);
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 200; ++round) {
        std::atomic<bool> firstOnCaller{false};
        parallel_rows::ForSlices(10, 50, 1, [&](int32_t first, int32_t) {
            if (first == 10)
                firstOnCaller = std::this_thread::get_id() == caller;
        });
        ASSERT_TRUE(firstOnCaller.load()) << "round " << round;
    }
}

// Tests run more threads than a small machine has cores when they ask.
TEST(ParallelRows, ALimitAboveTheCoresIsKept)
{
    // Read before the guard, because Threads() returns the limit once one is set.
    const int cores = parallel_rows::Threads();
    LimitGuard guard(cores + 3);
    EXPECT_EQ(parallel_rows::Threads(), cores + 3);
    const std::vector<int> hits = Coverage(0, 97, 1);
    for (int h : hits)
        ASSERT_EQ(h, 1);
}

TEST(ParallelRows, SplitsInsideSplitsAndFromSeveralThreadsAllFinish)
{
    std::atomic<int64_t> total{0};
    // The inner splits find tInsideSplit set, or a single thread, and run inline: 64 times 100
    // rows.
    parallel_rows::ForSlices(0, 64, 1, [&](int32_t first, int32_t end) {
        for (int32_t i = first; i < end; ++i)
            parallel_rows::ForSlices(0, 100, 1, [&](int32_t a, int32_t b) { total += b - a; });
    });
    EXPECT_EQ(total.load(), 6400);

    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    // One caller at a time holds the team; a split that finds it busy does its whole range on its
    // own thread.
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                const std::vector<int> hits = Coverage(0, 997, 2);
                for (int h : hits)
                    if (h != 1)
                        ++wrong;
            }
        });
    for (auto& c : callers)
        c.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ParallelRows, AnExceptionFromASliceReachesTheCallerAfterTheSplit)
{
    std::atomic<int> rows{0};
    EXPECT_THROW(parallel_rows::ForSlices(0, 1000, 1,
                                          [&](int32_t first, int32_t end) {
                                              // Counted before the throw, so the failing slice's
                                              // rows are in the total too.
                                              rows += end - first;
                                              if (first == 0)
                                                  throw std::runtime_error("slice failed");
                                          }),
                 std::runtime_error);
    EXPECT_EQ(rows.load(), 1000);
    // The team still works afterwards.
    const std::vector<int> hits = Coverage(0, 500, 1);
    // TryRun clears the stored exception at the start of each split, so the earlier failure does
    // not surface again here.
    for (int h : hits)
        ASSERT_EQ(h, 1);
}
