// Placement of a picture in the preview box.
#include "preview_fit.h"

#include <gtest/gtest.h>

namespace {

struct FitRow {
    int boxWidth, boxHeight, width, height;
    int x, y, w, h;
    bool stretched;
};

TEST(PreviewFit, Table)
{
    const FitRow rows[] = {
        {120, 120, 200, 100, 0, 30, 120, 60, true},     // wide: fitted by width
        {120, 120, 100, 400, 45, 0, 30, 120, true},     // tall, one side inside
        {120, 120, 400, 1000, 36, 0, 48, 120, true},    // tall, larger both ways: fitted by height
        {120, 120, 1000, 400, 0, 36, 120, 48, true},
        {120, 120, 120, 120, 0, 0, 120, 120, true},     // equal sizes fill the box
        {120, 120, 240, 240, 0, 0, 120, 120, true},
        {120, 120, 50, 30, 35, 45, 50, 30, false},      // smaller: own size, centred
        {120, 120, 119, 119, 0, 0, 119, 119, false},
        {120, 120, 120, 30, 0, 45, 120, 30, true},      // as wide as the box
        {200, 100, 1, 1000, 100, 0, 0, 100, true},       // too thin to show a column
        {118, 78, 20, 40, 49, 19, 20, 40, false},
    };
    for (const FitRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height << " in " << r.boxWidth << "x" << r.boxHeight);
        const PreviewPlacement p = FitPreview(r.boxWidth, r.boxHeight, r.width, r.height);
        EXPECT_EQ(p.x, r.x);
        EXPECT_EQ(p.y, r.y);
        EXPECT_EQ(p.width, r.w);
        EXPECT_EQ(p.height, r.h);
        EXPECT_EQ(p.stretched, r.stretched);
    }
}

TEST(PreviewFit, FittedPictureNeverLeavesTheBox)
{
    for (int w = 1; w <= 300; w += 7)
        for (int h = 1; h <= 300; h += 11) {
            const PreviewPlacement p = FitPreview(97, 61, w, h);
            ASSERT_GE(p.x, 0);
            ASSERT_GE(p.y, 0);
            ASSERT_LE(p.x + p.width, 97) << w << "x" << h;
            ASSERT_LE(p.y + p.height, 61) << w << "x" << h;
            // One side touches the box whenever the picture was scaled.
            if (p.stretched) {
                ASSERT_TRUE(p.width == 97 || p.height == 61) << w << "x" << h;
            }
        }
}

TEST(PreviewFit, EmptyImageOrBoxPlacesNothing)
{
    for (const auto& s : {FitPreview(0, 10, 5, 5), FitPreview(10, 0, 5, 5), FitPreview(10, 10, 0, 5),
                          FitPreview(10, 10, 5, -1)}) {
        EXPECT_EQ(s.width, 0);
        EXPECT_EQ(s.height, 0);
        EXPECT_FALSE(s.stretched);
    }
}

} // namespace
