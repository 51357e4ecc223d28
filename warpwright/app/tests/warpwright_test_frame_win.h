// The application object and main frame of the documents' Windows tests: the
// application records message boxes and gives the settings, the frame stands
// in for the main frame behind the views' frame interface.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/frame_wnd_win.h"

#include <memory>
#include <string>
#include <vector>

#include "app/point_history.h"
#include "app/warpwright_frame_win.h"

class CWarpwrightDoc;
class CWarpwrightView;

class CTestWarpApp : public CWinApp, public IWarpwrightSettings {
public:
    CTestWarpApp() noexcept : CWinApp("WarpwrightDocsTest") {}

    std::vector<std::string> boxes;   // every message box's text
    std::vector<std::string> recent;  // every path offered to the recent-file list
    int pointStyle = 1;

    void AddToRecentFileList(LPCTSTR lpszPathName) noexcept override { recent.push_back(lpszPathName); }

    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) noexcept override
    {
        boxes.push_back(lpszPrompt ? lpszPrompt : "");
        return IDOK;
    }
    int GetControlPointStyle() const override { return pointStyle; }
    // Stock cursors, one per kind, so a test can tell them apart.
    HCURSOR GetToolCursor(ToolCursor cursor) const override;
};

CTestWarpApp& TestApp();

class CTestFrame : public CFrameWnd, public IWarpwrightFrame {
public:
    CTestFrame() noexcept;
    ~CTestFrame() noexcept override;

    // ---- the frame interface
    int GetTool() const override { return tool; }
    int GetClickTurn() const override { return turn; }
    void SetClickTurn(int newTurn) override;
    void SelectPoint(int index) override;
    void DeletePointPair(int index) override;
    CPointHistory* GetPointHistory() override { return history.get(); }
    void SetStatusText(const char* text) override { status = text; }
    void SetCurrentView(CWarpwrightView* view) override { currentView = view; }
    void UpdateMagnifier(int x, int y) override
    {
        magnifierX = x;
        magnifierY = y;
    }
    void RegisterView(CWarpwrightView* view) override { views.push_back(view); }
    CWarpwrightView* GetView(int role) override
    {
        return role >= 0 && role < static_cast<int>(views.size()) ? views[role] : nullptr;
    }
    HWND GetFrameWindow() override { return m_hWnd; }

    // A document of `role` with its view at `rect` (client coordinates).
    CWarpwrightView* AddView(CWarpwrightDoc* doc, const RECT& rect);
    // Starts the point history from the current source and target lists.
    void StartHistory();

    int tool = 0;
    int turn = 1;
    std::unique_ptr<CPointHistory> history;
    std::string status;
    CWarpwrightView* currentView = nullptr;
    std::vector<CWarpwrightView*> views;
    int magnifierX = -1;
    int magnifierY = -1;
    int renders = 0;                  // render commands received
    std::vector<int> selections;      // SelectPoint calls
    std::vector<UINT> menuCommands;   // commands of the pop-up menu

protected:
    void OnRender();
    BOOL OnMenuCommand(UINT id);
    DECLARE_MESSAGE_MAP()
};

// Runs the messages waiting in this thread's queue.
void PumpPending();
