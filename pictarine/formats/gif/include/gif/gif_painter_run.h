// The animation painter's run, apart from windows and threads: which frame
// is shown when, for how long, how often the animation loops and which
// events fire. The painter supplies the clock, the waits, the drawing and
// the events through TGifPainterHost, so the run is stepped and timed here
// without a screen or a real clock.
#pragma once

#include <cstdint>

// Timing of the painter: a hundredth of a second of delay lasts 12 ms.
constexpr int32_t kGifPainterMsPerDelay = 12;
constexpr int32_t kGifPainterDefaultDelay = 10; // no control block, or delay 0
constexpr int32_t kGifPainterMinDelay = 3;
constexpr int32_t kGifPainterMaxDelay = 1000;   // painters without a thread only
constexpr int32_t kGifPainterInlineSlowWaitMs = 12000; // speed 0 without a thread
constexpr int32_t kGifPainterInlineSliceMs = 100;

// The wait before showing a frame. Unlimited: until the painter is stopped.
struct TGifPainterWait {
    int32_t Ms = 0;
    bool Unlimited = false;
};

// Delay is that of the frame shown before (hundredths, > 0); Now, LastTime
// in ms of a wrapping clock; CarriedDelay the previous wait. Half of the
// time spent beyond the previous wait is taken off this one.
TGifPainterWait GifPainterWait(int32_t Delay, uint32_t Now, uint32_t LastTime, int32_t CarriedDelay,
                               int32_t SpeedPercent, bool Threaded);

// How long a frame is shown (hundredths) after its control block's delay.
int32_t GifPainterFrameDelay(bool HasControl, uint16_t Delay, bool Threaded);

// What the run needs to know of one frame.
struct TGifPainterFrame {
    bool Empty = false;
    bool HasControl = false; // graphic control extension present
    uint16_t Delay = 0;      // its delay, hundredths
    uint8_t Disposal = 0;    // its disposal method
    bool HasLoop = false;    // a loop extension before it
    uint16_t Loops = 0;
};

enum class TGifPaintEvent { Start, Frame, FrameDone, Loop, End };

// State of a run that the painter's owner and its event handlers see.
struct TGifPainterState {
    int32_t CurrentFrame = -1; // -1 when idle; a FrameDone handler may move it
    uint8_t Disposal = 1;
    uint8_t PreviousDisposal = 1;
    bool Restart = false;      // ends the pass; the run begins again
    bool Painted = false;
};

class TGifPainterHost {
public:
    virtual ~TGifPainterHost() = default;
    virtual bool Terminated() = 0;
    virtual void Terminate() = 0;
    virtual int32_t FrameCount() = 0;
    virtual TGifPainterFrame Frame(int32_t Index) = 0;
    virtual uint32_t Now() = 0;
    // Makes the frame's bitmap before its wait is measured.
    virtual void Render(int32_t Index) = 0;
    // Threaded painters: waits on the painter's event; true when the event
    // ended the wait.
    virtual bool WaitEvent(const TGifPainterWait& Wait) = 0;
    // Painters without a thread: sleeps, then dispatches the thread's
    // messages; false when a quit message came (it is posted again).
    virtual bool SleepAndDispatch(int32_t Ms) = 0;
    virtual void GiveWay() = 0; // Sleep(0)
    virtual void Fire(TGifPaintEvent Event) = 0;
    // Draws State.CurrentFrame with State.Disposal and PreviousDisposal;
    // sets State.Painted.
    virtual void Paint() = 0;
};

struct TGifPainterRunOptions {
    bool Threaded = false;
    bool Animated = true;
    bool Looped = true;
    bool LoopForever = false;
    int32_t SpeedPercent = 100; // clamped to >= 0
};

// Plays the animation: passes of frames with their waits, until the loop
// count runs out, the painter is terminated or, inline, a quit message comes.
// Exceptions of the host pass through; State.CurrentFrame is -1 afterwards
// and End has fired unless an exception ended the run.
void RunGifPainter(TGifPainterHost& Host, TGifPainterState& State, const TGifPainterRunOptions& Options);
