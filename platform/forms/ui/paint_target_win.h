// The device context a WM_PAINT or WM_PRINTCLIENT hands to a control, kept
// for the paint it starts: the control then paints into it instead of its
// own window (a transparent child painting its parent's background, a
// window printed into a bitmap). Private to the control's painting.
#pragma once

#include <windows.h>

// Sets the given context for the paints started in its lifetime on this
// thread, and puts back the one before (a nested paint of another control).
class TGivenPaintDC {
public:
    explicit TGivenPaintDC(HDC DC);
    ~TGivenPaintDC();
    TGivenPaintDC(const TGivenPaintDC&) = delete;
    TGivenPaintDC& operator=(const TGivenPaintDC&) = delete;
    // The context of the innermost one alive; none when the paint is the
    // window's own.
    static HDC Current();

private:
    HDC FPrevious;
};
