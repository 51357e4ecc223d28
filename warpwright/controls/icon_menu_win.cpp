/*
 * Builds owner-drawn menus from a menu resource, gives their commands images and draws the rows.
 * Each appended item gets a heap record whose address is stored as the system item's data, and
 * measuring and drawing start from that address. Images sit in one process-wide list, four per
 * command, so menus showing the same command share them. Loading a menu comes before loading tool
 * bars, because a tool bar only gives images to commands found in the menu's records. When items
 * are changed outside the class, the records are matched to the system menu again before positions
 * are relied on.
 */
#include "controls/icon_menu_win.h"

#include <commctrl.h>

#include <algorithm>
#include <set>

#include "icon_menu_rules.h"

// The run-time class information goes with the dynamic_cast in FindMnemonic, which tells an icon
// menu from any other CMenu.
IMPLEMENT_DYNAMIC(CIconMenu, CMenu)

namespace {

using warpwright::kMenuImageSize;

// Process-wide state; menus live on the user-interface thread only.
struct GlobalState {
    // Holds the handles of popups that were appended to an icon menu. The handle of a top-level
    // menu is not entered here, so IsIconMenu answers FALSE for a menu bar.
    std::set<HMENU> ownedMenus;
    HIMAGELIST images = nullptr;
    // Runs index for index with the image list: after two commands A and B it reads A A A A B B B
    // B, and the first B, at 4, is B's normal image. Whatever appends an image must append its id
    // too.
    std::vector<UINT> imageIds;   // the command of each image
    bool environmentRead = false;
    // Valid only once environmentRead is set; GetEnvironment fills it at the first request.
    CIconMenu::Environment environment;
};

GlobalState& Globals()
{
    // Built at the first call, so it does not depend on the order in which other static objects
    // are constructed.
    static GlobalState state;
    return state;
}

// Derived images per command, following its normal image.
constexpr int kGreyed = 1, kShadow = 2, kFaded = 3, kImagesPerCommand = 4;

CIconMenu::Environment ReadEnvironment()
{
    CIconMenu::Environment env;
    const DWORD version = ::GetVersion();
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    warpwright::OsVersionInfo nt;
    const bool haveEx = ::GetVersionExA(&info) != FALSE;
    nt.major = info.dwMajorVersion;
    nt.minor = info.dwMinorVersion;
    // A failed GetVersionExA is passed on as null, so that the zeroed numbers in nt are not taken
    // for a real version.
    env.osVersion = warpwright::MenuOsVersion(version, haveEx ? &nt : nullptr);
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Plus!\\Themes\\Current", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        wchar_t path[MAX_PATH + 1] = L"";
        // One wchar_t is held back because a registry string may be stored without its terminator;
        // the zeroed array then still ends the text.
        DWORD size = sizeof path - sizeof(wchar_t), type = 0;
        if (::RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ))
            env.classicTheme = warpwright::IsClassicThemeFile(path);
        ::RegCloseKey(key);
    }
    return env;
}

bool XpColours()
{
    const CIconMenu::Environment env = CIconMenu::GetEnvironment();
    // Both conditions must hold: version 7 with the classic theme gets the same colours and gap as
    // the older systems.
    return env.osVersion == 7 && !env.classicTheme;
}

// The system's menu font, made for one scope.
class MenuFont {
public:
    // If the metrics cannot be read or the font cannot be created, font stays null and get() falls
    // back to the stock GUI font. The destructor deletes only a font made here.
    MenuFont() noexcept
    {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font = ::CreateFontIndirectW(&metrics.lfMenuFont);
    }
    ~MenuFont()
    {
        if (font)
            ::DeleteObject(font);
    }
    MenuFont(const MenuFont&) = delete;
    MenuFont& operator=(const MenuFont&) = delete;
    HGDIOBJ get() const noexcept
    {
        return font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT);
    }

private:
    HFONT font = nullptr;
};

// Text widths in the menu font, on the main window's DC (or the screen's).
class MenuMeasurer {
public:
    MenuMeasurer() noexcept
    {
        CWnd* main = AfxGetMainWnd();
        window = main ? main->m_hWnd : nullptr;
        dc = ::GetDC(window);
        // The previous font is kept because the destructor must select it back before the DC is
        // released and before the font member is deleted.
        oldFont = ::SelectObject(dc, font.get());
    }
    ~MenuMeasurer()
    {
        ::SelectObject(dc, oldFont);
        ::ReleaseDC(window, dc);
    }
    MenuMeasurer(const MenuMeasurer&) = delete;
    MenuMeasurer& operator=(const MenuMeasurer&) = delete;
    // Gives the extent of the whole string as it stands, so a "&" is counted like any other
    // character.
    int Width(const std::wstring& text) const noexcept
    {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        return size.cx;
    }

private:
    // Declared before the DC so that it exists when the constructor body selects it, and is
    // destroyed only after the destructor body has deselected it. GDI does not delete a font that
    // is still selected.
    MenuFont font;
    HWND window = nullptr;
    HDC dc = nullptr;
    HGDIOBJ oldFont = nullptr;
};

// Draws `icon` on the button face into a 32-bit DIB and derives one image
// from it pixel by pixel; the face colour stays and becomes the mask.
HBITMAP DeriveImage(HICON icon, int kind)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    BITMAPINFO info{};
    // The negative height makes the rows run top-down. At 32 bits a row needs no padding, so the
    // pixels can be walked as one array of 20 * 20 = 400 values.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kMenuImageSize, -kMenuImageSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(face);
    const RECT all{0, 0, kMenuImageSize, kMenuImageSize};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(dc, 0, 0, icon, kMenuImageSize, kMenuImageSize, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    // GDI may batch its drawing, so the flush above has to come before the first direct access to
    // the bits.
    auto* pixel = static_cast<DWORD*>(bits);
    // A COLORREF keeps red in its low byte while a DIB pixel keeps blue there, so red and blue
    // change places before the two can be compared.
    const DWORD faceBgr = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    for (int i = 0; i < kMenuImageSize * kMenuImageSize; ++i) {
        const DWORD p = pixel[i] & 0xFFFFFF;
        if (p == faceBgr)
            continue;
        const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        unsigned nr = r, ng = g, nb = b;
        if (kind == kGreyed) {
            // Weighted brightness squeezed into the upper half of the range, 128 to 255. Pure red
            // gives 255 * 30 / 100 = 76 and so a grey of 128 + 38 = 166.
            const unsigned lum = (r * 30 + g * 59 + b * 11) / 100;
            nr = ng = nb = 128 + lum / 2;
        } else if (kind == kShadow) {
            // The shadow ignores the icon's own colours: each drawn pixel becomes the face colour
            // at six tenths, for example 240 becomes 144.
            nr = GetRValue(face) * 6 / 10;
            ng = GetGValue(face) * 6 / 10;
            nb = GetBValue(face) * 6 / 10;
        } else {   // faded: a third of the way to white
            // A channel of 100 becomes 100 + 155 / 3 = 151, while 255 stays 255.
            nr = r + (255 - r) / 3;
            ng = g + (255 - g) / 3;
            nb = b + (255 - b) / 3;
        }
        DWORD out = (nr << 16) | (ng << 8) | nb;
        // A computed colour may land exactly on the face colour, which the mask treats as
        // transparent. Flipping the lowest blue bit keeps the pixel opaque with no visible change.
        if (out == faceBgr)
            out ^= 1;   // must not turn transparent
        pixel[i] = out;
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

// A 1-bit mask with the face-coloured pixels set; those pixels turn black
// in the image, as a masked image list keeps them.
HBITMAP FaceMask(HBITMAP image, COLORREF face)
{
    HBITMAP mask = ::CreateBitmap(kMenuImageSize, kMenuImageSize, 1, 1, nullptr);
    HDC imageDc = ::CreateCompatibleDC(nullptr), maskDc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldImage = ::SelectObject(imageDc, image), oldMask = ::SelectObject(maskDc, mask);
    ::SetBkColor(imageDc, face);
    ::BitBlt(maskDc, 0, 0, kMenuImageSize, kMenuImageSize, imageDc, 0, 0, SRCCOPY);
    ::SetBkColor(imageDc, RGB(0, 0, 0));
    ::SetTextColor(imageDc, RGB(255, 255, 255));
    ::BitBlt(imageDc, 0, 0, kMenuImageSize, kMenuImageSize, maskDc, 0, 0, SRCAND);
    ::SelectObject(imageDc, oldImage);
    ::SelectObject(maskDc, oldMask);
    ::DeleteDC(imageDc);
    ::DeleteDC(maskDc);
    return mask;
}

// Puts image `index` of `source` into the global list for command `id`,
// with its derived images, replacing the command's images if it had some.
bool SetGlobalImage(UINT id, HIMAGELIST source, int index)
{
    GlobalState& g = Globals();
    if (!g.images) {
        g.images = ImageList_Create(kMenuImageSize, kMenuImageSize, ILC_MASK | ILC_COLOR32, 16, 16);
        if (!g.images)
            return false;
    }
    // This creates a new icon that belongs to the caller, hence the DestroyIcon before returning.
    HICON icon = ImageList_GetIcon(source, index, ILD_NORMAL);
    if (!icon)
        return false;
    const int existing = CIconMenu::FindGlobalImage(id);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    bool ok = true;
    if (existing >= 0) {
        ok = ImageList_ReplaceIcon(g.images, existing, icon) >= 0;
        for (int kind = kGreyed; ok && kind < kImagesPerCommand; ++kind) {
            HBITMAP derived = DeriveImage(icon, kind);
            // ImageList_Replace takes a ready mask and does not derive one from a colour, unlike
            // ImageList_AddMasked in the other branch.
            HBITMAP mask = derived ? FaceMask(derived, face) : nullptr;
            ok = mask && ImageList_Replace(g.images, existing + kind, derived, mask);
            if (mask)
                ::DeleteObject(mask);
            if (derived)
                ::DeleteObject(derived);
        }
    } else {
        // Index -1 appends. The id is recorded after each successful append and not once at the
        // end, so a failure halfway still leaves imageIds as long as the image list.
        ok = ImageList_ReplaceIcon(g.images, -1, icon) >= 0;
        if (ok)
            g.imageIds.push_back(id);
        for (int kind = kGreyed; ok && kind < kImagesPerCommand; ++kind) {
            HBITMAP derived = DeriveImage(icon, kind);
            ok = derived && ImageList_AddMasked(g.images, derived, face) >= 0;
            if (derived)
                ::DeleteObject(derived);
            if (ok)
                g.imageIds.push_back(id);
        }
    }
    ::DestroyIcon(icon);
    return ok;
}

}  // namespace

// ---- environment and global lists

CIconMenu::Environment CIconMenu::GetEnvironment() noexcept
{
    GlobalState& g = Globals();
    if (!g.environmentRead) {
        g.environment = ReadEnvironment();
        g.environmentRead = true;
    }
    return g.environment;
}

void CIconMenu::SetEnvironment(const Environment& environment) noexcept
{
    Globals().environment = environment;
    // Marking the environment as read keeps a later GetEnvironment from replacing the given values
    // with detected ones.
    Globals().environmentRead = true;
}

HIMAGELIST CIconMenu::GetGlobalImages() noexcept { return Globals().images; }

// Returns the first entry for the id, which is its normal image; adding kGreyed, kShadow or kFaded
// to it reaches the derived ones. The result is -1 if the command has no image.
int CIconMenu::FindGlobalImage(UINT id) noexcept
{
    const std::vector<UINT>& ids = Globals().imageIds;
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : int(found - ids.begin());
}

BOOL CIconMenu::IsIconMenu(CMenu* menu) noexcept
{
    return menu && menu->m_hMenu && Globals().ownedMenus.count(menu->m_hMenu) != 0;
}

// ---- building

CIconMenu::~CIconMenu() noexcept
{
    DestroyMenu();
}

// For a popup, id is the submenu's handle and flags must contain MF_POPUP. An explicit imageIndex
// refers to the global list; a negative one makes a command look up its image by id, while a popup
// goes without.
BOOL CIconMenu::AppendOwnerDrawnItem(LPCWSTR text, UINT flags, UINT_PTR id, int imageIndex) noexcept
{
    if (!m_hMenu)
        return FALSE;
    const bool popup = (flags & MF_POPUP) != 0;
    // An ordinary item with id 0 counts as a separator, which is also how a menu template writes
    // one. Its other flags are dropped.
    if (!popup && id == 0)
        flags = MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION);
    else
        flags |= MF_OWNERDRAW;
    // Allocated singly, because the system menu keeps the raw address: growing the items vector
    // moves the unique_ptrs but not the records.
    auto record = std::make_unique<Item>();
    record->text = text ? text : L"";
    record->flags = flags;
    record->id = id;
    record->image = imageIndex >= 0 ? imageIndex : (popup ? -1 : FindGlobalImage(UINT(id)));
    if (!::AppendMenuW(m_hMenu, flags, id, reinterpret_cast<LPCWSTR>(record.get())))
        return FALSE;
    if (popup)
        Globals().ownedMenus.insert(reinterpret_cast<HMENU>(id));
    items.push_back(std::move(record));
    return TRUE;
}

// Searches this level first and then the submenus, depth first, so the first of several items with
// the same id wins. Popups are left out because their id is a handle, and 0 is refused because
// separators carry it.
CIconMenu::Item* CIconMenu::FindItem(UINT id) noexcept
{
    for (const auto& item : items)
        if (!(item->flags & MF_POPUP) && item->id == id && id != 0)
            return item.get();
    for (const auto& sub : subMenus)
        if (Item* found = sub->FindItem(id))
            return found;
    return nullptr;
}

// Converts from the ANSI code page and forwards to the wide version. A null text is passed on as
// null, which there means that the old text stays.
BOOL CIconMenu::ModifyOwnerDrawnItem(LPCSTR text, UINT id, CImageList* images, int imageIndex) noexcept
{
    if (!text)
        return ModifyOwnerDrawnItem(static_cast<LPCWSTR>(nullptr), id, images, imageIndex);
    // The length includes the terminator, which the resize below cuts off again. If the conversion
    // fails, the length is 0 and the one-character buffer yields an empty text.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(size_t(std::max(length, 1)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(wcslen(wide.c_str()));
    return ModifyOwnerDrawnItem(wide.c_str(), id, images, imageIndex);
}

// Null text or null images leave that part of the item as it is. The text is set first, so it
// stays changed even when the image fails and FALSE is returned. Only the record is altered, and
// the next drawing reads it from there.
BOOL CIconMenu::ModifyOwnerDrawnItem(LPCWSTR text, UINT id, CImageList* images, int imageIndex) noexcept
{
    Item* record = FindItem(id);
    if (!record)
        return FALSE;
    if (text)
        record->text = text;
    if (images && images->m_hImageList) {
        if (!SetGlobalImage(id, images->m_hImageList, imageIndex))
            return FALSE;
        record->image = FindGlobalImage(id);
    }
    return TRUE;
}

BOOL CIconMenu::LoadMenu(LPCTSTR name) noexcept
{
    HINSTANCE module = AfxFindResourceHandle(name, RT_MENU);
    HRSRC found = ::FindResourceA(module, name, RT_MENU);
    if (!found)
        return FALSE;
    HGLOBAL loaded = ::LoadResource(module, found);
    const auto* data = static_cast<const BYTE*>(loaded ? ::LockResource(loaded) : nullptr);
    const DWORD size = ::SizeofResource(module, found);
    if (!data || size < 4)
        return FALSE;
    const WORD version = WORD(data[0] | (data[1] << 8)), offset = WORD(data[2] | (data[3] << 8));
    if (version != 0 || DWORD(4) + offset > size)
        return FALSE;   // only the standard MENU template
    // The header has been checked by now, so a resource that is absent or of the wrong format
    // leaves the present menu untouched. From here on the old menu is gone, and a parse error
    // leaves this object without a menu.
    DestroyMenu();
    if (!CreateMenu())
        return FALSE;
    const BYTE* at = data + 4 + offset;
    if (!ParseLevel(at, data + size, 0)) {
        DestroyMenu();
        return FALSE;
    }
    // The menu bar is drawn by the system: its items become plain again.
    for (size_t i = 0; i < items.size(); ++i) {
        // The records stay in items although the system draws the bar, so positions still agree
        // with the menu and FindItem still reaches the submenus' commands. For a popup, item.id is
        // its handle, which must be passed again.
        const Item& item = *items[i];
        const UINT flags = MF_BYPOSITION | MF_STRING | (item.flags & MF_POPUP);
        ::ModifyMenuW(m_hMenu, UINT(i), flags, item.id, item.text.c_str());
    }
    return TRUE;
}

// Reads one level of the template and calls itself for each popup. The read position is a
// reference, so after a submenu the caller goes on just behind it. A false result can leave items
// already appended; LoadMenu then destroys the whole menu.
bool CIconMenu::ParseLevel(const BYTE*& at, const BYTE* end, int depth) noexcept
{
    // The bar is depth 0, so 17 levels are accepted. The limit bounds the recursion for a
    // malformed resource.
    if (depth > 16)
        return false;
    // Each read goes through here, so a truncated template ends in false and not in a read beyond
    // the resource. The bytes are joined low byte first.
    auto word = [&](WORD& out) {
        if (end - at < 2)
            return false;
        out = WORD(at[0] | (at[1] << 8));
        at += 2;
        return true;
    };
    for (;;) {
        WORD flags = 0, id = 0;
        if (!word(flags))
            return false;
        // A popup entry has no id word in the template; its text follows the flags directly.
        if (!(flags & MF_POPUP) && !word(id))
            return false;
        std::wstring text;
        for (WORD c = 0;;) {
            if (!word(c))
                return false;
            if (c == 0)
                break;
            text += wchar_t(c);
        }
        // MF_END only marks the last entry of a level in the template and is not an item flag, so
        // it is removed here. The untouched flags are tested for it after a submenu has been read.
        const UINT itemFlags = flags & ~UINT(MF_END);
        if (flags & MF_POPUP) {
            auto sub = std::make_unique<CIconMenu>();
            if (!sub->CreatePopupMenu())
                return false;
            sub->imageList = imageList;
            // The submenu only borrows the image list; with this set, its ReleaseObjects does not
            // destroy what the parent still uses.
            sub->sharedImages = true;
            sub->iconWidth = iconWidth;
            sub->iconHeight = iconHeight;
            if (!sub->ParseLevel(at, end, depth + 1))
                return false;
            // Taken before the move, after which sub is null.
            const HMENU handle = sub->m_hMenu;
            subMenus.push_back(std::move(sub));
            if (!AppendOwnerDrawnItem(text.c_str(), itemFlags, reinterpret_cast<UINT_PTR>(handle), -1))
                return false;
        } else if (!AppendOwnerDrawnItem(text.c_str(), itemFlags, id, -1)) {
            return false;
        }
        if (flags & MF_END)
            break;
    }
    // Alignment has to wait until the level is complete, since the padding depends on the texts of
    // all its items.
    AlignLevel();
    return true;
}

void CIconMenu::AlignLevel() noexcept
{
    std::vector<std::wstring> texts;
    for (const auto& item : items)
        texts.push_back(item->text);
    // One measurer serves the whole level, so the font and DC are obtained once and not for each
    // text.
    const MenuMeasurer measurer;
    const std::vector<std::wstring> aligned =
        warpwright::AlignAccelerators(texts, [&](const std::wstring& s) { return measurer.Width(s); });
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->text = aligned[i];
}

BOOL CIconMenu::LoadToolbars(const UINT* ids, int count) noexcept
{
    BOOL all = TRUE;
    // LoadToolbar stands on the left of the && so that it is called even after an earlier failure.
    // A null ids or a count of 0 gives TRUE.
    for (int i = 0; ids && i < count; ++i)
        all = LoadToolbar(ids[i]) && all;
    return all;
}

// Expects the menu's items to exist already, as only commands that FindItem knows receive an
// image. The image list is a local object; the pictures are copied into the global list before it
// goes.
BOOL CIconMenu::LoadToolbar(UINT id) noexcept
{
    // The tool bar resource: version, button width and height, count, then
    // the command of each button (0 for a gap); its bitmap has the same id.
    LPCSTR name = MAKEINTRESOURCEA(id);
    LPCSTR type = MAKEINTRESOURCEA(241);   // RT_TOOLBAR
    HINSTANCE module = AfxFindResourceHandle(name, type);
    HRSRC found = ::FindResourceA(module, name, type);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const auto* data = static_cast<const WORD*>(loaded ? ::LockResource(loaded) : nullptr);
    const DWORD size = found ? ::SizeofResource(module, found) : 0;
    if (!data || size < 8 || data[0] != 1)
        return FALSE;
    const int width = data[1], height = data[2], count = data[3];
    // The four header words take 8 bytes and each command 2, so 10 buttons need at least 28 bytes.
    if (width <= 0 || height <= 0 || DWORD(8 + 2 * count) > size)
        return FALSE;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!bitmap)
        return FALSE;
    CImageList list;
    BOOL ok = list.Create(width, height, ILC_MASK | ILC_COLOR32, count, 0);
    // Pixels in the current button face colour become transparent; the same colour is the ground
    // in DeriveImage.
    if (ok)
        ok = ImageList_AddMasked(list.m_hImageList, bitmap, ::GetSysColor(COLOR_BTNFACE)) >= 0;
    ::DeleteObject(bitmap);
    int image = 0;
    for (int i = 0; ok && i < count; ++i) {
        const UINT command = data[4 + i];
        if (command == 0)
            continue;   // a gap has no image
        if (FindItem(command))
            ModifyOwnerDrawnItem(static_cast<LPCWSTR>(nullptr), command, &list, image);
        // Counted for each button that is not a gap, even if the menu lacks its command, to stay
        // in step with the bitmap. With the commands 101, 0, 102 the images are 0 for 101 and 1
        // for 102.
        ++image;
    }
    return ok;
}

// ---- upkeep

void CIconMenu::RebuildItems() noexcept
{
    if (!m_hMenu)
        return;
    // The marks are left over from the previous run and would keep records from being found again.
    for (auto& item : items)
        item->matched = false;
    // Filled in the order of the system menu, so that afterwards an index in items is again the
    // item's position in the menu.
    std::vector<std::unique_ptr<Item>> rebuilt;
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!::GetMenuItemInfoW(m_hMenu, UINT(position), TRUE, &info))
            continue;
        // This may be another owner's data, so the pointer is only compared with the addresses of
        // our records and is not dereferenced.
        const auto* data = reinterpret_cast<const Item*>(info.dwItemData);
        auto kept = std::find_if(items.begin(), items.end(), [&](const std::unique_ptr<Item>& item) {
            return item && item.get() == data && !item->matched;
        });
        if ((info.fType & MFT_OWNERDRAW) && kept != items.end()) {
            (*kept)->matched = true;
            // Moving leaves a null entry in items, which is why the search above tests the pointer
            // before using it.
            rebuilt.push_back(std::move(*kept));
            continue;
        }
        // An item added behind our back: take it over, owner-drawn.
        auto record = std::make_unique<Item>();
        const int length = ::GetMenuStringW(m_hMenu, UINT(position), nullptr, 0, MF_BYPOSITION);
        if (length > 0) {
            // Room for the terminator that GetMenuStringW writes; the second resize removes it
            // from the text.
            record->text.resize(size_t(length) + 1);
            ::GetMenuStringW(m_hMenu, UINT(position), record->text.data(), length + 1, MF_BYPOSITION);
            record->text.resize(size_t(length));
        }
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        // ModifyMenuW sets the state anew, so greyed and checked must be carried over or the item
        // would lose them. These MFS_ bits have the same values as their MF_ counterparts.
        record->flags = MF_OWNERDRAW | (separator ? MF_SEPARATOR : 0) | (info.hSubMenu ? MF_POPUP : 0) |
                        (info.fState & (MFS_GRAYED | MFS_CHECKED));
        record->id = info.hSubMenu ? reinterpret_cast<UINT_PTR>(info.hSubMenu) : info.wID;
        record->image = info.hSubMenu ? -1 : FindGlobalImage(info.wID);
        record->matched = true;
        ::ModifyMenuW(m_hMenu, UINT(position), MF_BYPOSITION | record->flags, record->id,
                      reinterpret_cast<LPCWSTR>(record.get()));
        rebuilt.push_back(std::move(record));
    }
    items = std::move(rebuilt);   // records no longer matched are freed
}

void CIconMenu::PrepareForPopup(CIconMenu* menu) noexcept
{
    if (menu && menu->m_hMenu)
        menu->RebuildItems();
}

// Answers only for a popup that belongs to a CIconMenu; 0 leaves the key to the default handling.
LRESULT CIconMenu::FindMnemonic(UINT ch, UINT flags, CMenu* menu) noexcept
{
    if (!(flags & MF_POPUP) || !menu || !menu->m_hMenu)
        return 0;
    // The permanent map holds only handles attached to a lasting C++ object, so no temporary CMenu
    // wrapper is made for a foreign menu.
    auto* icon = dynamic_cast<CIconMenu*>(CMenu::FromHandlePermanent(menu->m_hMenu));
    if (!icon)
        return 0;
    // A differing count shows that items were added or removed, and the positions used below would
    // no longer fit the records.
    if (::GetMenuItemCount(icon->m_hMenu) != int(icon->items.size()))
        icon->RebuildItems();
    // Greyed items are skipped by the state they have now: the frame's
    // update handlers change it long after the records were made.
    std::vector<std::wstring> texts;
    for (size_t position = 0; position < icon->items.size(); ++position) {
        const auto& item = icon->items[position];
        UINT state = ::GetMenuState(icon->m_hMenu, UINT(position), MF_BYPOSITION);
        // Without this, a popup with 8 items would have 8 << 8 = 0x800 in its state, which equals
        // MF_SEPARATOR, and would be skipped.
        if (state != UINT(-1) && (state & MF_POPUP))
            state &= 0xFF;   // a popup's high byte is its item count
        const bool skipped = state == UINT(-1) || (item->flags & MF_SEPARATOR) ||
                             (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
        // A skipped item contributes an empty text and is not left out, because the index of the
        // match is returned as the menu position.
        texts.push_back(skipped ? std::wstring() : item->text);
    }
    return LRESULT(warpwright::FindMnemonicInTexts(texts, ch, flags));
}

// Frees the records, submenu objects and an owned image list, but leaves this menu's own handle to
// DestroyMenu. Calling it again does nothing, since everything has been emptied.
void CIconMenu::ReleaseObjects() noexcept
{
    GlobalState& g = Globals();
    for (auto& sub : subMenus) {
        sub->ReleaseObjects();
        // Must come before Detach, which sets the submenu's m_hMenu to null. Without the Detach,
        // the submenu's destructor would destroy a handle that the parent's DestroyMenu destroys
        // too.
        g.ownedMenus.erase(sub->m_hMenu);
        sub->Detach();   // destroyed with this menu's handle
    }
    subMenus.clear();
    items.clear();
    if (imageList && !sharedImages)
        ImageList_Destroy(imageList);
    imageList = nullptr;
}

BOOL CIconMenu::DestroyMenu() noexcept
{
    // Runs even without a handle, so leftover records are released although the result is then
    // FALSE.
    ReleaseObjects();
    if (!m_hMenu)
        return FALSE;
    Globals().ownedMenus.erase(m_hMenu);
    return CMenu::DestroyMenu();
}

// ---- measuring and drawing

void CIconMenu::MeasureItem(LPMEASUREITEMSTRUCT measure) noexcept
{
    const auto* record = reinterpret_cast<const Item*>(measure->itemData);
    if (!record)
        return;
    const bool separator = (record->flags & MF_SEPARATOR) != 0;
    int textWidth = 0;
    if (!separator) {
        // Uses the same font as the drawing code, so that the measured width fits the text drawn
        // later.
        const MenuMeasurer measurer;
        textWidth = measurer.Width(record->text);
    }
    const warpwright::MenuItemSize size =
        warpwright::MeasureMenuItem(separator, textWidth, XpColours(), ::GetSystemMetrics(SM_CYMENU));
    measure->itemWidth = UINT(size.width);
    measure->itemHeight = UINT(size.height);
}

void CIconMenu::DrawItem(LPDRAWITEMSTRUCT draw) noexcept
{
    const auto* record = reinterpret_cast<const Item*>(draw->itemData);
    CDC* dc = CDC::FromHandle(draw->hDC);
    if (!record || !dc)
        return;
    const int palette = GetEnvironment().palette;
    // A negative palette setting asks the device itself; 0 forces the flat look and a positive
    // value the classic one.
    const bool paletteDevice =
        palette >= 0 ? palette != 0 : (::GetDeviceCaps(draw->hDC, RASTERCAPS) & RC_PALETTE) != 0;
    if (paletteDevice)
        DrawClassic(dc, *draw, *record);
    else
        DrawFlat(dc, *draw, *record);
}

namespace {

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A tick in the middle of a 20 x 20 box at (x, y).
void DrawCheckMark(HDC dc, int x, int y, COLORREF colour)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    // Three strokes one pixel apart make the tick three pixels thick. The first runs from (6, 9)
    // down to (8, 11) and up towards (14, 5), relative to x and y.
    for (int line = 0; line < 3; ++line) {
        ::MoveToEx(dc, x + 6, y + 9 + line, nullptr);
        ::LineTo(dc, x + 8, y + 11 + line);
        ::LineTo(dc, x + 14, y + 5 + line);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// The text: the part before the first tab from `left` on, up to the row's
// end (the measure made room for all of it), the part after the last tab
// right-aligned to `right`.
void DrawItemText(HDC dc, const std::wstring& text, RECT rect, int left, int right, COLORREF colour)
{
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, colour);
    // Without a tab both are npos: substr then yields the whole text and no accelerator is drawn.
    // Of a text with two tabs, the part between them is not shown.
    const size_t firstTab = text.find(L'\t'), lastTab = text.rfind(L'\t');
    const std::wstring label = text.substr(0, firstTab);
    RECT area = rect;
    area.left = left;
    ::DrawTextW(dc, label.c_str(), int(label.size()), &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    if (lastTab != std::wstring::npos) {
        const std::wstring key = text.substr(lastTab + 1);
        area.right = right;
        ::DrawTextW(dc, key.c_str(), int(key.size()), &area, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
}

}  // namespace

void CIconMenu::DrawFlat(CDC* cdc, const DRAWITEMSTRUCT& draw, const Item& record) noexcept
{
    const HDC dc = cdc->m_hDC;
    const bool xp = XpColours();
    const warpwright::MenuColours colours = warpwright::ComputeMenuColours(
        ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_HIGHLIGHT), xp);
    const bool disabled = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // A disabled item is not drawn as selected, even while the menu cursor is on it.
    const bool selected = (draw.itemState & ODS_SELECTED) && !disabled;
    const bool checked = (draw.itemState & ODS_CHECKED) != 0;
    const RECT row = draw.rcItem;
    RECT column = row;
    column.right = column.left + kMenuImageSize + warpwright::MenuGap(xp);
    // The background of the image column ends 8 pixels before the text.
    const int textLeft = column.right + 8;

    const MenuFont font;
    HGDIOBJ oldFont = ::SelectObject(dc, font.get());
    if (record.flags & MF_SEPARATOR) {
        Fill(dc, row, colours.background);
        Fill(dc, column, colours.imageColumn);
        RECT line = row;
        line.left = textLeft;
        // Centres a line of two pixels: in a separator row 8 high it starts 3 below the top.
        line.top = row.top + (row.bottom - row.top) / 2 - 1;
        line.bottom = line.top + 2;
        ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        ::SelectObject(dc, oldFont);
        return;
    }
    if (selected) {
        Fill(dc, row, colours.selection);
        Frame(dc, row, ::GetSysColor(COLOR_HIGHLIGHT));
    } else {
        Fill(dc, row, colours.background);
        Fill(dc, column, colours.imageColumn);
    }

    const int x = column.left + (column.right - column.left - kMenuImageSize) / 2;
    // Centres the image; in a row 26 high it starts 3 below the top.
    const int y = row.top + (row.bottom - row.top - kMenuImageSize) / 2;
    HIMAGELIST images = Globals().images;
    const bool hasImage = images && record.image >= 0;
    // All four images must be present: with a normal image at 4 the list needs at least 8.
    // Otherwise only the normal image is drawn, so no index runs past the end.
    const bool derived = hasImage && record.image + kFaded < ImageList_GetImageCount(images);
    if (checked) {
        // One pixel larger than the image on each side, 22 by 22, so the frame does not cover the
        // picture.
        const RECT box{x - 1, y - 1, x + kMenuImageSize + 1, y + kMenuImageSize + 1};
        Fill(dc, box, hasImage ? colours.checkedBox : colours.selection);
        Frame(dc, box, ::GetSysColor(COLOR_HIGHLIGHT));
        if (!hasImage)
            DrawCheckMark(dc, x, y, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        else
            ImageList_Draw(images, record.image, dc, x, y, ILD_TRANSPARENT);
    } else if (hasImage) {
        if (selected && derived) {
            // The shadow goes first, one pixel down and right, so that the normal image, moved one
            // pixel up and left, lies over it and seems raised.
            ImageList_Draw(images, record.image + kShadow, dc, x + 1, y + 1, ILD_TRANSPARENT);
            ImageList_Draw(images, record.image, dc, x - 1, y - 1, ILD_TRANSPARENT);
        } else {
            // At rest an enabled item shows its faded image; the full colours are kept for the
            // selected or checked item.
            const int shown = !derived ? record.image : disabled ? record.image + kGreyed : record.image + kFaded;
            ImageList_Draw(images, shown, dc, x, y, ILD_TRANSPARENT);
        }
    }
    DrawItemText(dc, record.text, row, textLeft, row.right - 20,
                 ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    ::SelectObject(dc, oldFont);
}

void CIconMenu::DrawClassic(CDC* cdc, const DRAWITEMSTRUCT& draw, const Item& record) noexcept
{
    const HDC dc = cdc->m_hDC;
    const bool disabled = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool selected = (draw.itemState & ODS_SELECTED) && !disabled;
    const bool checked = (draw.itemState & ODS_CHECKED) != 0;
    const RECT row = draw.rcItem;
    // 41 pixels, left out of the highlight below, so the image keeps the menu colour as its ground
    // even when the item is selected.
    const int columnWidth = 2 * kMenuImageSize + 1;
    const MenuFont font;
    HGDIOBJ oldFont = ::SelectObject(dc, font.get());
    if (record.flags & MF_SEPARATOR) {
        Fill(dc, row, ::GetSysColor(COLOR_MENU));
        RECT line = row;
        line.top = row.top + (row.bottom - row.top) / 2 - 1;
        ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        ::SelectObject(dc, oldFont);
        return;
    }
    Fill(dc, row, ::GetSysColor(COLOR_MENU));
    RECT textArea = row;
    textArea.left += columnWidth;
    if (selected)
        Fill(dc, textArea, ::GetSysColor(COLOR_HIGHLIGHT));

    // The box is 22 by 22 and centred; in a row 24 high it starts 1 below the top. The image goes
    // one pixel inside it, which leaves room for the edge.
    RECT box{row.left + 1, row.top + (row.bottom - row.top - kMenuImageSize) / 2 - 1, 0, 0};
    box.right = box.left + kMenuImageSize + 2;
    box.bottom = box.top + kMenuImageSize + 2;
    HIMAGELIST images = Globals().images;
    const bool hasImage = images && record.image >= 0;
    if (checked)
        Fill(dc, box, warpwright::LightenColour(::GetSysColor(COLOR_BTNHIGHLIGHT), 60));
    if (hasImage) {
        const bool derived = record.image + kFaded < ImageList_GetImageCount(images);
        ImageList_Draw(images, disabled && derived ? record.image + kGreyed : record.image, dc, box.left + 1,
                       box.top + 1, ILD_TRANSPARENT);
    } else if (checked) {
        DrawCheckMark(dc, box.left + 1, box.top + 1, ::GetSysColor(COLOR_MENUTEXT));
    }
    // The edge is drawn after the image so that it stays on top. Checked takes precedence, so a
    // selected checked item looks pressed and not raised.
    if (checked)
        ::DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
    else if (selected && hasImage)
        ::DrawEdge(dc, &box, BDR_RAISEDINNER, BF_RECT);

    const int left = row.left + columnWidth + 4;
    if (disabled) {
        // Disabled text is embossed: a light copy shifted by one pixel right and down, then the
        // dark text over it. The right limit of row.right - 19 is the usual 20 shifted by the same
        // pixel.
        RECT embossed = row;
        ::OffsetRect(&embossed, 1, 1);
        DrawItemText(dc, record.text, embossed, left + 1, row.right - 19, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawItemText(dc, record.text, row, left, row.right - 20, ::GetSysColor(COLOR_BTNSHADOW));
    } else {
        DrawItemText(dc, record.text, row, left, row.right - 20,
                     ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    ::SelectObject(dc, oldFont);
}
