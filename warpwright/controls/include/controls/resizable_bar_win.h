// CResizableBar: a control bar that docks on any side of its frame or floats
// in a mini frame, and is resized by dragging its edges. Docked, it shares its
// dock row with the other sizing bars there: the outer edge (toward the
// frame's middle) changes its thickness for the whole row, an edge between
// two sizing bars moves length from one to the other. Floating, the mini
// frame's borders and corners size it.
//
// The arithmetic lives in resizable_bar_geometry.h and resizable_bar_row.h;
// this class reads the windows into it and applies the results.
#pragma once

#include "mfc/mfc_win.h"

#include "controls/resizable_bar_row.h"

#include <vector>

class CResizableBar : public CControlBar {
    DECLARE_DYNAMIC(CResizableBar)
public:
    CResizableBar() noexcept;
    ~CResizableBar() noexcept override;

    // The bar's window: bar style style & 0x40FFFF, window style
    // (style & 0xFFBF0000) | WS_CLIPCHILDREN, in a window class of its own.
    virtual BOOL CreateBar(LPCTSTR title, CWnd* parent, UINT id, DWORD style) noexcept;
    // The same, with all three sizes (docked across, docked down, floating) set first.
    virtual BOOL CreateBarWithSize(LPCTSTR title, CWnd* parent, CSize size, BOOL ignored, UINT id,
                                   DWORD style) noexcept;
    // The six sizes in the application profile's section "<name>-RBar-<id>";
    // loading keeps each at least its minimum.
    virtual void LoadSizeState(LPCTSTR profileName) noexcept;
    virtual void SaveSizeState(LPCTSTR profileName) noexcept;
    // Resizing by an edge (hit code 10..17) with the mouse captured.
    virtual void BeginResize(UINT edge) noexcept;
    virtual void EndResize() noexcept;
    virtual void TrackResize(CPoint point) noexcept;   // screen coordinates
    // The halftone strip where the edge would go, when windows are not
    // dragged with their contents; drawing it twice takes it away.
    virtual void DrawResizeTracker() noexcept;
    // What the bar draws in its non-client area beyond border and background.
    virtual void PaintNonClient(CDC* dc, CRect clientRect) noexcept;
    // Shrinks the window rectangle to the client rectangle and adds the dock
    // bar's outer edge to the sizing edges.
    virtual void CalcNonClientRect(CRect& rect, UINT dockBarId) noexcept;
    // Places the visible bars of the row one after the other.
    virtual void FitToDockRow() noexcept;

    // Docked in none of the frame's four dock bars.
    BOOL IsBarFloating() const noexcept;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) noexcept override;
    CSize CalcDynamicLayout(int length, DWORD mode) noexcept override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) noexcept override;

protected:
    // ---- state, in the order the bar keeps it ----
    CSize sizeHorz{ 200, 200 };       // docked at the top or bottom (its height is its own)
    CSize sizeVert{ 200, 200 };       // docked left or right (its width is its own)
    CSize sizeFloat{ 200, 200 };
    CSize sizeMinHorz{ 33, 32 };
    CSize sizeMinVert{ 33, 32 };
    CSize sizeMinFloat{ 37, 32 };
    CSize trackMin, trackMax;         // the limits of the running resize
    CSize sizeAtTrackStart;
    POINT trackStartPoint{};          // screen: the middle of the edge strip
    bool tracking = false;
    UINT trackEdge = 0;               // hit code of the edge being dragged
    bool keepSize = false;            // keep the length in the next row negotiation
    bool dragShowContent = false;     // the system shows windows while dragging
    UINT dockBarId = 0;               // the parent's id: 0xE81B..0xE81E docked, else floating
    int edgeWidth = 5;
    UINT sizingEdges = 0;             // edge bits (1 left, 2 right, 4 top, 8 bottom)
    bool parentSizing = false;        // the next fixed layout comes from the dock bar's layout
    bool leftTheDock = false;         // laid out docked since it last floated
    bool lastDockHorz = true;         // that dock runs along x
    CPoint nonClientOrigin;           // the window's corner while the non-client area is computed

    // ---- the dock row ----
    struct Row {
        CDockBar* dock = nullptr;           // borrowed
        int first = 0, end = 0;             // the row's entries in dock->m_arrBars: [first, end)
        std::vector<CControlBar*> bars;     // borrowed: its entries, in order
        int self = -1;                      // this bar among them
    };
    bool FindRow(Row& row) const noexcept;
    // The row as numbers along the dock bar (horizontal: across), and back.
    std::vector<warpwright::bars::RowBar> ReadRow(const Row& row, bool horizontal) const noexcept;
    void WriteRow(const Row& row, const std::vector<warpwright::bars::RowBar>& model, bool horizontal) noexcept;
    bool IsFirstSizingBar(const Row& row) const noexcept;
    // The largest floating size the screen's work area takes.
    warpwright::bars::BarSize FloatingRoom() const noexcept;

    UINT CurrentDockBarId() const noexcept;
    bool IsHorzDocked() const noexcept;
    CSize& DockedSize() noexcept { return IsHorzDocked() ? sizeHorz : sizeVert; }
    CFrameWnd* DockSite() const noexcept;
    // Repaints the non-client area now.
    void RepaintNonClient() noexcept;
    void ReadDragSetting() noexcept;

    // ---- message handlers ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnNcPaint();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnCaptureChanged(CWnd* wnd);
    void OnSettingChange(UINT flags, LPCTSTR section);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnNcMouseMove(UINT hitTest, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// Conversions between the window system's rectangles and the arithmetic's.
inline warpwright::bars::BarRect ToBarRect(const RECT& r)
{
    return { (int)r.left, (int)r.top, (int)r.right, (int)r.bottom };
}
inline CRect ToCRect(const warpwright::bars::BarRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}
