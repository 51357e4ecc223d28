// CWarpwrightApp: Warpwright's application object. It loads and saves the
// settings in the registry, starts the program (the resolution advice, the
// tutorial offer, the splash, the recent-project list, the tool cursors, the
// document template and the main frame) and runs the About dialog.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/doc_view_win.h"
#include "mfc/win_app_win.h"

#include <functional>
#include <string>

#include "frame/settings_table.h"
#include "app/warpwright_frame_win.h"

class CMainFrame;

// The folder of the running program (from its module path, without the
// last backslash).
std::string ProgramFolder();

// The texts the program shows at start.
extern const char kResolutionAdvice[];

// How the program hands files to the system: the help file to its viewer,
// the tutorial movie to be run. Tests record the calls in place of the
// system's.
struct ProgramShell {
    // The shell's "open" verb, shown normally; false when the shell could not.
    std::function<bool(HWND owner, const std::string& file)> openFile;
    // Runs a command line, shown normally; false when nothing started.
    std::function<bool(const std::string& commandLine)> runProgram;
};
// ShellExecute and WinExec.
ProgramShell SystemShell();

class CWarpwrightApp : public CWinApp, public IWarpwrightSettings {
public:
    CWarpwrightApp() noexcept;
    ~CWarpwrightApp() noexcept override;

    // ---- attributes
    WarpwrightRegistrySettings settings;
    CMultiDocTemplate* docTemplate = nullptr;  // owned by the framework's template list
    HCURSOR toolCursors[7] = {};  // shared cursors of the resources: not destroyed
    // The registry's root and key of the settings (tests point them elsewhere).
    HKEY settingsRoot = HKEY_LOCAL_MACHINE;
    std::string settingsKey = kSettingsKey;
    ProgramShell shell = SystemShell();

    // ---- settings
    void LoadRegistrySettings();
    void SaveRegistrySettings();

    // ---- start-up steps
    // The advice when the screen is below 1024 x 768.
    void AdviseResolution();
    // The tutorial offer (dialog 198) while ShowTutorilWindow is 1.
    void OfferTutorial();
    void LoadToolCursors();
    void RegisterDocTemplate();
    // Creates the main frame from resource 128 with its icon menus; null on failure.
    CMainFrame* CreateMainFrame();
    // Runs "tutorial1.exe" of the program's folder; a movie that does not
    // start is reported, and false returned.
    bool StartTutorialMovie();
    // Opens "warpwright.hlp" of the program's folder; a file the shell cannot
    // open is reported, and false returned.
    bool OpenHelpContents(HWND owner);

    // ---- the settings interface of the views
    int GetControlPointStyle() const override { return settings.controlPointStyle; }
    HCURSOR GetToolCursor(ToolCursor cursor) const override;

    // ---- messages
    // Shows a message stored in code page 936 (GBK) through the wide API, so
    // that it reads right whatever the system's code page; tests replace it
    // to read the bytes.
    virtual int DoGbkMessageBox(const char* gbk, UINT type) noexcept;

    // ---- overridables
    BOOL InitInstance() noexcept override;
    int ExitInstance() noexcept override;
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override;

    // ---- commands
    void OnAppAbout();
    BOOL OnOpenRecentProject(UINT id);

    DECLARE_MESSAGE_MAP()
};

// The application object, or null in a program without one.
CWarpwrightApp* WarpwrightApp();
// The text of GBK bytes; empty when they are no GBK text.
std::wstring GbkToWide(const char* gbk);
// Shows a message stored in GBK through the application (DoGbkMessageBox).
int GbkMessageBox(const char* gbk, UINT type);
