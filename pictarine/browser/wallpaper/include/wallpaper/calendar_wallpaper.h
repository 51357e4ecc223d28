// The calendar wallpaper's portable parts: where the calendar sits on the
// screen, the colours of its blend mask, and the screen-sized picture made
// from the user's picture by tiling or centring.
#pragma once

#include "wallpaper/month_calendar.h"

#include "forms/colors.h"
#include "forms/types.h"

#include <cstdint>

class TBitmap;

// How the picture covers the screen.
enum TWallpaperMode : int32_t { wmTiled = 0, wmCentered = 1, wmStretched = 2 };
// The calendar's size: the screen divided by 3, 4 or 5.
enum TCalendarSize : int32_t { csBig = 0, csNormal = 1, csSmall = 2 };
// Where its top-left corner lies: 40 pixels in from the named corner, or centred.
enum TCalendarPosition : int32_t { cpLeftUp = 0, cpRightUp = 1, cpLeftDown = 2, cpRightDown = 3, cpCenter = 4 };

constexpr int32_t kCalendarMargin = 40;

// Width and height of the calendar on a ScreenWidth x ScreenHeight screen;
// a Size other than Big or Normal is Small.
TPoint CalendarSize(int32_t ScreenWidth, int32_t ScreenHeight, int32_t Size);
// Its bounds on the screen; a Position other than the four corners is the
// centre.
TRect CalendarBounds(int32_t ScreenWidth, int32_t ScreenHeight, int32_t Position, int32_t Size);

// The grey of a level in percent: L * 255 div 100, limited to 0..255, in
// all three channels.
TColor GreyOfLevel(int32_t Level);
// The colours that paint the blend mask: black for the text and today's
// cell, white for Reserved, the grey of DayLevel for the days and of
// TitleLevel for the title row.
TCalendarColors CalendarMaskColors(int32_t TitleLevel, int32_t DayLevel);

// Copies of Picture side by side over the whole of Screen, the first at its
// top-left corner; an empty picture leaves Screen as it is.
void TilePicture(TBitmap& Screen, const TBitmap& Picture);
// Screen filled with Back and Picture drawn at its centre, (screen - picture)
// div 2 on each axis (negative: cut on both sides).
void CenterPicture(TBitmap& Screen, const TBitmap& Picture, TColor Back);
