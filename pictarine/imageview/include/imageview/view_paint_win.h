// Drawing a view of a 24-bit bitmap onto a window, straight from the pixel
// memory (the bitmap needs no GDI object of its own, so a worker may own it
// at other times): a rectangle of it, the actual-size view of it, and the
// scroll step of panning that draws only the uncovered strips. The image
// view and the editor's view both draw through these.
#pragma once

#include "imageview/view_geometry.h"

#include "forms/bitmap.h"
#include "forms/colors.h"

#include <windows.h>

#include <functional>

// Rectangle Source of a 24-bit bitmap into Dest, stretched when the sizes
// differ; nothing for rows of another depth or an empty rectangle.
void DrawBitmapRect(HDC DC, const TBitmap& Bitmap, const TRect& Source, const TRect& Dest);

// The box rectangle Area of an actual-size view: Image where View puts it,
// Back where the image does not reach.
void DrawViewArea(HDC DC, const TRect& Area, const TViewRect& View, const TBitmap& Image, TColor Back);

// After the view moved by Moved: what stays visible moves with one copy of
// the box onto itself, and DrawArea draws the strips that the move uncovered.
void ScrollViewBox(HDC DC, int32_t BoxWidth, int32_t BoxHeight, TPoint Moved,
                   const std::function<void(const TRect& Area)>& DrawArea);
