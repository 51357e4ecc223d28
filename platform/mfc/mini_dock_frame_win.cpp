// CMiniDockFrameWnd: the small tool window a floating bar lives in. Its
// caption drags the bar, its borders resize it through the bar's dynamic
// layout, and closing it hides the bar.
#include "mfc_private_win.h"
#include "mfc/control_bars_win.h"

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() noexcept = default;

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD) noexcept
{
    // MFS_4THICKFRAME: sizing from all four sides and corners; a bar may take it away.
    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | MFS_4THICKFRAME | MFS_MOVEFRAME;
    m_hWndOwner = pParent != nullptr ? pParent->m_hWnd : nullptr;
    return CWnd::CreateEx(WS_EX_TOOLWINDOW, nullptr, "", dwStyle, 0, 0, 0, 0, m_hWndOwner, nullptr, nullptr);
}

int CMiniDockFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT))
        return -1;
    return 0;
}

CControlBar* CMiniDockFrameWnd::GetBar() const noexcept
{
    for (int i = 0; i < (int)m_wndDockBar.m_arrBars.GetSize(); ++i) {
        if (CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i))
            return pBar;
    }
    return nullptr;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL bNotify) noexcept
{
    if (m_hWnd == nullptr || m_wndDockBar.m_hWnd == nullptr)
        return;
    // The frame fits around its bars.
    CSize size = m_wndDockBar.CalcFixedLayout(FALSE, TRUE);
    CRect rect(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&rect, GetStyle() & ~MFS_4THICKFRAME & 0xFFFF0000, FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rect.Width(), rect.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CFrameWnd::RecalcLayout(bNotify);
    // The title follows the bar.
    if (CControlBar* pBar = GetBar()) {
        CString title;
        pBar->GetWindowText(title);
        CString current;
        GetWindowText(current);
        if (!(title == current))
            SetWindowText(title);
    }
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing hides the bars; the frame goes when they are shown docked again.
    for (int i = 0; i < (int)m_wndDockBar.m_arrBars.GetSize(); ++i) {
        CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
        if (pBar != nullptr && pBar->m_pDockSite != nullptr)
            pBar->m_pDockSite->ShowControlBar(pBar, FALSE, FALSE);
    }
    ShowWindow(SW_HIDE);
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    CControlBar* pBar = GetBar();
    if (pBar != nullptr && pBar->m_pDockContext != nullptr) {
        if (nHitTest == HTCAPTION) {
            pBar->m_pDockContext->StartDrag(point);
            return;
        }
        if (nHitTest >= HTSIZEFIRST && nHitTest <= HTSIZELAST) {
            pBar->m_pDockContext->StartResize((int)nHitTest, point);
            return;
        }
    }
    CFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    CControlBar* pBar = GetBar();
    if (nHitTest == HTCAPTION && pBar != nullptr && pBar->m_pDockContext != nullptr) {
        pBar->m_pDockContext->ToggleDocking();
        return;
    }
    CFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}
