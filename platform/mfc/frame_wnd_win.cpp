// CFrameWnd: creation from a resource id, views, the active view, layout and
// command routing.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"

#include <algorithm>

// Builds a frame window from a resource ID, fills it with a view and runs it until it closes.
// LoadFrame calls Create, whose WM_CREATE reaches OnCreateHelper; that makes the view from the
// CCreateContext and lays out the client area. InitialUpdateFrame then activates the view and
// shows the frame. Later changes can wait as bits in m_nIdleFlags until OnIdleUpdateCmdUI applies
// them. Commands go to the active view first, then to the frame, then to the application. The
// object deletes itself when its window is gone, so it has to be created with new.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ENTERIDLE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_SETTINGCHANGE()
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The constructor is noexcept, so a failed push_back is swallowed and the frame is simply not
// listed. The destructor copes with that: removing an absent pointer erases nothing.
CFrameWnd::CFrameWnd() noexcept
{
    try {
        AfxGetThreadState().frameWnds.push_back(this);
    } catch (...) {
    }
}

CFrameWnd::~CFrameWnd() noexcept
{
    auto& frames = AfxGetThreadState().frameWnds;
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

void CFrameWnd::PostNcDestroy() noexcept
{
    delete this;   // frames live on the heap and die with their window
}

// ---- parents ----
CFrameWnd* CWnd::GetParentFrame() const noexcept
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The search starts at the parent, so a frame never finds itself. Only permanent wrappers
    // count: a window without a C++ object of its own cannot be a CFrameWnd and is passed over.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, FromHandlePermanent(hWnd)))
            return pFrame;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const noexcept
{
    if (m_hWnd == nullptr)
        return nullptr;
    // Unlike GetParentFrame, this may return the window itself when it is a frame with no frame
    // above it.
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, FromHandlePermanent(m_hWnd));
    if (pFrame == nullptr)
        pFrame = GetParentFrame();
    while (pFrame != nullptr) {
        CFrameWnd* pParent = pFrame->GetParentFrame();
        if (pParent == nullptr)
            break;
        pFrame = pParent;
    }
    return pFrame;
}

// ---- creation ----
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) noexcept
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    // The document's name comes first in the title ("Doc - App").
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    // The edge is given to each frame here; CreateView takes it off again if the view brings its
    // own, so that two edges are not drawn.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

// Null means the resource has no icon. LoadFrame passes that on as the class name, and
// PreCreateWindow then registers a class without an icon.
LPCTSTR CFrameWnd::GetIconWndClass(DWORD, UINT nIDResource) noexcept
{
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_GROUP_ICON);
    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
    if (hIcon == nullptr)
        return nullptr;
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                               (HBRUSH)(COLOR_WINDOW + 1), hIcon);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) noexcept
{
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, (LPCSTR)RT_MENU);
        hMenu = ::LoadMenuA(hInst, lpszMenuName);
        if (hMenu == nullptr) {
            // No window exists yet whose destruction would delete the object, so it is done by
            // hand. The caller must not touch the frame after FALSE.
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName;
    // rectDefault: the system places and sizes the window.
    int x = rect.left, y = rect.top, cx, cy;
    if (rect.left == (LONG)CW_USEDEFAULT) {
        cx = cy = CW_USEDEFAULT;
    } else {
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    // CW_USEDEFAULT works only for overlapped windows, and LoadFrame passes rectDefault for child
    // frames too. A child therefore starts at 0, 0 with no size and is placed by its parent.
    if ((dwStyle & WS_CHILD) && x == (int)CW_USEDEFAULT)
        x = y = cx = cy = 0;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, pParentWnd->GetSafeHwnd(),
                  hMenu, (LPVOID)pContext)) {
        // If the window got as far as owning the menu, Windows destroyed both together; IsMenu
        // avoids destroying it twice. Only locals are used here, since the frame may already be
        // deleted.
        if (hMenu != nullptr && ::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) noexcept
{
    m_nIDHelp = nIDResource;
    CString full;
    // If the string is missing, m_strTitle keeps its earlier value.
    if (AfxLoadString(nIDResource, full))
        AfxExtractSubString(m_strTitle, full, 0);
    // Create assigns its window name to m_strTitle, so it gets a separate string and not the
    // member's own text.
    CString title = m_strTitle;
    LPCTSTR lpszMenu = nullptr;
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_MENU);
    // Create treats a menu that fails to load as an error, so a menu name is passed only if the
    // resource exists. Child windows cannot have a menu bar.
    if (!(dwDefaultStyle & WS_CHILD) && ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_MENU))
        lpszMenu = MAKEINTRESOURCEA(nIDResource);
    if (!Create(GetIconWndClass(dwDefaultStyle, nIDResource), title, dwDefaultStyle, rectDefault, pParentWnd,
                lpszMenu, 0, pContext))
        return FALSE;   // the frame destroyed itself
    m_hMenuDefault = ::GetMenu(m_hWnd);
    HINSTANCE hAccelInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_ACCELERATOR);
    // A table that is already set is kept and not replaced.
    if (m_hAccelTable == nullptr)
        m_hAccelTable = ::LoadAcceleratorsA(hAccelInst, MAKEINTRESOURCEA(nIDResource));
    // Without a document the frame's views and bars get their initial
    // update now (a form view hosted in a bar relies on it).
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // lpCreateParams is the pContext that Create handed to CreateEx; it is null for a frame made
    // without one.
    return OnCreateHelper(lpCreateStruct, (CCreateContext*)lpCreateStruct->lpCreateParams);
}

// Returning -1 makes Windows abandon the window. The client comes before RecalcLayout, so that the
// layout finds the pane it has to size.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) noexcept
{
    if (Default() == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // Posted, not sent: it is handled only when messages are next fetched, so a status bar added
    // later during creation still gets the idle prompt.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) noexcept
{
    // A frame without a view class is valid and succeeds with an empty client area.
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) noexcept
{
    // pContext and its view class must not be null; OnCreateClient checks both. An object that is
    // not a CWnd is deleted here, as no window will ever do it.
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    CWnd* pView = DYNAMIC_DOWNCAST(CWnd, pObject);
    if (pView == nullptr) {
        delete pObject;
        return nullptr;
    }
    // A failed view destroys (and deletes) itself.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    // The view's sunken edge replaces the frame's.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return pView;
}

// ---- active view ----
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) noexcept
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // Cleared before the old view is told, so that a view chosen inside its OnActivateView shows
    // up as a non-null m_pViewActive below and is not overwritten. bNotify silences only the new
    // view; the old one is told regardless.
    m_pViewActive = nullptr;
    if (pViewOld != nullptr)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (m_pViewActive != nullptr)
        return;   // the old view chose another one
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() noexcept
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

// pView stays null if a view was already active, and the activation calls below are then skipped.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) noexcept
{
    CView* pView = nullptr;
    if (GetActiveView() == nullptr) {
        HWND hWndPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
        pView = DYNAMIC_DOWNCAST(CView, FromHandlePermanent(hWndPane));
        // Set without notice: OnActivateView follows further down, once the views have had
        // WM_INITIALUPDATE and the frame is shown.
        if (pView != nullptr)
            SetActiveView(pView, FALSE);
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != nullptr)
            pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // The application's start-up show command serves the main window once. It is then reset to
        // -1, so later calls use ActivateFrame's own choice.
        if (pApp != nullptr && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView != nullptr)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc != nullptr)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) noexcept
{
    // -1 lets the current state decide: a hidden frame is shown, a minimized one restored. A
    // visible frame, maximized or not, keeps -1, and ShowWindow is not called.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (!(GetStyle() & WS_CHILD))
        ::BringWindowToTop(m_hWnd);
}

// ---- layout ----
void CFrameWnd::RecalcLayout(BOOL) noexcept
{
    // RepositionBars moves child windows, which can lead back here; the flag ends such a nested
    // call at once.
    if (m_bInRecalcLayout || m_hWnd == nullptr)
        return;
    m_bInRecalcLayout = TRUE;
    // This layout also settles a delayed one, so idle time does not repeat it.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    // Children with any ID from 0 to 0xFFFF take part, and AFX_IDW_PANE_FIRST gets the space the
    // bars leave.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) noexcept
{
    m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized frame has no useful client area, and laying out for it would squeeze the panes
    // to nothing.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC*)
{
    // The view covers the client area: erasing underneath only flickers.
    if (m_pViewActive != nullptr)
        return TRUE;
    return (BOOL)Default();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    if (m_pViewActive != nullptr)
        m_pViewActive->SetFocus();
    else
        Default();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_nIdleFlags & idleMenu)
        OnUpdateFrameMenu(m_hMenuAlt);
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    // The notify bit is read for the argument before RecalcLayout clears it.
    if (m_nIdleFlags & idleLayout)
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    m_nIdleFlags = 0;
    return 0;
}

// ---- closing ----
void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    // The document can refuse, for example when the user cancels saving; nothing has been changed
    // by then.
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        if (pDocument == nullptr && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // Closing the documents can destroy this frame, and PostNcDestroy then deletes it. This
        // branch therefore uses only pApp and returns.
        if (pApp->m_pMainWnd == nullptr) {
            AfxPostQuitMessage(0);
            return;
        }
    }
    // The last frame of a document closes the document (and with it the frame).
    if (pDocument != nullptr && pDocument->m_bAutoDelete) {
        BOOL bOtherFrame = FALSE;
        // One view in another frame is enough to keep the document open. If there are no views, or
        // all are in this frame, the document is closed.
        POSITION pos = pDocument->GetFirstViewPosition();
        while (pos != nullptr) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this) {
                bOtherFrame = TRUE;
                break;
            }
        }
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSettingChange(UINT, LPCTSTR)
{
    // Copied by value, so that what is passed on does not depend on the current message after
    // Default().
    MSG msg = *GetCurrentMessage();
    Default();
    // The system tells top-level windows only; bars and views read settings too.
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_SETTINGCHANGE, msg.wParam, msg.lParam, TRUE, TRUE);
}

void CFrameWnd::OnDestroy()
{
    // A shared menu (the template's) shown in the bar must survive this
    // window: the frame's own menu goes back in before it is destroyed.
    if (!(GetStyle() & WS_CHILD) && m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    Default();
}

// ---- routing ----
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) noexcept
{
    // The first handler to return TRUE ends the search, so a view can override a command of the
    // frame, and the frame one of the application.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

HACCEL CFrameWnd::GetDefaultAccelerator() noexcept
{
    return m_hAccelTable;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) noexcept
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // TRUE means the message is used up and is not dispatched. Only keyboard messages can match an
    // accelerator; the resulting command goes to this frame's window.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel != nullptr && ::TranslateAcceleratorW(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}
