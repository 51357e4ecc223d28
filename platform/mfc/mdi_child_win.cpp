// CMDIChildWnd: a document's frame inside the MDI client; its activation
// switches the MDI frame's menu.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"
#include "utf8names/utf8_names.h"

// Creates, shows, activates, titles and destroys a document window that lives inside the MDI
// client of a CMDIFrameWnd. LoadFrame collects title, menu and accelerators, then Create has the
// client make the window with WM_MDICREATE, during which OnCreate gets the creation context back.
// Later activation messages tell the active view and switch the MDI frame's menu and title.
// Operations on the child go as WM_MDI messages to its parent, the client. The MDI frame is not
// stored but looked up through the window parents by GetMDIFrame, so its users handle a null
// result.
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
    ON_WM_SIZE()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const noexcept
{
    // The parent is the MDI client; its parent is the frame.
    HWND hWndClient = ::GetParent(m_hWnd);
    // Gives null when the grandparent has no permanent object or is of another class, since
    // DYNAMIC_DOWNCAST checks the type at run time.
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, FromHandlePermanent(::GetParent(hWndClient)));
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) noexcept
{
    // A caller's class is kept; only a null one gets this default. The + 1 is the Win32 form for a
    // system colour used as a class brush, which keeps colour 0 distinct from no brush.
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

// Creates the child through the client, not with CreateWindowEx. Failures before WM_MDICREATE call
// PostNcDestroy by hand, because no window exists whose WM_NCDESTROY could lead to it. After a
// FALSE result the caller should not count on the object still being there.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) noexcept
{
    // Without a parent the current thread's main window is used, provided it is an MDI frame.
    if (pParentWnd == nullptr) {
        CWinThread* pThread = AfxGetThread();
        pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, pThread != nullptr ? pThread->GetMainWnd() : nullptr);
    }
    if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr) {
        PostNcDestroy();
        return FALSE;
    }
    pParentWnd->RecalcLayout();

    CREATESTRUCTA cs{};
    // The child is created hidden and unmaximised. The caller's dwStyle stays unchanged, because
    // the end of the function reads from it how to show the window.
    cs.style = dwStyle & ~(WS_MAXIMIZE | WS_VISIBLE);
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    // PreCreateWindow sees the MDI frame as parent here; the window's real parent becomes the
    // client that receives WM_MDICREATE.
    cs.hwndParent = pParentWnd->m_hWnd;
    cs.x = rect.left;
    cs.y = rect.top;
    // With CW_USEDEFAULT the rectangle holds no real coordinates, so the size is left to the
    // system too. Otherwise left 10, top 20, right 310, bottom 220 gives 300 by 200.
    if (rect.left == (LONG)CW_USEDEFAULT) {
        cs.cx = cs.cy = CW_USEDEFAULT;
    } else {
        cs.cx = rect.right - rect.left;
        cs.cy = rect.bottom - rect.top;
    }
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Read from cs, not from the parameter, since an override of PreCreateWindow may have changed
    // the name. OnUpdateFrameTitle falls back on this text when there is no document.
    m_strTitle = cs.lpszName;

    // The MDI client is a Unicode window: the texts go in UTF-16.
    std::wstring className, title;
    try {
        // A class may be given as an atom in the pointer's low word. That is no address of a
        // string, so it is not converted, and is passed on below as it is.
        if (cs.lpszClass != nullptr && !IS_INTRESOURCE(cs.lpszClass))
            className = Utf8ToWide(cs.lpszClass);
        if (cs.lpszName != nullptr)
            title = Utf8ToWide(cs.lpszName);
    } catch (const std::bad_alloc&) {
        // The exception must end here: leaving a noexcept function would terminate the program.
        PostNcDestroy();
        return FALSE;
    }
    MDICREATESTRUCTW mcs{};
    // These pointers refer to the local strings, which live until after the SendMessageW call that
    // uses them.
    mcs.szClass = cs.lpszClass != nullptr && !IS_INTRESOURCE(cs.lpszClass) ? className.c_str()
                                                                          : (LPCWSTR)cs.lpszClass;
    mcs.szTitle = cs.lpszName != nullptr ? title.c_str() : nullptr;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // Masked a second time because PreCreateWindow may have put these bits back.
    mcs.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    mcs.lParam = (LPARAM)cs.lpCreateParams;
    // The hook ties this object to the window while it is being created, so that even its early
    // messages, WM_CREATE among them, reach the object.
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    // FALSE means that the hook was never used: no window was tied to the object, so its final
    // clean-up has to be called here.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // Tests the local handle and no member, as PostNcDestroy may have deleted the object by now.
    if (hWnd == nullptr)
        return FALSE;
    // WM_MDICREATE knows no extended style: a child that asked for one gets it now.
    if (cs.dwExStyle != 0) {
        ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, (LONG_PTR)(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) | cs.dwExStyle));
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (dwStyle & WS_VISIBLE) {
        ::BringWindowToTop(hWnd);
        // Minimised wins when both style bits are set.
        if (dwStyle & WS_MINIMIZE)
            ShowWindow(SW_SHOWMINIMIZED);
        else if (dwStyle & WS_MAXIMIZE)
            ShowWindow(SW_SHOWMAXIMIZED);
        else
            ShowWindow(SW_SHOWNORMAL);
        pParentWnd->MDIActivate(this);
        ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) noexcept
{
    m_nIDHelp = nIDResource;
    CString full, title;
    // Only the first part of the resource text is the title: "Chart\nSheet" gives "Chart". Without
    // the resource the title stays empty.
    if (AfxLoadString(nIDResource, full))
        AfxExtractSubString(title, full, 0);
    // The template's menu and accelerators serve all its frames.
    if (pContext != nullptr) {
        // Must come before Create, because activation during creation may already read
        // m_hMenuShared through OnUpdateFrameMenu.
        if (CMultiDocTemplate* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pContext->m_pNewDocTemplate)) {
            m_hMenuShared = pTemplate->m_hMenuShared;
            m_hAccelTable = pTemplate->m_hAccelTable;
        }
    }
    // A parent that is no MDI frame becomes null here, and Create then tries the thread's main
    // window.
    return Create(GetIconWndClass(dwDefaultStyle, nIDResource), title, dwDefaultStyle, rectDefault,
                  DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd), pContext);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // An MDI child's creation data is the MDICREATESTRUCT, whose lParam is the context.
    MDICREATESTRUCTA* lpmcs = (MDICREATESTRUCTA*)lpCreateStruct->lpCreateParams;
    CCreateContext* pContext = lpmcs != nullptr ? (CCreateContext*)lpmcs->lParam : nullptr;
    return OnCreateHelper(lpCreateStruct, pContext);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_NOTIFYFORMAT && lParam == NF_QUERY)
        return NFR_ANSI;   // the handlers read the controls' notifications in their ANSI form
    // The lambda passes on w and l as AfxCallWide supplies them, not the original parameters,
    // because the procedure called is the wide one.
    const LRESULT result = AfxCallWide(message, wParam, lParam, [&](WPARAM w, LPARAM l) {
        return ::DefMDIChildProcW(m_hWnd, message, w, l);
    });
    // The client's window list names each child by its title, taken when
    // the list was last built: a new title is shown there too.
    if (message == WM_SETTEXT) {
        if (HWND client = ::GetParent(m_hWnd))
            ::SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
    }
    return result;
}

BOOL CMDIChildWnd::DestroyWindow() noexcept
{
    if (m_hWnd == nullptr)
        return FALSE;
    // MDI children are destroyed by their client.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // Outside an MDI frame there is no client to ask, so the ordinary destruction applies.
    if (pFrame == nullptr)
        return CFrameWnd::DestroyWindow();
    MDIDestroy();
    // WM_MDIDESTROY returns zero in every case, so there is no outcome to report. No member is
    // touched after it, since the object may be gone.
    return TRUE;
}

void CMDIChildWnd::MDIDestroy() noexcept
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIActivate() noexcept
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIMaximize() noexcept
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIRestore() noexcept
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0);
}

// A value of -1 means that the state is chosen here: first from the active child and this window's
// style, then from whether the window is hidden or minimised. Any other value is used as given.
void CMDIChildWnd::ActivateFrame(int nCmdShow) noexcept
{
    // Taken before ShowWindow, so that the end of the function can tell whether the window has
    // only now appeared.
    BOOL bVisibleThen = (GetStyle() & WS_VISIBLE) != 0;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (nCmdShow == -1 && pFrame != nullptr) {
        // A new child takes the maximised state of the one before it.
        BOOL bMaximized = FALSE;
        pFrame->MDIGetActive(&bMaximized);
        DWORD dwStyle = GetStyle();
        if (bMaximized || (dwStyle & WS_MAXIMIZE))
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (dwStyle & WS_MINIMIZE)
            nCmdShow = SW_SHOWMINIMIZED;
    }
    // A child already visible and not minimised keeps -1, and ShowWindow is then skipped so that
    // its state is not disturbed.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (pFrame == nullptr)
        return;
    BOOL bVisibleNow = (GetStyle() & WS_VISIBLE) != 0;
    // A child that stays hidden is not activated; one already visible and active is not activated
    // again.
    if (bVisibleNow && (!bVisibleThen || pFrame->MDIGetActive() != this))
        MDIActivate();
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

// On a switch from child A to child B, A gets bActivate FALSE with B as pActivateWnd: its view is
// told, but the menu stays. B then gets TRUE and sets its own menu, so the frame's default menu
// does not appear in between.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    Default();
    CMDIFrameWnd* pFrame = GetMDIFrame();
    CView* pActiveView = GetActiveView();
    if (!bActivate && pActiveView != nullptr)
        pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);
    // The menu: this child's shared menu when it becomes active, the
    // frame's default menu when the last child goes.
    if (bActivate || pActivateWnd == nullptr) {
        OnUpdateFrameMenu(bActivate, bActivate ? this : pActivateWnd, nullptr);
        if (pFrame != nullptr)
            pFrame->DrawMenuBar();
    }
    if (bActivate && pActiveView != nullptr)
        pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
    if (pFrame != nullptr) {
        pFrame->OnUpdateFrameTitle(TRUE);
        // The last child going: the frame's title is redone once it has gone.
        if (!bActivate)
            pFrame->DelayUpdateFrameTitle();
    }
}

// Sets the menu for activation, restores the default when no child follows, and otherwise, as for
// a child without a menu, only refreshes the window list. A non-null hMenuAlt takes precedence
// over the shared menu. WM_MDISETMENU does not redraw the bar; OnMDIActivate calls DrawMenuBar for
// that.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) noexcept
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr)
        return;
    if (hMenuAlt == nullptr)
        hMenuAlt = m_hMenuShared;
    if (hMenuAlt != nullptr && bActivate) {
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)hMenuAlt,
                       (LPARAM)pFrame->GetWindowMenuPopup(hMenuAlt));
    } else if (!bActivate && pActivateWnd == nullptr) {
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pFrame->m_hMenuDefault,
                       (LPARAM)pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault));
    } else {
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) noexcept
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
    // The MDI frame's title is updated in any case; the child's own text changes only with this
    // style and bAddToTitle set.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    if (!bAddToTitle)
        return;
    CString text = pDocument != nullptr ? pDocument->GetTitle() : m_strTitle;
    // Numbers the windows of one document: "Report" with m_nWindow 2 becomes "Report:2", while 0
    // or less adds nothing.
    if (m_nWindow > 0) {
        CString number;
        number.Format(":%d", m_nWindow);
        text += number;
    }
    // An unchanged title is not set again, as each WM_SETTEXT makes DefWindowProc refresh the
    // client's window list.
    if (text.Compare(AfxGetWindowText(m_hWnd)) != 0)
        AfxSetWindowText(m_hWnd, text);
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    // Maximising or restoring changes the frame's title ("App - [Doc]").
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) {
        pFrame->DelayRecalcLayout();
        pFrame->DelayUpdateFrameTitle();
    }
}

void CMDIChildWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}

int CMDIChildWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    int nResult = (int)Default();
    // A refusal to activate is respected before the MDI activation below.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) {
        if (pFrame->MDIGetActive() != this)
            MDIActivate();
    }
    return nResult;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) noexcept
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The template's accelerators send their commands to the MDI frame.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        HACCEL hAccel = GetDefaultAccelerator();
        // The keystroke counts as handled only if the table has a match; otherwise FALSE lets it
        // go on as normal input.
        return pFrame != nullptr && hAccel != nullptr && ::TranslateAcceleratorW(pFrame->m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) noexcept
{
    // The view and its document, then this frame; the MDI frame tries the
    // application after its own handlers.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Naming CWnd passes over any routing that CFrameWnd adds, as the view has already been asked
    // above.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
