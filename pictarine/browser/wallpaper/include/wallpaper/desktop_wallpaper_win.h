// Where the wallpaper bitmap is written, and registering a BMP file as the
// desktop wallpaper.
#pragma once

#include <string>

// Writes the wallpaper values of the current user's "Control Panel\desktop"
// key (Wallpaper := FileName; TileWallpaper "1" with Tile, leaving
// WallpaperStyle alone; else TileWallpaper "0" and WallpaperStyle "2" with
// Stretch, "0" without), asks the system to reload the setting, and hands
// the file to the shell's Active Desktop where that exists. A value that
// cannot be written raises Exception; the system's and the Active Desktop's
// answers are not examined, and a missing Active Desktop is no error.
void SetDesktopWallpaper(bool Tile, bool Stretch, const std::string& FileName);

// FileName in the system's Windows folder: the one the environment's
// "windir" names, else the one the system reports (never the drive's root).
std::string WallpaperPath(const std::string& FileName);
