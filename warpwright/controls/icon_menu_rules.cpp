/*
 * Holds the rules behind an icon menu as plain functions: classifying the Windows version, finding
 * mnemonics, lining up accelerators, and deriving colours and item sizes. Results depend only on
 * the arguments, and text widths come from a callback, so no device context is needed here.
 */
#include "icon_menu_rules.h"

#include <algorithm>
#include <cwctype>

namespace warpwright {

// Maps a GetVersion value to a small code. For 0x80000A04 the high bit marks the non-NT family,
// the low byte gives major 4 and the next byte minor 10, so the result is 3. NT versions not
// listed give 1, the same as a null nt.
int MenuOsVersion(unsigned long getVersion, const OsVersionInfo* nt)
{
    if (getVersion & 0x80000000ul) {   // the Windows 95 family and Win32s
        const unsigned major = getVersion & 0xFF, minor = (getVersion >> 8) & 0xFF;
        if (major < 4)
            return 0;
        return minor == 10 ? 3 : minor == 90 ? 4 : 2;
    }
    if (!nt)
        return 1;
    if (nt->major == 4)
        return 5;
    if (nt->major == 5 && nt->minor == 0)
        return 6;
    if (nt->major == 5 && nt->minor == 1)
        return 7;
    return 1;
}

namespace {
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = wchar_t(std::towlower(c));
    return text;
}
}  // namespace

bool IsClassicThemeFile(const std::wstring& path)
{
    static const std::wstring kSuffix = L"windows classic.theme";
    const std::wstring lower = Lower(path);
    // The size test must come first, because the unsigned subtraction would wrap round for a path
    // shorter than the suffix.
    return lower.size() >= kSuffix.size() && lower.compare(lower.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

long FindMnemonicInTexts(const std::vector<std::wstring>& texts, unsigned ch, unsigned flags)
{
    constexpr unsigned kPopup = 0x10;   // MF_POPUP
    if (!(flags & kPopup))
        return 0;
    const wchar_t wanted = wchar_t(std::towlower(wchar_t(ch)));
    for (size_t position = 0; position < texts.size(); ++position) {
        const std::wstring text = Lower(texts[position]);
        // Stopping one short of the end keeps i + 1 valid and ignores a trailing ampersand; an
        // empty text is skipped.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != L'&')
                continue;
            if (text[i + 1] == L'&') {   // a literal ampersand
                // Steps over the second ampersand as well, so "&&Save &As" answers to A and not to
                // S.
                ++i;
                continue;
            }
            // A match in the fourth text returns 0x00020003: 2 in the high word, the zero-based
            // position in the low one.
            if (text[i + 1] == wanted)
                return long((2ul << 16) | (position & 0xFFFF));
            break;   // only the first mnemonic of a text counts
        }
    }
    return 0;
}

std::vector<std::wstring> AlignAccelerators(const std::vector<std::wstring>& texts, const TextWidth& width)
{
    int widest = 0;
    // The added blank keeps a gap even after the widest text. If a blank is 4 wide and the texts
    // 30 and 50, widest is 54 and they get six blanks and one. Texts without a tab count here too.
    for (const std::wstring& text : texts)
        widest = std::max(widest, width(text.substr(0, text.find(L'\t')) + L" "));
    std::vector<std::wstring> out;
    out.reserve(texts.size());
    for (const std::wstring& text : texts) {
        const size_t tab = text.find(L'\t');
        if (tab == std::wstring::npos) {
            out.push_back(text);
            continue;
        }
        std::wstring before = text.substr(0, tab);
        // Bounded: a font whose blank has no width must not loop forever.
        for (int guard = 0; guard < 256 && width(before) < widest; ++guard)
            before += L' ';
        out.push_back(before + text.substr(tab));
    }
    return out;
}

namespace {
template <typename Channel>
unsigned long MapChannels(unsigned long colour, Channel channel)
{
    // Each result must stay within 0 to 255 or it would spill into the next channel, so percent
    // has to lie between 0 and 100.
    const unsigned long r = channel(colour & 0xFF), g = channel((colour >> 8) & 0xFF),
                        b = channel((colour >> 16) & 0xFF);
    return r | (g << 8) | (b << 16);
}
}  // namespace

unsigned long DarkenColour(unsigned long colour, int percent)
{
    // Integer division rounds the change down: 255 darkened by 2 percent loses 5 and becomes 250.
    return MapChannels(colour, [&](unsigned long c) { return c - c * unsigned(percent) / 100; });
}

unsigned long LightenColour(unsigned long colour, int percent)
{
    // Moves each channel towards 255 by a share of the distance left, so 0 lightened by 25 percent
    // becomes 63 and 255 stays.
    return MapChannels(colour, [&](unsigned long c) { return c + (255 - c) * unsigned(percent) / 100; });
}

MenuColours ComputeMenuColours(unsigned long window, unsigned long face, unsigned long highlight, bool xp)
{
    MenuColours colours;
    colours.background = DarkenColour(window, 2);
    colours.imageColumn = xp ? face : LightenColour(face, 25);
    colours.selection = LightenColour(highlight, xp ? 70 : 85);
    // Derived from the selection colour, so it has to be computed after it.
    colours.checkedBox = LightenColour(colours.selection, 55);
    return colours;
}

int MenuGap(bool xpColours) { return xpColours ? 7 : 4; }

MenuItemSize MeasureMenuItem(bool separator, int textWidth, bool xpColours, int cyMenu)
{
    // A separator asks for no width and leaves the menu's width to the other items.
    if (separator)
        return {0, 3};
    const int gap = MenuGap(xpColours);
    // The height leaves room for the image and its gap but never falls below cyMenu.
    return {textWidth + kMenuImageSize + gap + 8, std::max(kMenuImageSize + gap, cyMenu)};
}

}  // namespace warpwright
