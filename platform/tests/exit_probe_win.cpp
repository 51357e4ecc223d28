// A program for the runner's exit test. "parent" draws on a window through the
// form library's canvas, as the canvas tests do, then starts "child" with its
// own output handles inherited and ends once the child runs. The child keeps
// a window (so it uses the session's desktop, as every other test program
// does) until "release" is run.
//   exit_probe.exe parent | child | release
#include "forms/canvas_win.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kReady[] = "SuiteExitProbeChildReady";
const char kRelease[] = "SuiteExitProbeRelease";

HWND ShownWindow(const char* title)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SuiteExitProbe";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "SuiteExitProbe", title, WS_POPUP | WS_VISIBLE, 0, 0, 120, 90, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return window;
}

int Parent()
{
    HWND window = ShownWindow("exit probe");
    if (!window) {
        std::printf("parent: no window\n");
        return 1;
    }
    {
        TControlCanvas canvas(window);
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(Rect(10, 10, 20, 20));
        if (canvas.Pixel(15, 15) != clRed) {
            std::printf("parent: the canvas did not draw\n");
            return 1;
        }
    }
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, kReady);
    // Wide: the program's folder may be named outside the code page.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = std::wstring(L"\"") + self + L"\" child";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("parent: the child did not start (%lu)\n", GetLastError());
        return 1;
    }
    const HANDLE waits[] = {ready, pi.hProcess};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
        std::printf("parent: the child ended before it was ready\n");
        return 1;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    DestroyWindow(window);
    std::printf("parent: done, the child runs on\n");
    std::fflush(stdout);
    return 0;
}

int Child()
{
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, kRelease);
    HWND window = ShownWindow("exit probe child");
    std::printf("child: waiting\n");
    std::fflush(stdout);
    SetEvent(OpenEventA(EVENT_MODIFY_STATE, FALSE, kReady));
    // Released by the test; ten minutes at most, should the test be gone.
    for (;;) {
        const DWORD got = MsgWaitForMultipleObjects(1, &release, FALSE, 600000, QS_ALLINPUT);
        if (got != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    DestroyWindow(window);
    return 0;
}

int Release()
{
    HANDLE release = OpenEventA(EVENT_MODIFY_STATE, FALSE, kRelease);
    if (!release)
        return 0; // no child waits
    SetEvent(release);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "parent") == 0)
        return Parent();
    if (std::strcmp(mode, "child") == 0)
        return Child();
    if (std::strcmp(mode, "release") == 0)
        return Release();
    std::fprintf(stderr, "usage: exit_probe parent | child | release\n");
    return 2;
}
