// The worker thread around the portable job loop.
#include "app/calc_morph_thread_win.h"

IMPLEMENT_DYNAMIC(CCalcMorphThread, CWinThread)

namespace {
// The stack the worker asks for; the passes need little.
constexpr UINT kWorkerStackBytes = 500;
} // namespace

CCalcMorphThread::CCalcMorphThread(HWND frameWindow) noexcept
    : frame(frameWindow), sink(frameWindow), loop(start, cancel, acknowledged, sink)
{
    // The main frame owns and deletes the object, after the thread ended.
    m_bAutoDelete = FALSE;
}

CCalcMorphThread::~CCalcMorphThread() noexcept
{
    if (!Stop() && m_hThread) {
        // A pass that ignores its cancel event for the whole wait: the events
        // and the loop are about to go, so the thread must not run on.
        ::TerminateThread(m_hThread, 1);
    }
}

BOOL CCalcMorphThread::Begin() noexcept { return CreateThread(0, kWorkerStackBytes, nullptr); }

BOOL CCalcMorphThread::InitInstance() noexcept { return TRUE; }

int CCalcMorphThread::Run() noexcept
{
    loop.Run();
    return 0;
}

int CCalcMorphThread::ExitInstance() noexcept { return CWinThread::ExitInstance(); }

void CCalcMorphThread::SetEngine(CMorphEngine* morphEngine) noexcept
{
    enginePasses.SetEngine(morphEngine);
    loop.SetPasses(&enginePasses);
}

bool CCalcMorphThread::Stop(int timeoutMs) noexcept
{
    if (!m_hThread) {
        return true;
    }
    loop.RequestStop();
    const DWORD begin = ::GetTickCount();
    while (true) {
        const DWORD elapsed = ::GetTickCount() - begin;
        if (elapsed >= static_cast<DWORD>(timeoutMs)) {
            return ::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
        }
        if (WaitHandlingSentMessages(m_hThread, timeoutMs - static_cast<int>(elapsed)) == WAIT_OBJECT_0) {
            return true;
        }
    }
}
