// CResizableBarG: the gripper's lines and the close button.
#include "controls/resizable_bar_g_win.h"

using namespace warpwright::bars;

IMPLEMENT_DYNAMIC(CResizableBarG, CResizableBar)

BEGIN_MESSAGE_MAP(CResizableBarG, CResizableBar)
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CResizableBarG::CResizableBarG() noexcept = default;

BOOL CResizableBarG::HasGripper() const noexcept
{
    return !IsBarFloating();
}

// The base class shrinks the rectangle first, and the gripper is taken from what is left. CloseBox
// builds on the position stored here for painting, hit testing and hovering, so a docked bar needs
// this call before any of them.
void CResizableBarG::CalcNonClientRect(CRect& rect, UINT dock) noexcept
{
    CResizableBar::CalcNonClientRect(rect, dock);
    if (!HasGripper())
        return;
    GripperLayout layout = ReserveGripper(ToBarRect(rect), dock, gripperSize);
    rect = ToCRect(layout.client);
    closePosition = CPoint(layout.closeCentre.x - nonClientOrigin.x, layout.closeCentre.y - nonClientOrigin.y);
}

CRect CResizableBarG::CloseBox() const noexcept
{
    return ToCRect(CloseBoxAround({ closePosition.x, closePosition.y }));
}

void CResizableBarG::PaintNonClient(CDC* dc, CRect client) noexcept
{
    if (!HasGripper())
        return;
    COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (const BarRect& line : GripLines(ToBarRect(client), ToBarRect(CloseBox()), CurrentDockBarId())) {
        CRect r = ToCRect(line);
        dc->Draw3dRect(&r, highlight, shadow);
    }
    PaintCloseButton(dc);
}

void CResizableBarG::PaintCloseButton(CDC* dc) noexcept
{
    CRect box = CloseBox();
    COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // Swapping the two colours makes the edge look sunk; with neither flag set the cross has no
    // edge.
    if (pushed)
        dc->Draw3dRect(&box, shadow, highlight);
    else if (raised)
        dc->Draw3dRect(&box, highlight, shadow);

    // Marlett's "r" is the close cross; sized for 96 pixels per inch so
    // that it keeps fitting the box at any resolution.
    HDC screen = ::GetDC(nullptr);
    int ppi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    LOGFONTA logFont{};
    logFont.lfHeight = ScaledPointSize(60, ppi);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = SYMBOL_CHARSET;
    lstrcpynA(logFont.lfFaceName, "Marlett", LF_FACESIZE);
    CFont font;
    if (!font.CreatePointFontIndirect(&logFont, dc))
        return;
    CFont* old = dc->SelectObject(&font);
    dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(box.left + 2, box.top + 2, "r", 1);
    // The local font must be out of the device context before it is destroyed.
    dc->SelectObject(old);
}

// Answering HTCLOSE over the button makes its presses and releases arrive at the two handlers
// below with that code.
LRESULT CResizableBarG::OnNcHitTest(CPoint point)
{
    if (HasGripper()) {
        CRect window;
        GetWindowRect(&window);
        CRect box = CloseBox();
        // CloseBox counts from the window's corner, while the point is in screen coordinates.
        box.OffsetRect(window.left, window.top);
        if (box.PtInRect(point))
            return HTCLOSE;
    }
    return CResizableBar::OnNcHitTest(point);
}

void CResizableBarG::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    // Each press that arrives here overwrites the flag, so one elsewhere on the frame clears what
    // an earlier press left.
    closePressed = hitTest == HTCLOSE;
    // The system's own close-button tracking is for captions, not for this button.
    if (hitTest == HTCLOSE)
        return;
    CResizableBar::OnNcLButtonDown(hitTest, point);
}

void CResizableBarG::OnNcLButtonUp(UINT hitTest, CPoint point)
{
    // Only a click that began on the button closes: a press elsewhere
    // released over it does not.
    bool close = hitTest == HTCLOSE && closePressed;
    closePressed = false;
    if (close) {
        if (CFrameWnd* frame = DockSite()) {
            // Hides the bar without destroying it. When there is no frame, the release goes on to
            // the default handling.
            frame->ShowControlBar(this, FALSE, FALSE);
            return;
        }
    }
    CWnd::OnNcLButtonUp(hitTest, point);
}

// Finds the button's look by polling the mouse, because no message handled here tells when the
// pointer leaves the button. The pushed and raised states exclude each other, and the frame is
// repainted only when one of them changes.
void CResizableBarG::OnUpdateCmdUI(CFrameWnd*, BOOL) noexcept
{
    if (!HasGripper() || m_hWnd == nullptr)
        return;
    int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    // The high bit is set while the button is held.
    bool down = (::GetKeyState(button) & 0x8000) != 0;
    if (!down)
        closePressed = false;   // the press ended somewhere else
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    CRect box = CloseBox();
    box.OffsetRect(window.left, window.top);
    bool over = box.PtInRect(cursor) != FALSE;
    bool nowPushed = over && down, nowRaised = over && !down;
    if (nowPushed != pushed || nowRaised != raised) {
        pushed = nowPushed;
        raised = nowRaised;
        RepaintNonClient();
    }
}
