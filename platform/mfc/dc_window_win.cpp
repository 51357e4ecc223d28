// The window DCs: each takes its DC from the window in the constructor and
// gives it back in the destructor; none deletes it.
#include "mfc/dc_win.h"

#include "mfc/wnd_win.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CPaintDC::CPaintDC(CWnd* wnd) noexcept : m_hWnd(wnd->GetSafeHwnd())
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() noexcept
{
    // EndPaint releases the DC; detached first so ~CDC does not delete it.
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

// A null window gives the screen's DC, as GetDC(NULL) does.
CClientDC::CClientDC(CWnd* wnd) noexcept : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() noexcept
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) noexcept : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr)
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() noexcept
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}
