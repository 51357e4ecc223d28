// The thumbnail browser's grid: layout and scrolling, painting, the current
// cell, and the mouse with its rubber band and auto-scroll.
#include "thumbnails/thumbnailer_win.h"

#include "thumbnails/thumbnail_cell_win.h"

#include "forms/file_search.h"

#include <algorithm>

// ---- layout and scrolling

void TThumbnail::BoxResized()
{
    // Showing or hiding the scroll bar while laying out resizes the box too.
    if (FLayingOut)
        return;
    // LayOut comes first because it ends by recomputing FRange, which the next call hands to a
    // running worker. Passing false leaves the worker's priority as it is.
    LayOut();
    UpdateThreadRange(false);
    FPaintBox->Invalidate();
}

void TThumbnail::LayOut()
{
    FLayingOut = true;
    // The bar narrows the box: the columns are found for the width it
    // leaves before it is shown or hidden, so the bar is set and drawn once.
    const bool barVisible = FScrollBar->Visible();
    // This is the width the box would have with no bar, so the fit starts from the same figure
    // either way: a box of 600 beside a visible bar of 16 gives 616, and so does a box of 616 with
    // the bar hidden.
    const int32_t width = FPaintBox->Width() + (barVisible ? FScrollBar->Width() : 0);
    const TGridFit fit = FitGrid(FGrid, FCount, width, FScrollBar->Width(), barVisible, FPaintBox->Height(),
                                 FSelection.Anchor);
    const TGridLayout& l = fit.Layout;
    FColumns = fit.Columns;
    FRows = GridRows(FCount, FColumns);
    FContentHeight = FRows * FGrid.SlotHeight();
    if (!l.ScrollBarVisible) {
        FScrollBar->Hide();
        FYOffset = 0;
    } else {
        FScrollBar->SetScrollParams(l.Position, 0, l.Max, l.PageSize);
        FScrollBar->LargeChange = l.LargeChange;
        FScrollBar->SmallChange = l.SmallChange;
        FScrollBar->Show();
        FYOffset = l.YOffset;
    }
    // Cleared only after Hide or Show, whose resize events BoxResized must ignore. The range is
    // worked out last, from the final box height, columns and offset.
    FLayingOut = false;
    RecomputeRange();
}

void TThumbnail::RecomputeRange()
{
    FRange = ScreenRange(FGrid, FYOffset, FPaintBox->Height(), FColumns);
}

// FYOffset is the negated bar position: position 120 gives offset -120. A hidden bar allows only
// position 0. This neither repaints nor tells the worker about the new range.
void TThumbnail::SetScrollPosition(int32_t Position)
{
    const int32_t top = FScrollBar->Visible() ? MaxScrollPosition(FContentHeight, FPaintBox->Height()) : 0;
    Position = std::clamp<int32_t>(Position, 0, top);
    FScrollBar->SetPosition(Position);
    FYOffset = -Position;
    RecomputeRange();
}

void TThumbnail::WheelScroll(int32_t Delta)
{
    if (!FScrollBar->Visible())
        return;
    // A positive Delta moves towards the top: at offset -300 a Delta of 60 gives position 240.
    // Overshoot is clamped in SetScrollPosition.
    SetScrollPosition(-(FYOffset + Delta));
    // The cells now on screen are made next.
    UpdateThreadRange(false);
}

void TThumbnail::BarScroll(TObject*, TScrollCode Code, int& Position)
{
    SetScrollPosition(Position);
    // Position is a reference, so the clamped value goes back to the scroll bar's event.
    Position = -FYOffset;
    // The worker gets the new range once the scroll ends, not at each step of a drag.
    if (Code == TScrollCode::scEndScroll)
        UpdateThreadRange(true);
    FPaintBox->Invalidate();
}

void TThumbnail::ScrollIntoView(int32_t Index)
{
    const int32_t shift = ScrollIntoViewShift(FGrid, Index, FColumns, FYOffset, FPaintBox->Height());
    if (shift != 0 && FScrollBar->Visible())
        SetScrollPosition(-FYOffset + shift);
    else
        RecomputeRange();
}

// Index must name an existing record, since Record throws otherwise. FCurrentIndex moves even if
// the file is already current or has gone, while FCurrentFile changes only after the file is found
// on disk.
void TThumbnail::MakeCurrent(int32_t Index)
{
    FCurrentIndex = Index;
    // A copy taken under the list's lock, so the disk lookup and the event handler below run
    // without holding it.
    const ThumbRecord record = Record(Index);
    if (FFolder + record.FileName == FFolder + FCurrentFile)
        return;
    // A file that has gone does not become current.
    TSearchRec found;
    if (!FindFile(FFolder + record.FileName, found))
        return;
    FCurrentFile = record.FileName;
    // The last argument counts from one: index 0 is reported as 1.
    if (OnSelectImage)
        OnSelectImage(this, FFolder + record.FileName, found.Time, found.Size, record.Width, record.Height,
                      record.BitsPerPixel, FCount, Index + 1);
}

// ---- painting

void TThumbnail::BoxPaint(TObject*)
{
    // The box was filled with the panel's colour before.
    TCanvas& canvas = *FPaintBox->Canvas();
    // Assumed true until a cell on screen lacks its thumbnail. While it is false, WndProc repaints
    // the box at each worker message.
    FAllVisibleMade = true;
    {
        std::lock_guard<std::mutex> lock(FList->Lock);
        const std::vector<ThumbRecord>& records = FList->Records;
        // Bounded by the records as well as the range: an empty list gives last = -1 and the loop
        // does not run.
        const int32_t last = std::min<int32_t>(FRange.LastIndex, static_cast<int32_t>(records.size()) - 1);
        for (int32_t i = std::max(0, FRange.FirstIndex); i <= last; ++i) {
            const TPoint at = CellOrigin(FGrid, i, FColumns, FYOffset);
            PaintThumbnailCell(canvas, at.X, at.Y, records[i], FGrid);
            if (!records[i].ThumbMade)
                FAllVisibleMade = false;
        }
    }
    if (FButtonDown && !FSelection.PressOnCell) {
        // The anchor follows the content: pressed at y 50 with offset 0, then scrolled to offset
        // -120, it is drawn from y -70, above the box.
        const TPoint anchor{FBandAnchor.X, FBandAnchor.Y - FOffsetAtPress + FYOffset};
        const TPoint point{std::clamp(FMousePoint.X, 0, FPaintBox->Width()),
                           std::clamp(FMousePoint.Y, 0, FPaintBox->Height())};
        canvas.Pen()->SetColor(0x808080);
        canvas.Pen()->SetStyle(TPenStyle::psDot);
        // A clear brush leaves the cells visible inside the band.
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        canvas.Rectangle(std::min(anchor.X, point.X), std::min(anchor.Y, point.Y), std::max(anchor.X, point.X),
                         std::max(anchor.Y, point.Y));
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Pen()->SetStyle(TPenStyle::psSolid);
    }
}

// ---- mouse

void TThumbnail::BoxMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button != TMouseButton::mbLeft)
        return;
    FButtonDown = true;
    // The worker yields to the drag while the button is held. BoxMouseUp sets it back to normal,
    // and StartJob applies the same rule to a job started meanwhile.
    if (FThread)
        FThread->SetPriority(TThreadPriority::tpIdle);
    FBandAnchor = FMousePoint = TPoint{X, Y};
    FOffsetAtPress = FYOffset;
    const int32_t hit = CellAtPoint(FGrid, FRange, FColumns, FCount, FYOffset, X, Y);
    const bool onCell = FSelection.Press(Records(), hit, (Shift & ssShift) != 0, (Shift & ssCtrl) != 0, FColumns);
    if (onCell) {
        const bool shiftOnly = (Shift & ssShift) && !(Shift & ssCtrl);
        const bool both = (Shift & ssShift) && (Shift & ssCtrl);
        // Together the two flags mean that Shift is held, so the hint changes on a plain click or
        // with Ctrl alone.
        if (!shiftOnly && !both)
            FPaintBox->SetHint(Records()[hit].FileName);
        MakeCurrent(hit);
        ScrollIntoView(hit);
    }
    FPaintBox->Invalidate();
}

void TThumbnail::BoxMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (!FButtonDown)
        return;
    FMousePoint = TPoint{X, Y};
    if (Y >= 0 && Y <= FPaintBox->Height()) {
        if (FSelection.PressOnCell)
            return;
        // Read again at each move inside the box's height, so a key pressed or let go during the
        // drag counts.
        FSelection.ShiftDown = (Shift & ssShift) != 0;
        FSelection.CtrlDown = (Shift & ssCtrl) != 0;
        UpdateBand();
        // Above or below the box the timer takes over, because a mouse held still sends no moves
        // to scroll by.
        FPaintBox->Invalidate();
    } else if (!FSelection.PressOnCell && !FTimer->Enabled()) {
        FTimer->SetEnabled(true);
    }
}

void TThumbnail::UpdateBand()
{
    const TPoint point{std::clamp(FMousePoint.X, 0, FPaintBox->Width()),
                       std::clamp(FMousePoint.Y, 0, FPaintBox->Height())};
    // Content coordinates: the band grows while the grid scrolls under it.
    const TPoint anchor{FBandAnchor.X, FBandAnchor.Y - FOffsetAtPress};
    // With offset -300, a pointer at y 200 is at content y 500. The anchor uses the offset at the
    // press, so scrolling does not shift it.
    const TPoint current{point.X, point.Y - FYOffset};
    int32_t first = -1, last = -1;
    const bool covered = BandCells(FGrid, anchor, current, FColumns, FRows, FCount, first, last);
    // Called even when no cell is covered, with covered telling the selection so.
    FSelection.Band(Records(), covered, first, last, FColumns);
}

void TThumbnail::AutoScroll(TObject*)
{
    if (!FButtonDown) {
        FTimer->SetEnabled(false);
        return;
    }
    const int32_t step = FScrollBar->SmallChange;
    if (FMousePoint.Y > FPaintBox->Height())
        WheelScroll(-step); // down
    else if (FMousePoint.Y < 0)
        WheelScroll(step); // up
    else
        return;
    // The pointer may not have moved, but the scroll put other cells under it, so the band is
    // worked out again from the stored point.
    UpdateBand();
    FPaintBox->Invalidate();
}

void TThumbnail::BoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button != TMouseButton::mbLeft || !FButtonDown)
        return;
    int32_t selected = 0, firstSelected = -1;
    const std::vector<ThumbRecord>& records = Records();
    for (int32_t i = 0; i < static_cast<int32_t>(records.size()); ++i)
        if (records[i].Selected) {
            if (firstSelected < 0)
                firstSelected = i;
            ++selected;
        }
    // Sent at each left release that follows a press, whether or not the selection changed. With
    // nothing selected it reports -1 and 0.
    if (OnSelectionChanged)
        OnSelectionChanged(this, firstSelected, selected);
    FButtonDown = false;
    FPaintBox->Invalidate();
    FTimer->SetEnabled(false);
    UpdateThreadRange(true);
    // FOpenOnRelease is set by a double click on a cell, and cleared below even if nothing was
    // opened.
    if (FOpenOnRelease && !FCurrentFile.empty() && OnOpen)
        OnOpen(this, FFolder + FCurrentFile);
    FOpenOnRelease = false;
}
