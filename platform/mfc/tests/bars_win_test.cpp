// Control bars in a frame: the layout rectangles the frame gives them, the
// sizes it asks for, update-UI of the status bar's panes, fly-by help and
// the borders the bars draw.
#include "test_app_win.h"
#include "test_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A bar of fixed thickness that records what the layout asked of it.
class CRecordingBar : public CControlBar {
public:
    // The fixed thickness lets the layout cases below name exact rectangles without asking the
    // bar.
    explicit CRecordingBar(int thickness) : m_thickness(thickness) {}
    // One layout request; the comparison lets whole vectors of them be checked at once.
    struct Call {
        int length;
        DWORD mode;
        bool operator==(const Call& o) const { return length == o.length && mode == o.mode; }
    };
    std::vector<Call> calls;
    int updates = 0;

    BOOL Create(CWnd* parent, DWORD style, UINT id)
    {
        // Set before the window is made, so the bar style is already there for messages that
        // arrive during creation.
        m_dwStyle = style & CBRS_ALL;
        return CWnd::Create(nullptr, nullptr, style & ~CBRS_ALL, CRect(0, 0, 0, 0), parent, id);
    }
    CSize CalcDynamicLayout(int nLength, DWORD nMode) noexcept override
    {
        // Recorded before the base class is called, so the entry holds the arguments as the frame
        // passed them.
        calls.push_back({ nLength, nMode });
        return CControlBar::CalcDynamicLayout(nLength, nMode);
    }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept override
    {
        // The base class decides the length and this class the thickness, which lets the frame
        // stretch the bar along its side but not across it.
        CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
        (bHorz ? size.cy : size.cx) = m_thickness;
        if (!bStretch)
            (bHorz ? size.cx : size.cy) = 50;
        return size;
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) noexcept override { ++updates; }

private:
    int m_thickness;
};

const UINT kIndicators[] = { ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL };

// The dialog template holds the button below, the combo box and the slider that the dialog bar
// cases look up.
const UINT kDialogBarTemplate = 150;
const UINT kBarButton = 1101;

// The harness: a frame with a status bar and two recording bars, top and left.
class CBarsFrame : public CFrameWnd {
public:
    CStatusBar status;
    CRecordingBar top{ 30 };
    CRecordingBar left{ 40 };
    CToolBar tools;   // hidden: it takes no part in the layout cases
    CDialogBar dialogBar;
    // Names in the order the handlers ran, which the notification case compares entry by entry.
    std::vector<std::string> notified;
    void OnBarButton() { notified.push_back("button"); }
    void OnComboChange() { notified.push_back("combo"); }
    // Notes the slider's paint request and asks for default drawing, so the slider still draws
    // itself.
    void OnSliderDraw(NMHDR*, LRESULT* pResult)
    {
        notified.push_back("slider");
        *pResult = CDRF_DODEFAULT;
    }
    // This and the next handler do nothing. That they are in the message map is what counts: a
    // command with a handler is not disabled at idle time.
    void OnChecked() {}
    void OnEnabled() {}
    // Checks the button whenever its state is asked for, which makes an update handler's effect
    // visible.
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!status.Create(this) || !status.SetIndicators(kIndicators, 4))
            return -1;
        if (!top.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810))
            return -1;
        if (!left.Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0xE811))
            return -1;
        // Created without WS_VISIBLE, so the layout gives it no space and the rectangles of the
        // other bars stay easy to work out.
        if (!tools.Create(this, WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, AFX_IDW_TOOLBAR))
            return -1;
        // Made last, so it gets its space after the others. Its child controls send their
        // notifications to the bar, which has to pass them on to the frame.
        if (!dialogBar.Create(this, kDialogBarTemplate, WS_VISIBLE | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY, 103))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_CMD_FRAME, OnChecked)
    ON_COMMAND(ID_CMD_ENABLED, OnEnabled)
    ON_UPDATE_COMMAND_UI(ID_CMD_FRAME, OnUpdateChecked)
    ON_BN_CLICKED(kBarButton, OnBarButton)
    ON_CBN_SELCHANGE(IDC_COMBO, OnComboChange)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER, OnSliderDraw)
END_MESSAGE_MAP()

// One frame for all cases: each top-level window is slow to create and destroy.
CBarsFrame& Frame()
{
    // A function-local static, so whichever case runs first builds the frame and each one can also
    // run alone. No case destroys it.
    static CBarsFrame* frame = [] {
        TestApp();
        auto* f = new CBarsFrame;
        f->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 440, 340));
        f->ShowWindow(SW_SHOWNA);
        f->UpdateWindow();
        return f;
    }();
    return *frame;
}

CRect ChildRect(CWnd& parent, HWND hWnd)
{
    // Both rectangles, expected and real, are in client coordinates this way, and the frame's
    // place on the screen doesn't matter.
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ::MapWindowPoints(nullptr, parent.m_hWnd, (LPPOINT)&r, 2);
    return r;
}

std::string PaneText(CStatusBar& bar, int index)
{
    return (const char*)bar.GetPaneText(index);
}

TEST(ControlBars, BarStyleIsKeptApartFromTheWindowStyle)
{
    CBarsFrame& f = Frame();
    EXPECT_EQ(f.top.GetBarStyle(), (DWORD)CBRS_TOP);
    // Follows from CRecordingBar::Create, which masks CBRS_ALL out of the window style.
    EXPECT_EQ(f.top.GetStyle() & CBRS_ALL, 0u);
    EXPECT_EQ(f.status.GetBarStyle(), (DWORD)CBRS_BOTTOM);
    EXPECT_EQ(f.status.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    EXPECT_EQ(f.top.m_pDockSite, &f);
    EXPECT_FALSE(f.top.m_bAutoDelete);
    EXPECT_FALSE(f.top.IsFloating());
    EXPECT_EQ(f.top.GetDockingFrame(), &f);
    // The frame knows its bars, and a bar's commands go to the frame.
    EXPECT_NE(f.m_listControlBars.Find(&f.top), nullptr);
    EXPECT_NE(f.m_listControlBars.Find(&f.status), nullptr);
    EXPECT_EQ(f.top.GetOwner(), &f);
}

// Each bar takes its strip from what the earlier ones left. The status bar takes the bottom, the
// top bar the upper 30 pixels at full width, the left bar 40 pixels between those two, and the
// dialog bar the bottom of the rest, which is why it starts at x = 40.
TEST(ControlBars, FrameLayoutGivesEachBarItsSide)
{
    CBarsFrame& f = Frame();
    f.top.calls.clear();
    f.left.calls.clear();
    f.RecalcLayout();
    CRect client;
    f.GetClientRect(&client);
    int cyStatus = f.status.CalcFixedLayout(TRUE, TRUE).cy;
    ASSERT_GT(cyStatus, 10);
    // The dialog bar's height comes from its template and the dialog font, so it too is read
    // rather than written down.
    int cyDialog = f.dialogBar.m_sizeDefault.cy;
    ASSERT_GT(cyDialog, 10);
    struct Row {
        const char* name;
        HWND hWnd;
        CRect expected;
    } rows[] = {
        // Children are laid out in z order: the status bar first (made first), then top, then left.
        { "status", f.status.m_hWnd, CRect(0, client.bottom - cyStatus, client.right, client.bottom) },
        { "top", f.top.m_hWnd, CRect(0, 0, client.right, 30) },
        { "left", f.left.m_hWnd, CRect(0, 30, 40, client.bottom - cyStatus) },
        // Made last, it takes the bottom of what the left bar left over.
        { "dialog", f.dialogBar.m_hWnd, CRect(40, client.bottom - cyStatus - cyDialog, client.right,
                                              client.bottom - cyStatus) },
    };
    for (const Row& row : rows)
        EXPECT_EQ(ChildRect(f, row.hWnd), row.expected) << row.name;

    using Call = CRecordingBar::Call;
    EXPECT_EQ(f.top.calls, (std::vector<Call>{ { -1, LM_STRETCH | LM_HORZ | LM_HORZDOCK } }));
    EXPECT_EQ(f.left.calls, (std::vector<Call>{ { -1, LM_STRETCH | LM_VERTDOCK } }));
}

TEST(ControlBars, DelayedHideTakesEffectAtTheNextLayout)
{
    CBarsFrame& f = Frame();
    // Nothing moves yet: the left bar gives up its top edge of 30 and goes to 0 only in the layout
    // that follows.
    f.top.DelayShow(FALSE);
    EXPECT_TRUE(f.top.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(f.top.IsVisible());
    f.RecalcLayout();
    EXPECT_FALSE(f.top.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(ChildRect(f, f.left.m_hWnd).top, 0);   // the left bar moved up

    f.top.DelayShow(TRUE);
    f.RecalcLayout();
    EXPECT_TRUE(f.top.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(ChildRect(f, f.left.m_hWnd).top, 30);
}

TEST(ControlBars, IdleTimeUpdatesVisibleBars)
{
    CBarsFrame& f = Frame();
    int before = f.top.updates;
    // Sent as the idle loop sends it. The first TRUE asks for commands without a handler to be
    // disabled, the last two go to nested windows and keep to those with a permanent object.
    f.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_EQ(f.top.updates, before + 1);
}

TEST(StatusBar, PanesHoldTheIndicatorTexts)
{
    CBarsFrame& f = Frame();
    ASSERT_EQ(f.status.GetCount(), 4);
    struct Row {
        int index;
        UINT id;
    } rows[] = { { 0, ID_SEPARATOR }, { 1, ID_INDICATOR_CAPS }, { 2, ID_INDICATOR_NUM }, { 3, ID_INDICATOR_SCRL } };
    // Id to index and index to id have to agree in both directions.
    for (const Row& row : rows) {
        EXPECT_EQ(f.status.GetItemID(row.index), row.id);
        EXPECT_EQ(f.status.CommandToIndex(row.id), row.index);
    }
    EXPECT_EQ(f.status.CommandToIndex(12345), -1);
    // The message pane stretches; the indicators sit at the right end.
    CRect client, last, first;
    f.status.GetClientRect(&client);
    f.status.GetItemRect(3, &last);
    f.status.GetItemRect(0, &first);
    // Two pixels of tolerance at the right edge leave room for a border.
    EXPECT_GE(last.right, client.right - 2);
    EXPECT_GT(first.Width(), client.Width() / 2);
    EXPECT_FALSE(f.status.SetPaneText(4, "out of range"));
}

TEST(StatusBar, LockPanesFollowTheKeyboardState)
{
    CBarsFrame& f = Frame();
    BYTE keys[256];
    ASSERT_TRUE(::GetKeyboardState(keys));
    struct Row {
        bool caps, num, scroll;
    } rows[] = { { true, false, false }, { false, true, true }, { false, false, false } };
    for (const Row& row : rows) {
        keys[VK_CAPITAL] = row.caps ? 1 : 0;
        keys[VK_NUMLOCK] = row.num ? 1 : 0;
        keys[VK_SCROLL] = row.scroll ? 1 : 0;
        // Changes this thread's table alone; the real keyboard and its lights are left as they
        // are.
        ASSERT_TRUE(::SetKeyboardState(keys));
        // The panes are brought up to date by this message, not by the change of the table, so it
        // has to come between that and the reading.
        f.status.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        char text[32];
        ::SendMessageA(f.status.m_hWnd, SB_GETTEXTA, 1, (LPARAM)text);
        EXPECT_STREQ(text, row.caps ? "CAP" : "");
        ::SendMessageA(f.status.m_hWnd, SB_GETTEXTA, 2, (LPARAM)text);
        EXPECT_STREQ(text, row.num ? "NUM" : "");
        ::SendMessageA(f.status.m_hWnd, SB_GETTEXTA, 3, (LPARAM)text);
        EXPECT_STREQ(text, row.scroll ? "SCRL" : "");
    }
}

// Sets the text once through the window call and reads it in four ways, so a copy kept by the bar
// can't drift from what the control holds unnoticed.
TEST(StatusBar, WindowTextIsTheMessagePane)
{
    CBarsFrame& f = Frame();
    f.status.SetWindowText("Hello");
    EXPECT_EQ(PaneText(f.status, 0), "Hello");
    char text[32];
    ::SendMessageA(f.status.m_hWnd, SB_GETTEXTA, 0, (LPARAM)text);
    EXPECT_STREQ(text, "Hello");
    CString back;
    f.status.GetWindowText(back);
    EXPECT_STREQ(back, "Hello");
    EXPECT_EQ(PaneText(f.status, 1), "CAP");   // the other panes keep their texts
}

// The name holds a letter outside any single Western code page. It is set in two ways and read in
// three: from the pane, as wide window text, and back as UTF-8 through GetWindowText.
TEST(StatusBar, TextsOutsideTheCodePageShowWhole)
{
    // "Été 图.mor" in UTF-8 and as the control holds it.
    const char name[] = "\xc3\x89t\xc3\xa9 \xe5\x9b\xbe.mor";
    const wchar_t wideName[] = L"\u00c9t\u00e9 \u56fe.mor";
    CBarsFrame& f = Frame();
    struct Row {
        const char* label;
        void (*set)(CStatusBar& bar, const char* text);
    };
    const Row rows[] = {
        { "pane text", [](CStatusBar& bar, const char* text) { bar.SetPaneText(0, text); } },
        { "window text", [](CStatusBar& bar, const char* text) { bar.SetWindowText(text); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Emptied first, so the second row can't pass on the text that the first one left.
        f.status.SetPaneText(0, "");
        row.set(f.status, name);
        wchar_t shown[32] = L"";
        ::SendMessageW(f.status.m_hWnd, SB_GETTEXTW, 0, (LPARAM)shown);
        EXPECT_STREQ(shown, wideName);
        wchar_t read[32] = L"";
        ::GetWindowTextW(f.status.m_hWnd, read, 32);
        EXPECT_STREQ(read, wideName);
        CString back;
        f.status.GetWindowText(back);
        EXPECT_STREQ(back, name);
    }
    f.status.SetPaneText(0, "");
}

TEST(StatusBar, MenuSelectionShowsFlyByHelpThenReady)
{
    CBarsFrame& f = Frame();
    // The help text is the part of the command's string before the line break; the tool bar cases
    // below check the part after it.
    f.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_CMD_VIEW, MF_STRING), (LPARAM)::CreateMenu());
    EXPECT_EQ(PaneText(f.status, 0), "Runs the view's command");
    f.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(PaneText(f.status, 0), "Ready");
}

TEST(ControlBars, BordersAreDrawnOnTheirSides)
{
    CBarsFrame& f = Frame();
    // The frame part is invalidated too, since the line is drawn in the bar's border and not in
    // its client area.
    f.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The status bar (CBRS_BORDER_TOP): a shadow line on top, none at the bottom.
    HDC hDC = ::GetWindowDC(f.status.m_hWnd);
    CRect r;
    f.status.GetWindowRect(&r);
    COLORREF top = ::GetPixel(hDC, r.Width() / 2, 0);
    COLORREF below = ::GetPixel(hDC, r.Width() / 2, 1);
    ::ReleaseDC(f.status.m_hWnd, hDC);
    EXPECT_EQ(top, ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_NE(below, ::GetSysColor(COLOR_BTNSHADOW));
}

const UINT kToolBarId = 140;

// Four entries: three buttons and a separator. The images are numbered without the separator, 0, 1
// and 2, and for the separator the image field holds its width, 8.
TEST(ToolBar, LoadsItsButtonsFromTheResource)
{
    CBarsFrame& f = Frame();
    ASSERT_TRUE(f.tools.LoadToolBar(kToolBarId));
    ASSERT_EQ(f.tools.GetCount(), 4);
    struct Row {
        UINT id;
        UINT style;
        int image;
    } rows[] = {
        { ID_CMD_VIEW, TBBS_BUTTON, 0 },
        { ID_SEPARATOR, TBBS_SEPARATOR, 8 },
        { ID_CMD_FRAME, TBBS_BUTTON, 1 },
        { ID_CMD_ENABLED, TBBS_BUTTON, 2 },
    };
    for (int i = 0; i < 4; ++i) {
        UINT id, style;
        int image;
        f.tools.GetButtonInfo(i, id, style, image);
        EXPECT_EQ(id, rows[i].id) << i;
        EXPECT_EQ(f.tools.GetItemID(i), rows[i].id) << i;
        // The low byte is the button's style; the state, such as disabled or checked, lies in the
        // high word and is left out here.
        EXPECT_EQ(style & 0xFF, rows[i].style) << i;
        EXPECT_EQ(image, rows[i].image) << i;
    }
    EXPECT_EQ(f.tools.CommandToIndex(ID_CMD_FRAME), 2);
    // Flat and transparent are the control's own styles; the bar style stays.
    DWORD barStyle = f.tools.GetBarStyle();
    f.tools.ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
    EXPECT_EQ(f.tools.GetStyle() & (TBSTYLE_FLAT | TBSTYLE_TRANSPARENT), (DWORD)(TBSTYLE_FLAT | TBSTYLE_TRANSPARENT));
    EXPECT_EQ(f.tools.GetBarStyle(), barStyle);
    // The failed load has to leave the loaded buttons in place, as the size check below still uses
    // button 0.
    EXPECT_FALSE(f.tools.LoadToolBar(12345));   // no such resource
    // Images 16 x 15, buttons 7 pixels larger.
    CRect r;
    f.tools.GetItemRect(0, &r);
    // 16 + 7 is 23 across and 15 + 7 is 22 down; the layout cases below count in these sizes.
    EXPECT_EQ(r.Size(), CSize(23, 22));
}

// Sets all the texts before reading any, so a text that overwrote another button's would be
// noticed. Index 9 is past the last button and is refused.
TEST(ToolBar, ButtonTextsAreKept)
{
    CBarsFrame& f = Frame();
    ASSERT_TRUE(f.tools.LoadToolBar(kToolBarId));
    struct Row {
        int index;
        const char* text;
    } rows[] = { { 0, "View" }, { 2, "Frame" }, { 3, "Enabled" } };
    for (const Row& row : rows)
        EXPECT_TRUE(f.tools.SetButtonText(row.index, row.text));
    for (const Row& row : rows)
        EXPECT_STREQ(f.tools.GetButtonText(row.index), row.text);
    EXPECT_FALSE(f.tools.SetButtonText(9, "none"));
}

TEST(ToolBar, ButtonsFollowTheUpdateHandlers)
{
    CBarsFrame& f = Frame();
    ASSERT_TRUE(f.tools.LoadToolBar(kToolBarId));
    // Called directly because this bar is hidden and the idle message is meant for visible ones.
    // TRUE disables commands that nothing handles.
    f.tools.OnUpdateCmdUI(&f, TRUE);
    struct Row {
        int index;
        bool disabled, checked;
    } rows[] = {
        { 0, true, false },    // no handler at all
        { 2, false, true },    // checked by its update handler
        { 3, false, false },   // a command handler only
    };
    for (const Row& row : rows) {
        // State bits such as disabled and checked come back together with the style, so each is
        // tested by its own mask.
        UINT style = f.tools.GetButtonStyle(row.index);
        EXPECT_EQ((style & TBBS_DISABLED) != 0, row.disabled) << row.index;
        EXPECT_EQ((style & TBBS_CHECKED) != 0, row.checked) << row.index;
    }
}

// A command's string holds two parts with a line break between them: the first goes to the status
// bar as fly-by help, the second into the tooltip. A command without a string gives an empty tip,
// not a null one, and clears the help text.
TEST(ToolBar, TooltipIsTheSecondPartOfTheCommandString)
{
    CBarsFrame& f = Frame();
    ASSERT_TRUE(f.tools.LoadToolBar(kToolBarId));
    struct Row {
        UINT id;
        const char* tip;
        const char* flyBy;
    } rows[] = {
        { ID_CMD_FRAME, "Frame command", "Runs the frame's command" },
        { ID_CMD_ENABLED, "Enabled tip", "Enabled command" },
        { ID_CMD_NOBODY, "", "" },   // no string at all
    };
    for (const Row& row : rows) {
        // Starts zeroed, so a text pointer that is not null afterwards was set by the bar.
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = f.m_hWnd;
        info.hdr.idFrom = row.id;
        info.hdr.code = TTN_NEEDTEXTA;
        // Sent straight to the bar as the tooltip's request for text would be, so no tip has to
        // appear on the screen.
        f.tools.SendMessage(WM_NOTIFY, row.id, (LPARAM)&info);
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_STREQ(info.lpszText, row.tip);
        EXPECT_EQ(PaneText(f.status, 0), row.flyBy);
    }
}

// The bar is created without CBRS_TOOLTIPS and gets the style after its buttons are loaded, so
// setting the style has to register buttons that already exist.
TEST(ToolBar, TooltipsAddedThroughTheBarStyleShowAndTakenAwayDoNot)
{
    CBarsFrame& f = Frame();
    CToolBar late;
    ASSERT_TRUE(late.Create(&f, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE8F0));
    ASSERT_TRUE(late.LoadToolBar(kToolBarId));
    const auto tipOf = [&](UINT id) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = f.m_hWnd;
        info.hdr.idFrom = id;
        info.hdr.code = TTN_NEEDTEXTA;
        late.SendMessage(WM_NOTIFY, id, (LPARAM)&info);
        // Unanswered requests leave the pointer null; they count as an empty tip here.
        return std::string(info.lpszText ? info.lpszText : "");
    };
    f.status.SetWindowText("Ready");
    EXPECT_EQ(tipOf(ID_CMD_FRAME), "") << "a bar without CBRS_TOOLTIPS shows no tip";
    // A bar without the tooltip style has to leave the help text alone as well.
    EXPECT_EQ(PaneText(f.status, 0), "Ready");

    late.SetBarStyle(late.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    const HWND tooltip = (HWND)late.SendMessage(TB_GETTOOLTIPS);
    ASSERT_NE(tooltip, nullptr) << "the buttons have no tooltip";
    // At least three, one for each button; whether the separator is counted too doesn't matter.
    EXPECT_GE(::SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 3) << "not every button is a tool of the tooltip";
    EXPECT_EQ(tipOf(ID_CMD_FRAME), "Frame command");
    EXPECT_EQ(PaneText(f.status, 0), "Runs the frame's command") << "no fly-by text";

    // With both bits gone the same request gives no text again, so the style is looked at when a
    // tip is asked for.
    late.SetBarStyle(late.GetBarStyle() & ~(CBRS_TOOLTIPS | CBRS_FLYBY));
    EXPECT_EQ(tipOf(ID_CMD_FRAME), "");
    // The bar is local to this case: its window has to go before the object does, and the new
    // layout gives its space back to the shared frame.
    late.DestroyWindow();
    f.RecalcLayout();
}

TEST(ToolBar, LaysOutInARow)
{
    CBarsFrame& f = Frame();
    ASSERT_TRUE(f.tools.LoadToolBar(kToolBarId));
    // Docked without LM_STRETCH, the size is what the buttons need: at least 3 * 23 + 8 = 77
    // across, and less than 44 high, which rules out a second row.
    CSize horz = f.tools.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    // Three buttons and a separator side by side.
    EXPECT_GE(horz.cx, 3 * 23 + 8);
    EXPECT_LT(horz.cy, 2 * 22);
}

// Docked on the left or right the buttons form a column; floating, rows
// no wider than asked.
TEST(ToolBar, WrapsIntoAColumnOrRows)
{
    CBarsFrame& f = Frame();
    ASSERT_TRUE(f.tools.LoadToolBar(kToolBarId));
    // Without LM_HORZ the three buttons stand one below the other: at least 66 high and less than
    // 46 wide, so no two of them share a row.
    CSize vert = f.tools.CalcDynamicLayout(-1, LM_VERTDOCK);
    EXPECT_GE(vert.cy, 3 * 22);
    EXPECT_LT(vert.cx, 2 * 23);
    // Floating two buttons wide: two rows.
    CSize floating = f.tools.CalcDynamicLayout(2 * 23 + 8, LM_HORZ | LM_COMMIT);
    // The request is for 2 * 23 + 8 = 54, less than the 77 of a single row, so the buttons have to
    // wrap. The result may be up to 8 pixels wider than asked.
    EXPECT_GE(floating.cy, 2 * 22);
    EXPECT_LE(floating.cx, 2 * 23 + 8 + 8);
    // LM_COMMIT stores the requested width, 54, and not the resulting one. LM_MRUWIDTH then
    // ignores the length of 0 and lays the bar out with the stored width again.
    EXPECT_EQ(f.tools.m_nMRUWidth, (UINT)(2 * 23 + 8));
    EXPECT_EQ(f.tools.CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH), floating);
}

// A frame whose tool bar docks at the top: a click on a button is the
// button's, a click beside the buttons grabs the bar.
class CDockedToolsFrame : public CFrameWnd {
public:
    CToolBar tools;
    // Counts the commands that arrive, so that a click sent twice or swallowed shows up.
    int commands = 0;
    void OnEnabled() { ++commands; }
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!tools.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) || !tools.LoadToolBar(kToolBarId))
            return -1;
        // Both sides have to allow docking before DockControlBar is called: the bar for itself,
        // and the frame because this creates the dock bars, among them the top one named there.
        tools.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDockedToolsFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_CMD_ENABLED, OnEnabled)
END_MESSAGE_MAP()

void PumpMessages()
{
    MSG msg;
    // Handles what is waiting and returns when the queue is empty; it doesn't wait for more.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A press and release at the point, as the mouse gives them: the release
// waits in the queue for whoever tracks the press.
void ClickAt(CWnd& wnd, CPoint point, bool twice)
{
    // Posted before the press is sent. A press can start a loop that doesn't return until it gets
    // the release, so one posted afterwards would come too late.
    wnd.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    wnd.SendMessage(twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    PumpMessages();
}

// First checks what lies under three points, then clicks there. A button sends its command once
// even for a double-click, while a double-click outside the buttons makes the bar float.
TEST(ToolBar, DockedButtonClickSendsItsCommandAndBesideTheButtonsGrabsTheBar)
{
    TestApp();
    // The frame deletes itself when its window goes.
    auto* frame = new CDockedToolsFrame;
    CDockedToolsFrame& f = *frame;
    ASSERT_TRUE(f.Create(nullptr, "Docked tools", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 460, 360)));
    f.ShowWindow(SW_SHOWNA);
    f.RecalcLayout();
    PumpMessages();
    ASSERT_FALSE(f.tools.IsFloating());
    CRect button, separator, last;
    // Index 3 is the button for ID_CMD_ENABLED, whose handler counts; index 1 is the separator.
    f.tools.GetItemRect(3, &button);
    f.tools.GetItemRect(1, &separator);
    CRect client;
    f.tools.GetClientRect(&client);
    // The control's margin below the buttons.
    ASSERT_LT(button.bottom, client.bottom);
    // The hit test gives the button's index, and -1 for the separator, which therefore counts as
    // part of the bar.
    EXPECT_EQ(f.tools.OnToolHitTest(button.CenterPoint(), nullptr), 3);
    EXPECT_EQ(f.tools.OnToolHitTest(separator.CenterPoint(), nullptr), -1);
    // Straight below the button, on the last pixel row of the client area, which the check above
    // has shown to lie outside the button.
    const CPoint beside(button.CenterPoint().x, client.bottom - 1);
    EXPECT_EQ(f.tools.OnToolHitTest(beside, nullptr), -1);
    struct Row {
        const char* what;
        CPoint point;
        bool twice;
        int commands;
        bool floating;
    } rows[] = {
        { "click on the button", button.CenterPoint(), false, 1, false },
        { "double-click on the button", button.CenterPoint(), true, 1, false },
        { "click on the separator", separator.CenterPoint(), false, 0, false },
        { "double-click beside the buttons", beside, true, 0, true },
    };
    for (const Row& row : rows) {
        // Counted afresh for each row, so the expected numbers don't add up.
        f.commands = 0;
        ClickAt(f.tools, row.point, row.twice);
        EXPECT_EQ(f.commands, row.commands) << row.what;
        EXPECT_EQ(!!f.tools.IsFloating(), row.floating) << row.what;
        // The last row leaves the bar floating; docking it again gives any row added after it the
        // same start.
        if (f.tools.IsFloating()) {
            f.DockControlBar(&f.tools, AFX_IDW_DOCKBAR_TOP);
            f.RecalcLayout();
            PumpMessages();
        }
    }
    f.DestroyWindow();
}

// Buttons with texts, as wide as their widest, in a dynamic bar.
void GiveButtonsTexts(CToolBar& tools)
{
    // One text for each item by index, with an empty one for the separator, so the bar may have no
    // more than four items.
    const char* const texts[] = { "View things", "", "Frame", "Enabled command" };
    for (int i = 0; i < tools.GetCount(); ++i) {
        if (!(tools.GetButtonStyle(i) & TBBS_SEPARATOR))
            tools.SetButtonText(i, texts[i]);
    }
    // Limits the texts to one line, which has to happen before the buttons are measured below.
    tools.SendMessage(TB_SETMAXTEXTROWS, 1);
    CSize largest(0, 0);
    for (int i = 0; i < tools.GetCount(); ++i) {
        CRect r;
        tools.GetItemRect(i, &r);
        if (!(tools.GetButtonStyle(i) & TBBS_SEPARATOR))
            largest = CSize(std::max<LONG>(largest.cx, r.Width()), std::max<LONG>(largest.cy, r.Height()));
    }
    // Gives all the buttons the size of the largest, so no text is cut off and the row's length
    // follows from one width. The separator was left out of the measuring.
    tools.SetSizes(largest, CSize(16, 15));
    // CBRS_SIZE_DYNAMIC lets the floating bar wrap when its frame is resized.
    tools.SetBarStyle(tools.GetBarStyle() | CBRS_SIZE_DYNAMIC);
}

// The size of a window's client area, and of the window.
CSize ClientSize(CWnd& wnd)
{
    // Used to compare the floating frame's inside with the bar's outside; equal sizes mean that
    // nothing is cut off and no gap is left.
    CRect r;
    wnd.GetClientRect(&r);
    return r.Size();
}

// Drags the floating frame's right border by dx, as the mouse does.
void DragRightBorder(CFrameWnd& mini, CWnd& bar, int dx)
{
    CRect rectBar;
    bar.GetWindowRect(&rectBar);
    // Screen coordinates, as a press on the frame's border reports them. The end point is
    // converted to the bar's client area, because the mouse messages posted to the bar are read
    // that way.
    const CPoint start(rectBar.right, rectBar.CenterPoint().y);
    CPoint end(start.x + dx, start.y);
    bar.ScreenToClient(&end);
    // The move and the release wait in the queue before the press is sent, as resizing runs its
    // own loop inside that call and takes them from there.
    bar.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(end.x, end.y));
    bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
    mini.SendMessage(WM_NCLBUTTONDOWN, (WPARAM)HTRIGHT, MAKELPARAM(start.x, start.y));
    PumpMessages();
}

// Dragged off its dock, a tool bar floats in one row as long as it was
// docked, in a frame that holds it all; its frame's border then wraps it
// into rows and back.
TEST(ToolBar, FloatedKeepsItsDockedLengthAndResizesBothWays)
{
    TestApp();
    auto* frame = new CDockedToolsFrame;
    CDockedToolsFrame& f = *frame;
    // 600 pixels wide, so the buttons with their texts fit into one docked row.
    ASSERT_TRUE(f.Create(nullptr, "Docked tools", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 660, 460)));
    // Done before the first layout, so the docked size measured below already includes the texts.
    GiveButtonsTexts(f.tools);
    f.ShowWindow(SW_SHOWNA);
    f.RecalcLayout();
    PumpMessages();
    CRect docked;
    f.tools.GetWindowRect(&docked);
    CRect client, last;
    f.tools.GetClientRect(&client);
    f.tools.GetItemRect(f.tools.GetCount() - 1, &last);
    // Just right of the last button and near the bottom edge: a point that belongs to the bar and
    // not to a button.
    const CPoint beside(last.right + 2, client.bottom - 1);
    ASSERT_EQ(f.tools.OnToolHitTest(beside, nullptr), -1);
    // Moves to 150 pixels below the bar's top, well clear of the dock, and then releases. Both are
    // queued first because StartDrag doesn't return before the drag has ended.
    f.tools.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(beside.x + 20, 150));
    f.tools.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(beside.x + 20, 150));
    CPoint start = beside;
    f.tools.ClientToScreen(&start);
    // Expects screen coordinates, hence the conversion above.
    f.tools.m_pDockContext->StartDrag(start);
    ASSERT_TRUE(f.tools.IsFloating());
    // Once it floats, the bar's parent frame is the small floating frame and no longer f.
    CFrameWnd* mini = f.tools.GetParentFrame();
    ASSERT_NE(mini, nullptr);

    CRect floating;
    f.tools.GetWindowRect(&floating);
    EXPECT_EQ(floating.Size(), docked.Size()) << "one row, as long as it was docked";
    EXPECT_EQ(ClientSize(*mini), floating.Size()) << "the floating frame holds the whole bar";

    // Narrower: the buttons wrap into rows, the frame grows in height.
    DragRightBorder(*mini, f.tools, -docked.Width() / 2);
    CRect narrow;
    // Half the docked width can't hold one row, so the bar becomes narrower and higher, and the
    // frame has to follow it exactly.
    f.tools.GetWindowRect(&narrow);
    EXPECT_LT(narrow.Width(), docked.Width());
    EXPECT_GT(narrow.Height(), docked.Height());
    EXPECT_EQ(ClientSize(*mini), narrow.Size());
    // Wider again: one row.
    DragRightBorder(*mini, f.tools, docked.Width());
    CRect wide;
    // The border was pulled farther than a single row needs, yet the bar stops at its docked size
    // and the frame closes up around it.
    f.tools.GetWindowRect(&wide);
    EXPECT_EQ(wide.Size(), docked.Size());
    EXPECT_EQ(ClientSize(*mini), wide.Size());
    f.DestroyWindow();
}

// A frame whose tool bar shows tooltips and whose panel has a tooltip of its
// own, as a bar's buttons do.
class CTipsFrame : public CFrameWnd {
public:
    CToolBar tools;
    CWnd panel;
    // Made and filled by the frame itself, so it covers tooltips that do not belong to a tool bar.
    CToolTipCtrl panelTip;
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!tools.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, AFX_IDW_TOOLBAR) ||
            !tools.LoadToolBar(kToolBarId))
            return -1;
        if (!panel.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 60, 110, 110), this, 100))
            return -1;
        // With this style the tip shows even when the frame is not the active window.
        if (!panelTip.Create(&panel, TTS_ALWAYSTIP))
            return -1;
        // The tool covers the panel's whole client area, so a pointer anywhere on it counts.
        CRect client;
        panel.GetClientRect(&client);
        panelTip.AddTool(&panel, "Panel tip", &client, 1);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTipsFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// Looked at once the tips' delay has passed, while the menu is open.
struct MenuWatch {
    // The tooltip windows to look at; shown receives those found visible.
    std::vector<HWND> tips;
    bool menuSeen = false;
    std::vector<HWND> shown;
};
// Global because a timer callback gets no pointer from the caller through which to reach the
// test's data.
MenuWatch g_menuWatch;

VOID CALLBACK LookAtTheTipsThenEndTheMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    // "#32768" is the window class of menus. If none is up, an empty list of shown tips would
    // prove nothing.
    g_menuWatch.menuSeen = ::FindWindowA("#32768", nullptr) != nullptr;
    for (HWND tip : g_menuWatch.tips) {
        if (::IsWindowVisible(tip))
            g_menuWatch.shown.push_back(tip);
    }
    ::EndMenu();
}

bool WaitForTip(HWND tip, bool visible, DWORD ms)
{
    // Polls while handling messages, since a tooltip needs its timer messages to appear or go. The
    // unsigned difference stays right when the tick count wraps.
    for (const DWORD begin = ::GetTickCount(); (::IsWindowVisible(tip) != FALSE) != visible;) {
        if (::GetTickCount() - begin > ms)
            return false;
        PumpMessages();
        ::Sleep(10);
    }
    return true;
}

// The menu's own loop hands a tooltip nothing that would end a tip: no tip
// of the frame's windows may show over a menu, neither one already up nor
// one whose delay runs out while the menu is open, whoever owns the menu and
// whether or not it tells its owner of its loop.
TEST(ToolBar, NoTooltipShowsWhileAMenuIsOpen)
{
    // For both tooltips in turn, has a tip either up or on its way when a menu opens, looks from a
    // timer while the menu runs its loop, and then makes sure that tips still work afterwards.
    TestApp();
    auto* frame = new CTipsFrame;   // deletes itself with its window
    CTipsFrame& f = *frame;
    ASSERT_TRUE(f.Create(nullptr, "Tips", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 460, 360)));
    f.ShowWindow(SW_SHOW);
    ::SetWindowPos(f.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The frame is made active and topmost here, unlike in the other cases, so that other windows
    // don't get in the way of the pointer or the tips.
    f.SetForegroundWindow();
    f.RecalcLayout();
    PumpMessages();
    const HWND toolsTip = (HWND)f.tools.SendMessage(TB_GETTOOLTIPS);
    ASSERT_NE(toolsTip, nullptr);
    // A short delay keeps the test quick; the long showing time set with it keeps a tip from
    // ending by itself before it is looked at.
    const UINT initialMs = 50;
    for (HWND tip : { toolsTip, f.panelTip.m_hWnd }) {
        ::SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, initialMs);
        ::SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    }
    CRect button;
    f.tools.GetItemRect(f.tools.CommandToIndex(ID_CMD_FRAME), &button);
    CRect panel;
    f.panel.GetClientRect(&panel);

    // The pointer comes onto the tool: the window relays it to its tooltip
    // (the tool bar itself, the panel through its tooltip).
    const auto pointAt = [&](bool onToolBar) {
        CWnd& wnd = onToolBar ? static_cast<CWnd&>(f.tools) : f.panel;
        const CPoint at = onToolBar ? button.CenterPoint() : panel.CenterPoint();
        // The real pointer is moved as well as the message sent, because a tooltip checks where
        // the pointer is before it shows.
        CPoint screen = at;
        wnd.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        // The position is in client coordinates in lParam and in screen coordinates in the last
        // member, as in a message taken from the queue.
        MSG move{ wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), ::GetTickCount(), { screen.x, screen.y } };
        if (onToolBar)
            f.tools.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        else
            f.panelTip.RelayEvent(&move);
    };
    // Who opens the menu, and whether that window is told of it. The last one uses TPM_NONOTIFY,
    // so hiding tips can't depend on menu messages to the owner.
    enum Owner { kFrameNotified, kPanelNotified, kPanelNotNotified };
    struct Row {
        const char* label;
        bool onToolBar;
        bool tipUpFirst;   // else its delay runs out while the menu is open
        Owner owner;
    } rows[] = {
        { "tool bar's tip up, frame's menu", true, true, kFrameNotified },
        { "tool bar's tip coming, frame's menu", true, false, kFrameNotified },
        { "tool bar's tip up, panel's menu", true, true, kPanelNotified },
        { "tool bar's tip coming, panel's silent menu", true, false, kPanelNotNotified },
        { "panel's tip up, panel's silent menu", false, true, kPanelNotNotified },
        { "panel's tip coming, panel's menu", false, false, kPanelNotified },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const HWND tip = row.onToolBar ? toolsTip : f.panelTip.m_hWnd;
        pointAt(row.onToolBar);
        // For the other rows the menu opens right away, inside the 50 milliseconds of the tip's
        // delay.
        if (row.tipUpFirst) {
            ASSERT_TRUE(WaitForTip(tip, true, 5000)) << "the tip never came up before the menu";
        }
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, ID_CMD_ENABLED, "Enabled");
        // Replaced for each row before the timer is set, so nothing found earlier is counted
        // again.
        g_menuWatch = MenuWatch{ { toolsTip, f.panelTip.m_hWnd }, false, {} };
        // Fires after 50 + 700 = 750 milliseconds, long after a tip's delay has run out. The
        // menu's loop dispatches it, and the callback closes the menu so that TrackPopupMenu
        // returns.
        ASSERT_NE(::SetTimer(nullptr, 0, initialMs + 700, LookAtTheTipsThenEndTheMenu), 0u);
        // The menu lies away from both tools.
        CPoint corner(300, 220);
        f.ClientToScreen(&corner);
        if (row.owner == kFrameNotified)
            ::TrackPopupMenu(menu.m_hMenu, TPM_LEFTALIGN, corner.x, corner.y, 0, f.m_hWnd, nullptr);
        else if (row.owner == kPanelNotified)
            ::TrackPopupMenu(menu.m_hMenu, TPM_LEFTALIGN, corner.x, corner.y, 0, f.panel.m_hWnd, nullptr);
        else
            menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_NONOTIFY | TPM_RETURNCMD, corner.x, corner.y, &f.panel);
        EXPECT_TRUE(g_menuWatch.menuSeen);
        EXPECT_TRUE(g_menuWatch.shown.empty()) << "a tip showed over the menu";
        menu.DestroyMenu();
        PumpMessages();
        // Puts away what may still be up, so the wait below sees a tip that came up anew.
        for (HWND t : g_menuWatch.tips)
            ::SendMessageA(t, TTM_POP, 0, 0);

        // Once the menu is gone the tip comes up again.
        pointAt(row.onToolBar);
        EXPECT_TRUE(WaitForTip(tip, true, 5000)) << "the tip no longer shows after the menu";
        ::SendMessageA(tip, TTM_POP, 0, 0);
        ::SetCursorPos(0, 0);
        // With the pointer in the corner of the screen and the messages handled, the next row
        // starts without a tip.
        PumpMessages();
    }
    f.DestroyWindow();
}

TEST(DialogBar, ControlNotificationsReachTheFrame)
{
    CBarsFrame& f = Frame();
    // The shared frame has noted earlier slider paints, and the order below has to start from
    // nothing.
    f.notified.clear();
    CWnd* button = f.dialogBar.GetDlgItem(kBarButton);
    CWnd* combo = f.dialogBar.GetDlgItem(IDC_COMBO);
    CWnd* slider = f.dialogBar.GetDlgItem(IDC_SLIDER);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(slider, nullptr);
    // Goes the whole way of a real click: the button tells the dialog bar, and from there the
    // command reaches the frame.
    button->SendMessage(BM_CLICK);
    // A selection by the user: the list tells its parent.
    f.dialogBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO, CBN_SELCHANGE), (LPARAM)combo->m_hWnd);
    // Painting makes the slider send its custom-draw notification before this call returns, so it
    // comes third. Further entries from more painting are allowed.
    slider->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_GE(f.notified.size(), 3u);
    EXPECT_EQ(f.notified[0], "button");
    EXPECT_EQ(f.notified[1], "combo");
    EXPECT_EQ(f.notified[2], "slider");
    EXPECT_EQ(f.dialogBar.GetDlgCtrlID(), 103);
    // WS_VISIBLE, passed along with these bits at creation, is not part of the bar style.
    EXPECT_EQ(f.dialogBar.GetBarStyle(), (DWORD)(CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY));
}

// Runs the idle update with the request to disable what nothing handles, and checks two controls
// that have to stay usable: a button with a handler, and a control that is no button and so is
// left alone.
TEST(DialogBar, ButtonsWithoutHandlerAreDisabledAtIdle)
{
    CBarsFrame& f = Frame();
    f.dialogBar.OnUpdateCmdUI(&f, TRUE);
    EXPECT_TRUE(f.dialogBar.GetDlgItem(kBarButton)->IsWindowEnabled());   // the frame handles it
    EXPECT_TRUE(f.dialogBar.GetDlgItem(IDC_SLIDER)->IsWindowEnabled());   // not a push button
}

} // namespace
