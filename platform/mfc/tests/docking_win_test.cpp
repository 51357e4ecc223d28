// Docking: bars in the four dock bars of a frame, rows that wrap, dragging
// with the mouse to another side or to a floating frame, Esc and Ctrl during
// the drag, double-click toggling, and showing and hiding.
#include "test_app_win.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bar of fixed size (along x across when horizontal) that records the
// sizes it was asked for.
class CSizedBar : public CControlBar {
public:
    CSizedBar(int along, int across) : m_along(along), m_across(across) {}
    struct Call {
        int length;
        DWORD mode;
        bool operator==(const Call& o) const { return length == o.length && mode == o.mode; }
    };
    std::vector<Call> calls;
    int m_along, m_across;

    BOOL Create(CWnd* parent, UINT id)
    {
        m_dwStyle = CBRS_TOP;
        return CWnd::Create(nullptr, "Sized bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
    }
    CSize CalcDynamicLayout(int nLength, DWORD nMode) noexcept override
    {
        calls.push_back({ nLength, nMode });
        return CControlBar::CalcDynamicLayout(nLength, nMode);
    }
    CSize CalcFixedLayout(BOOL, BOOL bHorz) noexcept override
    {
        return bHorz ? CSize(m_along, m_across) : CSize(m_across, m_along);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) noexcept override {}
};

class CDockFrame : public CFrameWnd {
public:
    CSizedBar a{ 150, 30 };
    CSizedBar b{ 150, 30 };
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!a.Create(this, 0xE810) || !b.Create(this, 0xE811))
            return -1;
        a.EnableDocking(CBRS_ALIGN_ANY);
        b.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        EnableDocking(CBRS_ALIGN_ANY);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDockFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CDockFrame& Frame()
{
    static CDockFrame* frame = [] {
        TestApp();
        auto* f = new CDockFrame;
        f->Create(nullptr, "Docking", WS_POPUP | WS_CLIPCHILDREN, CRect(100, 100, 500, 400));
        f->ShowWindow(SW_SHOWNA);
        return f;
    }();
    return *frame;
}

CDockBar* DockBar(CDockFrame& f, UINT id)
{
    return DYNAMIC_DOWNCAST(CDockBar, f.GetControlBar(id));
}

// The bar's rectangle in the frame's client coordinates.
CRect InFrame(CDockFrame& f, CWnd& bar)
{
    CRect r;
    bar.GetWindowRect(&r);
    f.ScreenToClient(&r);
    return r;
}

// Both bars docked at the top, a before b, with their first sizes.
void Reset(CDockFrame& f)
{
    f.a.m_along = f.b.m_along = 150;
    f.DockControlBar(&f.a, AFX_IDW_DOCKBAR_TOP);
    f.DockControlBar(&f.b, AFX_IDW_DOCKBAR_TOP);
    f.ShowControlBar(&f.a, TRUE, FALSE);
    f.ShowControlBar(&f.b, TRUE, FALSE);
    f.RecalcLayout();
    f.a.calls.clear();
    f.b.calls.clear();
}

void PostMouse(CDockFrame& f, UINT message, int x, int y)
{
    f.PostMessage(message, 0, MAKELPARAM(x, y));
}

TEST(Docking, FrameHasFourDockBars)
{
    CDockFrame& f = Frame();
    struct Row {
        UINT id;
        DWORD align;
    } rows[] = {
        { AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP },
        { AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT },
        { AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT },
        { AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM },
    };
    for (const Row& row : rows) {
        CDockBar* dock = DockBar(f, row.id);
        ASSERT_NE(dock, nullptr) << row.id;
        EXPECT_EQ(dock->GetBarStyle() & CBRS_ALIGN_ANY, row.align);
        EXPECT_FALSE(dock->m_bFloating);
    }
}

TEST(Docking, BarRectanglesOnEachSide)
{
    CDockFrame& f = Frame();
    Reset(f);
    f.ShowControlBar(&f.b, FALSE, FALSE);
    CRect client;
    f.GetClientRect(&client);
    const int W = client.right, H = client.bottom;
    using Call = CSizedBar::Call;
    struct Row {
        UINT id;
        CRect rect;
        DWORD mode;
    } rows[] = {
        // Across the top: starting at -2, and 2 pixels up.
        { AFX_IDW_DOCKBAR_TOP, CRect(-2, -2, 148, 28), LM_HORZ | LM_HORZDOCK },
        { AFX_IDW_DOCKBAR_BOTTOM, CRect(-2, H - 30, 148, H), LM_HORZ | LM_HORZDOCK },
        { AFX_IDW_DOCKBAR_LEFT, CRect(0, 0, 30, 150), LM_VERTDOCK },
        { AFX_IDW_DOCKBAR_RIGHT, CRect(W - 30, 0, W, 150), LM_VERTDOCK },
    };
    for (const Row& row : rows) {
        f.DockControlBar(&f.a, row.id);
        f.a.calls.clear();
        f.RecalcLayout();
        EXPECT_EQ(f.a.m_pDockBar, DockBar(f, row.id)) << row.id;
        EXPECT_EQ(InFrame(f, f.a), row.rect) << row.id;
        // The dock bar asks each visible bar once, with the length -1.
        ASSERT_FALSE(f.a.calls.empty()) << row.id;
        EXPECT_EQ(f.a.calls.front(), (Call{ -1, row.mode })) << row.id;
        EXPECT_EQ(f.a.GetBarStyle() & CBRS_ALIGN_ANY, DockBar(f, row.id)->GetBarStyle() & CBRS_ALIGN_ANY);
    }
}

TEST(Docking, BarsShareARowOrWrap)
{
    CDockFrame& f = Frame();
    struct Row {
        int along;
        CRect a, b;
        int rows;
    } rows[] = {
        // Side by side, overlapping by 2 pixels.
        { 150, CRect(-2, -2, 148, 28), CRect(146, -2, 296, 28), 1 },
        // Too long for one row: b starts a second row, 2 pixels into the first.
        { 250, CRect(-2, -2, 248, 28), CRect(-2, 26, 248, 56), 2 },
    };
    for (const Row& row : rows) {
        Reset(f);
        f.a.m_along = f.b.m_along = row.along;
        f.RecalcLayout();
        EXPECT_EQ(InFrame(f, f.a), row.a) << row.along;
        EXPECT_EQ(InFrame(f, f.b), row.b) << row.along;
        CDockBar* top = DockBar(f, AFX_IDW_DOCKBAR_TOP);
        int nulls = 0;
        for (int i = 0; i < (int)top->m_arrBars.GetSize(); ++i)
            nulls += top->m_arrBars[i] == nullptr;
        EXPECT_EQ(top->m_arrBars[0], nullptr);
        EXPECT_EQ(top->m_arrBars[top->m_arrBars.GetSize() - 1], nullptr);
        EXPECT_EQ(nulls, row.rows + 1) << row.along;
        EXPECT_EQ(top->GetDockedCount(), 2);
        // The dock bar is as thick as its rows.
        CRect rectTop = InFrame(f, *top);
        EXPECT_EQ(rectTop.Height(), row.rows == 1 ? 28 : 56) << row.along;
    }
    Reset(f);
}

TEST(Docking, HorizontalRowHangsTwoPixelsPastItsEnd)
{
    // Bars that fill the row, the last one reaching 2 pixels past the dock
    // bar's end as the first starts 2 pixels before it, share the row; one
    // pixel more wraps.
    CDockFrame& f = Frame();
    Reset(f);
    CRect client;
    f.GetClientRect(&client);
    const int W = client.Width();
    for (int extra : { 0, 1 }) {
        // a: -2 .. along - 2, b: along - 4 .. 2 along - 4.
        int along = (W + 6) / 2 + extra;
        Reset(f);
        f.a.m_along = along;
        f.b.m_along = W + 6 - along + 2 * extra;
        f.RecalcLayout();
        CRect b = InFrame(f, f.b);
        if (extra == 0) {
            EXPECT_EQ(b.top, -2);
            EXPECT_EQ(b.right, W + 2);
        } else {
            EXPECT_EQ(b.left, -2);   // the second row
        }
    }
    Reset(f);
}

TEST(Docking, ShowControlBarHidesAndLaysOutAgain)
{
    CDockFrame& f = Frame();
    Reset(f);
    CDockBar* top = DockBar(f, AFX_IDW_DOCKBAR_TOP);
    f.ShowControlBar(&f.a, FALSE, FALSE);
    EXPECT_FALSE(f.a.IsWindowVisible());
    EXPECT_EQ(InFrame(f, f.b).left, -2);   // b moved to the start of the row
    f.ShowControlBar(&f.b, FALSE, TRUE);   // delayed: still there until the layout
    EXPECT_TRUE(f.b.GetStyle() & WS_VISIBLE);
    f.RecalcLayout();
    EXPECT_FALSE(f.b.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(InFrame(f, *top).Height(), 0);
    f.ShowControlBar(&f.a, TRUE, FALSE);
    EXPECT_EQ(InFrame(f, *top).Height(), 28);
    Reset(f);
}

TEST(Docking, DragFromTheTopToTheLeft)
{
    CDockFrame& f = Frame();
    Reset(f);
    f.ShowControlBar(&f.b, FALSE, FALSE);
    f.a.calls.clear();
    CPoint start(10, 10);
    PostMouse(f, WM_MOUSEMOVE, 60, 100);
    PostMouse(f, WM_MOUSEMOVE, 5, 120);
    PostMouse(f, WM_LBUTTONUP, 5, 120);
    f.ClientToScreen(&start);
    f.a.m_pDockContext->StartDrag(start);
    EXPECT_EQ(f.a.m_pDockBar, DockBar(f, AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(InFrame(f, f.a), CRect(0, 0, 30, 150));
    // The drag asked for the three shapes first.
    using Call = CSizedBar::Call;
    ASSERT_GE(f.a.calls.size(), 3u);
    EXPECT_EQ(f.a.calls[0], (Call{ 0, LM_HORZ | LM_HORZDOCK }));
    EXPECT_EQ(f.a.calls[1], (Call{ 0, LM_VERTDOCK }));
    EXPECT_EQ(f.a.calls[2], (Call{ 0, LM_HORZ | LM_MRUWIDTH }));
    Reset(f);
}

TEST(Docking, DragToTheMiddleFloatsAndDoubleClickDocksAgain)
{
    CDockFrame& f = Frame();
    Reset(f);
    CPoint start(10, 10);
    f.ClientToScreen(&start);
    PostMouse(f, WM_MOUSEMOVE, 200, 150);
    PostMouse(f, WM_LBUTTONUP, 200, 150);
    f.a.m_pDockContext->StartDrag(start);
    ASSERT_TRUE(f.a.IsFloating());
    CFrameWnd* mini = f.a.GetParentFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
    EXPECT_EQ(f.a.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_FLOAT);
    EXPECT_TRUE(mini->GetStyle() & MFS_4THICKFRAME);
    EXPECT_TRUE(mini->IsWindowVisible());
    char title[32] = "";
    ::GetWindowTextA(mini->m_hWnd, title, (int)sizeof title);
    EXPECT_STREQ(title, "Sized bar");
    EXPECT_EQ(f.a.m_pDockSite, &f);
    // The floating frame fits the bar.
    CRect rectBar;
    f.a.GetWindowRect(&rectBar);
    EXPECT_EQ(rectBar.Size(), CSize(150, 30));

    // A double-click takes it back to the top.
    f.a.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(f.a.IsFloating());
    EXPECT_EQ(f.a.m_pDockBar, DockBar(f, AFX_IDW_DOCKBAR_TOP));
    // And again to where it floated.
    f.a.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(f.a.IsFloating());
    f.a.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(f.a.IsFloating());
    Reset(f);
}

TEST(Docking, EscapeCancelsAndCtrlFloats)
{
    CDockFrame& f = Frame();
    Reset(f);
    CPoint start(10, 10);
    f.ClientToScreen(&start);
    CRect before = InFrame(f, f.a);
    // A pixel on the drag rectangle's first place: the rectangle is inverted
    // there at the start and again when Esc takes it away.
    CRect rectBar;
    f.a.GetWindowRect(&rectBar);
    HDC hScreen = ::GetDC(nullptr);
    COLORREF pixelBefore = ::GetPixel(hScreen, rectBar.left + 5, rectBar.bottom - 1);
    PostMouse(f, WM_MOUSEMOVE, 5, 120);
    f.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PostMouse(f, WM_LBUTTONUP, 5, 120);
    f.a.m_pDockContext->StartDrag(start);
    MSG msg;
    while (::PeekMessageA(&msg, f.m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE))
        ;
    EXPECT_EQ(f.a.m_pDockBar, DockBar(f, AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(InFrame(f, f.a), before);
    EXPECT_EQ(::GetPixel(hScreen, rectBar.left + 5, rectBar.bottom - 1), pixelBefore);
    ::ReleaseDC(nullptr, hScreen);

    // With Ctrl held the left side does not take it.
    BYTE keys[256];
    ASSERT_TRUE(::GetKeyboardState(keys));
    keys[VK_CONTROL] = 0x80;
    ASSERT_TRUE(::SetKeyboardState(keys));
    PostMouse(f, WM_MOUSEMOVE, 5, 120);
    PostMouse(f, WM_LBUTTONUP, 5, 120);
    f.a.m_pDockContext->StartDrag(start);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(f.a.IsFloating());
    Reset(f);
    EXPECT_FALSE(f.a.IsFloating());
}

TEST(Docking, BottomOnlyBarDoesNotDockOnTheLeft)
{
    CDockFrame& f = Frame();
    Reset(f);
    CPoint start;
    CRect r = InFrame(f, f.b);
    start = CPoint(r.left + 10, r.top + 10);
    f.ClientToScreen(&start);
    PostMouse(f, WM_MOUSEMOVE, 5, 120);
    PostMouse(f, WM_LBUTTONUP, 5, 120);
    f.b.m_pDockContext->StartDrag(start);
    EXPECT_TRUE(f.b.IsFloating());   // b docks only at the top or the bottom
    Reset(f);
}

TEST(Docking, FloatingFrameResizesThroughTheBar)
{
    CDockFrame& f = Frame();
    Reset(f);
    CRect rectBar;
    f.a.GetWindowRect(&rectBar);
    f.FloatControlBar(&f.a, CPoint(rectBar.left + 50, rectBar.top + 80));
    ASSERT_TRUE(f.a.IsFloating());
    CFrameWnd* mini = f.a.GetParentFrame();
    ASSERT_NE(mini, nullptr);
    using Call = CSizedBar::Call;
    struct Row {
        int hit;
        int dx, dy;
        std::vector<Call> calls;
    } rows[] = {
        // The right border: a width; the bottom border: a height (LM_LENGTHY). Then LM_COMMIT.
        { HTRIGHT, 40, 0, { { 190, LM_HORZ }, { 190, LM_HORZ }, { 190, LM_HORZ | LM_COMMIT } } },
        { HTBOTTOM, 0, 20,
          { { 50, LM_HORZ | LM_LENGTHY }, { 50, LM_HORZ | LM_LENGTHY }, { 50, LM_HORZ | LM_LENGTHY | LM_COMMIT } } },
    };
    for (const Row& row : rows) {
        f.a.GetWindowRect(&rectBar);
        CPoint start(rectBar.right, rectBar.bottom);
        CPoint end(start.x + row.dx, start.y + row.dy);
        // Mouse messages in the main frame's client coordinates.
        CPoint endClient = end;
        f.ScreenToClient(&endClient);
        PostMouse(f, WM_MOUSEMOVE, endClient.x, endClient.y);
        PostMouse(f, WM_LBUTTONUP, endClient.x, endClient.y);
        f.a.calls.clear();
        // The size border of the floating frame starts the resize with its hit code.
        mini->SendMessage(WM_NCLBUTTONDOWN, (WPARAM)row.hit, MAKELPARAM(start.x, start.y));
        EXPECT_EQ(f.a.m_pDockContext->m_nHitTest, row.hit);
        // Then the floating frame lays itself out again.
        ASSERT_GE(f.a.calls.size(), row.calls.size());
        f.a.calls.resize(row.calls.size());
        EXPECT_EQ(f.a.calls, row.calls) << row.hit;
    }
    Reset(f);
}

TEST(Docking, CaptionDragDocksAFloatingBar)
{
    CDockFrame& f = Frame();
    Reset(f);
    CRect rectBar;
    f.a.GetWindowRect(&rectBar);
    f.FloatControlBar(&f.a, CPoint(rectBar.left + 50, rectBar.top + 100));
    CFrameWnd* mini = f.a.GetParentFrame();
    ASSERT_TRUE(f.a.IsFloating());
    f.a.GetWindowRect(&rectBar);
    CPoint start(rectBar.left + 10, rectBar.top - 5);   // on the caption
    // Over the top row, next to b.
    PostMouse(f, WM_MOUSEMOVE, 200, 10);
    PostMouse(f, WM_LBUTTONUP, 200, 10);
    mini->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(start.x, start.y));
    EXPECT_EQ(f.a.m_pDockBar, DockBar(f, AFX_IDW_DOCKBAR_TOP));
    // It joins the row after b.
    EXPECT_EQ(InFrame(f, f.b), CRect(-2, -2, 148, 28));
    EXPECT_EQ(InFrame(f, f.a), CRect(146, -2, 296, 28));
    Reset(f);
}

TEST(Docking, ClosingTheFloatingFrameHidesTheBar)
{
    CDockFrame& f = Frame();
    Reset(f);
    CRect rectBar;
    f.a.GetWindowRect(&rectBar);
    f.FloatControlBar(&f.a, CPoint(rectBar.left + 50, rectBar.top + 100));
    CFrameWnd* mini = f.a.GetParentFrame();
    ASSERT_TRUE(f.a.IsFloating());
    mini->SendMessage(WM_CLOSE);
    EXPECT_FALSE(f.a.IsWindowVisible());
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_TRUE(f.a.IsFloating());   // still in its frame, to be shown there again
    f.ShowControlBar(&f.a, TRUE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());
    Reset(f);
}

} // namespace
