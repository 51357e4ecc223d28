// The dialog's codes.
#include "wallpaper/wallpaper_codes.h"

#include "wallpaper/calendar_wallpaper.h"

// Takes the first checked button of each group, tested in the order written, and falls back to
// stretched, centre and small when a group has none checked.
TWallpaperCodes WallpaperCodes(const TWallpaperButtons& B)
{
    TWallpaperCodes c;
    c.Mode = B.Tiled ? wmTiled : B.Centered ? wmCentered : wmStretched;
    c.Position = B.LeftUp ? cpLeftUp : B.RightUp ? cpRightUp : B.LeftDown ? cpLeftDown : B.RightDown ? cpRightDown
                                                                                                      : cpCenter;
    c.Size = B.Big ? csBig : B.Normal ? csNormal : csSmall;
    return c;
}
