// The GDI object wrappers: CGdiObject and its pens, brushes, fonts, bitmaps,
// palettes and regions.
//
// Ownership: an object made with `new`/a member and filled by a Create...,
// Load... or Attach call owns its handle and deletes it in its destructor.
// FromHandle gives a temporary wrapper that borrows the handle: it never
// deletes it and lives until the thread's next idle time
// (MfcDeleteTempDrawingMaps). Detach hands the handle back without deleting.
#pragma once

#include <windows.h>

#include "mfc/mfc_export.h"
#include "mfc/object_win.h"

class CDC;

// Deletes the calling thread's temporary wrappers of GDI objects, DCs, image
// lists and menus. The message loop calls it at idle time, when no handler
// can still hold one.
MFC_API void MfcDeleteTempDrawingMaps() noexcept;

class MFC_API CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    HGDIOBJ m_hObject;   // owned unless this is a temporary wrapper

    CGdiObject() noexcept : m_hObject(nullptr) {}
    ~CGdiObject() noexcept override;

    // ---- attributes
    operator HGDIOBJ() const noexcept { return m_hObject; }
    HGDIOBJ GetSafeHandle() const noexcept { return m_hObject; }
    int GetObject(int count, void* buffer) const noexcept { return ::GetObjectA(m_hObject, count, buffer); }
    UINT GetObjectType() const noexcept { return ::GetObjectType(m_hObject); }

    // ---- ownership
    // A temporary wrapper of the handle, or null for a null handle.
    static CGdiObject* FromHandle(HGDIOBJ handle) noexcept;
    BOOL Attach(HGDIOBJ handle) noexcept;   // takes ownership; FALSE when one is held
    HGDIOBJ Detach() noexcept;               // gives ownership back
    BOOL DeleteObject() noexcept;            // deletes an owned handle

    // ---- operations
    // Deleting a stock object later does nothing, as GDI documents.
    BOOL CreateStockObject(int index) noexcept { return Attach(::GetStockObject(index)); }
    BOOL UnrealizeObject() noexcept { return ::UnrealizeObject(m_hObject); }

    // ---- temporary wrappers of this thread (see MfcDeleteTempDrawingMaps)
    static void DeleteTempMap() noexcept;

protected:
    // The typed temporary wrappers of the subclasses share one map per
    // thread, keyed by handle and class, so each FromHandle gives its own type.
    static CGdiObject* TempOf(HGDIOBJ handle, CRuntimeClass* type, CGdiObject* (*make)()) noexcept;
};

class MFC_API CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() noexcept = default;
    CPen(int style, int width, COLORREF colour) noexcept { CreatePen(style, width, colour); }
    static CPen* FromHandle(HPEN handle) noexcept;
    operator HPEN() const noexcept { return static_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF colour) noexcept { return Attach(::CreatePen(style, width, colour)); }
    BOOL CreatePenIndirect(LOGPEN* logPen) noexcept { return Attach(::CreatePenIndirect(logPen)); }
    int GetLogPen(LOGPEN* logPen) const noexcept { return GetObject(sizeof(LOGPEN), logPen); }
};

class MFC_API CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() noexcept = default;
    explicit CBrush(COLORREF colour) noexcept { CreateSolidBrush(colour); }
    static CBrush* FromHandle(HBRUSH handle) noexcept;
    operator HBRUSH() const noexcept { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF colour) noexcept { return Attach(::CreateSolidBrush(colour)); }
    BOOL CreateHatchBrush(int index, COLORREF colour) noexcept { return Attach(::CreateHatchBrush(index, colour)); }
    BOOL CreatePatternBrush(class CBitmap* bitmap) noexcept;
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush) noexcept { return Attach(::CreateBrushIndirect(logBrush)); }
    // System colour brushes belong to the system; deleting one later does
    // nothing, as GDI documents.
    BOOL CreateSysColorBrush(int index) noexcept { return Attach(::GetSysColorBrush(index)); }
    int GetLogBrush(LOGBRUSH* logBrush) const noexcept { return GetObject(sizeof(LOGBRUSH), logBrush); }
};

class MFC_API CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT handle) noexcept;
    operator HFONT() const noexcept { return static_cast<HFONT>(m_hObject); }

    BOOL CreateFontIndirect(const LOGFONTA* logFont) noexcept { return Attach(::CreateFontIndirectA(logFont)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR faceName) noexcept;
    // Size in tenths of a point, converted for the DC (the screen when null).
    BOOL CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* dc = nullptr) noexcept;
    BOOL CreatePointFontIndirect(const LOGFONTA* logFont, CDC* dc = nullptr) noexcept;
    int GetLogFont(LOGFONTA* logFont) const noexcept { return GetObject(sizeof(LOGFONTA), logFont); }
};

class MFC_API CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP handle) noexcept;
    operator HBITMAP() const noexcept { return static_cast<HBITMAP>(m_hObject); }

    // From the program's resources.
    BOOL LoadBitmap(UINT resourceId) noexcept;
    BOOL LoadBitmap(LPCSTR resourceName) noexcept;
    BOOL LoadOEMBitmap(UINT bitmapId) noexcept { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(bitmapId))); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) noexcept
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateBitmapIndirect(BITMAP* bitmap) noexcept { return Attach(::CreateBitmapIndirect(bitmap)); }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height) noexcept;
    int GetBitmap(BITMAP* bitmap) const noexcept { return GetObject(sizeof(BITMAP), bitmap); }
};

class MFC_API CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* FromHandle(HPALETTE handle) noexcept;
    operator HPALETTE() const noexcept { return static_cast<HPALETTE>(m_hObject); }

    BOOL CreatePalette(LOGPALETTE* logPalette) noexcept { return Attach(::CreatePalette(logPalette)); }
    BOOL CreateHalftonePalette(CDC* dc) noexcept;
    int GetEntryCount() const noexcept;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const noexcept
    {
        return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
    }
    UINT SetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) noexcept
    {
        return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
    }
    UINT GetNearestPaletteIndex(COLORREF colour) const noexcept
    {
        return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), colour);
    }
};

class MFC_API CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* FromHandle(HRGN handle) noexcept;
    operator HRGN() const noexcept { return static_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int l, int t, int r, int b) noexcept { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rect) noexcept { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) noexcept { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) noexcept
    {
        return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
    }
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode) noexcept
    {
        return Attach(::CreatePolygonRgn(points, count, fillMode));
    }
    // Region operations on existing regions; results are the GDI region types.
    int CombineRgn(CRgn* a, CRgn* b, int mode) noexcept
    {
        // The second source is null for RGN_COPY.
        return ::CombineRgn(static_cast<HRGN>(m_hObject), a ? static_cast<HRGN>(a->m_hObject) : nullptr,
                            b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
    }
    int CopyRgn(CRgn* source) noexcept { return CombineRgn(source, nullptr, RGN_COPY); }
    void SetRectRgn(int l, int t, int r, int b) noexcept { ::SetRectRgn(static_cast<HRGN>(m_hObject), l, t, r, b); }
    int OffsetRgn(int dx, int dy) noexcept { return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy); }
    int GetRgnBox(LPRECT rect) const noexcept { return ::GetRgnBox(static_cast<HRGN>(m_hObject), rect); }
    BOOL PtInRegion(int x, int y) const noexcept { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
    BOOL RectInRegion(LPCRECT rect) const noexcept { return ::RectInRegion(static_cast<HRGN>(m_hObject), rect); }
    BOOL EqualRgn(CRgn* other) const noexcept
    {
        return ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(other->m_hObject));
    }
};
