// The sizing bar tests' frame and mouse helpers.
#include "bar_harness_win.h"

#include "bar_test_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BarsTestApp : public CWinApp {
public:
    BarsTestApp() noexcept : CWinApp("BarsTest") {}
};

// MFC expects one CWinApp object per program, which registers itself when it is constructed, so it
// is a global here and BarsApp hands out a reference to it.
BarsTestApp theApp;

} // namespace

CWinApp& BarsApp()
{
    static bool started = false;
    if (!started) {
        started = true;
        theApp.WinInit(::GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOWNORMAL);
        // This Wine does not load the fonts of its own data folder (fonts-wine):
        // the bars' Marlett and Tahoma are added for this process.
        for (const char* font : { "marlett.ttf", "tahoma.ttf", "tahomabd.ttf" }) {
            std::string path = std::string("Z:\\usr\\share\\wine\\fonts\\") + font;
            ::AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr);
        }
    }
    return theApp;
}

// ---- bars ----
BOOL FixedBar::Create(CWnd* parent, UINT id) noexcept
{
    // The docking code reads a bar's alignment from m_dwStyle, not from the window style, so it is
    // set by hand before the window exists.
    m_dwStyle = CBRS_TOP;
    return CWnd::Create(nullptr, "Fixed", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

// Along the top or bottom the size is taken as it is; at the sides it is turned, so the default 80
// x 26 becomes 26 x 80.
CSize FixedBar::CalcFixedLayout(BOOL, BOOL horizontal) noexcept
{
    return horizontal ? size : CSize(size.cy, size.cx);
}

IMPLEMENT_DYNCREATE(TestFormView, CFormView)

int TestFormView::initialUpdates = 0;

TestFormView::TestFormView() noexcept : CFormView(IDD_BAR_TEST_FORM) {}

void TestFormView::OnInitialUpdate() noexcept
{
    ++initialUpdates;
    CFormView::OnInitialUpdate();
}

// ---- the frame ----
BEGIN_MESSAGE_MAP(HarnessFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL HarnessFrame::PreCreateWindow(CREATESTRUCT& cs) noexcept
{
    // At its size from the start: a first layout in no space would break the rows.
    cs.x = place.left;
    cs.y = place.top;
    cs.cx = place.Width();
    cs.cy = place.Height();
    return CFrameWnd::PreCreateWindow(cs);
}

// Makes and docks the bars while the frame's own window is still being created. Returning -1 makes
// the creation fail, so LoadFrame returns FALSE and MakeFrame gives null.
int HarnessFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1) {
        ADD_FAILURE() << "the frame's own creation failed";
        return -1;
    }
    // The frame's dock bars are made by this call, so it has to come before the first
    // DockControlBar.
    EnableDocking(CBRS_ALIGN_ANY);
    UINT id = 0xE830;
    for (const BarSetup& setup : setups) {
        BOOL created = FALSE;
        switch (setup.kind) {
        case BarSetup::Gripper: {
            auto bar = std::make_unique<GripperBar>();
            created = bar->CreateBarWithSize(setup.title, this, setup.size, FALSE, id, WS_CHILD | WS_VISIBLE | CBRS_TOP);
            // The bar goes into the list before `created` is looked at, so the frame owns a bar
            // that failed as well, and bars.back() below is the one just made.
            bars.push_back(std::move(bar));
            break;
        }
        case BarSetup::Caption: {
            auto bar = std::make_unique<CaptionBar>();
            created = bar->CreateBarWithSize(setup.title, this, setup.size, FALSE, id, WS_CHILD | WS_VISIBLE | CBRS_TOP);
            bars.push_back(std::move(bar));
            break;
        }
        case BarSetup::Fixed: {
            auto bar = std::make_unique<FixedBar>();
            bar->size = setup.size;
            created = bar->Create(this, id);
            bars.push_back(std::move(bar));
            break;
        }
        case BarSetup::View: {
            auto bar = std::make_unique<TestViewBar>();
            // As the main frame makes its advance control bar.
            created = bar->CreateWithView(this, RUNTIME_CLASS(TestFormView), nullptr, setup.title, 0x50002800, 0xE821);
            bars.push_back(std::move(bar));
            break;
        }
        }
        if (!created) {
            ADD_FAILURE() << "bar " << (id - 0xE830) << " was not created";
            return -1;
        }
        // DockControlBar needs a bar that has its own docking enabled, so these two calls stay in
        // this order.
        bars.back()->EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(bars.back().get(), setup.dock);
        ++id;
    }
    return 0;
}

HarnessFrame* MakeFrame(const std::vector<BarSetup>& setups, CRect rect)
{
    BarsApp();
    // Made with new because a CFrameWnd deletes itself when its window is destroyed; no caller may
    // delete it.
    auto* frame = new HarnessFrame;
    // Filled in before LoadFrame, which runs PreCreateWindow and OnCreate before it returns.
    frame->setups = setups;
    frame->place = rect;
    // Without a context the frame's views get their initial update here.
    if (!frame->LoadFrame(IDR_BAR_HARNESS, WS_POPUP | WS_CLIPSIBLINGS, nullptr, nullptr)) {
        DWORD error = ::GetLastError();
        // Whether any window can be made now: tells a display that is gone from a fault here.
        HWND probe = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ADD_FAILURE() << "no frame window, error " << error << (probe != nullptr ? "" : "; no window at all, error ")
                      << (probe != nullptr ? 0 : ::GetLastError());
        if (probe != nullptr)
            ::DestroyWindow(probe);
        return nullptr;   // the frame deleted itself
    }
    frame->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    frame->RecalcLayout();
    Pump();
    Pump();
    return frame;
}

void DestroyFrame(HarnessFrame* frame)
{
    // The frame is gone after this and the caller's pointer is dead. Null is accepted, so a test
    // can clean up after a MakeFrame that failed.
    if (frame != nullptr)
        frame->DestroyWindow();
    Pump();
}

void Pump()
{
    // Idle work can post new messages, so three rounds are made. The guard ends a round after 5000
    // messages, since a window that keeps posting or never validates its paint area would hold the
    // loop forever.
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        for (int guard = 0; guard < 5000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // OnIdle(0) updates the frames and command states; OnIdle(1) frees MFC's temporary CWnd
        // objects, so a pointer from FromHandle must not be kept across a Pump.
        BarsApp().OnIdle(0);
        BarsApp().OnIdle(1);
    }
}

void SetDragFullWindows(bool on)
{
    ASSERT_TRUE(::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, on ? TRUE : FALSE, nullptr, 0));
    // Starts as the opposite of what is wanted, so a read that fails leaves a value the comparison
    // rejects.
    BOOL now = !on;
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &now, 0);
    ASSERT_EQ(now != FALSE, on);
}

void SetGradientCaptions(bool on)
{
    ASSERT_TRUE(::SystemParametersInfoA(SPI_SETGRADIENTCAPTIONS, 0, (PVOID)(INT_PTR)(on ? 1 : 0), 0));
    BOOL now = !on;
    ::SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &now, 0);
    ASSERT_EQ(now != FALSE, on);
}

// ---- rectangles ----
CRect ScreenRect(const CWnd& wnd)
{
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
}

CRect ClientScreenRect(const CWnd& wnd)
{
    CRect r;
    wnd.GetClientRect(&r);
    wnd.ClientToScreen(&r);
    return r;
}

CRect InFrame(const CFrameWnd& frame, const CWnd& wnd)
{
    CRect r = ScreenRect(wnd);
    frame.ScreenToClient(&r);
    return r;
}

CPoint Centre(const CRect& r)
{
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// ---- mouse ----
namespace {

LPARAM Pack(CPoint p)
{
    // The casts keep the low 16 bits with their sign: x = -10 travels as 0xFFF6 and reads back as
    // -10, so points left of or above the primary screen survive.
    return MAKELPARAM((WORD)(short)p.x, (WORD)(short)p.y);
}

} // namespace

int HitAt(CWnd& bar, CPoint screen)
{
    return (int)bar.SendMessage(WM_NCHITTEST, 0, Pack(screen));
}

void NcPress(CWnd& bar, int hit, CPoint screen)
{
    bar.SendMessage(WM_NCLBUTTONDOWN, (WPARAM)hit, Pack(screen));
}

void NcRelease(CWnd& bar, int hit, CPoint screen)
{
    bar.SendMessage(WM_NCLBUTTONUP, (WPARAM)hit, Pack(screen));
}

void MoveTo(CWnd& bar, CPoint screen)
{
    // WM_MOUSEMOVE carries client coordinates, unlike the non-client messages above; `screen` is a
    // copy, so the caller's point stays as it was.
    bar.ScreenToClient(&screen);
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Pack(screen));
}

void Release(CWnd& bar, CPoint screen)
{
    bar.ScreenToClient(&screen);
    bar.SendMessage(WM_LBUTTONUP, 0, Pack(screen));
}

CPoint EdgeStripCentre(CWnd& bar, int hit)
{
    // The strips: 5 pixels along the side; those across the bar's length
    // stop 5 pixels short of both ends (which keeps their middle).
    CRect w = ScreenRect(bar);
    switch (hit) {
    // With w.left = 100 this gives (100 + 105) / 2 = 102, the middle one of the pixels 100 to 104.
    case HTLEFT: return CPoint((w.left + w.left + 5) / 2, (w.top + w.bottom) / 2);
    case HTRIGHT: return CPoint((w.right - 5 + w.right) / 2, (w.top + w.bottom) / 2);
    case HTTOP: return CPoint((w.left + w.right) / 2, (w.top + w.top + 5) / 2);
    default: return CPoint((w.left + w.right) / 2, (w.bottom - 5 + w.bottom) / 2);
    }
}

void DragEdge(CWnd& bar, int hit, CSize delta)
{
    CPoint start = EdgeStripCentre(bar, hit);
    ASSERT_EQ(HitAt(bar, start), hit);
    NcPress(bar, hit, start);
    CPoint end(start.x + delta.cx, start.y + delta.cy);
    MoveTo(bar, end);
    Release(bar, end);
    Pump();
}
