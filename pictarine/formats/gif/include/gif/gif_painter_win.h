// TGifPainter: plays a GIF picture's frames on a canvas with their delays,
// disposal methods and loops, inside the caller's call or on a thread of its
// own. A threaded painter only waits and computes on its thread; it renders,
// draws and fires its events on the user-interface thread through
// TThread::Synchronize, and it ends by itself, removing itself from the
// picture's painter list there.
#pragma once

#include "gif/gif_painter_run.h"
#include "gif/gif_picture.h"

#include "forms/threads_win.h"

#include <atomic>
#include <exception>
#include <memory>
#include <vector>

// Where painters take their time from: the multimedia clock and real waits,
// unless a test gives a clock of its own.
class TGifPainterClock {
public:
    virtual ~TGifPainterClock() = default;
    virtual uint32_t Now() = 0; // milliseconds of a wrapping clock
    // Waits on Event (signalled by Stop) for the wait's time, or without
    // end; true when the event ended it.
    virtual bool WaitEvent(HANDLE Event, const TGifPainterWait& Wait) = 0;
    virtual void Sleep(int32_t Ms) = 0;
};
// The clock of painters made from now on; none: the real one. Not owned.
void SetGifPainterClock(TGifPainterClock* Clock);

class TGifPainter : public TObject, private TGifPainterHost {
public:
    const char* ClassName() const override { return "TGifPainter"; }
    // Start a threaded painter; Stop asks any painter to end soon.
    void Start();
    void Stop();
    bool Threaded() const { return (FOptions & goAsync) != 0; }
    TCanvas* Canvas() const { return FCanvas; }
    TRect Rect() const { return FRect; }
    TGifPicture* Image() const { return FImage; }
    uint16_t PaintOptions() const { return FOptions; }
    bool Painted() const { return FState.Painted; }
    bool IsTerminated() const { return FTerminated; }
    // The frame being shown, -1 when idle; an OnPaintFrameDone handler may
    // set another to jump there.
    int32_t CurrentFrame() const { return FState.CurrentFrame; }
    void SetCurrentFrame(int32_t Value) { FState.CurrentFrame = Value; }
    uint8_t Disposal() const { return FState.Disposal; }
    void Restart() { FState.Restart = true; }

    TNotifyEvent OnPaintStart, OnPaintFrame, OnPaintFrameDone, OnPaintLoop, OnPaintEnd;

private:
    friend class TGifPicture;
    class TPainterThread;

    TGifPainter(TGifPainter** PainterRef, TGifPicture* Image, TCanvas* Canvas, const TRect& Rect, uint16_t Options);
    ~TGifPainter() override;
    void Execute();
    void CleanUp();
    void OnMainThread(const std::function<void()>& Method);

    // The run's host.
    bool Terminated() override { return FTerminated; }
    void Terminate() override { FTerminated = true; }
    int32_t FrameCount() override { return int32_t(FFrames.size()); }
    TGifPainterFrame Frame(int32_t Index) override { return FFrames[size_t(Index)]; }
    uint32_t Now() override;
    void Render(int32_t Index) override;
    bool WaitEvent(const TGifPainterWait& Wait) override;
    bool SleepAndDispatch(int32_t Ms) override;
    void GiveWay() override;
    void Fire(TGifPaintEvent Event) override;
    void Paint() override;

    void DrawFrameOnTarget();
    void ComposeFrame();
    void RestoreFrameArea(TGifSubImage* Frame);

    TGifPicture* FImage;
    TCanvas* FCanvas;
    TRect FRect;
    uint16_t FOptions;
    int32_t FSpeedPercent;
    TColor FBackgroundColor;
    std::vector<TGifPainterFrame> FFrames; // what the run reads, taken at creation
    TGifPainterState FState;
    std::atomic<bool> FTerminated{false};
    std::unique_ptr<TBitmap> FBuffer, FRestoreBuffer, FBackground;
    HDC FCanvasHandle = nullptr;
    TGifPainter** FPainterRef;
    HANDLE FEvent = nullptr;       // owned; threaded painters only
    TGifPainterClock* FClock;      // not owned
    TPainterThread* FThread = nullptr; // frees itself after this painter's clean-up
    std::exception_ptr FError;
    bool FInCall = false; // inside a call on the user-interface thread
};
