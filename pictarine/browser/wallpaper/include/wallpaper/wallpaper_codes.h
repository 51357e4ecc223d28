// The wallpaper dialog's choices as the codes the wallpaper operations take.
#pragma once

#include <cstdint>

// Which of the dialog's radio buttons are checked: the mode group, and the
// position and size groups that share the calendar's box.
struct TWallpaperButtons {
    bool Tiled = false, Centered = false, FitDesktop = false;
    bool LeftUp = false, RightUp = false, LeftDown = false, RightDown = false, Center = false;
    bool Big = false, Normal = false, Small = false;
};

struct TWallpaperCodes {
    int32_t Mode = 0;     // TWallpaperMode
    int32_t Position = 0; // TCalendarPosition
    int32_t Size = 0;     // TCalendarSize
    bool operator==(const TWallpaperCodes& O) const
    {
        return Mode == O.Mode && Position == O.Position && Size == O.Size;
    }
};

// A mode other than Tiled or Centered is Stretch, a size other than Big or
// Normal is Small, and a position other than the four corners is the centre.
TWallpaperCodes WallpaperCodes(const TWallpaperButtons& Buttons);
