// Box fitting and weight tables: the worked examples, the one-pixel minimum,
// the zero box, and the count of target pixels over many size pairs.
#include "formats/fit_box.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    int32_t W, H, MaxW, MaxH;
    int32_t FitW, FitH;     // FitSizeInBox
    int32_t ScaleW, ScaleH; // ScaleToFit
};

TEST(FitSizeInBox, TableOfSizes)
{
    const FitCase cases[] = {
        {4000, 3000, 800, 600, 800, 600, 800, 600},
        {640, 480, 160, 160, 160, 120, 160, 120},
        {1999, 10, 1000, 1000, 1004, 5, 1004, 5},     // truncated percent: wider than the box
        {1001, 1000, 1000, 1000, 1001, 1000, 1001, 1000},
        {800, 600, 800, 600, 800, 600, 800, 600},     // fits exactly: unchanged
        {10, 10, 1000, 1000, 10, 10, 10, 10},         // never enlarges
        {1, 10000, 100, 100, 1, 100, 0, 100},
        {10000, 1, 100, 100, 100, 1, 100, 0},
        {1, 10000, 100, 50, 1, 50, 0, 50},
        {3, 65500, 100, 100, 1, 100, 0, 100},
        {30000000, 20000000, 3000, 2000, 3000, 2000, 3000, 2000}, // x100 needs more than 32 bits
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " into " << c.MaxW << "x" << c.MaxH);
        int32_t w = -1, h = -1;
        FitSizeInBox(c.W, c.H, c.MaxW, c.MaxH, w, h);
        EXPECT_EQ(w, c.FitW);
        EXPECT_EQ(h, c.FitH);
        w = h = -1;
        ScaleToFit(c.W, c.H, c.MaxW, c.MaxH, w, h);
        EXPECT_EQ(w, c.ScaleW);
        EXPECT_EQ(h, c.ScaleH);
    }
}

TEST(FitSizeInBox, BoxSideOfZeroRaises)
{
    int32_t w = 0, h = 0;
    EXPECT_THROW(FitSizeInBox(640, 480, 0, 100, w, h), EDivByZero);
    EXPECT_THROW(FitSizeInBox(640, 480, 100, 0, w, h), EDivByZero);
    EXPECT_THROW(ScaleToFit(640, 480, 0, 0, w, h), EDivByZero);
    // An empty image fits any box, even an empty one.
    FitSizeInBox(0, 0, 0, 0, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(BuildScaleWeights, WorkedExamples)
{
    struct Case {
        int32_t Source, Target;
        TWeightTable Expected;
    };
    const Case cases[] = {
        {5, 2, {1024, 1024, 512, 1024, 1024}},
        {4, 2, {1024, 1024, 0, 1024}},
        {3, 2, {1024, 512, 1024}},
        {10, 3, {1024, 1024, 1024, 341, 1024, 1024, 682, 1024, 1024, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Source << " to " << c.Target);
        TWeightTable columns, rows;
        BuildScaleWeights(c.Source, c.Source, c.Target, c.Target, columns, rows);
        EXPECT_EQ(columns, c.Expected);
        EXPECT_EQ(rows, c.Expected);
        EXPECT_EQ(BuildAxisWeights(c.Source, c.Target), c.Expected);
    }
}

TEST(BuildScaleWeights, NoTablesUnlessBothDirectionsShrink)
{
    const TWeightTable untouched = {7};
    struct Case {
        int32_t SW, SH, TW, TH;
    };
    for (const Case& c : {Case{7, 7, 7, 7}, Case{7, 20, 7, 10}, Case{20, 7, 10, 7}, Case{5, 5, 10, 10}}) {
        SCOPED_TRACE(testing::Message() << c.SW << "x" << c.SH << " to " << c.TW << "x" << c.TH);
        TWeightTable columns = untouched, rows = untouched;
        BuildScaleWeights(c.SW, c.SH, c.TW, c.TH, columns, rows);
        EXPECT_EQ(columns, untouched);
        EXPECT_EQ(rows, untouched);
    }
    TWeightTable columns, rows;
    EXPECT_THROW(BuildScaleWeights(10, 10, 0, 5, columns, rows), EZeroDivide);
    EXPECT_THROW(BuildScaleWeights(10, 10, 5, 0, columns, rows), EZeroDivide);
}

// A target pixel closes at every entry other than 1024 and at the last one;
// the closings must number exactly the target size for every pair.
TEST(BuildScaleWeights, ClosingsMatchTheTargetSize)
{
    for (int32_t source = 2; source <= 400; ++source) {
        for (int32_t target = 1; target < source; ++target) {
            const TWeightTable t = BuildAxisWeights(source, target);
            ASSERT_EQ(t.size(), static_cast<size_t>(source));
            int32_t closings = 0;
            for (int32_t i = 0; i < source; ++i) {
                ASSERT_GE(t[i], 0);
                ASSERT_LE(t[i], kWeightOne);
                closings += t[i] != kWeightOne || i == source - 1;
            }
            ASSERT_EQ(closings, target) << source << " to " << target;
        }
    }
}

} // namespace
