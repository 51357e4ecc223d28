// The effect dialogs' value rules without windows: when a scroll bar sends,
// its label, and the values the controls stand for.
#include "tools/tool_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(ToolScrollValue, SendsOnlyWhenScrollingEndsOnANewValue)
{
    struct Step {
        TToolScroll Code;
        int32_t Position;
        bool Sends;
        int32_t LastSent;
    };
    // The thumb dragged from 128 to 200 and released, an arrow click, a
    // release where it started, and a drag back through the start.
    const Step steps[] = {
        {TToolScroll::Moving, 150, false, 128}, {TToolScroll::Moving, 200, false, 128},
        {TToolScroll::Ended, 200, true, 200},   {TToolScroll::Moving, 201, false, 200},
        {TToolScroll::Ended, 201, true, 201},   {TToolScroll::Ended, 201, false, 201},
        {TToolScroll::Moving, 128, false, 201}, {TToolScroll::Ended, 128, true, 128},
    };
    TToolScrollValue v("Threshold ", 128);
    int row = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(row++));
        EXPECT_EQ(v.Scrolled(s.Code, s.Position), s.Sends);
        EXPECT_EQ(v.LastSent(), s.LastSent);
    }
    v.Reset();
    EXPECT_EQ(v.LastSent(), 128);
    EXPECT_FALSE(v.Scrolled(TToolScroll::Ended, 128)) << "releasing at the start value after a reset sends nothing";
}

TEST(ToolScrollValue, LabelIsThePrefixAndTheDecimalValue)
{
    struct Row {
        const char* Prefix;
        int32_t Value;
        const char* Text;
    } rows[] = {{"Threshold ", 128, "Threshold 128"}, {"Brightness ", -100, "Brightness -100"},
                {"Block size ", 3, "Block size 3"}, {"Level ", 0, "Level 0"}, {"Deep ", 15, "Deep 15"}};
    for (const Row& r : rows)
        EXPECT_EQ(TToolScrollValue(r.Prefix, 0).LabelText(r.Value), r.Text);
}

TEST(FisheyeAmount, FollowsTheLevelInExtendedPrecision)
{
    // Computed in double, the rounding of 0.007 and 0.66 alone would be off
    // by about 1e-16; in 80 bits the result is within a few units of 1e-19.
    static_assert(sizeof(long double) > sizeof(double), "extended precision expected");
    struct Row {
        int32_t Level;
        long double Amount;
    } rows[] = {{1, 1.353L}, {10, 1.29L}, {50, 1.01L}, {100, 0.66L}, {99, 0.667L}};
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.Level));
        EXPECT_LE(std::fabs(FisheyeAmount(r.Level) - r.Amount), 1e-18L);
    }
    EXPECT_EQ(kFisheyeStartAmount, 1.29L);
}

TEST(SharpenModeOfItem, RunsFromLessToMoreWithTheDirectionalOnesBetween)
{
    // "Less", "Horizontal", "Normal", "Vertical", "More".
    const int32_t modes[] = {0, 4, 1, 3, 2};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(SharpenModeOfItem(i), modes[i]) << "item " << i;
    EXPECT_EQ(SharpenModeOfItem(-1), -1);
    EXPECT_EQ(SharpenModeOfItem(5), -1);
}

TEST(DirectionIndex, TakesTheFirstButtonDown)
{
    struct Row {
        uint32_t Down;
        int32_t Index;
    } rows[] = {{0x01, 0}, {0x02, 1}, {0x80, 7}, {0x10, 4}, {0x82, 1}, {0xFF, 0}, {0x00, -1}, {0x100, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(DirectionIndex(r.Down), r.Index) << "buttons down 0x" << std::hex << r.Down;
}

TEST(ChannelClickSends, OnlyAChangedChannelWithSomethingToShow)
{
    struct Row {
        int32_t Old, New, Brightness, Contrast;
        bool Sends;
    } rows[] = {
        {0, 1, 0, 0, false},  // "Red" with both bars at 0
        {0, 1, 20, 0, true},  {0, 1, 0, -5, true}, {1, 1, 20, 0, false}, // the same channel again
        {3, 0, 0, 100, true}, {2, 3, 0, 0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ChannelClickSends(r.Old, r.New, r.Brightness, r.Contrast), r.Sends)
            << r.Old << "->" << r.New << " at " << r.Brightness << "," << r.Contrast;
}

} // namespace
