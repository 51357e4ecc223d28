// CScrollView: a view larger than its window, scrolled in pixels.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"

// Keeps both scroll bars in step with the content and window sizes, and shifts the window's pixels
// when a position changes. SetScrollSizes stores the sizes and, like OnSize, calls UpdateBars to
// set ranges and pages. The position is held only by the system's scroll bars and read back from
// there. Bar messages reach OnScroll through OnHScroll and OnVScroll, while ScrollToPosition moves
// both bars at once.
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) noexcept
{
    m_nMapMode = nMapMode;
    m_totalLog = CSize(sizeTotal.cx > 0 ? sizeTotal.cx : 0, sizeTotal.cy > 0 ? sizeTotal.cy : 0);
    // A page is a tenth of the whole and a line a tenth of a page, by default.
    m_pageDev = sizePage;
    // With zero sizes passed in, a total of 2000 gives a page of 200 and a line of 20. A total of
    // 99 gives a page of 9 and a line of 0, which OnScroll raises to 1.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalLog.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalLog.cy / 10;
    m_lineDev = sizeLine;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    // Before the window exists the sizes are only stored; OnSize applies them later.
    if (m_hWnd != nullptr)
        UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const noexcept
{
    return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

void CScrollView::ScrollToPosition(POINT pt) noexcept
{
    CPoint old = GetScrollPosition();
    ::SetScrollPos(m_hWnd, SB_HORZ, pt.x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, pt.y, TRUE);
    // The system limits a position to the bar's range, so the distance to scroll is taken from
    // what was really set, not from pt.
    CPoint now = GetScrollPosition();
    if (now.x != old.x || now.y != old.y)
        ScrollWindow(old.x - now.x, old.y - now.y);
}

void CScrollView::UpdateBars() noexcept
{
    // Showing a bar shrinks the client area, which may call for the other
    // bar: set both from the size without bars, then once more.
    if (m_bInsideUpdate || m_hWnd == nullptr)
        return;
    // Setting a bar can show or hide it, which resizes the client area and leads through OnSize
    // back into this method; the flag stops that nested call.
    m_bInsideUpdate = TRUE;
    for (int pass = 0; pass < 2; ++pass) {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_PAGE | SIF_RANGE;
        si.nMin = 0;
        // The range is inclusive. A total of 1000 in a client width of 300 gives nMax 999 and a
        // page of 300; content that fits gets a page covering the whole range, and the system then
        // hides the bar.
        si.nMax = m_totalLog.cx > 0 ? m_totalLog.cx - 1 : 0;
        si.nPage = m_totalLog.cx > rc.right ? (UINT)rc.right : (UINT)(si.nMax + 1);
        ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
        si.nMax = m_totalLog.cy > 0 ? m_totalLog.cy - 1 : 0;
        si.nPage = m_totalLog.cy > rc.bottom ? (UINT)rc.bottom : (UINT)(si.nMax + 1);
        ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    }
    m_bInsideUpdate = FALSE;
}

void CScrollView::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) noexcept
{
    CView::CalcWindowRect(lpClientRect, nAdjustType);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnScroll(int nBar, UINT nSBCode) noexcept
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, nBar, &si);
    int line = nBar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    int page = nBar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    int pos = si.nPos;
    switch (nSBCode) {
    case SB_TOP: pos = si.nMin; break;
    // This lies beyond the last valid position; the limit below brings it back.
    case SB_BOTTOM: pos = si.nMax; break;
    case SB_LINEUP: pos -= line > 0 ? line : 1; break;
    case SB_LINEDOWN: pos += line > 0 ? line : 1; break;
    case SB_PAGEUP: pos -= page > 0 ? page : 1; break;
    case SB_PAGEDOWN: pos += page > 0 ? page : 1; break;
    // The position carried by the message has only 16 bits, so the full one is taken from the
    // scroll info.
    case SB_THUMBTRACK: pos = si.nTrackPos; break;
    default: return;
    }
    // With nMax 999 and a page of 300 the last position is 700, where the content's end meets the
    // window's edge.
    int maxPos = si.nMax - (int)si.nPage + 1;
    if (pos > maxPos) pos = maxPos;
    if (pos < si.nMin) pos = si.nMin;
    if (pos == si.nPos)
        return;
    ::SetScrollPos(m_hWnd, nBar, pos, TRUE);
    // The content moves against the scroll position: going from 100 to 120 shifts the pixels by
    // -20.
    if (nBar == SB_HORZ)
        ScrollWindow(si.nPos - pos, 0);
    else
        ScrollWindow(0, si.nPos - pos);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && ((CWnd*)pScrollBar)->m_hWnd != nullptr) {
        CView::OnHScroll(nSBCode, 0, pScrollBar);   // a control's own bar
        return;
    }
    OnScroll(SB_HORZ, nSBCode);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && ((CWnd*)pScrollBar)->m_hWnd != nullptr) {
        CView::OnVScroll(nSBCode, 0, pScrollBar);
        return;
    }
    OnScroll(SB_VERT, nSBCode);
}
