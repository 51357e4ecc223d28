// The editor's view (centring, panning, clipboard) and its engine on the
// effect thread.
#include "engine/image_editor_win.h"

#include "process_thread_win.h"

#include "imageview/view_paint_win.h"

#include "forms/clipboard_win.h"

#include <memory>

// ---- TBaseImageEditor

TBaseImageEditor::TBaseImageEditor(TComponent* AOwner, const TBitmap* Bitmap) : TPanel(AOwner)
{
    SetDoubleBuffered(true);
    BevelInner = TPanelBevel::bvLowered;
    BevelOuter = TPanelBevel::bvNone;
    SetColor(kBackColor);
    SetCursor(crHandPoint);
    FPaintBox = new TPaintBox(this);
    FPaintBox->SetParent(this);
    FPaintBox->SetAlign(TAlign::alClient);
    FPaintBox->SetCursor(crHandPoint);
    FPaintBox->OnPaint = [this](TObject* s) { PaintView(s); };
    FPaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        BoxMouseDown(s, b, sh, x, y);
    };
    FPaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { BoxMouseMove(s, sh, x, y); };
    FPaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        BoxMouseUp(s, b, sh, x, y);
    };
    // AssignAs24 is called directly because a virtual call from a base constructor would not reach
    // an override. TImageEditor relies on this step: its session copies FDisplay into source and
    // undo right afterwards. Without a bitmap FDisplay stays empty.
    if (Bitmap)
        AssignAs24(FDisplay, *Bitmap);
    ResetView();
}

TBaseImageEditor::~TBaseImageEditor() = default;

// Neither centres nor repaints. In a TImageEditor the source and undo bitmaps stay as they were,
// so the next run or cancel brings the old image back; SetImage changes all three.
void TBaseImageEditor::SetBitmap(const TBitmap& Bitmap)
{
    ReplaceDisplay(Bitmap);
    ResetView();
}

void TBaseImageEditor::ReplaceDisplay(const TBitmap& Bitmap)
{
    AssignAs24(FDisplay, Bitmap);
}

// Caches the image size that CenterView and panning work with, so it has to follow every change of
// FDisplay before either of them is used. It also ends a drag, whose last point belonged to the
// old view.
void TBaseImageEditor::ResetView()
{
    SetCursor(crHandPoint);
    FDragging = false;
    FImageWidth = FDisplay.Width();
    FImageHeight = FDisplay.Height();
    FView = TViewRect{0, 0, FPaintBox->Width(), FPaintBox->Height()};
}

void TBaseImageEditor::CenterView()
{
    LayoutView(FView, FImageWidth, FImageHeight, FPaintBox->Width(), FPaintBox->Height(), false);
}

// ResetView goes first because CenterView lays out with the sizes it reads. The view returns to
// the top-left corner even when only pixels changed, so a pan does not outlast a finished preview.
void TBaseImageEditor::RefreshView()
{
    ResetView();
    CenterView();
    FPaintBox->Repaint();
}

void TBaseImageEditor::Resize()
{
    TPanel::Resize();
    // No ResetView here: the view rectangle is adjusted from where it stands and the cached image
    // size stays valid.
    CenterView();
}

void TBaseImageEditor::CopyToClipboard()
{
    Clipboard()->Assign(FDisplay);
}

bool TBaseImageEditor::PasteFromClipboard()
{
    if (!Clipboard()->HasFormat(CF_BITMAP) || !DisplayWritable())
        return false;
    // Read into a local bitmap first, so that a failed or empty read leaves the display as it was.
    TBitmap pasted;
    if (!Clipboard()->GetPicture(pasted, CF_BITMAP) || pasted.GetEmpty())
        return false;
    // Virtual: in a TImageEditor this goes through the session and leaves the source alone.
    // CancelEffect then drops the pasted picture, ApplyEffect keeps it.
    ReplaceDisplay(pasted);
    RefreshView();
    return true;
}

// ---- drawing and panning

void TBaseImageEditor::DrawViewArea(HDC DC, const TRect& Area)
{
    ::DrawViewArea(DC, Area, FView, PaintSource(), Color());
}

void TBaseImageEditor::PaintView(TObject*)
{
    DrawViewArea(FPaintBox->Canvas()->Handle(), Rect(0, 0, FPaintBox->Width(), FPaintBox->Height()));
}

void TBaseImageEditor::BoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != TMouseButton::mbLeft)
        return;
    FLastPoint = Point(X, Y);
    FDragging = true;
}

void TBaseImageEditor::BoxMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (!FDragging)
        return;
    // The view moves against the mouse: from X 100 to 110 the request is -10. If only 4 pixels are
    // left to the edge, moved.X is -4 and FLastPoint.X becomes 104, not 110.
    const TPoint moved = PanView(FView, FImageWidth, FImageHeight, FLastPoint.X - X, FLastPoint.Y - Y);
    // A move stopped at an edge keeps the grip on the same image point, so
    // the picture never runs ahead of the mouse.
    FLastPoint.X -= moved.X;
    FLastPoint.Y -= moved.Y;
    HDC dc = FPaintBox->Canvas()->Handle();
    // FView is already panned here, so the callback draws each area it is given from the new
    // position.
    ScrollViewBox(dc, FPaintBox->Width(), FPaintBox->Height(), moved,
                  [this, dc](const TRect& Area) { DrawViewArea(dc, Area); });
}

// Releasing any button ends the drag, though only the left one starts it.
void TBaseImageEditor::BoxMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    FDragging = false;
}

// ---- TImageEditor

TImageEditor::TImageEditor(TComponent* AOwner, const TBitmap* Bitmap, TEffectRoutines Routines)
    : TBaseImageEditor(AOwner, Bitmap), FRoutines(Routines),
      FSession(FDisplay, [this](const TEffectJob& Job, TBitmap& Display) { return StartRun(Job, Display); })
{
    // The event is looked up each time it fires, so the owner may set or change OnProcessed after
    // construction.
    FSession.OnProcessed = [this] {
        if (OnProcessed)
            OnProcessed(this);
    };
    FSession.OnRefreshView = [this] { RefreshView(); };
}

TImageEditor::~TImageEditor()
{
    // Nothing may restart; the run's end is handled inside the wait, while
    // this object still stands.
    FSession.Shutdown();
    // Has to finish before any member is destroyed: the thread writes FDisplay, and its handlers
    // hold this object's pointer.
    WaitForRun();
}

void TImageEditor::SetImage(const TBitmap& Bitmap)
{
    // The session ignores SetImage while a run is in progress, hence the wait. The run is not told
    // to stop, so this lasts until it is done, and OnProcessed can fire inside the call.
    WaitForRun();
    FSession.SetImage(Bitmap);
    // Placed at once, so that the view is right before the first show.
    ResetView();
    CenterView();
}

void TImageEditor::ReplaceDisplay(const TBitmap& Bitmap)
{
    // The session refuses during a run and the result is dropped here; a paste has asked
    // DisplayWritable beforehand.
    FSession.ReplaceDisplay(Bitmap);
}

const TBitmap& TImageEditor::PaintSource() const
{
    // While a run writes the display, the source shows: the display held a
    // copy of it when the run started.
    return FSession.Running() ? FSession.Source() : FDisplay;
}

TEffectRun* TImageEditor::StartRun(const TEffectJob& Job, TBitmap& Display)
{
    // The run as the session sees it: the thread, asked to stop.
    class ThreadRun : public TEffectRun {
    public:
        explicit ThreadRun(TProcessThread* T) : Thread(T) {}
        void Terminate() override { Thread->Terminate(); }
        TProcessThread* Thread; // frees itself after its end handler
    };
    // Created suspended, so both handlers and the handle copy are in place before Run lets it go.
    auto* thread = new TProcessThread(Display, FRoutines);
    // Called on the effect thread. The request to stop does not pass through here;
    // TProcessThread::Progress answers it.
    thread->OnProgress = [this](TObject*, int32_t Percent) {
        if (OnProgress)
            OnProgress(this, Percent);
    };
    thread->OnTerminate = [this](TObject*) { ProcessTerminate(); };
    // A run that ended without WaitForRun leaves its handle copy behind. Closing it has no effect
    // on the thread itself.
    if (FRunHandle)
        CloseHandle(FRunHandle);
    FRunHandle = nullptr;
    // The thread object frees itself at its end, so WaitForRun needs a handle that does not depend
    // on it.
    DuplicateHandle(GetCurrentProcess(), thread->Handle(), GetCurrentProcess(), &FRunHandle, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    // Deletes only the previous wrapper, never a thread. The session has already forgotten that
    // wrapper, since RunEnded clears its pointer before it starts another run.
    FRun.reset(new ThreadRun(thread));
    thread->Run(Job);
    return FRun.get();
}

// Can call StartRun again before it returns, when a restart was pending; FRun and FRunHandle then
// belong to the new thread.
void TImageEditor::ProcessTerminate()
{
    FSession.RunEnded();
}

void TImageEditor::WaitForRun()
{
    // The end handler runs inside the wait (a synchronous call); a restart
    // it makes is waited for too. The wait owns the handle it waits on, so
    // a restart inside it cannot close that one.
    while (FSession.Running() && FRunHandle) {
        // With a restart pending, the handler stores the second thread's handle in FRunHandle
        // during this wait. The first handle is closed below, and the loop goes round again for
        // the second.
        HANDLE thread = FRunHandle;
        FRunHandle = nullptr;
        WaitServingMessages(thread);
        CloseHandle(thread);
    }
    // Reached with a handle when the last run ended outside this function, its end served by the
    // ordinary message loop.
    if (!FSession.Running() && FRunHandle) {
        CloseHandle(FRunHandle);
        FRunHandle = nullptr;
    }
}

// ---- requests: store the values, then run

void TImageEditor::BrightnessContrast(int32_t Brightness, int32_t Contrast, uint8_t Channel)
{
    // Values are stored before Request, which copies them into the job at once when idle. Storing
    // them during a run does not disturb it, as the thread works on its own copy of the job.
    auto& p = FSession.Params().BrightnessContrast;
    p.Brightness = Brightness;
    p.Contrast = Contrast;
    p.Channel = Channel;
    FSession.Request(TEffectCode::ecBrightnessContrast);
}

void TImageEditor::Fisheye(long double Amount)
{
    FSession.Params().FisheyeAmount = Amount;
    FSession.Request(TEffectCode::ecFisheye);
}

void TImageEditor::Sharpen(uint8_t Mode)
{
    FSession.Params().SharpenMode = Mode;
    FSession.Request(TEffectCode::ecSharpen);
}

void TImageEditor::Smooth(uint8_t Level)
{
    FSession.Params().SmoothLevel = Level;
    FSession.Request(TEffectCode::ecSmooth);
}

void TImageEditor::Saturation(int32_t Amount)
{
    FSession.Params().SaturationAmount = Amount;
    FSession.Request(TEffectCode::ecSaturation);
}

void TImageEditor::Threshold(int32_t Level)
{
    // Requests during a run collapse into one. With level 100 running, calls for 120 and then 140
    // overwrite each other here, and a single restart uses 140.
    FSession.Params().ThresholdLevel = Level;
    FSession.Request(TEffectCode::ecThreshold);
}

void TImageEditor::Solarize()
{
    FSession.Request(TEffectCode::ecSolarize);
}

void TImageEditor::Noise(int32_t Level, bool Color)
{
    FSession.Params().Noise.Level = Level;
    FSession.Params().Noise.Color = Color;
    FSession.Request(TEffectCode::ecNoise);
}

void TImageEditor::Mosaic(int32_t BlockWidth, int32_t BlockHeight)
{
    FSession.Params().Mosaic.BlockWidth = BlockWidth;
    FSession.Params().Mosaic.BlockHeight = BlockHeight;
    FSession.Request(TEffectCode::ecMosaic);
}

void TImageEditor::Grid3D(int32_t CellWidth, int32_t CellHeight)
{
    FSession.Params().Grid3D.CellWidth = CellWidth;
    FSession.Params().Grid3D.CellHeight = CellHeight;
    FSession.Request(TEffectCode::ecGrid3D);
}

void TImageEditor::Emboss(uint8_t Depth, uint8_t Direction)
{
    FSession.Params().Emboss.Depth = Depth;
    FSession.Params().Emboss.Direction = Direction;
    FSession.Request(TEffectCode::ecEmboss);
}

void TImageEditor::Sketch()
{
    FSession.Request(TEffectCode::ecSketch);
}

void TImageEditor::Splash(int32_t Radius)
{
    FSession.Params().SplashRadius = Radius;
    FSession.Request(TEffectCode::ecSplash);
}

void TImageEditor::MotionBlur(uint8_t Level, uint8_t Direction)
{
    FSession.Params().MotionBlur.Level = Level;
    FSession.Params().MotionBlur.Direction = Direction;
    FSession.Request(TEffectCode::ecMotionBlur);
}

void TImageEditor::Twist(int32_t Level)
{
    FSession.Params().TwistLevel = Level;
    FSession.Request(TEffectCode::ecTwist);
}

void TImageEditor::Minimum(int32_t Size)
{
    FSession.Params().MinimumSize = Size;
    FSession.Request(TEffectCode::ecMinimum);
}

void TImageEditor::Median(int32_t Size)
{
    FSession.Params().MedianSize = Size;
    FSession.Request(TEffectCode::ecMedian);
}

void TImageEditor::Maximum(int32_t Size)
{
    FSession.Params().MaximumSize = Size;
    FSession.Request(TEffectCode::ecMaximum);
}

void TImageEditor::ColorNegative(int32_t Red, int32_t Green, int32_t Blue, bool Negative)
{
    auto& p = FSession.Params().ColorNegative;
    p.Red = Red;
    p.Green = Green;
    p.Blue = Blue;
    p.Negative = Negative;
    FSession.Request(TEffectCode::ecColorNegative);
}

void TImageEditor::Crayon()
{
    FSession.Request(TEffectCode::ecCrayon);
}

// Does nothing during a run, so call it once OnProcessed has fired. With display C, source B and
// undo A, the result is source C and undo B; A is gone. Applying again without a new preview makes
// undo C as well.
void TImageEditor::ApplyEffect()
{
    FSession.ApplyEffect();
}

// A cancel during a run also drops a restart requested earlier. OnProcessed still fires when that
// run ends, unless a later request restarts it.
void TImageEditor::CancelEffect()
{
    FSession.CancelEffect();
}

// Idle, two calls swap twice and restore the first state. During a run they only set the same
// flag, so they count as one undo.
void TImageEditor::UndoEffect()
{
    FSession.UndoEffect();
}
