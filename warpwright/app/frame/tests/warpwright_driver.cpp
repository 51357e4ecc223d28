// Drives Warpwright.exe from outside, by window messages, for the program's
// tests. Each command starts the program, does its part, closes it and
// returns the program's exit code (or a code of its own above 100 when what
// it waits for does not come).
//
//   warpwright_driver EXE tutorial yes|no|tick    answer the tutorial "Yes",
//                                                  "No", or "No" with the box
//                                                  ticked
//   warpwright_driver EXE advice                  answer the resolution advice
//   warpwright_driver EXE splash key|click|timer  see the splash go
//   warpwright_driver EXE morph SOURCE TARGET EXPECTED.ppm [HOLD_MS]
//                                                  start a project through the
//                                                  dialogs and wait for the
//                                                  morph view to show EXPECTED
//                                                  (then HOLD_MS more, if given)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What the driver waits for at most, in milliseconds.
constexpr DWORD kWindowWaitMs = 30000;
// Bounds the polling for the finished frame in Morph, which covers rendering as well as the
// window's appearance, hence twice the window wait.
constexpr DWORD kMorphWaitMs = 60000;
// Used both after WM_CLOSE and after a forced end, where it lets the process finish going away.
constexpr DWORD kExitWaitMs = 30000;

// These come back as the driver's own exit code in place of the program's, so a test can tell
// which step failed.
enum DriverFailure {
    kNoProgram = 101,
    kNoMainWindow = 102,
    kNoDialog = 103,
    kNoSplash = 104,
    kSplashStayed = 105,
    kNoMorph = 106,
    kNoExit = 107,
    kBadArguments = 108,
};

// Filled by StartProgram, which must come before any wait: the window searches compare process ids
// with it, and the exit checks wait on its handle.
PROCESS_INFORMATION g_program{};

bool StartProgram(const std::string& exe)
{
    // The quotes keep a path with spaces together as the program's first argument.
    std::string commandLine = "\"" + exe + "\"";
    // The program starts in its own folder: "C:\app\Warpwright.exe" gives "C:\app".
    std::string folder = exe.substr(0, exe.find_last_of("\\/"));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return ::CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                            &startup, &g_program) != 0;
}

// Passed through EnumWindows to FindProgramWindow. A null filter is skipped, and those given must
// all hold.
struct Search {
    const char* title;       // exact, or null for any
    const char* titlePrefix; // or a prefix
    const char* className;   // exact, or null
    HWND found;
};

BOOL CALLBACK FindProgramWindow(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    // Windows of other processes and hidden ones are passed over; TRUE asks EnumWindows for the
    // next window.
    if (pid != g_program.dwProcessId || !::IsWindowVisible(hwnd)) {
        return TRUE;
    }
    char title[256] = "";
    char className[256] = "";
    ::GetWindowTextA(hwnd, title, sizeof title);
    ::GetClassNameA(hwnd, className, sizeof className);
    if (search->title && std::strcmp(title, search->title) != 0) {
        return TRUE;
    }
    if (search->titlePrefix && std::strncmp(title, search->titlePrefix, std::strlen(search->titlePrefix)) != 0) {
        return TRUE;
    }
    if (search->className && std::strcmp(className, search->className) != 0) {
        return TRUE;
    }
    // The main window is no dialog (message boxes carry the program's name too).
    if (!search->className && std::strcmp(className, "#32770") == 0) {
        return TRUE;
    }
    // Returning FALSE ends the enumeration, so the first match is the one kept.
    search->found = hwnd;
    return FALSE;
}

// Looks every 50 ms until a window matches. Null means either that the time ran out or that the
// program ended; the second case also prints its exit code.
HWND WaitForWindow(const char* title, const char* titlePrefix, const char* className, DWORD timeoutMs)
{
    const DWORD begin = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32 ms.
    while (::GetTickCount() - begin < timeoutMs) {
        Search search{title, titlePrefix, className, nullptr};
        ::EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
        // A wait of 0 only asks whether the process has ended, so a crash is reported at once
        // instead of after the full timeout.
        if (::WaitForSingleObject(g_program.hProcess, 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            ::GetExitCodeProcess(g_program.hProcess, &code);
            std::fprintf(stderr, "warpwright_driver: the program ended with 0x%lx\n", static_cast<unsigned long>(code));
            return nullptr;
        }
        ::Sleep(50);
    }
    return nullptr;
}

HWND WaitForMainWindow()
{
    // Only the start of the title is compared, so text after the name does no harm. With no class
    // given, the search also skips dialogs.
    return WaitForWindow(nullptr, "Warpwright", nullptr, kWindowWaitMs);
}

// Posted, not sent: a button may open another modal dialog, and a sent message would hold the
// driver until that dialog closed.
void Click(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Closes the main window and returns the program's exit code.
int CloseAndWait(HWND mainWindow)
{
    // Null is accepted: nothing is asked to close then, and the function just waits for the
    // program to end.
    if (mainWindow) {
        ::PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    }
    // A program that does not leave in time is ended by force, and kNoExit stands in for its exit
    // code.
    if (::WaitForSingleObject(g_program.hProcess, kExitWaitMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(g_program.hProcess, kNoExit);
        return kNoExit;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(g_program.hProcess, &code);
    return static_cast<int>(code);
}

// Ends the program if it still runs, so a failed test leaves none behind, and hands the code back
// so that callers can return it directly.
int Fail(int code, const char* what)
{
    std::fprintf(stderr, "warpwright_driver: %s\n", what);
    if (::WaitForSingleObject(g_program.hProcess, 0) != WAIT_OBJECT_0) {
        ::TerminateProcess(g_program.hProcess, static_cast<UINT>(code));
        ::WaitForSingleObject(g_program.hProcess, kExitWaitMs);
    }
    return code;
}

int AnswerTutorial(const std::string& answer)
{
    // "tick" also takes the "No" button below, as does any answer other than "yes".
    const bool tick = answer == "tick";
    HWND dialog = WaitForWindow("Tutorial", nullptr, "#32770", kWindowWaitMs);
    if (!dialog) {
        return Fail(kNoDialog, "no tutorial dialog");
    }
    // The tick is sent, so it is set before the click is posted.
    if (tick) {
        ::SendMessageA(::GetDlgItem(dialog, 1000), BM_SETCHECK, BST_CHECKED, 0);
    }
    Click(dialog, answer == "yes" ? IDYES : IDNO);
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window after the tutorial");
    }
    return CloseAndWait(mainWindow);
}

int AnswerAdvice()
{
    // No title is asked for, so this takes the first dialog found, whatever it says; its text is
    // checked next.
    HWND box = WaitForWindow(nullptr, nullptr, "#32770", kWindowWaitMs);
    if (!box) {
        return Fail(kNoDialog, "no message box");
    }
    // The box must carry the advice.
    bool advice = false;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char text[256] = "";
        ::GetWindowTextA(child, text, sizeof text);
        // Once one child holds the sentence the result stays true, whatever the later children
        // say.
        advice = advice || std::strstr(text, "Recommend that run this program in the resolution of 1024X768") != nullptr;
    }
    if (!advice) {
        return Fail(kNoDialog, "the first box is not the advice");
    }
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window after the advice");
    }
    return CloseAndWait(mainWindow);
}

// The splash: a visible pop-up of the program without a title, 360 x 200.
BOOL CALLBACK FindSplashWindow(HWND hwnd, LPARAM lParam)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    // The outer size counts, borders included: a window from (100, 50) to (460, 250) is 360 x 200.
    if (pid == g_program.dwProcessId && ::IsWindowVisible(hwnd) && (::GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP) &&
        rect.right - rect.left == 360 && rect.bottom - rect.top == 200) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// One look without waiting; null when no splash shows at this moment. WatchSplash repeats it.
HWND FindSplash()
{
    HWND found = nullptr;
    ::EnumWindows(FindSplashWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

int WatchSplash(const std::string& how)
{
    const DWORD begin = ::GetTickCount();
    HWND splash = nullptr;
    // Polls every 10 ms, much closer than WaitForWindow, because the splash is short-lived and the
    // times below are measured from its first sighting.
    while (!splash && ::GetTickCount() - begin < kWindowWaitMs) {
        splash = FindSplash();
        ::Sleep(10);
    }
    if (!splash) {
        return Fail(kNoSplash, "no splash");
    }
    const DWORD seen = ::GetTickCount();
    // The click goes to the main window, so that window has to exist first. The time spent here
    // counts towards `took`.
    HWND mainWindow = WaitForMainWindow();
    if (how == "key") {
        ::PostMessageA(splash, WM_KEYDOWN, VK_SPACE, 0);
    } else if (how == "click") {
        ::PostMessageA(mainWindow ? mainWindow : splash, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    }
    // By key or click the splash goes before its own timer would end it
    // (1700 ms after it showed); by the timer, within 4 s on a loaded machine.
    const DWORD limit = how == "timer" ? 4000 : 1600;
    // The splash may be destroyed or merely hidden, and either one ends the wait.
    while (::IsWindow(splash) && ::IsWindowVisible(splash) && ::GetTickCount() - seen < limit) {
        ::Sleep(10);
    }
    const bool gone = !::IsWindow(splash) || !::IsWindowVisible(splash);
    const DWORD took = ::GetTickCount() - seen;
    std::printf("splash gone after %lu ms\n", static_cast<unsigned long>(took));
    // After a key or click, going late fails too: a splash gone after 1650 ms is past the 1600 ms
    // limit and may have ended by its own timer.
    if (!gone || (how != "timer" && took >= limit)) {
        return Fail(kSplashStayed, "the splash stayed");
    }
    return CloseAndWait(mainWindow ? mainWindow : WaitForMainWindow());
}

// ---- the morph

struct Ppm {
    int width = 0;
    int height = 0;
    // Three bytes a pixel in the order red, green, blue, rows from the top without padding.
    std::vector<unsigned char> rgb;
};

bool ReadPpm(const std::string& path, Ppm& ppm)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> ppm.width >> ppm.height >> maxValue;
    // Takes the single white-space byte after the header; left in place, it would shift every
    // colour by one byte.
    in.get();
    if (magic != "P6" || maxValue != 255 || ppm.width <= 0 || ppm.height <= 0) {
        return false;
    }
    // A 2 x 3 picture needs 18 bytes. The cast makes the whole product a size_t.
    ppm.rgb.resize(static_cast<size_t>(ppm.width) * ppm.height * 3);
    in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
    // A file with too few pixel bytes is refused; bytes after the picture are not looked at.
    return static_cast<size_t>(in.gcount()) == ppm.rgb.size();
}

// The file dialog of one image: its name typed in, then OK.
bool ChooseFile(const char* title, const std::string& path)
{
    HWND dialog = WaitForWindow(title, nullptr, "#32770", kWindowWaitMs);
    if (!dialog) {
        // A second, short try under another title, made only when the expected one did not come.
        dialog = WaitForWindow("Choose Image", nullptr, "#32770", 2000);
    }
    if (!dialog) {
        return false;
    }
    // The explorer dialog's name box: combo 1148 with its edit, or edit 1152.
    HWND name = ::GetDlgItem(dialog, 1148);
    if (!name) {
        name = ::GetDlgItem(dialog, 1152);
    }
    if (!name) {
        return false;
    }
    ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    Click(dialog, IDOK);
    const DWORD begin = ::GetTickCount();
    // The caller goes on with the dialog behind this one, so the file dialog must be gone first.
    // If it stays open, the choice counts as failed.
    while (::IsWindow(dialog) && ::GetTickCount() - begin < kWindowWaitMs) {
        ::Sleep(20);
    }
    return !::IsWindow(dialog);
}

HWND FindChildByTitle(HWND parent, const char* title)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char text[128] = "";
        ::GetWindowTextA(child, text, sizeof text);
        if (std::strcmp(text, title) == 0) {
            return child;
        }
        // Depth first: the whole subtree of a child is searched before its next sibling.
        if (HWND inner = FindChildByTitle(child, title)) {
            return inner;
        }
    }
    return nullptr;
}

// The largest difference between the morph view's centred image on screen
// and the expected picture; -1 while the view cannot be seen.
int ScreenDifference(HWND view, const Ppm& expected)
{
    RECT client{};
    ::GetClientRect(view, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    if (client.right < expected.width || client.bottom < expected.height) {
        return -1;
    }
    // The picture is expected in the middle: 320 x 240 in a client area of 400 x 300 starts at
    // (40, 30).
    POINT origin{(client.right - expected.width) / 2, (client.bottom - expected.height) / 2};
    ::ClientToScreen(view, &origin);
    // The pixels come from the screen itself, so a window lying over the view would be compared as
    // well.
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = expected.width;
    // A negative height puts the top row first, matching the order of the PPM rows.
    info.bmiHeader.biHeight = -expected.height;
    info.bmiHeader.biPlanes = 1;
    // With 32 bits a pixel the rows need no padding, so pixel i starts at byte i * 4.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::BitBlt(memory, 0, 0, expected.width, expected.height, screen, origin.x, origin.y, SRCCOPY);
    ::GdiFlush();
    int worst = 0;
    // This memory belongs to the bitmap, so it is read before the bitmap is deleted below.
    const auto* pixels = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < expected.width * expected.height; ++i) {
        for (int c = 0; c < 3; ++c) {
            // The bitmap stores blue, green, red: c = 0 reads byte 2 for red, and c = 2 reads byte
            // 0 for blue.
            const int shown = pixels[i * 4 + 2 - c];
            const int want = expected.rgb[static_cast<size_t>(i) * 3 + c];
            worst = std::max(worst, std::abs(shown - want));
        }
    }
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return worst;
}

int Morph(const std::string& source, const std::string& target, const std::string& expectedPath, DWORD holdMs)
{
    Ppm expected;
    if (!ReadPpm(expectedPath, expected)) {
        return Fail(kBadArguments, "the expected picture does not read");
    }
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window");
    }
    ::PostMessageA(mainWindow, WM_COMMAND, 32782, 0);  // "&New Project"
    HWND dialog = WaitForWindow("Please Choose two Images", nullptr, "#32770", kWindowWaitMs);
    if (!dialog) {
        return Fail(kNoDialog, "no new-project dialog");
    }
    Click(dialog, 1068);  // "Select Source Image"
    if (!ChooseFile("Select  Source Image", source)) {
        return Fail(kNoDialog, "the source image was not chosen");
    }
    Click(dialog, 1069);  // "Select Target Image"
    if (!ChooseFile("Select  Target Image", target)) {
        return Fail(kNoDialog, "the target image was not chosen");
    }
    Click(dialog, IDOK);
    // Other programs' windows must not cover the view on the screen.
    ::SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const DWORD begin = ::GetTickCount();
    int difference = -1;
    while (::GetTickCount() - begin < kMorphWaitMs) {
        // Looked up anew each round, since the window may not exist yet and the view may still be
        // hidden.
        HWND child = FindChildByTitle(mainWindow, "Morph Image");
        HWND view = child ? ::GetDlgItem(child, 0xE900) : nullptr;
        difference = view && ::IsWindowVisible(view) ? ScreenDifference(view, expected) : -1;
        // One step per colour channel is allowed for rounding; the lower bound keeps the -1 of an
        // unseen view from passing.
        if (difference >= 0 && difference <= 1) {
            break;
        }
        ::Sleep(100);
    }
    std::printf("morph view: largest difference %d\n", difference);
    // Flushed before the hold, so that a test reading the output through a pipe gets the line
    // while the picture is still up.
    std::fflush(stdout);
    if (difference < 0 || difference > 1) {
        return Fail(kNoMorph, "the morph view never showed the expected frame");
    }
    // Time for a look at the screen from outside.
    ::Sleep(holdMs);
    return CloseAndWait(mainWindow);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: warpwright_driver EXE COMMAND ...\n");
        return kBadArguments;
    }
    const std::string command = argv[2];
    // The program starts before the command is looked at, so every path from here has to close or
    // end it.
    if (!StartProgram(argv[1])) {
        std::fprintf(stderr, "warpwright_driver: cannot start %s\n", argv[1]);
        return kNoProgram;
    }
    int result = kBadArguments;
    if (command == "tutorial" && argc == 4) {
        result = AnswerTutorial(argv[3]);
    } else if (command == "advice") {
        result = AnswerAdvice();
    } else if (command == "splash" && argc == 4) {
        result = WatchSplash(argv[3]);
    } else if (command == "morph" && (argc == 6 || argc == 7)) {
        // Without HOLD_MS the hold is 0, and text without a leading number also gives 0.
        result = Morph(argv[3], argv[4], argv[5], argc == 7 ? static_cast<DWORD>(std::atoi(argv[6])) : 0);
    } else {
        // Called to end the started program; `result` already holds the same code.
        Fail(kBadArguments, "unknown command");
    }
    std::printf("exit code %d\n", result);
    return result;
}
