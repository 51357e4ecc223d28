// The icon menu's rules that need no window: the system version it draws
// for, the classic-theme test, mnemonic lookup, accelerator alignment, its
// colours and its item sizes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace warpwright {

// 0 Windows 3.x with Win32s, 2 Windows 95, 3 Windows 98, 4 Windows Me,
// 5 Windows NT 4, 6 Windows 2000, 7 Windows XP, 1 any other NT version.
struct OsVersionInfo {
    unsigned major = 0, minor = 0;
};
// getVersion: what GetVersion returns; ntVersion: GetVersionEx's answer on
// the NT family, null when it could not be asked.
int MenuOsVersion(unsigned long getVersion, const OsVersionInfo* ntVersion);

// Whether the current theme file (the registry's value) is the classic one.
bool IsClassicThemeFile(const std::wstring& themePath);

// WM_MENUCHAR for an icon menu: MAKELRESULT(position, 2) for the first item
// whose text has "&" and the character (a literal "&&" does not count), 0
// when none has or the menu is not a popup.
long FindMnemonicInTexts(const std::vector<std::wstring>& texts, unsigned ch, unsigned flags);

// Pads the part before the tab of every text that has one with blanks, so
// that all accelerators of one menu level start at the same x.
using TextWidth = std::function<int(const std::wstring&)>;
std::vector<std::wstring> AlignAccelerators(const std::vector<std::wstring>& texts, const TextWidth& width);

// Colour arithmetic on 0x00BBGGRR values, truncating.
unsigned long DarkenColour(unsigned long colour, int percent);
unsigned long LightenColour(unsigned long colour, int percent);

struct MenuColours {
    unsigned long background, imageColumn, selection, checkedBox;
};
MenuColours ComputeMenuColours(unsigned long window, unsigned long buttonFace, unsigned long highlight,
                               bool xpColours);

constexpr int kMenuImageSize = 20;
int MenuGap(bool xpColours);   // space beside the image in its column
struct MenuItemSize {
    int width, height;
};
// The flat look; textWidth of the item's text, cyMenu the system's menu height.
MenuItemSize MeasureMenuItem(bool separator, int textWidth, bool xpColours, int cyMenu);

}  // namespace warpwright
