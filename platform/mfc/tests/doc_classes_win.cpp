// The recording document, view and frames of the routing and document tests.
#include "doc_classes_win.h"

#include <cstdio>
#include <cstring>

// MdiFixture does not reset this counter or the flag below, so a test that reads one has to set it
// first.
int g_viewIdleUpdates = 0;
// Stays -1 until a view gets its initial update; after that it holds the document's opened flag,
// or -1 again if the document is not a CTestDoc.
int g_initialUpdateSawOpened = -1;

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_CMD_DOC, OnCmdDoc)
    ON_COMMAND(ID_EDIT_UNDO, OnUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateUndo)
END_MESSAGE_MAP()

BOOL CTestDoc::OnOpenDocument(LPCTSTR lpszPathName) noexcept
{
    // A name with "fail" in it does not open.
    opened = std::strstr(lpszPathName, "fail") == nullptr && CDocument::OnOpenDocument(lpszPathName);
    // The search is case-sensitive and covers the whole path, so a folder with "fail" in its name
    // stops the open too. The && then skips the base class.
    return opened;
}

BOOL CTestDoc::OnSaveDocument(LPCTSTR lpszPathName) noexcept
{
    // Writes part of the file, then fails when told to.
    FILE* f = std::fopen(lpszPathName, "wb");
    if (f == nullptr)
        return FALSE;
    std::fputs("partial", f);
    std::fclose(f);
    // By now the file exists and holds "partial" even when FALSE is returned, which leaves DoSave
    // something to clean up.
    return saveSucceeds;
}

IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_CMD_VIEW, OnCmdView)
    ON_COMMAND(ID_CMD_VIEW_AND_FRAME, OnCmdViewAndFrame)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

void CTestView::OnInitialUpdate() noexcept
{
    CTestDoc* doc = DYNAMIC_DOWNCAST(CTestDoc, GetDocument());
    // Recorded before the base class call, so it shows the document's state as the update arrives.
    g_initialUpdateSawOpened = doc != nullptr ? doc->opened : -1;
    CView::OnInitialUpdate();
}

IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
    ON_COMMAND(ID_CMD_CHILD, OnCmdChild)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CTestMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_CMD_FRAME, OnCmdFrame)
    ON_COMMAND(ID_CMD_VIEW_AND_FRAME, OnCmdViewAndFrame)
    ON_COMMAND(ID_CMD_ENABLED, OnAnyCommand)
    ON_COMMAND(ID_CMD_DISABLED, OnAnyCommand)
    ON_COMMAND(ID_CMD_CHECKED, OnAnyCommand)
    ON_COMMAND(ID_CMD_TEXT, OnAnyCommand)
    ON_COMMAND(ID_CMD_SUB_FIRST, OnAnyCommand)
    ON_UPDATE_COMMAND_UI(ID_CMD_ENABLED, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(ID_CMD_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_CMD_CHECKED, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_CMD_TEXT, OnUpdateText)
    ON_UPDATE_COMMAND_UI(ID_CMD_SUB_FIRST, OnUpdateSubFirst)
END_MESSAGE_MAP()

MdiFixture::MdiFixture()
{
    CTestApp& app = TestApp();
    // Kept for the whole process: the application holds on to the template, so one per fixture
    // would pile up in its list.
    static CMultiDocTemplate* s_template = nullptr;
    if (s_template == nullptr) {
        s_template = new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                           RUNTIME_CLASS(CTestView));
        app.AddDocTemplate(s_template);
    }
    docTemplate = s_template;
    frame = new CTestMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) {
        // Not deleted here, because an MFC frame window deletes its own object when its window is
        // destroyed. Tests check for null before they go on.
        frame = nullptr;
        return;
    }
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->UpdateWindow();
    g_handled.clear();
    app.boxes.clear();
    PumpPending();
}

MdiFixture::~MdiFixture()
{
    CTestApp& app = TestApp();
    app.CloseAllDocuments(TRUE);
    // If the test already closed the main window, MFC has cleared m_pMainWnd and frame points to a
    // deleted object. Only the pointer is compared before it is used.
    if (frame != nullptr && app.m_pMainWnd == frame)
        frame->DestroyWindow();
    PumpPending();
    // Cleared after the pump, so that nothing set while the window went away reaches the next
    // fixture.
    g_quitPosted = false;
    app.m_pMainWnd = nullptr;
}

int MdiFixture::ChildCount() const
{
    int n = 0;
    // Counts direct children of the MDI client, hidden ones included. Windows with an owner are
    // skipped, because the client also holds the title windows of minimized children, which are
    // owned. Needs a non-null frame.
    for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::GetWindow(h, GW_OWNER) == nullptr)
            ++n;
    return n;
}
