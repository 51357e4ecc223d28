// CDC, the device context wrapper, and the window DCs CPaintDC, CClientDC and
// CWindowDC.
//
// Ownership: a CDC that made its DC (CreateCompatibleDC, CreateDC) or took one
// by Attach deletes it in its destructor. FromHandle gives a temporary
// wrapper that borrows the DC until the thread's next idle time. The window
// DCs get their DC from the window and give it back (EndPaint, ReleaseDC)
// in their destructors; they never delete it.
//
// Selecting returns the previous object as a temporary wrapper, so the usual
// "old = dc.SelectObject(&pen); ...; dc.SelectObject(old);" restores it.
#pragma once

#include <windows.h>

#include "mfc/geometry.h"
#include "mfc/gdi_win.h"
#include "mfc/mfc_export.h"
#include "mfc/object_win.h"
#include "mfc/str.h"

class CWnd;

class MFC_API CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    HDC m_hDC;   // owned unless temporary or a window DC (see above)

    CDC() noexcept : m_hDC(nullptr) {}
    ~CDC() noexcept override;

    // ---- ownership
    static CDC* FromHandle(HDC hdc) noexcept;   // temporary wrapper, null for null
    static void DeleteTempMap() noexcept;
    BOOL Attach(HDC hdc) noexcept;   // FALSE when one is held
    HDC Detach() noexcept;
    BOOL DeleteDC() noexcept;        // deletes an owned DC
    operator HDC() const noexcept { return m_hDC; }
    HDC GetSafeHdc() const noexcept { return m_hDC; }

    // ---- creation
    BOOL CreateCompatibleDC(CDC* dc) noexcept { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init) noexcept
    {
        return Attach(::CreateDCA(driver, device, output, init));
    }

    // ---- selection: the previous object as a temporary wrapper (null on failure)
    CPen* SelectObject(CPen* pen) noexcept;
    CBrush* SelectObject(CBrush* brush) noexcept;
    CFont* SelectObject(CFont* font) noexcept;
    CBitmap* SelectObject(CBitmap* bitmap) noexcept;
    CGdiObject* SelectObject(CGdiObject* object) noexcept;
    int SelectObject(CRgn* region) noexcept;   // the region type, as GDI gives it
    CGdiObject* SelectStockObject(int index) noexcept;
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground) noexcept;
    UINT RealizePalette() noexcept { return ::RealizePalette(m_hDC); }
    int SelectClipRgn(CRgn* region) noexcept;   // null: no clipping
    CFont* GetCurrentFont() const noexcept;

    // ---- state
    int SaveDC() noexcept { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) noexcept { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const noexcept { return ::GetDeviceCaps(m_hDC, index); }
    COLORREF SetBkColor(COLORREF colour) noexcept { return ::SetBkColor(m_hDC, colour); }
    COLORREF GetBkColor() const noexcept { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) noexcept { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const noexcept { return ::GetBkMode(m_hDC); }
    COLORREF SetTextColor(COLORREF colour) noexcept { return ::SetTextColor(m_hDC, colour); }
    COLORREF GetTextColor() const noexcept { return ::GetTextColor(m_hDC); }
    int SetROP2(int mode) noexcept { return ::SetROP2(m_hDC, mode); }
    int SetStretchBltMode(int mode) noexcept { return ::SetStretchBltMode(m_hDC, mode); }
    UINT SetTextAlign(UINT flags) noexcept { return ::SetTextAlign(m_hDC, flags); }
    int SetMapMode(int mode) noexcept { return ::SetMapMode(m_hDC, mode); }
    CPoint SetViewportOrg(int x, int y) noexcept;
    CPoint SetWindowOrg(int x, int y) noexcept;
    BOOL DPtoLP(LPPOINT points, int count = 1) const noexcept { return ::DPtoLP(m_hDC, points, count); }
    BOOL LPtoDP(LPPOINT points, int count = 1) const noexcept { return ::LPtoDP(m_hDC, points, count); }

    // ---- clipping
    int GetClipBox(LPRECT rect) const noexcept { return ::GetClipBox(m_hDC, rect); }
    int ExcludeClipRect(int l, int t, int r, int b) noexcept { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT rect) noexcept { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int IntersectClipRect(int l, int t, int r, int b) noexcept { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT rect) noexcept
    {
        return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }

    // ---- lines and shapes
    CPoint MoveTo(int x, int y) noexcept;
    CPoint MoveTo(POINT p) noexcept { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) noexcept { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) noexcept { return LineTo(p.x, p.y); }
    BOOL Rectangle(int l, int t, int r, int b) noexcept { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) noexcept { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int l, int t, int r, int b) noexcept { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rect) noexcept { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) noexcept { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL Polyline(const POINT* points, int count) noexcept { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) noexcept { return ::Polygon(m_hDC, points, count); }
    COLORREF SetPixel(int x, int y, COLORREF colour) noexcept { return ::SetPixel(m_hDC, x, y, colour); }
    COLORREF GetPixel(int x, int y) const noexcept { return ::GetPixel(m_hDC, x, y); }

    // ---- fills and frames
    void FillRect(LPCRECT rect, CBrush* brush) noexcept;
    void FillSolidRect(LPCRECT rect, COLORREF colour) noexcept;
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) noexcept;
    void FrameRect(LPCRECT rect, CBrush* brush) noexcept;
    void InvertRect(LPCRECT rect) noexcept { ::InvertRect(m_hDC, rect); }
    // A one-pixel frame: top and left in topLeft, bottom and right in bottomRight.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) noexcept;
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) noexcept;
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) noexcept { return ::DrawEdge(m_hDC, rect, edge, flags); }
    void DrawFocusRect(LPCRECT rect) noexcept { ::DrawFocusRect(m_hDC, rect); }
    BOOL FillRgn(CRgn* region, CBrush* brush) noexcept;
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height) noexcept;
    BOOL DrawIcon(int x, int y, HICON icon) noexcept { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT p, HICON icon) noexcept { return DrawIcon(p.x, p.y, icon); }
    // The bitmap or icon drawn in a state (DSS_DISABLED ...), with an optional brush.
    BOOL DrawState(CPoint p, CSize size, HBITMAP bitmap, UINT flags, CBrush* brush = nullptr) noexcept;
    BOOL DrawState(CPoint p, CSize size, HICON icon, UINT flags, CBrush* brush = nullptr) noexcept;

    // ---- block transfers
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* source, int sx, int sy, DWORD rop) noexcept;
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* source, int sx, int sy, int scx, int scy, DWORD rop) noexcept;
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop) noexcept { return ::PatBlt(m_hDC, x, y, cx, cy, rop); }

    // ---- text
    // Texts are UTF-8 and counts are bytes (-1: up to the NUL where the
    // call allows it); they are drawn and measured through the wide calls,
    // so every character shows whatever the system's code page.
    BOOL TextOut(int x, int y, LPCSTR text, int count) noexcept;
    BOOL TextOut(int x, int y, const CString& text) noexcept { return TextOut(x, y, text, text.GetLength()); }
    // widths: one advance per byte of the text, as for the narrow call; a
    // character advances by the sum of its bytes' advances.
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const INT* widths) noexcept;
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) noexcept;
    int DrawText(const CString& text, LPRECT rect, UINT format) noexcept
    {
        return DrawText(text, text.GetLength(), rect, format);
    }
    CSize GetTextExtent(LPCSTR text, int count) const noexcept;
    CSize GetTextExtent(const CString& text) const noexcept { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRICA metrics) const noexcept { return ::GetTextMetricsA(m_hDC, metrics); }

    // The 50% grey checkerboard brush of drag rectangles, shared by the
    // process and owned by the library.
    static CBrush* GetHalftoneBrush() noexcept;
};

// The DC of a WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class MFC_API CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd) noexcept;
    ~CPaintDC() noexcept override;

    PAINTSTRUCT m_ps;
protected:
    HWND m_hWnd;   // borrowed: the window being painted
};

// The client-area DC of a window (the screen for null), given back by ReleaseDC.
class MFC_API CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd) noexcept;
    ~CClientDC() noexcept override;
protected:
    HWND m_hWnd;   // borrowed
};

// The whole-window DC, non-client area included, given back by ReleaseDC.
class MFC_API CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd) noexcept;
    ~CWindowDC() noexcept override;
protected:
    HWND m_hWnd;   // borrowed
};
