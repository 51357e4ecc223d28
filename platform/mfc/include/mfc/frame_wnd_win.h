// Frame windows: CFrameWnd (menu, accelerators, views, command routing,
// update-UI of popups, fly-by help, titles, layout of bars) and the MDI pair
// CMDIFrameWnd and CMDIChildWnd.
#pragma once

#include "mfc/doc_view_win.h"

class CMDIChildWnd;
class CControlBar;
class CDockBar;

class MFC_API CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;   // lets the system place and size the window

    CFrameWnd() noexcept;
    ~CFrameWnd() noexcept override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr) noexcept;
    // Creates the frame with the menu, accelerators, icon and title of one
    // resource id; without a context the descendants get WM_INITIALUPDATE.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) noexcept;
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST) noexcept;

    // ---- active view and document ----
    virtual CFrameWnd* GetActiveFrame() noexcept { return this; }
    CView* GetActiveView() const noexcept { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE) noexcept;
    virtual CDocument* GetActiveDocument() noexcept;

    // ---- layout: bars take their sides, the pane the rest ----
    virtual void RecalcLayout(BOOL bNotify = TRUE) noexcept;
    void DelayRecalcLayout(BOOL bNotify = TRUE) noexcept;   // done at the next idle time
    void DelayUpdateFrameTitle() noexcept { m_nIdleFlags |= idleTitle; }
    virtual void ActivateFrame(int nCmdShow = -1) noexcept;
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) noexcept;

    // ---- control bars and docking ----
    // Makes the dock bars of the sides in dwDockStyle (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dwDockStyle) noexcept;
    // Docks the bar in the dock bar of that id (0: the first side the bar
    // allows), at lpRect (screen coordinates) or at the end of the last row.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr) noexcept;
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr) noexcept;
    // Floats the bar in a mini frame whose top left corner is at point (screen).
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000L /* CBRS_ALIGN_TOP */) noexcept;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) noexcept;
    CControlBar* GetControlBar(UINT nID) noexcept;
    CRuntimeClass* m_pFloatingFrameClass = nullptr;   // null: CMiniDockFrameWnd

    // ---- titles, menus and messages ----
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle) noexcept;
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName) noexcept;
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt) noexcept;
    CString GetTitle() const noexcept { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) noexcept { m_strTitle = lpszTitle; }
    // The prompt of a command: the first '\n' part of its string resource.
    virtual void GetMessageString(UINT nID, CString& rMessage) const noexcept;
    void SetMessageText(LPCTSTR lpszText) noexcept;
    void SetMessageText(UINT nID) noexcept;
    // The window that shows the prompts: the status bar (AFX_IDW_STATUS_BAR).
    virtual CWnd* GetMessageBar() noexcept;
    virtual HACCEL GetDefaultAccelerator() noexcept;
    // No tooltip of the frame's windows shows while one of their menus is
    // open: called as each menu loop starts and ends (loops may nest).
    void HideTooltipsDuringMenu(BOOL bMenuStarts) noexcept;

    // ---- overridables ----
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) noexcept;
    BOOL PreCreateWindow(CREATESTRUCT& cs) noexcept override;
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override;
    // Active view (and its document) first, then the frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) noexcept override;
    void PostNcDestroy() noexcept override;

    // ---- attributes ----
    CString m_strTitle;
    HMENU m_hMenuDefault = nullptr;   // the frame's own menu (destroyed with the window)
    HACCEL m_hAccelTable = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;    // items without a handler are disabled
    CPtrList m_listControlBars;       // borrowed: the control bars of the frame
    UINT m_nIDHelp = 0;
    UINT m_nIDTracking = 0;           // the menu item whose prompt is shown
    UINT m_nIDLastMessage = 0;
    int m_nWindow = 0;                // n of "title:n" when a document has several frames
    RECT m_rectBorder{};              // space kept free around the pane

    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;

    // ---- message handlers ----
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    // Passed on to the frame's windows when it is a top-level one.
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // The lock-key panes show their text while the key is toggled on.
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

protected:
    // The popup's items ask their update handlers (WM_INITMENUPOPUP).
    void UpdatePopupMenu(HMENU hMenu) noexcept;
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) noexcept;
    LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource) noexcept;

    CView* m_pViewActive = nullptr;   // borrowed
    BOOL m_bInRecalcLayout = FALSE;
    HMENU m_hMenuAlt = nullptr;
    int m_nMenuLoops = 0;             // menu loops of the frame's windows now running

    DECLARE_MESSAGE_MAP()
};

class MFC_API CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() noexcept = default;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) noexcept override;
    // Creates the MDI client (id AFX_IDW_PANE_FIRST) with the Window menu.
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) noexcept;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) noexcept override;

    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const noexcept;
    void MDIActivate(CWnd* pWndActivate) noexcept;
    void MDIMaximize(CWnd* pWnd) noexcept;
    void MDINext() noexcept;
    void MDITile(int nType = MDITILE_VERTICAL) noexcept;
    void MDICascade() noexcept;
    void MDIIconArrange() noexcept;

    CFrameWnd* GetActiveFrame() noexcept override;
    CDocument* GetActiveDocument() noexcept override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) noexcept override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) noexcept override;
    HMENU GetWindowMenuPopup(HMENU hMenuBar) noexcept;

    BOOL PreCreateWindow(CREATESTRUCT& cs) noexcept override;
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override;
    // The active child (its view and document) first, then this frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) noexcept override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) noexcept override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;
    void RecalcLayout(BOOL bNotify = TRUE) noexcept override;

    BOOL OnWindowCommandEx(UINT nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    HWND m_hWndMDIClient = nullptr;   // the MDI client, a child of this window

    DECLARE_MESSAGE_MAP()
};

class MFC_API CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() noexcept = default;

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
                        CCreateContext* pContext = nullptr) noexcept;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) noexcept override;
    CMDIFrameWnd* GetMDIFrame() const noexcept;
    void MDIDestroy() noexcept;
    void MDIActivate() noexcept;
    void MDIMaximize() noexcept;
    void MDIRestore() noexcept;

    void ActivateFrame(int nCmdShow = -1) noexcept override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) noexcept override;
    // Switches the MDI frame's menu: the template's shared menu while this
    // child is active, the frame's default menu when the last child goes.
    virtual void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) noexcept;
    using CFrameWnd::OnUpdateFrameMenu;
    BOOL PreCreateWindow(CREATESTRUCT& cs) noexcept override;
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) noexcept override;
    BOOL DestroyWindow() noexcept override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void OnSize(UINT nType, int cx, int cy);
    void OnWindowPosChanging(WINDOWPOS* lpWndPos);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    HMENU m_hMenuShared = nullptr;   // borrowed from the template

    DECLARE_MESSAGE_MAP()
};
