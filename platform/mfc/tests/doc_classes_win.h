// A document, view, child frame and main frame that record which of them
// handled a command, for the routing and document tests.
#pragma once

#include "test_app_win.h"
#include "test_resource.h"

#include <string>
#include <vector>

// How many views got WM_IDLEUPDATECMDUI.
extern int g_viewIdleUpdates;
// What the last view's initial update found: had its document read its file?
extern int g_initialUpdateSawOpened;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    BOOL undoEnabled = TRUE;
    BOOL opened = FALSE;
    BOOL saveSucceeds = TRUE;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) noexcept override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) noexcept override;

    void OnCmdDoc() { g_handled.push_back("doc"); }
    void OnUndo() { g_handled.push_back("undo"); }
    void OnUpdateUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(undoEnabled); }
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) noexcept override {}
    void OnInitialUpdate() noexcept override;
    void OnCmdView() { g_handled.push_back("view"); }
    void OnCmdViewAndFrame() { g_handled.push_back("view"); }
    LRESULT OnIdleUpdate(WPARAM, LPARAM) { ++g_viewIdleUpdates; return 0; }
    DECLARE_MESSAGE_MAP()
};

class CTestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChild)
public:
    void OnCmdChild() { g_handled.push_back("child"); }
    DECLARE_MESSAGE_MAP()
};

class CTestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CTestMainFrame)
public:
    void OnCmdFrame() { g_handled.push_back("frame"); }
    void OnCmdViewAndFrame() { g_handled.push_back("frame"); }
    void OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateText(CCmdUI* pCmdUI) { pCmdUI->SetText("New text"); }
    void OnUpdateSubFirst(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnAnyCommand() {}
    DECLARE_MESSAGE_MAP()
};

// The test's MDI frame (the application's main window) with one template.
struct MdiFixture {
    CTestMainFrame* frame = nullptr;
    CMultiDocTemplate* docTemplate = nullptr;

    MdiFixture();
    ~MdiFixture();
    int ChildCount() const;
};
