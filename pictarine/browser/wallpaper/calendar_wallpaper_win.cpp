// The screen picture by mode, and the calendar blended into it.
#include "wallpaper/calendar_wallpaper_win.h"

#include "wallpaper/blend_bitmap.h"
#include "wallpaper/month_calendar_win.h"

#include "imageio/resample.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"

#include <algorithm>

// Builds the wallpaper in two steps on the same bitmap: first the picture is laid over the screen
// by mode, then the calendar is blended on top. The second step takes its measures from Screen, so
// the first must have sized it and made it 24-bit. Calendar and mask are temporary bitmaps of
// equal size.
void MakeScreenPicture(const TBitmap& Picture, TBitmap& Screen, int32_t ScreenWidth, int32_t ScreenHeight,
                       int32_t Mode, TColor DesktopColor)
{
    // The routines below read 24-bit rows.
    TBitmap converted;
    const TBitmap* picture = &Picture;
    // Picture is const, so the conversion is done on a local copy that lives until the function
    // returns.
    if (Picture.PixelFormat() != pf24bit) {
        converted.Assign(&Picture);
        converted.SetPixelFormat(pf24bit);
        picture = &converted;
    }
    Screen.SetPixelFormat(pf24bit);
    Screen.SetSize(ScreenWidth, ScreenHeight);
    if (Mode == wmTiled) {
        TilePicture(Screen, *picture);
        return;
    }
    if (Mode == wmCentered) {
        CenterPicture(Screen, *picture, DesktopColor);
        return;
    }
    const int32_t width = picture->Width(), height = picture->Height();
    if (width >= ScreenWidth && height >= ScreenHeight) {
        ResampleArea(*picture, Screen, ScreenWidth, ScreenHeight, clWhite, {});
        return;
    }
    TBitmap reduced;
    reduced.SetPixelFormat(pf24bit);
    // Each side is only ever reduced here: 2000 x 500 for a 1000 x 800 screen becomes 1000 x 500,
    // and StretchDraw then enlarges the height alone.
    ResampleArea(*picture, reduced, std::min(width, ScreenWidth), std::min(height, ScreenHeight), clWhite, {});
    Screen.Canvas()->StretchDraw(Rect(0, 0, ScreenWidth, ScreenHeight), &reduced);
}

void BlendMonthCalendar(TBitmap& Screen, int32_t Position, int32_t Size, const TCalendarColors& Colors,
                        int32_t TitleLevel, int32_t DayLevel, const TCalendarDate& Today)
{
    const TRect at = CalendarBounds(Screen.Width(), Screen.Height(), Position, Size);
    TBitmap calendar, mask;
    DrawMonthCalendar(calendar, at.Width(), at.Height(), Today.Year, Today.Month, Today.Day, Colors);
    // The same size and date as above put the mask's cells and text exactly over the calendar's.
    DrawMonthCalendar(mask, at.Width(), at.Height(), Today.Year, Today.Month, Today.Day,
                      CalendarMaskColors(TitleLevel, DayLevel));
    BlendBitmap(Screen, calendar, &mask, at.Left, at.Top, 0, true);
}
