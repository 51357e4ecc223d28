// The animation painter on 24-bit memory bitmaps under Wine, pixels read
// back: every disposal after every other against a compositor written here,
// Draw's choices, errors, and stopping threaded painters while they wait.
#include "gif/gif_painter_win.h"
#include "gif/gif_picture.h"

#include "gif_file_builder.h"
#include "picture_from_bytes.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/threads_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <numeric>
#include <stdexcept>

using gif_test::GifBytes;
using gif_test::LoadPicture;

namespace {

// Colours here are 0xRRGGBB, the order that Entry and Pixels also use. This is the fill of a new
// Target, so a pixel that still has it was not painted or was given back.
constexpr uint32_t kRed = 0xFF0000;

// The fill colour is set before the size so that the new pixels come up red. 24 bits per pixel is
// what Pixels assumes when it steps three bytes at a time.
std::unique_ptr<TBitmap> Target(int32_t W, int32_t H)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetFillColor(clRed);
    b->SetSize(W, H);
    return b;
}

// Entry i of the builder's tables is (i, 255 - i, 3i).
uint32_t Entry(int i)
{
    // Entry(1) is 0x01FE03, for example. The entries used all differ from each other and from
    // kRed, so a wrong index shows up in a comparison.
    return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(3 * i);
}

using Screen = std::vector<uint32_t>;

// Returns the rectangle row by row, with right and bottom excluded, as the compositors build their
// screens.
Screen Pixels(TBitmap& B, const TRect& R)
{
    B.Canvas(); // the device side draws into the same pixels
    // GDI may batch drawing calls; the batch has to be carried out before the bitmap's memory is
    // read directly.
    GdiFlush();
    Screen out;
    for (int y = R.Top; y < R.Bottom; ++y) {
        // A 24-bit row holds blue, green, red for each pixel, so the red byte is at offset 2.
        const auto* row = static_cast<const uint8_t*>(B.ScanLine(y));
        for (int x = R.Left; x < R.Right; ++x)
            out.push_back(uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3]);
    }
    return out;
}

// Serves painters' synchronous calls for a while.
void Serve(DWORD Ms)
{
    // Nobody signals this event, so the wait lasts the whole time while calls from painter threads
    // are served. A plain sleep would leave a painter stuck in its synchronous call.
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WaitServingMessages(never, Ms);
    CloseHandle(never);
}

// Tests the condition before the first wait and then about every millisecond. False means the time
// ran out, so callers wrap it in an assertion instead of hanging.
template <typename Pred>
bool ServeUntil(Pred Done, DWORD Ms = 5000)
{
    const DWORD start = GetTickCount();
    while (!Done()) {
        // The unsigned difference stays right when the tick count wraps.
        if (GetTickCount() - start > Ms)
            return false;
        Serve(1);
    }
    return true;
}

// An animation on a 5 x 4 screen whose frames use every disposal method
// after every other: frame i is 2 x 2 at a place of its own, index 2
// transparent, pixels from the frame number.
struct Animation {
    // The encoded file for the picture under test; Frames holds the same content in plain form for
    // Compose.
    std::vector<uint8_t> Bytes;
    struct FrameInfo {
        int X, Y, Disposal;
        // Four palette indexes, row by row.
        std::vector<uint8_t> Px;
    };
    std::vector<FrameInfo> Frames;
};

// Seventeen frames have sixteen neighbouring pairs, which is all of the 4 x 4 combinations in one
// short animation.
Animation AllDisposalPairs()
{
    // Every ordered pair of 0..3 appears once as neighbours.
    const int order[] = {0, 0, 1, 0, 2, 0, 3, 1, 1, 2, 1, 3, 2, 2, 3, 3, 0};
    Animation a;
    GifBytes g;
    g.Header(5, 4);
    int i = 0;
    for (int d : order) {
        // X runs over 0..3 and Y over 0..2, so a 2 x 2 frame stays inside 5 x 4. The second pixel
        // is always the transparent index 2. Frame 3 lies at (3, 1) with the pixels 3, 2, 0, 1.
        Animation::FrameInfo f{i % 4, (i / 2) % 3, d, {uint8_t(i % 4), 2, uint8_t((i + 1) % 4), uint8_t((i / 3) % 4)}};
        // Keeps the top-left pixel opaque, so every frame both paints something and leaves
        // something through.
        if (f.Px[0] == 2)
            f.Px[0] = 1;
        // The flags byte holds the disposal from bit 2 up and the transparency flag in bit 0:
        // disposal 3 gives 0x0D.
        g.Gce(uint8_t(d << 2 | 1), 1, 2).Frame(uint16_t(f.X), uint16_t(f.Y), 2, 2, f.Px);
        a.Frames.push_back(f);
        ++i;
    }
    a.Bytes = g.Trailer().B;
    return a;
}

// What the screen shows after each frame: transparent pixels leave what is
// below, disposal 2 gives the frame's area back to Background, 3 brings back
// the picture from before the frame.
std::vector<Screen> Compose(const Animation& A, bool Transparent, uint32_t Start, uint32_t Background)
{
    Screen screen(5 * 4, Start);
    std::vector<Screen> shown;
    for (const auto& f : A.Frames) {
        // Taken before the frame is drawn, since disposal 3 has to return to this state.
        const Screen before = screen;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const int v = f.Px[size_t(y * 2 + x)];
                // With Transparent off, index 2 is drawn as an ordinary colour.
                if (!(Transparent && v == 2))
                    screen[size_t((f.Y + y) * 5 + f.X + x)] = Entry(v);
            }
        // Stored before the disposal is applied: a frame stays visible as drawn, and its disposal
        // shows only in the picture under the next frame.
        shown.push_back(screen);
        if (f.Disposal == 2)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    screen[size_t((f.Y + y) * 5 + f.X + x)] = Background;
        else if (f.Disposal == 3)
            screen = before;
    }
    return shown;
}

TEST(GifPainter, EveryDisposalAfterEveryOtherMatchesTheCompositor)
{
    const Animation a = AllDisposalPairs();
    for (bool transparent : {true, false}) {
        auto p = LoadPicture(a.Bytes);
        auto target = Target(7, 6);
        // 5 x 4, the size of the animation, so nothing is scaled. It leaves a border of one pixel
        // to show painting outside the rectangle.
        const TRect r{1, 1, 6, 5};
        std::vector<Screen> shown;
        // Takes a copy after each frame, since only the last one would be left when CreatePainter
        // returns.
        p->OnPaintFrameDone = [&](TObject*) { shown.push_back(Pixels(*target, r)); };
        // Without goAsync the whole animation plays inside CreatePainter. Without goLoop it is one
        // pass, so one screen per frame is expected.
        const uint16_t options = goAnimate | (transparent ? goTransparent : 0);
        // A non-null start value, so the check below proves that CreatePainter itself wrote null.
        TGifPainter* ref = reinterpret_cast<TGifPainter*>(1);
        EXPECT_EQ(p->CreatePainter(&ref, *target->Canvas(), options, r), nullptr);
        EXPECT_EQ(ref, nullptr);
        EXPECT_EQ(p->Painters()->LockList()->Count(), 0);
        // The list stays locked from LockList on, so each look at the count needs its UnlockList,
        // or painters could not leave the list.
        p->Painters()->UnlockList();
        // Without transparency disposal 2 fills with the global background colour.
        const auto expected = Compose(a, transparent, kRed, transparent ? kRed : Entry(0));
        // Must hold before the loop, which uses the same index for both vectors.
        ASSERT_EQ(shown.size(), expected.size()) << transparent;
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], expected[i]) << "frame " << i << " transparent " << transparent;
        // Outside the rectangle nothing was touched.
        EXPECT_EQ(Pixels(*target, TRect{0, 0, 7, 1}), Screen(7, kRed));
        EXPECT_EQ(Pixels(*target, TRect{6, 0, 7, 6}), Screen(6, kRed));
    }
}

// Three frames with clearly different pixels. Flags 0x04 mean disposal 1 without transparency, and
// the delay of 1 is raised to 3 hundredths, so frames are about 36 ms apart. Loop count 0 keeps a
// threaded painter going until it is stopped.
const std::vector<uint8_t> kThreeFrames = GifBytes()
                                              .Header(2, 2)
                                              .Loop("NETSCAPE2.0", 0)
                                              .Gce(0x04, 1, 0)
                                              .Frame(0, 0, 2, 2, {0, 1, 1, 0})
                                              .Gce(0x04, 1, 0)
                                              .Frame(0, 0, 2, 2, {1, 1, 1, 1})
                                              .Gce(0x04, 1, 0)
                                              .Frame(0, 0, 2, 2, {3, 3, 3, 3})
                                              .Trailer()
                                              .B;

TEST(GifPainter, OneFrameIsDrawnWithoutAPainter)
{
    auto p = LoadPicture(GifBytes().Header(2, 2).Frame(0, 0, 2, 2, {0, 1, 3, 0}).Trailer().B);
    // Even with threading and animation asked for, a single frame needs no painter, so DrawPainter
    // stays null and the pixels are there when Draw returns.
    p->PaintOptions = goAsync | goAnimate | goLoop | goDirectDraw;
    auto target = Target(2, 2);
    p->Draw(*target->Canvas(), TRect{0, 0, 2, 2});
    EXPECT_EQ(p->DrawPainter, nullptr);
    EXPECT_EQ(Pixels(*target, TRect{0, 0, 2, 2}), (Screen{Entry(0), Entry(1), Entry(3), Entry(0)}));
}

TEST(GifPainter, ThreadedDrawShowsTheFirstFrameAndASecondDrawStartsNoPainter)
{
    auto p = LoadPicture(kThreeFrames);
    p->PaintOptions = goAsync | goAnimate | goLoop;
    auto target = Target(2, 2);
    p->Draw(*target->Canvas(), TRect{0, 0, 2, 2});
    // Draw waited for the first frame and drew the screen picture.
    EXPECT_EQ(Pixels(*target, TRect{0, 0, 2, 2}), (Screen{Entry(0), Entry(1), Entry(1), Entry(0)}));
    ASSERT_NE(p->DrawPainter, nullptr);
    p->StopDrawPainter();
    EXPECT_EQ(p->DrawPainter, nullptr);

    // With direct drawing the painter itself paints on the target, so the second Draw below has
    // nothing to start while that painter runs.
    p->PaintOptions = goAsync | goAnimate | goLoop | goDirectDraw;
    p->Draw(*target->Canvas(), TRect{0, 0, 2, 2});
    TGifPainter* first = p->DrawPainter;
    ASSERT_NE(first, nullptr);
    p->Draw(*target->Canvas(), TRect{0, 0, 2, 2});
    // The same pointer and a count of one show that the running painter was neither replaced nor
    // joined by another.
    EXPECT_EQ(p->DrawPainter, first);
    EXPECT_EQ(p->Painters()->LockList()->Count(), 1);
    p->Painters()->UnlockList();
    p->StopPainters();
    EXPECT_EQ(p->Painters()->LockList()->Count(), 0);
    p->Painters()->UnlockList();
}

TEST(GifPainter, SpeedZeroShowsOneFrameUntilStopped)
{
    auto p = LoadPicture(kThreeFrames);
    p->PaintOptions = goAsync | goAnimate | goLoop | goDirectDraw;
    p->SpeedPercent = 0;
    std::atomic<int> frames{0};
    p->OnPaintFrame = [&](TObject*) { ++frames; };
    auto target = Target(2, 2);
    p->Draw(*target->Canvas(), TRect{0, 0, 2, 2});
    ASSERT_TRUE(ServeUntil([&] { return frames == 1; }));
    // At normal speed frames would follow every 36 ms, so about four more would be counted in this
    // time.
    Serve(150); // several frame delays
    EXPECT_EQ(frames, 1);
    p->StopDrawPainter();
    EXPECT_EQ(p->DrawPainter, nullptr);
}

TEST(GifPainter, StoppedFromItsOwnEventAtFrameThreeLeavesThatFrameShown)
{
    const Animation a = AllDisposalPairs();
    auto p = LoadPicture(a.Bytes);
    p->PaintOptions = goAsync | goAnimate | goLoop | goTransparent | goDirectDraw;
    auto target = Target(5, 4);
    Screen atStop;
    p->OnPaintFrameDone = [&](TObject* Sender) {
        auto* painter = static_cast<TGifPainter*>(Sender);
        if (painter->CurrentFrame() == 3) {
            atStop = Pixels(*target, TRect{0, 0, 5, 4});
            // Called from inside the painter's own event, so it must return without waiting for
            // that painter to end; waiting here would be a deadlock.
            p->StopDrawPainter();
        }
    };
    p->Draw(*target->Canvas(), TRect{0, 0, 5, 4});
    // The painter leaves the list some time after its handler returns, and it may need its calls
    // served until then.
    ASSERT_TRUE(ServeUntil([&] {
        const int n = p->Painters()->LockList()->Count();
        p->Painters()->UnlockList();
        return n == 0;
    }));
    EXPECT_EQ(atStop, Compose(a, true, kRed, kRed)[3]);
    // Compared again after the painter is gone: neither its end nor frame 3's disposal may change
    // the target.
    EXPECT_EQ(Pixels(*target, TRect{0, 0, 5, 4}), atStop);
    EXPECT_EQ(p->DrawPainter, nullptr);
}

TEST(GifPainter, InlinePainterRaisesItsErrorAfterCleanUp)
{
    auto p = LoadPicture(kThreeFrames);
    // Without a thread the handler runs inside CreatePainter, so the exception can travel up to
    // the caller. The painter still has to leave the list and clear the reference on the way.
    p->OnPaintFrame = [](TObject*) { throw std::runtime_error("handler failed"); };
    auto target = Target(2, 2);
    TGifPainter* ref = nullptr;
    try {
        p->CreatePainter(&ref, *target->Canvas(), goAnimate, TRect{0, 0, 2, 2});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "handler failed");
    }
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(p->Painters()->LockList()->Count(), 0);
    p->Painters()->UnlockList();
}

TEST(GifPainter, ThreadedPainterReportsItsErrorAsAWarning)
{
    auto p = LoadPicture(kThreeFrames);
    p->PaintOptions = goAsync | goAnimate | goLoop | goDirectDraw;
    p->OnPaintFrame = [](TObject*) { throw std::runtime_error("handler failed"); };
    std::string warning;
    // A threaded painter has no caller to throw to, so the exception's text arrives here.
    p->OnWarning = [&](TObject*, int, const std::string& Message) { warning = Message; };
    auto target = Target(2, 2);
    p->Draw(*target->Canvas(), TRect{0, 0, 2, 2});
    // DrawPainter becomes null when the failed painter is gone, and the warning has been delivered
    // by then.
    ASSERT_TRUE(ServeUntil([&] { return p->DrawPainter == nullptr; }));
    EXPECT_EQ(warning, "handler failed");
}

TEST(GifPainter, EmptyRectangleOrPictureMakesNoPainter)
{
    auto p = LoadPicture(kThreeFrames);
    auto target = Target(2, 2);
    TGifPainter* ref = reinterpret_cast<TGifPainter*>(1);
    // Left equals right, so the rectangle has no width. The reference is still set to null
    // although no painter was made.
    EXPECT_EQ(p->CreatePainter(&ref, *target->Canvas(), goAsync | goAnimate, TRect{1, 0, 1, 2}), nullptr);
    EXPECT_EQ(ref, nullptr);
    // A picture without frames takes the same way out, even with a proper rectangle.
    TGifPicture empty;
    ref = reinterpret_cast<TGifPainter*>(1);
    EXPECT_EQ(empty.CreatePainter(&ref, *target->Canvas(), goAsync | goAnimate, TRect{0, 0, 2, 2}), nullptr);
    EXPECT_EQ(ref, nullptr);
}

TEST(GifPainter, ClearOnLoopGivesFrameZerosAreaBackEachPass)
{
    // Frame 0 leaves (1, 0) transparent; frame 1 covers the screen.
    const auto bytes = GifBytes()
                           .Header(2, 2)
                           .Loop("NETSCAPE2.0", 2)
                           .Gce(0x05, 1, 2)
                           .Frame(0, 0, 2, 2, {0, 2, 1, 0})
                           .Gce(0x04, 1, 0)
                           .Frame(0, 0, 2, 2, {3, 3, 3, 3})
                           .Trailer()
                           .B;
    for (bool clear : {false, true}) {
        auto p = LoadPicture(bytes);
        auto target = Target(2, 2);
        std::vector<Screen> firstFrames;
        p->OnPaintFrameDone = [&](TObject* Sender) {
            // Only frame 0 matters: its transparent pixel shows what the pass before left behind.
            if (static_cast<TGifPainter*>(Sender)->CurrentFrame() == 0)
                firstFrames.push_back(Pixels(*target, TRect{0, 0, 2, 2}));
        };
        TGifPainter* ref = nullptr;
        p->CreatePainter(&ref, *target->Canvas(),
                         goAnimate | goLoop | goTransparent | (clear ? goClearOnLoop : 0), TRect{0, 0, 2, 2});
        ASSERT_EQ(firstFrames.size(), 2u) << clear;
        EXPECT_EQ(firstFrames[0], (Screen{Entry(0), kRed, Entry(1), Entry(0)})) << clear;
        // In the second pass, pixel (1, 0) still shows frame 1's Entry(3) unless goClearOnLoop
        // gave the area back to the red below.
        EXPECT_EQ(firstFrames[1], (Screen{Entry(0), clear ? kRed : Entry(3), Entry(1), Entry(0)})) << clear;
    }
}

// Stopping threaded painters in every way while they wait or paint: the call
// returns, the list is empty, and no event of theirs comes afterwards.
TEST(GifPainter, StopStorm)
{
    // The delay repeats every 7 rounds and the way of stopping every 4, so 28 rounds cover every
    // combination, and 100 rounds repeat each at least three times.
    for (int round = 0; round < 100; ++round) {
        auto p = LoadPicture(kThreeFrames);
        p->PaintOptions = goAsync | goAnimate | goLoop | goLoopContinously | goDirectDraw;
        // Shared and captured by value, so the counter outlives the picture and the handlers that
        // one of the cases destroys.
        auto events = std::make_shared<std::atomic<int>>(0);
        auto count = [events](TObject*) { ++*events; };
        p->OnPaintFrame = count;
        p->OnPaintFrameDone = count;
        p->OnPaintEnd = count;
        auto target = Target(2, 2);
        p->Draw(*target->Canvas(), TRect{0, 0, 2, 2});
        auto second = Target(2, 2);
        TGifPainter* extra = nullptr;
        // A second painter beside the one from Draw, on a bitmap of its own. Unlike Draw,
        // CreatePainter with goAsync leaves it to the caller to start the thread.
        p->CreatePainter(&extra, *second->Canvas(), goAsync | goAnimate | goLoop, TRect{0, 0, 2, 2})->Start();
        // 0 to 18 ms, so the stop meets painters at different points of starting, painting and
        // waiting.
        Serve(DWORD(round % 7) * 3);
        switch (round % 4) {
        // StopDrawPainter is tried first on its own painter; the extra one is left for
        // StopPainters.
        case 0: p->StopDrawPainter(); p->StopPainters(); break;
        case 1: p->StopPainters(); break;
        case 2: p->Clear(); break;
        case 3: p.reset(); break;
        }
        // The painter clears the reference it was created with, also when the picture is
        // destroyed. No pointer to a finished painter is left.
        EXPECT_EQ(extra, nullptr) << round;
        if (p) {
            EXPECT_EQ(p->DrawPainter, nullptr) << round;
            EXPECT_EQ(p->Painters()->LockList()->Count(), 0) << round;
            p->Painters()->UnlockList();
        }
        // Read after the stop has returned; any higher count later is an event that came too late.
        const int after = *events;
        // Messages have to be served here, or a late synchronous event could not arrive and be
        // noticed. Every tenth round looks longer.
        Serve(round % 10 == 0 ? 30 : 2);
        EXPECT_EQ(*events, after) << round;
    }
}

// A clock that moves only when a painter waits or sleeps, by exactly that
// long; a stop still ends a wait through the painter's event.
class FakeClock : public TGifPainterClock {
public:
    // Atomic because a painter thread moves it while the test thread may use it; the two vectors
    // are guarded by Lock instead.
    std::atomic<uint32_t> T{5000};
    std::mutex Lock;
    std::vector<int32_t> Waits; // -1: without end
    std::vector<int32_t> Sleeps;

    uint32_t Now() override { return T; }
    bool WaitEvent(HANDLE Event, const TGifPainterWait& Wait) override
    {
        {
            // Held only for this block. An unlimited wait below would otherwise keep the lock and
            // block a test that looks at Waits.
            std::lock_guard<std::mutex> lock(Lock);
            Waits.push_back(Wait.Unlimited ? -1 : Wait.Ms);
        }
        if (Wait.Unlimited)
            return WaitForSingleObject(Event, INFINITE) == WAIT_OBJECT_0;
        // A negative wait counts as none, so the clock never runs backwards.
        T += uint32_t(std::max(Wait.Ms, 0));
        // A zero timeout only asks whether the event is set, so a stop is noticed without any real
        // waiting.
        return WaitForSingleObject(Event, 0) == WAIT_OBJECT_0;
    }
    void Sleep(int32_t Ms) override
    {
        std::lock_guard<std::mutex> lock(Lock);
        Sleeps.push_back(Ms);
        T += uint32_t(Ms);
    }
};

// Installs a clock for one scope and takes it out again, also when an assertion leaves the test
// early. Otherwise the pointer to a local clock would outlive it.
struct UsingClock {
    explicit UsingClock(TGifPainterClock* C) { SetGifPainterClock(C); }
    ~UsingClock() { SetGifPainterClock(nullptr); }
};

bool PaintersGone(TGifPicture& P)
{
    // The count is copied while the list is locked and compared only after the unlock.
    const int n = P.Painters()->LockList()->Count();
    P.Painters()->UnlockList();
    return n == 0;
}

// Four frames with delays 1, 0, 7 and 50 hundredths; a loop extension before
// frame 3.
std::vector<uint8_t> TimedFrames(uint16_t Loops)
{
    // The loop extension comes before the fourth frame, so later passes consist of frame 3 alone.
    // Its delay of 50 hundredths, 600 ms, is therefore waited for only between passes.
    return GifBytes()
        .Header(2, 2)
        .Gce(0x04, 1, 0).Frame(0, 0, 2, 2, {0, 1, 1, 0})
        .Gce(0x04, 0, 0).Frame(0, 0, 2, 2, {1, 1, 1, 1})
        .Gce(0x04, 7, 0).Frame(0, 0, 2, 2, {3, 3, 3, 3})
        .Loop("NETSCAPE2.0", Loops)
        .Gce(0x04, 50, 0).Frame(0, 0, 2, 2, {2, 2, 2, 2})
        .Trailer()
        .B;
}

TEST(GifPainterClock, ThreadedPainterWaitsLoopsAndStartsLaterPassesAtTheLoopExtension)
{
    struct Case {
        const char* Name;
        uint16_t Loops;
        int32_t Speed;
        std::vector<int> Frames;
        // One fewer than the frames, since the first is shown at once; in the speed 0 case the
        // single entry is the wait without end.
        std::vector<int32_t> Waits;
    } cases[] = {
        // Delay 1 lasts 3 hundredths (36 ms), 0 the default 10 (120 ms).
        {"one pass", 1, 100, {0, 1, 2, 3}, {36, 120, 84}},
        {"three passes, the later ones from frame 3", 3, 100, {0, 1, 2, 3, 3, 3}, {36, 120, 84, 600, 600}},
        {"speed 200 halves every wait", 3, 200, {0, 1, 2, 3, 3, 3}, {18, 60, 42, 300, 300}},
        {"speed 50 doubles it", 1, 50, {0, 1, 2, 3}, {72, 240, 168}},
        {"loop count 0 plays until stopped", 0, 100, {0, 1, 2, 3, 3, 3, 3, 3}, {36, 120, 84, 600, 600, 600, 600}},
        {"speed 0 shows one frame until stopped", 1, 0, {0}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeClock clock;
        // Declared after the clock and before the picture, so that the picture goes first, then
        // the clock is uninstalled, and only then destroyed.
        UsingClock use(&clock);
        auto p = LoadPicture(TimedFrames(c.Loops));
        p->PaintOptions = goAsync | goAnimate | goLoop | goDirectDraw;
        p->SpeedPercent = c.Speed;
        std::vector<int> frames;
        int loops = 0;
        p->OnPaintFrame = [&](TObject* S) { frames.push_back(static_cast<TGifPainter*>(S)->CurrentFrame()); };
        p->OnPaintLoop = [&](TObject*) { ++loops; };
        p->OnPaintFrameDone = [&](TObject*) {
            // Loop count 0 would never end by itself, so the handler stops the painter once the
            // expected frames have been shown.
            if (frames.size() == c.Frames.size() && c.Loops == 0)
                p->StopDrawPainter();
        };
        auto target = Target(2, 2);
        p->Draw(*target->Canvas(), TRect{0, 0, 2, 2});
        if (c.Speed == 0) {
            ASSERT_TRUE(ServeUntil([&] { return !frames.empty(); }));
            // Waits for the painter to enter its endless wait, so the stop below has to wake it
            // and does not just come before it.
            ASSERT_TRUE(ServeUntil([&] { std::lock_guard<std::mutex> l(clock.Lock); return !clock.Waits.empty(); }));
            EXPECT_FALSE(PaintersGone(*p)); // still waiting
            p->StopDrawPainter();
        }
        ASSERT_TRUE(ServeUntil([&] { return PaintersGone(*p); }));
        EXPECT_EQ(frames, c.Frames);
        EXPECT_EQ(clock.Waits, c.Waits);
        // The first pass has four frames and every later one a single frame, so each frame beyond
        // four stands for one loop event.
        EXPECT_EQ(loops, std::max(int(c.Frames.size()) - 4, 0));
        EXPECT_TRUE(clock.Sleeps.empty());
    }
}

TEST(GifPainterClock, PainterWithoutThreadWaitsAtMostTenSecondsInTenthsAndPlaysLoopZeroOnce)
{
    FakeClock clock;
    UsingClock use(&clock);
    const auto bytes = GifBytes()
                           .Header(2, 2)
                           .Loop("NETSCAPE2.0", 0)
                           .Gce(0x04, 5000, 0).Frame(0, 0, 2, 2, {0, 1, 1, 0})
                           .Gce(0x04, 5000, 0).Frame(0, 0, 2, 2, {3, 3, 3, 3})
                           .Trailer()
                           .B;
    auto p = LoadPicture(bytes);
    std::vector<int> frames;
    p->OnPaintFrame = [&](TObject* S) { frames.push_back(static_cast<TGifPainter*>(S)->CurrentFrame()); };
    auto target = Target(2, 2);
    TGifPainter* ref = nullptr;
    EXPECT_EQ(p->CreatePainter(&ref, *target->Canvas(), goAnimate | goLoop, TRect{0, 0, 2, 2}), nullptr);
    EXPECT_EQ(frames, (std::vector<int>{0, 1}));
    // The first frame after 1 hundredth; the second after 1000, not 5000.
    ASSERT_FALSE(clock.Sleeps.empty());
    // The first frame's wait is one hundredth, 12 ms, whatever its stored delay.
    EXPECT_EQ(clock.Sleeps.front(), 12);
    // The second wait is cut from 5000 to 1000 hundredths, which is 12000 ms. Slices of at most
    // 100 ms keep messages flowing meanwhile.
    EXPECT_EQ(std::accumulate(clock.Sleeps.begin(), clock.Sleeps.end(), 0), 12 + 12000);
    EXPECT_EQ(*std::max_element(clock.Sleeps.begin(), clock.Sleeps.end()), 100);
    EXPECT_TRUE(clock.Waits.empty());
}

// With PaintCheckCanvas a painter whose target device context has gone ends
// by itself and draws nothing more; without it, it goes on.
TEST(GifPainter, CheckedCanvasThatGoesEndsThePainter)
{
    const auto bytes = GifBytes()
                           .Header(2, 2)
                           .Gce(0x08, 1, 0).Frame(0, 0, 2, 2, {0, 1, 1, 0})
                           .Gce(0x04, 1, 0).Frame(0, 0, 1, 1, {3})
                           .Trailer()
                           .B;
    for (bool check : {true, false}) {
        SCOPED_TRACE(check);
        auto p = LoadPicture(bytes);
        // goLoopContinously keeps the painter running without a loop extension, so only the canvas
        // check can end it by itself.
        p->PaintOptions = goAsync | goAnimate | goLoop | goLoopContinously | goDirectDraw | (check ? goValidateCanvas : 0);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bmp = CreateCompatibleBitmap(dc, 2, 2);
        // A memory device context needs a bitmap selected to have pixels to draw on.
        SelectObject(dc, bmp);
        TCanvas canvas;
        canvas.SetHandle(dc);
        int done = 0;
        p->OnPaintFrameDone = [&](TObject*) {
            // Done in the first frame's event, so the context is valid for frame 0 and gone before
            // frame 1.
            if (++done == 1)
                DeleteDC(dc); // the target goes while the painter runs
        };
        p->Draw(canvas, TRect{0, 0, 2, 2});
        if (check) {
            EXPECT_TRUE(ServeUntil([&] { return PaintersGone(*p); }));
            // No second event: the painter noticed the missing context before it finished another
            // frame.
            EXPECT_EQ(done, 1);
        } else {
            EXPECT_TRUE(ServeUntil([&] { return done > 3; }));
            EXPECT_FALSE(PaintersGone(*p));
            // The unchecked painter loops for ever, so it has to be stopped while its canvas still
            // exists.
            p->StopPainters();
        }
        EXPECT_EQ(p->DrawPainter, nullptr);
        // The context is already deleted, so the canvas must let go of the handle before it is
        // destroyed itself.
        canvas.SetHandle(nullptr);
        // Deleting a context does not delete the bitmap selected into it.
        DeleteObject(bmp);
    }
}

// Disposal 2 with tiling gives every tile copy of the frame back to the
// background: the resolved background colour, or what lay below with
// transparency.
TEST(GifPainter, TiledRestoreGivesEveryTileBack)
{
    // A 4 x 4 screen, background entry 3: a 2 x 2 frame at (1, 1) restored to
    // the background, then a 1 x 1 frame at (0, 0).
    const auto bytes = GifBytes()
                           .Header(4, 4, 2, "GIF89a", 3)
                           .Gce(0x08, 1, 0).Frame(1, 1, 2, 2, {0, 1, 1, 0})
                           .Gce(0x04, 1, 0).Frame(0, 0, 1, 1, {2})
                           .Trailer()
                           .B;
    struct Case {
        const char* Name;
        // clNone leaves the choice to the file's own background entry. With transparency the
        // colour given here is not used at all.
        TColor PaintBackground;
        bool Transparent;
        uint32_t Expected; // what the restored tiles show
    } cases[] = {
        {"global background", clNone, false, Entry(3)},
        {"given background", clLime, false, 0x00FF00},
        {"what lay below", clLime, true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto p = LoadPicture(bytes);
        p->PaintBackground = c.PaintBackground;
        // One pixel larger each way than the 8 x 8 rectangle, which holds 2 x 2 tiles of the 4 x 4
        // screen.
        auto target = Target(9, 9);
        const TRect r{0, 0, 8, 8};
        std::vector<Screen> shown;
        p->OnPaintFrameDone = [&](TObject*) { shown.push_back(Pixels(*target, r)); };
        TGifPainter* ref = nullptr;
        p->CreatePainter(&ref, *target->Canvas(), goAnimate | goTile | (c.Transparent ? goTransparent : 0), r);
        // Written here: tiles step by the screen's size from the frame's place.
        Screen screen(64, kRed);
        // Fills every copy of a frame area and clips at 8. For the frame at (1, 1) the copies
        // start at 1 and 5 in both directions.
        auto tiles = [&](int X, int Y, int W, int H, const std::function<uint32_t(int, int)>& Px) {
            for (int ty = Y; ty < 8; ty += 4)
                for (int tx = X; tx < 8; tx += 4)
                    for (int y = 0; y < H && ty + y < 8; ++y)
                        for (int x = 0; x < W && tx + x < 8; ++x)
                            screen[size_t((ty + y) * 8 + tx + x)] = Px(x, y);
        };
        tiles(1, 1, 2, 2, [](int x, int y) { return Entry(x == y ? 0 : 1); });
        // Copied before the restore, because the first picture is taken while frame 0 still
        // stands.
        const Screen first = screen;
        tiles(1, 1, 2, 2, [&](int, int) { return c.Expected; });
        // Entry(2) is painted as a colour even with goTransparent, since this frame's flags do not
        // mark an index as transparent.
        tiles(0, 0, 1, 1, [](int, int) { return Entry(2); });
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], first);
        EXPECT_EQ(shown[1], screen);
    }
}

} // namespace
