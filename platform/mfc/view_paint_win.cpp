// Painting of views: OnDraw on a prepared device context.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"

// Paints a view by passing one paint device context through OnPrepareDC and then OnDraw, so that a
// scrolling view can shift the origin before anything is drawn. The CWnd methods are thin wrappers
// that turn window, menu and font handles into framework objects and back, and read window texts
// through AfxGetWindowText.
void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*) noexcept {}

void CScrollView::OnPrepareDC(CDC* pDC) noexcept
{
    // Logical coordinates are those of the whole view; the scroll position
    // moves its origin.
    CPoint pos = GetScrollPosition();
    // Scrolled to (0, 300), the origin becomes (0, -300), so logical y 300 lands on the top row of
    // the client area.
    pDC->SetViewportOrg(-pos.x, -pos.y);
}

// CWnd's device contexts.
CDC* CWnd::GetDC() noexcept
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC() noexcept
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC) noexcept
{
    return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

// CWnd's text and fonts.
void CWnd::GetWindowText(CString& rString) const noexcept
{
    rString = AfxGetWindowText(m_hWnd);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const noexcept
{
    rString = AfxGetWindowText(::GetDlgItem(m_hWnd, nID));
    return rString.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) noexcept
{
    ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)(pFont != nullptr ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const noexcept
{
    return CFont::FromHandle((HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
}

CMenu* CWnd::GetMenu() const noexcept
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu) noexcept
{
    return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) noexcept
{
    // A null caption falls back to the application's name, which is itself null when no
    // application object exists.
    if (lpszCaption == nullptr)
        lpszCaption = AfxGetAppName();
    return AfxShowMessageBox(m_hWnd, lpszText, lpszCaption, nType);
}
