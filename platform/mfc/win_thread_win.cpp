// CWinThread: thread start and end, the message loop with idle processing
// and the pre-translation walk.
#include "mfc_private_win.h"
#include "mfc/win_thread_win.h"
#include "mfc/framework_ids.h"

#include <mutex>
#include <process.h>
#include <vector>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() noexcept = default;

CWinThread::~CWinThread() noexcept
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    AfxThreadState& st = AfxGetThreadState();
    if (st.pThread == this)
        st.pThread = nullptr;
}

CWinThread* AfxGetThread() noexcept
{
    return AfxGetThreadState().pThread;
}

void AfxPostQuitMessage(int nExitCode) noexcept
{
    ::PostQuitMessage(nExitCode);
}

BOOL AfxPumpMessage() noexcept
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr)
        return pThread->PumpMessage();
    MSG& msg = AfxGetThreadState().msgCur;
    if (!::GetMessageW(&msg, nullptr, 0, 0))
        return FALSE;
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

static std::mutex g_cleanupLock;
static std::vector<void (*)() noexcept> g_idleCleanups;

void AfxAddIdleCleanup(void (*pfnCleanup)() noexcept) noexcept
{
    std::lock_guard<std::mutex> guard(g_cleanupLock);
    try {
        g_idleCleanups.push_back(pfnCleanup);
    } catch (...) {
    }
}

void AfxOnWndNcDestroy(CWnd* pWnd) noexcept
{
    CWinThread* pThread = AfxGetThread();
    if (pThread == nullptr)
        return;
    if (pThread->m_pMainWnd == pWnd) {
        // The main window going ends the thread's message loop.
        AfxPostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    if (pThread->m_pActiveWnd == pWnd)
        pThread->m_pActiveWnd = nullptr;
}

// ---- thread start and end ----
unsigned __stdcall CWinThread::ThreadEntry(void* pParam) noexcept
{
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    AfxThreadState& st = AfxGetThreadState();
    st.pThread = pThread;
    int nResult;
    if (!pThread->InitInstance())
        nResult = pThread->ExitInstance();
    else
        nResult = pThread->Run();
    CWnd::DeleteTempMap();
    st.pThread = nullptr;
    pThread->Delete();
    return (unsigned)nResult;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize,
                              LPSECURITY_ATTRIBUTES lpSecurityAttrs) noexcept
{
    if (m_hThread != nullptr)
        return FALSE;
    // The new thread inherits the application's main window unless it has one.
    if (m_pMainWnd == nullptr && AfxGetThread() != nullptr)
        m_pMainWnd = AfxGetThread()->GetMainWnd();
    // Started suspended so that m_hThread is set before the thread can end
    // (and, with m_bAutoDelete, delete this object).
    unsigned id = 0;
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                 CREATE_SUSPENDED, &id);
    if (h == 0)
        return FALSE;
    m_hThread = (HANDLE)h;
    m_nThreadID = id;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread((HANDLE)h);
    return TRUE;
}

DWORD CWinThread::SuspendThread() noexcept { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() noexcept { return ::ResumeThread(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) noexcept { return ::SetThreadPriority(m_hThread, nPriority); }
int CWinThread::GetThreadPriority() noexcept { return ::GetThreadPriority(m_hThread); }

void CWinThread::Delete() noexcept
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CWinThread::InitInstance() noexcept
{
    return FALSE;   // a thread without a message loop of its own overrides this
}

int CWinThread::ExitInstance() noexcept
{
    return (int)m_msgCur.wParam;
}

CWnd* CWinThread::GetMainWnd() noexcept
{
    return m_pMainWnd;
}

// ---- the message loop ----
BOOL CWinThread::PreTranslateMessage(MSG* pMsg) noexcept
{
    // Every permanent window from the message's target up to the main window
    // may take the message (tool tips relay, dialogs translate keys).
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg))
        return TRUE;
    // A modeless window outside the main window still gets its accelerators.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd != nullptr && pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() noexcept
{
    if (!::GetMessageW(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    AfxGetThreadState().msgCur = m_msgCur;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) noexcept
{
    // A mouse move to the same place, a paint or a caret blink must not
    // restart idle processing: that would loop for ever.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* caret blink timer */;
}

static void SendIdleUpdate(CWnd* pWnd) noexcept
{
    AfxCallWndProc(pWnd, pWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
    pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
}

BOOL CWinThread::OnIdle(LONG lCount) noexcept
{
    if (lCount <= 0) {
        // Bars and panes update their commands' state: the main window and
        // every other frame of the thread (floating bars' frames among them).
        CWnd* pMainWnd = GetMainWnd();
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible())
            SendIdleUpdate(pMainWnd);
        // Frames inside other windows (MDI children, a bar's frame) were
        // reached through their top-level window already.
        std::vector<CWnd*> frames = AfxGetThreadState().frameWnds;
        for (CWnd* pFrame : frames) {
            if (pFrame->m_hWnd != nullptr && pFrame != pMainWnd && !(pFrame->GetStyle() & WS_CHILD)
                && pFrame->IsWindowVisible())
                SendIdleUpdate(pFrame);
        }
    } else {
        CWnd::DeleteTempMap();
        std::vector<void (*)() noexcept> cleanups;
        {
            std::lock_guard<std::mutex> guard(g_cleanupLock);
            cleanups = g_idleCleanups;
        }
        for (auto pfn : cleanups)
            pfn();
    }
    return lCount < 0;
}

int CWinThread::Run() noexcept
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}
