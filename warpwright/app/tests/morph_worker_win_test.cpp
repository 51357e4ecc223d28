// The morph worker under Windows: real auto-reset events, hand-overs sent to a
// window of the test's own thread, the real engine and a stand-in whose passes
// wait on events the test sets.
#include "app/morph_worker_win.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "morph/morph_engine.h"
#include "app/morph_frame_image.h"
#include "imagelib/raster_image.h"

namespace {

// Takes the hand-overs as the main frame does: a new morph image from the
// engine's buffer at each pass, the render-complete flag after the last.
struct TestFrame {
    HWND hwnd = nullptr;
    // Filled by Proc, which Windows runs on the thread that made the window. The tests read it on
    // that same thread, so it needs no lock.
    std::vector<UINT> taken;
    const CMorphEngine* engine = nullptr;
    MorphCanvas canvas;
    std::unique_ptr<CRasterImage> image;
    int renderComplete = 0;

    TestFrame()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &TestFrame::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WarpwrightWorkerTestFrame";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        // Proc finds its frame through this pointer. Messages sent during CreateWindowExA arrive
        // before it is set, hence the null check there.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TestFrame() { DestroyWindow(hwnd); }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<TestFrame*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && message >= kHandOverCoarse && message <= kHandOverFine) {
            self->taken.push_back(message);
            if (self->engine) {
                // The worker is blocked in its send until Proc returns, so it does not change the
                // buffer while the image is made from it.
                self->image.reset(MakeMorphFrameImage(self->engine->MorphBuffer(), self->canvas));
            }
            if (message == kHandOverFine) {
                self->renderComplete = 1;
            }
            return 1;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};

// Runs the message loop until `done` holds or 10 s pass.
template <class Done>
bool PumpUntil(Done done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 10000) {
            return false;
        }
        MSG msg;
        // Hand-overs are sent, not posted: Proc is called inside PeekMessageA and they don't come
        // out of it as an MSG. Even a queue without posted messages has to be peeked for them to
        // be taken.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        // Wakes on input or after 2 ms, because `done` can also turn true through worker state
        // that sends no message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
    return true;
}

// The worker with its four events and its thread.
struct Worker {
    CWorkerEventWin start;
    CWorkerEventWin cancel;
    CWorkerEventWin acknowledged;
    CWorkerEventWin spare;
    CWindowHandOverSink sink;
    // Declared after the events and the sink it is given, so it is built after them and destroyed
    // before them.
    CMorphWorkerLoop loop{start, cancel, acknowledged, sink};
    HANDLE thread = nullptr;

    explicit Worker(HWND frame) : sink(frame)
    {
        // The thread runs before the caller has set any passes. The loop waits for Start, so
        // SetPasses has to come before that.
        thread = CreateThread(nullptr, 500, &Worker::Entry, this, 0, nullptr);
    }
    // The thread uses the members, so it has to end before they are destroyed.
    ~Worker() { EXPECT_TRUE(Stop()); }

    static DWORD WINAPI Entry(void* self)
    {
        static_cast<Worker*>(self)->loop.Run();
        return 0;
    }
    bool Stop()
    {
        // A test may stop the worker itself; the destructor's second call then ends here with
        // success.
        if (!thread) {
            return true;
        }
        loop.RequestStop();
        const DWORD begin = GetTickCount();
        DWORD result = WAIT_TIMEOUT;
        while (result != WAIT_OBJECT_0 && GetTickCount() - begin < 5000) {
            // A plain wait would deadlock with a worker that is sending a hand-over to this
            // thread. A taken hand-over also ends this call, so the loop goes on until the thread
            // handle itself is signalled or 5 seconds have passed.
            result = WaitHandlingSentMessages(thread, 100);
        }
        CloseHandle(thread);
        thread = nullptr;
        return result == WAIT_OBJECT_0;
    }
};

// Passes that poll the cancel event once per row and wait at their first row
// while their gate (a manual-reset event) is closed.
class GatedPasses final : public IMorphPasses {
public:
    GatedPasses()
    {
        for (HANDLE& gate : gates) {
            // Manual-reset and open at first: an open gate lets rows through until Close, where an
            // auto-reset one would let through a single wait.
            gate = CreateEventA(nullptr, TRUE, TRUE, nullptr);
        }
    }
    ~GatedPasses()
    {
        for (HANDLE gate : gates) {
            CloseHandle(gate);
        }
    }
    void Close(int pass) { ResetEvent(gates[pass]); }
    void Open(int pass) { SetEvent(gates[pass]); }
    void SetPreparing(bool on) { preparing = on; }

    bool RenderPass(int pass, ICancelPoll& cancel) override
    {
        if (running.fetch_add(1) != 0 || preparing) {
            overlap = true;
        }
        Log(pass);
        bool complete = true;
        for (int row = 0; row < 10 && complete; ++row) {
            // A closed gate is tried in 1 ms steps with a cancel poll after each, so a held pass
            // can still be cancelled, and goes on when the gate opens.
            while (complete && WaitForSingleObject(gates[pass], 1) != WAIT_OBJECT_0) {
                complete = !cancel.PollCancel();
            }
            if (complete && cancel.PollCancel()) {
                complete = false;
            }
            if (preparing) {
                overlap = true;
            }
        }
        // A start is logged as 0 to 2, a completion as 10 to 12, a cancel as 20 to 22: a cancelled
        // medium pass gives 1, 21. The entry is written before the pass returns, so it is in the
        // log before the hand-over that follows.
        Log(complete ? 10 + pass : 20 + pass);
        running.fetch_sub(1);
        return complete;
    }

    std::vector<int> Events()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return log;
    }
    bool Running() const { return running.load() != 0; }
    bool Overlapped() const { return overlap.load(); }

private:
    void Log(int entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        log.push_back(entry);
    }

    HANDLE gates[3];
    std::mutex mutex;
    std::vector<int> log;
    std::atomic<int> running{0};
    std::atomic<bool> overlap{false};
    std::atomic<bool> preparing{false};
};

// The zero-time wait takes the signal of an auto-reset event, so a second call may answer
// differently.
bool IsSignalled(const CWorkerEventWin& event) { return WaitForSingleObject(event.Handle(), 0) == WAIT_OBJECT_0; }

int Count(const std::vector<int>& log, int entry)
{
    int n = 0;
    for (int e : log) {
        n += e == entry ? 1 : 0;
    }
    return n;
}

// The worker is idle and every completed pass has been handed over.
bool Quiet(Worker& worker, GatedPasses& passes, const TestFrame& frame)
{
    if (!worker.loop.IsIdle()) {
        return false;
    }
    const std::vector<int> log = passes.Events();
    for (int pass = 0; pass < 3; ++pass) {
        int taken = 0;
        for (UINT m : frame.taken) {
            taken += m == kHandOverCoarse + pass ? 1 : 0;
        }
        // Idle alone is not enough: a pass logged as complete may still have its hand-over under
        // way. With 10, 11, 12 logged and two messages taken, pass 2 counts 1 against 0.
        if (Count(log, 10 + pass) != taken) {
            return false;
        }
    }
    return true;
}

TEST(MorphWorkerWin, RealEngineHandsOverInOrderAndTheLastImageIsTheCrop)
{
    const int w = 48, h = 36;
    MorphImageBuffer source, target;
    for (MorphImageBuffer* record : {&source, &target}) {
        record->width = w;
        record->height = h;
        record->pixels.resize(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < record->pixels.size(); ++i) {
            record->pixels[i] = static_cast<BYTE>(i * (record == &source ? 7 : 13));
        }
    }
    auto pairs = std::make_unique<ControlPointPairs>();
    pairs->count = 3;
    pairs->source[0] = {5, 5};
    pairs->target[0] = {9, 7};
    pairs->source[1] = {40, 10};
    pairs->target[1] = {36, 14};
    pairs->source[2] = {20, 30};
    pairs->target[2] = {24, 28};
    auto settings = std::make_unique<MorphSettingsBlock>();
    settings->mode = kMorphModeTransparence;
    for (int i = 0; i < kMorphPositions; ++i) {
        settings->distortion[i] = settings->transparence[i] = settings->blend[i] = static_cast<float>(i);
    }
    CMorphEngine engine(w, h);
    engine.SetSettings(*settings);
    engine.Prepare(&source, &target, *pairs, 100, 40, kRenderMorphMerge);
    engine.FitWarps();

    TestFrame frame;
    frame.engine = &engine;
    frame.canvas.left = 3;
    frame.canvas.top = 2;
    frame.canvas.right = 4;
    frame.canvas.bottom = 1;
    CEnginePasses passes;
    passes.SetEngine(&engine);
    {
        // The end of this scope stops the worker's thread before the engine's buffer is read
        // below.
        Worker worker(frame.hwnd);
        worker.loop.SetPasses(&passes);
        worker.loop.Start();
        ASSERT_TRUE(PumpUntil([&] { return frame.renderComplete == 1; }));
        EXPECT_FALSE(IsSignalled(worker.acknowledged));
    }
    EXPECT_EQ(frame.taken, (std::vector<UINT>{kHandOverCoarse, kHandOverMedium, kHandOverFine}));
    ASSERT_TRUE(frame.image);
    ASSERT_EQ(frame.image->GetWidth(), static_cast<DWORD>(w - 7));
    ASSERT_EQ(frame.image->GetHeight(), static_cast<DWORD>(h - 3));
    const MorphImageBuffer& buffer = engine.MorphBuffer();
    for (int y = 0; y < h - 3; ++y) {
        for (int x = 0; x < w - 7; ++x) {
            // Adds the top and left margins back: x 0, y 0 is buffer pixel 2 * 48 + 3 = 99, at
            // byte 396.
            const BYTE* p = &buffer.pixels[(static_cast<size_t>(y + 2) * w + x + 3) * 4];
            // Image rows count from the bottom.
            const RGBQUAD c = frame.image->GetPixelColor(x, h - 3 - 1 - y);
            ASSERT_EQ(c.rgbRed, p[kMorphRed]) << x << "," << y;
            ASSERT_EQ(c.rgbGreen, p[kMorphGreen]) << x << "," << y;
            ASSERT_EQ(c.rgbBlue, p[kMorphBlue]) << x << "," << y;
        }
    }
}

TEST(MorphWorkerWin, AWaitTakesAHandOverSentBeforeItBegan)
{
    // The hand-over arrives while this thread is busy, and this thread has
    // already looked at its queue since (as a modal loop or a status check
    // would): the wait must still take it at once, not sleep its whole time.
    TestFrame frame;
    struct Sender {
        HWND window;
        static DWORD WINAPI Run(void* param)
        {
            ::SendMessageA(static_cast<Sender*>(param)->window, kHandOverCoarse, 0, 0);
            return 0;
        }
    } sender{frame.hwnd};
    HANDLE thread = ::CreateThread(nullptr, 0, &Sender::Run, &sender, 0, nullptr);
    // The high word tells what is in the queue now, the low word what came since the last look.
    // Asking marks the message as seen, so a wait that wakes only on new input would sleep on.
    for (int i = 0; i < 10000 && !(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE); ++i) {
        ::Sleep(1);
    }
    ASSERT_TRUE(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) << "nothing was sent";
    CWorkerEventWin never;
    EXPECT_EQ(WaitHandlingSentMessages(never.Handle(), 10000), static_cast<DWORD>(WAIT_OBJECT_0 + 1))
        << "the wait ran its whole time with a hand-over waiting";
    EXPECT_EQ(frame.taken, (std::vector<UINT>{kHandOverCoarse}));
    // The sender struct is on this stack, so its thread must be done before the test returns.
    EXPECT_EQ(::WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    ::CloseHandle(thread);
}

struct GatedFixture : testing::Test {
    TestFrame frame;
    GatedPasses passes;
    // Declared after the frame and the passes, so it is destroyed first and its thread ends while
    // the window and the gates still exist.
    std::unique_ptr<Worker> worker = std::make_unique<Worker>(frame.hwnd);
    bool preparedDuringPass = false;

    void SetUp() override { worker->loop.SetPasses(&passes); }

    void Render()
    {
        // Cancel must have ended the running pass before the preparing flag goes up. A pass still
        // at work is caught by the Running checks here or by the flag checks in RenderPass.
        worker->loop.Cancel();
        passes.SetPreparing(true);
        preparedDuringPass |= passes.Running();
        Sleep(0);
        preparedDuringPass |= passes.Running();
        passes.SetPreparing(false);
        worker->loop.Start();
    }
    bool Has(int entry) { return Count(passes.Events(), entry) > 0; }
};

TEST_F(GatedFixture, CancelWhileIdleLeavesTheEventsUntouched)
{
    worker->loop.Cancel();
    EXPECT_FALSE(IsSignalled(worker->cancel));
    EXPECT_FALSE(IsSignalled(worker->acknowledged));
    EXPECT_TRUE(passes.Events().empty());
}

TEST_F(GatedFixture, CancelDuringTheMediumPassThenTheNextJobStartsCoarse)
{
    passes.Close(1);
    worker->loop.Start();
    // Pumping is needed to get here: pass 1 starts only after the coarse hand-over has been taken.
    ASSERT_TRUE(PumpUntil([&] { return Has(1); }));
    worker->loop.Cancel();
    EXPECT_TRUE(worker->loop.IsIdle());
    EXPECT_EQ(passes.Events(), (std::vector<int>{0, 10, 1, 21}));
    EXPECT_EQ(frame.taken, (std::vector<UINT>{kHandOverCoarse}));

    passes.Open(1);
    Render();
    ASSERT_TRUE(PumpUntil([&] { return Has(12) && Quiet(*worker, passes, frame); }));
    EXPECT_EQ(passes.Events(), (std::vector<int>{0, 10, 1, 21, 0, 10, 1, 11, 2, 12}));
    EXPECT_EQ(frame.taken, (std::vector<UINT>{kHandOverCoarse, kHandOverCoarse, kHandOverMedium, kHandOverFine}));
}

TEST_F(GatedFixture, CancelWhileTheWorkerIsInsideSendMessage)
{
    worker->loop.Start();
    // No message loop runs: the worker stays inside its first SendMessage.
    const DWORD begin = GetTickCount();
    while (!worker->loop.IsInHandOver() && GetTickCount() - begin < 10000) {
        Sleep(1);
    }
    ASSERT_TRUE(worker->loop.IsInHandOver());
    // Cancel itself takes the waiting hand-over. The worker then goes on to pass 1, which ends at
    // a cancel poll, hence 1, 21.
    worker->loop.Cancel();
    EXPECT_TRUE(worker->loop.IsIdle());
    EXPECT_EQ(frame.taken, (std::vector<UINT>{kHandOverCoarse}));
    EXPECT_EQ(passes.Events(), (std::vector<int>{0, 10, 1, 21}));
}

TEST_F(GatedFixture, BackToBackStartsNeverOverlapPrepareWithAPass)
{
    for (int i = 0; i < 200; ++i) {
        Render();
        Render();
    }
    ASSERT_TRUE(PumpUntil([&] { return Quiet(*worker, passes, frame) && passes.Events().back() == 12; }));
    EXPECT_FALSE(preparedDuringPass);
    EXPECT_FALSE(passes.Overlapped());
}

TEST_F(GatedFixture, ThousandRandomStartsAndCancels)
{
    std::mt19937 rng(99);
    for (int i = 0; i < 1000; ++i) {
        switch (rng() % 4) {
        case 0:
            worker->loop.Cancel();
            break;
        case 1:
            Render();
            break;
        case 2:
            // The closed gate can hold the old job while Render cancels it, or the new one until
            // the gates open again.
            passes.Close(static_cast<int>(rng() % 3));
            Render();
            passes.Open(0);
            passes.Open(1);
            passes.Open(2);
            break;
        default: {
            const DWORD until = GetTickCount() + rng() % 3;
            PumpUntil([&] { return GetTickCount() >= until; });
        }
        }
    }
    worker->loop.Cancel();
    // Counted after Cancel, with no job running, so the last Render adds exactly one start of pass
    // 0.
    const int coarse = Count(passes.Events(), 0);
    Render();
    ASSERT_TRUE(PumpUntil([&] {
        return Count(passes.Events(), 0) == coarse + 1 && passes.Events().back() == 12 &&
               Quiet(*worker, passes, frame);
    }));
    EXPECT_FALSE(preparedDuringPass);
    EXPECT_FALSE(passes.Overlapped());
    for (size_t i = 0; i < frame.taken.size(); ++i) {
        SCOPED_TRACE(i);
        // A cancelled job leaves a shorter run, such as coarse, medium; the next message must then
        // be coarse again. A medium or fine message out of turn fails.
        EXPECT_TRUE(frame.taken[i] == kHandOverCoarse || (i > 0 && frame.taken[i] == frame.taken[i - 1] + 1));
    }
    EXPECT_EQ(frame.taken.back(), kHandOverFine);
}

TEST_F(GatedFixture, CleanExitDuringAJob)
{
    passes.Close(2);
    worker->loop.Start();
    ASSERT_TRUE(PumpUntil([&] { return Has(2); }));
    // The pass is held at its closed gate, so the stop has to reach it through the cancel poll,
    // which makes it log 22.
    EXPECT_TRUE(worker->Stop());
    EXPECT_EQ(passes.Events(), (std::vector<int>{0, 10, 1, 11, 2, 22}));
    worker.reset();
}

} // namespace
