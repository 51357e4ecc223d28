// Blending: the two weightings, the level's limits, the mask's channels,
// clipping at every edge, and the inputs refused.
#include "wallpaper/blend_bitmap.h"

#include "wallpaper_test_bitmaps.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using wallpaper_test::At;
using wallpaper_test::Bgr;
using wallpaper_test::MakeBitmap;
using wallpaper_test::MakeSolid;

// Pins down BlendBitmap through pixels small enough to work out by hand. The first test blends
// single pixels to fix the arithmetic, the next two give source and mask pixels that reveal their
// own position to fix the clipping, and the last expects an exception and an untouched destination
// pixel. Pixels are compared through Text, so that a failure prints the three channels as numbers,
// in the order blue, green, red.
std::string Text(Bgr c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// One pixel blended: Dest D, Source S, an optional mask pixel.
TEST(BlendBitmap, OnePixelWeights)
{
    // Without a mask the level is the destination's percentage: (200 * 30 + 100 * 70) / 100 = 130.
    // With one, the weight is out of 255, per channel or from green alone: for 128, (100 * 128 +
    // 30 * 127) / 255 = 65. The level is limited to 0 to 100 and added to the mask unscaled, so
    // 100 + 50 weighs 150, and the sum stops at 255.
    const struct {
        const char* label;
        Bgr dest, source;
        std::optional<Bgr> mask;
        int32_t level;
        bool colorMask;
        Bgr expected;
    } cases[] = {
        {"30 percent of the destination stays", {200, 200, 200}, {100, 100, 100}, {}, 30, false, {130, 130, 130}},
        {"level 0 takes the source", {200, 10, 0}, {100, 90, 255}, {}, 0, false, {100, 90, 255}},
        {"level 100 keeps the destination", {200, 10, 0}, {100, 90, 255}, {}, 100, false, {200, 10, 0}},
        {"a level above 100 is 100", {200, 10, 0}, {100, 90, 255}, {}, 150, false, {200, 10, 0}},
        {"a level below 0 is 0", {200, 10, 0}, {100, 90, 255}, {}, -20, false, {100, 90, 255}},
        {"div 100 truncates", {0, 0, 0}, {255, 1, 99}, {}, 50, false, {127, 0, 49}},
        {"a white mask keeps the destination", {200, 150, 100}, {10, 20, 30}, Bgr{255, 255, 255}, 0, true,
         {200, 150, 100}},
        {"a black mask takes the source", {200, 150, 100}, {10, 20, 30}, Bgr{0, 0, 0}, 0, true, {10, 20, 30}},
        {"a colour mask weighs each channel", {200, 150, 100}, {10, 20, 30}, Bgr{0, 255, 128}, 0, true,
         {10, 150, 65}},
        {"without ColorMask green weighs all three", {200, 150, 100}, {10, 20, 30}, Bgr{0, 255, 128}, 0, false,
         {200, 150, 100}},
        {"green 0 weighs all three", {200, 150, 100}, {10, 20, 30}, Bgr{255, 0, 255}, 0, false, {10, 20, 30}},
        {"the level adds to the mask", {255, 255, 255}, {0, 0, 0}, Bgr{100, 100, 100}, 50, true, {150, 150, 150}},
        {"mask plus level is limited to 255", {255, 255, 255}, {0, 0, 0}, Bgr{220, 220, 220}, 50, true,
         {255, 255, 255}},
        {"the level is limited before it adds", {255, 255, 255}, {0, 0, 0}, Bgr{100, 100, 100}, 300, true,
         {200, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TBitmap dest, source, mask;
        MakeSolid(dest, 1, 1, c.dest);
        MakeSolid(source, 1, 1, c.source);
        if (c.mask)
            MakeSolid(mask, 1, 1, *c.mask);
        // A null mask selects the percentage weighting, so the unused mask bitmap must not be
        // passed when the row has none.
        BlendBitmap(dest, source, c.mask ? &mask : nullptr, 0, 0, c.level, c.colorMask);
        EXPECT_EQ(Text(At(dest, 0, 0)), Text(c.expected));
    }
}

// Source pixel (x, y) carries x and y; Dest starts grey. With level 0 and no
// mask (or a black one) the blend copies, so each Dest pixel tells which
// Source pixel reached it.
TEST(BlendBitmap, ClipsAtEveryEdge)
{
    // The third channel is 7 where the grey has 50, so a copied pixel can never pass for an
    // untouched one. The coordinates stay below 20 and fit a byte.
    const auto sourcePixel = [](int32_t x, int32_t y) { return Bgr{uint8_t(x), uint8_t(y), 7}; };
    const Bgr grey{50, 50, 50};
    // Against a destination of 8 x 6: at X = -10 source columns 10 to 17 land on columns 0 to 7,
    // and the 4 x 3 source at 6, 4 keeps only its first two columns and rows. The sources at X =
    // -4 and Y = 6 end or begin exactly at the edge, so nothing may be drawn.
    const struct {
        const char* label;
        int32_t sourceWidth, sourceHeight, x, y;
        bool mask;
    } cases[] = {
        {"inside", 4, 3, 2, 1, false},
        {"X = -10 skips ten columns", 20, 3, -10, 1, false},
        {"Y < 0 skips rows", 4, 5, 1, -3, false},
        {"cut at the right and the bottom", 4, 3, 6, 4, false},
        {"larger than the destination on every side", 20, 16, -5, -4, false},
        {"left of the destination", 4, 3, -4, 0, false},
        {"below the destination", 4, 3, 0, 6, false},
        {"the mask is read at the source's pixel", 20, 3, -10, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TBitmap dest, source, mask;
        MakeSolid(dest, 8, 6, grey);
        MakeBitmap(source, c.sourceWidth, c.sourceHeight, sourcePixel);
        // Black where the source lands on the destination, white elsewhere: a
        // mask read at the destination's place would keep grey somewhere.
        MakeBitmap(mask, c.sourceWidth, c.sourceHeight, [&](int32_t x, int32_t y) {
            // The source pixel's place on the destination. In the masked row only mask columns 10
            // to 17 and rows 1 and 2 are black, while columns 0 to 7, which a wrong lookup would
            // read, are white.
            const int32_t dx = x + c.x, dy = y + c.y;
            return dx >= 0 && dx < 8 && dy >= 0 && dy < 6 ? Bgr{0, 0, 0} : Bgr{255, 255, 255};
        });
        // At level 0 a black mask pixel has weight 0, so masked and unmasked rows expect the same
        // plain copy.
        BlendBitmap(dest, source, c.mask ? &mask : nullptr, c.x, c.y, 0, false);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                // The placement backwards: which source pixel should lie under this destination
                // pixel, if there is one.
                const int32_t sx = x - c.x, sy = y - c.y;
                const bool covered = sx >= 0 && sx < c.sourceWidth && sy >= 0 && sy < c.sourceHeight;
                const Bgr want = covered ? sourcePixel(sx, sy) : grey;
                // An assertion rather than an expectation, so that a shifted blend stops at its
                // first wrong pixel instead of reporting up to 48 of them.
                ASSERT_EQ(Text(At(dest, x, y)), Text(want)) << "at " << x << "," << y;
            }
    }
}

TEST(BlendBitmap, MaskReadAtTheSourcesRowAndColumn)
{
    // The left half of the mask is white: with the source placed at X = -2,
    // destination column 0 shows mask column 2 (black), so it takes the source.
    TBitmap dest, source, mask;
    MakeSolid(dest, 4, 1, {50, 50, 50});
    MakeSolid(source, 6, 1, {9, 9, 9});
    // White in columns 0 and 1, black in columns 2 to 5.
    MakeBitmap(mask, 6, 1, [](int32_t x, int32_t) { return x < 2 ? Bgr{255, 255, 255} : Bgr{0, 0, 0}; });
    BlendBitmap(dest, source, &mask, -2, 0, 0, false);
    // Destination columns 0 to 3 lie under mask columns 2 to 5, all black, so no grey may be left.
    for (int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(Text(At(dest, x, 0)), "9,9,9") << x;
    // Placed at X = 1 the white columns land on destination columns 1 and 2.
    MakeSolid(dest, 4, 1, {50, 50, 50});
    BlendBitmap(dest, source, &mask, 1, 0, 0, false);
    // Column 0 keeps its grey because the source starts to the right of it, columns 1 and 2
    // because the mask is white there.
    EXPECT_EQ(Text(At(dest, 0, 0)), "50,50,50");
    EXPECT_EQ(Text(At(dest, 1, 0)), "50,50,50");
    EXPECT_EQ(Text(At(dest, 2, 0)), "50,50,50");
    // Mask column 2, the first black one.
    EXPECT_EQ(Text(At(dest, 3, 0)), "9,9,9");
}

TEST(BlendBitmap, RefusesWhatItCannotReadSafely)
{
    // The mask is measured against the 4 x 3 source, not the 8 x 6 destination. The first two rows
    // miss by one pixel in one direction each, and the rows with a wrong format have a mask of
    // full size, so that only the format can be the reason.
    const struct {
        const char* label;
        int32_t maskWidth, maskHeight;
        TPixelFormat destFormat, maskFormat;
        const char* message;
    } cases[] = {
        {"a mask narrower than the source", 3, 3, pf24bit, pf24bit,
         "The blend mask is smaller than the picture it masks"},
        {"a mask lower than the source", 4, 2, pf24bit, pf24bit, "The blend mask is smaller than the picture it masks"},
        {"an empty mask", 0, 0, pf24bit, pf24bit, "The blend mask is smaller than the picture it masks"},
        {"a 32-bit destination", 4, 3, pf32bit, pf24bit, "Blending needs 24-bit bitmaps"},
        {"an 8-bit mask", 4, 3, pf24bit, pf8bit, "Blending needs 24-bit bitmaps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TBitmap dest, source, mask;
        MakeSolid(dest, 8, 6, {50, 50, 50});
        // Changed after the fill, so that BlendBitmap meets the row's format whatever MakeSolid
        // has set.
        dest.SetPixelFormat(c.destFormat);
        MakeSolid(source, 4, 3, {9, 9, 9});
        MakeSolid(mask, c.maskWidth, c.maskHeight, {0, 0, 0});
        mask.SetPixelFormat(c.maskFormat);
        try {
            // Returning normally is the failure here; an exception of another type passes the
            // catch and fails the test too.
            BlendBitmap(dest, source, &mask, 0, 0, 0, false);
            ADD_FAILURE() << "blended";
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // Back to 24 bits, so that the pixel is read in the format it was filled in.
        dest.SetPixelFormat(pf24bit);
        EXPECT_EQ(Text(At(dest, 0, 0)), "50,50,50"); // nothing changed
    }
    // A larger mask is read where the source lies.
    TBitmap dest, source, mask;
    MakeSolid(dest, 2, 2, {50, 50, 50});
    MakeSolid(source, 2, 2, {9, 9, 9});
    // Size is only a lower limit: a 5 x 5 mask over a 2 x 2 source is accepted and its top-left
    // part used.
    MakeSolid(mask, 5, 5, {0, 0, 0});
    BlendBitmap(dest, source, &mask, 0, 0, 0, true);
    EXPECT_EQ(Text(At(dest, 1, 1)), "9,9,9");
}

} // namespace
