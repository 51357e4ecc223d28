// Warpwright's application object: settings, start-up and the About box.
#include "frame/warpwright_app_win.h"

#include <shellapi.h>

#include <cstring>
#include <cwchar>

#include "child_frame_win.h"
#include "main_frame_win.h"
#include "project/project_file.h"
#include "registry_value_store_win.h"
#include "start_dialogs_win.h"
#include "startup_splash_win.h"
#include "app/warpwright_doc_win.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"
#include "utf8names/utf8_names.h"

// Brings the program up, keeps its settings in the registry between runs and shows messages whose
// text is GBK. InitInstance sets the order: settings are loaded first because the tutorial offer
// depends on them, and the document template is registered before the main frame, which builds its
// icon menus from it. The tutorial and the help file are looked for in the executable's folder and
// started through the replaceable functions in shell. Recent-project commands bypass the
// framework's document opening and go to the main frame's ReadProject. Settings are written back
// on exit, and also right after the tutorial question is answered.
const char kResolutionAdvice[] = "Recommend that run this program in the resolution of 1024X768 or higher!";

namespace {
// The smallest screen the program is laid out for.
constexpr int kAdvisedScreenWidth = 1024;
constexpr int kAdvisedScreenHeight = 768;
// Entries of the recent-project list.
constexpr UINT kRecentProjects = 8;
// The longest path the recent entries hand to the project reader.
constexpr size_t kRecentPathChars = 260;

// The cursors in the order of ToolCursor (after Default).
const UINT kToolCursorIds[7] = {IDC_CURSOR_ADD_SOURCE, IDC_CURSOR_ADD_TARGET, IDC_CURSOR_ADD_TWO, IDC_CURSOR_MOVE,
                                IDC_CURSOR_DELETE, IDC_CURSOR_ZOOM_IN, IDC_CURSOR_ZOOM_OUT};
} // namespace

// Gives the folder without a trailing backslash, so callers add their own: C:\Tools\app.exe yields
// C:\Tools. When the path cannot be had, the current directory "." stands in.
std::string ProgramFolder()
{
    wchar_t path[MAX_PATH + 1] = L"";
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A return equal to the buffer size means the path was cut short, so it is treated like a
    // failure.
    if (length == 0 || length >= MAX_PATH) {
        return ".";
    }
    wchar_t* slash = std::wcsrchr(path, L'\\');
    if (!slash) {
        return ".";
    }
    *slash = L'\0';
    return WideToUtf8(path);
}

// Fills both function slots with the real Windows calls. StartTutorialMovie and OpenHelpContents
// test a slot before calling it, so an empty one counts as a failed start.
ProgramShell SystemShell()
{
    ProgramShell shell;
    // Names are UTF-8, handed on in UTF-16.
    shell.openFile = [](HWND owner, const std::string& file) {
        const HINSTANCE result =
            ::ShellExecuteW(owner, L"open", Utf8ToWide(file).c_str(), nullptr, nullptr, SW_SHOW);
        // ShellExecute's result is not a real instance handle: values above 32 mean success, lower
        // ones are error codes.
        return reinterpret_cast<INT_PTR>(result) > 32;
    };
    // As WinExec runs a command line, through the wide call.
    shell.runProgram = [](const std::string& commandLine) {
        // CreateProcessW may write into its command line, so it gets a modifiable string of its
        // own.
        std::wstring line = Utf8ToWide(commandLine);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOW;
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            return false;
        }
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        // True says only that the process was started. Closing the two handles neither ends it nor
        // waits for it.
        return true;
    };
    return shell;
}

// Null when there is no application object or it is of another class; GbkMessageBox relies on this
// to fall back.
CWarpwrightApp* WarpwrightApp() { return dynamic_cast<CWarpwrightApp*>(AfxGetApp()); }

// These entries are searched before the base class's, so recent-file commands reach
// OnOpenRecentProject instead of the framework's own handler.
BEGIN_MESSAGE_MAP(CWarpwrightApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentProject)
END_MESSAGE_MAP()

CWarpwrightApp::CWarpwrightApp() noexcept = default;

CWarpwrightApp::~CWarpwrightApp() noexcept = default;

void CWarpwrightApp::LoadRegistrySettings()
{
    CRegistryValueStore store(settingsRoot);
    CRegistrySettingsStore view(store, settingsKey.c_str());
    LoadSettings(view, settings);
}

void CWarpwrightApp::SaveRegistrySettings()
{
    CRegistryValueStore store(settingsRoot);
    CRegistrySettingsStore view(store, settingsKey.c_str());
    SaveSettings(view, settings);
}

void CWarpwrightApp::AdviseResolution()
{
    // Either dimension alone is enough: 1280x720 brings the advice because 720 is below 768, while
    // exactly 1024x768 does not. Start-up continues in both cases.
    if (::GetSystemMetrics(SM_CXSCREEN) < kAdvisedScreenWidth ||
        ::GetSystemMetrics(SM_CYSCREEN) < kAdvisedScreenHeight) {
        AfxMessageBox(kResolutionAdvice);
    }
}

bool CWarpwrightApp::StartTutorialMovie()
{
    const std::string movie = ProgramFolder() + "\\tutorial1.exe";
    // Quoted: a folder with a space must not start another program.
    if (shell.runProgram && shell.runProgram("\"" + movie + "\"")) {
        return true;
    }
    AfxMessageBox(("Cannot start the tutorial movie:\n" + movie).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CWarpwrightApp::OpenHelpContents(HWND owner)
{
    const std::string help = ProgramFolder() + "\\warpwright.hlp";
    {
        // The inner block ends the wait cursor before the failure message appears.
        CWaitCursor wait;
        if (shell.openFile && shell.openFile(owner, help)) {
            return true;
        }
    }
    AfxMessageBox(("Cannot open the help file:\n" + help).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CWarpwrightApp::OfferTutorial()
{
    if (settings.showTutorialWindow != 1) {
        return;
    }
    CTutorialDlg dialog;
    const INT_PTR answer = dialog.DoModal();
    if (answer == IDYES) {
        // A movie that does not start leaves the program to start as usual.
        StartTutorialMovie();
    }
    // Closing the dialog with any other answer changes nothing, so the offer comes again at the
    // next start.
    if (answer == IDYES || answer == IDNO) {
        // A ticked notAgain of 1 stores 0, which the test at the top rejects next time; 0 stores 1
        // and keeps the offer.
        settings.showTutorialWindow = 1 - dialog.notAgain;
        SaveRegistrySettings();
    }
}

void CWarpwrightApp::LoadToolCursors()
{
    for (int i = 0; i < 7; ++i) {
        toolCursors[i] = LoadCursor(kToolCursorIds[i]);
    }
}

HCURSOR CWarpwrightApp::GetToolCursor(ToolCursor cursor) const
{
    // AddSource maps to slot 0 and the following tools to 1 through 6. A value outside that range,
    // such as one before AddSource, gives null.
    const int index = static_cast<int>(cursor) - static_cast<int>(ToolCursor::AddSource);
    return index >= 0 && index < 7 ? toolCursors[index] : nullptr;
}

void CWarpwrightApp::RegisterDocTemplate()
{
    docTemplate = new CMultiDocTemplate(IDR_MORPHTYPE, RUNTIME_CLASS(CWarpwrightDoc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CWarpwrightView));
    // From here the application owns the template and deletes it; docTemplate is only a borrowed
    // pointer for CreateMainFrame.
    AddDocTemplate(docTemplate);
}

CMainFrame* CWarpwrightApp::CreateMainFrame()
{
    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // The frame deleted itself with its window.
        m_pMainWnd = nullptr;
        return nullptr;
    }
    frame->InstallIconMenus(docTemplate);
    return frame;
}

BOOL CWarpwrightApp::InitInstance() noexcept
{
    if (!AfxOleInit()) {
        AfxMessageBox(IDS_OLE_INIT_FAILED);
        return FALSE;
    }
    AfxEnableControlContainer();
    LoadRegistrySettings();
    AdviseResolution();
    OfferTutorial();

    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    CStartupSplash::EnableSplashScreen(commandLine.m_bShowSplash);

    Enable3dControls();
    // Must precede LoadStdProfileSettings, which reads the recent list from below this key.
    SetRegistryKey("Corvalene\\Warpwright");
    LoadStdProfileSettings(kRecentProjects);
    LoadToolCursors();
    RegisterDocTemplate();

    CMainFrame* frame = CreateMainFrame();
    if (!frame) {
        return FALSE;
    }

    // No empty document at start, and a file named on the command line is
    // not opened.
    CCommandLineInfo shellCommand;
    ParseCommandLine(shellCommand);
    // Set after parsing, since a file name on the command line would have turned the command into
    // an open.
    shellCommand.m_nShellCommand = CCommandLineInfo::FileNothing;
    if (!ProcessShellCommand(shellCommand)) {
        return FALSE;
    }
    // The frame stays maximised unless the start asks for a minimised window.
    const bool minimised = m_nCmdShow == SW_SHOWMINIMIZED || m_nCmdShow == SW_MINIMIZE ||
                           m_nCmdShow == SW_SHOWMINNOACTIVE;
    frame->ShowWindow(minimised ? m_nCmdShow : SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    return TRUE;
}

int CWarpwrightApp::ExitInstance() noexcept
{
    SaveRegistrySettings();
    return CWinApp::ExitInstance();
}

BOOL CWarpwrightApp::PreTranslateMessage(MSG* pMsg) noexcept
{
    if (CStartupSplash::PreTranslateAppMessage(pMsg)) {
        return TRUE;
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

void CWarpwrightApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

BOOL CWarpwrightApp::OnOpenRecentProject(UINT id)
{
    if (!m_pRecentFileList) {
        return TRUE;
    }
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    // GetSize is the list's capacity, not its fill, so unused slots need the IsEmpty test. With 8
    // entries, the ninth command gives index 8 and is dropped.
    if (index < 0 || index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty()) {
        return TRUE;
    }
    // The reader takes a path of at most MAX_PATH characters; a longer entry
    // cannot name a file it could open, and the open project stays.
    const CString path = (*m_pRecentFileList)[index];
    // The limit leaves room for the terminator: 259 bytes pass, 260 are refused.
    if (std::strlen(path) >= kRecentPathChars) {
        GbkMessageBox(ProjectFaultText(ProjectFault::PathTooLong), MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
    }
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) {
        frame->ReadProject(path);
    }
    return TRUE;
}

// ---- messages in GBK

std::wstring GbkToWide(const char* gbk)
{
    const UINT kGbk = 936;
    // The length of -1 makes the count include the terminator. Null or invalid GBK gives 0 and so
    // an empty result.
    const int n = gbk ? ::MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk, -1, nullptr, 0) : 0;
    if (n <= 0) {
        return std::wstring();
    }
    std::wstring text(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk, -1, &text[0], n);
    // Drops the converted terminator: two Chinese characters give n = 3 and a text of length 2.
    text.resize(static_cast<size_t>(n) - 1);
    return text;
}

int CWarpwrightApp::DoGbkMessageBox(const char* gbk, UINT type) noexcept
{
    const std::wstring text = GbkToWide(gbk);
    // Text that is not valid GBK is still shown, read in the system's ANSI code page.
    if (text.empty()) {
        return AfxMessageBox(gbk, type);
    }
    // Owned as every other box: by this thread's active window, else the main window.
    HWND owner = ::GetActiveWindow();
    if (owner == nullptr && m_pMainWnd != nullptr) {
        owner = m_pMainWnd->m_hWnd;
    }
    wchar_t title[256] = L"";
    ::MultiByteToWideChar(CP_ACP, 0, m_pszAppName ? m_pszAppName : "", -1, title, 256);
    return ::MessageBoxW(owner, text.c_str(), title, type);
}

int GbkMessageBox(const char* gbk, UINT type)
{
    if (CWarpwrightApp* app = WarpwrightApp()) {
        return app->DoGbkMessageBox(gbk, type);
    }
    return AfxMessageBox(gbk, type);
}
