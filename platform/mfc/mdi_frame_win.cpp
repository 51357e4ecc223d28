// CMDIFrameWnd: the MDI client, the menu of the active child, routing
// through the active child.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"

// Runs the top-level window of an MDI application. CreateClient makes the system's MDICLIENT
// window and keeps its handle in m_hWndMDIClient, and the child operations are messages sent to
// that handle. The active child is not cached: MDIGetActive asks the client on each call, and
// command routing, key translation, the title and the menu start from its answer, falling back to
// the frame when it is null.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnWindowCommandEx)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) noexcept
{
    // The base runs first, so a client edge it may set is gone from the final style.
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The MDI client has its own sunken edge.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) noexcept
{
    // m_hMenuDefault is stored only after the base call succeeds, so code that runs during the
    // creation itself still sees the old value; OnCreateClient asks the window for its menu in
    // that case.
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The frame's own menu is the one shown while no child is active.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) noexcept
{
    // The Window menu is the one before the last (Help) by convention.
    CMenu* pWindowMenu = nullptr;
    HMENU hMenu = m_hMenuDefault != nullptr ? m_hMenuDefault : ::GetMenu(m_hWnd);
    if (hMenu != nullptr) {
        int n = ::GetMenuItemCount(hMenu);
        // With File, Edit, View, Window, Help, n is 5 and index 3 is taken. Fewer than two items,
        // or the -1 of a failed count, leaves the client without a Window menu.
        HMENU hWindow = n >= 2 ? ::GetSubMenu(hMenu, n - 2) : nullptr;
        if (hWindow != nullptr)
            pWindowMenu = CMenu::FromHandle(hWindow);
    }
    return CreateClient(lpcs, pWindowMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) noexcept
{
    // MDIS_ALLCHILDSTYLES lets children be created with any window styles, where the client would
    // otherwise impose its defaults.
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    CLIENTCREATESTRUCT ccs;
    ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->m_hMenu : nullptr;
    // The client numbers its children upwards from this id, and the Window menu's list sends those
    // ids back as commands, which OnCommand must pass on.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // Scroll bars asked for on the frame move to the client, which is what scrolls the children;
    // SWP_FRAMECHANGED makes the frame recompute its border without them.
    if (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL)) {
        dwStyle |= (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL));
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
    }
    // Created with no size: the frame's layout places it later, finding it by the
    // AFX_IDW_PANE_FIRST id.
    m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                        (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, AfxGetInstanceHandle(), &ccs);
    if (m_hWndMDIClient == nullptr)
        return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // A Unicode window would by default ask for the wide notifications.
    if (message == WM_NOTIFYFORMAT && lParam == NF_QUERY)
        return NFR_ANSI;   // the handlers read the controls' notifications in their ANSI form
    // DefFrameProcW replaces the usual default procedure because it needs the client's handle to
    // do the frame's share of MDI work. AfxCallWide first turns any UTF-8 text in the parameters
    // into UTF-16.
    return AfxCallWide(message, wParam, lParam, [&](WPARAM w, LPARAM l) {
        return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, w, l);
    });
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify) noexcept
{
    CFrameWnd::RecalcLayout(bNotify);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const noexcept
{
    BOOL bMaximized = FALSE;
    HWND hWnd = m_hWndMDIClient != nullptr
                    ? (HWND)::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&bMaximized)
                    : nullptr;
    // An active window without a permanent CMDIChildWnd object counts as no child, and
    // *pbMaximized is then FALSE whatever the client reported.
    CMDIChildWnd* pWnd = DYNAMIC_DOWNCAST(CMDIChildWnd, FromHandlePermanent(hWnd));
    if (pbMaximized != nullptr)
        *pbMaximized = pWnd != nullptr && bMaximized;
    return pWnd;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) noexcept
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->GetSafeHwnd(), 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) noexcept
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)pWnd->GetSafeHwnd(), 0);
}

void CMDIFrameWnd::MDINext() noexcept { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) noexcept { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, (WPARAM)nType, 0); }
void CMDIFrameWnd::MDICascade() noexcept { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDIIconArrange() noexcept { ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

// Never null: without an active child the frame itself is the answer.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() noexcept
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    return pActiveChild != nullptr ? (CFrameWnd*)pActiveChild : (CFrameWnd*)this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() noexcept
{
    // The MDI frame itself has no view; its documents belong to the children.
    return CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) noexcept
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    // The child comes first, so its handler wins over the frame's for the same id.
    if (pActiveChild != nullptr && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) noexcept
{
    if (CFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The Window menu's list of children belongs to the MDI client.
    if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
        // An id of 0xFF01 masks to 0xF000 and goes to DefFrameProcW; 0xE100 masks to 0xE000 and is
        // reported as unhandled. A nonzero lParam means a control sent the command.
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) noexcept
{
    // CWnd's version is called, not CFrameWnd's, so that the frame's accelerators wait until the
    // active child has had the key.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIChildWnd* pActiveChild = MDIGetActive();
        if (pActiveChild != nullptr && pActiveChild->PreTranslateMessage(pMsg))
            return TRUE;
        if (m_hAccelTable != nullptr && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg))
            return TRUE;
        // Last, so an accelerator table can claim keys such as Ctrl+F4 or Ctrl+F6 before the MDI
        // defaults do.
        if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
            && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return FALSE;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) noexcept
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    // A maximised child's title is added by the system ("App - [Doc]").
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActiveChild = MDIGetActive(&bMaximized);
    CDocument* pDocument = pActiveChild != nullptr ? pActiveChild->GetActiveDocument() : nullptr;
    if (bAddToTitle && pActiveChild != nullptr && !bMaximized && pDocument != nullptr) {
        // The document's title takes precedence; the child's own window title serves when
        // bAddToTitle is FALSE or there is no document.
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    } else if (pActiveChild != nullptr && !bMaximized) {
        CString title = pActiveChild->GetTitle();
        UpdateFrameTitleForDocument(title.IsEmpty() ? nullptr : (LPCTSTR)title);
    } else {
        UpdateFrameTitleForDocument(nullptr);
    }
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) noexcept
{
    if (hMenuBar == nullptr)
        return nullptr;
    int n = ::GetMenuItemCount(hMenuBar);
    return n >= 2 ? ::GetSubMenu(hMenuBar, n - 2) : nullptr;
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) noexcept
{
    CMDIChildWnd* pActiveWnd = MDIGetActive();
    if (pActiveWnd != nullptr) {
        // The active child chooses the menu, since each kind of child may bring its own.
        pActiveWnd->OnUpdateFrameMenu(TRUE, pActiveWnd, hMenuAlt);
    } else {
        // WM_MDISETMENU also moves the list of children to the new bar's Window popup; the bar is
        // not repainted until DrawMenuBar.
        if (hMenuAlt == nullptr)
            hMenuAlt = m_hMenuDefault;
        ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)hMenuAlt, (LPARAM)GetWindowMenuPopup(hMenuAlt));
        ::DrawMenuBar(m_hWnd);
    }
}

BOOL CMDIFrameWnd::OnWindowCommandEx(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    // FALSE lets the command travel on to other handlers, for an id inside the mapped range that
    // has no case here.
    default: return FALSE;
    }
    return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}
