// Finding a dialog of this test program by its title. Every Wine test shares
// one display, so another program may show a dialog of the same title at the
// same moment: one found by title alone could be theirs, and ours would stay
// open.
#pragma once

#include <windows.h>

#include <cstring>

namespace testsupport {

namespace detail {
struct OwnDialogSearch {
    const char* title;
    HWND found;
};

inline BOOL CALLBACK MatchOwnDialog(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<OwnDialogSearch*>(param);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char className[16] = "";
    char title[256] = "";
    ::GetClassNameA(window, className, sizeof className);
    ::GetWindowTextA(window, title, sizeof title);
    if (process != ::GetCurrentProcessId() || std::strcmp(className, "#32770") != 0 ||
        std::strcmp(title, search->title) != 0) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}
} // namespace detail

// This process's top-level dialog of exactly this title, or null.
inline HWND FindOwnDialog(const char* title)
{
    detail::OwnDialogSearch search{title, nullptr};
    ::EnumWindows(detail::MatchOwnDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace testsupport
