// CDC: owned and temporary device contexts, object selection and drawing.
#include "mfc/dc_win.h"

#include "drawing_maps_win.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

TempWrapperMap<HDC, CDC>& TempDCs()
{
    typedef TempWrapperMap<HDC, CDC> Map;
    static AfxThreadSlot<Map> slot([]() -> void* { return new Map([](CDC* dc) { dc->Detach(); }); });
    return AfxThreadObject(slot);
}

}   // namespace

CDC::~CDC() noexcept { DeleteDC(); }

CDC* CDC::FromHandle(HDC hdc) noexcept
{
    if (hdc == nullptr)
        return nullptr;
    if (CDC* existing = TempDCs().Find(hdc))
        return existing;
    try {
        CDC* wrapper = new CDC;
        wrapper->m_hDC = hdc;
        TempDCs().Add(hdc, wrapper);
        return wrapper;
    } catch (...) {
        return nullptr;
    }
}

void CDC::DeleteTempMap() noexcept { TempDCs().Clear(); }

BOOL CDC::Attach(HDC hdc) noexcept
{
    if (hdc == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hdc;
    return TRUE;
}

HDC CDC::Detach() noexcept
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    return hdc;
}

BOOL CDC::DeleteDC() noexcept
{
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

namespace {

// Selecting nothing selects nothing: the DC keeps what it has and the caller
// gets null, as for a failed selection.
HGDIOBJ Select(HDC hdc, const CGdiObject* object)
{
    return object && object->m_hObject ? ::SelectObject(hdc, object->m_hObject) : nullptr;
}

}   // namespace

CPen* CDC::SelectObject(CPen* pen) noexcept { return CPen::FromHandle(static_cast<HPEN>(Select(m_hDC, pen))); }

CBrush* CDC::SelectObject(CBrush* brush) noexcept
{
    return CBrush::FromHandle(static_cast<HBRUSH>(Select(m_hDC, brush)));
}

CFont* CDC::SelectObject(CFont* font) noexcept { return CFont::FromHandle(static_cast<HFONT>(Select(m_hDC, font))); }

CBitmap* CDC::SelectObject(CBitmap* bitmap) noexcept
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(Select(m_hDC, bitmap)));
}

CGdiObject* CDC::SelectObject(CGdiObject* object) noexcept { return CGdiObject::FromHandle(Select(m_hDC, object)); }

int CDC::SelectObject(CRgn* region) noexcept
{
    // For a region SelectObject gives the region's type, not a handle.
    return region && region->m_hObject ? int(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, region->m_hObject)))
                                       : ERROR;
}

CGdiObject* CDC::SelectStockObject(int index) noexcept
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) noexcept
{
    if (!palette || !palette->m_hObject)
        return nullptr;
    return CPalette::FromHandle(::SelectPalette(m_hDC, static_cast<HPALETTE>(palette->m_hObject), forceBackground));
}

int CDC::SelectClipRgn(CRgn* region) noexcept
{
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

CFont* CDC::GetCurrentFont() const noexcept
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CPoint CDC::SetViewportOrg(int x, int y) noexcept
{
    POINT old = {0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) noexcept
{
    POINT old = {0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::MoveTo(int x, int y) noexcept
{
    POINT old = {0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) noexcept
{
    ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

// A solid fill without a brush: ExtTextOut's opaque rectangle in the
// background colour, which is then put back.
void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) noexcept
{
    const COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) noexcept
{
    const RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, colour);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) noexcept
{
    ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) noexcept
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) noexcept
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) noexcept
{
    return ::FillRgn(m_hDC, static_cast<HRGN>(region->m_hObject), static_cast<HBRUSH>(brush->m_hObject));
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) noexcept
{
    return ::FrameRgn(m_hDC, static_cast<HRGN>(region->m_hObject), static_cast<HBRUSH>(brush->m_hObject), width,
                      height);
}

BOOL CDC::DrawState(CPoint p, CSize size, HBITMAP bitmap, UINT flags, CBrush* brush) noexcept
{
    return ::DrawStateA(m_hDC, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr, nullptr,
                        reinterpret_cast<LPARAM>(bitmap), 0, p.x, p.y, size.cx, size.cy, flags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint p, CSize size, HICON icon, UINT flags, CBrush* brush) noexcept
{
    return ::DrawStateA(m_hDC, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr, nullptr,
                        reinterpret_cast<LPARAM>(icon), 0, p.x, p.y, size.cx, size.cy, flags | DST_ICON);
}

BOOL CDC::BitBlt(int x, int y, int cx, int cy, CDC* source, int sx, int sy, DWORD rop) noexcept
{
    return ::BitBlt(m_hDC, x, y, cx, cy, source ? source->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int cx, int cy, CDC* source, int sx, int sy, int scx, int scy, DWORD rop) noexcept
{
    return ::StretchBlt(m_hDC, x, y, cx, cy, source ? source->m_hDC : nullptr, sx, sy, scx, scy, rop);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const noexcept
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, count, &size);
    return size;
}

CBrush* CDC::GetHalftoneBrush() noexcept
{
    // Alternate pixels set, rows shifted by one: the checkerboard that PATINVERT
    // turns into a dotted drag rectangle. A monochrome pattern is 8x8, each row
    // a WORD.
    static CBrush* const brush = [] {
        static CBrush shared;
        static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        CBitmap pattern;
        if (pattern.CreateBitmap(8, 8, 1, 1, rows))
            shared.CreatePatternBrush(&pattern);   // the brush keeps its own copy of the bits
        return &shared;
    }();
    return brush;
}
