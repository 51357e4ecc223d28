// Where the calendar sits, the mask's colours, and the tiled and centred
// screen pictures.
#include "wallpaper/calendar_wallpaper.h"

#include "wallpaper_test_bitmaps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wallpaper_test::At;
using wallpaper_test::Bgr;
using wallpaper_test::MakeBitmap;
using wallpaper_test::MakeSolid;

// Checks the steps that make up a calendar wallpaper: the calendar's rectangle on the screen, the
// greys of its mask, and the tiled or centred picture. The picture tests encode each pixel's own
// coordinates in its colour, so that the screen shows which picture pixel landed where. Rectangles
// are compared as text, "left,top widthxheight".
std::string Text(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
        std::to_string(r.Height());
}

TEST(CalendarWallpaper, SizeAndPosition)
{
    // Big is a third of the screen, normal a quarter and small a fifth, rounded down, with a
    // margin of 40 at the corners. Normal at the right and bottom of 1024 x 768 is 256 x 192, at
    // 1024 - 256 - 40 = 728 and 768 - 192 - 40 = 536.
    const struct {
        int32_t screenWidth, screenHeight, position, size;
        const char* expected;
    } cases[] = {
        {1024, 768, cpRightDown, csNormal, "728,536 256x192"},
        {1024, 768, cpLeftUp, csBig, "40,40 341x256"},
        {1024, 768, cpRightUp, csBig, "643,40 341x256"},
        {1024, 768, cpLeftDown, csSmall, "40,575 204x153"},
        {1024, 768, cpCenter, csSmall, "410,307 204x153"},
        {1280, 1024, cpCenter, csNormal, "480,384 320x256"},
        {1920, 1080, cpRightDown, csBig, "1240,680 640x360"},
        {1024, 768, 9, csNormal, "384,288 256x192"},  // another position: centred
        {1024, 768, cpLeftUp, 7, "40,40 204x153"},    // another size: small
        {1024, 768, cpLeftUp, -1, "40,40 204x153"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.size));
        EXPECT_EQ(Text(CalendarBounds(c.screenWidth, c.screenHeight, c.position, c.size)), c.expected);
    }
}

TEST(CalendarWallpaper, GreyAndMaskColours)
{
    // Each channel is level * 255 / 100 rounded down: 20 gives 51, or 0x33, and 50 gives 127, or
    // 0x7F. The huge levels need the limit applied before the multiplication, which would overflow
    // 32 bits.
    const struct {
        int32_t level;
        TColor grey;
    } greys[] = {{0, 0}, {20, 0x333333}, {50, 0x7F7F7F}, {100, 0xFFFFFF}, {101, 0xFFFFFF}, {-5, 0},
                 {2000000000, 0xFFFFFF}, {-2000000000, 0}};
    for (const auto& g : greys) {
        SCOPED_TRACE(g.level);
        EXPECT_EQ(GreyOfLevel(g.level), g.grey);
    }
    // The title's level comes first, then the days'; swapping them would exchange the last two
    // greys.
    const TCalendarColors mask = CalendarMaskColors(20, 50);
    EXPECT_EQ(mask.Weekday, clBlack);
    EXPECT_EQ(mask.Weekend, clBlack);
    EXPECT_EQ(mask.Today, clBlack);
    EXPECT_EQ(mask.TodayBack, clBlack);
    EXPECT_EQ(mask.Reserved, clWhite);
    EXPECT_EQ(mask.DayBack, 0x7F7F7F);
    EXPECT_EQ(mask.TitleBack, 0x333333);
}

TEST(CalendarWallpaper, TiledFromTheOrigin)
{
    TBitmap screen, picture;
    // A third byte of 3 occurs in no picture pixel, so a place left unpainted shows up.
    MakeSolid(screen, 11, 7, {1, 2, 3});
    // Neither side divides the screen's: the third column of tiles is cut to 3 pixels and the
    // third row to 1.
    MakeBitmap(picture, 4, 3, [](int32_t x, int32_t y) { return Bgr{uint8_t(x), uint8_t(y), 9}; });
    TilePicture(screen, picture);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 11; ++x)
            ASSERT_EQ(At(screen, x, y), (Bgr{uint8_t(x % 4), uint8_t(y % 3), 9})) << x << "," << y;
    // A picture larger than the screen: its top-left part.
    MakeBitmap(picture, 20, 20, [](int32_t x, int32_t y) { return Bgr{uint8_t(x), uint8_t(y), 9}; });
    TilePicture(screen, picture);
    // Pixel 10, 6 of the picture itself, so nothing wraps when the picture covers the screen.
    EXPECT_EQ(At(screen, 10, 6), (Bgr{10, 6, 9}));
}

TEST(CalendarWallpaper, CentredOnTheDesktopColour)
{
    const struct {
        const char* label;
        int32_t pictureWidth, pictureHeight;
    } cases[] = {
        {"smaller", 4, 3}, {"odd margins", 5, 2}, {"wider and higher: cut on both sides", 15, 10}, {"same size", 11, 7},
    };
    const Bgr back{0x10, 0x20, 0x30}; // 0x102030 is blue 0x10, green 0x20, red 0x30
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TBitmap screen, picture;
        MakeSolid(screen, 11, 7, {1, 2, 3});
        MakeBitmap(picture, c.pictureWidth, c.pictureHeight,
                   [](int32_t x, int32_t y) { return Bgr{uint8_t(x), uint8_t(y), 200}; });
        CenterPicture(screen, picture, 0x102030);
        // Division truncates towards zero. A picture 5 x 2 gets dy = 2, leaving 2 rows above and 3
        // below; one of 15 x 10 gets dx = -2 and dy = -1, losing 1 row at the top and 2 at the
        // bottom.
        const int32_t dx = (11 - c.pictureWidth) / 2, dy = (7 - c.pictureHeight) / 2;
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 11; ++x) {
                // The picture's pixel for this place; outside the picture the desktop colour must
                // have replaced the old contents.
                const int32_t px = x - dx, py = y - dy;
                const bool on = px >= 0 && px < c.pictureWidth && py >= 0 && py < c.pictureHeight;
                ASSERT_EQ(At(screen, x, y), on ? (Bgr{uint8_t(px), uint8_t(py), 200}) : back) << x << "," << y;
            }
    }
}

} // namespace
