// Program-wide display defaults, folder paths and small tables of the
// browser, and the routines that find the user's folders at start.
#pragma once

#include "forms/colors.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class TBitmap;

namespace Definition {

// --- thumbnail grid geometry (pixels)
extern int ThumbCellWidth;
extern int ThumbCellHeight;
extern int ThumbMargin;
extern int ThumbCaptionHeight;
extern int ThumbSpacing;
extern int ThumbScrollBarWidth;

// --- colours (0x00BBGGRR)
extern TColor ThumbSelectedColor;
extern TColor ThumbCellColor;
extern TColor ThumbCaptionColor;
extern TColor ThumbSelectedTextColor;
extern TColor ThumbTextColor;
extern TColor ProgressBarColor;

// --- files and folders
// The help file beside the program, the maker's home page and mail link.
inline const char* const HelpFileName = "PictarineHelp.chm";
inline const char* const HomePage = "http://www.halcotex.com/";
inline const char* const MailLink = "mailto:support@halcotex.com";
extern std::string WallpaperFileName;
extern std::string CapturesDir;
extern std::string AppDir;
extern std::string TempDir;
extern std::string MyPicturesDir;

// --- state shared between windows and threads
// Written by the capture dialog on the user-interface thread, read afresh
// at each poll by the hot-key thread.
struct THotKey {
    std::atomic<int> Modifier1{0}; // virtual-key codes; 0 = none
    std::atomic<int> Modifier2{0};
    std::atomic<int> Key{0};
};
extern THotKey CaptureHotKey;
extern bool ShowTipsAtStartup;

// Per image format index 1..14: the large placeholder and the small badge of
// a thumbnail cell; index 0 (unknown format) is never drawn. Owned by the
// main window, which fills and frees them.
struct TFormatIcon {
    TBitmap* Large = nullptr;
    TBitmap* Small = nullptr;
};
constexpr int kFormatIconCount = 14;
extern std::array<TFormatIcon, kFormatIconCount + 1> FormatIcons;
extern TBitmap* ExifBadgeNormal;   // owned by the main window
extern TBitmap* ExifBadgeSelected; // owned by the main window

// --- tables
constexpr int kPhotoSizeCount = 8;
extern const std::array<TColor, kPhotoSizeCount> CopyTagColors;
extern const std::array<const char*, kPhotoSizeCount> PhotoSizeNames;
struct TModifierPair {
    int First;
    int Second; // 0: no second modifier
};
extern const std::array<TModifierPair, 6> HotkeyModifierPairs;
extern const std::array<int, 59> HotkeyKeyCodes;
constexpr int kDefaultHotkeyKeyIndex = 28; // "R"

// Path with one trailing backslash added when it has none; empty stays empty.
std::string IncludeTrailingBackslash(const std::string& Path);

// The platform's folders (Windows only).
std::string MyPicturesFolder();
std::string MyDocumentsFolder();
std::string TempFolder();

// AppDir + HelpFileName; an Exception naming it when no such file is there,
// so that Help says what is missing instead of doing nothing.
std::string HelpFile();

// Sets AppDir, TempDir, MyPicturesDir and CapturesDir as the main window does
// when it is created, creating the Captures folder with its parents. Returns
// whether the Captures folder exists afterwards.
bool FindStartFolders();
// The same with the Documents folder given (empty: the platform had none).
bool FindStartFolders(const std::string& DocumentsFolder);

} // namespace Definition
