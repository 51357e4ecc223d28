// The painter's run driven by a host whose clock moves only when the run
// waits: which frames are shown, after which waits, how often, with which
// disposals and events.
#include "gif/gif_painter_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Test double that records what the run asks for and scripts its answers. Time passes only in
// Render, WaitEvent and SleepAndDispatch, or when a test's own hook moves Clock, so each expected
// wait can be worked out exactly. The host and the run share State: the run sets the current frame
// and disposals, and Paint and the event handlers read or change them.
class FakeHost : public TGifPainterHost {
public:
    std::vector<TGifPainterFrame> Frames;
    TGifPainterState State;
    uint32_t Clock = 1000;
    uint32_t RenderCost = 0; // ms the clock moves while a frame renders
    bool Stopped = false;
    // Number of the sleep slice that reports a quit message; -1 means none does. With 3, slices
    // one and two return true and the third returns false.
    int QuitAfterSleeps = -1;
    std::vector<int32_t> Waits;  // threaded waits; -1 = unlimited
    std::vector<int32_t> Sleeps; // inline sleep slices
    std::vector<int32_t> Painted;
    std::vector<std::pair<int, int>> Disposals; // (Disposal, PreviousDisposal) per paint
    // Order of calls, one letter each: y for GiveWay, p for Paint, and the letters in Fire for the
    // events.
    std::string Log;
    std::function<void(TGifPaintEvent)> OnEvent;
    std::function<bool(const TGifPainterWait&)> OnWait; // true: the event ended it
    size_t PaintLimit = 1000; // a runaway run stops here

    bool Terminated() override { return Stopped; }
    void Terminate() override { Stopped = true; }
    int32_t FrameCount() override { return int32_t(Frames.size()); }
    TGifPainterFrame Frame(int32_t Index) override { return Frames[size_t(Index)]; }
    uint32_t Now() override { return Clock; }
    void Render(int32_t) override { Clock += RenderCost; }
    bool WaitEvent(const TGifPainterWait& W) override
    {
        // Recorded before the hook runs, so a wait that is cut short still shows its full planned
        // length.
        Waits.push_back(W.Unlimited ? -1 : W.Ms);
        // A hook that returns true skips the clock step below, so it has to move Clock itself if
        // the woken wait is to take time.
        if (OnWait && OnWait(W))
            return true;
        if (W.Unlimited) { // nothing would wake it: a stop is the only way on
            Stopped = true;
            return true;
        }
        Clock += uint32_t(W.Ms);
        return false;
    }
    bool SleepAndDispatch(int32_t Ms) override
    {
        Sleeps.push_back(Ms);
        Clock += uint32_t(Ms);
        return QuitAfterSleeps < 0 || int(Sleeps.size()) < QuitAfterSleeps;
    }
    void GiveWay() override { Log += "y"; }
    void Fire(TGifPaintEvent E) override
    {
        // Indexed by the enum's integer value, so the letters must stay in the order start, frame,
        // frame done, loop, end.
        static const char* names = "SFDLE";
        // Logged before the handler runs, so an event whose handler stops the run still appears in
        // the log.
        Log += names[int(E)];
        if (OnEvent)
            OnEvent(E);
    }
    void Paint() override
    {
        Log += "p";
        Painted.push_back(State.CurrentFrame);
        // Copied at paint time, because State holds only the values for the current frame and the
        // next one overwrites them.
        Disposals.emplace_back(State.Disposal, State.PreviousDisposal);
        State.Painted = true;
        if (Painted.size() >= PaintLimit)
            Stopped = true;
    }
    void Run(const TGifPainterRunOptions& O) { RunGifPainter(*this, State, O); }
};

// HasControl is set even for a delay of 0, so F(0) tests the zero-delay default and not the case
// of a frame without a control block. Disposal 1 leaves the picture as it is.
TGifPainterFrame F(uint16_t Delay, uint8_t Disposal = 1)
{
    TGifPainterFrame f;
    f.HasControl = true;
    f.Delay = Delay;
    f.Disposal = Disposal;
    return f;
}

TGifPainterFrame WithLoop(TGifPainterFrame f, uint16_t Loops)
{
    f.HasLoop = true;
    f.Loops = Loops;
    return f;
}

// The default options matter here: tests that use this unchanged rely on a run that is not
// threaded, animates, loops and plays at 100 percent.
TGifPainterRunOptions Inline() { return TGifPainterRunOptions{}; }
TGifPainterRunOptions Threaded()
{
    TGifPainterRunOptions o;
    o.Threaded = true;
    return o;
}

} // namespace

// One hundredth counts as 12 ms, scaled by 100 / Speed, and half of (Now - Last - Carried) is
// taken off. With Now 150, Last 100 and Carried 36 the overrun is 14, so 120 becomes 113. The
// result may be negative here; the inline run applies its own minimum later.
TEST(GifPainterWait, ComputesTheWaitFromDelaySpeedAndOverrun)
{
    struct Case {
        const char* Name;
        int32_t Delay;
        // Unsigned, so the difference survives a wrap of the clock: from 0xFFFFFFF0 to 20 is 36
        // ms, and half of that is 18.
        uint32_t Now, Last;
        int32_t Carried, Speed;
        bool Threaded;
        int32_t Ms;
        bool Unlimited;
    } cases[] = {
        {"3 hundredths", 3, 100, 100, 0, 100, true, 36, false},
        {"default delay", 10, 100, 100, 0, 100, true, 120, false},
        {"speed 200 halves", 10, 100, 100, 0, 200, false, 60, false},
        {"speed 50 doubles", 10, 100, 100, 0, 50, true, 240, false},
        {"half the overrun is taken off", 10, 150, 100, 36, 100, true, 120 - 7, false},
        {"time ahead of plan is added back", 10, 110, 100, 30, 100, true, 120 + 10, false},
        {"clock wrapping", 10, 20, 0xFFFFFFF0u, 0, 100, true, 120 - 18, false},
        {"a long render leaves no wait", 3, 400, 100, 0, 100, true, 36 - 150, false},
        {"speed 0 inline", 10, 100, 100, 0, 0, false, 12000, false},
        {"speed 0 threaded", 10, 100, 100, 0, 0, true, 0, true},
        {"negative speed threaded", 10, 100, 100, 0, -5, true, 0, true},
    };
    for (const Case& c : cases) {
        const TGifPainterWait w = GifPainterWait(c.Delay, c.Now, c.Last, c.Carried, c.Speed, c.Threaded);
        EXPECT_EQ(w.Ms, c.Ms) << c.Name;
        EXPECT_EQ(w.Unlimited, c.Unlimited) << c.Name;
    }
}

// Without a control block the stored delay is ignored and 10 is used, as for a delay of 0. Delays
// 1 and 2 rise to 3. Only the inline run is capped at 1000; a threaded one keeps even 65535, since
// its wait can be ended through an event.
TEST(GifPainterWait, FrameDelayHasADefaultAFloorAndAnInlineCeiling)
{
    struct Case {
        bool HasControl;
        uint16_t Delay;
        bool Threaded;
        int32_t Expected;
    } cases[] = {
        {false, 50, false, 10}, {true, 0, true, 10},       {true, 1, false, 3},       {true, 2, true, 3},
        {true, 3, true, 3},     {true, 77, false, 77},     {true, 1000, false, 1000}, {true, 1001, false, 1000},
        {true, 65535, true, 65535},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GifPainterFrameDelay(c.HasControl, c.Delay, c.Threaded), c.Expected)
            << c.HasControl << " " << c.Delay << " " << c.Threaded;
}

TEST(GifPainterRun, ThreadedWaitsFollowThePreviousFramesDelay)
{
    FakeHost h;
    h.Frames = {F(1), F(0), F(50), F(2000)};
    TGifPainterRunOptions o = Threaded();
    // With one pass, the last frame's delay of 2000 is never waited for: four frames give three
    // waits.
    o.Looped = false;
    h.Run(o);
    // The first frame is shown at once; then 1 -> 3 hundredths, 0 -> 10, 50.
    EXPECT_EQ(h.Waits, (std::vector<int32_t>{36, 120, 600}));
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0, 1, 2, 3}));
    // One GiveWay follows the start event, then each frame gives F, p, D. No L appears, because
    // there is no second pass.
    EXPECT_EQ(h.Log, "SyFpDFpDFpDFpDE");
    // The run leaves -1 behind to say that no frame is current.
    EXPECT_EQ(h.State.CurrentFrame, -1);
}

TEST(GifPainterRun, RenderTimeIsTakenOffTheNextWait)
{
    FakeHost h;
    h.Frames = {F(10), F(10), F(10)};
    // Both waits come out equal because the shortened wait of 110 is what is carried on. The next
    // overrun is again 20 ms, not a growing sum.
    h.RenderCost = 20;
    TGifPainterRunOptions o = Threaded();
    o.Looped = false;
    h.Run(o);
    // Frame 1: 20 ms of rendering beyond the plan, half of it taken off.
    // Frame 2: 120 - (20 + 110 - 110) / 2.
    EXPECT_EQ(h.Waits, (std::vector<int32_t>{110, 110}));
}

TEST(GifPainterRun, SpeedScalesEveryWait)
{
    // All three speeds divide evenly, so rounding plays no part: 50 gives 240 and 600, 100 gives
    // 120 and 300, 200 gives 60 and 150.
    for (int32_t speed : {50, 100, 200}) {
        FakeHost h;
        h.Frames = {F(10), F(25), F(5)};
        TGifPainterRunOptions o = Threaded();
        o.Looped = false;
        o.SpeedPercent = speed;
        h.Run(o);
        EXPECT_EQ(h.Waits, (std::vector<int32_t>{120 * 100 / speed, 300 * 100 / speed})) << speed;
    }
}

// The unlimited wait comes after the first paint, and FakeHost answers it by stopping the run.
// That is why exactly one -1 is recorded and the end event still fires.
TEST(GifPainterRun, SpeedZeroOrBelowShowsAFrameAndWaitsUntilStopped)
{
    for (int32_t speed : {0, -20}) {
        FakeHost h;
        h.Frames = {F(10), F(10), F(10)};
        TGifPainterRunOptions o = Threaded();
        o.SpeedPercent = speed;
        h.Run(o);
        EXPECT_EQ(h.Painted, (std::vector<int32_t>{0})) << speed;
        EXPECT_EQ(h.Waits, (std::vector<int32_t>{-1})) << speed;
        EXPECT_EQ(h.Log.back(), 'E');
    }
}

TEST(GifPainterRun, InlineWaitsInSlicesOfAtMostATenthOfASecond)
{
    FakeHost h;
    h.Frames = {F(25), F(1000), F(10)};
    TGifPainterRunOptions o = Inline();
    o.Looped = false;
    h.Run(o);
    // The first frame waits one hundredth; 25 -> 300 ms; 1000 -> 12 s.
    std::vector<int32_t> expected = {12, 100, 100, 100};
    // 12 s in slices of 100 ms is 120 sleeps.
    for (int i = 0; i < 120; ++i)
        expected.push_back(100);
    EXPECT_EQ(h.Sleeps, expected);
    // Without a thread the run never uses WaitEvent; it sleeps in slices so that messages are
    // still dispatched.
    EXPECT_TRUE(h.Waits.empty());
}

TEST(GifPainterRun, InlineSpeedZeroWaitsTwelveSecondsPerFrame)
{
    FakeHost h;
    h.Frames = {F(10), F(10)};
    TGifPainterRunOptions o = Inline();
    o.Looped = false;
    o.SpeedPercent = 0;
    h.Run(o);
    // Both frames wait 12000 ms, the first included: 2 * 12000 / 100 slices.
    EXPECT_EQ(h.Sleeps.size(), 240u);
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0, 1}));
}

TEST(GifPainterRun, InlineWaitIsAtLeastOneMillisecond)
{
    FakeHost h;
    h.Frames = {F(10), F(10)};
    // Half of an overrun of about 1000 ms is far more than the planned 12 or 120 ms, so the
    // computed waits are negative and the floor of 1 applies.
    h.RenderCost = 1000; // far behind the plan
    TGifPainterRunOptions o = Inline();
    o.Looped = false;
    h.Run(o);
    EXPECT_EQ(h.Sleeps, (std::vector<int32_t>{1, 1}));
}

TEST(GifPainterRun, QuitMessageDuringAnInlineWaitEndsThePainter)
{
    FakeHost h;
    h.Frames = {F(100), F(100), F(100)};
    // The first slice is the 12 ms before frame 0. Slices two and three belong to the 1200 ms
    // before frame 1, so the quit arrives in the middle of that wait and frame 1 is never painted.
    h.QuitAfterSleeps = 3;
    h.Run(Inline());
    // Nothing in this host sets Stopped for a quit, so it is the run that called Terminate.
    EXPECT_TRUE(h.Stopped);
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0}));
    EXPECT_EQ(h.Sleeps.size(), 3u);
    EXPECT_EQ(h.Log.back(), 'E');
    EXPECT_EQ(h.State.CurrentFrame, -1);
}

// A loop count is the total number of passes, not of repeats. It has effect only when Looped is
// set, and LoopForever overrides it. A count of 0 is endless for a threaded run but one pass
// inline, where the caller would otherwise never get control back.
TEST(GifPainterRun, LoopCounts)
{
    struct Case {
        const char* Name;
        bool Threaded, Looped, LoopForever, HasLoop;
        uint16_t Loops;
        size_t Passes; // 0: endless (stopped by the paint limit)
    } cases[] = {
        {"no loop extension", false, true, false, false, 0, 1},
        {"loops 3 inline", false, true, false, true, 3, 3},
        {"loops 3 threaded", true, true, false, true, 3, 3},
        {"loops 3, not looped", false, false, false, true, 3, 1},
        {"loops 0 inline plays once", false, true, false, true, 0, 1},
        {"loops 0 threaded is endless", true, true, false, true, 0, 0},
        {"forever inline", false, true, true, true, 3, 0},
        {"forever threaded", true, true, true, true, 3, 0},
        {"forever without a loop extension", true, true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        FakeHost h;
        h.Frames = {c.HasLoop ? WithLoop(F(3), c.Loops) : F(3), F(3)};
        // Endless cases end at paint 40, which is the last frame of pass 20, so 19 loop events
        // have fired by then.
        h.PaintLimit = 40;
        TGifPainterRunOptions o;
        o.Threaded = c.Threaded;
        o.Looped = c.Looped;
        o.LoopForever = c.LoopForever;
        h.Run(o);
        EXPECT_EQ(h.Painted.size(), c.Passes ? c.Passes * 2 : 40u) << c.Name;
        const size_t loops = size_t(std::count(h.Log.begin(), h.Log.end(), 'L'));
        // The loop event fires between passes, hence one fewer than the passes.
        EXPECT_EQ(loops, c.Passes ? c.Passes - 1 : 19u) << c.Name;
    }
}

TEST(GifPainterRun, LoopExtensionOnFrameThreeStartsLaterPassesThere)
{
    FakeHost h;
    // The first pass plays all five frames; the two later ones play only frames 3 and 4.
    h.Frames = {F(3), F(3), F(3), WithLoop(F(3), 3), F(3)};
    h.Run(Inline());
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0, 1, 2, 3, 4, 3, 4, 3, 4}));
}

TEST(GifPainterRun, OnlyTheFirstLoopExtensionCounts)
{
    FakeHost h;
    // The count of 5 on frame 1 must change neither the number of passes nor the frame where the
    // second one starts.
    h.Frames = {WithLoop(F(3), 2), WithLoop(F(3), 5)};
    h.Run(Inline());
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST(GifPainterRun, WithoutAnimationOnlyTheFirstFrameIsShown)
{
    FakeHost h;
    h.Frames = {F(3), F(3), F(3)};
    TGifPainterRunOptions o = Inline();
    o.Animated = false;
    h.Run(o);
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0}));
}

TEST(GifPainterRun, EmptyFrameEndsThePass)
{
    FakeHost h;
    TGifPainterFrame empty;
    empty.Empty = true;
    // The empty frame ends the pass, not the run: the loop count still gives a second pass, and
    // frame 3 is never reached in either.
    h.Frames = {WithLoop(F(3), 2), F(3), empty, F(3)};
    h.Run(Inline());
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST(GifPainterRun, FrameDoneHandlerMayJumpToAnotherFrame)
{
    FakeHost h;
    h.Frames = {F(3), F(3), F(3), F(3)};
    h.OnEvent = [&](TGifPaintEvent e) {
        if (e == TGifPaintEvent::FrameDone && h.State.CurrentFrame == 0)
            h.State.CurrentFrame = 2;
    };
    h.Run(Inline());
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0, 2, 3}));
}

TEST(GifPainterRun, FrameDoneHandlerMovingBeforeTheFirstFrameEndsThePass)
{
    FakeHost h;
    h.Frames = {F(3), F(3)};
    h.OnEvent = [&](TGifPaintEvent e) {
        if (e == TGifPaintEvent::FrameDone)
            h.State.CurrentFrame = -7;
    };
    h.Run(Inline());
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0}));
    EXPECT_EQ(h.State.CurrentFrame, -1);
}

TEST(GifPainterRun, RestartBeginsTheRunAgain)
{
    FakeHost h;
    h.Frames = {F(3), F(3), F(3)};
    bool restarted = false;
    h.OnEvent = [&](TGifPaintEvent e) {
        // The flag lets the restart happen once; without it frame 1 would restart the run each
        // time.
        if (e == TGifPaintEvent::FrameDone && h.State.CurrentFrame == 1 && !restarted) {
            restarted = true;
            h.State.Restart = true;
        }
    };
    h.Run(Inline());
    EXPECT_EQ(h.Painted, (std::vector<int32_t>{0, 1, 0, 1, 2}));
    // A restart fires the start event again but no end event in between.
    EXPECT_EQ(std::count(h.Log.begin(), h.Log.end(), 'S'), 2);
    EXPECT_EQ(std::count(h.Log.begin(), h.Log.end(), 'E'), 1);
}

TEST(GifPainterRun, DisposalsReachThePaintWithTheirPredecessor)
{
    FakeHost h;
    TGifPainterFrame noControl;
    h.Frames = {F(3, 3), F(3, 2), F(3, 0), noControl, F(3, 3)};
    TGifPainterRunOptions o = Inline();
    o.Looped = false;
    h.Run(o);
    // Each pair is the frame's own disposal and the one before it. The first frame has no
    // predecessor and gets 1, and the frame without a control block is painted with 1 as well.
    EXPECT_EQ(h.Disposals, (std::vector<std::pair<int, int>>{{3, 1}, {2, 3}, {0, 2}, {1, 0}, {3, 1}}));
}

TEST(GifPainterRun, StopDuringEachStepPaintsNothingMore)
{
    struct Case {
        const char* Name;
        char At;           // event letter at which the stop comes, or 'w' for the wait
        size_t Paints;     // frames painted before the end
    } cases[] = {
        {"in the start event", 'S', 0}, {"in the wait", 'w', 1}, {"in the frame event", 'F', 0},
        {"in the frame-done event", 'D', 1}, {"in the loop event", 'L', 2},
    };
    for (const Case& c : cases) {
        FakeHost h;
        h.Frames = {F(3), F(3)};
        // Acts like a stop that also sets the painter's event: the host is stopped and the wait
        // reports that it was ended. A threaded run first waits before frame 1, so frame 0 is
        // already painted.
        h.OnWait = [&](const TGifPainterWait&) {
            if (c.At == 'w')
                h.Stopped = true;
            return c.At == 'w';
        };
        h.OnEvent = [&](TGifPaintEvent e) {
            static const char* names = "SFDLE";
            if (names[int(e)] == c.At)
                h.Stopped = true;
        };
        h.Run(Threaded());
        EXPECT_EQ(h.Painted.size(), c.Paints) << c.Name;
        // The end event is fired however the run was stopped.
        EXPECT_EQ(h.Log.back(), 'E') << c.Name;
        EXPECT_EQ(h.State.CurrentFrame, -1) << c.Name;
    }
}

TEST(GifPainterRun, WaitEndedByTheEventRestartsTheTiming)
{
    FakeHost h;
    h.Frames = {F(10), F(10), F(10)};
    int waits = 0;
    h.OnWait = [&](const TGifPainterWait&) {
        if (++waits == 1) {
            // Kept timing would give 120 - (30 - 120) / 2 = 165 for the second wait. The expected
            // 120 shows that both the start time and the carried plan were reset.
            h.Clock += 30; // woken early
            return true;
        }
        return false;
    };
    TGifPainterRunOptions o = Threaded();
    o.Looped = false;
    h.Run(o);
    // After the early wake the overrun is measured from the wake, with none carried.
    EXPECT_EQ(h.Waits, (std::vector<int32_t>{120, 120}));
}
