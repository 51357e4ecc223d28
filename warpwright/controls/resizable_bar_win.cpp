// CResizableBar: creation, the non-client area (size, hit testing, painting),
// the mouse and the profile. Layout and resizing: resizable_bar_layout_win.cpp.
#include "controls/resizable_bar_win.h"

#include <algorithm>
#include <cstdio>

using namespace warpwright::bars;

// The layout code recognises sizing bars in a row with DYNAMIC_DOWNCAST and IsKindOf, which need
// this run-time class.
IMPLEMENT_DYNAMIC(CResizableBar, CControlBar)

BEGIN_MESSAGE_MAP(CResizableBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETTINGCHANGE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CResizableBar::CResizableBar() noexcept
{
    // The borders are the bar's own non-client area, not the control bar's insets.
    SetBorders(0, 0, 0, 0);
}

CResizableBar::~CResizableBar() noexcept = default;

// ---- creation ----
BOOL CResizableBar::CreateBar(LPCTSTR title, CWnd* parent, UINT id, DWORD style) noexcept
{
    if (parent == nullptr || parent->m_hWnd == nullptr)
        return FALSE;
    // Only the control bar bits go into m_dwStyle; the window style bits are picked out of the
    // same argument below.
    m_dwStyle = style & CBRS_ALL;
    // Without CS_DBLCLKS the window would get no double-click messages, and OnLButtonDblClk would
    // never toggle docking.
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                            ::GetSysColorBrush(COLOR_BTNFACE));
    if (className == nullptr)
        return FALSE;
    // The mask is the complement of CBRS_ALL, so no control bar bit is taken for a window style.
    // The window starts with an empty rectangle and gets its size from the layout.
    DWORD windowStyle = (style & 0xFFBF0000) | WS_CLIPCHILDREN;
    return CWnd::Create(className, title, windowStyle, CRect(0, 0, 0, 0), parent, id);
}

BOOL CResizableBar::CreateBarWithSize(LPCTSTR title, CWnd* parent, CSize size, BOOL, UINT id, DWORD style) noexcept
{
    // Set before the window exists, so that a layout during creation already finds the sizes. All
    // three states start with the same one.
    sizeHorz = sizeVert = sizeFloat = size;
    return CreateBar(title, parent, id, style);
}

int CResizableBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CControlBar::OnCreate(lpcs) == -1)
        return -1;
    ReadDragSetting();
    dockBarId = CurrentDockBarId();
    return 0;
}

void CResizableBar::ReadDragSetting() noexcept
{
    // If the query fails, this value stands and resizing shows an outline.
    BOOL full = FALSE;
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    dragShowContent = full != FALSE;
}

void CResizableBar::OnSettingChange(UINT, LPCTSTR)
{
    // The user can switch the setting while the program runs, so it is read again at each notice.
    ReadDragSetting();
    Default();
}

// ---- where the bar is ----
UINT CResizableBar::CurrentDockBarId() const noexcept
{
    // Without a window there is no parent to ask, so the last id noted is returned. Otherwise the
    // id is the control id of the parent window, which is the dock bar while the bar is docked.
    if (m_hWnd == nullptr)
        return dockBarId;
    HWND parent = ::GetParent(m_hWnd);
    return parent != nullptr ? (UINT)::GetDlgCtrlID(parent) : 0;
}

bool CResizableBar::IsHorzDocked() const noexcept
{
    return warpwright::bars::IsHorzDocked(CurrentDockBarId());
}

BOOL CResizableBar::IsBarFloating() const noexcept
{
    // Every parent that is not one of the docked sides counts as floating, also when there is no
    // parent at all.
    return !IsDocked(CurrentDockBarId());
}

CFrameWnd* CResizableBar::DockSite() const noexcept
{
    // The result can be null while the bar has no parent frame, so callers test it.
    return m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
}

void CResizableBar::OnWindowPosChanging(WINDOWPOS* pos)
{
    // The default handling comes first, so that the flag added next is not subject to it.
    Default();
    // The edges depend on the row, which may have changed: recompute them.
    pos->flags |= SWP_FRAMECHANGED;
    dockBarId = CurrentDockBarId();
    // A docked bar that is being shown keeps its length in the next NegotiateRow with several
    // sizing bars; the others give up or take the difference.
    if (IsDocked(dockBarId) && (pos->flags & SWP_SHOWWINDOW))
        keepSize = true;
}

// ---- non-client area ----
void CResizableBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    dockBarId = CurrentDockBarId();
    CRect rect(params->rgrc[0]);
    nonClientOrigin = rect.TopLeft();
    // The edges are built anew each time: the inner ones here, and the outer one added by
    // CalcNonClientRect. Hit testing, BeginResize and the tracker rely on the result.
    sizingEdges = 0;
    if (IsDocked(dockBarId)) {
        // Inner edges only toward sizing bars: a tool bar beside this one
        // cannot give or take length.
        Row row;
        if (FindRow(row)) {
            std::vector<RowBar> model = ReadRow(row, IsHorzDocked());
            sizingEdges = InnerEdges(dockBarId, SizingNeighbour(model, row.self, true) >= 0,
                                     SizingNeighbour(model, row.self, false) >= 0);
        }
    } else if (CFrameWnd* frame = GetParentFrame()) {
        // The mini frame sizes by its corners too, and its dock bar may
        // draw over this bar's frame.
        if (frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
            // Styles are changed only when set, so a later pass leaves the frame and its dock bar
            // alone.
            if (frame->GetStyle() & MFS_4THICKFRAME)
                frame->ModifyStyle(MFS_4THICKFRAME, 0);
            if (CWnd* dock = GetParent())
                if (dock->GetStyle() & WS_CLIPCHILDREN)
                    dock->ModifyStyle(WS_CLIPCHILDREN, 0);
        }
    }
    CalcNonClientRect(rect, dockBarId);
    // A window smaller than its borders would give a rectangle turned inside out, so it is cut to
    // zero width or height.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    params->rgrc[0] = rect;
}

void CResizableBar::CalcNonClientRect(CRect& rect, UINT dock) noexcept
{
    rect = ToCRect(DeflateNonClient(ToBarRect(rect), dock));
    // The outer edge is added to the bits already there, so sizingEdges must have been reset by
    // the caller.
    sizingEdges |= OuterEdge(dock);
}

LRESULT CResizableBar::OnNcHitTest(CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    // The codes returned here come back as hitTest in OnNcLButtonDown, which starts the resize.
    return HitTestEdges(ToBarRect(window), { point.x, point.y }, sizingEdges, CurrentDockBarId(), edgeWidth);
}

void CResizableBar::OnNcMouseMove(UINT, CPoint)
{
    Default();
}

void CResizableBar::RepaintNonClient() noexcept
{
    if (m_hWnd != nullptr)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
}

void CResizableBar::OnNcPaint()
{
    CWindowDC windowDc(this);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Both rectangles are made relative to the window's corner, as the window DC needs. The client
    // one has to be shifted first, because shifting window sets its own left and top to zero.
    ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    if (window.IsRectEmpty())
        return;

    // Composed off screen and copied in one block: no flicker.
    CDC memory;
    CBitmap bitmap;
    // Without a bitmap nothing is drawn, and the old border stays on screen.
    if (!memory.CreateCompatibleDC(&windowDc) || !bitmap.CreateCompatibleBitmap(&windowDc, window.Width(),
                                                                                 window.Height()))
        return;
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    CRect draw = window;
    DrawBorders(&memory, draw);
    HBRUSH background = (HBRUSH)::GetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND);
    if (background != nullptr)
        ::FillRect(memory.m_hDC, &draw, background);
    else
        memory.FillSolidRect(&draw, ::GetSysColor(COLOR_BTNFACE));
    PaintNonClient(&memory, client);

    // The bitmap covers the whole window, so the client area is cut out of the clip region;
    // otherwise the copy would paint over the contents.
    windowDc.ExcludeClipRect(&client);
    windowDc.BitBlt(0, 0, window.Width(), window.Height(), &memory, 0, 0, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back before the
    // destructors run.
    memory.SelectObject(oldBitmap);
}

// Does nothing here. OnNcPaint calls it after the borders and background, so whatever an override
// draws lies on top of them and reaches the screen in the same copy.
void CResizableBar::PaintNonClient(CDC*, CRect) noexcept {}

void CResizableBar::OnUpdateCmdUI(CFrameWnd*, BOOL) noexcept {}

LRESULT CResizableBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The window has to store the new text first, so that the repaint can show it.
    LRESULT result = Default();
    RepaintNonClient();
    // A floating bar's title is its mini frame's caption.
    if (IsBarFloating()) {
        CFrameWnd* frame = GetParentFrame();
        if (frame != nullptr && frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            frame->SetWindowText((LPCTSTR)lParam);
    }
    return result;
}

void CResizableBar::OnSize(UINT, int, int)
{
    Default();
}

// ---- mouse ----
void CResizableBar::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    // The press is not passed on, as the default handling would start the system's own sizing
    // loop. Floating bars do get the default handling.
    if (!tracking && !IsBarFloating() && hitTest >= HTLEFT && hitTest <= HTBOTTOMRIGHT) {
        BeginResize(hitTest);
        return;
    }
    CWnd::OnNcLButtonDown(hitTest, point);
}

void CResizableBar::OnMouseMove(UINT flags, CPoint point)
{
    if (tracking) {
        // The drag's start point and the edges are in screen coordinates, while this message
        // brings client ones.
        ClientToScreen(&point);
        TrackResize(point);
        return;
    }
    CWnd::OnMouseMove(flags, point);
}

void CResizableBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (tracking) {
        EndResize();
        return;
    }
    CWnd::OnLButtonUp(flags, point);
}

void CResizableBar::OnRButtonDown(UINT flags, CPoint point)
{
    // The right button ends the drag just as releasing the left one does: the size reached so far
    // is kept, not taken back.
    if (tracking) {
        EndResize();
        return;
    }
    CWnd::OnRButtonDown(flags, point);
}

void CResizableBar::OnCaptureChanged(CWnd* wnd)
{
    // Another window has taken the capture, so no button release would arrive here. When EndResize
    // itself lets go of the capture, tracking is already false and this does nothing.
    if (tracking && (wnd == nullptr || wnd->m_hWnd != m_hWnd))
        EndResize();
    Default();
}

void CResizableBar::OnLButtonDown(UINT flags, CPoint point)
{
    // Anywhere but an edge: the bar is dragged to another side or floated.
    if (!tracking && m_pDockBar != nullptr && m_pDockContext != nullptr) {
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CResizableBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (!tracking && m_pDockBar != nullptr && m_pDockContext != nullptr) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

// ---- profile ----
namespace {

// Width then height of the sizes docked across, docked down and floating.
const char* const kProfileValues[6] = {
    "sizeHorzCX", "sizeHorzCY", "sizeVertCX", "sizeVertCY", "sizeFloatCX", "sizeFloatCY",
};

} // namespace

void CResizableBar::SaveSizeState(LPCTSTR profileName) noexcept
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || profileName == nullptr || m_hWnd == nullptr)
        return;
    char section[300];
    // The control id keeps apart several bars saved under one profile name: "Main" and id 100 give
    // "Main-RBar-100". LoadSizeState must build the same name. A name too long for the buffer is
    // cut off.
    std::snprintf(section, sizeof section, "%s-RBar-%d", profileName, GetDlgCtrlID());
    const CSize* sizes[3] = { &sizeHorz, &sizeVert, &sizeFloat };
    for (int i = 0; i < 6; ++i) {
        // i / 2 picks the size and i % 2 its dimension, in the order of kProfileValues: 3 is the
        // height of sizeVert, stored as sizeVertCY.
        const CSize& size = *sizes[i / 2];
        app->WriteProfileInt(section, kProfileValues[i], (int)(i % 2 ? size.cy : size.cx));
    }
}

void CResizableBar::LoadSizeState(LPCTSTR profileName) noexcept
{
    CWinApp* app = AfxGetApp();
    // The window must exist, as its control id is part of the section name. The sizes are only
    // stored here; they show at the next layout.
    if (app == nullptr || profileName == nullptr || m_hWnd == nullptr)
        return;
    char section[300];
    std::snprintf(section, sizeof section, "%s-RBar-%d", profileName, GetDlgCtrlID());
    CSize* sizes[3] = { &sizeHorz, &sizeVert, &sizeFloat };
    const CSize* minimums[3] = { &sizeMinHorz, &sizeMinVert, &sizeMinFloat };
    for (int i = 0; i < 6; ++i) {
        CSize& size = *sizes[i / 2];
        const CSize& minimum = *minimums[i / 2];
        LONG& value = i % 2 ? size.cy : size.cx;
        LONG least = i % 2 ? minimum.cy : minimum.cx;
        // A missing value keeps the present one; a negative one gives the minimum.
        int stored = (int)app->GetProfileInt(section, kProfileValues[i], (int)value);
        // Each value is held to the minimum for its own state: a stored width of 40 with a minimum
        // of 100 is read as 100.
        value = std::max<LONG>(stored, least);
    }
}
