/*
 * Plays a GIF's frames in order, with their delays, loops and events, while a TGifPainterHost does
 * the drawing, waiting and time keeping. For a frame, RunGifPainter waits out the delay of the one
 * before, fires Frame, has the host paint, then fires FrameDone. Position and disposal methods
 * live in TGifPainterState, which the host reads while painting, so they must be set before Paint.
 * Control can leave this code during waits and events, which is why termination is asked about
 * again and again.
 */
#include "gif/gif_painter_run.h"

#include <algorithm>
#include <climits>

namespace {

// The system's MulDiv: a * b / c rounded half away from zero; -1 for c = 0
// or a result beyond 32 bits.
int32_t MulDivRounded(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    int64_t n = int64_t(a) * b;
    int64_t d = c;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Half the divisor is added to the magnitude and the sign put back: 7 * 100 / 200 gives (700 +
    // 100) / 200 = 4, and -7 gives -4.
    const int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    if (q > INT32_MAX || q < INT32_MIN)
        return -1;
    return int32_t(q);
}

} // namespace

// Half of the time lost since the last reading is taken off the next wait, then the speed is
// applied. With a delay worth 100 ms, 140 ms elapsed and 100 ms carried, the overrun is 40, the
// plan 80 ms, and at 200 percent the wait is 40 ms. A late painter can get a negative wait.
TGifPainterWait GifPainterWait(int32_t Delay, uint32_t Now, uint32_t LastTime, int32_t CarriedDelay,
                               int32_t SpeedPercent, bool Threaded)
{
    TGifPainterWait w;
    if (SpeedPercent <= 0) {
        if (Threaded)
            w.Unlimited = true;
        else
            w.Ms = kGifPainterInlineSlowWaitMs;
        return w;
    }
    // The clock wraps; the difference of two readings does not.
    const int64_t overrun = int64_t(int32_t(Now - LastTime)) - CarriedDelay;
    const int64_t planned = int64_t(Delay) * kGifPainterMsPerDelay - overrun / 2;
    // The clamp keeps the plan within 32 bits before the cast.
    w.Ms = MulDivRounded(int32_t(std::clamp<int64_t>(planned, INT32_MIN / 2, INT32_MAX / 2)), 100, SpeedPercent);
    return w;
}

// A missing or zero delay takes the default before the minimum is applied. Only inline play has an
// upper limit, since there the wait holds up the calling thread.
int32_t GifPainterFrameDelay(bool HasControl, uint16_t Delay, bool Threaded)
{
    if (!HasControl || Delay == 0)
        return kGifPainterDefaultDelay;
    int32_t d = std::max<int32_t>(Delay, kGifPainterMinDelay);
    if (!Threaded)
        d = std::min(d, kGifPainterMaxDelay);
    return d;
}

namespace {

// Waits before the frame about to be shown; Delay is that of the frame before.
void WaitForFrame(TGifPainterHost& Host, TGifPainterState& State, const TGifPainterRunOptions& Options,
                  int32_t Speed, int32_t Delay, uint32_t& LastTime, int32_t& Carried)
{
    // Without a delay, LastTime and Carried stay as they were.
    if (Delay <= 0) {
        Host.GiveWay();
        return;
    }
    // Rendering comes before the clock is read, so its cost counts as elapsed time and shortens
    // the wait.
    Host.Render(State.CurrentFrame);
    const uint32_t now = Host.Now();
    const TGifPainterWait wait = GifPainterWait(Delay, now, LastTime, Carried, Speed, Options.Threaded);
    // LastTime is read before the wait, so the wait itself is carried and subtracted next time. A
    // negative value carries the lateness on: -30 followed by 10 ms elapsed is an overrun of 40.
    if (Speed > 0)
        Carried = wait.Ms;
    LastTime = now;
    if (Options.Threaded) {
        // True means the event cut the wait short, so the planned wait says nothing about the time
        // spent and timing starts afresh.
        if ((wait.Ms > 0 || wait.Unlimited) && Host.WaitEvent(wait)) {
            Carried = 0;
            LastTime = Host.Now();
        }
        return;
    }
    // At least 1 ms is waited, so messages are dispatched even when the painter is late; short
    // slices let a termination take effect soon.
    for (int32_t remaining = std::max(wait.Ms, 1); remaining > 0 && !Host.Terminated();) {
        const int32_t slice = std::min(remaining, kGifPainterInlineSliceMs);
        if (!Host.SleepAndDispatch(slice)) {
            Host.Terminate();
            return;
        }
        remaining -= slice;
    }
}

} // namespace

void RunGifPainter(TGifPainterHost& Host, TGifPainterState& State, const TGifPainterRunOptions& Options)
{
    const int32_t speed = std::max(Options.SpeedPercent, 0);
    do {
        State.Restart = false;
        State.CurrentFrame = 0;
        Host.Fire(TGifPaintEvent::Start);
        State.Painted = false;
        int32_t loopCount = 1;
        int32_t startFrame = 0;
        bool loopSeen = false;
        // A threaded painter shows its first frame at once; an inline one goes through a short
        // wait and its message dispatch first.
        int32_t delay = Options.Threaded ? 0 : 1;
        State.PreviousDisposal = 1;
        uint32_t lastTime = Host.Now();
        int32_t carried = 0;

        while ((loopCount != 0 || Options.LoopForever) && !Host.Terminated() && !State.Restart) {
            State.CurrentFrame = startFrame;
            if (State.Painted)
                Host.Fire(TGifPaintEvent::Loop);
            for (bool first = true; State.CurrentFrame >= 0 && State.CurrentFrame < Host.FrameCount() &&
                                    !Host.Terminated() && !State.Restart && (first || Options.Animated);
                 first = false) {
                const TGifPainterFrame frame = Host.Frame(State.CurrentFrame);
                if (frame.Empty)
                    break;
                WaitForFrame(Host, State, Options, speed, delay, lastTime, carried);
                if (Host.Terminated())
                    break;
                Host.Fire(TGifPaintEvent::Frame);
                if (Host.Terminated())
                    break;

                State.Disposal = 1;
                // Only the first loop extension met counts, and later passes start at its frame.
                // Loops = 3 gives three passes in all, as the current one is counted down too. A
                // threaded painter turns 0 into -1, which is never counted down.
                if (frame.HasLoop && !loopSeen) {
                    loopSeen = true;
                    loopCount = frame.Loops;
                    startFrame = State.CurrentFrame;
                    if (Options.Threaded && (frame.Loops == 0 || Options.LoopForever))
                        loopCount = -1;
                }
                if (frame.HasControl)
                    State.Disposal = frame.Disposal;
                if (!Host.Terminated())
                    Host.Paint();
                State.PreviousDisposal = State.Disposal;
                if (Host.Terminated())
                    break;

                delay = GifPainterFrameDelay(frame.HasControl, frame.Delay, Options.Threaded);
                // A FrameDone handler may move CurrentFrame itself; the step forward is made only
                // if it did not.
                const int32_t shown = State.CurrentFrame;
                Host.Fire(TGifPaintEvent::FrameDone);
                if (Host.Terminated())
                    break;
                if (State.CurrentFrame == shown)
                    ++State.CurrentFrame;
            }
            if (loopCount > 0)
                --loopCount;
            if (!(Options.Animated && Options.Looped))
                break;
        }
    } while (State.Restart && !Host.Terminated());
    State.CurrentFrame = -1;
    Host.Fire(TGifPaintEvent::End);
}
