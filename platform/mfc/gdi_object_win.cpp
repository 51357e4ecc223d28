// CGdiObject: owned handles, attach/detach, and the thread's temporary
// wrappers of borrowed handles.
#include "mfc/gdi_win.h"

#include "drawing_maps_win.h"

// Manages the GDI handle inside a CGdiObject. A handle taken by Attach is owned and deleted with
// the object, while one passed to FromHandle is only borrowed. Borrowed handles get wrappers from
// a map kept per thread, which TempOf searches before it makes a new one. DeleteTempMap drops them
// all, so a pointer from FromHandle must not be kept beyond that.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// The class is part of the key because one handle may be asked for both as a CGdiObject and as a
// CPen, and each needs a wrapper of its own type.
typedef std::pair<HGDIOBJ, const CRuntimeClass*> TempKey;

TempWrapperMap<TempKey, CGdiObject>& TempGdiObjects()
{
    typedef TempWrapperMap<TempKey, CGdiObject> Map;
    // The map detaches a wrapper through this function, as the destructor would otherwise delete a
    // GDI object that belongs to someone else.
    static AfxThreadSlot<Map> slot([]() -> void* { return new Map([](CGdiObject* o) { o->Detach(); }); });
    return AfxThreadObject(slot);
}

template <class T>
CGdiObject* Make() { return new T; }

}   // namespace

CGdiObject::~CGdiObject() noexcept { DeleteObject(); }

// Refusing null lets a creation call be passed straight in: its failure becomes FALSE. An object
// that already holds a handle keeps it.
BOOL CGdiObject::Attach(HGDIOBJ handle) noexcept
{
    if (handle == nullptr || m_hObject != nullptr)
        return FALSE;
    m_hObject = handle;
    return TRUE;
}

// Ownership passes to the caller, and the destructor then has nothing to delete.
HGDIOBJ CGdiObject::Detach() noexcept
{
    HGDIOBJ handle = m_hObject;
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() noexcept
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detach empties the member first, so a second call, or the destructor, cannot delete the same
    // handle again.
    return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::TempOf(HGDIOBJ handle, CRuntimeClass* type, CGdiObject* (*make)()) noexcept
{
    if (handle == nullptr)
        return nullptr;
    const TempKey key(handle, type);
    if (CGdiObject* existing = TempGdiObjects().Find(key))
        return existing;
    try {
        CGdiObject* wrapper = make();
        wrapper->m_hObject = handle;
        TempGdiObjects().Add(key, wrapper);
        return wrapper;
    } catch (...) {   // out of memory: no wrapper, and no exception leaves the DLL
        return nullptr;
    }
}

void CGdiObject::DeleteTempMap() noexcept { TempGdiObjects().Clear(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) noexcept
{
    return TempOf(handle, RUNTIME_CLASS(CGdiObject), &Make<CGdiObject>);
}

CPen* CPen::FromHandle(HPEN handle) noexcept
{
    // The cast holds because the key names CPen and Make creates a CPen, so a wrapper found under
    // this key is one. The other classes work the same way.
    return static_cast<CPen*>(TempOf(handle, RUNTIME_CLASS(CPen), &Make<CPen>));
}

CBrush* CBrush::FromHandle(HBRUSH handle) noexcept
{
    return static_cast<CBrush*>(TempOf(handle, RUNTIME_CLASS(CBrush), &Make<CBrush>));
}

CFont* CFont::FromHandle(HFONT handle) noexcept
{
    return static_cast<CFont*>(TempOf(handle, RUNTIME_CLASS(CFont), &Make<CFont>));
}

CBitmap* CBitmap::FromHandle(HBITMAP handle) noexcept
{
    return static_cast<CBitmap*>(TempOf(handle, RUNTIME_CLASS(CBitmap), &Make<CBitmap>));
}

CPalette* CPalette::FromHandle(HPALETTE handle) noexcept
{
    return static_cast<CPalette*>(TempOf(handle, RUNTIME_CLASS(CPalette), &Make<CPalette>));
}

CRgn* CRgn::FromHandle(HRGN handle) noexcept
{
    return static_cast<CRgn*>(TempOf(handle, RUNTIME_CLASS(CRgn), &Make<CRgn>));
}
