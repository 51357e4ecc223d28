// The project images' child frames.
#include "child_frame_win.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) noexcept
{
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    UpdateRegion();
    return 0;
}

void CChildFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIChildWnd::OnSize(nType, cx, cy);
    UpdateRegion();
}

// The project keeps its three windows: closing one minimises it.
void CChildFrame::OnClose() { PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

void CChildFrame::UpdateRegion() noexcept
{
    CRect window;
    GetWindowRect(&window);
    region.DeleteObject();
    // A rounded region leaves out its right and bottom edges: one more
    // covers the whole window.
    if (!region.CreateRoundRectRgn(0, 0, window.Width() + 1, window.Height() + 1, kChildCornerEllipse,
                                   kChildCornerEllipse)) {
        return;
    }
    // The window owns a region once it is set.
    if (::SetWindowRgn(m_hWnd, static_cast<HRGN>(region.m_hObject), TRUE)) {
        region.Detach();
    }
}
