// Painting, the mouse tools, the pop-up menu and the view commands.
#include "app/warpwright_view_win.h"

#include <vector>

#include "app/control_point_list.h"
#include "app/point_history.h"
#include "app/point_tools.h"
#include "point_view_paint_win.h"
#include "imagelib/raster_image.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_frame_win.h"
#include "app/warpwright_ids.h"

// Shows a document's image with its control points and turns mouse input into point edits.
// Painting and hit testing both use CurrentMapping, so a click falls on the pixel drawn there.
// OnLButtonDown hands the click and both roles' point lists to ApplyPointClick, then carries out
// the outcome on this view, the target view and the frame. A drag started there moves its point in
// OnMouseMove and ends in OnLButtonUp, which records the history and posts a render. The frame and
// settings are looked up on each use and may be absent.
IMPLEMENT_DYNCREATE(CWarpwrightView, CScrollView)

BEGIN_MESSAGE_MAP(CWarpwrightView, CScrollView)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_COMMAND(ID_VIEW_CENTER, OnCenterView)
    ON_COMMAND(ID_VIEW_CONTROL_POINT, OnControlPoint)
    ON_COMMAND(ID_VIEW_POINT_FLAG, OnPointFlag)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CONTROL_POINT, OnUpdateControlPoint)
    ON_UPDATE_COMMAND_UI(ID_VIEW_POINT_FLAG, OnUpdatePointFlag)
END_MESSAGE_MAP()

IWarpwrightFrame* WarpwrightFrame() { return dynamic_cast<IWarpwrightFrame*>(AfxGetMainWnd()); }

// Gives null when there is no application object or it lacks the settings interface, so callers
// test the result.
IWarpwrightSettings* WarpwrightSettings() { return dynamic_cast<IWarpwrightSettings*>(AfxGetApp()); }

namespace {

// Gives null if the frame, the view or its document is missing. The list belongs to the document
// and is edited in place.
CPtrList* PointsOfRole(IWarpwrightFrame* frame, int role)
{
    CWarpwrightView* view = frame ? frame->GetView(role) : nullptr;
    CWarpwrightDoc* doc = view ? view->GetDocument() : nullptr;
    return doc ? &doc->GetPoints() : nullptr;
}

} // namespace

CWarpwrightView::CWarpwrightView() noexcept = default;

CWarpwrightView::~CWarpwrightView() noexcept = default;

// The cast is unchecked: the view must be created with a CWarpwrightDoc. A null document passes
// through as null.
CWarpwrightDoc* CWarpwrightView::GetDocument() const noexcept
{
    return static_cast<CWarpwrightDoc*>(CView::GetDocument());
}

// A view without a document counts as a source view.
int CWarpwrightView::GetRole() const noexcept
{
    const CWarpwrightDoc* doc = GetDocument();
    return doc ? doc->GetRole() : kRoleSource;
}

ViewMapping CWarpwrightView::CurrentMapping() const noexcept
{
    RECT client = {};
    GetClientRect(&client);
    const CRasterImage* image = GetDocument() ? GetDocument()->GetImage() : nullptr;
    const int w = image ? static_cast<int>(image->GetWidth()) : 0;
    const int h = image ? static_cast<int>(image->GetHeight()) : 0;
    const CPoint scroll = GetScrollPosition();
    // A client rectangle starts at 0, 0, so right and bottom are its width and height. Without an
    // image the extents are 0, which puts the origin in the middle of the client area.
    return MakeViewMapping(client.right, client.bottom, w, h, zoom, scroll.x, scroll.y);
}

void CWarpwrightView::UpdateScrollSizes() noexcept
{
    const CRasterImage* image = GetDocument() ? GetDocument()->GetImage() : nullptr;
    int w = image ? ZoomedExtent(static_cast<int>(image->GetWidth()), zoom) : 1;
    int h = image ? ZoomedExtent(static_cast<int>(image->GetHeight()), zoom) : 1;
    // Keeps the scroll size at 1 or more, since a tiny image at a low zoom can truncate to 0.
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    const CSize total = GetTotalSize();
    // OnDraw calls this after each paint, so the comparison keeps an unchanged size from resetting
    // the scroll bars every time.
    if (total.cx != w || total.cy != h) {
        SetScrollSizes(MM_TEXT, CSize(w, h));
    }
}

void CWarpwrightView::OnInitialUpdate() noexcept
{
    CScrollView::OnInitialUpdate();
    if (IWarpwrightFrame* frame = WarpwrightFrame()) {
        frame->RegisterView(this);
    }
    UpdateScrollSizes();
}

void CWarpwrightView::OnDraw(CDC*) noexcept
{
    CWarpwrightDoc* doc = GetDocument();
    if (!doc) {
        return;
    }
    RECT client = {};
    GetClientRect(&client);
    const ViewMapping mapping = CurrentMapping();
    originX = mapping.originX;
    originY = mapping.originY;
    // PointViewPaint gets a bare pointer into this vector, so the vector must live until
    // PaintPointView has returned.
    const std::vector<PackedControlPoint> points = ControlPointsOf(doc->GetPoints());
    IWarpwrightSettings* settings = WarpwrightSettings();

    PointViewPaint paint;
    paint.image = doc->GetImage();
    paint.points = points.data();
    paint.pointCount = static_cast<int>(points.size());
    paint.selected = selected;
    paint.mapping = mapping;
    paint.clientWidth = client.right;
    paint.clientHeight = client.bottom;
    paint.showPoints = showPoints != 0;
    paint.showNumbers = showNumbers != 0;
    paint.pointStyle = settings ? settings->GetControlPointStyle() : kPointCircle;
    // The window's own device context, free of the paint context's scroll
    // offset: the composition already places the image by the scroll position.
    HDC dc = ::GetDC(m_hWnd);
    PaintPointView(dc, paint);
    ::ReleaseDC(m_hWnd, dc);
    // SetImage does not notify the views, so this is where the scroll range catches up with an
    // image replaced since the last paint.
    UpdateScrollSizes();
}

// Reports the background as erased, so no fill is drawn ahead of OnDraw and the view does not
// flicker.
BOOL CWarpwrightView::OnEraseBkgnd(CDC*) { return TRUE; }

// Gives the position both as image coordinates with fractions and as whole pixels. With an image
// present the outputs are written even when the result is false; without one they keep the
// caller's values.
bool CWarpwrightView::PixelUnder(CPoint point, float* px, float* py, int* x, int* y) const noexcept
{
    const CRasterImage* image = GetDocument() ? GetDocument()->GetImage() : nullptr;
    if (!image) {
        return false;
    }
    const ViewMapping mapping = CurrentMapping();
    *px = mapping.ImageX(point.x);
    *py = mapping.ImageY(point.y);
    *x = mapping.PixelX(point.x);
    *y = mapping.PixelY(point.y);
    return image->IsInside(*x, *y);
}

void CWarpwrightView::OnMouseMove(UINT, CPoint point)
{
    IWarpwrightFrame* frame = WarpwrightFrame();
    float px = 0, py = 0;
    int x = 0, y = 0;
    if (PixelUnder(point, &px, &py, &x, &y)) {
        CRasterImage* image = GetDocument()->GetImage();
        const int h = static_cast<int>(image->GetHeight());
        // Colour lookup and magnifier count rows from the opposite edge to the mapping: in an
        // image 100 rows high, row 0 becomes 99 and row 99 becomes 0. Control points keep the
        // unflipped y.
        const RGBQUAD c = image->GetPixelColor(x, h - 1 - y);
        if (frame) {
            frame->UpdateMagnifier(x, h - 1 - y);
            frame->SetStatusText(PixelStatusText(px, py, c.rgbRed, c.rgbGreen, c.rgbBlue).c_str());
        }
        // A dragged point follows the cursor just while it is over the image; outside, it stays at
        // its last position inside. The history is not touched until the button is released.
        if (dragging) {
            SetControlPointAt(GetDocument()->GetPoints(), selected, PackControlPoint(x, y));
            Invalidate(FALSE);
        }
    } else if (frame) {
        frame->SetStatusText(OutsideStatusText().c_str());
    }
    if (frame) {
        frame->SetCurrentView(this);
    }
}

void CWarpwrightView::OnLButtonDown(UINT, CPoint point)
{
    IWarpwrightFrame* frame = WarpwrightFrame();
    CWarpwrightDoc* doc = GetDocument();
    float px = 0, py = 0;
    int x = 0, y = 0;
    if (doc && PixelUnder(point, &px, &py, &x, &y)) {
        // Stands in for a list that cannot be found, and has to outlive the ApplyPointClick call
        // that takes it by reference.
        CPtrList empty;
        CPtrList& own = doc->GetPoints();
        const int role = GetRole();
        CPtrList* source = PointsOfRole(frame, kRoleSource);
        CPtrList* target = PointsOfRole(frame, kRoleTarget);
        // Without a frame the view still works on its own list: a target view then passes the
        // empty list as source and its own as target.
        if (!source) {
            source = role == kRoleSource ? &own : &empty;
        }
        if (!target) {
            target = role == kRoleTarget ? &own : &empty;
        }
        PointClick click;
        click.role = role;
        // Without a frame the click is handled as the normal tool on the source's turn.
        click.tool = frame ? frame->GetTool() : kToolNormal;
        click.clickTurn = frame ? frame->GetClickTurn() : kTurnSource;
        click.zoom = zoom;
        click.selected = selected;
        click.px = px;
        click.py = py;
        click.pointX = x;
        click.pointY = y;
        const PointClickOutcome out =
            ApplyPointClick(click, own, *source, *target, frame ? frame->GetPointHistory() : nullptr);

        selected = out.selected;
        // A zoom tool reports its result through the outcome, and the scroll range has to follow
        // the new zoom.
        if (out.zoom != zoom) {
            zoom = out.zoom;
            UpdateScrollSizes();
        }
        if (out.startDrag) {
            // Capture keeps mouse moves and the button release coming to this view when the cursor
            // leaves its window.
            SetCapture();
            dragging = 1;
        }
        CWarpwrightView* targetView = frame ? frame->GetView(kRoleTarget) : nullptr;
        // The cursor jumps to the same client position in the target view: a click at (40, 25)
        // here puts it at (40, 25) there, wherever that window is on the screen.
        if (out.moveCursorToTarget && targetView) {
            POINT there = {point.x, point.y};
            ::ClientToScreen(targetView->m_hWnd, &there);
            ::SetCursorPos(there.x, there.y);
        }
        if (out.repaintTarget && targetView) {
            targetView->Invalidate(FALSE);
        }
        if (frame) {
            // Negative values mean nothing to do, while 0 is a valid turn or index, hence the
            // tests for >= 0. The frame is called after this view has stored its own selection and
            // zoom, because SelectPoint may set the selection again.
            if (out.newTurn >= 0) {
                frame->SetClickTurn(out.newTurn);
            }
            if (out.selectEverywhere >= 0) {
                frame->SelectPoint(out.selectEverywhere);
            }
            if (out.deletePair >= 0) {
                frame->DeletePointPair(out.deletePair);
            }
        }
    }
    // Runs for clicks outside the image too.
    Invalidate(FALSE);
}

void CWarpwrightView::OnLButtonUp(UINT, CPoint)
{
    // The release of an ordinary click ends here, without a history entry or a render.
    if (!dragging) {
        return;
    }
    dragging = 0;
    ReleaseCapture();
    IWarpwrightFrame* frame = WarpwrightFrame();
    CPointHistory* history = frame ? frame->GetPointHistory() : nullptr;
    // Recording at the release makes the whole drag one entry instead of one for each mouse move.
    // Only the list of this view's role is recorded, and views of other roles record nothing.
    if (history && GetDocument()) {
        if (GetRole() == kRoleSource) {
            history->RecordSource(GetDocument()->GetPoints());
        } else if (GetRole() == kRoleTarget) {
            history->RecordTarget(GetDocument()->GetPoints());
        }
    }
    if (frame) {
        ::PostMessageA(frame->GetFrameWindow(), WM_COMMAND, ID_RENDER_FRAME, 0);
    }
}

// The menu is loaded for each click and destroyed once TrackPopupMenu returns. A pop-up must be a
// submenu, so the first one of the loaded resource is shown. Without a frame the commands go to
// this view's window.
void CWarpwrightView::OnRButtonDown(UINT, CPoint)
{
    IWarpwrightFrame* frame = WarpwrightFrame();
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_EDIT_POINT_MENU));
    if (!menu) {
        return;
    }
    // The menu goes where the cursor is, in screen coordinates, and its
    // commands to the main frame.
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(::GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0,
                     frame ? frame->GetFrameWindow() : m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

// Sets a tool cursor over image pixels and returns TRUE, so that the choice stands. The margin,
// scroll bars, default tool cursor and a null handle all fall through to the base class. The
// position is read from the system because the message does not carry it.
BOOL CWarpwrightView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    IWarpwrightFrame* frame = WarpwrightFrame();
    IWarpwrightSettings* settings = WarpwrightSettings();
    if (nHitTest == HTCLIENT && frame && settings) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        float px = 0, py = 0;
        int x = 0, y = 0;
        if (PixelUnder(CPoint(cursor.x, cursor.y), &px, &py, &x, &y)) {
            const ToolCursor kind = CursorForTool(GetRole(), frame->GetTool(), frame->GetClickTurn());
            HCURSOR cursorHandle = kind == ToolCursor::Default ? nullptr : settings->GetToolCursor(kind);
            if (cursorHandle) {
                ::SetCursor(cursorHandle);
                return TRUE;
            }
        }
    }
    return CScrollView::OnSetCursor(pWnd, nHitTest, message);
}

void CWarpwrightView::OnCenterView()
{
    const CRasterImage* image = GetDocument() ? GetDocument()->GetImage() : nullptr;
    if (image) {
        RECT client = {};
        GetClientRect(&client);
        // The present zoom is passed in because it is kept when the client area is empty, as in a
        // minimised window.
        zoom = CenterViewZoom(zoom, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()),
                                 client.right, client.bottom);
        UpdateScrollSizes();
    }
    Invalidate(FALSE);
}

void CWarpwrightView::OnControlPoint()
{
    // The flag belongs to this view alone, so source and target can show their points
    // independently.
    showPoints = !showPoints;
    Invalidate(FALSE);
}

void CWarpwrightView::OnPointFlag()
{
    showNumbers = !showNumbers;
    Invalidate(FALSE);
}

void CWarpwrightView::OnUpdateControlPoint(CCmdUI* pCmdUI) { pCmdUI->SetCheck(showPoints ? 1 : 0); }

void CWarpwrightView::OnUpdatePointFlag(CCmdUI* pCmdUI) { pCmdUI->SetCheck(showNumbers ? 1 : 0); }
