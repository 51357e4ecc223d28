// CCalcMorphThread: the morph worker thread, which renders a frame's three
// passes and hands each over to the main frame with a sent message.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/win_thread_win.h"

#include "app/morph_worker_loop.h"
#include "app/morph_worker_win.h"

class CMorphEngine;

class CCalcMorphThread : public CWinThread {
    DECLARE_DYNAMIC(CCalcMorphThread)
public:
    // frameWindow: the main frame's window, which receives the hand-overs.
    explicit CCalcMorphThread(HWND frameWindow) noexcept;
    // Stops and joins the thread first (see Stop), then closes the events.
    ~CCalcMorphThread() noexcept override;

    // Creates the thread (stack of 500 bytes, which the system raises to its
    // minimum). The object is not deleted when the thread ends.
    BOOL Begin() noexcept;

    // ---- overridables
    BOOL InitInstance() noexcept override;
    // The worker loop; returns only after a stop request.
    int Run() noexcept override;
    int ExitInstance() noexcept override;

    // ---- operations (user-interface thread)
    void SetEngine(CMorphEngine* morphEngine) noexcept;
    // A stand-in for the engine's passes (tests).
    void SetPasses(IMorphPasses* passes) noexcept { loop.SetPasses(passes); }
    // The main frame's Start: resets the acknowledgement and the cancel
    // event, marks the worker busy and sets the start event.
    void Start() noexcept { loop.Start(); }
    void Cancel() noexcept { loop.Cancel(); }
    // Asks the loop to end and waits for the thread, taking hand-overs
    // meanwhile, for up to timeoutMs; true when the thread has ended.
    bool Stop(int timeoutMs = 5000) noexcept;

    // ---- state
    bool IsIdle() const noexcept { return loop.IsIdle(); }
    bool IsInHandOver() const noexcept { return loop.IsInHandOver(); }
    int CancelsGivenUp() const noexcept { return loop.CancelsGivenUp(); }
    HANDLE StartEvent() const noexcept { return start.Handle(); }
    HANDLE CancelEvent() const noexcept { return cancel.Handle(); }
    HANDLE CancelAcknowledgedEvent() const noexcept { return acknowledged.Handle(); }

private:
    HWND frame;                     // borrowed: the main frame's window
    CWorkerEventWin start;          // set only by Start
    CWorkerEventWin cancel;         // set by Cancel, polled once per row by the passes
    CWorkerEventWin acknowledged;   // set by the worker when a job ended by cancellation
    CWorkerEventWin spare;          // kept for the layout of the four events; never used
    CWindowHandOverSink sink;
    CEnginePasses enginePasses;
    CMorphWorkerLoop loop;
};
