// The whole window's device context (non-client area included) for the
// helpers that frame windows, and a frame in a colour on it.
#pragma once

#include "forms/colors.h"
#include "forms/gdi_scope_win.h"

#include <windows.h>

class TScopedWindowDC {
public:
    explicit TScopedWindowDC(HWND Wnd) : FWnd(Wnd), FDC(GetWindowDC(Wnd)) {}
    ~TScopedWindowDC()
    {
        if (FDC)
            ReleaseDC(FWnd, FDC);
    }
    TScopedWindowDC(const TScopedWindowDC&) = delete;
    TScopedWindowDC& operator=(const TScopedWindowDC&) = delete;
    HDC Handle() const { return FDC; } // null when GetWindowDC failed

private:
    HWND FWnd; // not owned
    HDC FDC;   // owned: released here
};

// A one-pixel frame of R in Color.
inline void FrameInColor(HDC DC, const RECT& R, TColor Color)
{
    TScopedGdiObject<HBRUSH> brush(CreateSolidBrush(static_cast<COLORREF>(Color)));
    FrameRect(DC, &R, brush.Handle());
}
