// Control bars in a frame: the layout rectangles the frame gives them, the
// sizes it asks for, update-UI of the status bar's panes, fly-by help and
// the borders the bars draw.
#include "test_app.h"
#include "test_resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bar of fixed thickness that records what the layout asked of it.
class CRecordingBar : public CControlBar {
public:
    // The thickness is the bar's height when it lies along the top and its width when it stands at
    // the left.
    explicit CRecordingBar(int thickness) : m_thickness(thickness) {}
    struct Call {
        int length;
        DWORD mode;
        bool operator==(const Call& o) const { return length == o.length && mode == o.mode; }
    };
    std::vector<Call> calls;
    int updates = 0;

    // Splits the style in two: the CBRS bits go to m_dwStyle, the rest to the window. Left in the
    // window style, they would be taken for window styles that use the same bits.
    BOOL Create(CWnd* parent, DWORD style, UINT id)
    {
        m_dwStyle = style & CBRS_ALL;
        return CWnd::Create(nullptr, nullptr, style & ~CBRS_ALL, CRect(0, 0, 0, 0), parent, id);
    }
    // Notes the request and lets the base class answer it, which comes back to CalcFixedLayout
    // below for the size.
    CSize CalcDynamicLayout(int nLength, DWORD nMode) noexcept override
    {
        calls.push_back({ nLength, nMode });
        return CControlBar::CalcDynamicLayout(nLength, nMode);
    }
    // Keeps the base class's length for a stretched bar and sets the other direction. The top bar
    // of 30 gets cy = 30, the left bar of 40 gets cx = 40; unstretched, the length is 50.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept override
    {
        CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
        (bHorz ? size.cy : size.cx) = m_thickness;
        if (!bStretch)
            (bHorz ? size.cx : size.cy) = 50;
        return size;
    }
    // Counts the update requests in place of handling them.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) noexcept override { ++updates; }

private:
    int m_thickness;
};

// The separator is the message pane; the other three ids are also those of the strings shown in
// their panes.
const UINT kIndicators[] = { ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL };

// The harness: a frame with a status bar and two recording bars, top and left.
class CBarsFrame : public CFrameWnd {
public:
    CStatusBar status;
    CRecordingBar top{ 30 };
    CRecordingBar left{ 40 };
    // Creation order matters here, as it becomes the z order in which the layout hands out space.
    // Returning -1 makes the frame's creation fail.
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
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// One frame for all cases: each top-level window is slow to create and destroy.
CBarsFrame& Frame()
{
    // Built at the first call and kept to the end of the process. TestApp comes first so that the
    // application exists before any window. Since the cases share this frame, one that changes it
    // has to put it back.
    static CBarsFrame* frame = [] {
        TestApp();
        auto* f = new CBarsFrame;
        f->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 440, 340));
        // Shows the frame without activating it.
        f->ShowWindow(SW_SHOWNA);
        f->UpdateWindow();
        return f;
    }();
    return *frame;
}

// A child's rectangle in its parent's client coordinates; the mapping treats the rectangle as two
// points, its corners.
CRect ChildRect(CWnd& parent, HWND hWnd)
{
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ::MapWindowPoints(nullptr, parent.m_hWnd, (LPPOINT)&r, 2);
    return r;
}

std::string PaneText(CStatusBar& bar, int index)
{
    return (const char*)bar.GetPaneText(index);
}

// Checks what creation leaves behind: the CBRS bits in the bar alone, and the links between bar
// and frame.
TEST(ControlBars, BarStyleIsKeptApartFromTheWindowStyle)
{
    CBarsFrame& f = Frame();
    EXPECT_EQ(f.top.GetBarStyle(), (DWORD)CBRS_TOP);
    EXPECT_EQ(f.top.GetStyle() & CBRS_ALL, 0u);
    EXPECT_EQ(f.status.GetBarStyle(), (DWORD)CBRS_BOTTOM);
    EXPECT_EQ(f.status.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    EXPECT_EQ(f.top.m_pDockSite, &f);
    // The bars are members of the frame, so deleting them with their windows would free memory
    // that was not allocated separately.
    EXPECT_FALSE(f.top.m_bAutoDelete);
    EXPECT_FALSE(f.top.IsFloating());
    EXPECT_EQ(f.top.GetDockingFrame(), &f);
    // The frame knows its bars, and a bar's commands go to the frame.
    EXPECT_NE(f.m_listControlBars.Find(&f.top), nullptr);
    EXPECT_NE(f.m_listControlBars.Find(&f.status), nullptr);
    EXPECT_EQ(f.top.GetOwner(), &f);
}

TEST(ControlBars, FrameLayoutGivesEachBarItsSide)
{
    CBarsFrame& f = Frame();
    // Creating the frame and earlier cases have already laid it out; clearing leaves the calls of
    // one layout to compare.
    f.top.calls.clear();
    f.left.calls.clear();
    f.RecalcLayout();
    CRect client;
    f.GetClientRect(&client);
    // The height depends on the font, so it is asked for instead of written down; the check below
    // rules out a collapsed bar.
    int cyStatus = f.status.CalcFixedLayout(TRUE, TRUE).cy;
    ASSERT_GT(cyStatus, 10);
    struct Row {
        const char* name;
        HWND hWnd;
        CRect expected;
    } rows[] = {
        // Children are laid out in z order: the status bar first (made first), then top, then left.
        { "status", f.status.m_hWnd, CRect(0, client.bottom - cyStatus, client.right, client.bottom) },
        { "top", f.top.m_hWnd, CRect(0, 0, client.right, 30) },
        { "left", f.left.m_hWnd, CRect(0, 30, 40, client.bottom - cyStatus) },
    };
    for (const Row& row : rows)
        EXPECT_EQ(ChildRect(f, row.hWnd), row.expected) << row.name;

    using Call = CRecordingBar::Call;
    // One request for each bar, with -1 for no particular length. The left bar's mode lacks
    // LM_HORZ because it stands upright.
    EXPECT_EQ(f.top.calls, (std::vector<Call>{ { -1, LM_STRETCH | LM_HORZ | LM_HORZDOCK } }));
    EXPECT_EQ(f.left.calls, (std::vector<Call>{ { -1, LM_STRETCH | LM_VERTDOCK } }));
}

// DelayShow notes the wish, and the layout carries it out. In between, IsVisible already gives the
// new state while the window style still has the old one.
TEST(ControlBars, DelayedHideTakesEffectAtTheNextLayout)
{
    CBarsFrame& f = Frame();
    f.top.DelayShow(FALSE);
    EXPECT_TRUE(f.top.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(f.top.IsVisible());
    f.RecalcLayout();
    EXPECT_FALSE(f.top.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(ChildRect(f, f.left.m_hWnd).top, 0);   // the left bar moved up

    // Shows the bar again, both to test the other direction and to give later cases the frame they
    // expect.
    f.top.DelayShow(TRUE);
    f.RecalcLayout();
    EXPECT_TRUE(f.top.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(ChildRect(f, f.left.m_hWnd).top, 30);
}

TEST(ControlBars, IdleTimeUpdatesVisibleBars)
{
    CBarsFrame& f = Frame();
    // Compared with the count before, since messages handled earlier may have raised it already.
    int before = f.top.updates;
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
    for (const Row& row : rows) {
        EXPECT_EQ(f.status.GetItemID(row.index), row.id);
        EXPECT_EQ(f.status.CommandToIndex(row.id), row.index);
    }
    // An id that no pane has gives -1.
    EXPECT_EQ(f.status.CommandToIndex(12345), -1);
    // The message pane stretches; the indicators sit at the right end.
    CRect client, last, first;
    f.status.GetClientRect(&client);
    f.status.GetItemRect(3, &last);
    f.status.GetItemRect(0, &first);
    EXPECT_GE(last.right, client.right - 2);
    EXPECT_GT(first.Width(), client.Width() / 2);
    // With four panes the last index is 3, so 4 is refused.
    EXPECT_FALSE(f.status.SetPaneText(4, "out of range"));
}

// Sets the keyboard table of this thread, sends the idle message and reads what the control shows.
// An indicator whose key is off shows an empty text.
TEST(StatusBar, LockPanesFollowTheKeyboardState)
{
    CBarsFrame& f = Frame();
    BYTE keys[256];
    ASSERT_TRUE(::GetKeyboardState(keys));
    struct Row {
        bool caps, num, scroll;
    } rows[] = { { true, false, false }, { false, true, true }, { false, false, false } };
    for (const Row& row : rows) {
        // The low bit of a key's byte is its toggle state; the high bit, pressed, stays clear.
        keys[VK_CAPITAL] = row.caps ? 1 : 0;
        keys[VK_NUMLOCK] = row.num ? 1 : 0;
        keys[VK_SCROLL] = row.scroll ? 1 : 0;
        ASSERT_TRUE(::SetKeyboardState(keys));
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

// Setting and reading the window's text work on pane 0, as the calls through the bar and the
// control itself both show.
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
    // The bar keeps this text even while Caps Lock is off and the control shows the pane empty.
    EXPECT_EQ(PaneText(f.status, 1), "CAP");   // the other panes keep their texts
}

TEST(StatusBar, MenuSelectionShowsFlyByHelpThenReady)
{
    CBarsFrame& f = Frame();
    // Plays the selection of a menu item by its command id, whose string becomes the help text.
    f.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_CMD_VIEW, MF_STRING), (LPARAM)::CreateMenu());
    EXPECT_EQ(PaneText(f.status, 0), "Runs the view's command");
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu was closed.
    f.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(PaneText(f.status, 0), "Ready");
}

TEST(ControlBars, BordersAreDrawnOnTheirSides)
{
    CBarsFrame& f = Frame();
    // Paints at once, so that the pixels read below are current and not waiting for a paint
    // message.
    f.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The status bar (CBRS_BORDER_TOP): a shadow line on top, none at the bottom.
    HDC hDC = ::GetWindowDC(f.status.m_hWnd);
    CRect r;
    f.status.GetWindowRect(&r);
    // A window DC counts from the window's own corner, border included, so row 0 is the border
    // line and row 1 lies just below it.
    COLORREF top = ::GetPixel(hDC, r.Width() / 2, 0);
    COLORREF below = ::GetPixel(hDC, r.Width() / 2, 1);
    ::ReleaseDC(f.status.m_hWnd, hDC);
    EXPECT_EQ(top, ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_NE(below, ::GetSysColor(COLOR_BTNSHADOW));
}

} // namespace
