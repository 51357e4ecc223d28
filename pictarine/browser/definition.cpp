// The defaults and tables of the browser, set before any window exists.
#include "browser/definition.h"

#include "forms/exceptions.h"
#include "forms/sysutils.h"

namespace Definition {

int ThumbCellWidth = 130;
int ThumbCellHeight = 150;
int ThumbMargin = 4;
int ThumbCaptionHeight = 40;
int ThumbSpacing = 10;
int ThumbScrollBarWidth = 18;

TColor ThumbSelectedColor = 0x800000;
TColor ThumbCellColor = 0xD8ECEC;
TColor ThumbCaptionColor = 0xDCFFFF;
TColor ThumbSelectedTextColor = 0xFFFFFF;
TColor ThumbTextColor = 0x000000;
TColor ProgressBarColor = 0x800000;

std::string WallpaperFileName = "Pictarine Wallpaper.bmp";
std::string CapturesDir = "Captures";
std::string AppDir;
std::string TempDir;
std::string MyPicturesDir;

THotKey CaptureHotKey;
bool ShowTipsAtStartup = false;

std::array<TFormatIcon, kFormatIconCount + 1> FormatIcons{};
TBitmap* ExifBadgeNormal = nullptr;
TBitmap* ExifBadgeSelected = nullptr;

// In the photo-size order 3R, 4R, 5R, 6R, 8R, 8R+, 10R, 10R+.
const std::array<TColor, kPhotoSizeCount> CopyTagColors = {
    0xD9D8FF, 0xD9EDFF, 0xD9FFFF, 0xD8FFD9, 0xBBFBBB, 0xFFFFD9, 0xFFECDA, 0xFFC7CA};
const std::array<const char*, kPhotoSizeCount> PhotoSizeNames = {"3R", "4R", "5R", "6R", "8R", "8R+", "10R", "10R+"};

// By index of the capture dialog's modifier list: Ctrl, Alt, Shift,
// Ctrl+Alt, Ctrl+Shift, Shift+Alt.
const std::array<TModifierPair, 6> HotkeyModifierPairs = {
    TModifierPair{17, 0}, {18, 0}, {16, 0}, {17, 18}, {17, 16}, {16, 18}};

// By index of the capture dialog's key list: back quote, digits, letters,
// Insert, Delete, Home, End, Page Up, Page Down, F1 to F12, numeric + - * /.
const std::array<int, 59> HotkeyKeyCodes = {
    192,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,
    45, 46, 36, 35, 33, 34,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    107, 109, 106, 111};

std::string IncludeTrailingBackslash(const std::string& Path)
{
    if (Path.empty() || Path.back() == '\\')
        return Path;
    return Path + '\\';
}

std::string HelpFile()
{
    const std::string path = AppDir + HelpFileName;
    if (!FileExists(path))
        throw Exception("Help is not available: the help file \"" + path + "\" was not found");
    return path;
}

} // namespace Definition
