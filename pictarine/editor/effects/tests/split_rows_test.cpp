// The ordered split of an effect's rows: reports in order on the calling
// thread, a stop seen within a few rows of each thread whatever the height,
// the rows after the stop put back, and a failing row passed on.
#include "split_rows.h"

#include <gtest/gtest.h>

#include "parallel/parallel_rows.h"

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using effects_detail::SplitRows;

struct ThreadLimit {
    explicit ThreadLimit(int Limit) { parallel_rows::SetThreadLimit(Limit); }
    ~ThreadLimit() { parallel_rows::SetThreadLimit(0); }
};

// Rows of Width bytes; row y holds y's low byte before the work.
struct Picture {
    Picture(int32_t Height, size_t Width) : Bytes(static_cast<size_t>(Height) * Width), Rows(Height), Width(Width)
    {
        for (int32_t y = 0; y < Height; ++y) {
            Rows[y] = Bytes.data() + Width * y;
            std::memset(Rows[y], static_cast<uint8_t>(y), Width);
        }
    }
    std::vector<uint8_t> Bytes;
    std::vector<uint8_t*> Rows;
    size_t Width;
};

// The work: each byte of a row becomes 255 minus its value, which a row
// put back (y) never equals.
void Invert(Picture& P, int32_t First, int32_t End)
{
    for (int32_t y = First; y < End; ++y)
        for (size_t i = 0; i < P.Width; ++i)
            P.Rows[y][i] = static_cast<uint8_t>(255 - P.Rows[y][i]);
}

TEST(SplitRows, ReportsEveryRowInOrderOnTheCallingThread)
{
    for (int threads : {1, 2, 3, 8})
        for (int32_t align : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, groups of " << align);
            ThreadLimit limit(threads);
            Picture picture(1001, 5);
            const std::thread::id caller = std::this_thread::get_id();
            std::vector<int32_t> seen;
            bool elsewhere = false;
            const bool done = SplitRows(
                picture.Rows, picture.Width, 0, 1000,
                [&](int32_t Percent) {
                    elsewhere |= std::this_thread::get_id() != caller;
                    seen.push_back(Percent);
                    return true;
                },
                nullptr, align, [&](int32_t First, int32_t End) { Invert(picture, First, End); });
            EXPECT_TRUE(done);
            EXPECT_FALSE(elsewhere);
            ASSERT_EQ(seen.size(), 1001u);
            for (int32_t y = 0; y <= 1000; ++y)
                ASSERT_EQ(seen[y], y * 100 / 1000) << "report " << y;
            for (int32_t y = 0; y <= 1000; ++y)
                ASSERT_EQ(picture.Rows[y][0], static_cast<uint8_t>(255 - static_cast<uint8_t>(y))) << "row " << y;
        }
}

// A stop asked while row 40 is made (as the editor's dialog asks it, from
// another thread) is answered at the next report; until then the threads
// may only have run their few groups ahead, on a short picture and on a
// tall one alike. The rows after the answered report are as they were.
TEST(SplitRows, AStopIsSeenWithinAFewRowsOfEachThreadWhateverTheHeight)
{
    constexpr int32_t kAskedAt = 40;
    for (int threads : {2, 3, 8})
        for (int32_t height : {500, 8000})
            for (bool originals : {false, true}) {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << height << " rows"
                                                << (originals ? ", originals kept" : ""));
                ThreadLimit limit(threads);
                Picture picture(height, 7);
                const Picture before(height, 7);
                std::vector<const uint8_t*> kept(before.Rows.begin(), before.Rows.end());
                std::atomic<bool> asked{false};
                std::atomic<int32_t> made{0};
                int32_t answered = -1, reports = 0;
                const bool done = SplitRows(
                    picture.Rows, picture.Width, 0, height - 1,
                    [&](int32_t) {
                        if (!asked.load())
                            return ++reports > 0;
                        answered = reports;
                        return false;
                    },
                    originals ? &kept : nullptr, 1,
                    [&](int32_t First, int32_t End) {
                        for (int32_t y = First; y < End; ++y)
                            if (y == kAskedAt)
                                asked.store(true);
                        Invert(picture, First, End);
                        made += End - First;
                    });
                EXPECT_FALSE(done);
                ASSERT_GE(answered, 0);
                EXPECT_LE(answered, kAskedAt);
                EXPECT_LE(made.load(), kAskedAt + 1 + effects_detail::kGroupsAheadPerThread * threads);
                for (int32_t y = 0; y < height; ++y) {
                    const uint8_t expected = static_cast<uint8_t>(y <= answered ? 255 - uint8_t(y) : uint8_t(y));
                    ASSERT_EQ(picture.Rows[y][0], expected) << "row " << y;
                    ASSERT_EQ(picture.Rows[y][6], expected) << "row " << y;
                }
            }
}

TEST(SplitRows, AFailingRowReachesTheCallerWithoutHangingTheOthers)
{
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        ThreadLimit limit(threads);
        Picture picture(3000, 3);
        int reports = 0;
        EXPECT_THROW(SplitRows(
                         picture.Rows, picture.Width, 0, 2999,
                         [&](int32_t) { return ++reports > 0; }, nullptr, 1,
                         [&](int32_t First, int32_t End) {
                             for (int32_t y = First; y < End; ++y)
                                 if (y == 1234)
                                     throw std::runtime_error("row failed");
                             Invert(picture, First, End);
                         }),
                     std::runtime_error);
        EXPECT_LE(reports, 1234);
    }
    // The team still splits afterwards.
    ThreadLimit limit(3);
    Picture picture(100, 3);
    EXPECT_TRUE(SplitRows(
        picture.Rows, picture.Width, 0, 99, [](int32_t) { return true; }, nullptr, 1,
        [&](int32_t First, int32_t End) { Invert(picture, First, End); }));
    EXPECT_EQ(picture.Rows[99][2], 255 - 99);
}

} // namespace
