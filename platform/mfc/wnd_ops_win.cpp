// CWnd's window operations: each one call of the Windows API.
#include "mfc_private_win.h"
#include "utf8names/utf8_names.h"

// Applies the window API to m_hWnd and translates between handles and objects on the way. Returned
// handles go through FromHandle, which gives null for a null handle and may create a temporary
// object that lives only until DeleteTempMap, so such pointers are not for keeping. Window
// arguments go through GetSafeHwnd, so a null pointer becomes a null handle with the meaning the
// API gives it. For bar layout, RepositionBars passes one shared record to the child windows, and
// AfxRepositionWindow uses that record to batch the moves.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const noexcept
{
    return AfxSendWide(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const noexcept
{
    // The message is queued with its parameters as they stand, so anything lParam points to must
    // still exist when the receiver takes it from the queue.
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) const noexcept
{
    // Depth first in z-order: a child gets the message before its own children do. The next
    // sibling is looked up after the message has run, so the walk follows the order the handlers
    // leave behind.
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            // Straight to the object: no queue, no other module's procedure.
            if (CWnd* pWnd = FromHandlePermanent(hWndChild))
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            AfxSendWide(hWndChild, message, wParam, lParam);
        }
        // This test stands outside the branch above, so a child without a permanent object is
        // passed over with bOnlyPerm but its descendants are still visited.
        if (bDeep && ::GetTopWindow(hWndChild) != nullptr) {
            // A borrowed wrapper on the stack, entered in no map, that lets the recursion run on a
            // window which may have no object.
            CWnd child;
            child.m_hWnd = hWndChild;
            child.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
            // Lets go of the borrowed handle before the destructor runs, since that looks at
            // m_hWnd to decide whether a window has to be destroyed.
            child.m_hWnd = nullptr;
        }
    }
}

// ---- styles and relations ----
DWORD CWnd::GetStyle() const noexcept { return (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const noexcept { return (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE); }

// Shared by the four ModifyStyle forms; nIndex picks the normal or the extended style. FALSE means
// the bits were already as wanted and nothing was called.
static BOOL ModifyStyleBits(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) noexcept
{
    DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, nIndex);
    // Removal comes first, so a bit named in both masks ends up set. Style 0x5 with remove 0x1 and
    // add 0x2 gives 0x4, then 0x6.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtrA(hWnd, nIndex, (LONG_PTR)dwNewStyle);
    // Windows keeps cached frame data, so a changed border shows only after a SetWindowPos with
    // SWP_FRAMECHANGED, which the caller passes in nFlags. The zero position and size are ignored
    // because of the NOMOVE and NOSIZE flags.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) noexcept
{
    return ModifyStyleBits(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) noexcept
{
    return ModifyStyleBits(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) noexcept
{
    return ModifyStyleBits(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) noexcept
{
    return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

int CWnd::GetDlgCtrlID() const noexcept { return ::GetDlgCtrlID(m_hWnd); }
// Returns the previous ID.
int CWnd::SetDlgCtrlID(int nID) noexcept { return (int)::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID); }
// For a popup window the API answers with the owner instead of a parent, so this can climb out of
// the child hierarchy.
CWnd* CWnd::GetParent() const noexcept { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) noexcept
{
    // Returns the former parent. A null pWndNewParent makes the desktop the new one.
    return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd()));
}

CWnd* CWnd::GetOwner() const noexcept
{
    // m_hWndOwner is this class's own setting and is separate from the owner Windows keeps. Until
    // SetOwner gives it a window, the parent serves.
    return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent();
}

// A null pointer clears the setting, and GetOwner falls back to the parent again.
void CWnd::SetOwner(CWnd* pOwnerWnd) noexcept { m_hWndOwner = pOwnerWnd->GetSafeHwnd(); }

// Climbs only while the window has WS_CHILD and so stops at the first popup or overlapped window.
// For a button in a popup dialog owned by a frame this gives the dialog, while GetTopLevelParent
// goes on through the owner to the frame.
CWnd* CWnd::GetParentOwner() const noexcept
{
    HWND hWnd = m_hWnd;
    HWND hWndParent;
    while ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)
           && (hWndParent = ::GetParent(hWnd)) != nullptr)
        hWnd = hWndParent;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelParent() const noexcept
{
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hWnd = m_hWnd;
    HWND hWndParent;
    while ((hWndParent = ::GetParent(hWnd)) != nullptr)
        hWnd = hWndParent;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const noexcept { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
// Gives the bare handle, so no temporary object is made for a control that has none.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const noexcept { *phWnd = ::GetDlgItem(m_hWnd, nID); }
CWnd* CWnd::GetWindow(UINT nCmd) const noexcept { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const noexcept { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const noexcept { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const noexcept
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}
BOOL CWnd::IsChild(const CWnd* pWnd) const noexcept { return ::IsChild(m_hWnd, pWnd->GetSafeHwnd()); }
BOOL CWnd::IsWindowVisible() const noexcept { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const noexcept { return ::IsWindowEnabled(m_hWnd); }
// The result tells the earlier state: nonzero if the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL bEnable) noexcept { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsIconic() const noexcept { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const noexcept { return ::IsZoomed(m_hWnd); }
CWnd* CWnd::GetActiveWindow() noexcept { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() noexcept { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetForegroundWindow() noexcept { return FromHandle(::GetForegroundWindow()); }
BOOL CWnd::SetForegroundWindow() noexcept { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetDesktopWindow() noexcept { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) noexcept
{
    try {
        // The converted texts are held in locals because FindWindowW reads them through c_str(). A
        // null name means "any" to that call, so null is passed on as null below and not as a
        // converted text.
        const std::wstring className = lpszClassName != nullptr ? Utf8ToWide(lpszClassName) : std::wstring();
        const std::wstring windowName = lpszWindowName != nullptr ? Utf8ToWide(lpszWindowName) : std::wstring();
        return FromHandle(::FindWindowW(lpszClassName != nullptr ? className.c_str() : nullptr,
                                        lpszWindowName != nullptr ? windowName.c_str() : nullptr));
    } catch (const std::bad_alloc&) {
        // The function is noexcept, so an allocation failure must end here; the caller sees it as
        // "not found".
        return nullptr;
    }
}

// ---- text ----
// Texts are UTF-8 here and cross through the wide calls; lengths count bytes.
void CWnd::SetWindowText(LPCTSTR lpszString) noexcept { AfxSetWindowText(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const noexcept
{
    return AfxGetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}
// The whole text is fetched and measured because the API's own length counts UTF-16 units. "€5"
// has two of those but four bytes in UTF-8, and a buffer sized by the smaller number would be too
// short.
int CWnd::GetWindowTextLength() const noexcept { return AfxGetWindowText(m_hWnd).GetLength(); }
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) noexcept
{
    AfxSetWindowText(::GetDlgItem(m_hWnd, nID), lpszString);
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) noexcept
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}
// Zero comes back both for the number 0 and for text that is no number; only *lpTrans tells the
// two apart.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const noexcept
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) noexcept { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const noexcept { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

// ---- size and position ----
void CWnd::GetWindowRect(LPRECT lpRect) const noexcept { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const noexcept { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const noexcept { ::ClientToScreen(m_hWnd, lpPoint); }
// A RECT is laid out as two POINTs, left/top and right/bottom, and each is converted in turn. With
// the client origin at screen (100,50), (10,20,30,40) becomes (110,70,130,90).
void CWnd::ClientToScreen(LPRECT lpRect) const noexcept
{
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const noexcept { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const noexcept
{
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}
// The count 2 stands for the two corners of the rectangle. A null pwndTo maps to screen
// coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const noexcept
{
    ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), (LPPOINT)lpRect, 2);
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) noexcept
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
// The API wants a size, not a far corner: (10,20,110,70) moves the window to (10,20) with width
// 100 and height 50.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) noexcept
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                 lpRect->bottom - lpRect->top, bRepaint);
}
// A null pWndInsertAfter becomes a null handle, which is HWND_TOP, so the window goes to the top
// unless nFlags holds SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) noexcept
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}
// Returns whether the window was visible before, not whether the call worked.
BOOL CWnd::ShowWindow(int nCmdShow) noexcept { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::BringWindowToTop() noexcept { return ::BringWindowToTop(m_hWnd); }

void CWnd::CenterWindow(CWnd* pAlternateOwner) noexcept
{
    // Centre on the owner (or the given window) when it is visible, else on
    // the work area, and keep the window on the screen.
    HWND hWndCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd
                      : (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd)
                                                : ::GetWindow(m_hWnd, GW_OWNER);
    RECT rcDlg, rcArea, rcCenter;
    ::GetWindowRect(m_hWnd, &rcDlg);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
    // SetWindowPos places a child in its parent's client coordinates, so all three rectangles are
    // brought into that system here. The limits then become the parent's client area instead of
    // the work area.
    if (GetStyle() & WS_CHILD) {
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
        ::MapWindowPoints(nullptr, hWndParent, (LPPOINT)&rcDlg, 2);
    } else if (hWndCenter != nullptr && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter)) {
        ::GetWindowRect(hWndCenter, &rcCenter);
    } else {
        // No owner, or one that is hidden or minimised, gives no useful centre, so the middle of
        // the work area is taken.
        rcCenter = rcArea;
    }
    int w = rcDlg.right - rcDlg.left, h = rcDlg.bottom - rcDlg.top;
    // Midpoint less half the size: a centre rectangle from 100 to 900 and a width of 300 give 500
    // - 150 = 350.
    int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
    // The far edge is corrected first and the near edge last, so a window too large for the area
    // keeps its top left corner in view. Area 0 to 800 and width 1000: x is -100, then -200, then
    // 0.
    if (x + w > rcArea.right) x = rcArea.right - w;
    if (x < rcArea.left) x = rcArea.left;
    if (y + h > rcArea.bottom) y = rcArea.bottom - h;
    if (y < rcArea.top) y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows a client rectangle in place to the window rectangle that would enclose it, using the
// window's current styles. No room is added for a menu. With adjustBorder the sunken client edge
// is left out of the sum.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) noexcept
{
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == adjustBorder)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

// Moves a child to lpRect, given in the parent's client coordinates. The old rectangle is mapped
// to the same system first, so a window already in place is left alone and causes no repaint.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) noexcept
{
    HWND hWndParent = ::GetParent(hWnd);
    RECT rcOld;
    ::GetWindowRect(hWnd, &rcOld);
    ::MapWindowPoints(nullptr, hWndParent, (LPPOINT)&rcOld, 2);
    if (::EqualRect(&rcOld, lpRect))
        return;
    // DeferWindowPos may return a different handle, so the result must go back into the record for
    // the next window. With no batch open, the window is moved at once.
    if (lpLayout->hDWP != nullptr)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                          lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                          SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

// Lays out the bars around the edges and gives what remains to one window. The same record goes to
// the bars one after another in z-order, so a bar that cuts its strip off layout.rect leaves a
// smaller area for those after it.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag,
                          LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch) noexcept
{
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // Eight is only a starting size; the system enlarges the batch when more windows are added. A
    // query opens no batch.
    layout.hDWP = nFlag != reposQuery ? ::BeginDeferWindowPos(8) : nullptr;

    HWND hWndLeftOver = nullptr;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        UINT nIDC = (UINT)::GetDlgCtrlID(hWndChild);
        // The leftover ID is tested before the range, so that window is not asked to act as a bar
        // even if its ID lies between nIDFirst and nIDLast.
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hWndChild) != nullptr)
            ::SendMessageA(hWndChild, 0x0361 /* WM_SIZEPARENT */, 0, (LPARAM)&layout);
    }
    // A query reports the remaining area and returns before the leftover window is touched.
    if (nFlag == reposQuery) {
        if (lpRectParam != nullptr)
            *lpRectParam = layout.rect;
        return;
    }
    if (nIDLeftOver != 0 && hWndLeftOver != nullptr) {
        CWnd* pLeftOver = FromHandle(hWndLeftOver);
        // With reposExtra, lpRectParam holds four margins and not a rectangle: (0,30,400,300) with
        // margins of 2 becomes (2,32,398,298).
        if (nFlag == reposExtra && lpRectParam != nullptr) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        // The remaining area is meant for the window's client part, so it is widened by the
        // borders before the move.
        pLeftOver->CalcWindowRect(&layout.rect);
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    // Carries out the collected moves together, which spares the repaints between single moves.
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
}

// ---- painting ----
void CWnd::Invalidate(BOOL bErase) noexcept { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) noexcept { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) noexcept { ::ValidateRect(m_hWnd, lpRect); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) noexcept
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}
void CWnd::UpdateWindow() noexcept { ::UpdateWindow(m_hWnd); }
// Switching drawing back on does not repaint what changed meanwhile; the caller has to invalidate
// the window.
void CWnd::SetRedraw(BOOL bRedraw) noexcept { ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0); }

// ---- input, timers, scrolling ----
CWnd* CWnd::SetCapture() noexcept { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() noexcept { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetFocus() noexcept { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() noexcept { return FromHandle(::GetFocus()); }
// With a null lpfnTimer the ticks arrive as WM_TIMER and can be handled in OnTimer; otherwise the
// system calls the function instead.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse,
                        void (CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) noexcept
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) noexcept { return ::KillTimer(m_hWnd, nIDEvent); }
int CWnd::GetScrollPos(int nBar) const noexcept { return ::GetScrollPos(m_hWnd, nBar); }
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) noexcept { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) noexcept
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) noexcept
{
    // The API refuses a structure with a wrong size, so it is filled in here. fMask stays the
    // caller's task, whereas GetScrollInfo sets both.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // The API returns the scroll position, where 0 is an ordinary value, so its result is not used
    // as a success flag.
    return TRUE;
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const noexcept
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) noexcept
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

void CWnd::DrawMenuBar() noexcept { ::DrawMenuBar(m_hWnd); }
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) noexcept
{
    // Returns the icon used before, which may be null. The window does not take ownership, so the
    // new icon must outlive its use.
    return (HICON)::SendMessageA(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}
