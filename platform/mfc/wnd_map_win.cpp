// The per-thread handle maps, the creation hook that attaches an object to
// any window class, and the window procedure every such window runs through.
#include "mfc_private_win.h"
#include "thread_slots_win.h"

const char kSuperProcProperty[] = "MfcSuperWndProc";

AfxThreadState& AfxGetThreadState() noexcept
{
    static AfxThreadSlot<AfxThreadState> slot([]() -> void* { return new AfxThreadState; });
    return AfxThreadObject(slot);
}

// ---- handle maps ----
CWnd* CWnd::FromHandlePermanent(HWND hWnd) noexcept
{
    if (hWnd == nullptr)
        return nullptr;
    auto& map = AfxGetThreadState().permanentWnds;
    auto it = map.find(hWnd);
    return it != map.end() ? it->second : nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) noexcept
{
    if (hWnd == nullptr)
        return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    auto& temp = AfxGetThreadState().temporaryWnds;
    auto it = temp.find(hWnd);
    if (it != temp.end())
        return it->second;
    CWnd* p = new (std::nothrow) CWnd;
    if (p == nullptr)
        return nullptr;
    p->m_hWnd = hWnd;
    temp.emplace(hWnd, p);
    return p;
}

void CWnd::DeleteTempMap() noexcept
{
    auto& temp = AfxGetThreadState().temporaryWnds;
    for (auto& entry : temp) {
        entry.second->m_hWnd = nullptr;   // borrowed handle: never destroyed here
        delete entry.second;
    }
    temp.clear();
}

BOOL CWnd::Attach(HWND hWndNew) noexcept
{
    if (hWndNew == nullptr || m_hWnd != nullptr)
        return FALSE;
    auto& st = AfxGetThreadState();
    // A temporary object for the same handle must not outlive the permanent one's arrival.
    auto it = st.temporaryWnds.find(hWndNew);
    if (it != st.temporaryWnds.end()) {
        it->second->m_hWnd = nullptr;
        delete it->second;
        st.temporaryWnds.erase(it);
    }
    st.permanentWnds[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() noexcept
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        auto& map = AfxGetThreadState().permanentWnds;
        auto it = map.find(hWnd);
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

// ---- creation hook ----
static LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AfxThreadState& st = AfxGetThreadState();
    if (code != HCBT_CREATEWND || st.pWndInit == nullptr)
        return ::CallNextHookEx(st.hHookCbt, code, wParam, lParam);

    HWND hWnd = (HWND)wParam;
    CWnd* pWnd = st.pWndInit;
    st.pWndInit = nullptr;   // only the first window: its children are created later
    pWnd->Attach(hWnd);
    pWnd->PreSubclassWindow();
    WNDPROC* ppSuper = pWnd->GetSuperWndProcAddr();
    if (WNDPROC old = AfxInstallWndProc(hWnd)) {
        *ppSuper = old;
        ::SetPropA(hWnd, kSuperProcProperty, (HANDLE)old);
    }
    return ::CallNextHookEx(st.hHookCbt, code, wParam, lParam);
}

WNDPROC AfxInstallWndProc(HWND hWnd) noexcept
{
    // A class registered with AfxWndProc by the narrow call shows it as
    // itself only to the narrow reading; to the wide one it is another
    // procedure, which would call back into the object without end.
    const bool ours = (WNDPROC)::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == &AfxWndProc
                      || (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == &AfxWndProc;
    // The wide call makes it a Unicode window: texts come whole, whatever
    // the system's code page.
    WNDPROC old = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    return ours ? nullptr : old;
}

void AfxHookWindowCreate(CWnd* pWnd) noexcept
{
    AfxThreadState& st = AfxGetThreadState();
    if (st.hHookCbt == nullptr)
        st.hHookCbt = ::SetWindowsHookExW(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
    st.pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() noexcept
{
    AfxThreadState& st = AfxGetThreadState();
    if (st.hHookCbt != nullptr) {
        ::UnhookWindowsHookEx(st.hHookCbt);
        st.hHookCbt = nullptr;
    }
    if (st.pWndInit != nullptr) {
        st.pWndInit = nullptr;
        return FALSE;   // the window was never created
    }
    return TRUE;
}

// ---- the window procedure ----
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept
{
    AfxThreadState& st = AfxGetThreadState();
    MSG saved = st.lastSentMsg;
    st.lastSentMsg.hwnd = hWnd;
    st.lastSentMsg.message = nMsg;
    st.lastSentMsg.wParam = wParam;
    st.lastSentMsg.lParam = lParam;
    st.lastSentMsg.time = (DWORD)::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    st.lastSentMsg.pt.x = (int)(short)LOWORD(pos);
    st.lastSentMsg.pt.y = (int)(short)HIWORD(pos);
    LRESULT result = 0;
    if (nMsg == WM_ENTERMENULOOP || nMsg == WM_EXITMENULOOP)
        AfxMenuLoopOfWindow(hWnd, nMsg == WM_ENTERMENULOOP);
    try {
        result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (const std::exception& e) {
        AfxReportException(e.what());
    } catch (...) {
        AfxReportException(nullptr);
    }
    st.lastSentMsg = saved;
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr) {
        if (!AfxCarriesText(nMsg))
            return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
        return AfxTextsToUtf8(nMsg, wParam, lParam,
                              [&](WPARAM w, LPARAM l) { return AfxCallWndProc(pWnd, hWnd, nMsg, w, l); });
    }
    // The object let go of the window (detached or deleted): the window's own
    // procedure still gets its messages.
    WNDPROC super = (WNDPROC)::GetPropA(hWnd, kSuperProcProperty);
    if (nMsg == WM_NCDESTROY && super != nullptr) {
        ::RemovePropA(hWnd, kSuperProcProperty);
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)super);
    }
    return super != nullptr ? ::CallWindowProcW(super, hWnd, nMsg, wParam, lParam)
                            : ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

const MSG* CWnd::GetCurrentMessage() noexcept
{
    return &AfxGetThreadState().lastSentMsg;
}
