// CFrameWnd's user interface: update-UI of popup menus, fly-by prompts in
// the status bar, and titles.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"

// Keeps what a frame shows up to date: the items of a popup about to open, the status bar prompt,
// the title, the menu bar and the lock-key indicators. Prompts meet in OnSetMessageString, which
// the other methods reach by sending WM_SETMESSAGESTRING. m_nIDTracking holds the wanted prompt
// and m_nIDLastMessage the last one set; comparing them spares OnMenuSelect and OnEnterIdle a
// repeated prompt.
void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    UpdatePopupMenu(pPopupMenu->m_hMenu);
}

void CFrameWnd::UpdatePopupMenu(HMENU hMenu) noexcept
{
    CCmdUI state;
    state.m_hMenu = hMenu;
    state.m_pMenu = CMenu::FromHandle(hMenu);
    state.m_nIndexMax = (UINT)::GetMenuItemCount(hMenu);
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = ::GetMenuItemID(hMenu, (int)state.m_nIndex);
        if (state.m_nID == 0)
            continue;   // separator
        // GetMenuItemID returns -1 for an item that opens a submenu, so an ID has to be borrowed
        // from inside it. An empty submenu, or one that starts with a separator or another popup,
        // has none to lend and is left as it is.
        if (state.m_nID == (UINT)-1) {
            // A popup: its first item's handler decides, and never disables it.
            HMENU hSub = ::GetSubMenu(hMenu, (int)state.m_nIndex);
            if (hSub == nullptr)
                continue;
            state.m_nID = ::GetMenuItemID(hSub, 0);
            if (state.m_nID == 0 || state.m_nID == (UINT)-1)
                continue;
            state.m_pSubMenu = CMenu::FromHandle(hSub);
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // IDs from 0xF000 up belong to system commands, so a missing handler must not grey
            // them.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have added or removed items (the recent files).
        UINT nCount = (UINT)::GetMenuItemCount(hMenu);
        if (nCount < state.m_nIndexMax) {
            // Steps back by the number of items lost, then past items that still carry the ID just
            // handled. With 10 items, index 5 and 8 items left, the index becomes 3 and the loop
            // goes on at 4. At index 0 the unsigned value wraps, and the loop's increment brings
            // it back to 0.
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && ::GetMenuItemID(hMenu, (int)state.m_nIndex) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}

// ---- fly-by prompts ----
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // Windows reports a closed menu as flags 0xFFFF with a null menu handle; both must match.
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;   // the menu closed
        SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
        return;
    }
    // ID 0 stands for "no prompt": sent on, it clears the bar, so the text of the item selected
    // before does not linger over a separator or submenu.
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        m_nIDTracking = nItemID;   // system commands
    else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
        m_nIDTracking = 0;
    else
        m_nIDTracking = nItemID;
    if (m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd*)
{
    Default();
    // Outside a menu, for example while a dialog idles, the prompt is left alone.
    if (nWhy != MSGF_MENU || m_nIDTracking == m_nIDLastMessage)
        return;
    SetMessageText(m_nIDTracking);
}

CWnd* CFrameWnd::GetMessageBar() noexcept
{
    HWND hWndBar = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
    if (hWndBar == nullptr) {
        // An MDI child shows its prompts in its MDI frame's bar.
        CFrameWnd* pParent = GetParentFrame();
        return pParent != nullptr ? pParent->GetMessageBar() : nullptr;
    }
    return FromHandle(hWndBar);
}

// Takes part 0 of the string, the text before the first separator. ID 0 or an unknown ID gives an
// empty string, never the caller's old text.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const noexcept
{
    CString full;
    if (nID != 0 && AfxLoadString(nID, full))
        AfxExtractSubString(rMessage, full, 0);
    else
        rMessage.Empty();
}

// A text in lParam wins over the string ID in wParam; with both zero the bar is cleared. The
// result is the ID set before, which lets a sender restore it.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != nullptr) {
        CString message;
        LPCTSTR lpsz = nullptr;
        if (lParam != 0) {
            lpsz = (LPCTSTR)lParam;
        } else if (wParam != 0) {
            GetMessageString((UINT)wParam, message);
            lpsz = message;
        }
        // The status bar shows a WM_SETTEXT text in its first pane.
        pMessageBar->SetWindowText(lpsz != nullptr ? lpsz : "");
    }
    // Both IDs are recorded even without a status bar. Setting them equal also stops OnEnterIdle
    // from replacing this message at the next idle moment. A literal text arrives with wParam 0
    // and is recorded as 0.
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) noexcept
{
    SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) noexcept
{
    SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID);
}

// ---- titles and menus ----
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) noexcept
{
    // Frames without FWS_ADDTOTITLE manage their own caption, which must not be overwritten here.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != nullptr)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// With title "App", document "Doc" and m_nWindow 2, the caption is "Doc:2 - App" under
// FWS_PREFIXTITLE and "App - Doc:2" otherwise. A null name gives just "App"; m_nWindow of 0 or
// less adds no number.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) noexcept
{
    CString text;
    CString docName;
    if (lpszDocName != nullptr) {
        docName = lpszDocName;
        if (m_nWindow > 0) {
            CString number;
            number.Format(":%d", m_nWindow);
            docName += number;
        }
    }
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName != nullptr) {
            text = docName;
            text += " - ";
        }
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (lpszDocName != nullptr) {
            text += " - ";
            text += docName;
        }
    }
    // Only a change is set: setting the same text still repaints the caption.
    if (text.Compare(AfxGetWindowText(m_hWnd)) != 0)
        AfxSetWindowText(m_hWnd, text);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) noexcept
{
    if (hMenuAlt == nullptr)
        hMenuAlt = m_hMenuDefault;
    // For a child window GetMenu returns the control ID, not a menu, so children are skipped.
    // SetMenu does not destroy the menu it replaces, which keeps m_hMenuDefault usable for a later
    // switch back.
    if (hMenuAlt != nullptr && !(GetStyle() & WS_CHILD) && ::GetMenu(m_hWnd) != hMenuAlt)
        ::SetMenu(m_hWnd, hMenuAlt);
}

// ---- key indicators ----
void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int nVK = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
              : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                  : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state (lock on or off); the high bit would only
    // tell whether the key is held down.
    pCmdUI->Enable((::GetKeyState(nVK) & 1) != 0);
}
