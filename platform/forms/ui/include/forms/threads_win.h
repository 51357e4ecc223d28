// TThread: a worker with priority, a cooperative Terminate, free-on-terminate,
// an OnTerminate handler run on the user-interface thread, and Synchronize,
// the one way a worker runs code on the user-interface thread. Synchronize
// keeps working inside modal loops (the call arrives as a message) and while
// the user-interface thread waits for a worker (WaitFor serves the calls).
#pragma once

#include "forms/component.h"
#include "forms/exceptions.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

class EInvalidThread : public Exception { using Exception::Exception; };

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread : public TObject {
public:
    // A suspended thread starts with Resume (or Start).
    explicit TThread(bool CreateSuspended, std::string Name = "worker");
    // Terminates and waits for a thread still running.
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    const char* ClassName() const override { return "TThread"; }

    void Resume();
    void Start() { Resume(); }
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // Waits for the end and returns ReturnValue; on the user-interface thread
    // the wait keeps serving synchronous calls and messages.
    int WaitFor();
    bool Finished() const { return FFinished; }

    bool FreeOnTerminate = false;
    TThreadPriority Priority() const { return FPriority; }
    void SetPriority(TThreadPriority Value);
    TNotifyEvent OnTerminate;
    HANDLE Handle() const { return FHandle; }
    DWORD ThreadID() const { return FThreadID; }
    int ReturnValue = 0;

    // Runs Method on the user-interface thread and waits for it; an exception
    // it raises comes back to the caller. On the user-interface thread itself
    // Method runs at once.
    static void Synchronize(const std::function<void()>& Method);

protected:
    virtual void Execute() = 0;

private:
    static DWORD WINAPI ThreadProc(LPVOID Param);

    HANDLE FHandle = nullptr; // owned
    DWORD FThreadID = 0;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    bool FSuspended = false;
    TThreadPriority FPriority = TThreadPriority::tpNormal;
    std::string FName;
};

// Waits for Handle on the user-interface thread while serving synchronous
// calls and messages; elsewhere a plain wait. False on timeout.
bool WaitServingMessages(HANDLE Handle, DWORD TimeoutMs = INFINITE);
