// The one wrapper through which every window procedure, timer, event dispatch
// and thread entry runs: no C++ exception unwinds through Win32 frames; it is
// handed to the application's error report instead.
#pragma once

#include <utility>

// Reports the exception being handled (call inside a catch block).
void ReportCurrentException();

template <class F>
bool Guarded(F&& Call)
{
    try {
        std::forward<F>(Call)();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}
