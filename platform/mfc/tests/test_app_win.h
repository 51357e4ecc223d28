// The application object of the framework's test programs: it records the
// message boxes instead of showing them and answers the save dialog.
#pragma once

#include "mfc/mfc_win.h"

#include <string>
#include <vector>

class CTestApp : public CWinApp {
public:
    CTestApp() noexcept : CWinApp("MfcTest") {}

    struct Box {
        std::string text;
        UINT type;
        HWND focusAfter;   // filled in by the test afterwards when needed
    };
    std::vector<Box> boxes;
    int boxAnswer = IDOK;

    // The save or open dialog's answer: empty cancels.
    std::string promptAnswer;
    std::string lastProposal;   // the name the dialog was offered
    int prompts = 0;

    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) noexcept override
    {
        boxes.push_back({ lpszPrompt != nullptr ? lpszPrompt : "", nType, nullptr });
        return boxAnswer;
    }

    void OnCmdApp();

    // What the message loop did.
    int idleCalls = 0;
    bool closeMainWhenIdle = false;
    std::vector<UINT> preTranslated;
    BOOL OnIdle(LONG lCount) noexcept override
    {
        ++idleCalls;
        if (closeMainWhenIdle && m_pMainWnd != nullptr) {
            closeMainWhenIdle = false;
            m_pMainWnd->PostMessage(WM_CLOSE);
        }
        return CWinApp::OnIdle(lCount);
    }
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override
    {
        if (pMsg->message >= WM_APP)
            preTranslated.push_back(pMsg->message);
        return CWinApp::PreTranslateMessage(pMsg);
    }

    BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) noexcept override
    {
        ++prompts;
        lastProposal = (const char*)fileName;
        if (promptAnswer.empty())
            return FALSE;
        fileName = promptAnswer.c_str();
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

// Who handled a command, in order.
extern std::vector<std::string> g_handled;

// The one application object of the test program, started once.
CTestApp& TestApp();

// Handles every message waiting in this thread's queue, through the
// application's pump (pre-translation included), then its idle time.
void PumpPending();
// Set when PumpPending found WM_QUIT (and took it out of the queue).
extern bool g_quitPosted;
