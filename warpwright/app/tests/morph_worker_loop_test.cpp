// The worker's job sequence with std::thread, condition-variable events and a
// stand-in engine whose passes the test holds and releases: cancel while idle,
// during a pass and during a hand-over, back-to-back renders, random cycles
// and a clean stop.
#include "app/morph_worker_loop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// One lock for the events and the hand-over slot, so the user-interface side
// can wait for "event or hand-over" at once.
struct World {
    std::mutex mutex;
    std::condition_variable changed;
};

class FakeEvent final : public IWorkerEvent {
public:
    explicit FakeEvent(World& shared) : world(shared) {}

    void Set() override
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        signalled = true;
        ++calls;
        world.changed.notify_all();
    }
    void Reset() override
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        signalled = false;
        ++calls;
    }
    bool Wait(int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(world.mutex);
        const bool taken = TakeLocked(lock, timeoutMs);
        timeouts += taken ? 0 : 1;
        return taken;
    }
    // Waits that ran their whole time.
    int Timeouts()
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        return timeouts;
    }
    // Caller holds the lock.
    bool TakeLocked(std::unique_lock<std::mutex>& lock, int timeoutMs)
    {
        if (!world.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return signalled; })) {
            return false;
        }
        signalled = false;
        return true;
    }
    bool SignalledLocked() const { return signalled; }
    void ConsumeLocked() { signalled = false; }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        return calls;
    }
    bool Signalled()
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        return signalled;
    }

private:
    World& world;
    bool signalled = false;
    int calls = 0;
    int timeouts = 0;
};

// The user-interface thread: the test thread, which takes hand-overs only
// while it pumps or waits inside Cancel.
class FakeUi final : public IMorphHandOverSink {
public:
    explicit FakeUi(World& shared) : world(shared) {}

    void HandOver(unsigned message) override
    {
        std::unique_lock<std::mutex> lock(world.mutex);
        pending = message;
        world.changed.notify_all();
        world.changed.wait(lock, [&] { return !pending; });
    }

    bool WaitTakingHandOvers(IWorkerEvent& event, int timeoutMs) override
    {
        auto& fake = static_cast<FakeEvent&>(event);
        std::unique_lock<std::mutex> lock(world.mutex);
        world.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return fake.SignalledLocked() || pending; });
        if (fake.SignalledLocked()) {
            fake.ConsumeLocked();
            return true;
        }
        if (pending) {
            TakeLocked();
        } else {
            ++timeouts;
        }
        return false;
    }
    // Waits that ran their whole time.
    int Timeouts()
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        return timeouts;
    }

    // The message loop: takes hand-overs until `done` holds or 10 s pass.
    template <class Done>
    bool PumpUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::unique_lock<std::mutex> lock(world.mutex);
        while (!done()) {
            if (pending) {
                TakeLocked();
                continue;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return done();
            }
            world.changed.wait_for(lock, 1ms);
        }
        return true;
    }

    bool HasPendingLocked() const { return pending.has_value(); }
    size_t TakenLocked(unsigned message) const
    {
        size_t n = 0;
        for (unsigned m : taken) {
            n += m == message ? 1 : 0;
        }
        return n;
    }
    std::vector<unsigned> Taken()
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        return taken;
    }

private:
    void TakeLocked()
    {
        taken.push_back(*pending);
        pending.reset();
        world.changed.notify_all();
    }

    World& world;
    std::optional<unsigned> pending;
    std::vector<unsigned> taken;
    int timeouts = 0;
};

// A stand-in engine: each pass polls for cancel once per "row"; a pass can
// be held at its first row until the test opens its gate.
class FakePasses final : public IMorphPasses {
public:
    explicit FakePasses(World& shared, int rowCount = 20) : world(shared), rows(rowCount) {}

    bool RenderPass(int pass, ICancelPoll& cancel) override
    {
        if (running.fetch_add(1) != 0 || preparing.load()) {
            overlap = true;
        }
        {
            std::lock_guard<std::mutex> lock(world.mutex);
            log.push_back(pass);
            world.changed.notify_all();
        }
        bool complete = true;
        for (int row = 0; row < rows && complete; ++row) {
            if (cancel.PollCancel()) {
                complete = false;
                break;
            }
            while (row == 0 && Held(pass)) {
                if (cancel.PollCancel()) {
                    complete = false;
                    break;
                }
                std::this_thread::sleep_for(200us);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(rowMicroseconds));
            if (preparing.load()) {
                overlap = true;
            }
        }
        {
            std::lock_guard<std::mutex> lock(world.mutex);
            log.push_back(complete ? 10 + pass : 20 + pass);
            world.changed.notify_all();
        }
        running.fetch_sub(1);
        return complete;
    }

    void Hold(int pass, bool hold)
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        held[pass] = hold;
        world.changed.notify_all();
    }
    bool Held(int pass)
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        return held[pass];
    }
    void SetRowMicroseconds(int us) { rowMicroseconds = us; }
    // Log entries: pass started (0..2), completed (10..12), cancelled (20..22).
    std::vector<int> LogLocked() const { return log; }
    std::vector<int> Log()
    {
        std::lock_guard<std::mutex> lock(world.mutex);
        return log;
    }
    bool Running() const { return running.load() != 0; }
    // The user-interface thread reconfigures the engine (Prepare, FitWarps).
    void SetPreparing(bool on) { preparing.store(on); }
    bool Overlapped() const { return overlap.load(); }

private:
    World& world;
    int rows;
    int rowMicroseconds = 50;
    bool held[3] = {false, false, false};
    std::vector<int> log;
    std::atomic<int> running{0};
    std::atomic<bool> overlap{false};
    std::atomic<bool> preparing{false};
};

struct WorkerFixture : testing::Test {
    World world;
    FakeEvent start{world};
    FakeEvent cancel{world};
    FakeEvent acknowledged{world};
    FakeUi ui{world};
    FakePasses passes{world};
    CMorphWorkerLoop loop{start, cancel, acknowledged, ui};
    std::thread worker;
    std::atomic<bool> workerEnded{false};

    void SetUp() override
    {
        loop.SetPasses(&passes);
        worker = std::thread([this] {
            loop.Run();
            workerEnded = true;
            std::lock_guard<std::mutex> lock(world.mutex);
            world.changed.notify_all();
        });
    }
    void TearDown() override
    {
        if (worker.joinable()) {
            loop.RequestStop();
            EXPECT_TRUE(ui.PumpUntil([&] { return workerEnded.load(); }));
            worker.join();
        }
    }

    // The main frame's render command: cancel, reconfigure, start.
    void Render()
    {
        loop.Cancel();
        passes.SetPreparing(true);
        if (passes.Running()) {
            preparedDuringPass = true;
        }
        std::this_thread::sleep_for(100us);
        if (passes.Running()) {
            preparedDuringPass = true;
        }
        passes.SetPreparing(false);
        loop.SetPasses(&passes);
        loop.Start();
    }
    bool LogHas(int entry)
    {
        for (int e : passes.LogLocked()) {
            if (e == entry) {
                return true;
            }
        }
        return false;
    }
    size_t LogCountLocked(int entry)
    {
        size_t n = 0;
        for (int e : passes.LogLocked()) {
            n += e == entry ? 1 : 0;
        }
        return n;
    }

    // Quiet: the worker is idle and every completed pass has been handed
    // over (the worker turns idle before its last hand-over).
    bool QuietLocked()
    {
        if (!loop.IsIdle()) {
            return false;
        }
        for (int pass = 0; pass < 3; ++pass) {
            if (LogCountLocked(10 + pass) != ui.TakenLocked(kHandOverCoarse + pass)) {
                return false;
            }
        }
        return true;
    }

    bool preparedDuringPass = false;
};

TEST_F(WorkerFixture, CancelWhileIdleLeavesTheEventsAlone)
{
    const int before = start.Calls() + cancel.Calls() + acknowledged.Calls();
    loop.Cancel();
    // It returns at once: no wait, no event touched.
    EXPECT_EQ(acknowledged.Timeouts() + ui.Timeouts(), 0);
    EXPECT_EQ(start.Calls() + cancel.Calls() + acknowledged.Calls(), before);
    EXPECT_FALSE(cancel.Signalled());
}

TEST_F(WorkerFixture, AJobHandsOverThreePassesInOrder)
{
    loop.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return LogCountLocked(12) == 1 && QuietLocked(); }));
    EXPECT_EQ(ui.Taken(), (std::vector<unsigned>{kHandOverCoarse, kHandOverMedium, kHandOverFine}));
    EXPECT_EQ(passes.Log(), (std::vector<int>{0, 10, 1, 11, 2, 12}));
    EXPECT_FALSE(acknowledged.Signalled());
}

TEST_F(WorkerFixture, CancelDuringTheMediumPassIsAcknowledgedAndTheNextJobStartsCoarse)
{
    passes.Hold(1, true);
    loop.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return LogHas(1); }));
    loop.Cancel();
    EXPECT_TRUE(loop.IsIdle());
    EXPECT_EQ(passes.Log(), (std::vector<int>{0, 10, 1, 21}));
    EXPECT_EQ(ui.Taken(), (std::vector<unsigned>{kHandOverCoarse}));

    passes.Hold(1, false);
    Render();
    ASSERT_TRUE(ui.PumpUntil([&] { return LogCountLocked(12) == 1 && QuietLocked(); }));
    EXPECT_EQ(passes.Log(), (std::vector<int>{0, 10, 1, 21, 0, 10, 1, 11, 2, 12}));
    EXPECT_FALSE(preparedDuringPass);
}

TEST_F(WorkerFixture, ALateAcknowledgementDoesNotEndTheNextCancel)
{
    // The worker turns idle before it signals the acknowledgement, so a
    // cancelled job's signal can land after the next Start reset the event.
    passes.Hold(0, true);
    loop.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return LogHas(0); }));
    acknowledged.Set();
    loop.Cancel();
    EXPECT_FALSE(passes.Running());
    EXPECT_TRUE(loop.IsIdle());
    EXPECT_EQ(passes.Log(), (std::vector<int>{0, 20}));
}

TEST_F(WorkerFixture, CancelWhileTheWorkerWaitsInsideAHandOver)
{
    loop.Start();
    // Do not pump: the worker stays blocked in its first hand-over.
    {
        std::unique_lock<std::mutex> lock(world.mutex);
        ASSERT_TRUE(world.changed.wait_for(lock, 10s, [&] { return ui.HasPendingLocked(); }));
    }
    EXPECT_TRUE(loop.IsInHandOver());
    loop.Cancel();
    // The hand-over was taken at once inside Cancel: no wait of Cancel's ran
    // its whole slice while the worker was blocked in it.
    EXPECT_EQ(acknowledged.Timeouts() + ui.Timeouts(), 0);
    EXPECT_EQ(loop.CancelsGivenUp(), 0);
    EXPECT_TRUE(loop.IsIdle());
    EXPECT_EQ(ui.Taken(), (std::vector<unsigned>{kHandOverCoarse}));
    EXPECT_EQ(passes.Log(), (std::vector<int>{0, 10, 1, 21}));
}

TEST_F(WorkerFixture, BackToBackRendersNeverPrepareDuringAPass)
{
    passes.SetRowMicroseconds(20);
    for (int i = 0; i < 300; ++i) {
        Render();
        Render();
    }
    ASSERT_TRUE(ui.PumpUntil([&] { return LogCountLocked(12) >= 1 && passes.LogLocked().back() == 12 && QuietLocked(); }));
    EXPECT_FALSE(preparedDuringPass);
    EXPECT_FALSE(passes.Overlapped());
}

TEST_F(WorkerFixture, RandomStartsAndCancels)
{
    std::mt19937 rng(1234);
    passes.SetRowMicroseconds(10);
    for (int i = 0; i < 1000; ++i) {
        switch (rng() % 4) {
        case 0:
            loop.Cancel();
            break;
        case 1:
        case 2:
            Render();
            break;
        default: {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 300);
            ui.PumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
        }
        }
    }
    loop.Cancel();
    size_t coarseStarts = 0;
    for (int e : passes.Log()) {
        coarseStarts += e == 0 ? 1 : 0;
    }
    Render();
    ASSERT_TRUE(ui.PumpUntil(
        [&] { return LogCountLocked(0) == coarseStarts + 1 && passes.LogLocked().back() == 12 && QuietLocked(); }));
    EXPECT_FALSE(preparedDuringPass);
    EXPECT_FALSE(passes.Overlapped());

    // Hand-overs come in pass order within each job: every message is the
    // first pass's or follows its predecessor.
    const std::vector<unsigned> taken = ui.Taken();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back(), kHandOverFine);
    for (size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(taken[i] == kHandOverCoarse || (i > 0 && taken[i] == taken[i - 1] + 1));
    }
    // Each pass started after the previous pass of its job completed.
    const std::vector<int> log = passes.Log();
    for (size_t i = 0; i + 1 < log.size(); ++i) {
        if (log[i + 1] == 1 || log[i + 1] == 2) {
            EXPECT_EQ(log[i], 10 + log[i + 1] - 1) << "at " << i;
        }
    }
}

TEST_F(WorkerFixture, StopEndsTheWorkerInsideAJob)
{
    passes.Hold(0, true);
    loop.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return LogHas(0); }));
    loop.RequestStop();
    ASSERT_TRUE(ui.PumpUntil([&] { return workerEnded.load(); }));
    worker.join();
    EXPECT_TRUE(loop.IsIdle());
    EXPECT_EQ(passes.Log(), (std::vector<int>{0, 20}));
}

TEST_F(WorkerFixture, StopWhileWaitingForAStart)
{
    const auto t0 = std::chrono::steady_clock::now();
    loop.RequestStop();
    ASSERT_TRUE(ui.PumpUntil([&] { return workerEnded.load(); }));
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_TRUE(passes.Log().empty());
}

} // namespace
