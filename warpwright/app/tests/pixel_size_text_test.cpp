// The size text of the image dialogs.
#include "pixel_size_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelSizeText, NumberFollowedByP)
{
    const struct {
        long long pixels;
        const char* text;
    } rows[] = {
        {640, "640p"},
        {0, "0p"},
        {1, "1p"},
        {4294967295LL, "4294967295p"},  // the largest size an image reports
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PixelSizeText(row.pixels), row.text) << row.pixels;
    }
}

}  // namespace
