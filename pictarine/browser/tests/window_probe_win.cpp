// A helper of the screenshot test, run beside Pictarine under the same Wine:
// reads a panel's text from the main window's status bar (through memory in
// Pictarine's process, as SB_GETTEXT's buffer must be there), or asks the
// window to close.
//     window_probe status N     prints panel N's text
//     window_probe close        posts WM_CLOSE
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Window enumeration callbacks are stdcall: named functions, not lambdas,
// so that the 32-bit build takes them.
BOOL CALLBACK MatchMainWindow(HWND Wnd, LPARAM Param)
{
    char title[64] = {};
    GetWindowTextA(Wnd, title, sizeof(title));
    if (IsWindowVisible(Wnd) && std::strcmp(title, "Pictarine") == 0) {
        *reinterpret_cast<HWND*>(Param) = Wnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK MatchStatusBar(HWND Wnd, LPARAM Param)
{
    char cls[64] = {};
    GetClassNameA(Wnd, cls, sizeof(cls));
    if (lstrcmpiA(cls, STATUSCLASSNAMEA) == 0) {
        *reinterpret_cast<HWND*>(Param) = Wnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindMainWindow()
{
    HWND found = nullptr;
    EnumWindows(MatchMainWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindStatusBar(HWND Main)
{
    HWND found = nullptr;
    EnumChildWindows(Main, MatchStatusBar, reinterpret_cast<LPARAM>(&found));
    return found;
}

int PanelText(HWND Bar, int Panel)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(Bar, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return 3;
    const SIZE_T bytes = 4096;
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    const LRESULT r = SendMessageA(Bar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(Panel), 0);
    if (!remote || LOWORD(r) >= bytes)
        return 4;
    SendMessageA(Bar, SB_GETTEXTA, static_cast<WPARAM>(Panel), reinterpret_cast<LPARAM>(remote));
    char text[4096] = {};
    SIZE_T got = 0;
    ReadProcessMemory(process, remote, text, bytes - 1, &got);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    std::printf("%s\n", text);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    HWND main = FindMainWindow();
    if (!main) {
        std::fprintf(stderr, "window_probe: no visible Pictarine window\n");
        return 2;
    }
    if (argc >= 3 && std::strcmp(argv[1], "status") == 0) {
        HWND bar = FindStatusBar(main);
        return bar ? PanelText(bar, std::atoi(argv[2])) : 5;
    }
    if (argc >= 2 && std::strcmp(argv[1], "close") == 0) {
        PostMessageA(main, WM_CLOSE, 0, 0);
        return 0;
    }
    std::fprintf(stderr, "usage: window_probe status N | close\n");
    return 1;
}
