// Frames: initial update of a form view hosted in a child frame, the run
// loop ending with the main window, closing with unsaved documents, and the
// shell command of the command line.
#include "doc_classes_win.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Both counters sit at namespace scope because the form is created through its runtime class, out
// of the test's hands. They keep their values from one test to the next, so a test that reads one
// sets it to zero first.
int g_formInitialUpdates = 0;
int g_framePreTranslated = 0;

// A form view made from a child dialog template, with one exchanged field.
class CTestForm : public CFormView {
    DECLARE_DYNCREATE(CTestForm)
public:
    CTestForm() : CFormView(IDD_FORM) {}
    CString m_text = "hello";
    // The same exchange runs both ways. On the initial update it copies m_text into the edit
    // control, which is how "hello" gets onto the screen.
    void DoDataExchange(CDataExchange* pDX) noexcept override { DDX_Text(pDX, IDC_FORM_EDIT, m_text); }
    void OnInitialUpdate() noexcept override
    {
        ++g_formInitialUpdates;
        // The base call has to stay. Counting alone would leave the form without the framework's
        // own first update, and the edit control is later expected to show the member's text.
        CFormView::OnInitialUpdate();
    }
};

class CTestScrollView : public CScrollView {
    DECLARE_DYNCREATE(CTestScrollView)
public:
    // A view must supply OnDraw because the base declares it pure. Nothing is painted here since
    // the test reads scroll positions only.
    void OnDraw(CDC*) noexcept override {}
};

// A frame that, like the main frame with its view bar, hosts a child frame
// with a form view in it, made during its own creation.
class CHostFrame : public CFrameWnd {
public:
    // Set during OnCreate and not owned through this pointer. The inner frame deletes itself with
    // its window, so the pointer must not be used once the host is destroyed.
    CFrameWnd* inner = nullptr;
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        // The base goes first so that the host is a working frame before it takes a child.
        // Returning -1 from here, or after a failed inner Create, makes the creation of the host's
        // window fail and with it LoadFrame.
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        CCreateContext context;
        // The context carries the view class down to the inner frame, which creates the form while
        // handling its own creation. The host never sees the form directly.
        context.m_pNewViewClass = RUNTIME_CLASS(CTestForm);
        inner = new CFrameWnd;
        if (!inner->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), this, nullptr, 0, &context))
            return -1;
        return 0;
    }
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override
    {
        // Only WM_APP is counted, so paint or timer messages in the queue cannot change the
        // number. Every message still goes on to the base for its usual translation.
        if (pMsg->message == WM_APP)
            ++g_framePreTranslated;
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
    DECLARE_MESSAGE_MAP()
};

// OnCreate is reached through this map and not as a virtual function. Without the entry the host
// would be created with no inner frame and inner would stay null.
BEGIN_MESSAGE_MAP(CHostFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

} // namespace

// These supply the runtime class data that RUNTIME_CLASS names and that lets a frame create the
// view from a CCreateContext without knowing its type.
IMPLEMENT_DYNCREATE(CTestForm, CFormView)
IMPLEMENT_DYNCREATE(CTestScrollView, CScrollView)

namespace {

TEST(Frames, LoadFrameGivesAHostedFormViewItsInitialUpdate)
{
    TestApp();
    g_formInitialUpdates = 0;
    // A frame window deletes its own object when the window goes, so it has to come from new and
    // is not deleted by the test.
    CHostFrame* frame = new CHostFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    // The form sits two levels below the frame being loaded. Zero would mean the initial update
    // stopped at the inner frame, two that the form got it twice.
    EXPECT_EQ(g_formInitialUpdates, 1);
    char title[64] = "";
    ::GetWindowTextA(frame->m_hWnd, title, (int)sizeof title);
    EXPECT_STREQ(title, "MFC Test");   // the first part of the frame's string
    EXPECT_NE(::GetMenu(frame->m_hWnd), nullptr);

    // The form fills its frame and shows its member.
    HWND hForm = ::GetDlgItem(frame->inner->m_hWnd, AFX_IDW_PANE_FIRST);
    ASSERT_NE(hForm, nullptr);
    // The permanent map knows only windows with a lasting object, so this finds the form the frame
    // created and not a temporary wrapper. The cast gives null if the object is of another class.
    CTestForm* form = DYNAMIC_DOWNCAST(CTestForm, CWnd::FromHandlePermanent(hForm));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(frame->inner->GetActiveView(), nullptr);   // nothing made it active
    char text[32] = "";
    ::GetDlgItemTextA(hForm, IDC_FORM_EDIT, text, (int)sizeof text);
    EXPECT_STREQ(text, "hello");
    RECT rcFrame, rcForm;
    ::GetClientRect(frame->inner->m_hWnd, &rcFrame);
    ::GetWindowRect(hForm, &rcForm);
    // A client rectangle starts at 0,0, so its right and bottom are the size. The form's rectangle
    // is in screen coordinates and needs the subtraction.
    EXPECT_EQ(rcForm.right - rcForm.left, rcFrame.right);
    EXPECT_EQ(rcForm.bottom - rcForm.top, rcFrame.bottom);
    frame->DestroyWindow();   // deletes the frames and the view
    // Messages left over from the destruction are drained here, and the flag is then put back to
    // false so that the next test does not start with a quit already noted.
    PumpPending();
    g_quitPosted = false;
}

// A child window that counts the setting changes it hears.
class CSettingListener : public CWnd {
public:
    // Keeps each call in order, duplicates included, so comparing with a one-element vector proves
    // that the message came exactly once.
    std::vector<WPARAM> heard;
    void OnSettingChange(UINT uFlags, LPCTSTR)
    {
        heard.push_back(uFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingListener, CWnd)
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

TEST(Frames, TopLevelFramePassesSettingChangesToItsWindows)
{
    TestApp();
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Settings", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    // Unlike frames, plain CWnd objects do not delete themselves and can live on the stack. Their
    // windows go with the frame's, before the objects leave scope.
    CSettingListener child, grandchild;
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), frame, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &child, 2));
    // A frame inside another window passes nothing on: its top-level frame did.
    CFrameWnd* inner = new CFrameWnd;
    ASSERT_TRUE(inner->Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), frame, nullptr));
    CSettingListener innerChild;
    ASSERT_TRUE(innerChild.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), inner, 3));

    // The message is sent to the frame alone, so whatever the listeners hear was passed on by it.
    // innerChild must hear it once: if the inner frame passed it on as well, there would be two
    // entries.
    frame->SendMessage(WM_SETTINGCHANGE, SPI_SETDRAGFULLWINDOWS, 0);
    EXPECT_EQ(child.heard, std::vector<WPARAM>{ SPI_SETDRAGFULLWINDOWS });
    EXPECT_EQ(grandchild.heard, std::vector<WPARAM>{ SPI_SETDRAGFULLWINDOWS });
    EXPECT_EQ(innerChild.heard, std::vector<WPARAM>{ SPI_SETDRAGFULLWINDOWS });
    inner->SendMessage(WM_SETTINGCHANGE, SPI_SETGRADIENTCAPTIONS, 0);
    // Still the single entry from the first message, as the inner frame kept this second one to
    // itself.
    EXPECT_EQ(innerChild.heard.size(), 1u);
    frame->DestroyWindow();
    PumpPending();
    g_quitPosted = false;
}

TEST(Frames, RunLoopPreTranslatesAndEndsWithTheMainWindow)
{
    CTestApp& app = TestApp();
    CHostFrame* frame = new CHostFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    // Run ends when this window closes, so it must be set before the loop starts. The frame object
    // is gone when Run returns and must not be touched after that.
    app.m_pMainWnd = frame;
    app.idleCalls = 0;
    app.preTranslated.clear();
    g_framePreTranslated = 0;
    // Posted and not sent, because only messages taken from the queue are pre-translated. It
    // stands ahead of the exit command, so it is handled while the frame still exists.
    frame->PostMessage(WM_APP);
    // File Exit (routed to the application) closes the main window.
    frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.preTranslated, std::vector<UINT>{ WM_APP });
    EXPECT_EQ(g_framePreTranslated, 1);   // the walk reached the frame
}

TEST(Frames, ClosingTheMainFrameAsksToSaveModifiedDocuments)
{
    struct Row {
        const char* label;
        int answer;
        bool frameStays;
    };
    const Row rows[] = {
        { "cancel", IDCANCEL, true },
        { "no", IDNO, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        MdiFixture fx;
        ASSERT_NE(fx.frame, nullptr);
        TestApp().OnFileNew();
        CDocument* doc = fx.frame->MDIGetActive()->GetActiveDocument();
        doc->SetModifiedFlag(TRUE);
        std::string expected = "Save changes to " + std::string(doc->GetTitle()) + "?";
        // The handle is kept because the frame object may be deleted by the close, while IsWindow
        // can still be asked about the bare handle.
        HWND hFrame = fx.frame->m_hWnd;
        TestApp().boxes.clear();
        TestApp().boxAnswer = row.answer;
        fx.frame->SendMessage(WM_CLOSE);
        // Put back before the first check that can leave the test, so a failure here does not
        // leave a cancelling answer for later tests.
        TestApp().boxAnswer = IDOK;
        ASSERT_EQ(TestApp().boxes.size(), 1u);
        EXPECT_EQ(TestApp().boxes[0].text, expected);
        EXPECT_EQ(::IsWindow(hFrame) != FALSE, row.frameStays);
        // After "no" the frame is deleted, so the fixture must forget it. After "cancel" the
        // document is still modified, and clearing the flag keeps the fixture's own closing from
        // asking again.
        if (!row.frameStays)
            fx.frame = nullptr;
        else
            doc->SetModifiedFlag(FALSE);
    }
}

TEST(Frames, RunLoopIdlesWhenTheQueueIsEmpty)
{
    CTestApp& app = TestApp();
    CHostFrame* frame = new CHostFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    app.m_pMainWnd = frame;
    app.idleCalls = 0;
    // The test posts nothing that would end the loop, so Run returns only if it really gets to
    // idle time. The number of idle calls may vary, hence the check for at least one.
    app.closeMainWhenIdle = true;   // the first idle time closes the window
    EXPECT_EQ(app.Run(), 0);
    EXPECT_GE(app.idleCalls, 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(Frames, ShellCommandOfTheCommandLine)
{
    struct Row {
        const char* label;
        int command;
        int documentsAfter;
    };
    const Row rows[] = {
        { "new", CCommandLineInfo::FileNew, 1 },
        { "nothing", CCommandLineInfo::FileNothing, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A new fixture for each row, so the document count starts afresh and the "nothing" row
        // does not see the document of the "new" row.
        MdiFixture fx;
        ASSERT_NE(fx.frame, nullptr);
        CCommandLineInfo info;
        info.m_nShellCommand = row.command;
        EXPECT_TRUE(TestApp().ProcessShellCommand(info));
        EXPECT_EQ(TestApp().GetOpenDocumentCount(), row.documentsAfter);
    }
}

TEST(Frames, ScrollViewScrollsWithinItsSize)
{
    TestApp();
    CFrameWnd* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestScrollView);
    ASSERT_TRUE(frame->Create(nullptr, "scroll", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr,
                              nullptr, 0, &context));
    CTestScrollView* view =
        DYNAMIC_DOWNCAST(CTestScrollView, CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST)));
    ASSERT_NE(view, nullptr);
    RECT rc;
    view->GetClientRect(&rc);

    struct Row {
        const char* label;
        SIZE total;
        POINT asked;
        POINT got;
    };
    const Row rows[] = {
        { "inside", { 1000, 1000 }, { 50, 60 }, { 50, 60 } },
        { "beyond the end: the last page", { 1000, 1000 }, { 5000, 5000 }, { -1, -1 } },
        { "smaller than the window", { 10, 10 }, { 5, 5 }, { 0, 0 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // In MM_TEXT one logical unit is one pixel, so scroll positions can be compared with
        // client sizes directly. The rows share one view, so the last one starts from the position
        // the second row left and must come back to 0,0.
        view->SetScrollSizes(MM_TEXT, row.total);
        view->GetClientRect(&rc);
        view->ScrollToPosition(row.asked);
        CPoint pos = view->GetScrollPosition();
        POINT expected = row.got;
        if (expected.x == -1) {
            view->GetClientRect(&rc);   // with the bars shown
            // The furthest position still fills the window: with a client width of 280 and a total
            // of 1000 the expected x is 720, not the 5000 asked for.
            expected = { row.total.cx - rc.right, row.total.cy - rc.bottom };
        }
        EXPECT_EQ(pos.x, expected.x);
        EXPECT_EQ(pos.y, expected.y);
    }
    frame->DestroyWindow();
    PumpPending();
    g_quitPosted = false;
}

TEST(Frames, OleInitialises)
{
    TestApp();
    EXPECT_TRUE(AfxOleInit());
    EXPECT_TRUE(AfxOleInit());   // a second call is harmless
}

} // namespace

namespace {

// A bar that takes a band at the top of its parent, as control bars do
// when the frame lays itself out.
class CTopBand : public CWnd {
public:
    int height = 20;
    // The layout's rectangle is the space still free, and each bar cuts its band off the top for
    // the next one. Starting from 0..150, a bar of 20 leaves 20..150 and one of 30 then leaves
    // 50..150.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        AFX_SIZEPARENTPARAMS* layout = (AFX_SIZEPARENTPARAMS*)lParam;
        RECT rc = layout->rect;
        rc.bottom = rc.top + height;
        // The free space shrinks whether or not windows are being moved, so a query comes to the
        // same remainder as a real layout.
        layout->rect.top += height;
        AfxRepositionWindow(layout, m_hWnd, &rc);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTopBand, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

TEST(Frames, RepositionBarsGivesTheRestToThePane)
{
    TestApp();
    CWnd parent;
    // A popup without borders has a client area equal to its window, so the layout starts from
    // exactly 200 by 150.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "layout", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr));
    CTopBand bar, second;
    second.height = 30;
    ASSERT_TRUE(bar.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 1, 1), &parent, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(second.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 1, 1), &parent, AFX_IDW_TOOLBAR + 1));
    // A window of the bars' ids without an object of the framework takes nothing.
    HWND hForeign = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, parent.m_hWnd,
                                      (HMENU)(AFX_IDW_TOOLBAR + 2), nullptr, nullptr);
    CWnd pane;
    ASSERT_TRUE(pane.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 1, 1), &parent, AFX_IDW_PANE_FIRST));

    CRect free;
    // The query runs the same round of WM_SIZEPARENT messages but only writes the remaining
    // rectangle to free. The two bars take 20 + 30, so the pane's share starts at 50.
    parent.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST,
                          CWnd::reposQuery, &free);
    EXPECT_EQ(free, CRect(0, 50, 200, 150));
    CRect paneRect;
    pane.GetWindowRect(&paneRect);
    EXPECT_EQ(paneRect.Height(), 1);   // a query moves nothing

    parent.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST);
    pane.GetWindowRect(&paneRect);
    // GetWindowRect answers in screen coordinates, while the expected rectangle is relative to the
    // parent.
    parent.ScreenToClient(&paneRect);
    EXPECT_EQ(paneRect, CRect(0, 50, 200, 150));
    // The bars tile the band in the order of the parent's children.
    CRect barRect, secondRect;
    bar.GetWindowRect(&barRect);
    parent.ScreenToClient(&barRect);
    second.GetWindowRect(&secondRect);
    parent.ScreenToClient(&secondRect);
    EXPECT_EQ(barRect.Height(), 20);
    EXPECT_EQ(secondRect.Height(), 30);
    EXPECT_EQ(barRect.Width(), 200);
    // Either bar may come first: 0..20 with 20..50, or 0..30 with 30..50. Together with the check
    // that the upper one starts at 0 this rules out gaps and overlaps.
    EXPECT_TRUE(barRect.top == secondRect.bottom || secondRect.top == barRect.bottom);
    EXPECT_EQ(std::min(barRect.top, secondRect.top), 0);
    ::DestroyWindow(hForeign);
    parent.DestroyWindow();
}

} // namespace
