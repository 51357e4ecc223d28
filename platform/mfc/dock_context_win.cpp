// CDockContext: moving a bar with the mouse. A drag shows a halftone
// rectangle: the bar's docked shape over a dock bar it may join, else its
// floating frame's shape. Ctrl keeps it floating, Esc cancels. Resizing a
// floating frame asks the bar for its size at each step.
#include "mfc_private_win.h"
#include "mfc/control_bars_win.h"

#include <algorithm>
#include <new>

namespace {

// Moves or resizes a control bar through a message loop of its own. StartDrag prepares three
// candidate rectangles and StartResize the frame's measurements; both then call Track, which
// captures the mouse and passes each move to Move or Stretch, chosen by m_bDragging. Those update
// the rectangles, and DrawFocusRect inverts the current one on the screen. Only when Track returns
// TRUE, on release of the left button, does EndDrag dock or float the bar or EndResize commit its
// size. ToggleDocking uses no loop and swaps between the remembered docked and floating places.
const struct {
    DWORD dwAlign;
    UINT nID;
} kSides[] = {
    { CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP },
    { CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM },
    { CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT },
    { CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT },
};

// How far outside an empty dock bar a drag still docks there.
const int kDockReach = 8;

// The border of the drag rectangle: thin over a dock bar, thick when floating.
const SIZE kThinBorder = { 1, 1 };
const SIZE kThickBorder = { 3, 3 };

// Inverts the frame of rect (screen) with the halftone pattern; twice restores.
void InvertFrame(const CRect& rect, SIZE border) noexcept
{
    // DrawFocusRect passes an empty rectangle when nothing is drawn yet or the frame is only to be
    // removed, so it needs no special cases.
    if (rect.IsRectEmpty())
        return;
    HDC hDC = ::GetDC(nullptr);
    // Without a halftone brush the DC keeps its own brush and PATINVERT still draws a frame that a
    // second call removes.
    HBRUSH hBrush = CDC::GetHalftoneBrush() != nullptr ? (HBRUSH)CDC::GetHalftoneBrush()->GetSafeHandle() : nullptr;
    HGDIOBJ hOld = hBrush != nullptr ? ::SelectObject(hDC, hBrush) : nullptr;
    // The side strips leave out the corners, which would be restored if inverted twice. A 100 x 50
    // frame with a border of 3 gets two strips of 100 x 3 and two of 3 x 44.
    int cx = rect.Width(), cy = rect.Height();
    ::PatBlt(hDC, rect.left, rect.top, cx, border.cy, PATINVERT);
    ::PatBlt(hDC, rect.left, rect.bottom - border.cy, cx, border.cy, PATINVERT);
    ::PatBlt(hDC, rect.left, rect.top + border.cy, border.cx, cy - 2 * border.cy, PATINVERT);
    ::PatBlt(hDC, rect.right - border.cx, rect.top + border.cy, border.cx, cy - 2 * border.cy, PATINVERT);
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
}

// rect of size placed so that pt keeps its relative place in rectFrom.
CRect PlaceAround(CPoint pt, const CRect& rectFrom, CSize size) noexcept
{
    // The distance in pixels is kept, then limited to the new size. Grabbing a bar that starts at
    // x 100 at x 350 gives 250; for a shape 120 wide that becomes 119, so its left is 231 and the
    // pointer is still inside.
    CPoint offset(pt.x - rectFrom.left, pt.y - rectFrom.top);
    offset.x = std::max<LONG>(0, std::min<LONG>(offset.x, size.cx - 1));
    offset.y = std::max<LONG>(0, std::min<LONG>(offset.y, size.cy - 1));
    return CRect(CPoint(pt.x - offset.x, pt.y - offset.y), size);
}

} // namespace

// ---- the bar's side of docking ----
void CControlBar::EnableDocking(DWORD dwDockStyle) noexcept
{
    // Only the alignment bits are kept. A later call changes the allowed sides but keeps the
    // context; a style of 0 leaves no side that CanDock accepts.
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (m_pDockContext == nullptr)
        m_pDockContext = new (std::nothrow) CDockContext(this);
}

void CControlBar::ReleaseDocking() noexcept
{
    if (m_pDockBar != nullptr) {
        m_pDockBar->RemoveControlBar(this);
        m_pDockBar = nullptr;
    }
}

void CControlBar::DeleteDockContext() noexcept
{
    delete m_pDockContext;
    // The mouse handlers test this pointer before using the context, and EnableDocking makes a new
    // one only when it is null.
    m_pDockContext = nullptr;
}

INT_PTR CControlBar::OnToolHitTest(CPoint, TOOLINFO*) const noexcept
{
    // -1 means no item at the point, so with this result a click anywhere on the bar counts as
    // beside its items.
    return -1;
}

// Only a click beside the bar's items drags it; one on an item (a tool bar's
// button) is the item's own.
void CControlBar::OnLButtonDown(UINT nFlags, CPoint pt)
{
    if (m_pDockBar != nullptr && m_pDockContext != nullptr && OnToolHitTest(pt, nullptr) == -1) {
        // The message carries client coordinates, while the context works in screen coordinates
        // throughout.
        ClientToScreen(&pt);
        // Returns only when the drag is over, because Track runs its loop inside this call.
        m_pDockContext->StartDrag(pt);
        return;
    }
    CWnd::OnLButtonDown(nFlags, pt);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (m_pDockBar != nullptr && m_pDockContext != nullptr && OnToolHitTest(pt, nullptr) == -1) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, pt);
}

// ---- the context ----
CDockContext::CDockContext(CControlBar* pBar) noexcept : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite)
{
    // 0 here and (-1, -1) below mean that no place is remembered yet; ToggleDocking tests for
    // both.
    m_uMRUDockID = 0;
    m_ptMRUFloatPos = CPoint(-1, -1);
}

CDockBar* CDockContext::GetDockBar(DWORD dwOverDockStyle) const noexcept
{
    if (m_pDockSite == nullptr)
        return nullptr;
    // The first side in table order whose bit is set decides: top and left together give the top
    // bar. If that side has no dock bar the result is null, and the others are not tried.
    for (const auto& side : kSides) {
        if (dwOverDockStyle & side.dwAlign)
            return DYNAMIC_DOWNCAST(CDockBar, m_pDockSite->GetControlBar(side.nID));
    }
    return nullptr;
}

DWORD CDockContext::CanDock() noexcept
{
    if (m_bForceFrame || m_pDockSite == nullptr)
        return 0;
    // Table order is also the priority where the drag overlaps several dock bars: top, bottom,
    // left, right.
    for (const auto& side : kSides) {
        if (!(m_pBar->m_dwDockStyle & side.dwAlign))
            continue;
        CDockBar* pDock = GetDockBar(side.dwAlign);
        if (pDock == nullptr || pDock->m_hWnd == nullptr)
            continue;
        CRect rectDock;
        pDock->GetWindowRect(&rectDock);
        // An empty side has no extent: the space the layout offered it counts.
        if (pDock->GetDockedVisibleCount() == 0 && !pDock->m_rectLayout.IsRectEmpty()) {
            // The layout rectangle is in the parent's client coordinates and must be converted
            // before it is mixed with the window rectangle. Only the extent along the side is
            // taken from it.
            CRect rectLayout = pDock->m_rectLayout;
            if (CWnd* pParent = pDock->GetParent())
                pParent->ClientToScreen(&rectLayout);
            BOOL bHorzSide = (side.dwAlign & CBRS_ORIENT_HORZ) != 0;
            if (bHorzSide) {
                rectDock.left = rectLayout.left;
                rectDock.right = rectLayout.right;
            } else {
                rectDock.top = rectLayout.top;
                rectDock.bottom = rectLayout.bottom;
            }
        }
        // An empty side still takes a drag that comes near its edge.
        BOOL bHorz = (side.dwAlign & CBRS_ORIENT_HORZ) != 0;
        // A thin side is widened away from its outer edge: a top bar with no height at y 60 counts
        // as 60 to 68, a bottom bar ending at 560 as 552 to 560.
        if (bHorz && rectDock.Height() < kDockReach) {
            if (side.dwAlign == CBRS_ALIGN_TOP) rectDock.bottom = rectDock.top + kDockReach;
            else rectDock.top = rectDock.bottom - kDockReach;
        } else if (!bHorz && rectDock.Width() < kDockReach) {
            if (side.dwAlign == CBRS_ALIGN_LEFT) rectDock.right = rectDock.left + kDockReach;
            else rectDock.left = rectDock.right - kDockReach;
        }
        // Each side is tested with the shape the bar would have there, which is also the shape
        // CurrentRect then returns.
        CRect rectDrag = bHorz ? m_rectDragHorz : m_rectDragVert;
        CRect rectHit;
        // The two must share some area; edges that only touch do not count. The result is a single
        // alignment bit, or 0 for floating.
        if (rectHit.IntersectRect(&rectDock, &rectDrag))
            return side.dwAlign;
    }
    return 0;
}

CRect CDockContext::CurrentRect() const noexcept
{
    if (m_dwOverDockStyle & CBRS_ORIENT_HORZ)
        return m_rectDragHorz;
    if (m_dwOverDockStyle & CBRS_ORIENT_VERT)
        return m_rectDragVert;
    return m_rectFrameDragHorz;
}

void CDockContext::DrawFocusRect(BOOL bRemoveRect) noexcept
{
    // While resizing, m_bDragging is FALSE, so the frame rectangle is used even if an earlier drag
    // left a side in m_dwOverDockStyle.
    CRect rect = bRemoveRect ? CRect(0, 0, 0, 0) : (m_bDragging ? CurrentRect() : m_rectFrameDragHorz);
    SIZE border = (m_dwOverDockStyle != 0 && m_bDragging) ? kThinBorder : kThickBorder;
    // An unchanged frame stays as it is; erasing and redrawing it would only flicker.
    if (rect == m_rectInvertedLast && border.cx == m_sizeInvertedLast.cx)
        return;
    InvertFrame(m_rectInvertedLast, m_sizeInvertedLast);   // erase the old one
    InvertFrame(rect, border);
    // These must hold exactly what is on the screen. Inverting any other rectangle or border next
    // time would leave marks behind.
    m_rectInvertedLast = rect;
    m_sizeInvertedLast = border;
}

void CDockContext::StartDrag(CPoint pt) noexcept
{
    if (m_pBar->m_hWnd == nullptr)
        return;
    // Fetched again, since the bar may have been given another site after the context was made.
    m_pDockSite = m_pBar->m_pDockSite;
    m_bDragging = TRUE;
    // The high bit is set while the key is down. It is read before CanDock, so Ctrl held at the
    // press already counts for the first outline.
    m_bForceFrame = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    CRect rect;
    m_pBar->GetWindowRect(&rect);
    m_ptLast = pt;
    // The three shapes the bar may take: docked across, docked along a side, floating.
    CSize sizeHorz = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
    CSize sizeVert = m_pBar->CalcDynamicLayout(0, LM_VERTDOCK);
    CSize sizeFloat = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
    // All shapes are built around the pressed point, so the outline stays under the pointer when
    // it changes from one to another.
    m_rectDragHorz = PlaceAround(pt, rect, sizeHorz);
    m_rectDragVert = PlaceAround(pt, rect, sizeVert);
    CRect rectFloat(CPoint(0, 0), sizeFloat);
    ::AdjustWindowRectEx(&rectFloat, WS_POPUP | WS_CAPTION | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    // Four border widths, not a position. If a 200 x 30 client area grows to (-4, -24, 204, 34),
    // this holds 4, 24, 4, 4.
    m_rectFrameBorders = CRect(-rectFloat.left, -rectFloat.top, rectFloat.right - sizeFloat.cx,
                               rectFloat.bottom - sizeFloat.cy);
    m_rectFrameDragHorz = PlaceAround(pt, rect, rectFloat.Size());
    // Decided before Track, whose first outline is drawn before any mouse move.
    m_dwOverDockStyle = CanDock();
    // A cancelled drag returns FALSE and the bar stays where it was.
    if (Track())
        EndDrag();
}

void CDockContext::Move(CPoint pt) noexcept
{
    CSize delta(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    m_ptLast = pt;
    // All three move by the same step, also those not shown, so that each is in place when the
    // outline switches to it.
    m_rectDragHorz.OffsetRect(delta);
    m_rectDragVert.OffsetRect(delta);
    m_rectFrameDragHorz.OffsetRect(delta);
    // Read again at every step, because the key may change state without Track seeing its message.
    m_bForceFrame = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    m_dwOverDockStyle = CanDock();
    DrawFocusRect();
}

void CDockContext::EndDrag() noexcept
{
    m_bDragging = FALSE;
    if (m_pDockSite == nullptr)
        return;
    if (m_dwOverDockStyle != 0) {
        CDockBar* pDock = GetDockBar(m_dwOverDockStyle);
        // The side chosen by the last Move still selects the rectangle; CurrentRect does not
        // depend on m_bDragging.
        CRect rect = CurrentRect();
        // Remember where it was floating, for the way back.
        if (m_pBar->IsFloating()) {
            // Read before docking, because the site destroys a floating frame once its last bar
            // has left it.
            CRect rectFrame;
            if (CFrameWnd* pMini = m_pBar->GetParentFrame())
                pMini->GetWindowRect(&rectFrame);
            m_ptMRUFloatPos = rectFrame.TopLeft();
        }
        m_pDockSite->DockControlBar(m_pBar, pDock, &rect);
        // DockControlBar only asks for a delayed layout; this one shows the bar in its new place
        // at once.
        m_pDockSite->RecalcLayout();
    } else {
        // Taken before FloatControlBar moves the bar to another dock bar. A bar that already
        // floats keeps the docked place remembered earlier.
        if (!m_pBar->IsFloating() && m_pBar->m_pDockBar != nullptr) {
            m_uMRUDockID = (DWORD)m_pBar->m_pDockBar->GetDlgCtrlID();
            m_pBar->GetWindowRect(&m_rectMRUDockPos);
        }
        // The corner of the whole frame, caption included, which is what FloatControlBar
        // positions.
        m_ptMRUFloatPos = m_rectFrameDragHorz.TopLeft();
        m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, CBRS_ALIGN_TOP);
    }
}

void CDockContext::StartResize(int nHitTest, CPoint pt) noexcept
{
    CFrameWnd* pMini = m_pBar->GetParentFrame();
    if (pMini == nullptr || !m_pBar->IsFloating())
        return;
    // FALSE makes Track call Stretch instead of Move.
    m_bDragging = FALSE;
    m_nHitTest = nHitTest;
    m_ptLast = pt;
    pMini->GetWindowRect(&m_rectFrameDragHorz);
    m_rectActualFrameSize = m_rectFrameDragHorz;
    CRect rectBar;
    m_pBar->GetWindowRect(&rectBar);
    // The actual size is what the bar last agreed to, the requested size what the mouse asks for.
    // They start equal and may drift apart.
    m_rectActualSize = rectBar;
    m_rectRequestedSize = rectBar;
    // Here the borders are measured from the real windows: a frame at x 100 with its bar at x 104
    // has a left border of 4.
    m_rectFrameBorders = CRect(rectBar.left - m_rectFrameDragHorz.left, rectBar.top - m_rectFrameDragHorz.top,
                               m_rectFrameDragHorz.right - rectBar.right, m_rectFrameDragHorz.bottom - rectBar.bottom);
    if (Track())
        EndResize();
}

void CDockContext::Stretch(CPoint pt) noexcept
{
    CSize delta(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    m_ptLast = pt;
    BOOL bLeft = m_nHitTest == HTLEFT || m_nHitTest == HTTOPLEFT || m_nHitTest == HTBOTTOMLEFT;
    BOOL bRight = m_nHitTest == HTRIGHT || m_nHitTest == HTTOPRIGHT || m_nHitTest == HTBOTTOMRIGHT;
    BOOL bTop = m_nHitTest == HTTOP || m_nHitTest == HTTOPLEFT || m_nHitTest == HTTOPRIGHT;
    BOOL bBottom = m_nHitTest == HTBOTTOM || m_nHitTest == HTBOTTOMLEFT || m_nHitTest == HTBOTTOMRIGHT;
    // The request adds up every mouse step, even while the bar's answer stays the same. Ten steps
    // of 3 on a width of 200 ask for 230; starting from the actual size each time would lose steps
    // too small to change it.
    if (bLeft) m_rectRequestedSize.left += delta.cx;
    if (bRight) m_rectRequestedSize.right += delta.cx;
    if (bTop) m_rectRequestedSize.top += delta.cy;
    if (bBottom) m_rectRequestedSize.bottom += delta.cy;

    // The edge that moved decides what the bar is asked: a width, else a height.
    CSize size;
    // A corner moves a left or right edge too, so it asks by width and the height follows from the
    // answer.
    if (bLeft || bRight)
        size = m_pBar->CalcDynamicLayout(m_rectRequestedSize.Width(), LM_HORZ);
    else
        size = m_pBar->CalcDynamicLayout(m_rectRequestedSize.Height(), LM_HORZ | LM_LENGTHY);
    // The bar may also have changed the drag rectangle itself (corner sizing).
    CRect rect = m_rectActualSize;
    // The edge opposite the dragged one stays put. With the bar from 100 to 300 and an answer of
    // 150, pulling the left edge gives 150 to 300.
    if (bLeft) rect.left = rect.right - size.cx; else rect.right = rect.left + size.cx;
    if (bTop) rect.top = rect.bottom - size.cy; else rect.bottom = rect.top + size.cy;
    m_rectActualSize = rect;
    m_rectFrameDragHorz = CRect(rect.left - m_rectFrameBorders.left, rect.top - m_rectFrameBorders.top,
                                rect.right + m_rectFrameBorders.right, rect.bottom + m_rectFrameBorders.bottom);
    DrawFocusRect();
}

void CDockContext::EndResize() noexcept
{
    // Corners count as width, as in Stretch; a different choice here would commit a size other
    // than the one outlined.
    BOOL bHeight = m_nHitTest == HTTOP || m_nHitTest == HTBOTTOM;
    // The bar keeps the length it was last asked for.
    int nLength = bHeight ? m_rectRequestedSize.Height() : m_rectRequestedSize.Width();
    m_pBar->CalcDynamicLayout(nLength, LM_HORZ | LM_COMMIT | (bHeight ? LM_LENGTHY : 0));
    if (CFrameWnd* pMini = m_pBar->GetParentFrame()) {
        // Needed when the left or top edge was dragged, as the frame's corner has then moved. The
        // size is left to the layout that follows.
        pMini->SetWindowPos(nullptr, m_rectFrameDragHorz.left, m_rectFrameDragHorz.top, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pMini->RecalcLayout();
    }
}

void CDockContext::CancelLoop() noexcept
{
    DrawFocusRect(TRUE);
    // Another window may have taken the capture meanwhile, and that one must keep it.
    if (::GetCapture() == m_pBar->m_hWnd)
        ::ReleaseCapture();
    m_bTracking = FALSE;
}

BOOL CDockContext::Track() noexcept
{
    // Messages dispatched by the loop could lead back here; the inner call gets FALSE and so drops
    // nothing.
    if (m_bTracking)
        return FALSE;
    m_bTracking = TRUE;
    m_rectInvertedLast.SetRectEmpty();
    m_pBar->SetCapture();
    DrawFocusRect();
    BOOL bDrop = FALSE;
    MSG msg;
    // Losing the capture to another window ends the loop as well, and counts as a cancel because
    // bDrop is still FALSE.
    while (m_bTracking && ::GetCapture() == m_pBar->m_hWnd) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);   // the application still ends
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            // The casts keep the sign: with the mouse captured, a pointer left of the window gives
            // 0xFFF6, which is -10 and not 65526.
            CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            ::ClientToScreen(msg.hwnd, &pt);
            if (m_bDragging)
                Move(pt);
            else
                Stretch(pt);
            break;
        }
        case WM_LBUTTONUP: {
            CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            ::ClientToScreen(msg.hwnd, &pt);
            // One last step, so that the drop uses the point of release and not that of the last
            // move message.
            if (m_bDragging)
                Move(pt);
            else
                Stretch(pt);
            bDrop = TRUE;
            m_bTracking = FALSE;
            break;
        }
        // Key messages are not dispatched, so typing during a drag does not reach the window with
        // the focus.
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (msg.wParam == VK_ESCAPE) {
                m_bTracking = FALSE;
            } else if (msg.wParam == VK_CONTROL && m_bDragging) {
                // Pressing or releasing Ctrl changes the outline at once, without waiting for the
                // mouse to move.
                m_bForceFrame = msg.message == WM_KEYDOWN;
                m_dwOverDockStyle = CanDock();
                DrawFocusRect();
            }
            break;
        case WM_RBUTTONDOWN:
            m_bTracking = FALSE;
            break;
        // Other messages, such as those for painting and timers, are still delivered while the
        // loop runs.
        default:
            ::DispatchMessageW(&msg);
            break;
        }
    }
    // Runs on every way out of the loop, so the outline is gone before the caller moves any
    // window.
    CancelLoop();
    return bDrop;
}

void CDockContext::ToggleDocking() noexcept
{
    m_pDockSite = m_pBar->m_pDockSite;
    if (m_pDockSite == nullptr)
        return;
    if (m_pBar->IsFloating()) {
        // Back where it was docked last.
        if (CFrameWnd* pMini = m_pBar->GetParentFrame()) {
            CRect rect;
            pMini->GetWindowRect(&rect);
            m_ptMRUFloatPos = rect.TopLeft();
        }
        UINT nID = m_uMRUDockID != 0 ? (UINT)m_uMRUDockID : 0;
        // The dock bar is remembered by ID and looked up now, so one that no longer exists gives
        // null instead of a stale pointer.
        CDockBar* pDock = nID != 0 ? DYNAMIC_DOWNCAST(CDockBar, m_pDockSite->GetControlBar(nID)) : nullptr;
        // Without a remembered bar, ID 0 lets the site choose the first side the bar's style
        // allows.
        if (pDock != nullptr)
            m_pDockSite->DockControlBar(m_pBar, pDock, m_rectMRUDockPos.IsRectEmpty() ? nullptr : &m_rectMRUDockPos);
        else
            m_pDockSite->DockControlBar(m_pBar, (UINT)0, nullptr);
        m_pDockSite->RecalcLayout();
    } else {
        CRect rect;
        m_pBar->GetWindowRect(&rect);
        if (m_pBar->m_pDockBar != nullptr)
            m_uMRUDockID = (DWORD)m_pBar->m_pDockBar->GetDlgCtrlID();
        m_rectMRUDockPos = rect;
        // A bar that has not floated before opens its frame at the corner where it was docked.
        CPoint pt = m_ptMRUFloatPos.x == -1 && m_ptMRUFloatPos.y == -1 ? rect.TopLeft() : m_ptMRUFloatPos;
        m_pDockSite->FloatControlBar(m_pBar, pt, CBRS_ALIGN_TOP);
    }
}
