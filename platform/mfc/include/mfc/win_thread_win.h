// CWinThread: a thread with the framework's message loop, idle processing
// and pre-translation; the application object is one.
#pragma once

#include "mfc/wnd_win.h"

class MFC_API CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() noexcept;
    ~CWinThread() noexcept override;

    // Starts the thread, which runs InitInstance, then Run, then
    // ExitInstance. The system raises a small stack size to its minimum.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr) noexcept;
    DWORD SuspendThread() noexcept;
    DWORD ResumeThread() noexcept;
    BOOL SetThreadPriority(int nPriority) noexcept;
    int GetThreadPriority() noexcept;
    operator HANDLE() const noexcept { return m_hThread; }

    // ---- attributes ----
    CWnd* m_pMainWnd = nullptr;     // borrowed: the thread's main window
    CWnd* m_pActiveWnd = nullptr;   // borrowed
    BOOL m_bAutoDelete = TRUE;      // the object deletes itself when its thread ends
    HANDLE m_hThread = nullptr;     // owned; closed by the destructor
    DWORD m_nThreadID = 0;
    MSG m_msgCur{};

    // ---- overridables ----
    virtual BOOL InitInstance() noexcept;
    virtual int Run() noexcept;
    virtual BOOL PreTranslateMessage(MSG* pMsg) noexcept;
    virtual BOOL PumpMessage() noexcept;
    virtual BOOL OnIdle(LONG lCount) noexcept;
    virtual BOOL IsIdleMessage(MSG* pMsg) noexcept;
    virtual int ExitInstance() noexcept;
    virtual CWnd* GetMainWnd() noexcept;
    virtual void Delete() noexcept;

    // The thread procedure behind CreateThread.
    static unsigned __stdcall ThreadEntry(void* pParam) noexcept;

private:
    POINT m_ptCursorLast{ -1, -1 };
    UINT m_nMsgLast = 0;
};

MFC_API CWinThread* AfxGetThread() noexcept;
MFC_API void AfxPostQuitMessage(int nExitCode) noexcept;
// Takes one message from the queue through the thread's PumpMessage (with
// its pre-translation); FALSE on WM_QUIT.
MFC_API BOOL AfxPumpMessage() noexcept;
// Functions run at idle time to free temporary objects (temporary menus,
// device contexts and GDI objects of the handle maps).
MFC_API void AfxAddIdleCleanup(void (*pfnCleanup)() noexcept) noexcept;
