// CDC: owned and temporary device contexts, object selection and drawing.
#include "mfc/dc_win.h"

#include "drawing_maps_win.h"
#include "utf8names/utf8_names.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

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
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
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

namespace {

// The UTF-8 bytes of a call's text: count bytes, or up to the NUL when the
// count is negative.
std::string TextBytes(LPCSTR text, int count)
{
    if (text == nullptr)
        return std::string();
    return count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count));
}

// The number of bytes of the UTF-8 sequence that starts at text[i]: a lead
// byte and the continuation bytes after it.
size_t SequenceLength(const std::string& text, size_t i) noexcept
{
    size_t n = 1;
    while (n < 4 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) noexcept
{
    try {
        const std::wstring wide = Utf8ToWide(TextBytes(text, count));
        return ::TextOutW(m_hDC, x, y, wide.c_str(), static_cast<int>(wide.size()));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const INT* widths) noexcept
{
    // Glyph indexes are no text.
    if ((options & ETO_GLYPH_INDEX) != 0)
        return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, widths);
    try {
        const std::string bytes = TextBytes(text, static_cast<int>(count));
        if (widths == nullptr) {
            const std::wstring wide = Utf8ToWide(bytes);
            return ::ExtTextOutW(m_hDC, x, y, options, rect, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
        }
        // Each character converted on its own, so that its advance goes to
        // its first code unit and the rest of its units advance by nothing.
        const size_t stride = (options & ETO_PDY) != 0 ? 2 : 1;
        std::wstring wide;
        std::vector<INT> advances;
        for (size_t i = 0; i < bytes.size();) {
            const size_t n = SequenceLength(bytes, i);
            const std::wstring units = Utf8ToWide(bytes.substr(i, n));
            INT sum[2] = {0, 0};
            for (size_t b = i; b < i + n; ++b)
                for (size_t k = 0; k < stride; ++k)
                    sum[k] += widths[b * stride + k];
            for (size_t u = 0; u < units.size(); ++u)
                for (size_t k = 0; k < stride; ++k)
                    advances.push_back(u == 0 ? sum[k] : 0);
            wide += units;
            i += n;
        }
        return ::ExtTextOutW(m_hDC, x, y, options, rect, wide.c_str(), static_cast<UINT>(wide.size()),
                             advances.empty() ? nullptr : advances.data());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) noexcept
{
    try {
        std::wstring wide = Utf8ToWide(TextBytes(text, count));
        if ((format & DT_MODIFYSTRING) == 0 || text == nullptr)
            return ::DrawTextW(m_hDC, wide.c_str(), static_cast<int>(wide.size()), rect, format);
        // The shortened text comes back in the caller's buffer, which has
        // room for four more bytes, as the narrow call asks: the shortened
        // text is a head of the text and an ellipsis, so its UTF-8 fits.
        const int length = static_cast<int>(wide.size());
        wide.resize(wide.size() + 4, L'\0');
        const int height = ::DrawTextW(m_hDC, &wide[0], length, rect, format);
        wide.resize(std::wcslen(wide.c_str()));
        const std::string back = WideToUtf8(wide);
        const size_t room = (count < 0 ? std::strlen(text) : static_cast<size_t>(count)) + 4;
        const size_t n = back.size() < room ? back.size() : room - 1;
        std::memcpy(const_cast<char*>(text), back.data(), n);
        const_cast<char*>(text)[n] = '\0';
        return height;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const noexcept
{
    SIZE size = {0, 0};
    try {
        const std::wstring wide = Utf8ToWide(TextBytes(text, count));
        ::GetTextExtentPoint32W(m_hDC, wide.c_str(), static_cast<int>(wide.size()), &size);
    } catch (const std::bad_alloc&) {
    }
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
