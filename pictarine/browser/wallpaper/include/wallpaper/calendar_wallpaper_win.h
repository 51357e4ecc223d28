// The wallpaper picture: the user's picture laid over the screen by the
// mode, with the month calendar blended in.
#pragma once

#include "wallpaper/calendar_dates.h"
#include "wallpaper/calendar_wallpaper.h"

#include <cstdint>

class TBitmap;

// Screen becomes a ScreenWidth x ScreenHeight 24-bit picture made from
// Picture: Tiled repeats it from the top-left corner; Centered draws it at
// the centre on DesktopColor; any other mode stretches it: resampled by area
// to the screen when it is at least as large both ways, else resampled to at
// most the screen's size and then stretched onto it.
void MakeScreenPicture(const TBitmap& Picture, TBitmap& Screen, int32_t ScreenWidth, int32_t ScreenHeight,
                       int32_t Mode, TColor DesktopColor);

// Blends the calendar of Today's month, Today highlighted, into Screen at
// Position and Size: painted with Colors and through a mask painted with
// CalendarMaskColors(TitleLevel, DayLevel), at level 0 with per-channel
// weights. The text and today's cell are opaque, the day cells let DayLevel
// percent of the picture through, the title cells TitleLevel percent, and
// the lines between the cells show the picture alone.
void BlendMonthCalendar(TBitmap& Screen, int32_t Position, int32_t Size, const TCalendarColors& Colors,
                        int32_t TitleLevel, int32_t DayLevel, const TCalendarDate& Today);
