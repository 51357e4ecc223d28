// CImageList over the common controls' image list.
//
// Ownership: an image list made by Create or taken by Attach is destroyed
// with its wrapper; FromHandle gives a temporary wrapper that borrows it
// until the thread's next idle time; Detach hands it back.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "mfc/mfc_export.h"
#include "mfc/object_win.h"

class CBitmap;
class CDC;

class MFC_API CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    HIMAGELIST m_hImageList;   // owned unless temporary

    CImageList() noexcept : m_hImageList(nullptr) {}
    ~CImageList() noexcept override;

    // ---- ownership
    static CImageList* FromHandle(HIMAGELIST handle) noexcept;
    static void DeleteTempMap() noexcept;
    BOOL Attach(HIMAGELIST handle) noexcept;   // FALSE when one is held
    HIMAGELIST Detach() noexcept;
    BOOL DeleteImageList() noexcept;
    operator HIMAGELIST() const noexcept { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const noexcept { return m_hImageList; }

    // ---- creation
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow) noexcept
    {
        return Attach(ImageList_Create(cx, cy, flags, initial, grow));
    }

    // ---- images; indexes as the control gives them, -1 on failure
    int GetImageCount() const noexcept { return ImageList_GetImageCount(m_hImageList); }
    BOOL GetIconSize(int* cx, int* cy) const noexcept { return ImageList_GetIconSize(m_hImageList, cx, cy); }
    BOOL GetImageInfo(int image, IMAGEINFO* info) const noexcept
    {
        return ImageList_GetImageInfo(m_hImageList, image, info);
    }
    int Add(CBitmap* bitmap, CBitmap* mask) noexcept;
    int Add(CBitmap* bitmap, COLORREF maskColour) noexcept;   // pixels of that colour become transparent
    int Add(HICON icon) noexcept { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    BOOL Replace(int image, CBitmap* bitmap, CBitmap* mask) noexcept;
    int Replace(int image, HICON icon) noexcept { return ImageList_ReplaceIcon(m_hImageList, image, icon); }
    BOOL Remove(int image) noexcept { return ImageList_Remove(m_hImageList, image); }
    HICON ExtractIcon(int image) noexcept { return ImageList_ExtractIcon(nullptr, m_hImageList, image); }   // caller owns it
    COLORREF SetBkColor(COLORREF colour) noexcept { return ImageList_SetBkColor(m_hImageList, colour); }
    COLORREF GetBkColor() const noexcept { return ImageList_GetBkColor(m_hImageList); }
    BOOL Draw(CDC* dc, int image, POINT p, UINT style) noexcept;
};
