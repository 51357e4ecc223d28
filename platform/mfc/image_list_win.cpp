// CImageList: owned and temporary image lists and the calls that take
// wrapped bitmaps or a DC.
#include "mfc/image_list_win.h"

#include "mfc/dc_win.h"
#include "mfc/gdi_win.h"

#include "drawing_maps_win.h"

// Wraps Win32 image list handles, both owned and borrowed. An object the caller fills with Attach
// destroys its handle when deleted unless Detach takes it back, while FromHandle lends out
// wrappers kept in a shared temporary map, which DeleteTempMap empties. The drawing and editing
// calls pass the held handle straight to the ImageList_ functions.
IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

TempWrapperMap<HIMAGELIST, CImageList>& TempImageLists()
{
    typedef TempWrapperMap<HIMAGELIST, CImageList> Map;
    // Detaching nulls the wrapper's handle, so its destructor finds nothing to destroy and the
    // borrowed image list survives.
    static AfxThreadSlot<Map> slot([]() -> void* { return new Map([](CImageList* list) { list->Detach(); }); });
    return AfxThreadObject(slot);
}

HBITMAP HandleOf(CBitmap* bitmap) { return bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr; }

}   // namespace

CImageList::~CImageList() noexcept { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST handle) noexcept
{
    if (handle == nullptr)
        return nullptr;
    if (CImageList* existing = TempImageLists().Find(handle))
        return existing;
    try {
        CImageList* wrapper = new CImageList;
        wrapper->m_hImageList = handle;
        TempImageLists().Add(handle, wrapper);
        return wrapper;
    } catch (...) {
        return nullptr;
    }
}

void CImageList::DeleteTempMap() noexcept { TempImageLists().Clear(); }

BOOL CImageList::Attach(HIMAGELIST handle) noexcept
{
    // Refusing a second handle keeps the first from being overwritten and lost.
    if (handle == nullptr || m_hImageList != nullptr)
        return FALSE;
    m_hImageList = handle;
    return TRUE;
}

HIMAGELIST CImageList::Detach() noexcept
{
    HIMAGELIST handle = m_hImageList;
    m_hImageList = nullptr;
    return handle;
}

BOOL CImageList::DeleteImageList() noexcept
{
    if (m_hImageList == nullptr)
        return FALSE;
    // Detach clears the member before the handle is destroyed, so a repeated call, or the
    // destructor, returns FALSE.
    return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask) noexcept
{
    return ImageList_Add(m_hImageList, HandleOf(bitmap), HandleOf(mask));
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColour) noexcept
{
    return ImageList_AddMasked(m_hImageList, HandleOf(bitmap), maskColour);
}

BOOL CImageList::Replace(int image, CBitmap* bitmap, CBitmap* mask) noexcept
{
    return ImageList_Replace(m_hImageList, image, HandleOf(bitmap), HandleOf(mask));
}

BOOL CImageList::Draw(CDC* dc, int image, POINT p, UINT style) noexcept
{
    // Unlike the bitmaps above, dc is dereferenced directly and must not be null.
    return ImageList_Draw(m_hImageList, image, dc->m_hDC, p.x, p.y, style);
}
