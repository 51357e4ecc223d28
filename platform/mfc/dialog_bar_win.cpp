// CDialogBar: a control bar made from a dialog template. Its controls'
// notifications go on to the frame (CControlBar), and the frame's update
// handlers enable and check them at idle time.
#include "mfc_private_win.h"
#include "mfc/control_bars_win.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() noexcept
{
    SetBorders(0, 0, 0, 0);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) noexcept
{
    return Create(pParentWnd, MAKEINTRESOURCEA(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) noexcept
{
    if (pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    HINSTANCE hInst = nullptr;
    HGLOBAL hTemplate = AfxLoadDialogTemplate(lpszTemplateName, &hInst);
    if (hTemplate == nullptr)
        return FALSE;
    const BYTE* bytes = (const BYTE*)::LockResource(hTemplate);
    DWORD size = ::SizeofResource(hInst, ::FindResourceA(hInst, lpszTemplateName, (LPCSTR)RT_DIALOG));
    if (bytes == nullptr || size < sizeof(DLGTEMPLATE))
        return FALSE;
    std::vector<BYTE> copy;
    try {
        copy.assign(bytes, bytes + size);
    } catch (...) {
        return FALSE;
    }
    // Whatever the template says, the bar is a borderless child, visible when asked.
    bool extended = copy[2] == 0xFF && copy[3] == 0xFF;   // DLGTEMPLATEEX
    if (extended && size < 16)
        return FALSE;
    DWORD* pStyle = (DWORD*)(copy.data() + (extended ? 12 : 0));
    *pStyle = (*pStyle & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE |
                           WS_BORDER | WS_DLGFRAME))
              | WS_CHILD | (nStyle & WS_VISIBLE);

    m_dwStyle = nStyle & CBRS_ALL;
    if (!AfxCreateDlgIndirect(this, (LPCDLGTEMPLATE)copy.data(), pParentWnd->m_hWnd, hInst))
        return FALSE;
    SetDlgCtrlID((int)nID);
    CRect rect;
    GetWindowRect(&rect);
    m_sizeDefault = rect.Size();
    // The borders of the bar style take part of the window.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept
{
    if (bStretch)
        return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) noexcept
{
    // Only push buttons without a handler are disabled: lists, sliders and
    // edits work by their notifications, which need no command handler.
    for (HWND hWnd = ::GetTopWindow(m_hWnd); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = (UINT)::GetDlgCtrlID(hWnd);
        if (state.m_nID == 0 || state.m_nID == (UINT)-1)
            continue;
        state.m_pOther = CWnd::FromHandle(hWnd);
        char cls[16] = "";
        ::GetClassNameA(hWnd, cls, (int)sizeof cls);
        UINT type = (UINT)(::GetWindowLongA(hWnd, GWL_STYLE) & 0x0F);
        BOOL bPushButton = lstrcmpiA(cls, "Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
        state.DoUpdate(pTarget, bDisableIfNoHndler && bPushButton);
    }
}

BOOL CDialogBar::PreTranslateMessage(MSG* pMsg) noexcept
{
    if (CControlBar::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && ::IsChild(m_hWnd, pMsg->hwnd))
        return ::IsDialogMessageW(m_hWnd, pMsg);
    return FALSE;
}
