// Drives the real Pictarine for bench/pictarine_folder_timer.py, which reads
// the screen: starts the program on an empty folder with the settings beside
// it, waits until its window has settled, writes the window's and the status
// bar's screen rectangles to SIGNALS\window.txt, waits for SIGNALS\go, then
// types the folder into the address box with Enter; after SIGNALS\done it
// prints the program's peak memory and closes it. Paths are Windows paths.
//   pictarine_folder_bench Pictarine.exe empty_folder folder signals_folder
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point From, Clock::time_point To)
{
    return std::chrono::duration<double, std::milli>(To - From).count();
}

struct Found {
    DWORD Process = 0;
    HWND Main = nullptr;
    HWND Edit = nullptr;
    HWND Status = nullptr;
    long Area = 0;
};

BOOL CALLBACK FindChildren(HWND Wnd, LPARAM Param)
{
    auto* f = reinterpret_cast<Found*>(Param);
    char name[64] = {};
    GetClassNameA(Wnd, name, sizeof name);
    if (!lstrcmpiA(name, "Edit") && !f->Edit)
        f->Edit = Wnd;
    if (!lstrcmpiA(name, STATUSCLASSNAMEA) && !f->Status)
        f->Status = Wnd;
    return TRUE;
}

// The process's largest visible window that has an address box and a status bar.
BOOL CALLBACK FindMain(HWND Wnd, LPARAM Param)
{
    auto* f = reinterpret_cast<Found*>(Param);
    DWORD process = 0;
    GetWindowThreadProcessId(Wnd, &process);
    if (process != f->Process || !IsWindowVisible(Wnd))
        return TRUE;
    RECT r;
    GetWindowRect(Wnd, &r);
    const long area = long(r.right - r.left) * (r.bottom - r.top);
    if (area <= f->Area)
        return TRUE;
    Found children{};
    EnumChildWindows(Wnd, FindChildren, reinterpret_cast<LPARAM>(&children));
    if (children.Edit && children.Status) {
        f->Main = Wnd;
        f->Edit = children.Edit;
        f->Status = children.Status;
        f->Area = area;
    }
    return TRUE;
}

bool Exists(const std::string& Path)
{
    return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits for a file to appear, polling every millisecond; false after TimeoutMs.
bool WaitForFile(const std::string& Path, double TimeoutMs)
{
    const auto start = Clock::now();
    while (!Exists(Path)) {
        if (Ms(start, Clock::now()) > TimeoutMs)
            return false;
        Sleep(1);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: pictarine_folder_bench Pictarine.exe empty_folder folder signals_folder\n");
        return 2;
    }
    const std::string exe = argv[1];
    const std::string folder = argv[3];
    const std::string signals = std::string(argv[4]) + "\\";
    std::string command = "\"" + exe + "\" \"" + argv[2] + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(stderr, "cannot start %s\n", exe.c_str());
        return 1;
    }
    int rc = 1;
    const auto started = Clock::now();
    Found f{};
    f.Process = pi.dwProcessId;
    while (!f.Main && Ms(started, Clock::now()) < 120000) {
        Sleep(50);
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&f));
    }
    if (!f.Main) {
        std::fprintf(stderr, "no main window with an address box and a status bar\n");
    } else {
        WaitForInputIdle(pi.hProcess, 30000);
        RECT window, status;
        GetWindowRect(f.Main, &window);
        GetWindowRect(f.Status, &status);
        if (FILE* out = std::fopen((signals + "window.tmp").c_str(), "w")) {
            std::fprintf(out, "%ld %ld %ld %ld %ld %ld\n", window.left, window.top, window.right, window.bottom,
                         status.top, status.bottom);
            std::fclose(out);
            MoveFileA((signals + "window.tmp").c_str(), (signals + "window.txt").c_str());
        }
        if (!WaitForFile(signals + "go", 300000)) {
            std::fprintf(stderr, "no go\n");
        } else {
            SendMessageTimeoutA(f.Edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()), SMTO_BLOCK, 10000,
                                nullptr);
            PostMessageA(f.Edit, WM_CHAR, '\r', 1);
            if (WaitForFile(signals + "done", 900000)) {
                PROCESS_MEMORY_COUNTERS pmc{};
                pmc.cb = sizeof pmc;
                if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc))
                    std::printf("peak_working_set_mb %.1f\npeak_private_mb %.1f\n",
                                pmc.PeakWorkingSetSize / 1048576.0, pmc.PeakPagefileUsage / 1048576.0);
                rc = 0;
            }
        }
        PostMessageA(f.Main, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return rc;
}
