// The program-wide generator: range, uniformity, seeding, and use from
// several threads at once.
#include "effects/program_random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks the generator behind Random, whose state carries over from one call, and one test, to the
// next. Tests that compare or count draws therefore set the seed first. The threaded test cannot
// predict its values, since the interleaving varies, and checks only their range.
TEST(ProgramRandom, StaysInRange)
{
    SetRandSeed(1);
    for (int32_t range : {1, 2, 3, 10, 255, 1000, INT32_MAX}) {
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = Random(range);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, range);
        }
    }
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
}

TEST(ProgramRandom, IsRoughlyUniform)
{
    SetRandSeed(2);
    const int range = 6, draws = 60000;
    std::vector<int> counts(range);
    for (int i = 0; i < draws; ++i)
        ++counts[Random(range)];
    // The tolerance of 500 is about 5.5 standard deviations.
    for (int c : counts) // expected 10000, standard deviation about 91
        EXPECT_NEAR(c, draws / range, 500);
}

TEST(ProgramRandom, TheSameSeedGivesTheSameDraws)
{
    std::vector<int32_t> first, second;
    SetRandSeed(12345);
    for (int i = 0; i < 100; ++i)
        first.push_back(Random(1000));
    SetRandSeed(12345);
    for (int i = 0; i < 100; ++i)
        second.push_back(Random(1000));
    EXPECT_EQ(first, second);
}

TEST(ProgramRandom, AFixedSeedMakesRandomizeRepeatable)
{
    auto draws = [] {
        std::vector<int32_t> d;
        for (int i = 0; i < 50; ++i)
            d.push_back(Random(1 << 20));
        return d;
    };
    FixRandomizeSeed(77);
    Randomize();
    const auto first = draws();
    // Moves the generator on, so the second run matches only if Randomize really returns to seed
    // 77.
    Random(5); // whatever was drawn meanwhile
    Randomize();
    const auto second = draws();
    // Must precede the last Randomize, which would otherwise start from 77 again and repeat the
    // first draws.
    UnfixRandomizeSeed();
    SetRandSeed(77);
    EXPECT_EQ(first, draws());
    EXPECT_EQ(first, second);
    // The clock again: another seed than the fixed one.
    Randomize();
    EXPECT_NE(draws(), first);
}

TEST(ProgramRandom, ServesSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 20000; ++i) {
                // Thread 0 reseeds 20 times, at i = 0, 1000, ..., 19000, while the others are
                // drawing.
                if (t == 0 && i % 1000 == 0)
                    Randomize();
                const int32_t v = Random(10);
                if (v < 0 || v >= 10)
                    ADD_FAILURE() << v;
            }
        });
    for (auto& t : threads)
        t.join();
}

} // namespace
