// The main frame's test application.
#include "frame_test_app_win.h"

#include <cstdlib>
#include <string>

namespace {
// Keeps the test program's single application object, readies it on first use and drives its
// message queue in place of MFC's Run loop. FrameTestApp() starts theApp before handing it out,
// CreateTestMainFrame() builds frames on it, and PumpUntil() repeats PumpFor() until its condition
// holds.
CFrameTestApp theApp;

// "Corvalene\WarpwrightFrameTest\<program>[-<share>]": every test program,
// and every share of one that runs side by side with the others, keeps its
// settings and recent files under a key of its own.
std::string OwnRegistryKey()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program = path;
    program = program.substr(program.find_last_of("\\/") + 1);
    program = program.substr(0, program.rfind('.'));
    std::string key = "Corvalene\\WarpwrightFrameTest\\" + program;
    if (const char* share = std::getenv("GTEST_SHARD_INDEX")) {
        // With GTEST_SHARD_INDEX at 2, C:\t\frame.exe gives
        // "Corvalene\WarpwrightFrameTest\frame-2".
        key += std::string("-") + share;
    }
    return key;
}
} // namespace

CFrameTestApp& FrameTestApp()
{
    static bool started = false;
    if (!started) {
        started = true;
        theApp.WinInit(::GetModuleHandleA(nullptr), const_cast<LPSTR>(""), SW_SHOWNORMAL);
        theApp.settingsRoot = HKEY_CURRENT_USER;
        const std::string key = OwnRegistryKey();
        theApp.settingsKey = "Software\\" + key;
        // MFC puts "Software\" before this key itself, so only settingsKey spells it out.
        theApp.SetRegistryKey(key.c_str());
        theApp.LoadToolCursors();
        theApp.RegisterDocTemplate();
    }
    return theApp;
}

CMainFrame* CreateTestMainFrame()
{
    CFrameTestApp& app = FrameTestApp();
    return app.CreateMainFrame();
}

void PumpFor(int ms)
{
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const DWORD begin = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Dropping WM_QUIT lets later tests in this process keep pumping.
            if (msg.message == WM_QUIT) {
                continue;
            }
            if (!AfxGetApp()->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        AfxGetApp()->OnIdle(0);
        AfxGetApp()->OnIdle(1);
        ::Sleep(5);
    } while (::GetTickCount() - begin < static_cast<DWORD>(ms));
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD begin = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - begin > timeoutMs) {
            return false;
        }
        // done is asked again after each short pump, before the timeout.
        PumpFor(5);
    }
    return true;
}
