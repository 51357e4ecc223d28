// CResizableBar's layout: the sizes it gives the dock bar, the negotiation of
// its dock row, the floating size, and resizing by an edge.
#include "controls/resizable_bar_win.h"

#include <algorithm>

using namespace warpwright::bars;

namespace {

// Entries of a dock bar's list below this are ids kept for hidden bars, not bars.
bool IsBarEntry(void* entry)
{
    // Control ids fit in 16 bits, while Windows maps no usable memory below 0x10000, so this limit
    // tells an id from a pointer. Null also fails the test.
    return (uintptr_t)entry >= 0x10000;
}

// Width and height are raised separately: 80 by 300 against a minimum of 100 by 50 gives 100 by
// 300.
CSize AtLeast(CSize size, CSize minimum)
{
    return CSize(std::max(size.cx, minimum.cx), std::max(size.cy, minimum.cy));
}

} // namespace

// ---- the dock row ----
bool CResizableBar::FindRow(Row& row) const noexcept
{
    // Start from an empty row, so that a caller's old contents never survive an early return.
    row = Row{};
    CDockBar* dock = m_pDockBar;
    if (dock == nullptr || m_hWnd == nullptr)
        return false;
    const CPtrArray& bars = dock->m_arrBars;
    int n = (int)bars.GetSize();
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (bars[i] == this) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    row.dock = dock;
    row.first = at;
    // Null entries in the dock bar's list separate the rows. With the list null, A, B, null, C and
    // this bar at B, first becomes 1 and end becomes 3, one past the row's last entry.
    while (row.first > 0 && bars[row.first - 1] != nullptr)
        --row.first;
    row.end = at;
    while (row.end < n && bars[row.end] != nullptr)
        ++row.end;
    try {
        for (int i = row.first; i < row.end; ++i) {
            if (!IsBarEntry(bars[i]))
                continue;
            // self counts within row.bars, from which the kept ids are left out. It can therefore
            // differ from the bar's index in m_arrBars, so the two must not be mixed.
            if (bars[i] == this)
                row.self = (int)row.bars.size();
            row.bars.push_back(static_cast<CControlBar*>(bars[i]));
        }
    } catch (...) {
        // The function is noexcept, so a failed allocation is reported as no row. The row may then
        // be partly filled and must not be used.
        return false;
    }
    return row.self >= 0;
}

// Turns the row into sizes free of direction: length runs along the dock side and cross goes
// across it. Entry i of the model describes row.bars[i], hidden bars included, so indices from the
// row functions apply to both. An empty result means that memory ran out.
std::vector<RowBar> CResizableBar::ReadRow(const Row& row, bool horizontal) const noexcept
{
    std::vector<RowBar> model;
    try {
        model.reserve(row.bars.size());
        for (CControlBar* bar : row.bars) {
            RowBar entry;
            entry.visible = bar->IsVisible() != FALSE;
            auto* sizing = DYNAMIC_DOWNCAST(CResizableBar, bar);
            entry.sizing = sizing != nullptr;
            if (sizing != nullptr) {
                const CSize& size = horizontal ? sizing->sizeHorz : sizing->sizeVert;
                const CSize& minimum = horizontal ? sizing->sizeMinHorz : sizing->sizeMinVert;
                entry.length = horizontal ? size.cx : size.cy;
                entry.cross = horizontal ? size.cy : size.cx;
                entry.minLength = horizontal ? minimum.cx : minimum.cy;
                entry.minCross = horizontal ? minimum.cy : minimum.cx;
                entry.keepSize = sizing->keepSize;
            } else {
                // The length the dock bar is about to give it: before the
                // frame's first layout its window has no size yet.
                CSize size = bar->CalcDynamicLayout(-1, horizontal ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
                entry.length = horizontal ? size.cx : size.cy;
                entry.cross = horizontal ? size.cy : size.cx;
            }
            model.push_back(entry);
        }
    } catch (...) {
        model.clear();
    }
    return model;
}

// The reverse of ReadRow. Only sizing bars take their values back; the entries of other bars were
// just input to the calculation. The loop stops at the shorter of the two lists, so an empty model
// writes nothing.
void CResizableBar::WriteRow(const Row& row, const std::vector<RowBar>& model, bool horizontal) noexcept
{
    for (size_t i = 0; i < row.bars.size() && i < model.size(); ++i) {
        auto* sizing = DYNAMIC_DOWNCAST(CResizableBar, row.bars[i]);
        if (sizing == nullptr)
            continue;
        CSize& size = horizontal ? sizing->sizeHorz : sizing->sizeVert;
        // On a vertical dock the length is the height: length 400 and cross 150 are stored as 150
        // by 400.
        if (horizontal)
            size = CSize(model[i].length, model[i].cross);
        else
            size = CSize(model[i].cross, model[i].length);
        sizing->keepSize = model[i].keepSize;
    }
}

// The dock bar asks each bar for its size, but the row needs one negotiation. The first visible
// sizing bar does it for all, and the later ones find their sizes already written.
bool CResizableBar::IsFirstSizingBar(const Row& row) const noexcept
{
    for (int i = 0; i < (int)row.bars.size(); ++i) {
        CControlBar* bar = row.bars[i];
        if (bar->IsVisible() && bar->IsKindOf(RUNTIME_CLASS(CResizableBar)))
            return i == row.self;
    }
    return false;
}

// ---- layout ----
CSize CResizableBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) noexcept
{
    // A stretched query is answered before any state is touched, so parentSizing stays set for the
    // layout call that follows.
    if (stretch)
        return horizontal ? CSize(32767, sizeHorz.cy) : CSize(sizeVert.cx, 32767);

    dockBarId = CurrentDockBarId();
    Row row;
    // parentSizing is set by CalcDynamicLayout when the dock bar lays out its bars. Without it
    // this is a plain size query, which must not rearrange the row.
    if (parentSizing && IsVisible() && IsDocked(dockBarId) && FindRow(row) && IsFirstSizingBar(row)) {
        CRect layout = row.dock->m_rectLayout;
        if (layout.IsRectEmpty())
            row.dock->GetClientRect(&layout);
        // The two corrections match RowPositions. A single bar in a width of 800 gets total 802
        // and length 804, and lies from -2 to 802. In a height of 600 it gets total 598 and length
        // 600, and lies from 0 to 600.
        int total = horizontal ? layout.Width() + 2 : layout.Height() - 2;
        std::vector<RowBar> model = ReadRow(row, horizontal != FALSE);
        Negotiation result = NegotiateRow(model, row.self, total);
        WriteRow(row, model, horizontal != FALSE);
        if (result.breakAt >= 0) {
            // The entry that starts the new row, found again in the dock bar's list.
            CControlBar* starter = row.bars[result.breakAt];
            // breakAt is an index into row.bars, and the list may hold kept ids between the bars,
            // so the place is looked up by pointer rather than calculated.
            for (int i = row.first; i < (int)row.dock->m_arrBars.GetSize(); ++i) {
                if (row.dock->m_arrBars[i] == starter) {
                    try {
                        // A null put before the starter makes it the first bar of a new row. If
                        // the insertion fails, the row stays whole.
                        row.dock->m_arrBars.InsertAt(i, nullptr);
                    } catch (...) {
                    }
                    break;
                }
            }
            // Both rows need a new layout, but one is running now, so it is left for later.
            if (CFrameWnd* frame = DockSite())
                frame->DelayRecalcLayout();
        }
        // FitToDockRow reads the sizes from the bars again, so WriteRow has to come before it.
        if (result.Succeeded())
            FitToDockRow();
    }
    // Cleared by every bar that gets here, also by one that did not negotiate, so the next
    // negotiation needs a new request from the dock bar.
    parentSizing = false;
    return horizontal ? AtLeast(sizeHorz, sizeMinHorz) : AtLeast(sizeVert, sizeMinVert);
}

void CResizableBar::FitToDockRow() noexcept
{
    Row row;
    if (!FindRow(row))
        return;
    UINT dock = CurrentDockBarId();
    bool horizontal = warpwright::bars::IsHorzDocked(dock);
    std::vector<RowBar> model = ReadRow(row, horizontal);
    // CalcFixedLayout reports no less than the minimum, so the positions must be worked out from
    // the same raised lengths, or the following bars would be placed too early.
    for (RowBar& entry : model)
        entry.length = entry.sizing ? std::max(entry.length, entry.minLength) : entry.length;
    std::vector<int> positions = RowPositions(model, horizontal);

    // All windows of the row move in one step, so no half-moved row is seen. If no handle can be
    // had, each bar is moved by itself below.
    HDWP defer = ::BeginDeferWindowPos((int)row.bars.size());
    bool moved = false;
    for (size_t i = 0; i < row.bars.size(); ++i) {
        if (positions[i] == kNoPosition)
            continue;
        CControlBar* bar = row.bars[i];
        CRect now;
        bar->GetWindowRect(&now);
        row.dock->ScreenToClient(&now);
        // A bar that is not a sizing bar keeps its present window size and is only moved.
        CSize size = now.Size();
        if (model[i].sizing)
            size = horizontal ? CSize(model[i].length, std::max(model[i].cross, model[i].minCross))
                              : CSize(std::max(model[i].cross, model[i].minCross), model[i].length);
        // The first row lies against the frame's side; the top dock bar's 2 pixels up.
        int cross = horizontal ? now.top : now.left;
        // A list that opens with a null has its first row at index 1. Later rows keep the cross
        // position they have.
        if (row.first <= 1)
            cross = (dock == kDockBarTop) ? -2 : 0;
        CRect place = horizontal ? CRect(CPoint(positions[i], cross), size) : CRect(CPoint(cross, positions[i]), size);
        // A bar already in place does not count as moved. This ends the cycle: a layout that
        // changes nothing asks for no further layout.
        if (place == now)
            continue;
        moved = true;
        if (defer != nullptr)
            defer = ::DeferWindowPos(defer, bar->m_hWnd, nullptr, place.left, place.top, place.Width(),
                                     place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        else
            bar->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (defer != nullptr)
        ::EndDeferWindowPos(defer);
    if (moved) {
        if (CFrameWnd* frame = DockSite())
            frame->DelayRecalcLayout();
    }
}

CSize CResizableBar::CalcDynamicLayout(int length, DWORD mode) noexcept
{
    // Docked modes go on to the base class, which calls CalcFixedLayout. A length of -1 is the
    // dock bar's own layout request and arms the negotiation there. The same branch notes the dock
    // direction for the moment the bar is floated.
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (length == -1) {
            parentSizing = true;
            leftTheDock = true;
            lastDockHorz = (mode & LM_HORZDOCK) != 0;
        }
        return CControlBar::CalcDynamicLayout(length, mode);
    }
    if (leftTheDock && IsBarFloating()) {
        // Floated from a dock: as long as it was docked, as far as the
        // screen takes it.
        leftTheDock = false;
        const CSize docked = lastDockHorz ? sizeHorz : sizeVert;
        const BarSize fits = FloatingRoom();
        const BarSize size = SizeLeavingTheDock({ docked.cx, docked.cy }, { sizeMinFloat.cx, sizeMinFloat.cy }, fits);
        sizeFloat = CSize(size.cx, size.cy);
    }
    // With LM_MRUWIDTH or LM_COMMIT the stored floating size is the answer, and length is ignored.
    if (!(mode & (LM_MRUWIDTH | LM_COMMIT))) {
        CFrameWnd* frame = GetParentFrame();
        int hit = m_pDockContext != nullptr ? m_pDockContext->m_nHitTest : 0;
        if (IsBarFloating() && frame != nullptr && IsCornerHit(hit)) {
            // By a corner: the size follows the cursor both ways.
            CRect frameRect, barRect;
            frame->GetWindowRect(&frameRect);
            GetWindowRect(&barRect);
            POINT cursor{};
            ::GetCursorPos(&cursor);
            CornerResult corner = FloatingCornerSize({ hit, ToBarRect(frameRect), { barRect.Width(), barRect.Height() },
                                                       { cursor.x, cursor.y }, { sizeMinFloat.cx, sizeMinFloat.cy } });
            sizeFloat = CSize(corner.size.cx, corner.size.cy);
            // When the left or top side moves, the drag rectangle of the dock context has to
            // follow it, as the opposite corner is the one that stays in place.
            if (corner.leftMoved)
                m_pDockContext->m_rectFrameDragHorz.left = corner.dragLeft;
            if (corner.topMoved)
                m_pDockContext->m_rectFrameDragHorz.top = corner.dragTop;
        } else if (mode & LM_LENGTHY) {
            // LM_LENGTHY means that length is a height; without it, length is a width. The other
            // dimension is kept, and the minimum is applied below in either case.
            sizeFloat.cy = length;
        } else {
            sizeFloat.cx = length;
        }
    }
    sizeFloat = AtLeast(sizeFloat, sizeMinFloat);
    return sizeFloat;
}

BarSize CResizableBar::FloatingRoom() const noexcept
{
    MONITORINFO monitor{};
    // GetMonitorInfo fails unless the size is filled in first. In that case the whole primary
    // screen set below is used.
    monitor.cbSize = sizeof monitor;
    CRect work(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        work = monitor.rcWork;
    // The floating frame's caption and borders, and the bar's dock bar.
    CRect frame(0, 0, 0, 0);
    ::AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    // The frame rectangle grew out of an empty one, so its width and height are what the borders
    // and caption add. If they add 16 by 39, a work area of 1920 by 1040 leaves 1904 by 1001 for
    // the bar.
    return { work.Width() - frame.Width(), work.Height() - frame.Height() };
}

// ---- resizing by an edge ----
void CResizableBar::BeginResize(UINT edge) noexcept
{
    UINT dock = CurrentDockBarId();
    unsigned edgeBit = EdgeOfHit((int)edge);
    // Refused while a resize is running, when the bar floats, when the hit is no edge, and when
    // OnNcCalcSize did not make that edge a sizing one.
    if (tracking || !IsDocked(dock) || edgeBit == 0 || !(sizingEdges & edgeBit))
        return;
    CFrameWnd* frame = DockSite();
    SetCapture();
    // The tracker inverts what is on screen: let it be painted first.
    if (!dragShowContent && frame != nullptr)
        frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // DrawResizeTracker does nothing until tracking is set, and it needs trackEdge and
    // sizeAtTrackStart as well, so all three are set before it is called below.
    tracking = true;
    trackEdge = edge;
    bool horizontal = warpwright::bars::IsHorzDocked(dock);
    sizeAtTrackStart = horizontal ? sizeHorz : sizeVert;

    CRect window;
    GetWindowRect(&window);
    BarRect strip = EdgeStrip(ToBarRect(window), edgeBit, sizingEdges, dock, edgeWidth);
    // The start is the middle of the edge strip rather than the point clicked, so the edge centres
    // itself on the cursor at the first move.
    trackStartPoint = { (strip.left + strip.right) / 2, (strip.top + strip.bottom) / 2 };

    ResizeStart start;
    start.horizontal = horizontal;
    start.size = { sizeAtTrackStart.cx, sizeAtTrackStart.cy };
    CSize minimum = horizontal ? sizeMinHorz : sizeMinVert;
    start.minimum = { minimum.cx, minimum.cy };
    Row row;
    std::vector<RowBar> model;
    if (FindRow(row))
        model = ReadRow(row, horizontal);
    // An outer edge gives every visible sizing bar of the row the same cross size, so the largest
    // of their minimums is the limit.
    for (const RowBar& entry : model) {
        if (entry.visible && entry.sizing)
            start.rowMinCross = std::max(start.rowMinCross, entry.minCross);
    }
    int neighbour = -1;
    if (edgeBit != OuterEdge(dock) && !model.empty())
        neighbour = SizingNeighbour(model, row.self, edgeBit == kEdgeLeft || edgeBit == kEdgeTop);
    if (neighbour >= 0) {
        // The cast holds because SizingNeighbour returns only entries marked sizing, and ReadRow
        // marks just those that are CResizableBar objects.
        auto* other = static_cast<CResizableBar*>(row.bars[neighbour]);
        CSize size = horizontal ? other->sizeHorz : other->sizeVert;
        CSize least = horizontal ? other->sizeMinHorz : other->sizeMinVert;
        start.inner = true;
        start.neighbour = { size.cx, size.cy };
        start.neighbourMinimum = { least.cx, least.cy };
    } else if (frame != nullptr) {
        CRect free;
        // reposQuery only calculates the area the bars leave to the frame's pane; no window is
        // moved. An outer edge can grow into that area.
        frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &free);
        start.freeArea = { std::max(0, free.Width()), std::max(0, free.Height()) };
    }
    ResizeLimits limits = LimitsForResize(start);
    trackMin = CSize(limits.min.cx, limits.min.cy);
    trackMax = CSize(limits.max.cx, limits.max.cy);
    DrawResizeTracker();
}

void CResizableBar::TrackResize(CPoint point) noexcept
{
    if (!tracking)
        return;
    UINT dock = CurrentDockBarId();
    bool horizontal = warpwright::bars::IsHorzDocked(dock);
    unsigned edgeBit = EdgeOfHit((int)trackEdge);
    ResizeLimits limits{ { trackMin.cx, trackMin.cy }, { trackMax.cx, trackMax.cy } };
    // The size is worked out from the start of the drag each time, not from the last move.
    // Movement past a limit is thus not lost, and the edge meets the cursor again when it comes
    // back.
    BarSize size = TrackedSize({ sizeAtTrackStart.cx, sizeAtTrackStart.cy }, edgeBit,
                               { trackStartPoint.x, trackStartPoint.y }, { point.x, point.y }, limits);
    CSize& present = horizontal ? sizeHorz : sizeVert;
    if (size.cx == present.cx && size.cy == present.cy)
        return;

    // The tracker's place follows from the present size, so it must be erased before WriteRow
    // changes that size.
    DrawResizeTracker();   // away from where it was
    Row row;
    if (FindRow(row)) {
        std::vector<RowBar> model = ReadRow(row, horizontal);
        int neighbour = -1;
        if (edgeBit != OuterEdge(dock))
            neighbour = SizingNeighbour(model, row.self, edgeBit == kEdgeLeft || edgeBit == kEdgeTop);
        ApplyTrackedSize(model, row.self, neighbour, horizontal ? size.cx : size.cy, horizontal ? size.cy : size.cx);
        WriteRow(row, model, horizontal);
    }
    // Set here too, so that the bar's own size follows the drag even when no row was found.
    // DrawResizeTracker reads it next.
    present = CSize(size.cx, size.cy);
    DrawResizeTracker();
    if (dragShowContent) {
        if (CFrameWnd* frame = DockSite())
            frame->RecalcLayout();
    }
}

void CResizableBar::EndResize() noexcept
{
    if (!tracking)
        return;
    // The second inversion erases the tracker. It has to run while tracking is still true.
    DrawResizeTracker();
    tracking = false;   // before the capture goes: its notice must not end twice
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The sizes already hold the result of the drag, and this layout applies them to the windows.
    if (CFrameWnd* frame = DockSite())
        frame->RecalcLayout();
}

// Called in pairs: inverting the same rectangle twice restores the screen. Between the two calls
// neither the stored size nor the window may change. With dragShowContent the bar itself moves,
// and nothing is drawn.
void CResizableBar::DrawResizeTracker() noexcept
{
    if (dragShowContent || !tracking)
        return;
    CFrameWnd* frame = DockSite();
    if (frame == nullptr || frame->m_hWnd == nullptr)
        return;
    UINT dock = CurrentDockBarId();
    unsigned edgeBit = EdgeOfHit((int)trackEdge);
    CRect window;
    GetWindowRect(&window);
    BarRect strip = EdgeStrip(ToBarRect(window), edgeBit, sizingEdges, dock, edgeWidth);
    if (edgeBit == OuterEdge(dock) && m_pDockBar != nullptr) {
        CRect dockRect;
        m_pDockBar->GetWindowRect(&dockRect);
        strip = OuterTrackerStrip(strip, ToBarRect(dockRect), edgeBit);
    }
    // The window stays where it was during an outline drag, so the tracker is shifted by the
    // change in size since the start: 200 grown to 230 shifts it by 30 pixels.
    const CSize& present = warpwright::bars::IsHorzDocked(dock) ? sizeHorz : sizeVert;
    BarRect at = TrackerRect(strip, dock, edgeBit,
                             { present.cx - sizeAtTrackStart.cx, present.cy - sizeAtTrackStart.cy });
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    CRect rect = ToCRect(at);
    // A window DC has its origin at the frame's outer top left corner, so screen coordinates are
    // made relative to that.
    rect.OffsetRect(-frameRect.left, -frameRect.top);

    CWindowDC dc(frame);
    CBrush* halftone = CDC::GetHalftoneBrush();
    CBrush* old = halftone != nullptr ? dc.SelectObject(halftone) : nullptr;
    dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    if (old != nullptr)
        dc.SelectObject(old);
}
