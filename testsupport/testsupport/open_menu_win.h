// A popup menu opened in a windows test: what it shows once its loop waits
// for the user.
#pragma once

#include "forms/bitmap.h"
#include "forms/canvas_win.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace testsupport {

struct OpenMenu {
    HWND Window = nullptr;   // the menu's window; none when it never waited
    std::vector<RECT> Items; // each item's rectangle, in the window's coordinates
    TBitmap Shown;           // the whole window as drawn, 24 bits
};

// Runs Open, which pops Menu up and returns once it closes. When the menu's
// loop first waits for the user, records its window, its items and its
// pixels into Seen and closes it; a menu that never waits is closed after a
// minute.
void WatchOpenMenu(HMENU Menu, const std::function<void()>& Open, OpenMenu& Seen);

} // namespace testsupport
