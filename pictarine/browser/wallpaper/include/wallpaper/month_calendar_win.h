// The month calendar painted with its text, in the canvas's current font.
#pragma once

#include "wallpaper/month_calendar.h"

#include "forms/canvas_win.h"

#include <cstdint>
#include <string>

class TBitmap;

// Offset.X := (CellWidth - text width) div 2 when that difference is at
// least 1, else 0; Offset.Y likewise with the text height.
void CenterTextInCell(TCanvas& Canvas, const std::string& Text, int32_t CellWidth, TPoint& Offset, int32_t CellHeight);

// Bitmap becomes the Width x Height calendar of (Year, Month) on white with
// Day highlighted: every cell filled, then its text written on its fill
// colour at the cell's corner plus the centring offset.
void DrawMonthCalendar(TBitmap& Bitmap, int32_t Width, int32_t Height, int32_t Year, int32_t Month, int32_t Day,
                       const TCalendarColors& Colors);
