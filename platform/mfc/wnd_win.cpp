// CWnd: creation, subclassing, message dispatch through the maps, command and
// notification routing, and reflection of notifications to the controls.
#include "mfc_private_win.h"
#include "utf8names/utf8_names.h"

#include <mutex>
#include <set>
#include <string>

// Carries a window from creation to destruction and routes its messages in between. CreateEx and
// SubclassWindow bind the object to a handle and put AfxWndProc in front of the window's own
// procedure, which is kept for the default handling. WindowProc then asks OnWndMsg, which searches
// the message maps and offers commands and notifications to the sending control before routing
// them through OnCmdMsg. Default and the reflection calls read the thread's lastSentMsg, so they
// belong inside a dispatch. OnNcDestroy undoes the binding and ends with PostNcDestroy, after
// which the object may be gone.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

static AfxMenuItemHooks g_menuHooks{ nullptr, nullptr };

// Replaces both callbacks for all windows of the process. A null callback leaves its message to
// the default in OnDrawItem or OnMeasureItem.
void AfxSetMenuItemHooks(const AfxMenuItemHooks& hooks) noexcept
{
    g_menuHooks = hooks;
}

CWnd::~CWnd() noexcept
{
    // Only the object in the permanent map owns its window; temporary and borrowed wrappers must
    // leave it alone. The map is per thread, so the object has to be deleted on the thread it was
    // attached on. The derived parts are already gone here, so virtual calls made during the
    // destruction end in CWnd's own versions.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

HWND CWnd::GetSafeHwnd() const noexcept
{
    // Callers ask a possibly null pointer; the target is built with
    // -fno-delete-null-pointer-checks so this test stays.
    return this == nullptr ? nullptr : m_hWnd;
}

WNDPROC* CWnd::GetSuperWndProcAddr() noexcept
{
    // Hands out the address and not the value, so that the creation hook and SubclassWindow can
    // store the replaced procedure through it.
    return &m_pfnSuper;
}

// ---- creation ----
static const char kDefaultWndClass[] = "AfxWnd";

// Last chance to change the creation data: CreateEx takes its values from cs after this call.
// FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) noexcept
{
    if (cs.lpszClass == nullptr) {
        WNDCLASSW wc{};
        // The class is registered on first use only, because registering the same name again would
        // fail.
        if (!::GetClassInfoW(AfxGetInstanceHandle(), L"AfxWnd", &wc)) {
            wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
            // A plain default procedure. The creation hook puts AfxWndProc in front of it for each
            // window, and this one becomes the saved procedure that default handling calls.
            wc.lpfnWndProc = ::DefWindowProcW;
            wc.hInstance = AfxGetInstanceHandle();
            wc.hCursor = ::LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
            wc.lpszClassName = L"AfxWnd";
            ::RegisterClassW(&wc);
        }
        cs.lpszClass = kDefaultWndClass;
    }
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) noexcept
{
    // WS_CHILD is forced because CreateWindowExW reads the menu argument as a control ID only for
    // child windows.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) noexcept
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

// Both other creation calls end here. When creation fails after the first test, PostNcDestroy
// runs, directly or through OnNcDestroy, so an object that deletes itself there must not be
// touched once FALSE comes back.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) noexcept
{
    // An object that already has a window is refused without PostNcDestroy, since it is still in
    // use.
    if (m_hWnd != nullptr)
        return FALSE;
    CREATESTRUCTA cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The texts are UTF-8; the class name may be an atom.
    std::wstring className, windowName;
    // Both texts are converted before the hook is set, so running out of memory leaves no hook
    // waiting for a window.
    try {
        if (cs.lpszClass != nullptr && !IS_INTRESOURCE(cs.lpszClass))
            className = Utf8ToWide(cs.lpszClass);
        if (cs.lpszName != nullptr)
            windowName = Utf8ToWide(cs.lpszName);
    } catch (const std::bad_alloc&) {
        PostNcDestroy();
        return FALSE;
    }
    // An atom is a small number in place of a pointer, below 0x10000. It is passed on unchanged,
    // as reading it as text would access an invalid address.
    LPCWSTR lpszClass = cs.lpszClass != nullptr && !IS_INTRESOURCE(cs.lpszClass) ? className.c_str()
                                                                                 : (LPCWSTR)cs.lpszClass;
    // The hook attaches this object from within CreateWindowExW, before the window's first
    // messages, so WM_NCCREATE and WM_CREATE already reach the object's handlers.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, lpszClass, cs.lpszName != nullptr ? windowName.c_str() : nullptr,
                                  cs.style, cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                  cs.lpCreateParams);
    // The hook never ran: no window, and no WM_NCDESTROY to clean up after us.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // A failed creation may have destroyed (and deleted) this object already.
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow() noexcept
{
    if (m_hWnd == nullptr)
        return FALSE;
    if (FromHandlePermanent(m_hWnd) == this)
        return ::DestroyWindow(m_hWnd);   // OnNcDestroy detaches; this may be gone afterwards
    // Not the permanent object, so no OnNcDestroy clears this wrapper's handle. That is done by
    // hand below, provided it still holds the same one.
    HWND hWnd = m_hWnd;
    BOOL result = ::DestroyWindow(hWnd);
    if (m_hWnd == hWnd)
        m_hWnd = nullptr;
    return result;
}

// The last call an object gets, after its window is gone or when none could be made. A class whose
// objects live on the heap can override it to delete itself.
void CWnd::PostNcDestroy() noexcept {}

// Runs with m_hWnd already set but before AfxWndProc is installed, both in the creation hook and
// in SubclassWindow.
void CWnd::PreSubclassWindow() noexcept {}

BOOL CWnd::SubclassWindow(HWND hWnd) noexcept
{
    // Refuses a dead handle, a window that already has a permanent object on this thread, and,
    // through Attach, an object that already has a window.
    if (!::IsWindow(hWnd) || FromHandlePermanent(hWnd) != nullptr || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    // Null means AfxWndProc was already in place; saving it as the window's own procedure would
    // make default handling call itself. The copy in the window property lets AfxWndProc go on
    // forwarding messages once the object has let go.
    if (WNDPROC old = AfxInstallWndProc(hWnd)) {
        *GetSuperWndProcAddr() = old;
        ::SetPropA(hWnd, kSuperProcProperty, (HANDLE)old);
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) noexcept
{
    // A null parent gives a null handle, GetDlgItem then finds nothing, and the result is FALSE.
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() noexcept
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The procedure and the property are put back while m_hWnd is still set; Detach then clears it
    // and returns the handle. The window lives on without the object.
    WNDPROC* ppSuper = GetSuperWndProcAddr();
    if (*ppSuper != nullptr) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*ppSuper);
        ::RemovePropA(m_hWnd, kSuperProcProperty);
        *ppSuper = nullptr;
    }
    return Detach();
}

// ---- dispatch ----
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    LRESULT lResult = 0;
    // FALSE means nobody took the message, and only then does the window's own procedure see it.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    return AfxCallWideProc(*GetSuperWndProcAddr(), m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() noexcept
{
    // The message is taken from the record and not from the handler's arguments. Its values are
    // copied into the call, so nested messages that overwrite the record cannot change them.
    const MSG& m = AfxGetThreadState().lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Runs one map entry. *pResult is written only if the entry reports the message as handled, so a
// refusal leaves the caller's value alone.
static BOOL CallEntry(CWnd* pWnd, const AFX_MSGMAP_ENTRY* e, UINT message, WPARAM wParam,
                      LPARAM lParam, void* pExtra, LRESULT* pResult) noexcept
{
    AFX_MSGCALL call = { message, wParam, lParam, pExtra, 0 };
    BOOL handled = e->pfn(pWnd, call);
    if (handled && pResult != nullptr)
        *pResult = call.result;
    return handled;
}

// Returns TRUE when the message has been dealt with and *pResult, if asked for, holds the answer;
// FALSE sends WindowProc on to the default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        // A notification without a header or a sender cannot be reflected or routed, so it goes to
        // the default.
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // Every colour request goes to one WM_CTLCOLOR entry; without one the
        // control may answer it itself (reflection), else the default.
        AFX_CTLCOLOR ctl = { (HWND)lParam, (HDC)wParam, message - WM_CTLCOLORMSGBOX };
        // The colour messages are numbered in a row, so the distance from the first is the control
        // type: WM_CTLCOLORSTATIC, 0x138, less 0x132 gives 6, CTLCOLOR_STATIC. The map is searched
        // for WM_CTLCOLOR, but the entry still receives the original message number.
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), WM_CTLCOLOR, 0, 0);
        if (e != nullptr) {
            if (!CallEntry(this, e, message, wParam, lParam, &ctl, &lResult))
                return FALSE;
        } else {
            lResult = (LRESULT)OnCtlColor(nullptr, FromHandle(ctl.hWnd), ctl.nCtlType);
        }
    } else if (message == WM_REFLECT_BASE + WM_CTLCOLOR) {
        // lParam is here the address of the AFX_CTLCOLOR that ReflectChildNotify built, and it is
        // handed on as the extra data.
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message, 0, 0);
        if (e == nullptr || !CallEntry(this, e, message, wParam, lParam, (void*)lParam, &lResult))
            return FALSE;
    } else {
        // A map entry comes first; the cases after it apply only when the class has none for this
        // message.
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message, 0, 0);
        if (e != nullptr) {
            if (!CallEntry(this, e, message, wParam, lParam, nullptr, &lResult))
                return FALSE;
        } else if (message == WM_DRAWITEM) {
            OnDrawItem((int)wParam, (LPDRAWITEMSTRUCT)lParam);
            // Always reported as handled: OnDrawItem calls Default() itself when nobody draws, so
            // returning FALSE would run the default twice.
            lResult = TRUE;
        } else if (message == WM_MEASUREITEM) {
            OnMeasureItem((int)wParam, (LPMEASUREITEMSTRUCT)lParam);
            // Handled in the same way, as OnMeasureItem also calls Default() itself.
            lResult = TRUE;
        } else if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam != 0) {
            // A nonzero lParam is the handle of a scroll bar control, which may handle the message
            // itself. The window's own scroll bars send 0 and go to the default.
            if (!ReflectLastMsg((HWND)lParam, &lResult))
                return FALSE;
        } else {
            return FALSE;
        }
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

// Tool bars send their buttons' commands as control notifications; like menu
// items and accelerators they must not run while their command is disabled.
static BOOL IsToolBarWindow(HWND hWnd) noexcept
{
    char name[32] = "";
    ::GetClassNameA(hWnd, name, (int)sizeof name);
    // Window class names ignore case, so the comparison does too. A name cut off by the buffer is
    // longer than the tool bar's and cannot match.
    return lstrcmpiA(name, TOOLBARCLASSNAMEA) == 0;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) noexcept
{
    // The low word is the ID and the high word the notification code: wParam 0x00010064 is ID 100
    // with code 1. Menus and accelerators send no control handle.
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl != nullptr) {
        // Values being set by UpdateData must not look like user input.
        if (AfxGetThreadState().hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        // The control gets its own notification first and may keep it.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
    }
    if (hWndCtrl == nullptr || IsToolBarWindow(hWndCtrl)) {
        if (nID == 0)
            return FALSE;
        // Undo, redo and the like rely on this: a command whose update
        // handler disables it is not routed at all.
        CTestCmdUI state;
        // The update handlers are asked now, as the state shown on screen may be out of date. A
        // disabled command returns TRUE: it counts as handled, so the default does not see it
        // either.
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // Menus send code 0 and accelerators 1; both become CN_COMMAND, so one map entry serves
        // menu, key and tool bar.
        nCode = CN_COMMAND;
    } else if (nID == 0) {
        return FALSE;
    }
    // Notifications from other controls get here with their own code and without the enabled test.
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) noexcept
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    // During UpdateData the notification is swallowed and *pResult keeps the caller's value.
    if (AfxGetThreadState().hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(pNMHDR->hwndFrom, pResult))
        return TRUE;
    AFX_NOTIFY notify = { pResult, pNMHDR };
    // The high word marks this as a notification, so its code cannot be mistaken for a command's.
    // NM_CLICK, -2, becomes 0x004EFFFE.
    return OnCmdMsg((UINT)pNMHDR->idFrom, (int)MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

// ---- reflection ----
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) noexcept
{
    // Only a control with a permanent object on this thread can have handlers to reflect to, so no
    // temporary object is made for others.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd != nullptr && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) noexcept
{
    // The record still holds the parent's message, because reflection is a direct call and not a
    // new SendMessage.
    const MSG& m = AfxGetThreadState().lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Offers the parent's message to the control's own map. FALSE lets the parent carry on with it.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // The shifted number keeps a reflected message apart from the same message sent to the
        // control itself.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // The qualified call keeps to the basic map search and bypasses any override that would
        // route further. The ID is 0 because the control is already known.
        if (CCmdTarget::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult != nullptr)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        AFX_NOTIFY notify = { pResult, pNMHDR };
        return CCmdTarget::OnCmdMsg(0, (int)MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY),
                                    &notify, nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            // Lives on the stack, which is enough because OnWndMsg finishes with it before
            // returning.
            AFX_CTLCOLOR ctl = { (HWND)lParam, (HDC)wParam, message - WM_CTLCOLORMSGBOX };
            return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
        }
        return FALSE;
    }
}

// ---- default handlers that reflect ----
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // The control's brush is used only if it handled the request; otherwise the parent's default
    // procedure chooses one.
    if (pWnd != nullptr && pWnd->SendChildNotifyLastMsg(&lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item hwndItem is a menu handle and not a window, so there is no control to
    // reflect to and the hook is asked instead.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        if (g_menuHooks.pfnDrawItem != nullptr && g_menuHooks.pfnDrawItem(lpDrawItemStruct))
            return;
    } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        if (g_menuHooks.pfnMeasureItem != nullptr && g_menuHooks.pfnMeasureItem(m_hWnd, lpMeasureItemStruct))
            return;
    } else {
        // WM_MEASUREITEM names its control by ID only, so the window has to be looked up. A
        // control not yet attached to an object falls through to the default.
        HWND hWndChild = ::GetDlgItem(m_hWnd, (int)lpMeasureItemStruct->CtlID);
        if (hWndChild != nullptr && ReflectLastMsg(hWndChild))
            return;
    }
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A null pScrollBar means the window's own scroll bar, so there is no control to ask.
    if (pScrollBar != nullptr && ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnNcDestroy()
{
    AfxOnWndNcDestroy(this);
    // The window's own procedure gets WM_NCDESTROY; then it gets back its
    // procedure and the object lets go of the handle.
    WNDPROC current = (WNDPROC)::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC);
    // Must come before Detach, since DefWindowProc passes m_hWnd on.
    Default();
    // If the procedure changed during the default handling, someone else has already replaced it,
    // and that choice is left standing.
    if ((WNDPROC)::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == current) {
        WNDPROC super = *GetSuperWndProcAddr();
        if (super != nullptr)
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)super);
    }
    ::RemovePropA(m_hWnd, kSuperProcProperty);
    // The map entry must go before PostNcDestroy, which may delete the object; otherwise the map
    // would keep a dead pointer.
    Detach();
    // Nothing may touch the object after this call.
    PostNcDestroy();
}

// ---- pre-translation ----
BOOL CWnd::PreTranslateMessage(MSG*) noexcept
{
    // FALSE lets the message continue to normal translation and dispatch.
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) noexcept
{
    // Goes from the target window upwards, so the innermost object is asked first, and windows
    // without a permanent object are skipped.
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // Tested after the window has had its turn, so hWndStop itself is still asked. If it is
        // not on the way up, the walk ends where the parents do.
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// ---- window classes ----
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) noexcept
{
    static std::mutex lock;
    static std::set<std::string> names;   // the returned texts live as long as the process
    char name[128];
    HINSTANCE hInst = AfxGetInstanceHandle();
    // The name is built from all the parameters, so equal requests share one class and different
    // ones cannot collide. A style of CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW appears as "b".
    wsprintfA(name, "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
              (void*)hbrBackground, (void*)hIcon);
    std::lock_guard<std::mutex> guard(lock);
    try {
        // A repeated name yields the text already stored. Elements of a set do not move when
        // others are added, so pointers returned earlier stay valid.
        const std::string& stored = *names.insert(name).first;
        const std::wstring wideName = Utf8ToWide(stored);
        WNDCLASSW wc{};
        // The system is asked, not the set: a name whose registration failed stays in the set, and
        // a later call tries again.
        if (!::GetClassInfoW(hInst, wideName.c_str(), &wc)) {
            wc.style = nClassStyle;
            wc.lpfnWndProc = ::DefWindowProcW;
            wc.hInstance = hInst;
            wc.hIcon = hIcon;
            wc.hCursor = hCursor;
            wc.hbrBackground = hbrBackground;
            wc.lpszClassName = wideName.c_str();
            if (!::RegisterClassW(&wc))
                return nullptr;
        }
        return stored.c_str();
    } catch (...) {
        return nullptr;
    }
}
