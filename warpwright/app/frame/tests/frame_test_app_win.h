// The application of the main frame's in-process tests: Warpwright's own,
// with its settings kept under a key of the tests and every message box
// recorded and answered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main_frame_win.h"
#include "frame/warpwright_app_win.h"

class CFrameTestApp : public CWarpwrightApp {
public:
    std::vector<std::string> boxes;  // every message box's text
    int answer = IDNO;               // the answer to a question

    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) noexcept override
    {
        boxes.push_back(lpszPrompt ? lpszPrompt : "");
        return (nType & 0xF) == MB_OK ? IDOK : answer;
    }
    // Messages stored in GBK are recorded in their bytes.
    int DoGbkMessageBox(const char* gbk, UINT type) noexcept override { return DoMessageBox(gbk, type, 0); }
};

// The application, started once: template, cursors and settings, no frame.
CFrameTestApp& FrameTestApp();
// A new main frame as the program makes it (icon menus included), hidden.
CMainFrame* CreateTestMainFrame();
// Runs the messages waiting in this thread's queue, repeatedly for ms.
void PumpFor(int ms);
// Runs them until done answers true (then true) or timeoutMs have passed.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// How long a test waits for what the program is sure to do: long enough for a
// loaded two-core machine, so that only a test that is truly stuck ends.
const DWORD kStuckMs = 120000;
