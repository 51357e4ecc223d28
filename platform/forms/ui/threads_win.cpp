// Worker threads and the synchronous call onto the user-interface thread.
#include "forms/threads_win.h"

#include "forms/application_win.h"
#include "forms/guard.h"

#include <memory>

namespace {

// Runs work on Win32 threads and lets a worker hand a call to the user-interface thread and wait
// for its end. Such calls, and errors that leave a worker, go through Application->Queue. A wait
// made on the main thread therefore goes through WaitServingMessages, which keeps serving those
// calls; a plain wait there would deadlock with a worker blocked in Synchronize. SetPriority
// indexes this table by enum value, so its order must match TThreadPriority.
const int kPriorities[] = {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                           THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                           THREAD_PRIORITY_TIME_CRITICAL};

// Names the thread for debuggers where the system can (Windows 10 and Wine
// have SetThreadDescription; older systems go without).
void NameThread(HANDLE Thread, const std::string& Name)
{
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto set = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetThreadDescription")));
    if (!set)
        return;
    std::wstring wide(Name.begin(), Name.end());
    set(Thread, wide.c_str());
}

bool OnMainThread()
{
    return Application && GetCurrentThreadId() == Application->MainThreadID();
}

} // namespace

bool WaitServingMessages(HANDLE Handle, DWORD TimeoutMs)
{
    if (!OnMainThread())
        return WaitForSingleObject(Handle, TimeoutMs) == WAIT_OBJECT_0;
    // Elapsed time is an unsigned difference, so it stays right when the tick count wraps: from
    // 0xFFFFFFF0 to 0x10 gives 32 ms. With a timeout of 1000 and 300 ms gone, the next wait lasts
    // at most 700.
    const DWORD start = GetTickCount();
    if (Application->Terminated()) {
        // A quit message waits in the queue and would wake every message
        // wait at once: serve only the synchronous calls now.
        HANDLE handles[2] = {Handle, Application->SyncEvent()};
        for (;;) {
            Application->CheckSynchronize();
            DWORD elapsed = GetTickCount() - start;
            if (TimeoutMs != INFINITE && elapsed >= TimeoutMs)
                return WaitForSingleObject(Handle, 0) == WAIT_OBJECT_0;
            DWORD r = WaitForMultipleObjects(2, handles, FALSE, TimeoutMs == INFINITE ? INFINITE : TimeoutMs - elapsed);
            if (r == WAIT_OBJECT_0)
                return true;
            if (r == WAIT_FAILED)
                return false;
        }
    }
    for (;;) {
        Application->CheckSynchronize();
        DWORD elapsed = GetTickCount() - start;
        // Time is up, but the handle may have been signalled while calls or messages were served,
        // so it is asked once more without waiting.
        if (TimeoutMs != INFINITE && elapsed >= TimeoutMs)
            return WaitForSingleObject(Handle, 0) == WAIT_OBJECT_0;
        HANDLE handles[2] = {Handle, Application->SyncEvent()};
        DWORD r = MsgWaitForMultipleObjects(2, handles, FALSE, TimeoutMs == INFINITE ? INFINITE : TimeoutMs - elapsed,
            QS_ALLINPUT);
        if (r == WAIT_OBJECT_0)
            return true;
        // Index 2, one past the two handles, means input in the queue. Index 1, the sync event,
        // needs no branch: the next round calls CheckSynchronize.
        if (r == WAIT_OBJECT_0 + 2)
            Application->ProcessMessages();
        else if (r == WAIT_FAILED)
            return false;
    }
}

TThread::TThread(bool CreateSuspended, std::string Name) : FSuspended(true), FName(std::move(Name))
{
    // Created suspended in either case, so that the handle, the id and the name are in place
    // before ThreadProc runs.
    FHandle = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &FThreadID);
    if (!FHandle)
        throw EOutOfResources("Thread creation error: " + FName);
    NameThread(FHandle, FName);
    if (!CreateSuspended)
        Resume();
}

TThread::~TThread()
{
    // A thread that deletes itself through FreeOnTerminate must not wait for its own handle, which
    // is signalled only after it ends.
    if (FHandle && GetCurrentThreadId() != FThreadID) {
        if (!FFinished) {
            Terminate();
            // A thread still suspended has to run to its end, or the wait below would not finish.
            if (FSuspended)
                Resume();
            WaitServingMessages(FHandle);
        }
    }
    if (FHandle)
        CloseHandle(FHandle);
}

void TThread::Resume()
{
    if (!FSuspended)
        return;
    // Cleared before the thread runs: with FreeOnTerminate it may delete this object at once, so
    // no member is touched after ResumeThread.
    FSuspended = false;
    ResumeThread(FHandle);
}

void TThread::SetPriority(TThreadPriority Value)
{
    FPriority = Value;
    SetThreadPriority(FHandle, kPriorities[static_cast<int>(Value)]);
}

int TThread::WaitFor()
{
    if (GetCurrentThreadId() == FThreadID)
        throw EInvalidThread("A thread cannot wait for itself");
    WaitServingMessages(FHandle);
    return ReturnValue;
}

void TThread::Synchronize(const std::function<void()>& Method)
{
    if (OnMainThread() || !Application) {
        Method();
        return;
    }
    struct Call {
        HANDLE Done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::exception_ptr Error;
        ~Call() { CloseHandle(Done); }
    };
    // Shared by both threads: the event must outlive SetEvent even when the waiting thread wakes
    // and leaves first. Method can be captured by reference because this function does not return
    // before Done is set.
    auto call = std::make_shared<Call>();
    Application->Queue([call, &Method] {
        try {
            Method();
        } catch (...) {
            call->Error = std::current_exception();
        }
        SetEvent(call->Done);
    });
    WaitForSingleObject(call->Done, INFINITE);
    // An exception from Method surfaces in the thread that asked for the call, not in the one that
    // ran it.
    if (call->Error)
        std::rethrow_exception(call->Error);
}

DWORD WINAPI TThread::ThreadProc(LPVOID Param)
{
    auto* t = static_cast<TThread*>(Param);
    try {
        t->Execute();
    } catch (...) {
        // Reported on the user-interface thread, as every other error.
        std::exception_ptr e = std::current_exception();
        if (Application)
            Application->Queue([e] { std::rethrow_exception(e); });
    }
    if (t->OnTerminate) {
        try {
            // Runs after Execute has returned or thrown. The worker waits meanwhile, so the object
            // is still alive in the handler.
            Synchronize([t] { t->OnTerminate(t); });
        } catch (...) {
            std::exception_ptr e = std::current_exception();
            if (Application)
                Application->Queue([e] { std::rethrow_exception(e); });
        }
    }
    // Read before FFinished is set: from then on the destructor no longer waits, and another
    // thread may delete the object.
    const bool free = t->FreeOnTerminate;
    t->FFinished = true;
    if (free)
        delete t;
    return 0;
}
