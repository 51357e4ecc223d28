// Sizing bars docked in a real frame under Wine, driven by the mouse
// messages the system sends: the edges each bar gets, resizing by the outer
// edge and by the edge shared with a neighbour, rows that wrap, the tracker
// without full-window dragging, the close button, floating corners and
// docking by double-click.
#include "bar_harness_win.h"

#include <gtest/gtest.h>

namespace {

using namespace warpwright::bars;

class ResizableBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BarsApp();
        SetDragFullWindows(true);
        SetGradientCaptions(true);
    }
    void TearDown() override
    {
        DestroyFrame(frame);
        frame = nullptr;
        SetDragFullWindows(true);
    }
    HarnessFrame* Make(const std::vector<BarSetup>& setups, CRect rect = CRect(100, 100, 700, 560))
    {
        frame = MakeFrame(setups, rect);
        return frame;
    }
    int ClientWidth() const
    {
        CRect r;
        frame->GetClientRect(&r);
        return r.Width();
    }
    // The frame's client area that no bar takes.
    CRect FreeArea() const
    {
        CRect free;
        frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &free);
        return free;
    }

    HarnessFrame* frame = nullptr;
};

TEST_F(ResizableBarTest, CreationStylesAndWindowClass)
{
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 120 }, "Styled" } }), nullptr);
    CaptionBar& bar = frame->Caption(0);
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CResizableBar)));
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CResizableBarG)));
    EXPECT_FALSE(bar.IsKindOf(RUNTIME_CLASS(CViewBar)));
    DWORD style = bar.GetStyle();
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    // The bar style's bits stay out of the window style.
    EXPECT_EQ(style & 0x0000FFFF, 0u);
    EXPECT_TRUE(::GetClassLongPtrA(bar.m_hWnd, GCL_STYLE) & CS_DBLCLKS);
    EXPECT_EQ((HCURSOR)::GetClassLongPtrA(bar.m_hWnd, GCLP_HCURSOR), ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW));
    EXPECT_EQ((HBRUSH)::GetClassLongPtrA(bar.m_hWnd, GCLP_HBRBACKGROUND), ::GetSysColorBrush(COLOR_BTNFACE));
    // Sizes from CreateBarWithSize, the minimums as they start.
    EXPECT_EQ(bar.sizeVert, CSize(200, 120));
    EXPECT_EQ(bar.sizeFloat, CSize(200, 120));
    EXPECT_EQ(bar.sizeMinHorz, CSize(33, 32));
    EXPECT_STREQ((LPCTSTR)bar.captionFont, "Tahoma");   // the Wine fonts are installed
}

TEST_F(ResizableBarTest, BarAloneAtTheBottomGrowsToTheFreeHeightLessFour)
{
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 120 }, "Alone" } }), nullptr);
    CaptionBar& bar = frame->Caption(0);
    // The top edge only; it spans the frame, 2 pixels past each side.
    EXPECT_EQ(bar.sizingEdges, kEdgeTop);
    CRect r = InFrame(*frame, bar);
    EXPECT_EQ(r.left, -2);
    EXPECT_EQ(r.right, ClientWidth() + 2);
    EXPECT_EQ(r.Height(), 120);
    CRect w = ScreenRect(bar);
    EXPECT_EQ(HitAt(bar, CPoint(w.left + 100, w.top + 1)), HTTOP);
    EXPECT_EQ(HitAt(bar, CPoint(w.left + 1, w.top + 60)), HTCLIENT);
    EXPECT_EQ(HitAt(bar, CPoint(w.right - 1, w.top + 60)), HTCLIENT);
    EXPECT_EQ(HitAt(bar, CPoint(w.left + 100, w.bottom - 1)), HTCLIENT);

    // Upward as far as it goes: the free height less 4.
    int free = FreeArea().Height();
    DragEdge(bar, HTTOP, CSize(0, -1000));
    EXPECT_FALSE(bar.tracking);
    EXPECT_EQ(ScreenRect(bar).Height(), 120 + free - 4);
    EXPECT_EQ(FreeArea().Height(), 4);
    // Downward: never below 32.
    DragEdge(bar, HTTOP, CSize(0, 1000));
    EXPECT_EQ(ScreenRect(bar).Height(), 32);
    // And back by a little: exactly the cursor's move.
    DragEdge(bar, HTTOP, CSize(0, -25));
    EXPECT_EQ(ScreenRect(bar).Height(), 57);
    EXPECT_EQ(ScreenRect(bar).bottom, w.bottom);
}

TEST_F(ResizableBarTest, CrampedFrameNeverTakesTheBarBelowItsMinimum)
{
    // No free area at all: "present height + free area - 4" is below the
    // minimum, which still holds.
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 32 }, "Cramped" } },
                   CRect(100, 100, 500, 136)),
              nullptr);
    CaptionBar& bar = frame->Caption(0);
    ASSERT_EQ(FreeArea().Height(), 0);
    ASSERT_EQ(ScreenRect(bar).Height(), 32);
    CPoint start = EdgeStripCentre(bar, HTTOP);
    NcPress(bar, HTTOP, start);
    EXPECT_GE(bar.trackMax.cy, bar.trackMin.cy);
    MoveTo(bar, CPoint(start.x, start.y - 50));
    EXPECT_EQ(bar.sizeHorz.cy, 32);
    MoveTo(bar, CPoint(start.x, start.y + 50));
    EXPECT_EQ(bar.sizeHorz.cy, 32);
    Release(bar, CPoint(start.x, start.y + 50));
    Pump();
    EXPECT_EQ(ScreenRect(bar).Height(), 32);
}

TEST_F(ResizableBarTest, SharedEdgeMovesLengthNeverBelowTheMinimum)
{
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 200, 100 }, "First" },
                     { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 200, 100 }, "Second" } }),
              nullptr);
    CaptionBar& a = frame->Caption(0);
    CaptionBar& b = frame->Caption(1);
    EXPECT_EQ(a.sizingEdges, kEdgeRight | kEdgeBottom);
    EXPECT_EQ(b.sizingEdges, kEdgeLeft | kEdgeBottom);
    // Side by side, filling the row, 2 pixels over each other; the top dock bar's 2 pixels up.
    CRect ra = InFrame(*frame, a), rb = InFrame(*frame, b);
    const int W = ClientWidth();
    EXPECT_EQ(ra.left, -2);
    EXPECT_EQ(ra.top, -2);
    EXPECT_EQ(rb.left, ra.right - 2);
    EXPECT_EQ(rb.right, W + 2);
    const int total = ra.Width() + rb.Width();

    struct Row {
        const char* name;
        CaptionBar* bar;
        int hit;
        int dx;
        int widthA;   // -1: the minimum of the other
    } rows[] = {
        { "first's right edge", &a, HTRIGHT, 50, ra.Width() + 50 },
        { "second's left edge", &b, HTLEFT, -30, ra.Width() + 20 },
        { "far right", &a, HTRIGHT, 2000, total - 33 },
        { "far left", &b, HTLEFT, -2000, 33 },
        { "far left by the first", &a, HTRIGHT, -2000, 33 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DragEdge(*row.bar, row.hit, CSize(row.dx, 0));
        CRect na = InFrame(*frame, a), nb = InFrame(*frame, b);
        EXPECT_EQ(na.Width(), row.widthA);
        EXPECT_EQ(na.Width() + nb.Width(), total);
        EXPECT_GE(nb.Width(), 33);
        EXPECT_EQ(nb.left, na.right - 2);
        EXPECT_EQ(na.Height(), 100);
    }
}

TEST_F(ResizableBarTest, BarsDownASideShareItsHeight)
{
    // Down the left side the row starts at 0 and ends at the side's end;
    // the shared edge is the first bar's bottom and the second's top.
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_LEFT, { 150, 200 }, "Upper" },
                     { BarSetup::Caption, AFX_IDW_DOCKBAR_LEFT, { 150, 200 }, "Lower" } }),
              nullptr);
    CaptionBar& a = frame->Caption(0);
    CaptionBar& b = frame->Caption(1);
    EXPECT_EQ(a.sizingEdges, kEdgeBottom | kEdgeRight);
    EXPECT_EQ(b.sizingEdges, kEdgeTop | kEdgeRight);
    CRect client;
    frame->GetClientRect(&client);
    CRect ra = InFrame(*frame, a), rb = InFrame(*frame, b);
    EXPECT_EQ(ra.top, 0);
    EXPECT_EQ(ra.left, 0);
    EXPECT_EQ(rb.top, ra.bottom - 2);
    EXPECT_EQ(rb.bottom, client.Height());
    EXPECT_EQ(ra.Width(), 150);
    DragEdge(a, HTBOTTOM, CSize(0, 30));
    EXPECT_EQ(InFrame(*frame, a).Height(), ra.Height() + 30);
    EXPECT_EQ(InFrame(*frame, b).Height(), rb.Height() - 30);
    // The outer edge makes both wider.
    DragEdge(b, HTRIGHT, CSize(45, 0));
    EXPECT_EQ(InFrame(*frame, a).Width(), 195);
    EXPECT_EQ(InFrame(*frame, b).Width(), 195);
}

TEST_F(ResizableBarTest, ToolBarInTheRowGetsNoEdgeAndKeepsItsLength)
{
    // A sizing bar next to a tool bar has no edge toward it; across it, the
    // next sizing bar is the neighbour.
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 150, 100 }, "Left" },
                     { BarSetup::Fixed, AFX_IDW_DOCKBAR_TOP, { 80, 26 }, "" },
                     { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 150, 100 }, "Right" } }),
              nullptr);
    CaptionBar& a = frame->Caption(0);
    FixedBar& tool = frame->Bar<FixedBar>(1);
    CaptionBar& b = frame->Caption(2);
    EXPECT_EQ(a.sizingEdges, kEdgeRight | kEdgeBottom);
    EXPECT_EQ(b.sizingEdges, kEdgeLeft | kEdgeBottom);
    int widthA = ScreenRect(a).Width(), widthB = ScreenRect(b).Width();
    EXPECT_EQ(ScreenRect(tool).Width(), 80);
    DragEdge(a, HTRIGHT, CSize(30, 0));
    EXPECT_EQ(ScreenRect(a).Width(), widthA + 30);
    EXPECT_EQ(ScreenRect(b).Width(), widthB - 30);
    EXPECT_EQ(ScreenRect(tool).Width(), 80);

    // With the tool bar last, the sizing bar has no inner edge at all.
    frame->ShowControlBar(&b, FALSE, FALSE);
    Pump();
    EXPECT_EQ(a.sizingEdges, kEdgeBottom);
    CRect w = ScreenRect(a);
    EXPECT_EQ(HitAt(a, CPoint(w.right - 2, (w.top + w.bottom) / 2)), HTCLIENT);
}

TEST_F(ResizableBarTest, RowTooShortWrapsTheBarThatDoesNotFit)
{
    // 86 pixels: two bars of 33 fit (2 + 31 + 31), three do not.
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 200, 60 }, "A" },
                     { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 200, 60 }, "B" },
                     { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 200, 60 }, "C" } },
                   CRect(100, 100, 190, 400)),
              nullptr);
    CaptionBar& a = frame->Caption(0);
    CaptionBar& b = frame->Caption(1);
    CaptionBar& c = frame->Caption(2);
    const int W = ClientWidth();
    ASSERT_EQ(W, 86);
    CRect ra = InFrame(*frame, a), rb = InFrame(*frame, b), rc = InFrame(*frame, c);
    EXPECT_EQ(ra.top, rb.top);
    EXPECT_EQ(rc.top, ra.bottom - 2);   // the next row, 2 pixels into the first
    EXPECT_EQ(ra.Width() + rb.Width(), W + 6);
    EXPECT_EQ(rc.left, -2);
    EXPECT_EQ(rc.right, W + 2);
    CDockBar* top = DYNAMIC_DOWNCAST(CDockBar, frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    ASSERT_NE(top, nullptr);
    int breaks = 0;
    for (int i = 0; i < (int)top->m_arrBars.GetSize(); ++i)
        breaks += top->m_arrBars[i] == nullptr;
    EXPECT_EQ(breaks, 3);   // before each of two rows, and at the end
    // Each bar is alone on its side of the row now: C has only its outer edge.
    EXPECT_EQ(c.sizingEdges, kEdgeBottom);
}

TEST_F(ResizableBarTest, ShownBarKeepsItsLength)
{
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 100 }, "A" },
                     { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 100 }, "B" } }),
              nullptr);
    CaptionBar& a = frame->Caption(0);
    CaptionBar& b = frame->Caption(1);
    DragEdge(b, HTLEFT, CSize(-60, 0));
    int widthB = ScreenRect(b).Width();
    frame->ShowControlBar(&b, FALSE, FALSE);
    Pump();
    EXPECT_EQ(ScreenRect(a).Width(), ClientWidth() + 4);   // alone: the whole row
    frame->ShowControlBar(&b, TRUE, FALSE);
    Pump();
    EXPECT_EQ(ScreenRect(b).Width(), widthB);
    EXPECT_EQ(ScreenRect(a).Width() + widthB, ClientWidth() + 6);
    EXPECT_FALSE(a.keepSize);
    EXPECT_FALSE(b.keepSize);
}

TEST_F(ResizableBarTest, WithoutFullDragAHalftoneStripTracksAndBarsChangeOnRelease)
{
    SetDragFullWindows(false);
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 100 }, "Tracked" } }), nullptr);
    CaptionBar& bar = frame->Caption(0);
    EXPECT_FALSE(bar.dragShowContent);
    // The setting follows the system's notice, passed on by the frame.
    SetDragFullWindows(true);
    frame->SendMessage(WM_SETTINGCHANGE, SPI_SETDRAGFULLWINDOWS, 0);
    EXPECT_TRUE(bar.dragShowContent);
    SetDragFullWindows(false);
    frame->SendMessage(WM_SETTINGCHANGE, SPI_SETDRAGFULLWINDOWS, 0);
    ASSERT_FALSE(bar.dragShowContent);

    CRect before = ScreenRect(bar);
    CRect frameRect = ScreenRect(*frame);
    CRect dock = ScreenRect(*bar.GetParent());
    // Pixels of the frame where the strip goes: the outer edge's strip spans
    // the dock bar, 1 pixel in from its ends.
    CDC* dc = frame->GetWindowDC();
    ASSERT_NE(dc, nullptr);
    auto grab = [&](int shift) {
        std::vector<COLORREF> pixels;
        for (int y = before.top + shift; y < before.top + shift + 5; ++y)
            for (int x = dock.left + 1; x < dock.right - 1; x += 3)
                pixels.push_back(dc->GetPixel(x - frameRect.left, y - frameRect.top));
        return pixels;
    };
    auto changed = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    };
    std::vector<COLORREF> at30 = grab(-30), at60 = grab(-60), at0 = grab(0);
    ASSERT_FALSE(at30.empty());

    CPoint start = EdgeStripCentre(bar, HTTOP);
    NcPress(bar, HTTOP, start);
    ASSERT_TRUE(bar.tracking);
    ASSERT_EQ(::GetCapture(), bar.m_hWnd);
    // At the start the strip lies on the edge itself.
    EXPECT_GE(changed(grab(0), at0), at0.size() / 3);
    MoveTo(bar, CPoint(start.x, start.y - 30));
    // The halftone inverts every other pixel: about half of them change.
    EXPECT_GE(changed(grab(-30), at30), at30.size() / 3);
    EXPECT_EQ(changed(grab(0), at0), 0u);   // taken away from where it was
    EXPECT_EQ(ScreenRect(bar), before);     // the bar waits for the release
    MoveTo(bar, CPoint(start.x, start.y - 60));
    EXPECT_EQ(changed(grab(-30), at30), 0u);
    EXPECT_GE(changed(grab(-60), at60), at60.size() / 3);
    EXPECT_EQ(ScreenRect(bar), before);
    Release(bar, CPoint(start.x, start.y - 60));
    EXPECT_FALSE(bar.tracking);
    EXPECT_NE(::GetCapture(), bar.m_hWnd);
    frame->ReleaseDC(dc);
    Pump();
    CRect after = ScreenRect(bar);
    EXPECT_EQ(after.Height(), before.Height() + 60);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(ResizableBarTest, FullDragResizesWhileMovingAndLosingTheCaptureEnds)
{
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_LEFT, { 150, 200 }, "Side" } }), nullptr);
    CaptionBar& bar = frame->Caption(0);
    EXPECT_EQ(bar.sizingEdges, kEdgeRight);
    CRect before = ScreenRect(bar);
    EXPECT_EQ(before.Width(), 150);
    CPoint start = EdgeStripCentre(bar, HTRIGHT);
    NcPress(bar, HTRIGHT, start);
    MoveTo(bar, CPoint(start.x + 40, start.y));
    EXPECT_EQ(ScreenRect(bar).Width(), 190);   // at once
    // Another window takes the capture: the resize ends where it is.
    ::SetCapture(frame->m_hWnd);
    EXPECT_FALSE(bar.tracking);
    ::ReleaseCapture();
    MoveTo(bar, CPoint(start.x + 80, start.y));
    Pump();
    EXPECT_EQ(ScreenRect(bar).Width(), 190);
    // A right click ends a resize too.
    NcPress(bar, HTRIGHT, EdgeStripCentre(bar, HTRIGHT));
    ASSERT_TRUE(bar.tracking);
    bar.SendMessage(WM_RBUTTONDOWN, 0, 0);
    EXPECT_FALSE(bar.tracking);
}

TEST_F(ResizableBarTest, CloseButtonHidesTheBarTheGripperElsewhereDoesNot)
{
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 100 }, "Closable" } }), nullptr);
    CaptionBar& bar = frame->Caption(0);
    CRect window = ScreenRect(bar);
    CRect box = bar.CloseBox();
    box.OffsetRect(window.left, window.top);
    CPoint onButton = Centre(box);
    EXPECT_EQ(HitAt(bar, onButton), HTCLOSE);

    // Released over the button after a press elsewhere: nothing.
    NcRelease(bar, HTCLOSE, onButton);
    EXPECT_TRUE(bar.IsWindowVisible());
    // Pressed on the button, released somewhere else (the idle time sees
    // the button up), then a release over it: nothing either.
    BYTE keys[256];
    ASSERT_TRUE(::GetKeyboardState(keys));
    keys[VK_LBUTTON] = 0;
    ::SetKeyboardState(keys);
    NcPress(bar, HTCLOSE, onButton);
    BarsApp().OnIdle(0);
    NcRelease(bar, HTCLOSE, onButton);
    EXPECT_TRUE(bar.IsWindowVisible());

    // A click on the caption band below the button drags the bar, which
    // lands where it was.
    CPoint onCaption(onButton.x, box.bottom + 20);
    EXPECT_EQ(HitAt(bar, onCaption), HTCLIENT);
    CPoint inFrame = onCaption;
    frame->ScreenToClient(&inFrame);
    frame->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(inFrame.x, inFrame.y));
    CPoint inBar = onCaption;
    bar.ScreenToClient(&inBar);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((WORD)(short)inBar.x, (WORD)(short)inBar.y));
    Pump();
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(bar.IsBarFloating());
    EXPECT_EQ(bar.GetParent()->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);

    // Pressed and released on the button: the bar goes, and its row with it.
    window = ScreenRect(bar);
    box = bar.CloseBox();
    box.OffsetRect(window.left, window.top);
    onButton = Centre(box);
    NcPress(bar, HTCLOSE, onButton);
    EXPECT_TRUE(bar.IsWindowVisible());
    NcRelease(bar, HTCLOSE, onButton);
    EXPECT_FALSE(bar.IsWindowVisible());
    Pump();
    EXPECT_EQ(ScreenRect(*bar.GetParent()).Height(), 0);
    EXPECT_EQ(FreeArea().Height(), ClientScreenRect(*frame).Height());
}

TEST_F(ResizableBarTest, DoubleClickFloatsAndDocksAndTheTitleFollows)
{
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 100 }, "Toggled" } }), nullptr);
    CaptionBar& bar = frame->Caption(0);
    bar.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    Pump();
    ASSERT_TRUE(bar.IsBarFloating());
    EXPECT_FALSE(bar.HasGripper());
    CFrameWnd* mini = bar.GetParentFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
    EXPECT_EQ(bar.sizingEdges, 0u);
    char title[64] = "";
    ::GetWindowTextA(mini->m_hWnd, title, (int)sizeof title);
    EXPECT_STREQ(title, "Toggled");
    bar.SetWindowText("Renamed");
    ::GetWindowTextA(mini->m_hWnd, title, (int)sizeof title);
    EXPECT_STREQ(title, "Renamed");

    bar.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    Pump();
    EXPECT_FALSE(bar.IsBarFloating());
    EXPECT_TRUE(bar.HasGripper());
    EXPECT_EQ(bar.GetParent()->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(bar.sizingEdges, kEdgeTop);
}

TEST_F(ResizableBarTest, FloatingCornerFollowsTheCursorNeverBelowTheMinimum)
{
    ASSERT_NE(Make({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 120 }, "Floating" } }), nullptr);
    CaptionBar& bar = frame->Caption(0);
    CRect frameRect = ScreenRect(*frame);
    const CSize docked = ScreenRect(bar).Size();
    frame->FloatControlBar(&bar, CPoint(frameRect.left + 100, frameRect.top + 100));
    Pump();
    ASSERT_TRUE(bar.IsBarFloating());
    CFrameWnd* mini = bar.GetParentFrame();
    ASSERT_NE(mini, nullptr);
    // The mini frame sizes by its corners, not only its sides, and its dock
    // bar does not clip the bar's frame away.
    EXPECT_FALSE(mini->GetStyle() & MFS_4THICKFRAME);
    EXPECT_FALSE(bar.GetParent()->GetStyle() & WS_CLIPCHILDREN);
    // It floats as long as it was docked, its frame around all of it.
    EXPECT_EQ(ScreenRect(bar).Size(), docked);
    EXPECT_EQ(ClientScreenRect(*mini).Size(), docked);

    struct Row {
        const char* name;
        int hit;
        CSize move;      // from the frame's bottom-right corner
        CSize expected;  // the bar's size afterwards; -1: changed by the move
    } rows[] = {
        { "grows", HTBOTTOMRIGHT, { 60, 40 }, { -1, -1 } },
        { "shrinks", HTBOTTOMRIGHT, { -100, -50 }, { -1, -1 } },
        { "never below 37 x 32", HTBOTTOMRIGHT, { -1000, -1000 }, { 37, 32 } },
        // A side border changes one dimension, also never below the minimum.
        { "right border", HTRIGHT, { 90, 70 }, { -1, 0 } },
        { "bottom border", HTBOTTOM, { 70, -1000 }, { 0, 32 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRect miniRect = ScreenRect(*mini);
        CSize barSize = ScreenRect(bar).Size();
        CPoint start(miniRect.right - 1, miniRect.bottom - 1);
        CPoint end(miniRect.right + row.move.cx, miniRect.bottom + row.move.cy);
        // The size follows the cursor; the loop reads the messages.
        ASSERT_TRUE(::SetCursorPos(end.x, end.y));
        CPoint endInFrame = end;
        frame->ScreenToClient(&endInFrame);
        LPARAM at = MAKELPARAM((WORD)(short)endInFrame.x, (WORD)(short)endInFrame.y);
        frame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, at);
        frame->PostMessage(WM_LBUTTONUP, 0, at);
        mini->SendMessage(WM_NCLBUTTONDOWN, (WPARAM)row.hit, MAKELPARAM(start.x, start.y));
        Pump();
        CSize expected = row.expected;
        // A corner follows the cursor from the frame's edge, a border from where it was pressed.
        int dx = row.hit == HTBOTTOMRIGHT ? row.move.cx : end.x - start.x;
        expected.cx = expected.cx < 0 ? barSize.cx + dx : expected.cx == 0 ? barSize.cx : expected.cx;
        expected.cy = expected.cy < 0 ? barSize.cy + row.move.cy : expected.cy == 0 ? barSize.cy : expected.cy;
        EXPECT_EQ(ScreenRect(bar).Size(), expected);
        EXPECT_EQ(bar.sizeFloat, expected);
        // The frame follows the bar both ways, down to the narrowest window
        // with a caption the system makes.
        const CSize held = ClientScreenRect(*mini).Size();
        EXPECT_EQ(held.cy, expected.cy);
        if (expected.cx >= 150) {
            EXPECT_EQ(held.cx, expected.cx);
        } else {
            EXPECT_GE(held.cx, expected.cx);
        }
    }
}

} // namespace
