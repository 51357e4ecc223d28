// Control bars: the base that frames lay out along their sides (CControlBar),
// the status bar, the tool bar and the dialog bar, and the docking machinery
// (dock bars, the dock context's drag, floating mini frames).
#pragma once

#include "mfc/frame_wnd_win.h"

#include <vector>

// ---- bar styles (the low word and bit 22 of a bar's style) ----
#define CBRS_FLOATING 0x0001L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)

// ---- CalcDynamicLayout modes ----
#define LM_STRETCH 0x01    // span the whole side
#define LM_HORZ 0x02       // horizontal, else vertical
#define LM_MRUWIDTH 0x04   // the last floating width
#define LM_HORZDOCK 0x08   // docked at the top or bottom
#define LM_VERTDOCK 0x10   // docked on the left or right
#define LM_LENGTHY 0x20    // the length is a height, else a width
#define LM_COMMIT 0x40     // keep the result as the floating size

// ---- status bar pane styles ----
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100   // SBT_NOBORDERS
#define SBPS_POPOUT 0x0200      // SBT_POPOUT
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

// ---- tool bar button styles (TBSTYLE_ values) and bar styles ----
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002
#define TBBS_GROUP 0x0004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_CHECKED 0x0100     // TBSTATE_CHECKED << 8
#define TBBS_DISABLED 0x0400    // TBSTATE_ENABLED cleared, << 8
#define TBBS_PRESSED 0x0200
#define TBBS_INDETERMINATE 0x1000

class CDockBar;
class CDockContext;
class CMiniDockFrameWnd;

class MFC_API CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() noexcept;
    ~CControlBar() noexcept override;

    // ---- attributes ----
    DWORD m_dwStyle = 0;                    // bar style bits (CBRS_ALL)
    DWORD m_dwDockStyle = 0;                // the sides it may dock on (CBRS_ALIGN_)
    CFrameWnd* m_pDockSite = nullptr;       // borrowed: the frame it docks in
    CDockBar* m_pDockBar = nullptr;         // borrowed: the dock bar holding it, if any
    CDockContext* m_pDockContext = nullptr; // owned: made by EnableDocking
    BOOL m_bAutoDelete = FALSE;             // TRUE: deleted with its window
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;
    int m_cxDefaultGap = 2;
    UINT m_nMRUWidth = 32767;               // the last floating width

    void SetBarStyle(DWORD dwStyle) noexcept;
    DWORD GetBarStyle() const noexcept { return m_dwStyle; }
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0) noexcept;
    BOOL IsFloating() const noexcept;
    // Which sides (CBRS_ALIGN_) the bar may dock on; makes its dock context.
    void EnableDocking(DWORD dwDockStyle) noexcept;
    BOOL IsVisible() const noexcept;
    BOOL IsDockBar() const noexcept { return m_bDockBar; }
    CFrameWnd* GetDockingFrame() const noexcept;

    // ---- layout ----
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept;
    // length -1 with a LM_ mode: the size wanted in that situation.
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode) noexcept;
    // Asks the handlers of the bar's items (pTarget: the frame) at idle time.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) noexcept = 0;
    // Shown or hidden at the frame's next layout.
    void DelayShow(BOOL bShow) noexcept;
    // Applies a delayed show or hide (a query, with a layout and no
    // positions, keeps it pending); returns the style the layout must use.
    DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) noexcept;
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const noexcept;
    // The item of the bar under point (client coordinates), or -1 where a
    // click grabs the bar itself for a drag.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const noexcept;

    BOOL PreCreateWindow(CREATESTRUCT& cs) noexcept override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;
    void PostNcDestroy() noexcept override;

    enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };
    UINT m_nStateFlags = 0;

    // ---- message handlers ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnNcPaint();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT nFlags, CPoint pt);
    void OnLButtonDblClk(UINT nFlags, CPoint pt);

protected:
    void ReleaseDocking() noexcept;      // leaves its dock bar
    void DeleteDockContext() noexcept;
    // The bar's borders (CBRS_BORDER_ bits) around rect, which shrinks by them.
    void DrawBorders(CDC* pDC, CRect& rect) noexcept;
    BOOL m_bDockBar = FALSE;

    DECLARE_MESSAGE_MAP()
};

// ---- status bar ----
class MFC_API CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() noexcept;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR) noexcept;
    // One pane per id: ID_SEPARATOR for the message pane (it stretches), an
    // indicator id for a pane as wide as its string's text.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount) noexcept;
    int GetCount() const noexcept { return (int)m_panes.size(); }
    UINT GetItemID(int nIndex) const noexcept;
    int CommandToIndex(UINT nIDFind) const noexcept;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE) noexcept;
    CString GetPaneText(int nIndex) const noexcept;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const noexcept;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) noexcept;
    UINT GetPaneStyle(int nIndex) const noexcept;
    void SetPaneStyle(int nIndex, UINT nStyle) noexcept;
    void GetItemRect(int nIndex, LPRECT lpRect) const noexcept;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) noexcept override;

    // WM_SETTEXT and WM_GETTEXT are the message pane's text.
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);

    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxText;
        CString text;
    };

protected:
    void UpdateParts() noexcept;     // the native parts follow the panes' widths
    void ShowPane(int nIndex) noexcept;
    std::vector<Pane> m_panes;

    DECLARE_MESSAGE_MAP()
};


// ---- tool bar ----
class MFC_API CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() noexcept;
    ~CToolBar() noexcept override;

    // The resource type of a tool bar's layout: version, width, height, count, ids.
    static constexpr WORD kResourceType = 241;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR) noexcept;
    // The buttons of an RT_TOOLBAR resource (241) and the bitmap of the same id.
    BOOL LoadToolBar(UINT nIDResource) noexcept;
    BOOL LoadToolBar(LPCTSTR lpszResourceName) noexcept;
    BOOL LoadBitmap(LPCTSTR lpszResourceName) noexcept;
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount) noexcept;
    void SetSizes(SIZE sizeButton, SIZE sizeImage) noexcept;

    int GetCount() const noexcept;
    UINT GetItemID(int nIndex) const noexcept;
    int CommandToIndex(UINT nIDFind) const noexcept;
    void GetItemRect(int nIndex, LPRECT lpRect) const noexcept;
    UINT GetButtonStyle(int nIndex) const noexcept;
    void SetButtonStyle(int nIndex, UINT nStyle) noexcept;
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const noexcept;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) noexcept;
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText) noexcept;
    CString GetButtonText(int nIndex) const noexcept;
    HWND GetToolBarCtrlHwnd() const noexcept { return m_hWnd; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) noexcept override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) noexcept override;
    // A button is an item (its index); separators and the margins are not.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const noexcept override;
    // Tooltips: the second '\n' part of the command's string.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept override;

    CSize m_sizeButton{ 23, 22 };
    CSize m_sizeImage{ 16, 15 };

protected:
    // Wraps the buttons into rows no wider than nWidth (a column when 0) and
    // returns the size they then take, the bar's frame included.
    CSize WrapButtons(int nWidth) noexcept;
    HBITMAP m_hbmImageWell = nullptr;
    std::vector<CString> m_texts;   // per button, for GetButtonText
};


// ---- dialog bar ----
class MFC_API CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() noexcept;

    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) noexcept;
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) noexcept;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) noexcept override;
    // Tab and arrow keys move between the bar's controls, as in a dialog.
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override;

    CSize m_sizeDefault;   // the template's size
};

// ---- docking ----

// The bars docked along one side of a frame (or in a floating frame), in rows.
class MFC_API CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE) noexcept;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) noexcept;

    // The bars in rows: null entries separate the rows, and the first entry is
    // null. Entries may be a bar's id instead (a hidden placeholder, < 0x10000).
    CPtrArray m_arrBars;
    BOOL m_bFloating = FALSE;
    CRect m_rectLayout;     // the space the frame's layout offered, from WM_SIZEPARENT

    // Docks the bar at rect (screen coordinates; null: the end of the last row).
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr) noexcept;
    BOOL RemoveControlBar(CControlBar* pBar) noexcept;
    int GetDockedCount() const noexcept;
    int GetDockedVisibleCount() const noexcept;
    // The bar at position nPos of m_arrBars, null for a row break.
    CControlBar* GetDockedControlBar(int nPos) const noexcept;
    int FindBar(CControlBar* pBar) const noexcept;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) noexcept override {}

    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

protected:
    // Where a bar dropped at rect (client coordinates) goes in m_arrBars.
    void Insert(CControlBar* pBar, const CRect& rect) noexcept;
    // One null first and last, none twice in a row.
    void Normalize() noexcept;
    BOOL m_bMoveBars = FALSE;   // a real layout, not a query

    DECLARE_MESSAGE_MAP()
};

// The small frame a floating bar lives in.
class MFC_API CMiniDockFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd() noexcept;

    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle) noexcept;
    void RecalcLayout(BOOL bNotify = TRUE) noexcept override;

    CDockBar m_wndDockBar{ TRUE };

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnClose();
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    // The first bar it holds, if any.
    CControlBar* GetBar() const noexcept;

protected:
    DECLARE_MESSAGE_MAP()
};

// The thick frame on all four sides, which a bar may take away (it is a
// window style bit the mini frame reads, not a Windows one).
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L

// Moving a bar with the mouse: docking, floating, resizing a floating frame.
class MFC_API CDockContext {
public:
    explicit CDockContext(CControlBar* pBar) noexcept;
    virtual ~CDockContext() noexcept = default;

    // The modal drag from pt (screen coordinates): the bar docks where the
    // rectangle ends up over an allowed dock bar, else floats there.
    virtual void StartDrag(CPoint pt) noexcept;
    // Resizes the floating frame from the border nHitTest.
    virtual void StartResize(int nHitTest, CPoint pt) noexcept;
    // Docked: floats at the last float point; floating: docks where it last was.
    virtual void ToggleDocking() noexcept;

    // The drag's steps, also driven directly by tests and by the bars.
    void Move(CPoint pt) noexcept;
    void Stretch(CPoint pt) noexcept;
    void EndDrag() noexcept;
    void EndResize() noexcept;
    void CancelLoop() noexcept;

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    DWORD m_dwDockStyle = 0;
    DWORD m_dwOverDockStyle = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos;
    CRect m_rectMRUDockPos;
    DWORD m_uMRUDockID = 0;

    CPoint m_ptLast;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bDitherLast = FALSE;
    CRect m_rectDragHorz;
    CRect m_rectDragVert;
    CRect m_rectFrameDragHorz;
    CRect m_rectFrameDragVert;
    CRect m_rectRequestedSize;
    CRect m_rectActualSize;
    CRect m_rectActualFrameSize;
    CRect m_rectFrameBorders;
    CSize m_sizeMinTrack;
    CSize m_sizeMaxTrack;
    int m_nHitTest = 0;
    BOOL m_bFlip = FALSE;
    BOOL m_bForceFrame = FALSE;
    BOOL m_bDragging = FALSE;
    BOOL m_bTracking = FALSE;   // a drag or resize loop runs

protected:
    BOOL Track() noexcept;   // the modal loop: TRUE when it ended with a drop
    void DrawFocusRect(BOOL bRemoveRect = FALSE) noexcept;
    // The dock bar the drag rectangle is over (0: none, it floats).
    DWORD CanDock() noexcept;
    CDockBar* GetDockBar(DWORD dwOverDockStyle) const noexcept;
    // The drag's rectangle as it shows now.
    CRect CurrentRect() const noexcept;

    CRect m_rectInvertedLast;   // the rectangle inverted on screen now, empty when none
    CSize m_sizeInvertedLast;   // the width of its border
};
