// The test programs' application object.
#include "test_app_win.h"

#include "test_resource.h"

// Holds the test program's one application object and runs its message loop on request. TestApp()
// initialises the object on its first call, and PumpPending() works through the queue and then
// makes two idle passes.
std::vector<std::string> g_handled;

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_CMD_APP, OnCmdApp)
END_MESSAGE_MAP()

void CTestApp::OnCmdApp()
{
    g_handled.push_back("app");
}

static CTestApp theApp;

CTestApp& TestApp()
{
    static bool started = false;
    if (!started) {
        started = true;
        theApp.WinInit(::GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOWNORMAL);
    }
    return theApp;
}

bool g_quitPosted = false;

void PumpPending()
{
    MSG msg;
    // The message is only peeked at, since PumpMessage takes it out itself. The guard ends the
    // loop after 10000 rounds if handlers keep posting new messages.
    for (int guard = 0; guard < 10000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            // A destroyed main window ends the loop; the tests go on.
            ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            g_quitPosted = true;
            continue;
        }
        TestApp().PumpMessage();
    }
    TestApp().OnIdle(0);
    TestApp().OnIdle(1);
}
