// The shown picture as the desktop wallpaper, plain or with the month
// calendar blended in.
#include "viewer/viewer_win.h"

#include "wallpaper/calendar_wallpaper_win.h"
#include "wallpaper/desktop_wallpaper_win.h"

#include "browser/definition.h"

#include "forms/application_win.h"
#include "forms/exceptions.h"

namespace {

TCalendarDate SystemToday()
{
    // Local time, not UTC, so the calendar's day changes at the user's midnight.
    SYSTEMTIME now;
    GetLocalTime(&now);
    return TCalendarDate{now.wYear, now.wMonth, now.wDay};
}

} // namespace

// Both wallpaper methods call this before they write the file or touch the desktop, so a throw
// leaves the old wallpaper in place. False means that no file is shown, and they return quietly.
bool TViewer::WallpaperPicture(TBitmap& Picture)
{
    if (FCurrentFile.empty())
        return false;
    std::string name;
    GetImage(Picture, name);
    // A file that failed to load leaves no picture: a wallpaper of it would
    // be an empty bitmap.
    if (Picture.GetEmpty())
        throw Exception("The wallpaper was not changed: \"" + FCurrentFile + "\" could not be loaded");
    return true;
}

void TViewer::SetAsWallpaper(int32_t Mode)
{
    TBitmap picture;
    if (!WallpaperPicture(picture))
        return;
    const std::string path = WallpaperPath(Definition::WallpaperFileName);
    // Saved before the switch, so the desktop is pointed at a bitmap already written.
    picture.SaveToFile(path);
    switch (Mode) {
    case wmTiled: SetDesktopWallpaper(true, false, path); break;
    case wmCentered: SetDesktopWallpaper(false, false, path); break;
    case wmStretched: SetDesktopWallpaper(false, true, path); break;
    default: break; // saved only
    }
}

void TViewer::SetCalendarWallpaper(int32_t Mode, int32_t Position, int32_t Size, const TCalendarColors& Colors,
                                   int32_t TitleLevel, int32_t DayLevel)
{
    TBitmap picture;
    if (!WallpaperPicture(picture))
        return;
    TBitmap screen;
    MakeScreenPicture(picture, screen, Screen->Width(), Screen->Height(), Mode,
                      static_cast<TColor>(GetSysColor(COLOR_BACKGROUND)));
    // The calendar is blended in after the picture is laid out at screen size, so it is not scaled
    // with the picture. FToday, when set, replaces the system clock.
    BlendMonthCalendar(screen, Position, Size, Colors, TitleLevel, DayLevel, FToday ? FToday() : SystemToday());
    const std::string path = WallpaperPath(Definition::WallpaperFileName);
    screen.SaveToFile(path);
    // Mode is already worked into the screen-sized bitmap, so it is set neither tiled nor
    // stretched, whatever Mode was.
    SetDesktopWallpaper(false, false, path);
}
