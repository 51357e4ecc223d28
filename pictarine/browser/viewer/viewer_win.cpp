// The image view's requests and load states: which file loads when, the end
// of each load, and the hand-off of the full-size image.
#include "viewer/viewer_win.h"

#include "viewer/gif_frames.h"

#include "formats/fit_box.h"

#include "forms/clipboard_win.h"
#include "forms/exceptions.h"

#include <cctype>
#include <memory>

namespace {

bool IsBlank(const std::string& Text)
{
    for (char c : Text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

TViewer::TViewer(TComponent* AOwner) : TPanel(AOwner), FLoader(LoadPreviewImage)
{
    BevelInner = TPanelBevel::bvNone;
    BevelOuter = TPanelBevel::bvNone;
    SetColor(kBackColor);
    FImage.SetPixelFormat(pf24bit);
    FBand.SetPixelFormat(pf24bit);
    FPaintBox = new TPaintBox(this);
    FPaintBox->SetParent(this);
    FPaintBox->SetAlign(TAlign::alClient);
    FPaintBox->SetDoubleBuffered(true);
    FPaintBox->OnPaint = [this](TObject* Sender) { PaintView(Sender); };
    FPaintBox->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        BoxMouseDown(S, B, Sh, X, Y);
    };
    FPaintBox->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { BoxMouseMove(S, Sh, X, Y); };
    FPaintBox->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        BoxMouseUp(S, B, Sh, X, Y);
    };
    FPaintBox->OnDblClick = [this](TObject*) {
        if (OnDblClick)
            OnDblClick(this, FCurrentFile);
    };
}

TViewer::~TViewer()
{
    // The worker writes Image and reports to this window: it must be gone
    // before they are. Its end handler runs during the wait and sees
    // FDestroying.
    FDestroying = true;
    if (FThread) {
        FThread->Terminate();
        WaitServingMessages(FThreadHandle);
    }
    if (FThreadHandle)
        CloseHandle(FThreadHandle);
}

// ---- requests

void TViewer::LoadFile(const std::string& FileName)
{
    FRequestedFile = FileName;
    FLoadDeferred = false;
    if (IsBlank(FileName))
        return;
    const int32_t boxWidth = FPaintBox->Width(), boxHeight = FPaintBox->Height();
    if (FileName == FCurrentFile) {
        if (FThread && !FThread->Playing()) {
            // Its running load decides at its end; one for another box ends
            // now, so that the end handler loads it again at this one.
            const TPreviewRequest& r = FThread->Request();
            if (!FActualSize && !r.ActualSize && (r.MaxWidth != boxWidth || r.MaxHeight != boxHeight))
                FThread->Terminate();
            return;
        }
        if (FActualSize) {
            Loaded();
            return;
        }
        if (FThread)
            return; // an animation: painting fits its whole screen to the box
        if (ShownAtThisBox())
            return;
    }
    if (!FActualSize && !HasArea()) {
        // Nothing can be fitted into no area: the load waits for one.
        FLoadDeferred = true;
        return;
    }
    if (FThread) {
        FThread->Terminate(); // its end handler loads RequestedFile
        return;
    }
    StartLoad(FileName);
}

bool TViewer::ShownAtThisBox() const
{
    const int32_t boxWidth = FPaintBox->Width(), boxHeight = FPaintBox->Height();
    if (FShownBoxWidth == boxWidth && FShownBoxHeight == boxHeight && boxWidth > 0)
        return true;
    if (boxWidth <= 0 || boxHeight <= 0)
        return false;
    int32_t w = 0, h = 0;
    FitSizeInBox(FImageWidth, FImageHeight, boxWidth, boxHeight, w, h);
    return !FImage.GetEmpty() && FImage.Width() == w && FImage.Height() == h;
}

const std::string& TViewer::FileToShow() const
{
    return FThread || FLoadDeferred ? FRequestedFile : FCurrentFile;
}

void TViewer::Reload()
{
    FCurrentFile.clear();
    LoadFile(FRequestedFile);
}

void TViewer::Refresh()
{
    FFullRepaint = true;
    LoadFile(FileToShow());
}

void TViewer::Clear()
{
    const bool idle = !FThread;
    if (FThread)
        FThread->Terminate(); // the end handler clears Image
    else
        FillBitmap24(FImage, FImage.FillColor());
    FCurrentFile.clear();
    FRequestedFile.clear();
    FLoadDeferred = false;
    ForgetShownBox();
    FPaintBox->Invalidate();
    if (idle) {
        FStopRequested = false;
        Loaded();
    }
}

void TViewer::Stop()
{
    FLoadDeferred = false;
    if (FThread) {
        // Only asked to end: the worker still writes Image, which the end
        // handler empties.
        FStopRequested = true;
        FThread->Terminate();
        return;
    }
    FStopRequested = false;
    Loaded();
}

void TViewer::SetActualSize(bool Fit)
{
    FActualSize = !Fit;
    FView = TViewRect{};
    if (ImageReadable())
        Layout(true);
    UpdateCursor();
    FPaintBox->Invalidate();
    const std::string file = FileToShow();
    if (file.empty())
        return;
    if (!FThread && FPaintBox->Width() == FImageWidth && FPaintBox->Height() == FImageHeight)
        return; // fitted or not, the picture is the same
    FCurrentFile.clear();
    LoadFile(file);
}

// ---- one load

void TViewer::StartLoad(const std::string& FileName)
{
    // A new load is made for the box as it is now: its bands are in place.
    FFullRepaint = true;
    FCurrentFile = FileName;
    ForgetShownBox();
    // Readers that decode into themselves report before they fill Image:
    // their bands must not show the last picture's rows.
    FImage.SetSize(0, 0);
    FShown = TBandRows{};
    FRedrawShown = false;
    FView = TViewRect{};
    TPreviewRequest request;
    request.FileName = FileName;
    request.MaxWidth = FPaintBox->Width();
    request.MaxHeight = FPaintBox->Height();
    request.ActualSize = FActualSize;
    request.BackColor = Color();
    if (FThreadHandle) {
        CloseHandle(FThreadHandle);
        FThreadHandle = nullptr;
    }
    auto* thread = new TMakePreviewThread(Handle(), request, FImage, FLoader);
    // A copy of the handle outlives the thread object, which frees itself.
    if (!DuplicateHandle(GetCurrentProcess(), thread->Handle(), GetCurrentProcess(), &FThreadHandle, SYNCHRONIZE,
                         FALSE, 0)) {
        FThreadHandle = nullptr;
        delete thread;
        throw EOutOfResources("Cannot start the preview loader");
    }
    thread->FreeOnTerminate = true;
    thread->OnTerminate = [this](TObject* Sender) { LoadEnded(*static_cast<TMakePreviewThread*>(Sender)); };
    thread->SetPriority(TThreadPriority::tpNormal);
    FThread = thread;
    thread->Resume();
    // The old picture goes: while the worker writes Image only the bands
    // already shown are painted.
    FPaintBox->Repaint();
}

void TViewer::LoadEnded(TMakePreviewThread& Thread)
{
    FThread = nullptr;
    if (FDestroying)
        return;
    FImageWidth = Thread.ImageWidth();
    FImageHeight = Thread.ImageHeight();
    const TPreviewRequest& request = Thread.Request();
    if (FStopRequested) {
        FStopRequested = false;
        FImage.SetSize(0, 0);
        FCurrentFile.clear();
        FPaintBox->Invalidate();
        Loaded();
        return;
    }
    if (FRequestedFile.empty() && FCurrentFile.empty()) {
        // Cleared while it ran.
        FillBitmap24(FImage, FImage.FillColor());
        FPaintBox->Invalidate();
        return;
    }
    if (FRequestedFile != FCurrentFile) {
        LoadFile(FRequestedFile); // another file was asked for meanwhile
        return;
    }
    if (!Thread.Completed()) {
        // Cut short and asked for again: the picture is only partly there.
        FCurrentFile.clear();
        LoadFile(FRequestedFile);
        return;
    }
    const int32_t boxWidth = FPaintBox->Width(), boxHeight = FPaintBox->Height();
    const bool sameBox = request.MaxWidth == boxWidth && request.MaxHeight == boxHeight;
    if (FActualSize) {
        Layout(true);
    } else {
        UpdateCursor();
        if (Thread.Succeeded() && !sameBox && HasArea() && !ShownAtThisBox() && FFullRepaint) {
            FCurrentFile.clear();
            LoadFile(FRequestedFile); // the area changed size during the load
            return;
        }
    }
    if (sameBox) {
        FShownBoxWidth = boxWidth;
        FShownBoxHeight = boxHeight;
    }
    FPaintBox->Invalidate();
    Loaded();
}

void TViewer::Loaded()
{
    if (OnLoaded)
        OnLoaded(this);
}

void TViewer::ForgetShownBox()
{
    FShownBoxWidth = 0;
    FShownBoxHeight = 0;
}

// ---- hand-off

bool TViewer::LoadFullSize(TBitmap& Dest)
{
    TPreviewRequest request;
    request.FileName = FCurrentFile;
    request.ActualSize = true;
    request.BackColor = Color();
    TBitmap full;
    full.SetPixelFormat(pf24bit);
    std::unique_ptr<TGifFrameSource> frames;
    int32_t w = 0, h = 0;
    bool ok = false;
    try {
        ok = FLoader(request, full, frames, w, h, TPreviewProgress{});
    } catch (...) {
        ok = false;
    }
    Dest.Assign(ok ? &full : nullptr);
    return ok;
}

void TViewer::GetImage(TBitmap& Dest, std::string& FileName)
{
    FileName = FCurrentFile;
    if (FCurrentFile.empty())
        return;
    if (Playing()) {
        Dest.Assign(&FImage); // the animation's whole screen, at its own size
        return;
    }
    const bool ownSize = FImage.Width() == FImageWidth && FImage.Height() == FImageHeight;
    if (!FThread && (FActualSize || ownSize)) {
        Dest.Assign(&FImage);
        return;
    }
    // Reduced, or still being written by the worker.
    LoadFullSize(Dest);
}

void TViewer::CopyToClipboard()
{
    if (FCurrentFile.empty())
        return;
    TBitmap picture;
    std::string name;
    GetImage(picture, name);
    if (!picture.GetEmpty())
        Clipboard()->Assign(picture);
}

// ---- messages

LRESULT TViewer::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_PREVIEW_PROGRESS:
        Progress(static_cast<int32_t>(static_cast<INT_PTR>(WParam)));
        return 0;
    case WM_PREVIEW_FRAME:
        NewFrame();
        return 0;
    default:
        return TPanel::WndProc(Msg, WParam, LParam);
    }
}

void TViewer::Resize()
{
    TPanel::Resize();
    const int32_t boxWidth = FPaintBox->Width(), boxHeight = FPaintBox->Height();
    if (boxWidth == FBoxWidth && boxHeight == FBoxHeight)
        return;
    // Only the picture shown or loading is out of place after a resize.
    if (!FCurrentFile.empty())
        FFullRepaint = false;
    FBoxWidth = boxWidth;
    FBoxHeight = boxHeight;
    if (FActualSize && ImageReadable())
        Layout(false);
    FPaintBox->Invalidate();
    if (FLoadDeferred && HasArea() && !FThread)
        LoadFile(FRequestedFile);
}
