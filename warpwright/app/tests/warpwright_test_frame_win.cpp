// The test application and main frame.
#include "warpwright_test_frame_win.h"

#include "app/control_point_list.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_ids.h"
#include "app/warpwright_view_win.h"

namespace {
// Provides the application object and main frame that the Windows tests run the views against,
// mostly recording what is asked of them. TestApp starts the one application object, and a
// CTestFrame must be the main window for views to find it. Views register themselves during
// AddView, and a view's place in that list is its role, so they have to be added in role order.
// Edits of the points post ID_RENDER_FRAME, which is counted once PumpPending has dispatched it.
CTestWarpApp theApp;
} // namespace

// The flag is set before WinInit runs, so a call made from inside WinInit gets the object back
// instead of starting it twice.
CTestWarpApp& TestApp()
{
    static bool started = false;
    if (!started) {
        started = true;
        theApp.WinInit(::GetModuleHandleA(nullptr), const_cast<LPSTR>(""), SW_SHOWNORMAL);
    }
    return theApp;
}

// The handles are shared system cursors and must not be destroyed by the caller. A null for other
// kinds makes CWarpwrightView::OnSetCursor fall back to its base class.
HCURSOR CTestWarpApp::GetToolCursor(ToolCursor cursor) const
{
    switch (cursor) {
    case ToolCursor::AddSource:
        return ::LoadCursorA(nullptr, IDC_CROSS);
    case ToolCursor::AddTarget:
        return ::LoadCursorA(nullptr, IDC_UPARROW);
    case ToolCursor::AddTwo:
        return ::LoadCursorA(nullptr, IDC_SIZEALL);
    case ToolCursor::Move:
        return ::LoadCursorA(nullptr, IDC_SIZENWSE);
    case ToolCursor::Delete:
        return ::LoadCursorA(nullptr, IDC_NO);
    case ToolCursor::ZoomIn:
        return ::LoadCursorA(nullptr, IDC_SIZENS);
    case ToolCursor::ZoomOut:
        return ::LoadCursorA(nullptr, IDC_SIZEWE);
    default:
        return nullptr;
    }
}

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_RENDER_FRAME, OnRender)
    ON_COMMAND_EX(ID_TOOL_ADD_POINT, OnMenuCommand)
    ON_COMMAND_EX(ID_TOOL_ADD_TWO_POINTS, OnMenuCommand)
    ON_COMMAND_EX(ID_TOOL_MOVE_POINT, OnMenuCommand)
    ON_COMMAND_EX(ID_TOOL_DELETE_POINT, OnMenuCommand)
END_MESSAGE_MAP()

CTestFrame::CTestFrame() noexcept = default;

CTestFrame::~CTestFrame() noexcept = default;

// Just the return to the source turn posts a render; other turns are stored and nothing more.
void CTestFrame::SetClickTurn(int newTurn)
{
    turn = newTurn;
    if (newTurn == kTurnSource) {
        PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
    }
}

// The index is recorded even when neither view exists, and a missing view is skipped.
void CTestFrame::SelectPoint(int index)
{
    selections.push_back(index);
    for (int role : {kRoleSource, kRoleTarget}) {
        if (CWarpwrightView* view = GetView(role)) {
            view->SetSelected(index);
            view->Invalidate(FALSE);
        }
    }
}

// Both lists are checked before either is changed, because removing an entry from one list alone
// would shift its later points away from their partners. The history is written after both
// removals, so it receives the lists in matching state.
void CTestFrame::DeletePointPair(int index)
{
    CWarpwrightView* source = GetView(kRoleSource);
    CWarpwrightView* target = GetView(kRoleTarget);
    if (!source || !target) {
        return;
    }
    CPtrList& s = source->GetDocument()->GetPoints();
    CPtrList& t = target->GetDocument()->GetPoints();
    if (!IsPointPair(s, t, index)) {
        return;
    }
    RemoveControlPointAt(s, index);
    RemoveControlPointAt(t, index);
    if (history) {
        history->RecordBoth(s, t);
    }
    PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
}

// The child identifier is AFX_IDW_PANE_FIRST plus the number of views registered so far, so the
// second view gets AFX_IDW_PANE_FIRST + 1. That count grows through OnInitialUpdate, which is
// called by hand here and registers the view with the main window's frame.
CWarpwrightView* CTestFrame::AddView(CWarpwrightDoc* doc, const RECT& rect)
{
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = RUNTIME_CLASS(CWarpwrightView);
    auto* view = new CWarpwrightView;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this,
                      AFX_IDW_PANE_FIRST + static_cast<UINT>(views.size()), &context)) {
        return nullptr;
    }
    view->OnInitialUpdate();
    return view;
}

// Replaces any earlier history. Recording is switched on last, after the starting lists have been
// entered.
void CTestFrame::StartHistory()
{
    auto initial = std::make_unique<PointSnapshot>();
    history = std::make_unique<CPointHistory>(*initial);
    if (CWarpwrightView* source = GetView(kRoleSource)) {
        history->RecordSource(source->GetDocument()->GetPoints());
    }
    if (CWarpwrightView* target = GetView(kRoleTarget)) {
        history->RecordTarget(target->GetDocument()->GetPoints());
    }
    history->SetRecording(1);
}

void CTestFrame::OnRender() { ++renders; }

// Returning TRUE marks the command as handled, which ends its routing.
BOOL CTestFrame::OnMenuCommand(UINT id)
{
    menuCommands.push_back(id);
    return TRUE;
}

void PumpPending()
{
    MSG msg;
    // PeekMessageA returns at once on an empty queue, so the call cannot block. The limit of 10000
    // ends the loop even if handlers keep posting new messages.
    for (int guard = 0; guard < 10000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        // A quit message is removed and dropped, so it neither ends this loop nor reaches a later
        // one on the thread.
        if (msg.message == WM_QUIT) {
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
