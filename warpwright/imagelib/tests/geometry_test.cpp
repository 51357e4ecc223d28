// Flips, quarter turns, free rotation and crop: hand-worked small images and
// the properties that must hold at every depth.
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"
#include "test_images.h"

namespace {

// At 1 and 4 bits several pixels share a byte, so a turn has to move parts of bytes; at 8 and 24
// bits it moves whole ones.
const long kDepths[] = {1, 4, 8, 24};

// A 3 x 2 image whose pixel (x, y) has index (or red) 10 y + x + 1.
CRasterImage Numbered(long bpp)
{
    CRasterImage image(3, 2, bpp, 0);
    if (image.IsIndexed()) {
        // Entry i gets red value i, so each number from 1 to 13 has an exact match at 8 bits and
        // can be read back as red.
        for (DWORD i = 0; i < image.GetNumColors(); ++i)
            image.SetPaletteIndex(static_cast<BYTE>(i), static_cast<BYTE>(i), 0, 0);
    }
    // Row 0 is the bottom one: it gets 1 2 3, and the top row gets 11 12 13.
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 3; ++x)
            image.SetPixelColor(x, y, RGB(10 * y + x + 1, 0, 0));
    return image;
}

// Rows top first, as red values.
std::vector<std::vector<int>> Rows(const CRasterImage& image)
{
    std::vector<std::vector<int>> rows;
    // Starting at the highest y puts the top row first, so the grids in the tests read as the
    // image looks.
    for (long y = static_cast<long>(image.GetHeight()) - 1; y >= 0; --y) {
        std::vector<int> row;
        for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x)
            row.push_back(image.GetPixelColor(x, y).rgbRed);
        rows.push_back(row);
    }
    return rows;
}

using Grid = std::vector<std::vector<int>>;

TEST(Geometry, HandWorkedTurnsAndFlips)
{
    // Top row 11 12 13, bottom row 1 2 3 (8-bit, so the values are exact).
    struct Case {
        const char* name;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        bool (*op)(CRasterImage&);
        Grid expected;
    };
    // A positive angle turns clockwise: Rotate(90) expects the same grid as RotateRight, and
    // Rotate(-90) the same as RotateLeft.
    const Case cases[] = {
        {"Flip", [](CRasterImage& i) { return i.Flip(); }, {{1, 2, 3}, {11, 12, 13}}},
        {"Mirror", [](CRasterImage& i) { return i.Mirror(); }, {{13, 12, 11}, {3, 2, 1}}},
        // Counter-clockwise: the top-right corner comes to the top-left.
        {"RotateLeft", [](CRasterImage& i) { return i.RotateLeft(); }, {{13, 3}, {12, 2}, {11, 1}}},
        {"RotateRight", [](CRasterImage& i) { return i.RotateRight(); }, {{1, 11}, {2, 12}, {3, 13}}},
        {"Rotate180", [](CRasterImage& i) { return i.Rotate180(); }, {{3, 2, 1}, {13, 12, 11}}},
        {"Rotate(0)", [](CRasterImage& i) { return i.Rotate(0); }, {{11, 12, 13}, {1, 2, 3}}},
        {"Rotate(90)", [](CRasterImage& i) { return i.Rotate(90); }, {{1, 11}, {2, 12}, {3, 13}}},
        {"Rotate(-90)", [](CRasterImage& i) { return i.Rotate(-90); }, {{13, 3}, {12, 2}, {11, 1}}},
        {"Rotate(180)", [](CRasterImage& i) { return i.Rotate(180); }, {{3, 2, 1}, {13, 12, 11}}},
    };
    for (const Case& c : cases) {
        for (long bpp : {8L, 24L}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << bpp << " bits");
            CRasterImage image = Numbered(bpp);
            ASSERT_TRUE(c.op(image));
            EXPECT_EQ(Rows(image), c.expected);
            EXPECT_EQ(image.GetBpp(), bpp);
        }
    }
}

TEST(Geometry, TurnsKeepSettingsAndTurnTheAlphaPlane)
{
    CRasterImage image = Numbered(24);
    image.SetJpegQuality(33);
    image.SetTransIndex(4);
    image.AlphaCreate();
    // One marked alpha value is followed through the turns. It starts at the right end of the
    // upper row of a 3 x 2 image.
    image.AlphaSet(2, 1, 200); // top-right
    ASSERT_TRUE(image.RotateLeft());
    EXPECT_EQ(image.GetJpegQuality(), 33);
    EXPECT_EQ(image.GetTransIndex(), 4);
    // After the left turn the image is 2 x 3, so its top-left pixel is (0, 2). The flip then takes
    // the mark to (0, 0) and the mirror to (1, 0).
    EXPECT_EQ(image.AlphaGet(0, 2), 200); // now top-left
    ASSERT_TRUE(image.Flip());
    EXPECT_EQ(image.AlphaGet(0, 0), 200);
    ASSERT_TRUE(image.Mirror());
    EXPECT_EQ(image.AlphaGet(1, 0), 200);
}

TEST(Geometry, PropertiesAtEveryDepth)
{
    for (long bpp : kDepths) {
        // At 1 bit, 7 pixels do not fill a byte, 9 go one past it and 33 go one past a 4-byte row
        // unit. These are the widths where packing and padding mistakes show.
        for (DWORD w : {1u, 7u, 9u, 33u}) {
            for (DWORD h : {1u, 2u, 5u}) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << "x" << bpp);
                CRasterImage original(w, h, bpp, 0);
                FillPattern(original);
                original.AlphaCreate();
                // Values above 255 wrap: x = 32, y = 0 gives 416 - 256 = 160. Neighbours still
                // differ, so a shifted plane is not uniform by chance.
                for (long y = 0; y < static_cast<long>(h); ++y)
                    for (long x = 0; x < static_cast<long>(w); ++x)
                        original.AlphaSet(x, y, static_cast<BYTE>(x * 13 + y));

                CRasterImage image(original);
                // Each pair undoes itself, so the same image can go on to the next pair. After a
                // first failure the later checks start from a changed image.
                ASSERT_TRUE(image.Flip() && image.Flip());
                EXPECT_TRUE(SamePixels(image, original)) << "flip twice";
                ASSERT_TRUE(image.Mirror() && image.Mirror());
                EXPECT_TRUE(SamePixels(image, original)) << "mirror twice";
                ASSERT_TRUE(image.RotateLeft() && image.RotateRight());
                EXPECT_TRUE(SamePixels(image, original)) << "left then right";
                ASSERT_TRUE(image.Rotate180() && image.Rotate180());
                EXPECT_TRUE(SamePixels(image, original)) << "half turn twice";
                ASSERT_TRUE(image.Rotate(0));
                EXPECT_TRUE(SamePixels(image, original)) << "Rotate(0)";

                // These pairs compare two routes to one result, so both start from fresh copies of
                // the original.
                CRasterImage a(original), b(original);
                ASSERT_TRUE(a.Flip() && a.Mirror());
                ASSERT_TRUE(b.Rotate180());
                EXPECT_TRUE(SamePixels(a, b)) << "flip + mirror = half turn";
                CRasterImage c(original), d(original);
                ASSERT_TRUE(c.Rotate(90));
                ASSERT_TRUE(d.RotateRight());
                EXPECT_TRUE(SamePixels(c, d)) << "Rotate(90) = RotateRight";
                CRasterImage e(original), f(original);
                // Three quarter turns clockwise equal one counter-clockwise.
                ASSERT_TRUE(e.Rotate(270));
                ASSERT_TRUE(f.RotateLeft());
                EXPECT_TRUE(SamePixels(e, f)) << "Rotate(270) = RotateLeft";
            }
        }
    }
}

TEST(Geometry, TurnIntoAnotherImage)
{
    CRasterImage image = Numbered(8);
    // The target begins with another size and depth, so the result has to replace both.
    CRasterImage dest(1, 1, 24, 0);
    ASSERT_TRUE(image.RotateRight(&dest));
    EXPECT_EQ(dest.GetWidth(), 2u);
    EXPECT_EQ(dest.GetHeight(), 3u);
    EXPECT_EQ(image.GetWidth(), 3u); // the source is unchanged
    // The arguments are left, top, right and bottom, counted from the top with right and bottom
    // exclusive. Columns 1 and 2 of the top row hold 12 and 13.
    ASSERT_TRUE(image.Crop(1, 0, 3, 1, &dest));
    EXPECT_EQ(Rows(dest), (Grid{{12, 13}}));
}

TEST(Geometry, FreeRotationSizeAndCancel)
{
    CRasterImage image(3, 2, 24, 0);
    // The cosine of 90 degrees is not exactly 0 in floating point, so the size is checked for a
    // column or row too many or too few.
    ASSERT_TRUE(image.Rotate(90));
    EXPECT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetHeight(), 3u);

    CRasterImage big(40, 30, 8, 0);
    FillPattern(big);
    big.SetTransIndex(0);
    ASSERT_TRUE(big.Rotate(30));
    // Truncated corners: x from 0 to 39 cos 30 + 30 sin 30 = 48.8, y from
    // -40 sin 30 = -20 to 30 cos 30 = 25.98 (truncation may take -19.99... to -19).
    EXPECT_EQ(big.GetWidth(), 48u);
    // The height is 25 + 20 = 45, or 25 + 19 = 44 when the lower corner truncates to -19.
    EXPECT_NEAR(big.GetHeight(), 45, 1);
    EXPECT_EQ(big.GetPixelIndex(0, 0), 0); // a corner outside the source: transparent

    CRasterImage cancelled(40, 30, 24, 0);
    // Escape is set before the call, so the rotation meets it at once and still reports success.
    cancelled.SetEscape(1);
    EXPECT_TRUE(cancelled.Rotate(45)); // stops early, keeps what it has
}

TEST(Geometry, Crop)
{
    CRasterImage image(100, 50, 24, 0);
    FillPattern(image);
    image.SetTransIndex(3);
    image.AlphaCreate();
    // The copy keeps the uncropped pixels for the comparison and later serves the refused crops.
    CRasterImage original(image);
    ASSERT_TRUE(image.Crop(0, 0, 10, 10));
    ASSERT_EQ(image.GetWidth(), 10u);
    ASSERT_EQ(image.GetHeight(), 10u);
    // The top-left corner: source rows 40 to 49 counted from the bottom.
    for (long y = 0; y < 10; ++y)
        for (long x = 0; x < 10; ++x)
            ASSERT_TRUE(SameColour(image.GetPixelColor(x, y), original.GetPixelColor(x, 40 + y)));
    EXPECT_EQ(image.GetTransIndex(), 3);
    // The transparent index survives the crop, but the alpha plane is not carried over.
    EXPECT_FALSE(image.HasAlpha());

    // Right equal to left, or bottom equal to top, leaves no pixels and is refused.
    EXPECT_FALSE(original.Crop(5, 0, 5, 10));
    EXPECT_FALSE(original.Crop(0, 7, 10, 7));
    EXPECT_FALSE(original.Crop(200, 0, 300, 10)); // clamped to nothing
    // A refused crop leaves the image at its full size.
    EXPECT_EQ(original.GetWidth(), 100u);

    for (long bpp : {1L, 4L}) {
        CRasterImage small(9, 3, bpp, 0);
        FillPattern(small);
        CRasterImage copy(small);
        // Ordered, the corners give columns 2 to 6 and the two upper rows. At 1 and 4 bits the
        // result therefore has to be cut out of a packed row.
        ASSERT_TRUE(small.Crop(RECT{7, 2, 2, 0})); // reversed corners are ordered
        ASSERT_EQ(small.GetWidth(), 5u);
        ASSERT_EQ(small.GetHeight(), 2u);
        // The source has 3 rows and the crop takes the upper two, so row y of the result is row y
        // + 1 of the copy.
        for (long y = 0; y < 2; ++y)
            for (long x = 0; x < 5; ++x)
                ASSERT_EQ(small.GetPixelIndex(x, y), copy.GetPixelIndex(x + 2, y + 1));
    }
}

} // namespace
