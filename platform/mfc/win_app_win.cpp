// CWinApp: start-up, the message loop's application part, the command line
// and messages to the user.
#include "mfc_private_win.h"
#include "mfc/win_app_win.h"

#include <cstdlib>
#include <cstring>
#include <ole2.h>

// Carries the application object from construction to exit. The constructor publishes it through
// g_pApp and the thread state, so it must exist before AfxWinMain runs; that function then calls
// WinInit, InitApplication, InitInstance and Run in turn. WinInit fills in names the constructor
// left null, and the command line is parsed into a CCommandLineInfo that ProcessShellCommand turns
// into a new or opened document. The object owns its name strings, document templates and recent
// file list, and frees them in its destructor.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

static CWinApp* g_pApp = nullptr;   // borrowed: the one application object

char* AfxDuplicateText(const char* text) noexcept
{
    if (text == nullptr)
        return nullptr;
    size_t n = std::strlen(text) + 1;
    // An allocation failure gives null, the same result as a null text; otherwise the caller owns
    // the copy and frees it with delete[].
    char* copy = new (std::nothrow) char[n];
    if (copy != nullptr)
        std::memcpy(copy, text, n);
    return copy;
}

CWinApp* AfxGetApp() noexcept
{
    return g_pApp;
}

CWnd* AfxGetMainWnd() noexcept
{
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName() noexcept
{
    return g_pApp != nullptr ? g_pApp->m_pszAppName : nullptr;
}

CWinApp::CWinApp(LPCTSTR lpszAppName) noexcept
{
    // Built before the program's entry runs: the main thread's object.
    g_pApp = this;
    // A null name stays null here, which tells WinInit to choose one.
    m_pszAppName = AfxDuplicateText(lpszAppName);
    // Keeps CWinThread::Delete from deleting the application object.
    m_bAutoDelete = FALSE;
    m_nThreadID = ::GetCurrentThreadId();
    AfxGetThreadState().pThread = this;
}

CWinApp::~CWinApp() noexcept
{
    // Documents are closed while their templates still exist; the templates are deleted only
    // afterwards.
    CloseAllDocuments(TRUE);
    while (!m_templateList.IsEmpty())
        delete static_cast<CObject*>(m_templateList.RemoveHead());
    delete m_pRecentFileList;
    delete[] m_pszAppName;
    delete[] m_pszExeName;
    delete[] m_pszRegistryKey;
    delete[] m_pszProfileName;
    // Balances the one OleInitialize that AfxOleInit kept.
    if (m_bOleInitialized)
        ::OleUninitialize();
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::WinInit(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow) noexcept
{
    m_hInstance = hInstance;
    m_lpCmdLine = lpCmdLine;
    m_nCmdShow = nCmdShow;

    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(hInstance, path, MAX_PATH);
    // For C:\Apps\Edit.exe, name becomes Edit.exe, exeName becomes Edit and the default profile
    // name becomes Edit.INI. A path without a backslash is used whole.
    const char* name = std::strrchr(path, '\\');
    name = name != nullptr ? name + 1 : path;
    CString exeName(name);
    int dot = exeName.ReverseFind('.');
    // A dot in first place is no extension separator, so a name such as .exe is kept rather than
    // cut to nothing.
    if (dot > 0)
        exeName = exeName.Left(dot);
    delete[] m_pszExeName;
    m_pszExeName = AfxDuplicateText(exeName);
    // A name given to the constructor wins, then the AFX_IDS_APP_TITLE string, then the
    // executable's name.
    if (m_pszAppName == nullptr) {
        CString title;
        m_pszAppName = AfxDuplicateText(AfxLoadString(AFX_IDS_APP_TITLE, title) ? (LPCTSTR)title
                                                                                 : (LPCTSTR)exeName);
    }
    if (m_pszProfileName == nullptr) {
        CString ini = exeName + ".INI";
        m_pszProfileName = AfxDuplicateText(ini);
    }
    INITCOMMONCONTROLSEX icc = { sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES };
    ::InitCommonControlsEx(&icc);
    return TRUE;
}

BOOL CWinApp::InitApplication() noexcept
{
    return TRUE;
}

BOOL CWinApp::InitInstance() noexcept
{
    return TRUE;
}

int CWinApp::ExitInstance() noexcept
{
    SaveStdProfileSettings();
    // When the loop has ended, the last message is WM_QUIT, whose wParam is the code given to
    // AfxPostQuitMessage.
    return (int)m_msgCur.wParam;
}

int CWinApp::Run() noexcept
{
    // Without a main window nothing could ever end the loop.
    if (m_pMainWnd == nullptr)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) noexcept
{
    if (lCount <= 0) {
        CWinThread::OnIdle(lCount);
    } else if (lCount == 1) {
        CWinThread::OnIdle(lCount);
    }
    // Count 0 updates the command state and returns TRUE to ask for another call; count 1 lets the
    // base class clear temporary objects and run the cleanups, then returns FALSE so that the loop
    // waits for a message.
    return lCount < 1;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) noexcept
{
    CWinApp* pApp = AfxGetApp();
    // Failing this early returns -1 without calling ExitInstance.
    if (pApp == nullptr || !pApp->WinInit(hInstance, lpCmdLine, nCmdShow) || !pApp->InitApplication())
        return -1;
    // A FALSE from InitInstance skips the message loop, but ExitInstance still runs and supplies
    // the exit code.
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}

BOOL AfxOleInit() noexcept
{
    CWinApp* pApp = AfxGetApp();
    HRESULT hr = ::OleInitialize(nullptr);
    if (FAILED(hr))
        return FALSE;
    // OLE counts successful initialisations, so a repeated call is undone at once and the
    // destructor's single OleUninitialize stays enough.
    if (pApp != nullptr && !pApp->m_bOleInitialized)
        pApp->m_bOleInitialized = TRUE;
    else
        ::OleUninitialize();   // one initialisation per application is kept
    return TRUE;
}

// ---- resources ----
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const noexcept
{
    // The module is searched by group type because a cursor's resource name belongs to the group,
    // not to its single images. Icons follow the same rule.
    return ::LoadCursorA(AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_GROUP_CURSOR),
                         MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const noexcept
{
    return ::LoadCursorA(AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_GROUP_CURSOR), lpszResourceName);
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const noexcept
{
    return ::LoadCursorA(nullptr, lpszCursorName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const noexcept
{
    return ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_GROUP_ICON),
                       MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const noexcept
{
    return ::LoadIconA(nullptr, lpszIconName);
}

// ---- messages to the user ----
int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) noexcept
{
    // Owned by the active window of this thread (else the main window), so
    // that the box is modal to what the user sees.
    HWND hWndOwner = ::GetActiveWindow();
    if (hWndOwner == nullptr && m_pMainWnd != nullptr)
        hWndOwner = m_pMainWnd->m_hWnd;
    // A caller's own icon is kept, and boxes with other button sets, such as MB_RETRYCANCEL, get
    // none added.
    if ((nType & MB_ICONMASK) == 0) {
        UINT type = nType & MB_TYPEMASK;
        if (type == MB_OK || type == MB_OKCANCEL || type == MB_YESNO || type == MB_YESNOCANCEL)
            nType |= MB_ICONEXCLAMATION;
    }
    return AfxShowMessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
}

// ---- command line ----
void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) noexcept
{
    if (bFlag) {
        if (lstrcmpiA(pszParam, "p") == 0)
            m_nShellCommand = FilePrint;
        else if (lstrcmpiA(pszParam, "pt") == 0)
            m_nShellCommand = FilePrintTo;
        else if (lstrcmpiA(pszParam, "dde") == 0)
            m_nShellCommand = FileDDE;
        else if (lstrcmpiA(pszParam, "Embedding") == 0)
            m_bRunEmbedded = TRUE;
        else if (lstrcmpiA(pszParam, "Automation") == 0)
            m_bRunAutomated = TRUE;
        else if (lstrcmpiA(pszParam, "Unregister") == 0 || lstrcmpiA(pszParam, "Unregserver") == 0)
            m_nShellCommand = AppUnregister;
    } else if (m_strFileName.IsEmpty()) {
        // The first argument that is not a flag becomes the file name; later ones are ignored.
        m_strFileName = pszParam;
    }
    if (bLast) {
        // This waits for the last argument because flags may follow the file name. A lone a.txt
        // turns FileNew into FileOpen, while /p a.txt has already set FilePrint and keeps it.
        if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
            m_nShellCommand = FileOpen;
        m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) noexcept
{
    int argc = __argc;
    char** argv = __argv;
    if (argc <= 1) {
        rCmdInfo.ParseParam("", TRUE, TRUE);   // lets the last-argument rules run
        return;
    }
    for (int i = 1; i < argc; ++i) {
        const char* pszParam = argv[i];
        BOOL bFlag = FALSE;
        // Both -p and /p arrive in ParseParam as p with bFlag set, so an argument that starts with
        // a slash is never taken as a file name.
        if (pszParam[0] == '-' || pszParam[0] == '/') {
            bFlag = TRUE;
            ++pszParam;
        }
        rCmdInfo.ParseParam(pszParam, bFlag, i == argc - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) noexcept
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // OnFileNew is called directly only when no handler takes the command; either way, success
        // is judged by whether a main window exists.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    default:
        return TRUE;
    }
}

// ---- commands ----
void CWinApp::OnAppExit()
{
    // Nothing is posted to the loop here: the main window handles WM_CLOSE, and its destruction
    // makes AfxOnWndNcDestroy post the quit message.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (m_pRecentFileList == nullptr)
        return FALSE;
    // Command IDs follow the list order, so ID_FILE_MRU_FILE1 + 2 gives index 2, the third entry.
    // An index beyond the list or an empty entry returns FALSE, which leaves the command
    // unhandled.
    int nIndex = (int)(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty())
        return FALSE;
    // A file that no longer opens leaves the list.
    CString path = (*m_pRecentFileList)[nIndex];
    if (OpenDocumentFile(path) == nullptr)
        m_pRecentFileList->Remove(nIndex);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    // Without a recent file list the menu item is greyed; otherwise the list fills in the menu
    // itself.
    if (m_pRecentFileList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}
