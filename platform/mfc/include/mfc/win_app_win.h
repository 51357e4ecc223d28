// CWinApp: the application object with its start-up, profile in the
// registry, recent-file list and document templates; the command line.
#pragma once

#include "mfc/framework_ids.h"
#include "mfc/win_thread_win.h"

class CDocument;
class CDocTemplate;

// What the command line asks for.
class MFC_API CCommandLineInfo : public CObject {
public:
    CCommandLineInfo() noexcept = default;
    ~CCommandLineInfo() noexcept override = default;

    // One argument: bFlag when it started with '-' or '/' (then without it).
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) noexcept;

    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };
    int m_nShellCommand = FileNew;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
};

// The most recently used files: kept in the profile, shown in the menu in
// place of the ID_FILE_MRU_FILE1 item.
class MFC_API CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN) noexcept;
    virtual ~CRecentFileList() noexcept;
    CRecentFileList(const CRecentFileList&) = delete;
    CRecentFileList& operator=(const CRecentFileList&) = delete;

    int GetSize() const noexcept { return m_nSize; }
    CString& operator[](int nIndex) noexcept { return m_arrNames[nIndex]; }

    // Puts the full path at the top; an entry already there moves up.
    virtual void Add(LPCTSTR lpszPathName) noexcept;
    virtual void Remove(int nIndex) noexcept;
    // The menu text of an entry: the bare name for a file in the current
    // folder, else the path shortened to the display length.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const noexcept;
    virtual void UpdateMenu(CCmdUI* pCmdUI) noexcept;
    virtual void ReadList() noexcept;
    virtual void WriteList() noexcept;

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;
    CString* m_arrNames;   // owned, m_nSize entries
    int m_nMaxDisplayLength;
    CString m_strOriginal; // the placeholder's text, shown while the list is empty
};

// The path shortened to nMaxLength characters as "C:\dir\...\sub\name.ext"
// (volume and first folder, then as many trailing folders as fit); the bare
// name when even that does not fit and bAtLeastName, else "".
MFC_API CString AfxAbbreviatePath(const char* pszPath, int nMaxLength, BOOL bAtLeastName) noexcept;

class MFC_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr) noexcept;
    ~CWinApp() noexcept override;

    // ---- attributes ----
    LPCTSTR m_pszAppName = nullptr;      // owned copy
    LPCTSTR m_pszExeName = nullptr;      // owned copy
    LPCTSTR m_pszRegistryKey = nullptr;  // owned copy
    LPCTSTR m_pszProfileName = nullptr;  // owned copy
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;        // borrowed from the system
    int m_nCmdShow = SW_SHOWNORMAL;
    CRecentFileList* m_pRecentFileList = nullptr;   // owned

    // ---- start-up ----
    // Takes the instance, command line and show command, names the
    // application and initialises the common controls.
    BOOL WinInit(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow) noexcept;
    void ParseCommandLine(CCommandLineInfo& rCmdInfo) noexcept;
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo) noexcept;
    BOOL Enable3dControls() noexcept { return TRUE; }   // the system draws 3-D controls itself

    // ---- resources ----
    HCURSOR LoadCursor(UINT nIDResource) const noexcept;
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const noexcept;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const noexcept;
    HICON LoadIcon(UINT nIDResource) const noexcept;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const noexcept;

    // ---- profile: HKCU\Software\<key>\<application>\<section> ----
    void SetRegistryKey(LPCTSTR lpszRegistryKey) noexcept;
    void SetRegistryKey(UINT nIDRegistryKey) noexcept;
    HKEY GetAppRegistryKey() noexcept;             // caller closes
    HKEY GetSectionKey(LPCTSTR lpszSection) noexcept;   // caller closes
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) noexcept;
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr) noexcept;
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) noexcept;
    // A null entry removes the section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) noexcept;
    // The recent-file list ("Recent File List", "File%d") of nMaxMRU entries.
    void LoadStdProfileSettings(UINT nMaxMRU = 4) noexcept;
    void SaveStdProfileSettings() noexcept;

    // ---- documents ----
    void AddDocTemplate(CDocTemplate* pTemplate) noexcept;   // the application owns it
    POSITION GetFirstDocTemplatePosition() const noexcept;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const noexcept;
    int GetOpenDocumentCount() noexcept;
    // Opens the file in a new document, or returns the document that already
    // has it open (its frame activated).
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName) noexcept;
    virtual void AddToRecentFileList(LPCTSTR lpszPathName) noexcept;
    // The file dialog of DoSave and File Open; TRUE with the chosen name.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate) noexcept;
    virtual BOOL SaveAllModified() noexcept;
    void CloseAllDocuments(BOOL bEndSession) noexcept;

    // ---- messages to the user ----
    // Every AfxMessageBox ends here; tests replace it to read the text.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) noexcept;

    // ---- overridables ----
    virtual BOOL InitApplication() noexcept;
    BOOL InitInstance() noexcept override;
    int ExitInstance() noexcept override;
    int Run() noexcept override;
    BOOL OnIdle(LONG lCount) noexcept override;

    // ---- commands ----
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

private:
    CPtrList m_templateList;   // owns its CDocTemplate objects
    BOOL m_bOleInitialized = FALSE;
    friend MFC_API BOOL AfxOleInit() noexcept;

    DECLARE_MESSAGE_MAP()
};

MFC_API CWinApp* AfxGetApp() noexcept;
MFC_API CWnd* AfxGetMainWnd() noexcept;
MFC_API LPCTSTR AfxGetAppName() noexcept;
// Enters the single-threaded COM apartment for the application's life.
MFC_API BOOL AfxOleInit() noexcept;
inline void AfxEnableControlContainer() noexcept {}
// The program's entry: start-up, InitInstance, Run. WinMain (mfc_main) calls it.
MFC_API int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) noexcept;

// ---- messages to the user and framework texts ----
MFC_API int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0) noexcept;
MFC_API int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1) noexcept;
// A string resource of the program, else the framework's own text; FALSE
// when neither has the id.
MFC_API BOOL AfxLoadString(UINT nID, CString& rString) noexcept;
// The text of nIDS with "%1" (and "%2") replaced.
MFC_API void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) noexcept;
MFC_API void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) noexcept;
// The n-th '\n'-separated part of a text; FALSE past the last.
MFC_API BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString,
                                 char chSep = '\n') noexcept;
