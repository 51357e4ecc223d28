// Command routing through frame, view, document and application; the
// disabled-command check; update-UI of popups and at idle; fly-by prompts.
#include "doc_classes_win.h"

#include <gtest/gtest.h>

namespace {

// Sends commands, keys and menu messages to an MDI frame that each test builds afresh, then checks
// who acted or what state the menus, views and status text took. Handlers leave their names in
// g_handled; Handled() joins them with commas in call order and empties the list, so a second call
// in a row returns "". The command tests clear the list before each row, so that names left by
// setup do not count. Rows that use undoEnabled must set it before the command is sent.
std::string Handled()
{
    std::string s;
    for (const std::string& h : g_handled)
        s += (s.empty() ? "" : ",") + h;
    g_handled.clear();
    return s;
}

TEST(Routing, CommandReachesTheFirstTargetThatHandlesIt)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    ASSERT_NE(TestApp().OpenDocumentFile("route.tst"), nullptr);
    // Messages left over from opening the document are handled here, so they cannot mix with the
    // rows below.
    PumpPending();

    // The MDI frame routes to the active child's view, its document, the
    // child frame, then itself, then the application.
    struct Row {
        UINT id;
        const char* expected;
    };
    const Row rows[] = {
        { ID_CMD_VIEW, "view" },
        { ID_CMD_DOC, "doc" },
        { ID_CMD_CHILD, "child" },
        { ID_CMD_FRAME, "frame" },
        { ID_CMD_APP, "app" },
        { ID_CMD_VIEW_AND_FRAME, "view" },   // the view comes before the frame
        { ID_CMD_NOBODY, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        g_handled.clear();
        // SendMessage returns only after the handler has run, so the list can be read at once
        // without pumping.
        fx.frame->SendMessage(WM_COMMAND, MAKEWPARAM(row.id, 0), 0);
        EXPECT_EQ(Handled(), row.expected);
    }
}

TEST(Routing, DisabledCommandIsNotRoutedFromMenusAcceleratorsAndToolBars)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    CTestDoc* doc = DYNAMIC_DOWNCAST(CTestDoc, TestApp().OpenDocumentFile("undo.tst"));
    ASSERT_NE(doc, nullptr);
    // BN_CLICKED is 0, so a click on either child window carries the same wParam as the menu rows.
    // Only the handle in lParam, and the window behind it, tells a menu from a tool bar or a push
    // button.
    HWND hToolBar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 10, 10, fx.frame->m_hWnd,
                                      (HMENU)AFX_IDW_TOOLBAR, nullptr, nullptr);
    HWND hButton = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, fx.frame->m_hWnd,
                                     (HMENU)ID_EDIT_UNDO, nullptr, nullptr);
    ASSERT_NE(hToolBar, nullptr);

    struct Row {
        const char* label;
        WPARAM wParam;
        HWND hWndCtrl;
        BOOL enabled;
        const char* expected;
    };
    const Row rows[] = {
        { "menu, enabled", MAKEWPARAM(ID_EDIT_UNDO, 0), nullptr, TRUE, "undo" },
        { "menu, disabled", MAKEWPARAM(ID_EDIT_UNDO, 0), nullptr, FALSE, "" },
        { "accelerator, enabled", MAKEWPARAM(ID_EDIT_UNDO, 1), nullptr, TRUE, "undo" },
        { "accelerator, disabled", MAKEWPARAM(ID_EDIT_UNDO, 1), nullptr, FALSE, "" },
        { "tool bar, enabled", MAKEWPARAM(ID_EDIT_UNDO, BN_CLICKED), hToolBar, TRUE, "undo" },
        { "tool bar, disabled", MAKEWPARAM(ID_EDIT_UNDO, BN_CLICKED), hToolBar, FALSE, "" },
        // A control's own notification is the control's business.
        { "push button, disabled", MAKEWPARAM(ID_EDIT_UNDO, BN_CLICKED), hButton, FALSE, "undo" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // No popup opens and no idle pass runs between this line and the send, so the frame has to
        // ask for the command's state when the command arrives.
        doc->undoEnabled = row.enabled;
        g_handled.clear();
        fx.frame->SendMessage(WM_COMMAND, row.wParam, (LPARAM)row.hWndCtrl);
        EXPECT_EQ(Handled(), row.expected);
    }
    ::DestroyWindow(hToolBar);
    ::DestroyWindow(hButton);
}

TEST(Routing, AcceleratorKeyGoesThroughPreTranslationAndTheEnabledCheck)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    CTestDoc* doc = DYNAMIC_DOWNCAST(CTestDoc, TestApp().OpenDocumentFile("keys.tst"));
    ASSERT_NE(doc, nullptr);
    PumpPending();
    POSITION pos = doc->GetFirstViewPosition();
    // GetNextView moves pos on and returns the view it pointed to, here the first. The key goes to
    // this view and not to the frame, so the accelerator must be found from a message for a child
    // window.
    CView* view = doc->GetNextView(pos);

    // Ctrl held, as the accelerator table asks.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as down. The other entries come from GetKeyboardState, so only Ctrl
    // changes for this thread.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    for (BOOL enabled : { TRUE, FALSE }) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        doc->undoEnabled = enabled;
        g_handled.clear();
        ::PostMessageA(view->m_hWnd, WM_KEYDOWN, 'Z', 0x002C0001);
        // The key is posted and then pumped because accelerators are translated before a queued
        // message is dispatched; a sent message would go straight to the window procedure and skip
        // that step.
        PumpPending();
        EXPECT_EQ(Handled(), enabled ? "undo" : "");
    }
    // Ctrl is released again, or later tests on this thread would still see it held.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
}

TEST(UpdateUI, PopupItemsTakeTheirHandlersState)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    // The top level of a loaded menu is the bar, so the popup is its first sub menu. It belongs to
    // hMenu and goes with it in DestroyMenu.
    HMENU hMenu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_POPUPS));
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    ::EnableMenuItem(hPopup, ID_CMD_ENABLED, MF_BYCOMMAND | MF_GRAYED);   // must come back

    // This is the message the system sends before it shows a popup, so the update runs without a
    // menu on screen. The low word of lParam is the popup's position, and FALSE says it is not the
    // window menu.
    fx.frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hPopup, MAKELPARAM(0, FALSE));

    struct Row {
        UINT position;
        bool grayed;
        bool checked;
        const char* text;
    };
    const Row rows[] = {
        { 0, false, false, "Enabled" },
        { 1, true, false, "Disabled" },
        { 3, false, true, "Checked" },
        { 4, false, false, "New text" },
        { 5, true, false, "No handler" },   // nothing would run it: disabled
        { 6, false, false, "Sub" },         // a popup is never changed through its first item
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        UINT state = ::GetMenuState(hPopup, row.position, MF_BYPOSITION);
        // The flags are masked out because for an item with a sub menu, such as "Sub",
        // GetMenuState also returns the number of its items in the high byte.
        EXPECT_EQ((state & MF_GRAYED) != 0, row.grayed);
        EXPECT_EQ((state & MF_CHECKED) != 0, row.checked);
        char text[64] = "";
        ::GetMenuStringA(hPopup, row.position, text, (int)sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, row.text);
    }
    ::DestroyMenu(hMenu);
}

TEST(UpdateUI, IdleTimeReachesEveryDescendantAndFloatingFrame)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    ASSERT_NE(TestApp().OpenDocumentFile("idle.tst"), nullptr);
    ASSERT_NE(TestApp().OpenDocumentFile("idle2.tst"), nullptr);
    PumpPending();

    // A floating frame of its own (as a floating tool bar's is), owned by the
    // main frame, with a view inside.
    CFrameWnd* floating = new CFrameWnd;
    ASSERT_TRUE(floating->Create(nullptr, "floating", WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                 CRect(0, 0, 100, 100), fx.frame));
    // The view is made from the runtime class in this context, so the floating frame gets one
    // without a document being opened for it.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
    ASSERT_NE(floating->CreateView(&context), nullptr);

    // PumpPending above has already run idle passes, so the count starts again just before the
    // pass that is measured.
    g_viewIdleUpdates = 0;
    TestApp().OnIdle(0);
    EXPECT_EQ(g_viewIdleUpdates, 3);   // two children's views and the floating frame's

    // A hidden frame is left alone.
    floating->ShowWindow(SW_HIDE);
    g_viewIdleUpdates = 0;
    TestApp().OnIdle(0);
    // Hiding the floating frame takes its one view out of the count, 3 - 1 = 2, while both
    // documents' views are still updated.
    EXPECT_EQ(g_viewIdleUpdates, 2);
    // A CFrameWnd deletes itself after its window is destroyed, which is why it was made with new
    // and has no delete here.
    floating->DestroyWindow();
}

TEST(FlyBy, MenuSelectionShowsThePromptAndClosingShowsReady)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    // The status bar's part here: a window with its id that shows WM_SETTEXT.
    HWND hBar = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 20, fx.frame->m_hWnd,
                                  (HMENU)AFX_IDW_STATUS_BAR, nullptr, nullptr);
    char text[128] = "";

    struct Row {
        const char* label;
        WPARAM wParam;
        LPARAM lParam;
        const char* expected;
    };
    HMENU hMenu = ::GetMenu(fx.frame->m_hWnd);
    // For a popup the low word of wParam is a position and not a command id, so no prompt may be
    // looked up for it. A high word of 0xFFFF with a null menu handle is how the system reports
    // that the menu has closed.
    const Row rows[] = {
        { "command with prompt", MAKEWPARAM(ID_CMD_VIEW, MF_HILITE), (LPARAM)hMenu, "Runs the view's command" },
        { "second command", MAKEWPARAM(ID_CMD_FRAME, MF_HILITE), (LPARAM)hMenu, "Runs the frame's command" },
        { "popup", MAKEWPARAM(0, MF_POPUP | MF_HILITE), (LPARAM)hMenu, "" },
        { "menu closed", MAKEWPARAM(0, 0xFFFF), 0, "Ready" },
    };
    // The rows share one bar and their order matters: the popup row must clear the prompt that the
    // second command left there.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        fx.frame->SendMessage(WM_MENUSELECT, row.wParam, row.lParam);
        ::GetWindowTextA(hBar, text, (int)sizeof text);
        EXPECT_STREQ(text, row.expected);
    }
    ::DestroyWindow(hBar);
}

} // namespace
