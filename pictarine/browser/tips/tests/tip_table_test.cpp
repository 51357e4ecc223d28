// The tips table and the moves between tips.
#include "tips/tip_table.h"

#include "effects/program_random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The texts are compared character for character, so even a corrected spelling in the table fails
// here until the expected text is changed with it.
TEST(TipTable, TipsWithTheirQuotesAndWordingAsTheyStand)
{
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {
        {1, "Press F4 to see actual size of an image"},
        {5, "Press F8 to view images in full mode"},
        {9, "Right click on the blank of the browser, drag the mouse and loose it, thus to select a number of files "
            "at one time"},
        {10, "An \"i\" on thumbnail indicates the image's containing Exif information"},
        {11, "Screen capture result will be automatically saved in folder \"captures\""},
        {19, "Select images and click \"X\" on toolbar, thus to clear their number of copies for developing in photo "
             "studio"},
        {20, "Check \"Detailed name for subfolder\" in photo exporting setup window. You will see full name of the "
             "folders, for example, \"5 copies each in 4R\", instead of the simplified \"4R-5\""},
    };
    for (const auto& c : cases) {
        // Adds the tip number to a failure message, which otherwise shows only the two texts.
        SCOPED_TRACE(c.number);
        EXPECT_STREQ(TipText(c.number), c.text);
    }
}

TEST(TipTable, TwentyDistinctTipsAndNoneOutside)
{
    std::set<std::string> seen;
    for (int32_t n = 1; n <= kTipCount; ++n) {
        const std::string tip = TipText(n);
        EXPECT_FALSE(tip.empty()) << n;
        EXPECT_NE(tip.back(), ' ') << n;
        seen.insert(tip);
    }
    // A set drops duplicates, so 20 entries mean that no two tips are alike.
    EXPECT_EQ(seen.size(), 20u);
    // 0 and 21 are the nearest numbers outside the range on either side.
    for (int32_t n : {0, -1, 21, 1000})
        EXPECT_STREQ(TipText(n), "") << n;
}

TEST(TipTable, NextTipGoesRoundFromTheLastToTheFirst)
{
    // Besides the ordinary step and the wrap from 20, numbers outside the table, 0 and 21, must
    // lead to tip 1.
    const struct {
        int32_t from, next;
    } cases[] = {{1, 2}, {2, 3}, {19, 20}, {20, 1}, {0, 1}, {21, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(NextTip(c.from), c.next) << c.from;
}

TEST(TipTable, AStartIsDrawnInOneToTwentyAfterReseeding)
{
    std::set<int32_t> starts;
    // The seeds are fixed, so the outcome repeats from run to run. Over 400 draws each of the 20
    // numbers is expected about 20 times.
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        FixRandomizeSeed(seed);
        const int32_t first = RandomTip();
        EXPECT_GE(first, 1);
        EXPECT_LE(first, kTipCount);
        starts.insert(first);
        // The draw follows the seed, not what was drawn before.
        Random(1000);
        EXPECT_EQ(RandomTip(), first) << seed;
    }
    // The fixed seed is program-wide and would otherwise carry over into later tests.
    UnfixRandomizeSeed();
    EXPECT_EQ(starts.size(), 20u) << "every tip can come first";
}

} // namespace
