// The skin's drawing helpers on the platform's canvases: button frames and
// bars cut from skin bitmaps, tiled pictures, control borders and the
// geometry setters. None keeps state between calls; the pieces come from
// skin/zeb_draw_geometry.h.
#pragma once

#include "skin/zeb_draw_geometry.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/colors.h"
#include "forms/control_win.h"
#include "forms/form_win.h"

// One button frame of Bitmap into R of any size (NinePartPieces): corners
// masked with 0xFF00FF only when Transparent, edges and centre always.
void DrawNinePart(TBitmap& Bitmap, TCanvas& Canvas, const TRect& R, bool Transparent);
// A bar from three equal frames of Bitmap (ThreePartPieces); the key colour
// is the bitmap's top-left pixel with CornerKey, else 0xFF00FF.
void DrawThreePart(TBitmap& Bitmap, TCanvas& Canvas, const TRect& R, bool CornerKey);
// Picture repeated from the canvas origin over R's size plus one picture
// (TileCount); nothing for an empty picture.
void TileDraw(TCanvas& Canvas, TBitmap& Picture, const TRect& R);
// Part Source of Bitmap stretched over Target, the key colour's pixels left
// undrawn when Masked.
void DrawBitmapPiece(TCanvas& Canvas, TBitmap& Bitmap, const TRect& Source, const TRect& Target, bool Masked,
                     TColor Key);

// The desktop's work area (the screen without the task bar).
void GetWorkArea(TRect& R);
void SetControlPos(TControl* Control, const TPoint& P);
void SetControlBounds(TControl* Control, const TRect& R);
// A one-pixel frame in BorderColor round the control's whole window, and
// with DrawInner one in InnerColor inside it, on the window's own DC.
void DrawControlBorder(TControl* Control, TColor BorderColor, TColor InnerColor, bool DrawInner);
// Paints the part of Control's parent that lies under Control onto Canvas
// (the parent erases and paints into the canvas's device context, moved by
// the control's position and clipped to the parent's client area), so that
// a transparent control shows its parent. Nothing without a parent.
void DrawParentBackground(TControl* Control, TCanvas& Canvas);
// Whether Form paints its title bar as the active window (IsFormActive of
// skin/zeb_draw_geometry.h; the form library has no MDI frames).
bool IsFormActive(TForm* Form);
