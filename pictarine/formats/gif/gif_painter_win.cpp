/*
 * Connects the frame loop to Windows: TGifPainter is its host, and TGifPicture creates, stops and
 * draws with painters. An inline painter plays inside CreatePainter and is deleted there; a
 * threaded one runs on its own thread, does its picture and canvas work through OnMainThread, and
 * is deleted when the thread ends. The picture's painter list, its DrawPainter reference and its
 * cached bitmap tie the two sides together. Stop only asks for an end, so whoever needs a painter
 * gone must keep serving synchronous calls until it has left the list.
 */
#include "gif/gif_painter_win.h"

#include "gif/gif_extensions.h"
#include "gif/gif_image.h"

#include "forms/application_win.h"
#include "forms/canvas_win.h"

#include <mmsystem.h>

#include <algorithm>

// The thread owns its painter: OnTerminate deletes it after Execute, and the thread object then
// frees itself. Code that holds a painter pointer must therefore check its reference again after
// any wait.
class TGifPainter::TPainterThread : public TThread {
public:
    explicit TPainterThread(TGifPainter* Painter) : TThread(true, "GIF painter"), FPainter(Painter)
    {
        FreeOnTerminate = true;
        // Runs on the user-interface thread, where the painter list is kept.
        OnTerminate = [Painter](TObject*) {
            // Once StopPainters has cleared FImage there is no picture to report to, and the error
            // is dropped.
            if (Painter->FError && Painter->FImage) {
                // A kept error of a threaded painter is reported, never raised.
                try {
                    std::rethrow_exception(Painter->FError);
                } catch (const std::exception& e) {
                    Painter->FImage->Warning(Painter->FImage, 0, e.what());
                } catch (...) {
                    Painter->FImage->Warning(Painter->FImage, 0, "Painter failed");
                }
            }
            Painter->CleanUp();
            delete Painter;
        };
    }

protected:
    void Execute() override { FPainter->Execute(); }

private:
    TGifPainter* FPainter;
};

namespace {

class TRealClock : public TGifPainterClock {
public:
    uint32_t Now() override { return timeGetTime(); }
    bool WaitEvent(HANDLE Event, const TGifPainterWait& Wait) override
    {
        return WaitForSingleObject(Event, Wait.Unlimited ? INFINITE : DWORD(Wait.Ms)) == WAIT_OBJECT_0;
    }
    void Sleep(int32_t Ms) override { ::Sleep(DWORD(Ms)); }
};

TRealClock RealClock;
// A painter loads this once in its constructor, so a change reaches only painters made later.
std::atomic<TGifPainterClock*> PainterClock{&RealClock};

bool OnUserInterfaceThread()
{
    return Application && GetCurrentThreadId() == Application->MainThreadID();
}

// One round of waiting for painters: serves their synchronous calls on the
// user-interface thread, elsewhere just lets them run.
void ServePainters()
{
    if (OnUserInterfaceThread()) {
        Application->CheckSynchronize();
        // The wait ends early when a synchronous call arrives, and the second check then serves it
        // at once; otherwise the round costs about 1 ms.
        WaitForSingleObject(Application->SyncEvent(), 1);
        Application->CheckSynchronize();
    } else {
        Sleep(1);
    }
}

// Of several loop extensions the first is kept; of several control extensions the last one wins.
TGifPainterFrame FrameFacts(TGifSubImage* Frame)
{
    TGifPainterFrame f;
    f.Empty = Frame->IsEmpty();
    for (int32_t i = 0; i < Frame->Extensions()->Count(); ++i) {
        TGifExtension* e = Frame->Extensions()->Items(i);
        if (auto* loop = dynamic_cast<TGifAppExtNSLoop*>(e)) {
            if (!f.HasLoop) {
                f.HasLoop = true;
                f.Loops = loop->Loops;
            }
        } else if (auto* gce = dynamic_cast<TGifGraphicControlExtension*>(e)) {
            f.HasControl = true;
            f.Delay = gce->Delay();
            f.Disposal = gce->Disposal();
        }
    }
    return f;
}

// Value is an offset from normal priority: 0 is normal, and offsets past either end are held at
// the lowest or highest level.
TThreadPriority PriorityOf(int Value)
{
    return TThreadPriority(std::clamp(Value + int(TThreadPriority::tpNormal), 0, int(TThreadPriority::tpTimeCritical)));
}

} // namespace

// Null brings the system clock back. The clock is not owned and must outlive the painters that
// loaded it.
void SetGifPainterClock(TGifPainterClock* Clock)
{
    PainterClock = Clock ? Clock : &RealClock;
}

// Collects the facts of the frames up front, then makes only the bitmaps that their disposal
// methods call for. The copies of the canvas are taken here, before the first frame is painted
// over it.
TGifPainter::TGifPainter(TGifPainter** PainterRef, TGifPicture* Image, TCanvas* Canvas, const TRect& Rect,
                         uint16_t Options)
    : FImage(Image), FCanvas(Canvas), FRect(Rect), FOptions(Options),
      FSpeedPercent(std::max(Image->SpeedPercent, 0)), // a negative speed would spin without waiting
      FBackgroundColor(Image->ResolvedPaintBackground()), FPainterRef(PainterRef), FClock(PainterClock.load())
{
    bool disposes[8] = {};
    for (int32_t i = 0; i < Image->Images()->Count(); ++i) {
        FFrames.push_back(FrameFacts(Image->Images()->Items(i)));
        if (FFrames.back().HasControl)
            disposes[FFrames.back().Disposal] = true;
    }
    // Clearing at the start of a loop goes through RestoreFrameArea, which needs FBuffer just as
    // disposal 2 does.
    if (Options & goClearOnLoop)
        disposes[2] = true;
    // The event resets itself, so one signal ends one wait.
    if (Threaded())
        FEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (Options & goValidateCanvas)
        FCanvasHandle = Canvas->Handle();
    const TRect whole{0, 0, Rect.Width(), Rect.Height()};
    auto makeCopy = [&] {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(Rect.Width(), Rect.Height());
        b->Canvas()->CopyRect(whole, Canvas, Rect);
        return b;
    };
    if (disposes[2] && (Options & goTransparent))
        FBackground = makeCopy();
    // Without disposal 2 or 3 nothing has to be undone, so FBuffer stays null and Paint draws
    // straight on the target.
    if (disposes[2] || disposes[3]) {
        FBuffer = makeCopy();
        FRestoreBuffer = std::make_unique<TBitmap>();
        FRestoreBuffer->SetPixelFormat(pf24bit);
        FRestoreBuffer->SetSize(Rect.Width(), Rect.Height());
        for (TBitmap* b : {FBuffer.get(), FRestoreBuffer.get()}) {
            b->Canvas()->Brush()->SetColor(FBackgroundColor);
            b->Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
            b->Canvas()->SetCopyMode(SRCCOPY);
        }
    }
    if (FPainterRef)
        *FPainterRef = this;
}

TGifPainter::~TGifPainter()
{
    CleanUp();
}

// May run more than once, as OnTerminate calls it before the destructor does; each handle and
// pointer is cleared once released. The caller's reference is cleared only if it still points
// here, because a newer painter may have taken it over.
void TGifPainter::CleanUp()
{
    if (FImage) {
        FImage->Painters()->Remove(this);
        if (FPainterRef && *FPainterRef == this)
            *FPainterRef = nullptr;
    }
    FImage = nullptr;
    FBuffer.reset();
    FRestoreBuffer.reset();
    FBackground.reset();
    if (FEvent) {
        CloseHandle(FEvent);
        FEvent = nullptr;
    }
}

void TGifPainter::Start()
{
    if (FThread)
        FThread->Resume();
}

// Returns without waiting for the end. The flag is set before the event, so a woken thread finds
// it already set.
void TGifPainter::Stop()
{
    FTerminated = true;
    if (!Threaded())
        return;
    if (FEvent)
        SetEvent(FEvent);
    // A thread that was never started must still run in order to reach OnTerminate and delete its
    // painter; normal priority keeps a low-priority one from lingering.
    if (FThread) {
        FThread->SetPriority(TThreadPriority::tpNormal);
        FThread->Resume();
    }
}

void TGifPainter::Execute()
{
    TGifPainterRunOptions o;
    o.Threaded = Threaded();
    o.Animated = (FOptions & goAnimate) != 0;
    o.Looped = (FOptions & goLoop) != 0;
    o.LoopForever = (FOptions & goLoopContinously) != 0;
    o.SpeedPercent = FSpeedPercent;
    // No exception leaves here. It is kept in FError, which OnTerminate reports for a thread and
    // CreatePainter raises again for inline play. The End event is not fired on this path when the
    // loop itself was cut off.
    try {
        RunGifPainter(*this, FState, o);
    } catch (...) {
        FError = std::current_exception();
        FTerminated = true;
        FState.CurrentFrame = -1;
    }
}

// Runs Method on the user-interface thread and returns when it is done; an inline painter calls it
// directly. FInCall tells the stopping methods that they may be running inside this very call, and
// the guard object clears it even if Method throws.
void TGifPainter::OnMainThread(const std::function<void()>& Method)
{
    auto guarded = [&] {
        if (!FImage) // let go of by a picture that could not wait
            return;
        FInCall = true;
        struct Reset {
            bool& Flag;
            ~Reset() { Flag = false; }
        } reset{FInCall};
        Method();
    };
    if (Threaded())
        TThread::Synchronize(guarded);
    else
        guarded();
}

uint32_t TGifPainter::Now()
{
    return FClock->Now();
}

// The bitmap is not used here; asking for it early fills the cache, so the later Paint has less to
// do. The index is checked against the picture at the time of the call.
void TGifPainter::Render(int32_t Index)
{
    // Rendering makes GDI objects and fills the frame's cache, which the
    // user-interface thread reads: it happens there.
    OnMainThread([&] {
        if (!FTerminated && Index < FImage->Images()->Count())
            FImage->Images()->Items(Index)->GetBitmap();
    });
}

bool TGifPainter::WaitEvent(const TGifPainterWait& Wait)
{
    // False reads as a wait that ran its full time, so the loop keeps its carried timing.
    if (!FEvent)
        return false;
    return FClock->WaitEvent(FEvent, Wait);
}

bool TGifPainter::SleepAndDispatch(int32_t Ms)
{
    FClock->Sleep(Ms);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW has taken WM_QUIT off the queue, so it is posted again for the outer
        // message loop; false makes the frame loop terminate.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

void TGifPainter::GiveWay()
{
    Sleep(0);
}

void TGifPainter::Fire(TGifPaintEvent Event)
{
    const TNotifyEvent* handler = nullptr;
    switch (Event) {
    case TGifPaintEvent::Start: handler = &OnPaintStart; break;
    case TGifPaintEvent::Frame: handler = &OnPaintFrame; break;
    case TGifPaintEvent::FrameDone: handler = &OnPaintFrameDone; break;
    case TGifPaintEvent::Loop: handler = &OnPaintLoop; break;
    case TGifPaintEvent::End: handler = &OnPaintEnd; break;
    }
    // An event with no handler costs no switch to the user-interface thread.
    if (*handler)
        OnMainThread([&] { (*handler)(this); });
}

void TGifPainter::Paint()
{
    OnMainThread([&] {
        // Checked inside the call, because the painter may have been stopped while it waited for
        // the user-interface thread.
        if (FTerminated || FState.CurrentFrame < 0 || FState.CurrentFrame >= FImage->Images()->Count())
            return;
        if (FBuffer)
            ComposeFrame();
        else
            DrawFrameOnTarget();
    });
}

void TGifPainter::DrawFrameOnTarget()
{
    FImage->Images()->Items(FState.CurrentFrame)->Draw(*FCanvas, FRect, (FOptions & goTransparent) != 0,
                                                      (FOptions & goTile) != 0);
    FState.Painted = true;
}

// FBuffer holds the picture as the next frame should find it, while the target shows the current
// frame. The disposal method of the current frame decides where it is drawn, so that the buffer is
// right afterwards.
void TGifPainter::ComposeFrame()
{
    // GetObjectType gives 0 for a handle that is no longer valid. FCanvasHandle is set only with
    // goValidateCanvas.
    if (FCanvasHandle && GetObjectType(FCanvasHandle) == 0) {
        FTerminated = true; // the target has gone
        return;
    }
    TGifSubImage* frame = FImage->Images()->Items(FState.CurrentFrame);
    const bool transparent = (FOptions & goTransparent) != 0, tile = (FOptions & goTile) != 0;
    const TRect whole{0, 0, FRect.Width(), FRect.Height()};
    TCanvas* surface = nullptr;
    bool onTarget = false, restoreAfter = false;
    switch (FState.Disposal) {
    case 0:
    case 1: surface = FBuffer->Canvas(); break;
    case 2:
        surface = FBuffer->Canvas();
        restoreAfter = true;
        break;
    case 3:
        // After disposal 0 or 1 the target matches the buffer, so the frame can go straight onto
        // it and the buffer stays clean of it. After 2 or 3 the target still shows the old frame,
        // so a copy of the buffer takes the new one and replaces the whole target.
        if (FState.PreviousDisposal <= 1) {
            surface = FCanvas;
            onTarget = true;
        } else {
            surface = FRestoreBuffer->Canvas();
        }
        break;
    default: break;
    }
    if ((FOptions & goClearOnLoop) && FState.CurrentFrame == 0)
        RestoreFrameArea(frame);
    if (surface) {
        HPALETTE palette = frame->Palette();
        if (!palette)
            palette = HPALETTE(GetStockObject(DEFAULT_PALETTE));
        // The palette is only borrowed from the frame, so the old one is selected back before
        // leaving.
        const HPALETTE old = SelectPalette(surface->Handle(), palette, FALSE);
        RealizePalette(surface->Handle());
        if (surface == FRestoreBuffer->Canvas())
            surface->CopyRect(whole, FBuffer->Canvas(), whole);
        frame->Draw(*surface, onTarget ? FRect : whole, transparent, tile);
        if (!onTarget) {
            // The target's copy mode belongs to its owner and is put back after the copy.
            const TCopyMode mode = FCanvas->CopyMode();
            FCanvas->SetCopyMode(SRCCOPY);
            FCanvas->CopyRect(FRect, surface, whole);
            FCanvas->SetCopyMode(mode);
        }
        if (old)
            SelectPalette(surface->Handle(), old, FALSE);
        // Restored only after the copy to the target: the frame stays visible while the buffer is
        // already prepared for the next one.
        if (restoreAfter)
            RestoreFrameArea(frame);
    }
    FState.Painted = true;
}

// Clears a frame's area in FBuffer, either with the background colour or, for transparent
// painting, from the copy of the canvas taken in the constructor.
void TGifPainter::RestoreFrameArea(TGifSubImage* Frame)
{
    TCanvas* buffer = FBuffer->Canvas();
    const int32_t w = FBuffer->Width(), h = FBuffer->Height();
    // At least 1, as these are divisors below and also the steps of the tile loops.
    const int32_t sw = std::max(FImage->Width(), 1), sh = std::max(FImage->Height(), 1);
    const bool tile = (FOptions & goTile) != 0;
    // Picture coordinates are scaled to the buffer: in a picture 100 wide with a buffer of 200, a
    // frame at 10 with width 20 covers 20 to 60.
    const TRect scaled{MulDiv(Frame->Left, w, sw), MulDiv(Frame->Top, h, sh), MulDiv(Frame->Left + Frame->Width, w, sw),
                       MulDiv(Frame->Top + Frame->Height, h, sh)};
    // Tiles are not scaled but repeat at the picture's size: Left = 5, picture width 40 and buffer
    // width 100 give x = 5, 45 and 85.
    auto eachTile = [&](auto&& Do) {
        for (int32_t x = Frame->Left; x < w; x += sw)
            for (int32_t y = Frame->Top; y < h; y += sh)
                Do(TRect{x, y, x + Frame->Width, y + Frame->Height});
    };
    if (!(FOptions & goTransparent) || !FBackground) {
        if (tile && Frame->Width != sw && Frame->Height != sh) {
            buffer->Brush()->SetColor(FBackgroundColor);
            eachTile([&](const TRect& r) { buffer->FillRect(r); });
        } else {
            buffer->FillRect(scaled);
        }
        return;
    }
    const TCopyMode mode = buffer->CopyMode();
    buffer->SetCopyMode(SRCCOPY);
    if (tile)
        eachTile([&](const TRect& r) { buffer->CopyRect(r, FBackground->Canvas(), r); });
    else
        buffer->CopyRect(scaled, FBackground->Canvas(), scaled);
    buffer->SetCopyMode(mode);
}

// ---- the picture's side

TGifPainter* TGifPicture::CreatePainter(TGifPainter** PainterRef, TCanvas& Canvas, uint16_t Options, const TRect& Rect)
{
    if (FImages->Count() == 0 || Rect.Left >= Rect.Right || Rect.Top >= Rect.Bottom) {
        if (PainterRef)
            *PainterRef = nullptr;
        return nullptr;
    }
    // A single frame has nothing to animate and is painted inline.
    if (FImages->Count() == 1)
        Options &= uint16_t(~(goAsync | goAnimate));
    auto* painter = new TGifPainter(PainterRef, this, &Canvas, Rect, Options);
    FPainters.Add(painter);
    painter->OnPaintStart = OnPaintStart;
    painter->OnPaintFrame = OnPaintFrame;
    painter->OnPaintFrameDone = OnPaintFrameDone;
    painter->OnPaintLoop = OnPaintLoop;
    painter->OnPaintEnd = OnPaintEnd;
    if (Options & goAsync) {
        try {
            painter->FThread = new TGifPainter::TPainterThread(painter);
        } catch (...) {
            // Deleting the painter also takes it off the list and clears the caller's reference,
            // through CleanUp.
            delete painter;
            throw;
        }
        painter->FThread->SetPriority(PriorityOf(PainterPriority));
        return painter;
    }
    // The whole animation plays here; the painter goes before its error is raised.
    painter->Execute();
    const std::exception_ptr error = painter->FError;
    delete painter;
    if (PainterRef)
        *PainterRef = nullptr;
    if (error)
        std::rethrow_exception(error);
    return nullptr;
}

// Repeats until DrawPainter is null, which the painter's CleanUp brings about because Draw passed
// that field as its reference.
void TGifPicture::StopDrawPainter()
{
    bool drawing = false;
    for (;;) {
        FPainters.LockList();
        TGifPainter* painter = DrawPainter;
        if (!painter) {
            FPainters.UnlockList();
            break;
        }
        painter->Stop();
        if (!painter->Threaded() || painter->FInCall) {
            // Without a thread it runs further up this call; inside its own
            // call it cannot end before that returns. Both end soon, and may
            // still be drawing on the cached picture.
            drawing = true;
            FPainters.UnlockList();
            break;
        }
        // This lock is given back before waiting, as the ending painter has to take itself off the
        // same list.
        FPainters.UnlockList();
        ServePainters();
    }
    if (!drawing)
        FBitmap.reset();
}

void TGifPicture::StopPainters()
{
    for (;;) {
        TList* list = FPainters.LockList();
        if (list->Count() == 0) {
            FPainters.UnlockList();
            break;
        }
        int threaded = 0;
        bool blocked = false;
        for (int32_t i = list->Count() - 1; i >= 0; --i) {
            auto* p = static_cast<TGifPainter*>(list->Get(i));
            p->Stop();
            if (p->Threaded()) {
                ++threaded;
                blocked = blocked || p->FInCall;
            }
        }
        if (blocked) {
            // Called from inside a painter's own call, which cannot end
            // while it waits here: every painter lets go of this picture
            // now and ends without touching it.
            for (int32_t i = list->Count() - 1; i >= 0; --i) {
                auto* p = static_cast<TGifPainter*>(list->Get(i));
                // Done here because CleanUp skips the reference once FImage is null.
                if (p->FPainterRef && *p->FPainterRef == p)
                    *p->FPainterRef = nullptr;
                p->FImage = nullptr;
            }
            list->Clear();
            FPainters.UnlockList();
            break;
        }
        FPainters.UnlockList();
        // Inline painters are only told to stop; they run further up this call and waiting for
        // them would never end.
        if (threaded == 0)
            break;
        ServePainters();
    }
    FBitmap.reset();
}

void TGifPicture::Draw(TCanvas& ACanvas, const TRect& R)
{
    // Serving painters or dispatching messages can lead back into Draw, and the inner call must
    // not start another painter.
    if (FDrawing || FImages->Count() == 0)
        return;
    FDrawing = true;
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{FDrawing};
    const bool tile = (PaintOptions & goTile) != 0;
    if (FImages->Count() == 1 || !(PaintOptions & goAnimate)) {
        FImages->Items(0)->Draw(ACanvas, R, (PaintOptions & goTransparent) != 0, tile);
        return;
    }
    // Reads FBitmap anew at each call, since it may have been replaced or dropped while painters
    // were served.
    auto drawScreen = [&] {
        TBitmap* screen = FBitmap.get();
        if (!screen)
            return;
        if (tile) {
            for (int32_t x = R.Left; x < R.Right; x += std::max(Width(), 1))
                for (int32_t y = R.Top; y < R.Bottom; y += std::max(Height(), 1))
                    ACanvas.StretchDraw(TRect{x, y, x + Width(), y + Height()}, screen);
        } else {
            ACanvas.StretchDraw(R, screen);
        }
    };
    // An existing bitmap is kept up to date by its painter, so a redraw only copies it.
    if (FBitmap && !(PaintOptions & goDirectDraw)) {
        drawScreen();
        return;
    }
    FPainters.LockList();
    struct Unlock {
        TThreadList& List;
        ~Unlock() { List.UnlockList(); }
    } unlock{FPainters};
    // A painter already at work on the same canvas and area is left to go on; starting over would
    // set the animation back to its first frame.
    if (DrawPainter && DrawPainter->Canvas() == &ACanvas && DrawPainter->Rect() == R)
        return;
    StopDrawPainter();
    TCanvas* target = &ACanvas;
    TRect area = R;
    // The painter works on a bitmap of the picture's size that starts as a copy of the canvas, so
    // transparent parts show what lies beneath. Its changes are passed on through Changed.
    if (!(PaintOptions & goDirectDraw)) {
        auto screen = std::make_unique<TBitmap>();
        screen->SetPixelFormat(pf24bit);
        screen->SetSize(Width(), Height());
        screen->OnChange = [this](TObject*) { Changed(this); };
        screen->Canvas()->CopyRect(TRect{0, 0, Width(), Height()}, &ACanvas, R);
        FBitmap = std::move(screen);
        target = FBitmap->Canvas();
        area = TRect{0, 0, Width(), Height()};
    }
    TGifPainter* painter = CreatePainter(&DrawPainter, *target, PaintOptions, area);
    if (!painter)
        return;
    painter->Start();
    if (PaintOptions & goDirectDraw)
        return;
    // Waits for the first frame so that there is something to show. DrawPainter is compared first:
    // serving can delete the painter, and its members may be read only while the reference still
    // points to it.
    while (DrawPainter == painter && !painter->Painted() && !painter->IsTerminated())
        ServePainters();
    drawScreen();
}
