// The calendar's place, its mask colours and the tiled or centred screen.
#include "wallpaper/calendar_wallpaper.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include <algorithm>
#include <cstring>

// Turns screen measures and percent levels into the calendar's rectangle and mask colours, and
// fills a screen bitmap from a picture by copying rows. The bounds are built on the size, and the
// mask colours on the grey of a level. Both fill routines check the formats first, then write into
// a Screen that must already have its final size.
TPoint CalendarSize(int32_t ScreenWidth, int32_t ScreenHeight, int32_t Size)
{
    const int32_t divisor = Size == csBig ? 3 : Size == csNormal ? 4 : 5;
    return Point(ScreenWidth / divisor, ScreenHeight / divisor);
}

TRect CalendarBounds(int32_t ScreenWidth, int32_t ScreenHeight, int32_t Position, int32_t Size)
{
    const TPoint size = CalendarSize(ScreenWidth, ScreenHeight, Size);
    // Right and bottom are the corner's coordinates when the calendar sits against those edges: a
    // normal calendar on 1920 x 1080 is 480 x 270, so they are 1400 and 770.
    const int32_t right = ScreenWidth - kCalendarMargin - size.X;
    const int32_t bottom = ScreenHeight - kCalendarMargin - size.Y;
    TPoint at;
    switch (Position) {
    case cpLeftUp: at = Point(kCalendarMargin, kCalendarMargin); break;
    case cpRightUp: at = Point(right, kCalendarMargin); break;
    case cpLeftDown: at = Point(kCalendarMargin, bottom); break;
    case cpRightDown: at = Point(right, bottom); break;
    default: at = Point((ScreenWidth - size.X) / 2, (ScreenHeight - size.Y) / 2); break;
    }
    return Bounds(at.X, at.Y, size.X, size.Y);
}

TColor GreyOfLevel(int32_t Level)
{
    // In 64 bits, so that no level overflows before it is limited.
    const auto v = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Level) * 255 / 100, 0, 255));
    // The same value in all three bytes makes the channel order irrelevant: level 50 gives 127 in
    // each.
    return static_cast<TColor>(v | v << 8 | v << 16);
}

// The mask's brightness is the share of the screen that stays, so a higher level makes those cells
// more transparent, and the black entries stay opaque whatever the levels.
TCalendarColors CalendarMaskColors(int32_t TitleLevel, int32_t DayLevel)
{
    TCalendarColors mask;
    mask.Weekday = mask.Weekend = mask.Today = mask.TodayBack = clBlack;
    mask.Reserved = clWhite;
    mask.DayBack = GreyOfLevel(DayLevel);
    mask.TitleBack = GreyOfLevel(TitleLevel);
    return mask;
}

namespace {

// The fill loops step three bytes per pixel; with another format they would misread rows or run
// past their end, so this comes before any row is touched.
void Need24Bits(const TBitmap& Screen, const TBitmap& Picture)
{
    if (Screen.PixelFormat() != pf24bit || Picture.PixelFormat() != pf24bit)
        throw EInvalidGraphicOperation("The wallpaper is made of 24-bit bitmaps");
}

} // namespace

void TilePicture(TBitmap& Screen, const TBitmap& Picture)
{
    Need24Bits(Screen, Picture);
    const int32_t pw = Picture.Width(), ph = Picture.Height();
    if (pw <= 0 || ph <= 0)
        return;
    for (int32_t y = 0; y < Screen.Height(); ++y) {
        const auto* src = static_cast<const uint8_t*>(Picture.ScanLine(y % ph));
        auto* row = static_cast<uint8_t*>(Screen.ScanLine(y));
        // The last copy is cut at the screen's edge: a picture 30 wide on a screen 100 wide is
        // copied at 0, 30, 60 and 90, the last time 10 pixels only.
        for (int32_t x = 0; x < Screen.Width(); x += pw)
            std::memcpy(row + size_t(3) * x, src, size_t(3) * std::min(pw, Screen.Width() - x));
    }
}

void CenterPicture(TBitmap& Screen, const TBitmap& Picture, TColor Back)
{
    Need24Bits(Screen, Picture);
    const uint32_t rgb = ColorToRGB(Back);
    // A colour value holds red in its low byte, while a 24-bit row stores blue first.
    const uint8_t bgr[3] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
    const int32_t sw = Screen.Width(), sh = Screen.Height();
    const int32_t dx = (sw - Picture.Width()) / 2, dy = (sh - Picture.Height()) / 2;
    // The picture's columns that land on the screen.
    const int32_t from = std::max(0, -dx), to = std::min(Picture.Width(), sw - dx);
    for (int32_t y = 0; y < sh; ++y) {
        auto* row = static_cast<uint8_t*>(Screen.ScanLine(y));
        for (int32_t x = 0; x < sw; ++x)
            std::memcpy(row + 3 * x, bgr, 3);
        const int32_t py = y - dy;
        if (py < 0 || py >= Picture.Height() || from >= to)
            continue;
        // A picture 140 wide on a screen 100 wide has dx = -20, from = 20 and to = 120, so 100
        // pixels go to column 0.
        std::memcpy(row + size_t(3) * (from + dx), static_cast<const uint8_t*>(Picture.ScanLine(py)) + size_t(3) * from,
                    size_t(3) * (to - from));
    }
}
