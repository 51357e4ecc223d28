// The worker's job loop, Start and Cancel.
#include "morph_worker_loop.h"

#include <chrono>

CMorphWorkerLoop::CMorphWorkerLoop(IWorkerEvent& start, IWorkerEvent& cancel, IWorkerEvent& cancelAcknowledged,
                                   IMorphHandOverSink& sink)
    : m_start(start), m_cancel(cancel), m_cancelAcknowledged(cancelAcknowledged), m_sink(sink), m_cancelPoll(cancel)
{
}

void CMorphWorkerLoop::Start()
{
    m_cancelAcknowledged.Reset();
    m_cancel.Reset();
    m_idle.store(0);
    m_start.Set();
}

void CMorphWorkerLoop::Cancel()
{
    if (m_idle.load() != 0) {
        return;
    }
    m_cancel.Set();
    // Only the idle flag ends the wait: the acknowledgement merely wakes it.
    // An acknowledgement can arrive late, after the next Start has reset the
    // event (the worker turns idle before it signals), and would otherwise
    // end a later Cancel while that job still runs. Hand-overs taken during
    // the wait end a slice early, so the bound is kept as a deadline.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCancelWaitSlices * kCancelWaitSliceMs);
    while (m_idle.load() == 0) {
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (remaining <= 0) {
            return;
        }
        const int sliceMs = remaining < kCancelWaitSliceMs ? static_cast<int>(remaining) : kCancelWaitSliceMs;
        m_sink.WaitTakingHandOvers(m_cancelAcknowledged, sliceMs);
    }
}

void CMorphWorkerLoop::RequestStop()
{
    m_stop.store(true);
    if (m_idle.load() == 0) {
        m_cancel.Set();
    }
    m_start.Set();
}

void CMorphWorkerLoop::Run()
{
    while (!m_stop.load()) {
        if (!m_start.Wait(kStartWaitSliceMs) || m_stop.load()) {
            continue;
        }
        RunJob();
    }
    m_idle.store(1);
}

void CMorphWorkerLoop::RunJob()
{
    m_idle.store(0);
    m_inHandOver.store(0);
    IMorphPasses* passes = m_passes.load();
    static const unsigned kMessages[] = {kHandOverCoarse, kHandOverMedium, kHandOverFine};
    for (int pass = 0; pass < 3; ++pass) {
        if (!passes || !passes->RenderPass(pass, m_cancelPoll)) {
            m_idle.store(1);
            m_cancelAcknowledged.Set();
            return;
        }
        if (pass == 2) {
            // The frame is complete: the worker counts as idle while the
            // last hand-over runs.
            m_idle.store(1);
        }
        HandOver(kMessages[pass]);
    }
}

void CMorphWorkerLoop::HandOver(unsigned message)
{
    m_inHandOver.store(1);
    m_sink.HandOver(message);
    m_inHandOver.store(0);
}
