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
//   warpwright_driver EXE commandline FILE         start the program with FILE
//                                                  on its command line and see
//                                                  it open no document
//   warpwright_driver EXE morph SOURCE TARGET EXPECTED.ppm [DONE]
//                                                  start a project through the
//                                                  dialogs and wait for the
//                                                  morph view to show EXPECTED
//                                                  (then, if given, for the
//                                                  file DONE: the screen was
//                                                  captured)
//   warpwright_driver EXE screenshot SOURCE.ppm EXPECTED.ppm DONE
//                                                  open the first recent project,
//                                                  wait for its frame to show
//                                                  EXPECTED, print the
//                                                  windows' rectangles, the point
//                                                  list's rows and the open
//                                                  dialogs, then close the
//                                                  program once DONE exists
//   warpwright_driver EXE movie FORMAT FRAMES NAME RECORD [cancel|DONE]
//                                                  open the first recent project,
//                                                  produce a movie of FORMAT (the
//                                                  index in the options' list)
//                                                  and wait for the shell's
//                                                  recorder to write RECORD; or
//                                                  cancel the AVI compressor
//                                                  choice and see the movie end.
//                                                  Given DONE, the compressor
//                                                  choice stays until DONE
//                                                  exists (the screen was
//                                                  captured)
//   warpwright_driver EXE menutip DONE             point at the advance bar's
//                                                  Reset button and click it
//                                                  before its tip's delay is
//                                                  over: its menu opens and no
//                                                  tip comes up over it; the
//                                                  menu stays until DONE exists
//   warpwright_driver EXE tooltips DONE            rest the pointer on the main
//                                                  tool bar's first button: its
//                                                  tip "New Morph" shows and the
//                                                  status bar says "Create New
//                                                  Project" until DONE exists
//   warpwright_driver EXE saveas NAME SAVED        open the first recent project,
//                                                  save it as NAME through the
//                                                  save dialog and wait for the
//                                                  file SAVED
// Arguments and names are taken and handed on in UTF-16 (kept as UTF-8
// here), so a name in any script reaches the program whole.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "utf8names/utf8_names.h"

namespace {

// What the driver waits for at most, in milliseconds: long enough for a
// loaded two-core machine running eight Wine programs at once, so that only
// a program that is truly stuck fails by them.
constexpr DWORD kWindowWaitMs = 120000;
constexpr DWORD kMorphWaitMs = 240000;
constexpr DWORD kExitWaitMs = 120000;

enum DriverFailure {
    kNoProgram = 101,
    kNoMainWindow = 102,
    kNoDialog = 103,
    kNoSplash = 104,
    kSplashStayed = 105,
    kNoMorph = 106,
    kNoExit = 107,
    kBadArguments = 108,
    kNoProject = 109,
    kNoCapture = 110,
    kOpenedDocument = 111,
    kNoMovie = 112,
    kTipOverMenu = 113,
    kNoTip = 114,
};

PROCESS_INFORMATION g_program{};

bool StartProgram(const std::string& exe, const std::string& argument)
{
    std::wstring commandLine = L"\"" + Utf8ToWide(exe) + L"\"";
    if (!argument.empty()) {
        commandLine += L" \"" + Utf8ToWide(argument) + L"\"";
    }
    const std::wstring folder = Utf8ToWide(exe.substr(0, exe.find_last_of("\\/")));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return ::CreateProcessW(Utf8ToWide(exe).c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                            &startup, &g_program) != 0;
}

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
    search->found = hwnd;
    return FALSE;
}

HWND WaitForWindow(const char* title, const char* titlePrefix, const char* className, DWORD timeoutMs)
{
    const DWORD begin = ::GetTickCount();
    while (::GetTickCount() - begin < timeoutMs) {
        Search search{title, titlePrefix, className, nullptr};
        ::EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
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
    return WaitForWindow(nullptr, "Warpwright", nullptr, kWindowWaitMs);
}

void Click(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Closes the main window and returns the program's exit code.
int CloseAndWait(HWND mainWindow)
{
    if (mainWindow) {
        ::PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    }
    if (::WaitForSingleObject(g_program.hProcess, kExitWaitMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(g_program.hProcess, kNoExit);
        return kNoExit;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(g_program.hProcess, &code);
    return static_cast<int>(code);
}

int Fail(int code, const char* what)
{
    std::fprintf(stderr, "warpwright_driver: %s\n", what);
    if (::WaitForSingleObject(g_program.hProcess, 0) != WAIT_OBJECT_0) {
        ::TerminateProcess(g_program.hProcess, static_cast<UINT>(code));
        ::WaitForSingleObject(g_program.hProcess, kExitWaitMs);
    }
    return code;
}

// The text of a message box: its static lines, one after the other.
std::string BoxText(HWND box)
{
    std::string all;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char text[512] = "";
        ::GetWindowTextA(child, text, sizeof text);
        all += text;
        all += '\n';
    }
    return all;
}

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Waits for a message box of the program that says all of `words` (in any case).
HWND WaitForBoxSaying(const std::vector<std::string>& words, DWORD timeoutMs)
{
    const DWORD begin = ::GetTickCount();
    while (::GetTickCount() - begin < timeoutMs) {
        HWND box = WaitForWindow(nullptr, nullptr, "#32770", timeoutMs - (::GetTickCount() - begin));
        if (!box) {
            return nullptr;
        }
        const std::string text = LowerCase(BoxText(box));
        bool all = true;
        for (const std::string& word : words) {
            all = all && text.find(LowerCase(word)) != std::string::npos;
        }
        if (all) {
            return box;
        }
        ::Sleep(50);
    }
    return nullptr;
}

int AnswerTutorial(const std::string& exe, const std::string& answer)
{
    const bool tick = answer == "tick";
    HWND dialog = WaitForWindow("Tutorial", nullptr, "#32770", kWindowWaitMs);
    if (!dialog) {
        return Fail(kNoDialog, "no tutorial dialog");
    }
    if (tick) {
        ::SendMessageA(::GetDlgItem(dialog, 1000), BM_SETCHECK, BST_CHECKED, 0);
    }
    Click(dialog, answer == "yes" ? IDYES : IDNO);
    if (answer == "yes") {
        // No movie beside the program: the box names the one of its folder.
        const std::string movie = exe.substr(0, exe.find_last_of('\\')) + "\\tutorial1.exe";
        HWND box = WaitForBoxSaying({"Cannot start the tutorial movie", movie}, kWindowWaitMs);
        if (!box) {
            return Fail(kNoDialog, "no box for the missing tutorial movie");
        }
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window after the tutorial");
    }
    return CloseAndWait(mainWindow);
}

int AnswerAdvice()
{
    // The first box must carry the advice.
    HWND box = WaitForWindow(nullptr, nullptr, "#32770", kWindowWaitMs);
    if (!box) {
        return Fail(kNoDialog, "no message box");
    }
    if (BoxText(box).find("Recommend that run this program in the resolution of 1024X768") == std::string::npos) {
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
    if (pid == g_program.dwProcessId && ::IsWindowVisible(hwnd) && (::GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP) &&
        rect.right - rect.left == 360 && rect.bottom - rect.top == 200) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindSplash()
{
    HWND found = nullptr;
    ::EnumWindows(FindSplashWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The frame-position slider of the program's dialog bar (control 1004).
BOOL CALLBACK FindFrameSlider(HWND hwnd, LPARAM lParam)
{
    char className[64] = "";
    ::GetClassNameA(hwnd, className, sizeof className);
    if (::GetDlgCtrlID(hwnd) == 1004 && std::strcmp(className, TRACKBAR_CLASSA) == 0) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Waits until the program has taken every message posted to its thread
// before this call: a marker posted after them (a position for the frame
// slider, which without a project renders nothing) shows once it is taken,
// and the slider is put back. True when it came through. The slider comes
// with the frame's dialog bar, after the splash has shown.
bool PostedMessagesTaken(HWND mainWindow)
{
    const DWORD begin = ::GetTickCount();
    HWND slider = nullptr;
    while (!slider) {
        ::EnumChildWindows(mainWindow, FindFrameSlider, reinterpret_cast<LPARAM>(&slider));
        if (!slider && ::GetTickCount() - begin > kWindowWaitMs) {
            return false;
        }
        if (!slider) {
            ::Sleep(10);
        }
    }
    const LRESULT before = ::SendMessageA(slider, TBM_GETPOS, 0, 0);
    const LPARAM marker = before == 7 ? 8 : 7;
    ::PostMessageA(slider, TBM_SETPOS, TRUE, marker);
    while (::SendMessageA(slider, TBM_GETPOS, 0, 0) != marker) {
        if (::GetTickCount() - begin > kWindowWaitMs) {
            return false;
        }
        ::Sleep(10);
    }
    ::SendMessageA(slider, TBM_SETPOS, TRUE, before);
    return true;
}

int WatchSplash(const std::string& how)
{
    const DWORD begin = ::GetTickCount();
    HWND splash = nullptr;
    while (!splash && ::GetTickCount() - begin < kWindowWaitMs) {
        splash = FindSplash();
        ::Sleep(10);
    }
    if (!splash) {
        return Fail(kNoSplash, "no splash");
    }
    const DWORD seen = ::GetTickCount();
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window");
    }
    if (how == "key" || how == "click") {
        if (!::IsWindowVisible(splash)) {
            return Fail(kNoSplash, "the splash went before the key or click");
        }
        if (how == "key") {
            ::PostMessageA(splash, WM_KEYDOWN, VK_SPACE, 0);
        } else {
            ::PostMessageA(mainWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        }
        // Posted messages come before the splash's own timer, which the
        // program only sees with nothing else waiting: once the key or
        // click has been taken, the splash must be gone.
        if (!PostedMessagesTaken(mainWindow)) {
            return Fail(kNoMainWindow, "the program did not take its messages");
        }
    } else {
        while (::IsWindow(splash) && ::IsWindowVisible(splash) && ::GetTickCount() - seen < kWindowWaitMs) {
            ::Sleep(10);
        }
    }
    const bool gone = !::IsWindow(splash) || !::IsWindowVisible(splash);
    std::printf("splash gone after %lu ms\n", static_cast<unsigned long>(::GetTickCount() - seen));
    if (!gone) {
        return Fail(kSplashStayed, "the splash stayed");
    }
    return CloseAndWait(mainWindow);
}

// A file named on the command line is not opened, and no empty document is
// made: the MDI client stays without children.
int OpenNothing()
{
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window");
    }
    HWND client = ::FindWindowExA(mainWindow, nullptr, "MDIClient", nullptr);
    if (!client) {
        return Fail(kNoMainWindow, "no MDI client");
    }
    // The start is over once the program waits for input with nothing
    // queued: a document it would open has been opened by then.
    if (::WaitForInputIdle(g_program.hProcess, kWindowWaitMs) != 0 || !PostedMessagesTaken(mainWindow)) {
        return Fail(kNoMainWindow, "the program did not finish its start");
    }
    int children = 0;
    for (HWND child = ::GetWindow(client, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ++children;
    }
    std::printf("%d document windows after start\n", children);
    if (children != 0) {
        return Fail(kOpenedDocument, "the start opened a document");
    }
    return CloseAndWait(mainWindow);
}

// ---- the morph

struct Ppm {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

bool ReadPpm(const std::string& path, Ppm& ppm)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> ppm.width >> ppm.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || ppm.width <= 0 || ppm.height <= 0) {
        return false;
    }
    ppm.rgb.resize(static_cast<size_t>(ppm.width) * ppm.height * 3);
    in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
    return static_cast<size_t>(in.gcount()) == ppm.rgb.size();
}

// The file dialog of one image: its name typed in, then OK.
bool ChooseFile(const char* title, const std::string& path)
{
    HWND dialog = WaitForWindow(title, nullptr, "#32770", kWindowWaitMs);
    if (!dialog) {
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
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf8ToWide(path).c_str()));
    Click(dialog, IDOK);
    const DWORD begin = ::GetTickCount();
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
        if (HWND inner = FindChildByTitle(child, title)) {
            return inner;
        }
    }
    return nullptr;
}

// The pixels of a view's centred picture of width x height on screen, as
// RGB rows from the top; false while the view is smaller than the picture.
bool GrabCentredPicture(HWND view, int width, int height, std::vector<unsigned char>& rgb)
{
    RECT client{};
    ::GetClientRect(view, &client);
    if (client.right < width || client.bottom < height) {
        return false;
    }
    POINT origin{(client.right - width) / 2, (client.bottom - height) / 2};
    ::ClientToScreen(view, &origin);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    ::GdiFlush();
    rgb.resize(static_cast<size_t>(width) * height * 3);
    const auto* pixels = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 3; ++c) {
            rgb[static_cast<size_t>(i) * 3 + c] = pixels[i * 4 + 2 - c];
        }
    }
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return true;
}

int LargestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    }
    return worst;
}

// The largest difference between the morph view's centred image on screen
// and the expected picture; -1 while the view cannot be seen.
int ScreenDifference(HWND view, const Ppm& expected)
{
    std::vector<unsigned char> shown;
    if (!GrabCentredPicture(view, expected.width, expected.height, shown)) {
        return -1;
    }
    return LargestDifference(shown, expected.rgb);
}

int Morph(const std::string& source, const std::string& target, const std::string& expectedPath, const std::string& done)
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
        HWND child = FindChildByTitle(mainWindow, "Morph Image");
        HWND view = child ? ::GetDlgItem(child, 0xE900) : nullptr;
        difference = view && ::IsWindowVisible(view) ? ScreenDifference(view, expected) : -1;
        if (difference >= 0 && difference <= 1) {
            break;
        }
        ::Sleep(100);
    }
    // The screen is looked at from outside once this line shows: the splash
    // must be gone by then (its own timer ends it).
    for (DWORD wait = ::GetTickCount(); FindSplash() && ::GetTickCount() - wait < kWindowWaitMs;) {
        ::Sleep(20);
    }
    std::printf("morph view: largest difference %d\n", difference);
    std::fflush(stdout);
    if (difference < 0 || difference > 1) {
        return Fail(kNoMorph, "the morph view never showed the expected frame");
    }
    // The screen is captured from outside before the program goes.
    const DWORD captureBegin = ::GetTickCount();
    while (!done.empty() && ::GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (::GetTickCount() - captureBegin > kMorphWaitMs) {
            return Fail(kNoCapture, "the screen was never captured");
        }
        ::Sleep(50);
    }
    return CloseAndWait(mainWindow);
}

// ---- a project opened through the recent-file list

// The three views of an open project.
struct ProjectViews {
    HWND source = nullptr;
    HWND target = nullptr;
    HWND morph = nullptr;
};

// The view of the child window with the title, once it shows.
HWND ProjectView(HWND mainWindow, const char* title)
{
    HWND child = FindChildByTitle(mainWindow, title);
    HWND view = child ? ::GetDlgItem(child, 0xE900) : nullptr;
    return view && ::IsWindowVisible(view) ? view : nullptr;
}

// Opens the project of the first recent entry ("File1" of the profile's
// "Recent File List") as its menu item would, and waits for its three views.
bool OpenRecentProject(HWND mainWindow, ProjectViews& views)
{
    ::PostMessageA(mainWindow, WM_COMMAND, 57616, 0);  // ID_FILE_MRU_FILE1
    const DWORD begin = ::GetTickCount();
    while (::GetTickCount() - begin < kWindowWaitMs) {
        views.source = ProjectView(mainWindow, "Source Image");
        views.target = ProjectView(mainWindow, "Target Image");
        views.morph = ProjectView(mainWindow, "Morph Image");
        if (views.source && views.target && views.morph) {
            return true;
        }
        if (::WaitForSingleObject(g_program.hProcess, 0) == WAIT_OBJECT_0) {
            return false;
        }
        ::Sleep(50);
    }
    return false;
}

// Whether a tool bar button of the command is enabled now. The program's
// menus live in its own process under Wine, out of the driver's reach, but
// its tool bars answer by message; the idle update enables their buttons by
// the rule that lets a command through, and a command the program takes as
// disabled is dropped.
bool ToolButtonEnabled(HWND mainWindow, UINT id)
{
    struct Search {
        UINT id;
        int state;  // -1: no button of the command found
    } search{id, -1};
    ::EnumChildWindows(
        mainWindow,
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            char name[32] = "";
            ::GetClassNameA(window, name, sizeof name);
            if (std::strcmp(name, TOOLBARCLASSNAMEA) != 0 ||
                ::SendMessageA(window, TB_COMMANDTOINDEX, search->id, 0) < 0) {
                return TRUE;
            }
            search->state = ::SendMessageA(window, TB_ISBUTTONENABLED, search->id, 0) != 0 ? 1 : 0;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.state == 1;
}

// Waits until the open project takes its commands: it starts on a message of
// its own after its views show, and only then are they enabled. False when
// that never comes.
bool WaitUntilProjectStarted(HWND mainWindow)
{
    for (const DWORD begin = ::GetTickCount(); ::GetTickCount() - begin < kWindowWaitMs;) {
        if (ToolButtonEnabled(mainWindow, 32778)) {  // "&Produce Animation"
            return true;
        }
        if (::WaitForSingleObject(g_program.hProcess, 0) == WAIT_OBJECT_0) {
            return false;
        }
        ::Sleep(50);
    }
    return false;
}

// A view's client area in screen coordinates.
RECT ScreenClientRect(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    ::MapWindowPoints(window, nullptr, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Waits until the splash is gone and the morph view shows the expected frame
// (within 1) and stays the same, on a screen whose views stay in place, for
// settleMs: the passes of the render (blocks of 4 and 2 pixels, then sharp)
// have all arrived, however long apart a loaded machine brings them.
bool WaitForSettledMorph(const ProjectViews& views, const Ppm& expected, DWORD settleMs, DWORD timeoutMs)
{
    const DWORD begin = ::GetTickCount();
    std::vector<unsigned char> last;
    RECT lastRects[3]{};
    DWORD sameSince = 0;
    while (::GetTickCount() - begin < timeoutMs) {
        std::vector<unsigned char> shown;
        const RECT rects[3] = {ScreenClientRect(views.source), ScreenClientRect(views.target),
                               ScreenClientRect(views.morph)};
        const bool grabbed = !FindSplash() && GrabCentredPicture(views.morph, expected.width, expected.height, shown);
        const bool rendered = grabbed && LargestDifference(shown, expected.rgb) <= 1;
        const bool same = rendered && shown == last && SameRect(rects[0], lastRects[0]) &&
                          SameRect(rects[1], lastRects[1]) && SameRect(rects[2], lastRects[2]);
        const DWORD now = ::GetTickCount();
        if (!same) {
            sameSince = now;
        } else if (now - sameSince >= settleMs) {
            return true;
        }
        last = std::move(shown);
        std::copy(rects, rects + 3, lastRects);
        ::Sleep(100);
    }
    return false;
}

HWND FindDescendant(HWND parent, const char* className, int id)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = "";
        ::GetClassNameA(child, name, sizeof name);
        if (std::strcmp(name, className) == 0 && ::GetDlgCtrlID(child) == id) {
            return child;
        }
        if (HWND inner = FindDescendant(child, className, id)) {
            return inner;
        }
    }
    return nullptr;
}

// Whether the window is a visible one of the program, of the class.
bool IsVisibleProgramWindow(HWND hwnd, const char* className)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    char name[64] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    return pid == g_program.dwProcessId && ::IsWindowVisible(hwnd) && lstrcmpiA(name, className) == 0;
}

// The program's open dialog boxes (message boxes among them), each printed
// with its title and texts.
BOOL CALLBACK ListProgramDialog(HWND hwnd, LPARAM lParam)
{
    if (!IsVisibleProgramWindow(hwnd, "#32770")) {
        return TRUE;
    }
    char text[256] = "";
    ::GetWindowTextA(hwnd, text, sizeof text);
    std::printf("dialog \"%s\":", text);
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::GetWindowTextA(child, text, sizeof text);
        std::printf(" \"%s\"", text);
    }
    std::printf("\n");
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

int CountProgramDialogs()
{
    int count = 0;
    ::EnumWindows(ListProgramDialog, reinterpret_cast<LPARAM>(&count));
    return count;
}

void PrintRect(const char* name, HWND window)
{
    const RECT r = window ? ScreenClientRect(window) : RECT{0, 0, 0, 0};
    std::printf("rect %s %ld %ld %ld %ld\n", name, r.left, r.top, r.right, r.bottom);
}

// Tells the test the screen may be captured, then waits until DONE exists
// (it has been); false when it never comes.
bool ReadyUntilCaptured(const std::string& done)
{
    std::printf("ready\n");
    std::fflush(stdout);
    for (const DWORD begin = ::GetTickCount(); ::GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES;) {
        if (::GetTickCount() - begin > kMorphWaitMs) {
            return false;
        }
        ::Sleep(50);
    }
    return true;
}

// The splash takes the first button it sees: a click waits for it to go.
// False when it stays.
bool WaitForTheSplashToGo()
{
    for (const DWORD begin = ::GetTickCount(); FindSplash() && ::GetTickCount() - begin < kWindowWaitMs;) {
        ::Sleep(20);
    }
    return !FindSplash();
}

// Opens the first recent project, waits for its frame, then tells what the
// screen holds: the client rectangles (screen coordinates) of the views, the
// point list and the chart, the list's row count and the open dialogs. It
// keeps the program open until the file `done` exists (the screen has been
// captured), then closes it.
int Screenshot(const std::string& sourcePath, const std::string& expectedPath, const std::string& done)
{
    Ppm source;
    Ppm expected;
    if (!ReadPpm(sourcePath, source) || !ReadPpm(expectedPath, expected) || source.width != expected.width ||
        source.height != expected.height) {
        return Fail(kBadArguments, "the source or expected picture does not read");
    }
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window");
    }
    ProjectViews views;
    if (!OpenRecentProject(mainWindow, views)) {
        std::printf("dialogs %d\n", CountProgramDialogs());
        return Fail(kNoProject, "the recent project did not open its three views");
    }
    ::SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!WaitForSettledMorph(views, expected, 2000, kMorphWaitMs)) {
        std::printf("dialogs %d\n", CountProgramDialogs());
        return Fail(kNoMorph, "the morph view did not settle on the expected frame");
    }
    PrintRect("source_view", views.source);
    PrintRect("target_view", views.target);
    PrintRect("morph_view", views.morph);
    HWND list = FindDescendant(mainWindow, "SysListView32", 1094);
    PrintRect("point_list", list);
    PrintRect("chart", FindDescendant(mainWindow, "Chartwell", 1001));
    // A count needs no memory of the other process.
    std::printf("point_rows %ld\n", list ? static_cast<long>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : -1L);
    std::printf("dialogs %d\n", CountProgramDialogs());
    if (!ReadyUntilCaptured(done)) {
        return Fail(kNoCapture, "the screen was never captured");
    }
    return CloseAndWait(mainWindow);
}

// ---- the advance bar's menu button

struct VisibleOfClass {
    const char* className;
    HWND found;
};

BOOL CALLBACK FindVisibleOfClass(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<VisibleOfClass*>(lParam);
    if (IsVisibleProgramWindow(hwnd, search->className)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the program of the class, or null.
HWND ProgramWindowOfClass(const char* className)
{
    VisibleOfClass search{className, nullptr};
    ::EnumWindows(FindVisibleOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A window's text, asked of its own process.
std::string WindowText(HWND window)
{
    char text[256] = "";
    ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                          nullptr);
    return text;
}

// The program's visible tips.
BOOL CALLBACK CollectVisibleTips(HWND hwnd, LPARAM lParam)
{
    if (IsVisibleProgramWindow(hwnd, TOOLTIPS_CLASSA)) {
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    }
    return TRUE;
}

// The pointer comes onto the advance bar's Reset button and clicks it at
// once, as a quick user does: the messages go through the program's own
// loop, which hands them to the button's tooltip. The menu opens under the
// pointer; for the tip's delay and a second and a half more no tip may show
// over it. The menu stays open until DONE exists (the screen has been
// captured), then Escape closes it and the program.
int MenuTip(const std::string& done)
{
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window");
    }
    if (!PostedMessagesTaken(mainWindow)) {
        return Fail(kNoMainWindow, "the program did not take its messages");
    }
    if (!WaitForTheSplashToGo()) {
        return Fail(kSplashStayed, "the splash stayed");
    }
    HWND reset = FindDescendant(mainWindow, "Button", 1093);
    if (!reset || !::IsWindowVisible(reset)) {
        return Fail(kNoDialog, "no Reset button on the advance bar");
    }
    ::SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT client{};
    ::GetClientRect(reset, &client);
    POINT centre{client.right / 2, client.bottom / 2};
    POINT onScreen = centre;
    ::ClientToScreen(reset, &onScreen);
    ::SetCursorPos(onScreen.x, onScreen.y);
    const LPARAM at = MAKELPARAM(centre.x, centre.y);
    ::PostMessageA(reset, WM_MOUSEMOVE, 0, at);
    ::PostMessageA(reset, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(reset, WM_LBUTTONUP, 0, at);
    HWND menu = nullptr;
    for (const DWORD begin = ::GetTickCount(); !menu && ::GetTickCount() - begin < kWindowWaitMs;) {
        menu = ProgramWindowOfClass("#32768");
        ::Sleep(20);
    }
    if (!menu) {
        return Fail(kNoDialog, "the Reset button's menu did not open");
    }
    // The tip's delay is the double-click time unless the program set another.
    const DWORD watchMs = ::GetDoubleClickTime() + 1500;
    for (const DWORD begin = ::GetTickCount(); ::GetTickCount() - begin < watchMs;) {
        std::vector<HWND> tips;
        ::EnumWindows(CollectVisibleTips, reinterpret_cast<LPARAM>(&tips));
        for (HWND tip : tips) {
            RECT tipRect{};
            ::GetWindowRect(tip, &tipRect);
            const std::string text = WindowText(tip);
            std::printf("rect tip %ld %ld %ld %ld \"%s\"\n", tipRect.left, tipRect.top, tipRect.right, tipRect.bottom,
                        text.c_str());
            std::fflush(stdout);
            // The button's own tip; another one is told but not judged here.
            if (text == "Reset") {
                return Fail(kTipOverMenu, "the Reset button's tip came up over its menu");
            }
        }
        if (!::IsWindowVisible(menu)) {
            return Fail(kNoDialog, "the menu went by itself");
        }
        ::Sleep(20);
    }
    RECT menuRect{};
    ::GetWindowRect(menu, &menuRect);
    std::printf("rect menu %ld %ld %ld %ld\n", menuRect.left, menuRect.top, menuRect.right, menuRect.bottom);
    if (!ReadyUntilCaptured(done)) {
        return Fail(kNoCapture, "the screen was never captured");
    }
    ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    for (const DWORD begin = ::GetTickCount(); ::IsWindowVisible(menu) && ::GetTickCount() - begin < kWindowWaitMs;) {
        ::Sleep(20);
    }
    if (::IsWindowVisible(menu)) {
        return Fail(kNoDialog, "Escape did not close the menu");
    }
    return CloseAndWait(mainWindow);
}

// The pointer rests on the first button of the main tool bar: its tip shows
// the command's short name and the status bar its fly-by text, the two
// halves of the command's string. Both stay until DONE exists (the screen
// has been captured).
int ToolTips(const std::string& done)
{
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window");
    }
    if (!PostedMessagesTaken(mainWindow)) {
        return Fail(kNoMainWindow, "the program did not take its messages");
    }
    WaitForTheSplashToGo();
    HWND tools = FindDescendant(mainWindow, TOOLBARCLASSNAMEA, 0xE800);   // the main tool bar
    HWND status = FindDescendant(mainWindow, STATUSCLASSNAMEA, 0xE801);
    if (!tools || !status) {
        return Fail(kNoDialog, "no main tool bar or status bar");
    }
    ::SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const LRESULT size = ::SendMessageA(tools, TB_GETBUTTONSIZE, 0, 0);
    POINT at{LOWORD(size) / 2, HIWORD(size) / 2};
    POINT onScreen = at;
    ::ClientToScreen(tools, &onScreen);
    ::SetCursorPos(onScreen.x, onScreen.y);
    std::string tipText, statusText;
    HWND tip = nullptr;
    // One move onto the button, then the pointer rests there: each move
    // starts the tip's delay again.
    ::PostMessageA(tools, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    for (const DWORD begin = ::GetTickCount(); ::GetTickCount() - begin < kWindowWaitMs;) {
        ::Sleep(100);
        tip = ProgramWindowOfClass(TOOLTIPS_CLASSA);
        tipText = tip ? WindowText(tip) : "";
        statusText = WindowText(status);
        if (tipText == "New Morph" && statusText == "Create New Project") {
            break;
        }
    }
    std::printf("tip \"%s\", status \"%s\"\n", tipText.c_str(), statusText.c_str());
    if (tipText != "New Morph" || statusText != "Create New Project") {
        return Fail(kNoTip, "no tip or no fly-by text for the tool bar's first button");
    }
    RECT tipRect{};
    ::GetWindowRect(tip, &tipRect);
    std::printf("rect tip %ld %ld %ld %ld\n", tipRect.left, tipRect.top, tipRect.right, tipRect.bottom);
    if (!ReadyUntilCaptured(done)) {
        return Fail(kNoCapture, "the screen was never captured");
    }
    return CloseAndWait(mainWindow);
}

// ---- movies

bool FileExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The texts of a window's children, for a report of a box nobody expected.
std::string ChildTexts(HWND window)
{
    std::string texts;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char text[512] = "";
        ::GetWindowTextA(child, text, sizeof text);
        if (text[0]) {
            texts += std::string(texts.empty() ? "" : " | ") + text;
        }
    }
    return texts;
}

// Wine's compressor choice for the AVI file: it must offer uncompressed
// frames first; OK takes them, or Cancel refuses the choice. Given a file
// `done`, the choice stays on the screen until it exists (the screen was
// captured).
int AnswerVideoCompression(bool accept, const std::string& done)
{
    HWND dialog = WaitForWindow("Video Compression", nullptr, "#32770", kWindowWaitMs);
    if (!dialog) {
        return Fail(kNoDialog, "no Video Compression dialog");
    }
    HWND compressors = ::GetDlgItem(dialog, 880);
    const LRESULT chosen = compressors ? ::SendMessageA(compressors, CB_GETCURSEL, 0, 0) : CB_ERR;
    // Asked in UTF-16: the list's texts are not converted between processes.
    wchar_t text[256] = L"";
    if (chosen != CB_ERR && ::SendMessageW(compressors, CB_GETLBTEXTLEN, chosen, 0) < LRESULT(std::size(text))) {
        ::SendMessageW(compressors, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text));
    }
    std::printf("video compression: %ls\n", text);
    std::fflush(stdout);
    if (std::wcscmp(text, L"Full Frames (Uncompressed)") != 0) {
        return Fail(kNoDialog, "the compressor preselected is not uncompressed frames");
    }
    for (const DWORD begin = ::GetTickCount();
         !done.empty() && ::GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES;) {
        if (::GetTickCount() - begin > kMorphWaitMs) {
            return Fail(kNoCapture, "the screen was never captured");
        }
        ::Sleep(50);
    }
    Click(dialog, accept ? IDOK : IDCANCEL);
    return 0;
}

// "&Produce Animation" of the open project: the options filled in (format
// index, frame count and name; the rate stays at its default), then, for an
// AVI movie, Wine's compressor choice; waits for the progress dialog to end
// and for RECORD, which the shell's recorder writes when it is handed the
// finished movie. 0 or a failure code.
// The program's visible dialog of the title, now.
HWND FindProgramDialog(const char* title)
{
    Search search{title, nullptr, "#32770", nullptr};
    ::EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A program's box, if one shows: its texts are printed.
bool ProgramBoxShown()
{
    Search box{nullptr, "Warpwright", "#32770", nullptr};
    ::EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&box));
    if (box.found) {
        std::fprintf(stderr, "warpwright_driver: the program says: %s\n", ChildTexts(box.found).c_str());
    }
    return box.found != nullptr;
}

// After a refused compressor choice the movie is abandoned: the choice is
// not asked again, no box shows, and the progress dialog goes.
int WatchAbandonedMovie()
{
    const DWORD begin = ::GetTickCount();
    DWORD progressGone = 0;
    while (::GetTickCount() - begin < kWindowWaitMs) {
        // The cancelled dialog may still be on its way out.
        if (::GetTickCount() - begin > 500 && FindProgramDialog("Video Compression")) {
            return Fail(kNoMovie, "the compressor choice was asked again");
        }
        if (ProgramBoxShown()) {
            return Fail(kNoMovie, "a box after the cancelled choice");
        }
        if (FindProgramDialog("Movie Generating...")) {
            progressGone = 0;
        } else if (progressGone == 0) {
            progressGone = ::GetTickCount();
        } else if (::GetTickCount() - progressGone > 1500) {
            std::printf("movie: abandoned\n");
            std::fflush(stdout);
            return 0;
        }
        ::Sleep(50);
    }
    return Fail(kNoMovie, "the movie was not abandoned");
}

int ProduceAnimation(HWND mainWindow, int format, const std::string& frames, const std::string& name,
                     const std::string& record, bool cancel, const std::string& done)
{
    if (!WaitUntilProjectStarted(mainWindow)) {
        return Fail(kNoProject, "the project's commands never became enabled");
    }
    ::PostMessageA(mainWindow, WM_COMMAND, 32778, 0);  // "&Produce Animation"
    HWND options = WaitForWindow("Morph Movie Options", nullptr, "#32770", kWindowWaitMs);
    if (!options) {
        return Fail(kNoDialog, "no movie options dialog");
    }
    ::SendMessageW(::GetDlgItem(options, 1012), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf8ToWide(name).c_str()));
    ::SendMessageA(::GetDlgItem(options, 1011), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(frames.c_str()));
    ::SendMessageA(::GetDlgItem(options, 1057), CB_SETCURSEL, static_cast<WPARAM>(format), 0);
    Click(options, IDOK);  // "&Begin"
    if (format == 0) {
        if (const int failed = AnswerVideoCompression(!cancel, done)) {
            return failed;
        }
        if (cancel) {
            return WatchAbandonedMovie();
        }
    }
    // The progress dialog may come and go between two looks: the recorder's
    // file is what tells the movie is done. A box of the program's on the
    // way is a failure the movie reports.
    const DWORD begin = ::GetTickCount();
    bool progressSeen = false;
    while (::GetTickCount() - begin < kMorphWaitMs) {
        const HWND progress = FindProgramDialog("Movie Generating...");
        progressSeen = progressSeen || progress;
        if (FileExists(record) && !progress) {
            std::printf("movie: progress dialog %s, recorder called\n", progressSeen ? "seen" : "not caught");
            std::fflush(stdout);
            return 0;
        }
        if (ProgramBoxShown()) {
            return Fail(kNoMovie, "the movie failed");
        }
        if (::WaitForSingleObject(g_program.hProcess, 0) == WAIT_OBJECT_0) {
            return Fail(kNoMovie, "the program ended during the movie");
        }
        ::Sleep(20);
    }
    return Fail(kNoMovie, "the shell was never handed the movie");
}

// Opens the first recent project and produces its movie.
int Movie(int format, const std::string& frames, const std::string& name, const std::string& record, bool cancel,
          const std::string& done)
{
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window");
    }
    ProjectViews views;
    if (!OpenRecentProject(mainWindow, views)) {
        return Fail(kNoProject, "the recent project did not open its three views");
    }
    if (const int failed = ProduceAnimation(mainWindow, format, frames, name, record, cancel, done)) {
        return failed;
    }
    return CloseAndWait(mainWindow);
}

// Opens the first recent project and saves it through "S&ave as Project"
// under NAME, typed into the save dialog; waits for the file SAVED (NAME
// with the extension the program adds) and closes the program.
int SaveProjectAs(const std::string& name, const std::string& saved)
{
    HWND mainWindow = WaitForMainWindow();
    if (!mainWindow) {
        return Fail(kNoMainWindow, "no main window");
    }
    ProjectViews views;
    if (!OpenRecentProject(mainWindow, views)) {
        return Fail(kNoProject, "the recent project did not open its three views");
    }
    if (!WaitUntilProjectStarted(mainWindow)) {
        return Fail(kNoProject, "the project's commands never became enabled");
    }
    ::PostMessageA(mainWindow, WM_COMMAND, 32785, 0);  // "S&ave as Project"
    if (!ChooseFile("Save As", name)) {
        return Fail(kNoDialog, "no save dialog took the name");
    }
    const DWORD begin = ::GetTickCount();
    while (!FileExists(saved) && ::GetTickCount() - begin < kWindowWaitMs) {
        if (ProgramBoxShown()) {
            return Fail(kNoProject, "the save said something");
        }
        ::Sleep(50);
    }
    if (!FileExists(saved)) {
        return Fail(kNoProject, "the project was not saved");
    }
    std::printf("project: saved\n");
    std::fflush(stdout);
    return CloseAndWait(mainWindow);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** wideArgv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::vector<std::string> arguments;
    for (int i = 0; wideArgv && i < argc; ++i) {
        arguments.push_back(WideToUtf8(wideArgv[i]));
    }
    std::vector<char*> argvList;
    for (std::string& argument : arguments) {
        argvList.push_back(&argument[0]);
    }
    char** argv = argvList.data();
    if (argc < 3) {
        std::fprintf(stderr, "usage: warpwright_driver EXE COMMAND ...\n");
        return kBadArguments;
    }
    const std::string command = argv[2];
    if (!StartProgram(argv[1], command == "commandline" && argc == 4 ? argv[3] : "")) {
        std::fprintf(stderr, "warpwright_driver: cannot start %s\n", argv[1]);
        return kNoProgram;
    }
    int result = kBadArguments;
    if (command == "tutorial" && argc == 4) {
        result = AnswerTutorial(argv[1], argv[3]);
    } else if (command == "advice") {
        result = AnswerAdvice();
    } else if (command == "splash" && argc == 4) {
        result = WatchSplash(argv[3]);
    } else if (command == "commandline" && argc == 4) {
        result = OpenNothing();
    } else if (command == "morph" && (argc == 6 || argc == 7)) {
        result = Morph(argv[3], argv[4], argv[5], argc == 7 ? argv[6] : "");
    } else if (command == "screenshot" && argc == 6) {
        result = Screenshot(argv[3], argv[4], argv[5]);
    } else if (command == "tooltips" && argc == 4) {
        result = ToolTips(argv[3]);
    } else if (command == "menutip" && argc == 4) {
        result = MenuTip(argv[3]);
    } else if (command == "saveas" && argc == 5) {
        result = SaveProjectAs(argv[3], argv[4]);
    } else if (command == "movie" && (argc == 7 || argc == 8)) {
        const bool cancel = argc == 8 && std::strcmp(argv[7], "cancel") == 0;
        result = Movie(std::atoi(argv[3]), argv[4], argv[5], argv[6], cancel, argc == 8 && !cancel ? argv[7] : "");
    } else {
        Fail(kBadArguments, "unknown command");
    }
    std::printf("exit code %d\n", result);
    return result;
}
