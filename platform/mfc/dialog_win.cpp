// CDialog: modeless creation and the modal loop of the framework.
#include "mfc_private_win.h"
#include "mfc/dialog_win.h"

// Runs a dialog either modelessly or in a modal loop that the framework pumps itself, so idle work
// and pre-translation go on while it is open. DoModal finds the template, disables the owner,
// creates the window and, unless OnInitDialog has ended the dialog by then, enters RunModalLoop.
// EndDialog, reached from OnOK, OnCancel or a failed OnInitDialog, stores m_nModalResult and
// clears m_bContinueModal, and the loop tests that flag after each message it pumps. Both members
// must be reset before the window is created, because OnInitDialog runs during creation.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) noexcept
    : m_pParentWnd(pParentWnd), m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) noexcept
    : m_pParentWnd(pParentWnd), m_lpszTemplateName(lpszTemplateName)
{
}

CDialog::~CDialog() noexcept
{
    // The window is destroyed only if its handle still maps to this object, so one that has passed
    // to another object is left alone.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

// ---- modeless ----
BOOL CDialog::CreateFromTemplate(LPCTSTR lpszTemplateName, LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd) noexcept
{
    // This module serves templates handed in from memory; a named template replaces it with the
    // module where its resource was found.
    HINSTANCE hInst = AfxGetResourceHandle();
    if (lpszTemplateName != nullptr) {
        HGLOBAL hTemplate = AfxLoadDialogTemplate(lpszTemplateName, &hInst);
        lpTemplate = hTemplate != nullptr ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : nullptr;
    }
    if (lpTemplate == nullptr)
        return FALSE;
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_nModalResult = -1;
    m_bContinueModal = TRUE;   // EndDialog in OnInitDialog clears it
    return AfxCreateDlgIndirect(this, lpTemplate, pParentWnd->GetSafeHwnd(), hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) noexcept
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) noexcept
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(lpszTemplateName, nullptr, pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) noexcept
{
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(nullptr, lpDialogTemplate, pParentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) noexcept
{
    m_lpDialogTemplate = lpDialogTemplate;
    // DoModal prefers a name to a template in memory, so a name left over here would win over
    // lpDialogTemplate.
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

// ---- modal ----
HWND CDialog::PreModal() noexcept
{
    // With a view inside a frame as parent, the climb below ends at the frame, which is the window
    // DoModal has to disable.
    HWND hWnd = m_pParentWnd->GetSafeHwnd();
    if (hWnd == nullptr) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain->GetSafeHwnd();
    }
    // The owner is always a top-level window.
    while (hWnd != nullptr && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

INT_PTR CDialog::DoModal() noexcept
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    if (m_lpszTemplateName != nullptr) {
        HGLOBAL hTemplate = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
        lpTemplate = hTemplate != nullptr ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : nullptr;
    }
    if (lpTemplate == nullptr)
        return -1;

    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    // An owner that is disabled already, for instance by an outer modal dialog, is not enabled
    // again at the end.
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    m_nModalResult = -1;
    m_bContinueModal = TRUE;
    if (AfxCreateDlgIndirect(this, lpTemplate, hWndParent, hInst)) {
        // RunModalLoop sets m_bContinueModal again, so without this test a dialog ended in
        // OnInitDialog would stay open.
        if (m_bContinueModal) {
            DWORD dwFlags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG)
                dwFlags |= MLF_NOIDLEMSG;
            RunModalLoop(dwFlags);
        }
        if (m_hWnd != nullptr)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The owner is enabled before the dialog is destroyed; with a disabled owner Windows would
    // activate some other window, perhaps one of another program.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    return m_nModalResult;
}

int CDialog::RunModalLoop(DWORD dwFlags) noexcept
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_bInModalLoop = TRUE;
    m_bContinueModal = TRUE;
    CWinThread* pThread = AfxGetThread();
    MSG msg;
    for (;;) {
        // Idle: show the dialog, tell the owner, let the dialog's own idle
        // handlers (WM_KICKIDLE) run until they have nothing more to do.
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // lIdleCount is 0 only on the first pass of an idle spell, so the owner is told once.
            // If WM_KICKIDLE returns nonzero for counts 0 and 1 and zero for 2, the dialog gets
            // three kicks and the owner one WM_ENTERIDLE.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)m_hWnd);
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            // The thread's pump: its pre-translation walks from the target
            // window up (tool tips inside the dialog rely on it).
            if (!AfxPumpMessage()) {
                AfxPostQuitMessage(0);   // the outer loop must see the quit too
                m_bInModalLoop = FALSE;
                return -1;
            }
            const MSG& cur = pThread != nullptr ? pThread->m_msgCur : AfxGetThreadState().msgCur;
            // A steady stream of messages can keep the idle branch from running, so these messages
            // show the dialog at once.
            if (bShowIdle && (cur.message == 0x0118 || cur.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal()) {
                m_bInModalLoop = FALSE;
                return m_nModalResult;
            }
            MSG copy = cur;
            if (pThread == nullptr || pThread->IsIdleMessage(&copy)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

void CDialog::EndModalLoop(int nResult) noexcept
{
    m_nModalResult = nResult;
    // A second call replaces the result but posts no further message.
    if (m_bContinueModal) {
        m_bContinueModal = FALSE;
        PostMessage(WM_NULL);   // wakes the loop up
    }
}

void CDialog::EndDialog(int nResult) noexcept
{
    EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() noexcept
{
    // A failed transfer to the controls ends the dialog with -1, which DoModal returns without
    // running its loop.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() noexcept
{
    // A failed validation keeps the dialog open on the failing field.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() noexcept
{
    // There is no UpdateData here, so what was typed is not copied to the members.
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) noexcept
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Keyboard and mouse input of the dialog and its controls: tab order,
    // default button, Escape.
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        && (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    // A nonzero result means the message has been dealt with, so the pump must not dispatch it
    // again.
    return ::IsDialogMessageW(m_hWnd, pMsg);
}
