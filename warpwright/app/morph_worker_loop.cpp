// The worker's job loop, Start and Cancel.
#include "app/morph_worker_loop.h"

#include <chrono>

CMorphWorkerLoop::CMorphWorkerLoop(IWorkerEvent& startEvent, IWorkerEvent& cancelEvent, IWorkerEvent& acknowledgedEvent,
                                   IMorphHandOverSink& handOverSink)
    : start(startEvent), cancel(cancelEvent), cancelAcknowledged(acknowledgedEvent), sink(handOverSink), cancelPoll(cancelEvent)
{
}

void CMorphWorkerLoop::Start()
{
    cancelAcknowledged.Reset();
    cancel.Reset();
    idle.store(0);
    start.Set();
}

void CMorphWorkerLoop::Cancel()
{
    if (idle.load() != 0) {
        return;
    }
    cancel.Set();
    // Only the idle flag ends the wait: the acknowledgement merely wakes it.
    // An acknowledgement can arrive late, after the next Start has reset the
    // event (the worker turns idle before it signals), and would otherwise
    // end a later Cancel while that job still runs. Hand-overs taken during
    // the wait end a slice early, so the bound is kept as a deadline.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCancelWaitSlices * kCancelWaitSliceMs);
    while (idle.load() == 0) {
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (remaining <= 0) {
            givenUp.fetch_add(1);
            return;
        }
        const int sliceMs = remaining < kCancelWaitSliceMs ? static_cast<int>(remaining) : kCancelWaitSliceMs;
        sink.WaitTakingHandOvers(cancelAcknowledged, sliceMs);
    }
}

void CMorphWorkerLoop::RequestStop()
{
    stop.store(true);
    if (idle.load() == 0) {
        cancel.Set();
    }
    start.Set();
}

void CMorphWorkerLoop::Run()
{
    while (!stop.load()) {
        if (!start.Wait(kStartWaitSliceMs) || stop.load()) {
            continue;
        }
        RunJob();
    }
    idle.store(1);
}

void CMorphWorkerLoop::RunJob()
{
    idle.store(0);
    inHandOver.store(0);
    IMorphPasses* job = passes.load();
    static const unsigned kMessages[] = {kHandOverCoarse, kHandOverMedium, kHandOverFine};
    for (int pass = 0; pass < 3; ++pass) {
        if (!job || !job->RenderPass(pass, cancelPoll)) {
            idle.store(1);
            cancelAcknowledged.Set();
            return;
        }
        if (pass == 2) {
            // The frame is complete: the worker counts as idle while the
            // last hand-over runs.
            idle.store(1);
        }
        HandOver(kMessages[pass]);
    }
}

void CMorphWorkerLoop::HandOver(unsigned message)
{
    inHandOver.store(1);
    sink.HandOver(message);
    inHandOver.store(0);
}
