// CControlBar: a window along one side of its frame. The frame's layout asks
// each bar for its size (WM_SIZEPARENT); the idle time asks the bar to
// update its items (WM_IDLEUPDATECMDUI); the notifications of its controls go
// on to its owner, the frame.
#include "mfc_private_win.h"
#include "mfc/control_bars_win.h"

#include <algorithm>
#include <new>

// Carries the life of a bar from creation to destruction. On creation the bar enters the frame's
// list; in each layout it cuts its strip from the rectangle that is left and passes the rest on;
// on destruction it leaves the list again. The style word m_dwStyle decides side, orientation and
// borders for both layout and painting, while the state flags hold a show or hide that waits for
// the next real layout. Messages from child controls are tried on the bar first and then sent to
// its owner.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() noexcept = default;

// Destroying the window here runs OnDestroy while this part of the object still exists, so the
// frame's list drops its pointer before the memory goes. Overrides in derived classes no longer
// run at this point.
CControlBar::~CControlBar() noexcept
{
    // A bar that is a frame member may die before its window does.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    DeleteDockContext();
}

void CControlBar::PostNcDestroy() noexcept
{
    // Only for bars made with new; nothing may touch the object after this line.
    if (m_bAutoDelete)
        delete this;
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs) noexcept
{
    // The bar style lives in m_dwStyle, set by Create: the same bits of the
    // window style belong to the window class (CCS_, TBSTYLE_).
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

void CControlBar::SetBarStyle(DWORD dwStyle) noexcept
{
    if (m_dwStyle != dwStyle) {
        DWORD dwOld = m_dwStyle;
        // Bits outside CBRS_ALL are dropped.
        m_dwStyle = dwStyle & CBRS_ALL;
        // The borders take part of the window: its frame changes.
        if (m_hWnd != nullptr && ((dwOld ^ m_dwStyle) & (CBRS_BORDER_ANY | CBRS_BORDER_3D)))
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

// These are margins inside the client area, used by CalcInsideRect, unlike the drawn borders
// chosen by style. Setting them starts no layout or repaint.
void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) noexcept
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

BOOL CControlBar::IsFloating() const noexcept
{
    // For a docked bar the dock bar's state decides; the bar's own style counts only without one.
    return m_pDockBar != nullptr ? m_pDockBar->m_bFloating : (m_dwStyle & CBRS_FLOATING) != 0;
}

BOOL CControlBar::IsVisible() const noexcept
{
    // A waiting change outranks the window's real state: a bar about to be hidden already counts
    // as invisible, and one about to be shown as visible.
    if (m_nStateFlags & delayHide)
        return FALSE;
    return (m_nStateFlags & delayShow) || (m_hWnd != nullptr && (GetStyle() & WS_VISIBLE));
}

CFrameWnd* CControlBar::GetDockingFrame() const noexcept
{
    CFrameWnd* pFrame = GetParentFrame();
    return pFrame != nullptr ? pFrame : m_pDockSite;
}

void CControlBar::DelayShow(BOOL bShow) noexcept
{
    // Forgetting the earlier request first makes the last call win: on a hidden bar,
    // DelayShow(TRUE) and then DelayShow(FALSE) leave nothing to do.
    m_nStateFlags &= ~(delayHide | delayShow);
    BOOL bVisible = m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bVisible)
        m_nStateFlags |= delayShow;
    else if (!bShow && bVisible)
        m_nStateFlags |= delayHide;
}

// Applies a waiting show or hide and returns the window style as it is, or will be, afterwards. A
// null lpLayout counts as a real layout.
DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) noexcept
{
    DWORD dwStyle = GetStyle();
    if (m_nStateFlags & (delayHide | delayShow)) {
        BOOL bShow = (m_nStateFlags & delayShow) != 0;
        // Cleared before SetWindowPos, so that code run by its messages sees the real state; a
        // query puts the flag back below.
        m_nStateFlags &= ~(delayHide | delayShow);
        // Only a real layout shows or hides; a query just counts with it.
        if (lpLayout == nullptr || lpLayout->hDWP != nullptr)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                               (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        else
            m_nStateFlags |= bShow ? delayShow : delayHide;
        // dwStyle was read before the change, so the visible bit is corrected by hand.
        dwStyle = bShow ? (dwStyle | WS_VISIBLE) : (dwStyle & ~WS_VISIBLE);
    }
    return dwStyle;
}

// ---- layout ----
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept
{
    CSize size;
    // 32767 stands for "as long as there is room"; OnSizeParent cuts it down, to 800 in a frame
    // 800 wide. The other direction is 0, so a derived bar has to supply its own thickness.
    size.cx = (bStretch && bHorz ? 32767 : 0);
    size.cy = (bStretch && !bHorz ? 32767 : 0);
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) noexcept
{
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

// With borders of 6 left and right and 2 top and bottom, a horizontal bar of 100 by 30 keeps 6 to
// 94 across and 2 to 28 down; a vertical one of 30 by 100 keeps 2 to 28 across and 6 to 94 down.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const noexcept
{
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        // Turned on its side: the leading border is at the top.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    // This comes before the early return, so that a bar waiting to be hidden really is hidden
    // although it takes no room.
    DWORD dwStyle = RecalcDelayShow(lpLayout);
    if (!(dwStyle & WS_VISIBLE) || (m_dwStyle & CBRS_ALIGN_ANY) == 0)
        return 0;

    // This copy becomes the bar's own place, while lpLayout->rect shrinks to what the next bar may
    // use.
    CRect rect(lpLayout->rect);
    CSize sizeAvail = rect.Size();
    DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
        dwMode |= LM_HORZ | LM_MRUWIDTH;
    else if (m_dwStyle & CBRS_ORIENT_HORZ)
        dwMode |= LM_HORZ | LM_HORZDOCK;
    else
        dwMode |= LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, dwMode);
    // Limits the wish to the room left and never below zero, which also turns the 32767 of a
    // stretched bar into a real length.
    size.cx = std::max<LONG>(0, std::min(size.cx, sizeAvail.cx));
    size.cy = std::max<LONG>(0, std::min(size.cy, sizeAvail.cy));

    // In a rectangle of 800 by 600, a top bar 28 high takes 0 to 28 and leaves 28 to 600. A bottom
    // bar 20 high after it takes 580 to 600 and leaves 28 to 580. Thickness adds up in sizeTotal;
    // for the length the largest counts.
    if (m_dwStyle & CBRS_ORIENT_HORZ) {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if (m_dwStyle & CBRS_ALIGN_TOP) {
            lpLayout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    } else {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (m_dwStyle & CBRS_ALIGN_LEFT) {
            lpLayout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // Without hDWP the layout is a query: sizes are counted but no window moves.
    if (lpLayout->hDWP != nullptr)
        AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

// ---- creation and routing ----
int CControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // A bar made directly in its frame docks there; its commands go there.
    CWnd* pParent = GetParent();
    if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pParent)) {
        m_pDockSite = pFrame;
        // A dock bar may already be in the list and is not entered twice; other bars are added
        // without a search.
        if (!m_bDockBar || pFrame->m_listControlBars.Find(this) == nullptr)
            pFrame->m_listControlBars.AddTail(this);
    }
    // An owner chosen earlier is kept.
    if (m_hWndOwner == nullptr && m_pDockSite != nullptr)
        m_hWndOwner = m_pDockSite->m_hWnd;
    return 0;
}

void CControlBar::OnDestroy()
{
    ReleaseDocking();
    if (m_pDockSite != nullptr) {
        // Without this the frame's list would keep a pointer to a bar whose window is gone.
        if (POSITION pos = m_pDockSite->m_listControlBars.Find(this))
            m_pDockSite->m_listControlBars.RemoveAt(pos);
    }
    CWnd::OnDestroy();
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // The bar itself (and reflection to the control) first, then the owner.
        LRESULT lResult = 0;
        if (OnWndMsg(message, wParam, lParam, &lResult))
            return lResult;
        CWnd* pOwner = GetOwner();
        // A bar that is its own owner would otherwise send the message to itself without end.
        if (pOwner != nullptr && pOwner != this && pOwner->m_hWnd != nullptr)
            return pOwner->SendMessage(message, wParam, lParam);
        return DefWindowProc(message, wParam, lParam);
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Invisible bars are skipped, which spares their updates at idle time.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CFrameWnd* pTarget = DYNAMIC_DOWNCAST(CFrameWnd, GetOwner());
    // If the owner is no frame, the dock site is asked, then the parent frame. wParam goes on as
    // the flag for disabling items.
    if (pTarget == nullptr)
        pTarget = m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
    if (pTarget != nullptr)
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

// ---- painting ----
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) noexcept
{
    DWORD dwStyle = m_dwStyle & CBRS_BORDER_ANY;
    if (dwStyle == 0)
        return;
    COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // Each bordered side: a shadow line outside, with CBRS_BORDER_3D a
    // highlight line inside it.
    auto side = [&](DWORD bit, COLORREF clr, int inset) {
        if (!(dwStyle & bit))
            return;
        CRect r = rect;
        switch (bit) {
        case CBRS_BORDER_LEFT: r.left += inset; r.right = r.left + 1; break;
        case CBRS_BORDER_TOP: r.top += inset; r.bottom = r.top + 1; break;
        case CBRS_BORDER_RIGHT: r.right -= inset; r.left = r.right - 1; break;
        default: r.bottom -= inset; r.top = r.bottom - 1; break;
        }
        pDC->FillSolidRect(&r, clr);
    };
    // The width must match the one in OnNcCalcSize, or the lines would miss the space kept for
    // them. With a 3D top border on 200 by 30, row 0 is shadow, row 1 is highlight and rect.top
    // ends at 2.
    int width = (m_dwStyle & CBRS_BORDER_3D) ? 2 : 1;
    for (DWORD bit : { (DWORD)CBRS_BORDER_LEFT, (DWORD)CBRS_BORDER_TOP, (DWORD)CBRS_BORDER_RIGHT,
                       (DWORD)CBRS_BORDER_BOTTOM }) {
        side(bit, clrShadow, 0);
        if (width == 2)
            side(bit, clrHilite, 1);
    }
    // The rectangle shrinks only after the loop, so each line runs the full length of its side.
    if (dwStyle & CBRS_BORDER_LEFT) rect.left += width;
    if (dwStyle & CBRS_BORDER_TOP) rect.top += width;
    if (dwStyle & CBRS_BORDER_RIGHT) rect.right -= width;
    if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= width;
}

void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    int width = (m_dwStyle & CBRS_BORDER_3D) ? 2 : 1;
    // On entry this is the window's rectangle, on return its client area.
    RECT& r = lpncsp->rgrc[0];
    if (m_dwStyle & CBRS_BORDER_LEFT) r.left += width;
    if (m_dwStyle & CBRS_BORDER_TOP) r.top += width;
    if (m_dwStyle & CBRS_BORDER_RIGHT) r.right -= width;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) r.bottom -= width;
    // A window smaller than its borders gets an empty client area, not a negative one: 3 wide with
    // 2 on each side gives left 2 and right 1, and right becomes 2.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
}

void CControlBar::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // A window DC starts at the window's corner, so both rectangles move there from screen
    // coordinates. The client rectangle goes first, because the next line sets the window's corner
    // to 0, 0.
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    // Keeps the fill below off the client area.
    dc.ExcludeClipRect(&rectClient);
    DrawBorders(&dc, rectWindow);
    dc.FillSolidRect(&rectWindow, ::GetSysColor(COLOR_BTNFACE));
}

void CControlBar::OnPaint()
{
    // Leaves painting to the window's own procedure. A paint DC made here first would mark the
    // area as painted and leave that procedure nothing to draw.
    Default();
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    // TRUE says the background is done, so the default erasing does not follow.
    return TRUE;
}
