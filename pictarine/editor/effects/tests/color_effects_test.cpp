// Clamps and point operations against values worked out by hand.
#include "effects/functions.h"
#include "effects_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the colour routines on tiny bitmaps whose results can be worked out by hand. A test
// builds a bitmap, lets one routine change it in place, then reads pixels back and compares them
// with literals or with the same arithmetic redone in the test. Table-driven tests make a fresh
// bitmap for each case, because a routine overwrites its input. The noise test also depends on
// global generator state, so it seeds before predicting and again before running the routine.
TEST(Clamp, ByteAndRange)
{
    struct Case {
        int32_t Value, Low, High, Range;
        uint8_t Byte;
    };
    // Byte depends on Value alone, so 11 stays 11 as a byte while the range 0 to 10 cuts it to 10.
    // The INT32 limits catch arithmetic that would overflow before the comparison.
    const Case cases[] = {
        {-1, 0, 10, 0, 0}, {0, 0, 10, 0, 0}, {5, 0, 10, 5, 5}, {10, 0, 10, 10, 10}, {11, 0, 10, 10, 11},
        {255, 0, 10, 10, 255}, {256, 0, 10, 10, 255}, {INT32_MIN, 0, 10, 0, 0}, {INT32_MAX, 0, 10, 10, 255},
        // The upper bound is tested first: with Low > High, High wins.
        {5, 8, 2, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ClampByte(c.Value), c.Byte);
        EXPECT_EQ(ClampRange(c.Value, c.Low, c.High), c.Range);
    }
}

TEST(AdjustColorChannels, ZeroSettingsStillClampTo254)
{
    auto bmp = GreyBitmap({{0, 128, 254, 255}});
    AdjustColorChannels(*bmp, 0, 0, 0, 0, 0, 0, false, nullptr);
    // With every setting at zero the call still changes the image: 255 drops to 254, while 254 is
    // already at the ceiling and stays.
    EXPECT_EQ(PixelAt(*bmp, 3, 0), (Bgr{254, 254, 254}));
    EXPECT_EQ(PixelAt(*bmp, 2, 0), (Bgr{254, 254, 254}));
    EXPECT_EQ(PixelAt(*bmp, 1, 0), (Bgr{128, 128, 128}));
    EXPECT_EQ(PixelAt(*bmp, 0, 0), (Bgr{0, 0, 0}));
}

TEST(AdjustColorChannels, ContrastAroundEachChannelsMean)
{
    // Red 10, 20, 30, 60: mean 30. Contrast +100: k = 200 * 200 div 100 = 400.
    // v = (C - 30) * 400 div 100 + 30: -50 -> 0, -10 -> 0, 30, 150.
    // Green 10, 11, 12, 13: mean 11 (46 div 4). Contrast -100: k = 0: all 11 + offset 5 = 16.
    // Blue 100, 101, 102, 103: mean 101. Contrast 50: k = 150 * 150 div 100 = 225;
    // (C - 101) * 225 div 100 + 101 - 3: -2 div (toward zero) = -2 -> 96; 98; 100; (2*225) div 100 = 4 -> 102.
    auto bmp = MakeBitmap(4, 1);
    const uint8_t red[] = {10, 20, 30, 60}, green[] = {10, 11, 12, 13}, blue[] = {100, 101, 102, 103};
    for (int x = 0; x < 4; ++x)
        SetPixel(*bmp, x, 0, {blue[x], green[x], red[x]});
    // The arguments are three offsets and then three contrasts, each in red, green, blue order,
    // the reverse of the Bgr fields in the expected pixels.
    AdjustColorChannels(*bmp, 0, 5, -3, 100, -100, 50, false, nullptr);
    const Bgr expected[] = {{96, 16, 0}, {98, 16, 0}, {100, 16, 30}, {102, 16, 150}};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAt(*bmp, x, 0), expected[x]) << x;
}

TEST(AdjustColorChannels, OffsetsWithNegative)
{
    // Offsets (100, 0, 0): red 255 - min(C + 100, 254), others 255 - min(C, 254).
    auto bmp = GreyBitmap({{0, 100, 154, 155, 255}});
    AdjustColorChannels(*bmp, 100, 0, 0, 0, 0, 0, true, nullptr);
    const int values[] = {0, 100, 154, 155, 255};
    for (int x = 0; x < 5; ++x) {
        const int v = values[x];
        // The ceiling of 254 applies before the inversion, so the darkest result is 1, not 0: in
        // red, 154 + 100 = 254 and 155 + 100 = 255 both end at 255 - 254 = 1.
        const Bgr expected{uint8_t(255 - std::min(v, 254)), uint8_t(255 - std::min(v, 254)),
                           uint8_t(255 - std::min(v + 100, 254))};
        EXPECT_EQ(PixelAt(*bmp, x, 0), expected) << x;
    }
}

TEST(ApplySaturation, HandWorkedPixels)
{
    struct Case {
        int32_t Amount;
        Bgr In, Out;
    };
    // Each grey term is divided before the sum; dividing 350 by 3 in one go would give 116 instead
    // of 115. A negative amount has to act like 0.
    const Case cases[] = {
        // Grey 50 div 3 + 100 div 3 + 200 div 3 = 16 + 33 + 66 = 115.
        {0, {50, 100, 200}, {115, 115, 115}},
        {-20, {50, 100, 200}, {115, 115, 115}},
        {100, {50, 100, 200}, {50, 100, 200}},
        // S[i] = 2i: 115 + 2C - 230: 50 -> -15 -> 0, 100 -> 85, 200 -> 285 -> 255.
        {200, {50, 100, 200}, {0, 85, 255}},
        // S[i] = 3i div 2: grey 115, S[115] = 172: 75 + 115 - 172 = 18, 150 - 57 = 93, 300 - 57 = 243.
        {150, {50, 100, 200}, {18, 93, 243}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Amount);
        auto bmp = MakeBitmap(1, 1);
        SetPixel(*bmp, 0, 0, c.In);
        ApplySaturation(*bmp, c.Amount, nullptr);
        EXPECT_EQ(PixelAt(*bmp, 0, 0), c.Out);
    }
}

TEST(ApplyThreshold, AverageAgainstLevel)
{
    struct Case {
        int32_t Level;
        Bgr In;
        uint8_t Out;
    };
    // The average is truncated and a value equal to the level turns white: 127 + 127 + 129 = 383
    // gives 127 and black, 384 gives 128 and white. White at level 300 stays white, so levels
    // above 255 count as 255.
    const Case cases[] = {
        {128, {128, 128, 128}, 255}, {128, {127, 128, 129}, 255}, {128, {127, 127, 129}, 0},
        {128, {0, 0, 255}, 0},        {0, {0, 0, 0}, 255},        {-5, {0, 0, 0}, 255},
        {255, {255, 255, 254}, 0},    {300, {255, 255, 255}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        auto bmp = MakeBitmap(1, 1);
        SetPixel(*bmp, 0, 0, c.In);
        ApplyThreshold(*bmp, c.Level, nullptr);
        EXPECT_EQ(PixelAt(*bmp, 0, 0), (Bgr{c.Out, c.Out, c.Out}));
    }
}

TEST(ApplySolarize, MirrorsAbove128)
{
    auto bmp = MakeBitmap(2, 1);
    // 128 is the last value kept, as mirroring it would give 127; 129 is the first one mirrored,
    // 255 - 129 = 126.
    SetPixel(*bmp, 0, 0, {128, 129, 255});
    SetPixel(*bmp, 1, 0, {0, 127, 200});
    ApplySolarize(*bmp, nullptr);
    EXPECT_EQ(PixelAt(*bmp, 0, 0), (Bgr{128, 126, 0}));
    EXPECT_EQ(PixelAt(*bmp, 1, 0), (Bgr{0, 127, 55}));
}

TEST(AddNoise, LevelsZeroAndOneChangeNothing)
{
    for (int32_t level : {0, 1}) {
        for (bool colour : {false, true}) {
            auto bmp = PatternBitmap(16, 8, 5);
            const auto before = Pixels(*bmp);
            AddNoise(*bmp, level, colour, nullptr);
            EXPECT_EQ(Pixels(*bmp), before) << level << colour;
        }
    }
}

TEST(AddNoise, DrawsFromTheSharedGeneratorInBlueGreenRedOrder)
{
    // Mid-grey so that no value clamps: each channel is 128 + Random(level) - level shr 1.
    for (int32_t level : {2, 7, 60}) {
        for (bool colour : {false, true}) {
            SCOPED_TRACE(std::to_string(level) + (colour ? " colour" : " grey"));
            auto bmp = MakeBitmap(5, 3);
            Fill(*bmp, {128, 128, 128});
            // The expected values come from the same generator the routine uses, so the seed must
            // be set before these draws.
            SetRandSeed(99);
            std::vector<Bgr> expected;
            // 15 is the 5 by 3 bitmap, predicted row by row from the top, the order in which
            // Pixels lists it.
            for (int i = 0; i < 15; ++i) {
                if (colour) {
                    // Declarators in one statement are evaluated left to right, which fixes the
                    // order of the draws as blue, green, red. As arguments of an ordinary function
                    // call they could run in any order.
                    const int b = Random(level), g = Random(level), r = Random(level);
                    expected.push_back({uint8_t(128 + b - level / 2), uint8_t(128 + g - level / 2),
                                        uint8_t(128 + r - level / 2)});
                } else {
                    // Grey noise takes one draw per pixel and shares it between the channels;
                    // three draws would shift the sequence for the pixels after it.
                    const auto v = uint8_t(128 + Random(level) - level / 2);
                    expected.push_back({v, v, v});
                }
            }
            // Rewinds the generator, since the prediction above has already used up draws from it.
            SetRandSeed(99);
            AddNoise(*bmp, level, colour, nullptr);
            EXPECT_EQ(Pixels(*bmp), expected);
        }
    }
}

} // namespace
