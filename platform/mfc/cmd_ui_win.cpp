// CCmdUI: applying a command's state to its menu item or control, and asking
// the handlers for it.
#include "mfc_private_win.h"
#include "utf8names/utf8_names.h"

// Carries a command's state from its handler to a menu item, addressed by position, or to a
// control; the menu goes first if both are set. DoUpdate sends this object through OnCmdMsg, and
// the handler calls back Enable, SetCheck, SetRadio or SetText. m_bEnableChanged tells DoUpdate
// whether the handler decided about enabling. CTestCmdUI records just the enabled state and
// touches no window.
void CCmdUI::Enable(BOOL bOn) noexcept
{
    if (m_hMenu != nullptr) {
        if (m_pSubMenu == nullptr)
            ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr) {
        // Disabling the control that has the focus would strand the keyboard.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            HWND hWndParent = ::GetParent(m_pOther->m_hWnd);
            ::SetFocus(::GetNextDlgTabItem(hWndParent, m_pOther->m_hWnd, FALSE));
        }
        ::EnableWindow(m_pOther->m_hWnd, bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) noexcept
{
    if (m_hMenu != nullptr) {
        if (m_pSubMenu == nullptr)
            ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr) {
        // Asked first because BM_SETCHECK means something only to buttons.
        if (::SendMessageA(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessageA(m_pOther->m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn) noexcept
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR lpszText) noexcept
{
    if (m_hMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return;
        UINT state = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION);
        // ModifyMenuW replaces all the item's flags, so the present check and grey state are read
        // and passed back in. The type bits and the high byte are cleared, since the item becomes
        // a plain text item.
        state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
        ::ModifyMenuW(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID,
                      Utf8ToWide(lpszText != nullptr ? lpszText : "").c_str());
    } else if (m_pOther != nullptr) {
        AfxSetWindowText(m_pOther->m_hWnd, lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) noexcept
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;   // separators and popups have no command
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    // The handler left enabling open, so it depends on whether a handler for the command exists.
    // Passing info makes the second call a query that does not run the command.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}

void CTestCmdUI::Enable(BOOL bOn) noexcept
{
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}

void CTestCmdUI::SetCheck(int) noexcept {}
void CTestCmdUI::SetRadio(BOOL) noexcept {}
void CTestCmdUI::SetText(LPCSTR) noexcept {}
