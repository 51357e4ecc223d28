// CMenu: menus, and the owner-drawn items that call back into the menu object.
//
// Ownership: a menu made by Create..., Load... or taken by Attach is
// destroyed with its object, and while attached the object is the menu's
// permanent object: WM_MEASUREITEM and WM_DRAWITEM of its owner-drawn items
// reach its MeasureItem and DrawItem. FromHandle gives the permanent object
// when there is one, else a temporary wrapper that borrows the menu until
// the thread's next idle time. Detach hands the menu back without destroying it.
#pragma once

#include <windows.h>

#include "mfc/mfc_export.h"
#include "mfc/object_win.h"
#include "mfc/str.h"

class CBitmap;
class CWnd;

class MFC_API CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    HMENU m_hMenu;   // owned while attached (see above)

    CMenu() noexcept : m_hMenu(nullptr) {}
    ~CMenu() noexcept override;

    // ---- ownership and the maps of this thread
    static CMenu* FromHandle(HMENU menu) noexcept;
    static CMenu* FromHandlePermanent(HMENU menu) noexcept;   // null when none is attached
    static void DeleteTempMap() noexcept;
    BOOL Attach(HMENU menu) noexcept;   // FALSE when one is held or the menu has an object
    HMENU Detach() noexcept;
    BOOL DestroyMenu() noexcept;        // destroys an owned menu and its popups
    operator HMENU() const noexcept { return m_hMenu; }
    HMENU GetSafeHmenu() const noexcept { return m_hMenu; }
    bool operator==(const CMenu& other) const noexcept { return m_hMenu == other.m_hMenu; }
    bool operator!=(const CMenu& other) const noexcept { return m_hMenu != other.m_hMenu; }

    // ---- creation; the program's menu resources
    BOOL CreateMenu() noexcept { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() noexcept { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT resourceId) noexcept { return LoadMenu(MAKEINTRESOURCEA(resourceId)); }
    BOOL LoadMenu(LPCSTR resourceName) noexcept;
    BOOL LoadMenuIndirect(const void* menuTemplate) noexcept { return Attach(::LoadMenuIndirectA(menuTemplate)); }

    // ---- items; for MF_OWNERDRAW items `text` is the item data handed to
    // MeasureItem and DrawItem, for MF_POPUP the id is the popup's handle; a
    // string item's text is UTF-8
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr) noexcept;
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup, const CBitmap* bitmap) noexcept;
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr) noexcept;
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr) noexcept;
    BOOL RemoveMenu(UINT position, UINT flags) noexcept { return ::RemoveMenu(m_hMenu, position, flags); }
    BOOL DeleteMenu(UINT position, UINT flags) noexcept { return ::DeleteMenu(m_hMenu, position, flags); }
    UINT CheckMenuItem(UINT item, UINT check) noexcept { return ::CheckMenuItem(m_hMenu, item, check); }
    UINT EnableMenuItem(UINT item, UINT enable) noexcept { return ::EnableMenuItem(m_hMenu, item, enable); }
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) noexcept
    {
        return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
    }
    BOOL SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked) noexcept;
    BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition = FALSE) noexcept
    {
        return ::GetMenuItemInfoA(m_hMenu, item, byPosition, info);
    }
    BOOL SetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition = FALSE) noexcept
    {
        return ::SetMenuItemInfoA(m_hMenu, item, byPosition, info);
    }

    // ---- attributes
    int GetMenuItemCount() const noexcept { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int position) const noexcept { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const noexcept { return ::GetMenuState(m_hMenu, item, flags); }
    int GetMenuString(UINT item, LPSTR text, int maxCount, UINT flags) const noexcept
    {
        return ::GetMenuStringA(m_hMenu, item, text, maxCount, flags);
    }
    int GetMenuString(UINT item, CString& text, UINT flags) const noexcept;
    CMenu* GetSubMenu(int position) const noexcept { return FromHandle(::GetSubMenu(m_hMenu, position)); }

    // ---- tracking; the commands go to the owner window
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT ignored = nullptr) noexcept;

    // ---- overridables for owner-drawn items
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) noexcept;
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem) noexcept;

    // ---- owner-drawn dispatch, called by the owner window on WM_DRAWITEM and
    // WM_MEASUREITEM. TRUE when the item is a menu item and a permanent
    // menu object took it. WM_DRAWITEM names the menu; WM_MEASUREITEM names
    // only the item, so the menu directly holding it is looked for in
    // `windowMenu`'s tree first, then among all permanent menus of the thread.
    static BOOL DispatchDrawItem(LPDRAWITEMSTRUCT drawItem) noexcept;
    static BOOL DispatchMeasureItem(HMENU windowMenu, LPMEASUREITEMSTRUCT measureItem) noexcept;
    // The permanent menu in `root`'s tree (root included) that directly holds
    // the item with this id (for a popup item, the popup handle as the id).
    static CMenu* FindPopupMenuFromID(HMENU root, UINT itemId) noexcept;
};
