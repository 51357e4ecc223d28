// The frame the sizing bar tests dock their bars in: one to three bars (or a
// fixed-size tool bar between them, or a view bar hosting a test form), made
// with the framework's own frame creation, driven by mouse messages.
#pragma once

#include "controls/view_bar_win.h"

#include <memory>
#include <vector>

// The bars' state, open to the tests.
template <class Base>
class OpenBar : public Base {
public:
    using Base::sizeHorz;
    using Base::sizeVert;
    using Base::sizeFloat;
    using Base::sizeMinHorz;
    using Base::sizingEdges;
    using Base::keepSize;
    using Base::dragShowContent;
    using Base::tracking;
    using Base::trackMin;
    using Base::trackMax;
    using Base::CloseBox;
    using Base::pushed;
    using Base::raised;
};
using GripperBar = OpenBar<CResizableBarG>;

class CaptionBar : public OpenBar<CResizableBarCF> {
public:
    using CResizableBarCF::active;
    using CResizableBarCF::captionFont;
};

class TestViewBar : public OpenBar<CViewBar> {
public:
    using CResizableBarCF::active;
    using CViewBar::createContext;
    using CViewBar::viewFrame;
};

// A bar of one size, as a tool bar is.
class FixedBar : public CControlBar {
public:
    CSize size{ 80, 26 };
    BOOL Create(CWnd* parent, UINT id) noexcept;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) noexcept override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) noexcept override {}
};

// The form the view bar hosts; counts its initial updates.
class TestFormView : public CFormView {
    DECLARE_DYNCREATE(TestFormView)
public:
    TestFormView() noexcept;
    void OnInitialUpdate() noexcept override;
    static int initialUpdates;
};

struct BarSetup {
    enum Kind { Gripper, Caption, Fixed, View };
    Kind kind = Caption;
    UINT dock = AFX_IDW_DOCKBAR_BOTTOM;
    CSize size{ 200, 120 };
    const char* title = "Bar";
};

class HarnessFrame : public CFrameWnd {
public:
    std::vector<BarSetup> setups;
    CRect place;                                       // where the window is made
    std::vector<std::unique_ptr<CControlBar>> bars;   // in setup order

    template <class T>
    T& Bar(size_t i)
    {
        return *static_cast<T*>(bars.at(i).get());
    }
    CaptionBar& Caption(size_t i) { return Bar<CaptionBar>(i); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) noexcept override;
    int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()
};

// The application object of the test program, started once.
CWinApp& BarsApp();

// Makes, places and shows a frame with these bars; its client area is `client`
// plus the 2-pixel client edge. Null when the frame cannot be made.
HarnessFrame* MakeFrame(const std::vector<BarSetup>& setups, CRect rect = CRect(100, 100, 700, 560));
void DestroyFrame(HarnessFrame* frame);
// Handles the waiting messages, then the idle time (delayed layouts, bar states).
void Pump();

void SetDragFullWindows(bool on);
void SetGradientCaptions(bool on);

CRect ScreenRect(const CWnd& wnd);
CRect ClientScreenRect(const CWnd& wnd);
// A window's rectangle in the frame's client coordinates.
CRect InFrame(const CFrameWnd& frame, const CWnd& wnd);
CPoint Centre(const CRect& r);

// Mouse messages as the system sends them (points in screen coordinates).
int HitAt(CWnd& bar, CPoint screen);
void NcPress(CWnd& bar, int hit, CPoint screen);
void NcRelease(CWnd& bar, int hit, CPoint screen);
void MoveTo(CWnd& bar, CPoint screen);
void Release(CWnd& bar, CPoint screen);
// Drags the edge `hit` of a docked bar from its strip's middle by `delta`.
void DragEdge(CWnd& bar, int hit, CSize delta);
// The middle of a docked bar's edge strip, where a resize starts counting.
CPoint EdgeStripCentre(CWnd& bar, int hit);
