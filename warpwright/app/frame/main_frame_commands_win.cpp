// The main frame's commands: tools, saving the rendered image, the bars, the
// arrangements, help and the enabling of every command.
#include "main_frame_win.h"

#include "app/point_history.h"
#include "frame/warpwright_app_win.h"
#include "app/warpwright_doc_win.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"

// Carries out the frame's commands, mostly by passing them on. Work on an image is posted to its
// view as WM_COMMAND, so it runs after the handler has returned. Handlers set no check marks:
// OnUpdateCommand gathers the current facts each time and applies what LookOfCommand makes of
// them. Views, the bar and the application object may be absent, and the handlers that use them
// test for that first.
BOOL CMainFrame::OnToolCommand(UINT id)
{
    const int tool = ToolOfCommand(id, state.tool);
    // Zero is a real answer, the normal tool, so only -1 leaves the state unchanged.
    if (tool >= 0) {
        state.tool = tool;
    }
    return TRUE;
}

CommandFacts CMainFrame::CurrentFacts() const
{
    CommandFacts facts;
    // A project counts as open once its engine exists, not when its images are loaded.
    facts.project = engine != nullptr;
    facts.canUndo = history && history->CanUndo();
    facts.canRedo = history && history->CanRedo();
    facts.tool = state.tool;
    facts.viewBarVisible = viewBar && viewBar->IsVisible();
    return facts;
}

void CMainFrame::OnUpdateCommand(CCmdUI* pCmdUI)
{
    const CommandLook look = LookOfCommand(pCmdUI->m_nID, CurrentFacts());
    // Returns before Enable, whose default of true would otherwise be forced on a command the
    // rules do not cover.
    if (!look.handled) {
        return;
    }
    pCmdUI->Enable(look.enabled);
    // -1 means no check mark to set, so it must not reach SetCheck as a state.
    if (look.checked >= 0) {
        pCmdUI->SetCheck(look.checked);
    }
}

void CMainFrame::OnImageSave()
{
    if (CWarpwrightView* morph = GetMorphView()) {
        morph->PostMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    }
}

void CMainFrame::OnImageSaveAs()
{
    if (CWarpwrightView* morph = GetMorphView()) {
        morph->PostMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    }
}

void CMainFrame::OnHiddenSave()
{
    if (CWarpwrightView* morph = GetMorphView()) {
        // Hiding and showing finish before this handler returns, so the view is visible again when
        // the posted command arrives.
        morph->ShowWindow(SW_HIDE);
        morph->ShowWindow(SW_SHOW);
        morph->PostMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    }
}

void CMainFrame::OnViewAdvanceBar()
{
    if (viewBar) {
        // FALSE asks for the change at once, without delay.
        ShowControlBar(viewBar, !viewBar->IsVisible(), FALSE);
    }
}

void CMainFrame::OnShowControlPoints()
{
    // Roles 0 and 1 are the source and the target; the morph image, role 2, is left out.
    for (int role : {0, 1}) {
        if (CWarpwrightView* view = GetView(role)) {
            view->PostMessage(WM_COMMAND, ID_VIEW_CONTROL_POINT, 0);
        }
    }
}

void CMainFrame::OnShowPointFlags()
{
    for (int role : {0, 1}) {
        if (CWarpwrightView* view = GetView(role)) {
            view->PostMessage(WM_COMMAND, ID_VIEW_POINT_FLAG, 0);
        }
    }
}

void CMainFrame::OnArrange1() { Arrange(1); }

void CMainFrame::OnArrange2() { Arrange(2); }

void CMainFrame::Arrange(int arrangement)
{
    if (!m_hWndMDIClient) {
        return;
    }
    CRect client;
    ::GetClientRect(m_hWndMDIClient, &client);
    // The window index is also the view's role, so arrangement 2 stops before the morph window and
    // leaves it where it is.
    for (int i = 0; i < ArrangementWindowCount(arrangement); ++i) {
        CWarpwrightView* view = GetView(i);
        CFrameWnd* child = view ? view->GetParentFrame() : nullptr;
        // A missing view leaves its place empty; the others do not move up.
        if (!child) {
            continue;
        }
        // A minimised window would be centred on an empty client.
        if (child->IsIconic()) {
            ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
        }
        // Uses the client size measured before the loop, so all the windows share one measure.
        const ArrangedRect rect = ArrangementRect(arrangement, i, client.Width(), client.Height());
        child->MoveWindow(rect.left, rect.top, rect.width, rect.height, TRUE);
        // Posted after the move, so the view centres itself in its new size.
        if (arrangement == 1) {
            view->PostMessage(WM_COMMAND, ID_VIEW_CENTER, 0);
        }
    }
}

void CMainFrame::OnHelpContents()
{
    if (CWarpwrightApp* app = WarpwrightApp()) {
        app->OpenHelpContents(m_hWnd);
    }
}

void CMainFrame::OnTutorialMovie()
{
    if (CWarpwrightApp* app = WarpwrightApp()) {
        app->StartTutorialMovie();
    }
}
