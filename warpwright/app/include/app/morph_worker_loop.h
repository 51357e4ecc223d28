// The morph worker's job sequence, free of windows and threads: it waits for
// a start, runs the engine's three passes and hands each result over to the
// user-interface thread; the user-interface thread starts and cancels jobs.
// The Windows side supplies events, the synchronous hand-over and the thread.
#pragma once

#include <atomic>

#include "morph/cancel_poll.h"

// An auto-reset event as the worker and the user-interface thread share it.
class IWorkerEvent {
public:
    virtual void Set() = 0;
    virtual void Reset() = 0;
    // Waits up to timeoutMs; true when the event was signalled (and is now reset).
    virtual bool Wait(int timeoutMs) = 0;

protected:
    ~IWorkerEvent() = default;
};

// The user-interface thread as the worker reaches it.
class IMorphHandOverSink {
public:
    // Worker thread: hands a finished pass over and returns once the
    // user-interface thread has taken it (one of kHandOver*).
    virtual void HandOver(unsigned message) = 0;
    // User-interface thread: waits up to timeoutMs for `event`, taking any
    // hand-over the worker makes meanwhile. True when the event was
    // signalled; false on timeout or after a hand-over was taken.
    virtual bool WaitTakingHandOvers(IWorkerEvent& event, int timeoutMs) = 0;

protected:
    ~IMorphHandOverSink() = default;
};

// The three passes of one job (the engine, or a stand-in in tests).
class IMorphPasses {
public:
    // pass 0 coarse, 1 medium, 2 fine; false when cancelled.
    virtual bool RenderPass(int pass, ICancelPoll& cancel) = 0;

protected:
    ~IMorphPasses() = default;
};

// The hand-over messages, one per pass, in pass order.
constexpr unsigned kHandOverCoarse = 0x1401;
constexpr unsigned kHandOverMedium = 0x1402;
constexpr unsigned kHandOverFine = 0x1403;

// How long the worker sleeps between checks for a stop while it waits for a
// start, and how Cancel waits for the acknowledgement.
constexpr int kStartWaitSliceMs = 1000;
constexpr int kCancelWaitSliceMs = 500;
constexpr int kCancelWaitSlices = 10;

class CMorphWorkerLoop {
public:
    // The events are borrowed and must outlive the loop.
    CMorphWorkerLoop(IWorkerEvent& startEvent, IWorkerEvent& cancelEvent, IWorkerEvent& acknowledgedEvent,
                     IMorphHandOverSink& handOverSink);

    CMorphWorkerLoop(const CMorphWorkerLoop&) = delete;
    CMorphWorkerLoop& operator=(const CMorphWorkerLoop&) = delete;

    // ---- user-interface thread
    // The passes of the next job; only while the worker is idle.
    void SetPasses(IMorphPasses* jobPasses) { passes.store(jobPasses); }
    // Starts a job. The worker counts as busy from here on, so a Cancel that
    // follows at once waits for the job instead of seeing a stale idle.
    void Start();
    // Stops the running job: returns once the worker is idle again, or after
    // kCancelWaitSlices slices of kCancelWaitSliceMs at the most. Hand-overs
    // the worker makes meanwhile are taken, so it can reach its next row.
    void Cancel();
    // Asks Run to return; the running job is cancelled.
    void RequestStop();

    // ---- worker thread
    // Runs jobs until a stop is requested.
    void Run();

    // ---- state
    bool IsIdle() const { return idle.load() != 0; }
    bool IsInHandOver() const { return inHandOver.load() != 0; }
    bool StopRequested() const { return stop.load(); }
    // How many Cancels gave up before the worker stopped.
    int CancelsGivenUp() const { return givenUp.load(); }

private:
    class CancelEventPoll final : public ICancelPoll {
    public:
        explicit CancelEventPoll(IWorkerEvent& cancelEvent) : event(cancelEvent) {}
        bool PollCancel() override { return event.Wait(0); }

    private:
        IWorkerEvent& event;
    };

    void RunJob();
    void HandOver(unsigned message);

    IWorkerEvent& start;              // borrowed
    IWorkerEvent& cancel;             // borrowed
    IWorkerEvent& cancelAcknowledged; // borrowed
    IMorphHandOverSink& sink;         // borrowed
    CancelEventPoll cancelPoll;
    std::atomic<IMorphPasses*> passes{nullptr};  // borrowed: the main frame's engine
    std::atomic<int> idle{1};
    std::atomic<int> inHandOver{0};
    std::atomic<bool> stop{false};
    std::atomic<int> givenUp{0};
};
