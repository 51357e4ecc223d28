// Times the sizing bars under Wine: one mouse move while dragging the edge
// shared by two of three bars docked in a row (with full-window dragging
// the frame lays itself out at each move, the row negotiation included),
// against the same frame's layout with three fixed-size bars in the row
// instead; and one repaint of a bar's non-client area (composed off screen,
// copied once). Prints the times in ms.
#include "controls/view_bar_win.h"

#include "bench_timing.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Builds a frame with three bars docked at the bottom, sizing or fixed ones as its flag says, and
// drives it from main with sent messages and direct layout calls. The sizing frame is measured
// first and destroyed before the fixed one is made, so only one exists at a time. Each measured
// block repeats its operation, and the result is divided by that number of steps.
class BenchApp : public CWinApp {
public:
    BenchApp() noexcept : CWinApp("BarsBench") {}
};

// MFC needs its one application object constructed before main calls WinInit on it.
BenchApp theApp;

class FixedBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, UINT id) noexcept
    {
        m_dwStyle = CBRS_BOTTOM;
        return CWnd::Create(nullptr, "Fixed", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
    }
    // The answer depends only on the orientation, so a row of these bars has nothing to negotiate.
    CSize CalcFixedLayout(BOOL, BOOL horizontal) noexcept override
    {
        return horizontal ? CSize(300, 150) : CSize(150, 300);
    }
    // Pure virtual in CControlBar, so it must be defined even with nothing to update.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) noexcept override {}
};

class BenchFrame : public CFrameWnd {
public:
    bool sizing = true;
    // Owns the bar objects; they are freed with the frame object, after their windows are gone.
    std::vector<std::unique_ptr<CControlBar>> bars;
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        EnableDocking(CBRS_ALIGN_ANY);
        for (UINT i = 0; i < 3; ++i) {
            BOOL created;
            if (sizing) {
                auto bar = std::make_unique<CResizableBarCF>();
                created = bar->CreateBarWithSize("Bar", this, CSize(300, 150), FALSE, 0xE830 + i,
                                                 WS_CHILD | WS_VISIBLE | CBRS_BOTTOM);
                bars.push_back(std::move(bar));
            } else {
                auto bar = std::make_unique<FixedBar>();
                created = bar->Create(this, 0xE830 + i);
                bars.push_back(std::move(bar));
            }
            // Returning -1 from OnCreate makes the frame's Create fail, which MakeFrame reports as
            // null.
            if (!created)
                return -1;
            bars.back()->EnableDocking(CBRS_ALIGN_ANY);
            DockControlBar(bars.back().get(), AFX_IDW_DOCKBAR_BOTTOM);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BenchFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BenchFrame* MakeFrame(bool sizing)
{
    // CFrameWnd deletes itself when its window is destroyed, so callers end with DestroyWindow and
    // never delete the pointer.
    auto* frame = new BenchFrame;
    // Must be set before Create, because OnCreate runs inside it and picks the bar type from this
    // flag.
    frame->sizing = sizing;
    if (!frame->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE, CRect(50, 50, 1050, 750)))
        return nullptr;
    frame->RecalcLayout();
    return frame;
}

// Empties the message queue and returns without waiting for more.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Packs x into the low word and y into the high word; a negative coordinate such as -5 becomes
// 0xFFFB and reads back as -5 when taken as signed.
LPARAM Pack(CPoint p)
{
    return MAKELPARAM((WORD)(short)p.x, (WORD)(short)p.y);
}

} // namespace

int main()
{
    theApp.WinInit(::GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOWNORMAL);
    ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    const int steps = 200;

    BenchFrame* frame = MakeFrame(true);
    if (frame == nullptr)
        return 1;
    Pump();
    CControlBar& first = *frame->bars[0];
    // The shared edge's strip: the right 5 pixels of the first bar.
    CRect window;
    first.GetWindowRect(&window);
    CPoint edge(window.right - 3, (window.top + window.bottom) / 2);
    double perMove = BestMs(
        5,
        [&] {
            first.SendMessage(WM_NCLBUTTONDOWN, HTRIGHT, Pack(edge));
            for (int i = 0; i < steps; ++i) {
                // Sweeps from 50 pixels left of the edge to 49 right of it, twice in 200 steps, so
                // each move differs from the one before.
                CPoint at(edge.x + (i % 100) - 50, edge.y);
                // The press takes screen coordinates, but WM_MOUSEMOVE takes client ones.
                first.ScreenToClient(&at);
                first.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Pack(at));
            }
            // Ends the drag, so the next run starts with a fresh press.
            first.SendMessage(WM_LBUTTONUP, 0, 0);
        }) / steps;
    double perPaint = BestMs(5, [&] {
        for (int i = 0; i < steps; ++i)
            first.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    }) / steps;
    double sizingLayout = BestMs(5, [&] {
        for (int i = 0; i < steps; ++i)
            frame->RecalcLayout();
    }) / steps;
    // The frame and the reference first are invalid from here on.
    frame->DestroyWindow();
    Pump();

    BenchFrame* fixed = MakeFrame(false);
    if (fixed == nullptr)
        return 1;
    Pump();
    double fixedLayout = BestMs(5, [&] {
        for (int i = 0; i < steps; ++i)
            fixed->RecalcLayout();
    }) / steps;
    fixed->DestroyWindow();
    Pump();

    std::printf("move_shared_edge %.3f\n", perMove);
    std::printf("layout_sizing_row %.3f\n", sizingLayout);
    std::printf("layout_fixed_row %.3f\n", fixedLayout);
    std::printf("nonclient_paint %.3f\n", perPaint);
    return 0;
}
