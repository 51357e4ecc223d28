// The Windows side of the morph worker's job sequence: auto-reset events, the
// synchronous hand-over to the main frame's window, and the engine's passes.
#pragma once

#include <windows.h>

#include "app/morph_worker_loop.h"

class CMorphEngine;

// An auto-reset event, created unsignalled and without a name.
class CWorkerEventWin final : public IWorkerEvent {
public:
    CWorkerEventWin();
    ~CWorkerEventWin();
    CWorkerEventWin(const CWorkerEventWin&) = delete;
    CWorkerEventWin& operator=(const CWorkerEventWin&) = delete;

    void Set() override;
    void Reset() override;
    bool Wait(int timeoutMs) override;
    HANDLE Handle() const { return event; }

private:
    HANDLE event;  // owned
};

// Waits up to timeoutMs for `handle` while handling the messages other
// threads send to this one. Returns WAIT_OBJECT_0 when signalled,
// WAIT_OBJECT_0 + 1 after sent messages were handled, or WAIT_TIMEOUT.
DWORD WaitHandlingSentMessages(HANDLE handle, int timeoutMs);

// Hand-overs are sent to the main frame's window (wParam 0, lParam 0).
class CWindowHandOverSink final : public IMorphHandOverSink {
public:
    explicit CWindowHandOverSink(HWND frameWindow = nullptr) : frame(frameWindow) {}
    void SetFrame(HWND frameWindow) { frame = frameWindow; }

    void HandOver(unsigned message) override;
    bool WaitTakingHandOvers(IWorkerEvent& event, int timeoutMs) override;

private:
    HWND frame;  // borrowed: the main frame's window
};

// The engine's three passes as one job.
class CEnginePasses final : public IMorphPasses {
public:
    void SetEngine(CMorphEngine* morphEngine) { engine = morphEngine; }
    CMorphEngine* Engine() const { return engine; }
    bool RenderPass(int pass, ICancelPoll& cancel) override;

private:
    CMorphEngine* engine = nullptr;  // borrowed: the main frame owns it
};
