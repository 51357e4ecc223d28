// The whole window's device context (non-client area included) for the
// helpers that frame windows, and a frame in a colour on it.
#pragma once

#include "forms/colors.h"
#include "forms/gdi_scope_win.h"

#include <windows.h>

// The whole window's context comes from the form library's holders.
using TScopedWindowDC = TScopedGetWindowDC;

// A one-pixel frame of R in Color.
inline void FrameInColor(HDC DC, const RECT& R, TColor Color)
{
    const TScopedGdiObject<HBRUSH> brush = NewSolidBrush(static_cast<COLORREF>(Color));
    FrameRect(DC, &R, brush.Handle());
}
