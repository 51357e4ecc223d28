// The image view's drawing: painting in both modes, the bands of a running
// load, animation frames, and panning by mouse drag. Every picture position
// comes from one place: the view rectangle at actual size, the fitted
// rectangle otherwise.
#include "viewer/viewer_win.h"

#include "imageview/view_paint_win.h"

#include <algorithm>
#include <cstring>

void TViewer::Layout(bool Reset)
{
    LayoutView(FView, FImage.Width(), FImage.Height(), FPaintBox->Width(), FPaintBox->Height(), Reset);
    UpdateCursor();
}

void TViewer::UpdateCursor()
{
    const bool larger = FActualSize && ImageReadable()
        && (FImage.Width() > FPaintBox->Width() || FImage.Height() > FPaintBox->Height());
    FPaintBox->SetCursor(larger ? crHandPoint : crDefault);
}

void TViewer::DrawViewArea(HDC DC, const TRect& Area)
{
    ::DrawViewArea(DC, Area, FView, FImage, Color());
}

void TViewer::PaintView(TObject*)
{
    // Nothing shown (cleared or stopped): the view's colour only, whatever
    // colour the emptied picture was cleared to.
    if (!HasArea() || FCurrentFile.empty())
        return;
    if (!ImageReadable()) {
        // The worker writes Image now; the next report draws the rows shown
        // so far again.
        if (FShown.End > FShown.First)
            FRedrawShown = true;
        return;
    }
    HDC dc = FPaintBox->Canvas()->Handle();
    const TRect box = Rect(0, 0, FPaintBox->Width(), FPaintBox->Height());
    if (FActualSize) {
        DrawViewArea(dc, box);
        return;
    }
    if (FImage.GetEmpty())
        return;
    const TRect fitted = FittedRect(FImageWidth, FImageHeight, box.Width(), box.Height());
    DrawBitmapRect(dc, FImage, Rect(0, 0, FImage.Width(), FImage.Height()), fitted);
}

void TViewer::Progress(int32_t Percent)
{
    // Sent by the worker, which waits meanwhile: Image holds still.
    FInReport = true;
    struct Leave {
        bool& Flag;
        ~Leave() { Flag = false; }
    } leave{FInReport};
    if (HasArea() && !FImage.GetEmpty() && (FActualSize || FFullRepaint)) {
        TPoint origin;
        if (FActualSize) {
            Layout(true);
            origin = FView.Origin();
        } else {
            origin = Point((FPaintBox->Width() - FImage.Width()) / 2, (FPaintBox->Height() - FImage.Height()) / 2);
        }
        TBandRows band = ProgressBandRows(FImage.Height(), Percent);
        // The band reaches back to the rows shown last: a loader reporting
        // in steps above one percent leaves no rows out.
        const bool shownAny = FShown.End > FShown.First;
        if (Percent >= 0)
            band.First = std::min(band.First, shownAny ? FShown.End : 0);
        else
            band.End = std::max(band.End, shownAny ? FShown.First : FImage.Height());
        if (FRedrawShown && shownAny) {
            band.First = std::min(band.First, FShown.First);
            band.End = std::max(band.End, FShown.End);
        }
        FRedrawShown = false;
        if (band.End > band.First) {
            FShown.First = FShown.End > FShown.First ? std::min(FShown.First, band.First) : band.First;
            FShown.End = std::max(FShown.End, band.End);
            // The band's rows, copied while the worker waits.
            FBand.SetSize(FImage.Width(), band.End - band.First);
            const size_t bytes = static_cast<size_t>(FImage.Width()) * 3;
            for (int32_t y = band.First; y < band.End; ++y)
                std::memcpy(FBand.ScanLine(y - band.First), FImage.ScanLine(y), bytes);
            DrawBitmapRect(FPaintBox->Canvas()->Handle(), FBand, Rect(0, 0, FBand.Width(), FBand.Height()),
                           Bounds(origin.X, origin.Y + band.First, FBand.Width(), FBand.Height()));
        }
    }
    if (OnProgress)
        OnProgress(this, Percent);
}

void TViewer::NewFrame()
{
    if (FThread && FThread->Playing()) {
        // The load is over for the animation's size: painting fits it.
        FImageWidth = FThread->ImageWidth();
        FImageHeight = FThread->ImageHeight();
    }
    if (FActualSize && ImageReadable())
        Layout(false);
    FPaintBox->Invalidate();
}

// ---- panning

void TViewer::BoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != TMouseButton::mbLeft || !FActualSize || !ImageReadable())
        return;
    FFullRepaint = false;
    FDragPoint = Point(X, Y);
    FDragging = true;
}

void TViewer::BoxMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (!FDragging || !ImageReadable())
        return;
    const TPoint moved = PanView(FView, FImage.Width(), FImage.Height(), FDragPoint.X - X, FDragPoint.Y - Y);
    // A move stopped at an edge keeps the grip on the same image point.
    FDragPoint.X -= moved.X;
    FDragPoint.Y -= moved.Y;
    if (moved.X == 0 && moved.Y == 0)
        return;
    // Outside painting the canvas draws on the window's own device context.
    HDC dc = FPaintBox->Canvas()->Handle();
    ScrollViewBox(dc, FPaintBox->Width(), FPaintBox->Height(), moved,
                  [this, dc](const TRect& Area) { DrawViewArea(dc, Area); });
}

void TViewer::BoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button != TMouseButton::mbLeft || !FDragging)
        return;
    FDragging = false;
    FFullRepaint = true;
}
