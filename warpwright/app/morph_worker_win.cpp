// Events, the synchronous hand-over and the engine's passes on Windows.
#include "app/morph_worker_win.h"

#include "morph/morph_engine.h"

CWorkerEventWin::CWorkerEventWin() : event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CWorkerEventWin::~CWorkerEventWin()
{
    if (event) {
        CloseHandle(event);
    }
}

void CWorkerEventWin::Set() { SetEvent(event); }

void CWorkerEventWin::Reset() { ResetEvent(event); }

bool CWorkerEventWin::Wait(int timeoutMs)
{
    return WaitForSingleObject(event, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

DWORD WaitHandlingSentMessages(HANDLE handle, int timeoutMs)
{
    // A message sent before the wait began counts too, even when this thread
    // has looked at its queue since: without MWMO_INPUTAVAILABLE only new
    // arrivals would end the wait.
    const DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, static_cast<DWORD>(timeoutMs), QS_SENDMESSAGE,
                                                     MWMO_INPUTAVAILABLE);
    if (result == WAIT_OBJECT_0 + 1) {
        // Peeking runs the messages other threads have sent; posted messages
        // stay queued for the message loop.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1 ? result : WAIT_TIMEOUT;
}

void CWindowHandOverSink::HandOver(unsigned message) { SendMessageA(frame, message, 0, 0); }

bool CWindowHandOverSink::WaitTakingHandOvers(IWorkerEvent& event, int timeoutMs)
{
    // The worker may be blocked in a hand-over sent to this very thread:
    // waiting with the message queue open lets it through at once, where a
    // plain wait would hold the user interface for the whole slice.
    return WaitHandlingSentMessages(static_cast<CWorkerEventWin&>(event).Handle(), timeoutMs) == WAIT_OBJECT_0;
}

bool CEnginePasses::RenderPass(int pass, ICancelPoll& cancel)
{
    if (!engine) {
        return false;
    }
    switch (pass) {
    case 0:
        return engine->RenderCoarse(cancel);
    case 1:
        return engine->RenderMedium(cancel);
    default:
        return engine->RenderFine(cancel);
    }
}
