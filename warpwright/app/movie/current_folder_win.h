// Entering a folder for a while: libraries that open files through the
// narrow calls (the C runtime, Video for Windows' file layer) are handed a
// plain ASCII name relative to it, so the folder's own name may be in any
// script.
#pragma once

#include <windows.h>

#include <string>

#include "utf8names/utf8_names.h"

// The current folder is the given one (UTF-8) while this lives; the previous
// one comes back after. The current folder is the process's: the caller does
// nothing else by relative names meanwhile.
class CCurrentFolder {
public:
    explicit CCurrentFolder(const std::string& folder)
    {
        const DWORD n = GetCurrentDirectoryW(0, nullptr);
        if (n == 0)
            return;
        std::wstring old(n, L'\0');
        if (GetCurrentDirectoryW(n, &old[0]) + 1 != n)
            return;
        old.resize(n - 1);
        if (SetCurrentDirectoryW(Utf8ToWide(folder).c_str())) {
            previous = old;
            entered = true;
        }
    }
    ~CCurrentFolder()
    {
        if (entered)
            SetCurrentDirectoryW(previous.c_str());
    }
    CCurrentFolder(const CCurrentFolder&) = delete;
    CCurrentFolder& operator=(const CCurrentFolder&) = delete;
    bool Entered() const { return entered; }

private:
    std::wstring previous;
    bool entered = false;
};
