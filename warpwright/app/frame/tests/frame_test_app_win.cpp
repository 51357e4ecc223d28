// The main frame's test application.
#include "frame_test_app_win.h"

namespace {
CFrameTestApp theApp;
} // namespace

CFrameTestApp& FrameTestApp()
{
    static bool started = false;
    if (!started) {
        started = true;
        theApp.WinInit(::GetModuleHandleA(nullptr), const_cast<LPSTR>(""), SW_SHOWNORMAL);
        theApp.settingsRoot = HKEY_CURRENT_USER;
        theApp.settingsKey = "Software\\Corvalene\\WarpwrightFrameTest";
        theApp.SetRegistryKey("Corvalene\\WarpwrightFrameTest");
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
    const DWORD begin = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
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
