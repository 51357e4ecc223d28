// CWnd: the C++ object of a window, its handle maps, creation of any window
// class, subclassing, message dispatch through the message maps, reflection of
// notifications to the controls, and the window operations.
#pragma once

#include "mfc/msg_map_win.h"

// windows.h makes GetNextWindow a two-argument macro for GetWindow; CWnd has a
// member of that name.
#ifdef GetNextWindow
#undef GetNextWindow
#endif

class CDC;
class CFont;
class CMenu;
class CPoint;
class CRect;
class CString;
class CScrollBar;
class CFrameWnd;
class CDataExchange;
struct CCreateContext;

// WM_SIZEPARENT: how RepositionBars lets each bar take its part of the parent.
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;       // deferred positions, null while only asking
    RECT rect;       // what is left of the parent's client area
    SIZE sizeTotal;  // what the bars took
    BOOL bStretch;   // bars span the whole side
};

// Owner-drawn menu items: WM_DRAWITEM and WM_MEASUREITEM of a menu go to the
// menu's own object. The menu classes install these; CWnd calls them.
struct AfxMenuItemHooks {
    BOOL (*pfnDrawItem)(LPDRAWITEMSTRUCT lpDrawItemStruct) noexcept;
    // hWnd: the window that got the message (its menu, or the one it tracks).
    BOOL (*pfnMeasureItem)(HWND hWnd, LPMEASUREITEMSTRUCT lpMeasureItemStruct) noexcept;
};
MFC_API void AfxSetMenuItemHooks(const AfxMenuItemHooks& hooks) noexcept;

// The window procedure of every window that has a permanent CWnd.
MFC_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Calls the object's WindowProc as if the message had come through AfxWndProc.
MFC_API LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept;
// Moves or queues the move of one window for RepositionBars.
MFC_API void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) noexcept;

class MFC_API CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    // ---- attributes ----
    HWND m_hWnd = nullptr;
    HWND m_hWndOwner = nullptr;   // owner for routing when the window has none of its own

    CWnd() noexcept = default;
    ~CWnd() noexcept override;

    operator HWND() const noexcept { return m_hWnd; }
    // The handle, also for a null pointer (callers rely on it).
    HWND GetSafeHwnd() const noexcept;

    // ---- handle maps ----
    // The permanent object of the window, else a temporary one that lives
    // until the thread's next idle time.
    static CWnd* FromHandle(HWND hWnd) noexcept;
    static CWnd* FromHandlePermanent(HWND hWnd) noexcept;
    static void DeleteTempMap() noexcept;
    BOOL Attach(HWND hWndNew) noexcept;
    HWND Detach() noexcept;

    // ---- creation ----
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr) noexcept;
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                          DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                          HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) noexcept;
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr) noexcept;
    virtual BOOL DestroyWindow() noexcept;
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) noexcept;

    // Takes over an existing window: PreSubclassWindow first, then the
    // window's messages come through this object.
    BOOL SubclassWindow(HWND hWnd) noexcept;
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent) noexcept;
    HWND UnsubclassWindow() noexcept;
    virtual void PreSubclassWindow() noexcept;

    // ---- messages ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE) const noexcept;
    static const MSG* GetCurrentMessage() noexcept;
    virtual BOOL PreTranslateMessage(MSG* pMsg) noexcept;
    // Calls PreTranslateMessage of each permanent window from the message's
    // window up its parents, stopping after hWndStop.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) noexcept;
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr) noexcept;
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr) noexcept;

    // ---- styles and relations ----
    DWORD GetStyle() const noexcept;
    DWORD GetExStyle() const noexcept;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0) noexcept;
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0) noexcept;
    static BOOL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) noexcept;
    static BOOL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) noexcept;
    int GetDlgCtrlID() const noexcept;
    int SetDlgCtrlID(int nID) noexcept;
    CWnd* GetParent() const noexcept;
    CWnd* SetParent(CWnd* pWndNewParent) noexcept;
    CWnd* GetOwner() const noexcept;
    void SetOwner(CWnd* pOwnerWnd) noexcept;
    CWnd* GetTopLevelParent() const noexcept;
    CWnd* GetParentOwner() const noexcept;
    CFrameWnd* GetParentFrame() const noexcept;
    CFrameWnd* GetTopLevelFrame() const noexcept;
    CWnd* GetDlgItem(int nID) const noexcept;
    void GetDlgItem(int nID, HWND* phWnd) const noexcept;
    CWnd* GetWindow(UINT nCmd) const noexcept;
    CWnd* GetTopWindow() const noexcept;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const noexcept;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const noexcept;
    BOOL IsChild(const CWnd* pWnd) const noexcept;
    BOOL IsWindowVisible() const noexcept;
    BOOL IsWindowEnabled() const noexcept;
    BOOL EnableWindow(BOOL bEnable = TRUE) noexcept;
    BOOL IsIconic() const noexcept;
    BOOL IsZoomed() const noexcept;
    static CWnd* GetActiveWindow() noexcept;
    CWnd* SetActiveWindow() noexcept;
    static CWnd* GetForegroundWindow() noexcept;
    BOOL SetForegroundWindow() noexcept;
    static CWnd* GetDesktopWindow() noexcept;
    static CWnd* FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) noexcept;

    // ---- text ----
    void SetWindowText(LPCTSTR lpszString) noexcept;
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const noexcept;
    void GetWindowText(CString& rString) const noexcept;
    int GetWindowTextLength() const noexcept;
    void SetDlgItemText(int nID, LPCTSTR lpszString) noexcept;
    int GetDlgItemText(int nID, CString& rString) const noexcept;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) noexcept;
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const noexcept;
    void CheckDlgButton(int nIDButton, UINT nCheck) noexcept;
    UINT IsDlgButtonChecked(int nIDButton) const noexcept;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE) noexcept;
    CFont* GetFont() const noexcept;

    // ---- size and position ----
    void GetWindowRect(LPRECT lpRect) const noexcept;
    void GetClientRect(LPRECT lpRect) const noexcept;
    void ClientToScreen(LPPOINT lpPoint) const noexcept;
    void ClientToScreen(LPRECT lpRect) const noexcept;
    void ScreenToClient(LPPOINT lpPoint) const noexcept;
    void ScreenToClient(LPRECT lpRect) const noexcept;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const noexcept;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) noexcept;
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) noexcept;
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) noexcept;
    BOOL ShowWindow(int nCmdShow) noexcept;
    BOOL BringWindowToTop() noexcept;
    void CenterWindow(CWnd* pAlternateOwner = nullptr) noexcept;
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) noexcept;
    enum AdjustType { adjustBorder = 0, adjustOutside = 1 };

    // Lets each child bar with an id in [nIDFirst, nIDLast] take its part of
    // the client area (WM_SIZEPARENT) and gives the rest to nIDLeftOver; with
    // reposQuery it only reports the rest in lpRectParam.
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver,
                        UINT nFlag = reposDefault, LPRECT lpRectParam = nullptr,
                        LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE) noexcept;

    // ---- painting ----
    void Invalidate(BOOL bErase = TRUE) noexcept;
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) noexcept;
    void ValidateRect(LPCRECT lpRect) noexcept;
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) noexcept;
    void UpdateWindow() noexcept;
    void SetRedraw(BOOL bRedraw = TRUE) noexcept;
    CDC* GetDC() noexcept;
    CDC* GetWindowDC() noexcept;
    int ReleaseDC(CDC* pDC) noexcept;

    // ---- input, timers, scrolling ----
    CWnd* SetCapture() noexcept;
    static CWnd* GetCapture() noexcept;
    CWnd* SetFocus() noexcept;
    static CWnd* GetFocus() noexcept;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse,
                      void (CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD) = nullptr) noexcept;
    BOOL KillTimer(UINT_PTR nIDEvent) noexcept;
    int GetScrollPos(int nBar) const noexcept;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) noexcept;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) noexcept;
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) noexcept;
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const noexcept;
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr,
                      LPCRECT lpClipRect = nullptr) noexcept;

    // ---- menus and others ----
    CMenu* GetMenu() const noexcept;
    BOOL SetMenu(CMenu* pMenu) noexcept;
    void DrawMenuBar() noexcept;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon) noexcept;
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK) noexcept;

    // ---- dialog data ----
    // Moves values between the controls and the members (bSaveAndValidate:
    // controls to members); a failed validation leaves FALSE.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE) noexcept;
    virtual void DoDataExchange(CDataExchange* pDX) noexcept;

    // ---- overridables ----
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept;
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    virtual void PostNcDestroy() noexcept;
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept;
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam) noexcept;
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept;
    virtual WNDPROC* GetSuperWndProcAddr() noexcept;

protected:
    // Passes the current message on to the window's original procedure.
    LRESULT Default() noexcept;
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept;

    // ---- message handlers with the default behaviour ----
public:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnPaint();
    void OnNcPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnTimer(UINT_PTR nIDEvent);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcLButtonUp(UINT nHitTest, CPoint point);
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnCaptureChanged(CWnd* pWnd);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);
    void OnEnable(BOOL bEnable);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    BOOL OnNcActivate(BOOL bActive);
    void OnCancelMode();
    void OnSysColorChange();
    UINT OnGetDlgCode();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysCommand(UINT nID, LPARAM lParam);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);

protected:
    WNDPROC m_pfnSuper = nullptr;   // the window's own procedure before we took it over

    DECLARE_MESSAGE_MAP()

};

// The framework's scroll-bar class, as WM_HSCROLL and WM_VSCROLL hand it over.
class MFC_API CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
};

// Registers (once) a window class with these attributes and returns its name,
// which lives as long as the process.
MFC_API LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                    HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr) noexcept;
