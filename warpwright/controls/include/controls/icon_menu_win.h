// CIconMenu: an owner-drawn menu that shows each command's tool bar image
// beside its text, in a flat look with a coloured image column (or a
// classic look on palette displays). The menu bar's own items stay plain.
#pragma once

#include "mfc/mfc_win.h"

#include <memory>
#include <string>
#include <vector>

class CIconMenu : public CMenu {
    DECLARE_DYNAMIC(CIconMenu)
public:
    // One item of this menu level; the item's data points at it.
    struct Item {
        std::wstring text;
        UINT flags = 0;
        UINT_PTR id = 0;     // command id, or the popup's handle
        int image = -1;      // index in the global image list, -1 none
        bool matched = false;
    };

    CIconMenu() noexcept = default;
    ~CIconMenu() noexcept override;

    virtual BOOL LoadMenu(UINT id) noexcept { return LoadMenu(MAKEINTRESOURCEA(id)); }
    virtual BOOL LoadMenu(LPCTSTR name) noexcept;
    BOOL LoadToolbars(const UINT* ids, int count) noexcept;
    BOOL LoadToolbar(UINT id) noexcept;

    BOOL AppendOwnerDrawnItem(LPCWSTR text, UINT flags, UINT_PTR id, int imageIndex = -1) noexcept;
    BOOL ModifyOwnerDrawnItem(LPCSTR text, UINT id, CImageList* images, int imageIndex) noexcept;
    BOOL ModifyOwnerDrawnItem(LPCWSTR text, UINT id, CImageList* images, int imageIndex) noexcept;

    void DrawItem(LPDRAWITEMSTRUCT drawItem) noexcept override;
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) noexcept override;

    static BOOL IsIconMenu(CMenu* menu) noexcept;
    static void PrepareForPopup(CIconMenu* menu) noexcept;
    static LRESULT FindMnemonic(UINT ch, UINT flags, CMenu* menu) noexcept;
    // Matches the records with the menu's present items.
    void RebuildItems() noexcept;
    virtual BOOL DestroyMenu() noexcept;

    const std::vector<std::unique_ptr<Item>>& GetItems() const noexcept { return items; }

    // What the drawing depends on besides the DC, read from the system once;
    // tests set it. palette: 1 or 0 forces the device kind, -1 asks the DC.
    struct Environment {
        int osVersion = 1;
        bool classicTheme = false;
        int palette = -1;
    };
    static Environment GetEnvironment() noexcept;
    static void SetEnvironment(const Environment& environment) noexcept;
    // The global image list (20 x 20) and the command of each of its images.
    static HIMAGELIST GetGlobalImages() noexcept;
    static int FindGlobalImage(UINT id) noexcept;

protected:
    Item* FindItem(UINT id) noexcept;
    bool ParseLevel(const BYTE*& at, const BYTE* end, int depth) noexcept;
    void AlignLevel() noexcept;
    void ReleaseObjects() noexcept;
    void DrawFlat(CDC* dc, const DRAWITEMSTRUCT& item, const Item& record) noexcept;
    void DrawClassic(CDC* dc, const DRAWITEMSTRUCT& item, const Item& record) noexcept;

    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<CIconMenu>> subMenus;   // owned popup objects
    COLORREF bitmapBackground = RGB(192, 192, 192);
    HIMAGELIST imageList = nullptr;   // owned unless sharedImages
    bool sharedImages = false;
    int iconWidth = -1, iconHeight = -1;
};
