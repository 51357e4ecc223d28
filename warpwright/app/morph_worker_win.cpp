// Events, the synchronous hand-over and the engine's passes on Windows.
#include "morph_worker_win.h"

#include "morph_engine.h"

CWorkerEventWin::CWorkerEventWin() : m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CWorkerEventWin::~CWorkerEventWin()
{
    if (m_event) {
        CloseHandle(m_event);
    }
}

void CWorkerEventWin::Set() { SetEvent(m_event); }

void CWorkerEventWin::Reset() { ResetEvent(m_event); }

bool CWorkerEventWin::Wait(int timeoutMs)
{
    return WaitForSingleObject(m_event, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

DWORD WaitHandlingSentMessages(HANDLE handle, int timeoutMs)
{
    const DWORD result =
        MsgWaitForMultipleObjectsEx(1, &handle, static_cast<DWORD>(timeoutMs), QS_SENDMESSAGE, 0);
    if (result == WAIT_OBJECT_0 + 1) {
        // Peeking runs the messages other threads have sent; posted messages
        // stay queued for the message loop.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1 ? result : WAIT_TIMEOUT;
}

void CWindowHandOverSink::HandOver(unsigned message) { SendMessageA(m_frame, message, 0, 0); }

bool CWindowHandOverSink::WaitTakingHandOvers(IWorkerEvent& event, int timeoutMs)
{
    // The worker may be blocked in a hand-over sent to this very thread:
    // waiting with the message queue open lets it through at once, where a
    // plain wait would hold the user interface for the whole slice.
    return WaitHandlingSentMessages(static_cast<CWorkerEventWin&>(event).Handle(), timeoutMs) == WAIT_OBJECT_0;
}

bool CEnginePasses::RenderPass(int pass, ICancelPoll& cancel)
{
    if (!m_engine) {
        return false;
    }
    switch (pass) {
    case 0:
        return m_engine->RenderCoarse(cancel);
    case 1:
        return m_engine->RenderMedium(cancel);
    default:
        return m_engine->RenderFine(cancel);
    }
}
