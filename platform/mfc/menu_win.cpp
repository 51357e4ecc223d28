// CMenu: the thread's permanent and temporary menu maps, and owner-drawn
// items dispatched to their permanent menu object.
#include "mfc/menu_win.h"
#include "mfc_private_win.h"
#include "utf8names/utf8_names.h"

#include <map>

#include "mfc/app_globals_win.h"
#include "mfc/gdi_win.h"
#include "mfc/wnd_win.h"

#include "drawing_maps_win.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// Menus with an attached object, on this thread. Objects are owned by the
// program (members, or `new` with their owner); the map only finds them.
std::map<HMENU, CMenu*>& PermanentMenus()
{
    typedef std::map<HMENU, CMenu*> Map;
    static AfxThreadSlot<Map> slot([]() -> void* { return new Map; });
    return AfxThreadObject(slot);
}

TempWrapperMap<HMENU, CMenu>& TempMenus()
{
    // Temporary wrappers were never in the permanent map; they only drop the handle.
    typedef TempWrapperMap<HMENU, CMenu> Map;
    static AfxThreadSlot<Map> slot([]() -> void* { return new Map([](CMenu* menu) { menu->m_hMenu = nullptr; }); });
    return AfxThreadObject(slot);
}

// Whether the menu holds the item at its own level: a command by its id, a
// popup by its handle, which is what WM_MEASUREITEM gives for popup items.
bool HoldsItem(HMENU menu, UINT itemId)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU popup = ::GetSubMenu(menu, i);
        if (popup ? UINT(reinterpret_cast<UINT_PTR>(popup)) == itemId : ::GetMenuItemID(menu, i) == itemId)
            return true;
    }
    return false;
}

// Menus nest only a few levels; the bound keeps a menu that lists itself
// (which user32 refuses, but a handle can be reused) from recursing forever.
const int kMaxMenuDepth = 16;

CMenu* FindInTree(HMENU menu, UINT itemId, int depth)
{
    if (!menu || depth > kMaxMenuDepth)
        return nullptr;
    if (HoldsItem(menu, itemId)) {
        if (CMenu* permanent = CMenu::FromHandlePermanent(menu))
            return permanent;
    }
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (CMenu* found = FindInTree(::GetSubMenu(menu, i), itemId, depth + 1))
            return found;
    return nullptr;
}

BOOL MeasureItemHook(HWND wnd, LPMEASUREITEMSTRUCT measureItem) noexcept
{
    // Only a top-level window has a menu bar; a child's GetMenu is its id.
    HMENU windowMenu = nullptr;
    if (wnd && !(::GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD)) {
        windowMenu = ::GetMenu(wnd);
        if (windowMenu && !::IsMenu(windowMenu))
            windowMenu = nullptr;
    }
    return CMenu::DispatchMeasureItem(windowMenu, measureItem);
}

// The window side learns of menu objects only once one exists: the first
// attached menu hands it the dispatchers.
void InstallMenuItemHooks()
{
    static const bool installed = [] {
        AfxSetMenuItemHooks(AfxMenuItemHooks{&CMenu::DispatchDrawItem, &MeasureItemHook});
        return true;
    }();
    (void)installed;
}

}   // namespace

CMenu::~CMenu() noexcept { DestroyMenu(); }

CMenu* CMenu::FromHandlePermanent(HMENU menu) noexcept
{
    auto it = PermanentMenus().find(menu);
    return it == PermanentMenus().end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU menu) noexcept
{
    if (menu == nullptr)
        return nullptr;
    if (CMenu* permanent = FromHandlePermanent(menu))
        return permanent;
    if (CMenu* existing = TempMenus().Find(menu))
        return existing;
    try {
        CMenu* wrapper = new CMenu;
        wrapper->m_hMenu = menu;
        TempMenus().Add(menu, wrapper);
        return wrapper;
    } catch (...) {
        return nullptr;
    }
}

void CMenu::DeleteTempMap() noexcept { TempMenus().Clear(); }

BOOL CMenu::Attach(HMENU menu) noexcept
{
    if (menu == nullptr || m_hMenu != nullptr || FromHandlePermanent(menu) != nullptr)
        return FALSE;
    InstallMenuItemHooks();
    try {
        PermanentMenus()[menu] = this;
    } catch (...) {
        return FALSE;
    }
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() noexcept
{
    HMENU menu = m_hMenu;
    if (menu != nullptr) {
        auto it = PermanentMenus().find(menu);
        if (it != PermanentMenus().end() && it->second == this)
            PermanentMenus().erase(it);
    }
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu() noexcept
{
    if (m_hMenu == nullptr)
        return FALSE;
    return ::DestroyMenu(Detach());
}

BOOL CMenu::LoadMenu(LPCSTR resourceName) noexcept
{
    return Attach(::LoadMenuA(AfxFindResourceHandle(resourceName, RT_MENU), resourceName));
}

// A string item's text in UTF-16; the other kinds' data as it is.
static BOOL WithItemText(UINT flags, LPCSTR text, BOOL (*call)(UINT, LPCWSTR, const void*), const void* context) noexcept
{
    if ((flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) != 0 || text == nullptr)
        return call(flags, reinterpret_cast<LPCWSTR>(text), context);
    try {
        const std::wstring wide = Utf8ToWide(text);
        return call(flags, wide.c_str(), context);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

namespace {
struct MenuItemCall {
    HMENU hMenu;
    UINT position;
    UINT_PTR idOrPopup;
};
} // namespace

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCSTR text) noexcept
{
    const MenuItemCall c{ m_hMenu, 0, idOrPopup };
    return WithItemText(flags, text, [](UINT f, LPCWSTR t, const void* p) {
        const MenuItemCall& c = *static_cast<const MenuItemCall*>(p);
        return ::AppendMenuW(c.hMenu, f, c.idOrPopup, t);
    }, &c);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) noexcept
{
    const MenuItemCall c{ m_hMenu, position, idOrPopup };
    return WithItemText(flags, text, [](UINT f, LPCWSTR t, const void* p) {
        const MenuItemCall& c = *static_cast<const MenuItemCall*>(p);
        return ::InsertMenuW(c.hMenu, c.position, f, c.idOrPopup, t);
    }, &c);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) noexcept
{
    const MenuItemCall c{ m_hMenu, position, idOrPopup };
    return WithItemText(flags, text, [](UINT f, LPCWSTR t, const void* p) {
        const MenuItemCall& c = *static_cast<const MenuItemCall*>(p);
        return ::ModifyMenuW(c.hMenu, c.position, f, c.idOrPopup, t);
    }, &c);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const CBitmap* bitmap) noexcept
{
    return ::AppendMenuA(m_hMenu, flags | MF_BITMAP, idOrPopup,
                         reinterpret_cast<LPCSTR>(bitmap ? bitmap->m_hObject : nullptr));
}

BOOL CMenu::SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked) noexcept
{
    return ::SetMenuItemBitmaps(m_hMenu, position, flags,
                                unchecked ? static_cast<HBITMAP>(unchecked->m_hObject) : nullptr,
                                checked ? static_cast<HBITMAP>(checked->m_hObject) : nullptr);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const noexcept
{
    // The items' texts are UTF-16; the framework's are UTF-8.
    const int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    wide.resize(static_cast<size_t>(::GetMenuStringW(m_hMenu, item, &wide[0], length + 1, flags)));
    text = WideToUtf8(wide).c_str();
    return text.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) noexcept
{
    // Told here as well: with TPM_NONOTIFY the owner hears nothing of the loop.
    const HWND hWndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    AfxMenuLoopOfWindow(hWndOwner, TRUE);
    const BOOL result = ::TrackPopupMenu(m_hMenu, flags, x, y, 0, hWndOwner, nullptr);
    AfxMenuLoopOfWindow(hWndOwner, FALSE);
    return result;
}

// A plain CMenu draws nothing: owner-drawn items need a class that overrides these.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) noexcept {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) noexcept {}

BOOL CMenu::DispatchDrawItem(LPDRAWITEMSTRUCT drawItem) noexcept
{
    if (!drawItem || drawItem->CtlType != ODT_MENU)
        return FALSE;
    CMenu* menu = FromHandlePermanent(reinterpret_cast<HMENU>(drawItem->hwndItem));
    if (!menu)
        return FALSE;
    menu->DrawItem(drawItem);
    return TRUE;
}

CMenu* CMenu::FindPopupMenuFromID(HMENU root, UINT itemId) noexcept { return FindInTree(root, itemId, 0); }

BOOL CMenu::DispatchMeasureItem(HMENU windowMenu, LPMEASUREITEMSTRUCT measureItem) noexcept
{
    if (!measureItem || measureItem->CtlType != ODT_MENU)
        return FALSE;
    CMenu* menu = FindPopupMenuFromID(windowMenu, measureItem->itemID);
    if (!menu) {
        // A popup tracked on its own (TrackPopupMenu) is in no window's menu.
        for (const auto& entry : PermanentMenus())
            if (HoldsItem(entry.first, measureItem->itemID)) {
                menu = entry.second;
                break;
            }
    }
    if (!menu)
        return FALSE;
    menu->MeasureItem(measureItem);
    return TRUE;
}
