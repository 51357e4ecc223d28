// What a window shows, read back in a windows test.
#pragma once

#include "forms/bitmap.h"

#include <windows.h>

namespace testsupport {

// The client area of Wnd as the screen shows it, after its pending paints,
// as a 24-bit bitmap (empty when the window has no area or the read fails).
void GrabClient(HWND Wnd, TBitmap& Shown);

// The colour a grabbed bitmap shows at (X, Y), as a TColor.
TColor ShownAt(TBitmap& Shown, int X, int Y);

} // namespace testsupport
