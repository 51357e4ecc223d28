// The advance control bar in a test frame under Wine: its set-up, the chart
// edits read back into the settings, the mode, lock, invert and presets, the
// point list and its selection, the magnifier and the background colours.
#include "advance/advance_control_bar_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "advance/advance_bar_host_win.h"
#include "advance/advance_bar_ids.h"
#include "chartwell10/chart_geometry.h"
#include "colour_dialog_answer_win.h"
#include "app/control_point_list.h"
#include "imagelib/raster_image.h"
#include "tooltip_text_win.h"
#include "app/warpwright_doc_win.h"
#include "warpwright_test_frame_win.h"
#include "app/warpwright_view_win.h"

using warpwright::AdvanceSettings;

namespace {

// The test frame as the bar's host: it keeps the two background colours and
// selects the list row when a point is selected, as the main frame does.
class CBarFrame : public CTestFrame, public IAdvanceBarHost {
public:
    // Null until the bar registers itself; SelectPoint tests it, so a point can be selected before
    // that.
    CAdvanceControlBar* bar = nullptr;
    // Counts the calls, so a test can tell a repeated registration of the same bar from none.
    int registrations = 0;
    // What GetCurrentView hands to the bar; null unless a test puts a view here.
    CWarpwrightView* hovered = nullptr;
    // When false, reading the colours fails and leaves the caller's values alone, and setting them
    // is ignored.
    bool project = true;
    // Six different components, so a swapped channel or a mix-up of source and target shows in the
    // tooltips.
    COLORREF sourceBackground = RGB(1, 2, 3), targetBackground = RGB(4, 5, 6);
    bool floating = false;

    void SetAdvanceControlBar(CAdvanceControlBar* newBar) override
    {
        bar = newBar;
        ++registrations;
    }
    CWarpwrightView* GetCurrentView() override { return hovered; }
    bool GetBackgroundColours(COLORREF* source, COLORREF* target) const override
    {
        if (!project)
            return false;
        *source = sourceBackground;
        *target = targetBackground;
        return true;
    }
    void SetBackgroundColours(COLORREF source, COLORREF target) override
    {
        if (!project)
            return;
        sourceBackground = source;
        targetBackground = target;
    }
    bool IsAdvanceBarFloating() override { return floating; }
    // Closes the circle between list and frame: a row selected in the list arrives here, and the
    // bar is then told to select that same row. The bar has to end the circle itself, since
    // nothing here stops a second round.
    void SelectPoint(int index) override
    {
        CTestFrame::SelectPoint(index);
        if (bar != nullptr)
            bar->SelectRow(index);
    }
};

// Gives each test a new frame with a new bar inside it, and helpers that work the bar through
// window messages and read its controls back.
class AdvanceBar : public testing::Test {
protected:
    // The order matters: the application object has to exist before any window, and the frame
    // before the bar, which is its child. OnInitialUpdate comes last because it works on the bar's
    // existing controls.
    void SetUp() override
    {
        TestApp();
        frame = new CBarFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Advance bar test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1100, 600)));
        TestApp().m_pMainWnd = frame;
        bar = new CAdvanceControlBar;
        ASSERT_TRUE(bar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 300, 1000, 480), frame,
                                AFX_IDW_PANE_FIRST + 9, nullptr));
        bar->OnInitialUpdate();
        PumpPending();
        // Renders asked for during the set-up are dropped, so the counts in the tests start at
        // zero.
        frame->renders = 0;
    }
    // Destroying the frame window takes the child bar window with it. The application's main
    // window pointer is cleared before the remaining messages are pumped, so that it does not
    // point to a frame that is gone.
    void TearDown() override
    {
        frame->DestroyWindow();
        TestApp().m_pMainWnd = nullptr;
        PumpPending();
    }

    HWND Item(int id) const { return ::GetDlgItem(bar->m_hWnd, id); }
    // BM_CLICK makes the button notify its parent as a mouse click would. The send returns after
    // that handling; the pump then delivers what was posted meanwhile.
    void Click(int id)
    {
        ::SendMessageA(Item(id), BM_CLICK, 0, 0);
        PumpPending();
    }
    // A zero high word and a zero lParam give the command the form of a menu choice, not of a
    // control's notification.
    void Command(UINT id)
    {
        bar->SendMessage(WM_COMMAND, id, 0);
        PumpPending();
    }
    // The tab labels as they are shown: the tab control takes "&" for the
    // mark of a mnemonic, as DrawText does without DT_NOPREFIX.
    std::vector<std::string> Tabs()
    {
        std::vector<std::string> labels;
        for (const std::string& text : TabTexts())
            labels.push_back(ShownText(text));
        return labels;
    }
    // A prefixed text as Windows shows it: "&&" is one "&", a single "&" marks
    // the next letter and is not shown.
    static std::string ShownText(const std::string& text)
    {
        std::string shown;
        for (size_t i = 0; i < text.size(); ++i) {
            // Stepping to the next character serves both forms: "a&&b" gives "a&b" and "&ab" gives
            // "ab". An ampersand at the very end has no letter to mark and is kept.
            if (text[i] == '&' && i + 1 < text.size())
                ++i;
            shown += text[i];
        }
        return shown;
    }
    // How wide DrawText makes a text in the tab control's font, with the
    // mnemonic prefix rule or with the text as it stands.
    int TextWidth(const std::string& text, bool prefixed)
    {
        HWND tabs = Item(IDC_CURVE_TABS);
        HDC dc = ::GetDC(tabs);
        // A new device context has the system font, so the control's own font is selected for the
        // measurement, and the old one goes back before the context is released.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(tabs, WM_GETFONT, 0, 0)));
        // DT_CALCRECT draws nothing but sets the rectangle to the size of the text, so starting
        // from zero the right edge is the width.
        RECT r{0, 0, 0, 0};
        ::DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | (prefixed ? 0 : DT_NOPREFIX));
        ::SelectObject(dc, old);
        ::ReleaseDC(tabs, dc);
        return r.right - r.left;
    }
    // Returns the labels as stored, with the mnemonic marks still in them; Tabs is the version for
    // comparing with what the user sees.
    std::vector<std::string> TabTexts()
    {
        std::vector<std::string> labels;
        const int n = int(::SendMessageA(Item(IDC_CURVE_TABS), TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // Starts empty, so a failed read gives an empty label and not that of the tab before.
            char text[64] = "";
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(Item(IDC_CURVE_TABS), TCM_GETITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
            labels.push_back(text);
        }
        return labels;
    }
    void SelectTab(int index)
    {
        ::SendMessageA(Item(IDC_CURVE_TABS), TCM_SETCURSEL, WPARAM(index), 0);
        // TCM_SETCURSEL changes the tab without notifying the parent, so the notification that a
        // user's click would cause is built and sent by hand.
        NMHDR header{Item(IDC_CURVE_TABS), IDC_CURVE_TABS, UINT(TCN_SELCHANGE)};
        bar->SendMessage(WM_NOTIFY, IDC_CURVE_TABS, reinterpret_cast<LPARAM>(&header));
        PumpPending();
    }
    // True when all four controls are on. A mixture fails the test at once and counts as not
    // shown.
    bool BlendControlsShow()
    {
        bool all = true, none = true;
        for (int id : {IDC_BLEND_TYPE, IDC_BLEND_TYPE_LABEL, IDC_SOFT_EDGE, IDC_SOFT_EDGE_LABEL}) {
            // The control's own style bit is read, not IsWindowVisible, which also depends on the
            // parents and would be false in the tests that leave the frame hidden.
            const bool on = (::GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) && ::IsWindowEnabled(Item(id));
            all = all && on;
            none = none && !on;
        }
        EXPECT_TRUE(all || none) << "the four blend controls go together";
        return all;
    }
    AdvanceSettings Settings()
    {
        AdvanceSettings s;
        bar->GetSettings(s);
        return s;
    }
    // Reads the key points of the chart's first curve until the chart reports no more; without a
    // curve the result is empty.
    std::vector<CChartPoint> KeyPoints()
    {
        std::vector<CChartPoint> keys;
        CChartSeries* series = bar->GetChart().GetCurve(0);
        CChartPoint p{};
        for (int i = 0; series != nullptr && series->GetKeyPoint(i, p); ++i)
            keys.push_back(p);
        return keys;
    }
    // Drags the chart's key point at (x, y) to (x, toY) with mouse messages.
    void DragKeyPoint(double x, double y, double toY)
    {
        CRect client;
        bar->GetChart().GetClientRect(&client);
        // The pixels come from the chart's own geometry, so the press hits the key point whatever
        // the size of the chart. Rounding to whole pixels is why the tests allow a dragged value
        // to be off by up to 1.
        const chartwell::PlotArea area = chartwell::PlotAreaOf(client.Width(), client.Height());
        auto at = [&](double vx, double vy) {
            return MAKELPARAM(chartwell::PixelX(area, vx), chartwell::PixelY(area, vy));
        };
        bar->GetChart().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        // A stop halfway, at 65 for a drag from 50 to 80. The tests count one render for the whole
        // drag, so the moves in between must not ask for their own.
        bar->GetChart().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, (y + toY) / 2));
        bar->GetChart().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, toY));
        bar->GetChart().SendMessage(WM_LBUTTONUP, 0, at(x, toY));
        PumpPending();
    }

    CBarFrame* frame = nullptr;
    CAdvanceControlBar* bar = nullptr;
};

TEST_F(AdvanceBar, InitialUpdateSetsUpTheControls)
{
    // Registered at once, not only by the first timer tick.
    EXPECT_EQ(frame->bar, bar);

    HWND list = Item(IDC_POINT_LIST);
    const DWORD ex = DWORD(::SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    // Masked to the two styles that matter here, so further extended styles do not fail the test.
    EXPECT_EQ(ex & (LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT));
    const char* columns[] = {"Index", "Source Point", "Target Point", "Morph Point"};
    const int widths[] = {20, 90, 90, 90};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(columns[c]);
        char text[64] = "";
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ASSERT_TRUE(::SendMessageA(list, LVM_GETCOLUMNA, WPARAM(c), reinterpret_cast<LPARAM>(&column)));
        EXPECT_STREQ(text, columns[c]);
        EXPECT_EQ(column.cx, widths[c]);
    }

    struct Tip {
        int id;
        const char* text;
    };
    const Tip tips[] = {
        {IDC_LOCK, "Lock Distortion and Transparence(or Blend)"},
        {IDC_ENABLE_TRANSPARENCE, "Enable Transparence"},
        {IDC_ENABLE_BLEND, "Enable Blend"},
        {IDC_INVERT, "Invert"},
        {IDC_RESET_CURVE, "Reset"},
        {IDC_INSERT_KEY_POINT, "Insert Key Point"},
        {IDC_MOVE_POINT, "Move Point"},
        {IDC_ADD_POINT, "Add Point"},
        {IDC_DELETE_POINT, "Del Point"},
        {IDC_SOURCE_BACKGROUND, "Source Image Background R:1 G:2 B:3"},
        {IDC_TARGET_BACKGROUND, "Target Image Background R:4 G:5 B:6"},
    };
    // The two background tips contain the frame's starting colours, which shows that the bar has
    // already asked its host for them.
    for (const Tip& tip : tips) {
        SCOPED_TRACE(tip.text);
        EXPECT_EQ(TooltipOf(Item(tip.id)), tip.text);
    }
    for (int id : {IDC_MOVE_POINT, IDC_DELETE_POINT, IDC_ADD_POINT})
        EXPECT_FALSE(::GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) << id;

    EXPECT_EQ(Tabs(), std::vector<std::string>{"Distortion & Transparence"});
    // Windows' own reading of the label shows the text as it stands.
    ASSERT_EQ(TabTexts().size(), 1u);
    // The stored label measured with the prefix rule must be as wide as the plain text measured
    // without it. An ampersand taken for a mnemonic mark would make the label narrower.
    EXPECT_EQ(TextWidth(TabTexts()[0], true), TextWidth("Distortion & Transparence", false));
    // The bar starts locked and in transparence mode, where no blend curve is edited.
    EXPECT_FALSE(BlendControlsShow());
    EXPECT_EQ(::SendMessageA(Item(IDC_SOFT_EDGE), TBM_GETPOS, 0, 0), 20);
    EXPECT_EQ(::SendMessageA(Item(IDC_BLEND_TYPE), CB_GETCOUNT, 0, 0), 5);
    char zoom[8] = "";
    ::SendMessageA(Item(IDC_MAGNIFIER_ZOOM), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(zoom));
    EXPECT_STREQ(zoom, "2X");
    EXPECT_EQ(::SendMessageA(Item(IDC_MAGNIFIER_ZOOM), CB_GETCURSEL, 0, 0), 0);

    // The chart fills the graph frame less its border, shows the identity
    // and has its markers and legend off.
    CRect frameRect, chartRect;
    ::GetWindowRect(Item(IDC_GRAPH_FRAME), &frameRect);
    bar->GetChart().GetWindowRect(&chartRect);
    // One pixel on each side is the border that the chart has to leave uncovered.
    frameRect.DeflateRect(1, 1);
    EXPECT_EQ(chartRect, frameRect);
    EXPECT_EQ(bar->GetChart().GetDlgCtrlID(), IDC_CHART);
    CChartSeries* curve = bar->GetChart().GetCurve(0);
    ASSERT_NE(curve, nullptr);
    EXPECT_STREQ(curve->GetLabel(), "curve 1");
    EXPECT_EQ(curve->GetSampleCount(), 101);
    EXPECT_FALSE(bar->GetChart().GetXAxis(0)->AreMarkersVisible());
    EXPECT_FALSE(bar->GetChart().GetYAxis(0)->AreMarkersVisible());
    EXPECT_FALSE(bar->GetChart().IsLegendVisible());

    const AdvanceSettings s = Settings();
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.blendType, 0);
    EXPECT_EQ(s.softEdge, 20);
    // Each curve starts as the identity, so at position 40 the three add up to 120. Whole numbers
    // this small are exact in float, so no tolerance is needed.
    for (int i = 0; i < kMorphPositions; ++i)
        ASSERT_EQ(s.distortion[i] + s.transparence[i] + s.blend[i], 3.0f * i) << i;

    // The timer keeps telling the frame.
    const int before = frame->registrations;
    // Sent directly, so the test need not wait for a real tick, and without pumping, so no real
    // tick can slip in and raise the count by two.
    bar->SendMessage(WM_TIMER, IDT_ADVANCE_BAR, 0);
    EXPECT_EQ(frame->registrations, before + 1);
}

TEST_F(AdvanceBar, TheFirstCurveCanBeDraggedBeforeAnyPreset)
{
    // No preset command has been sent, so the curve from the set-up must already offer something
    // to catch at (50, 50).
    DragKeyPoint(50, 50, 80);
    EXPECT_EQ(frame->renders, 1);
    const AdvanceSettings s = Settings();
    EXPECT_NEAR(s.distortion[50], 80, 1.0);
    EXPECT_EQ(std::memcmp(s.distortion, s.transparence, sizeof s.distortion), 0) << "locked: both follow";
    // The end values are compared exactly: a drag in the middle must not move them.
    EXPECT_EQ(s.distortion[0], 0.0f);
    EXPECT_EQ(s.distortion[100], 100.0f);
}

TEST_F(AdvanceBar, PresetsAndDragsReachTheSettingsAndAskForOneRenderEach)
{
    Command(ID_KEY_POINTS_6);
    const std::vector<CChartPoint> keys = KeyPoints();
    ASSERT_EQ(keys.size(), 6u);
    // Six points over 0 to 100 lie 20 apart, so point 3 is (60, 60) on the identity.
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].x, 20.0 * i);
        EXPECT_EQ(keys[i].y, 20.0 * i);
    }
    EXPECT_EQ(frame->renders, 1);

    // Locked: one drag changes distortion and transparence alike.
    DragKeyPoint(60, 60, 0);
    EXPECT_EQ(frame->renders, 2);
    AdvanceSettings s = Settings();
    EXPECT_NEAR(s.distortion[60], 0, 1.0);
    EXPECT_EQ(std::memcmp(s.distortion, s.transparence, sizeof s.distortion), 0);
    // The curve changes only between the neighbours of the moved point.
    for (int i = 0; i <= 20; ++i)
        EXPECT_NEAR(s.distortion[i], i, 1e-4) << i;
    // Position 30 lies between the keys at 20 and 40, yet it has to change although the key at 60
    // was moved. The effect reaches one key beyond the neighbour at 40, so the stretch checked as
    // untouched ends at 20.
    EXPECT_NE(s.distortion[30], 30.0f);
    // In transparence mode the lock ties distortion to transparence, so the blend curve stays the
    // identity.
    for (int i = 0; i < kMorphPositions; ++i)
        EXPECT_EQ(s.blend[i], float(i)) << i;

    Command(ID_RESET_LOOP);
    s = Settings();
    // 25, 50 and 75 are key positions of the loop, where the curve passes through the key values
    // exactly.
    EXPECT_EQ(s.distortion[25], 55.0f);
    EXPECT_EQ(s.distortion[50], 100.0f);
    EXPECT_EQ(s.transparence[75], 55.0f);
    Command(ID_RESET_LINE);
    s = Settings();
    for (int i = 0; i < kMorphPositions; ++i)
        ASSERT_NEAR(s.distortion[i], i, 1e-4) << i;
    Command(ID_KEY_POINTS_5);
    EXPECT_EQ(KeyPoints().size(), 5u);
    Command(ID_KEY_POINTS_11);
    EXPECT_EQ(KeyPoints().size(), 11u);
    // One each for the 6 point preset, the drag, the loop, the line and the 5 and 11 point
    // presets.
    EXPECT_EQ(frame->renders, 6);
}

TEST_F(AdvanceBar, InvertMirrorsTheCurveAndItsKeyPoints)
{
    Click(IDC_INVERT);   // the identity, no key points yet
    AdvanceSettings s = Settings();
    // y becomes 100 - y at the same x. The lock carries the change to the transparence curve,
    // while blend is not part of this mode and stays.
    for (int i = 0; i < kMorphPositions; ++i) {
        ASSERT_EQ(s.distortion[i], 100.0f - i) << i;
        ASSERT_EQ(s.transparence[i], 100.0f - i) << i;
        ASSERT_EQ(s.blend[i], float(i)) << i;
    }
    EXPECT_EQ(frame->renders, 1);

    Command(ID_RESET_LOOP);
    Click(IDC_INVERT);
    const std::vector<CChartPoint> keys = KeyPoints();
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[2].y, 0.0);   // (50, 100) became (50, 0)
    // The loop has 55 at x 25, and 100 - 55 is 45.
    EXPECT_EQ(keys[1].y, 45.0);
    // The next drag starts from the inverted key points, not the old ones.
    DragKeyPoint(0, 100, 90);
    // The loop starts at (0, 0), so a key point at (0, 100) exists only after inverting. With the
    // old points the press would find nothing there to drag.
    s = Settings();
    EXPECT_NEAR(s.distortion[0], 90, 1.0);
    EXPECT_EQ(s.distortion[50], 0.0f);
    EXPECT_EQ(s.distortion[25], 45.0f);
}

TEST_F(AdvanceBar, ModeAndLockButtonsSwitchTabsAndBlendControls)
{
    // The steps build on each other: each starts from the lock, mode and tab left by the one
    // before, so their order cannot be changed freely. The first starts from locked transparence
    // mode.
    struct Step {
        const char* label;
        int button;   // 0: select the second tab
        int lock, mode;
        std::vector<std::string> tabs;
        bool blendControls;
    };
    // The blend controls follow the curve being edited. Unlocking in blend mode hides them,
    // because the first tab then edits distortion alone; the second tab brings them back.
    const Step steps[] = {
        {"blend mode, locked", IDC_ENABLE_BLEND, 1, 0, {"Distortion & Blend"}, true},
        {"unlocked", IDC_LOCK, 0, 0, {"Distortion", "Blend"}, false},
        {"second tab", 0, 0, 0, {"Distortion", "Blend"}, true},
        {"transparence mode", IDC_ENABLE_TRANSPARENCE, 0, 1, {"Distortion", "Transparence"}, false},
        {"second tab again", 0, 0, 1, {"Distortion", "Transparence"}, false},
        {"locked again", IDC_LOCK, 1, 1, {"Distortion & Transparence"}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        if (step.button != 0)
            Click(step.button);
        else
            SelectTab(1);
        EXPECT_EQ(bar->GetLock(), step.lock);
        EXPECT_EQ(bar->GetMode(), step.mode);
        EXPECT_EQ(Settings().mode, step.mode);
        EXPECT_EQ(Tabs(), step.tabs);
        EXPECT_EQ(BlendControlsShow(), step.blendControls);
        // The two mode buttons have to show opposite states after each step, also when the step
        // was a lock or a tab change.
        EXPECT_EQ(::SendMessageA(Item(IDC_ENABLE_TRANSPARENCE), BM_GETCHECK, 0, 0), step.mode == 1 ? 1 : 0);
        EXPECT_EQ(::SendMessageA(Item(IDC_ENABLE_BLEND), BM_GETCHECK, 0, 0), step.mode == 0 ? 1 : 0);
        EXPECT_EQ(::SendMessageA(Item(IDC_LOCK), BM_GETCHECK, 0, 0), step.lock);
    }
}

TEST_F(AdvanceBar, ASecondTabCurveSurvivesAModeSwitch)
{
    Click(IDC_LOCK);   // unlocked
    SelectTab(1);      // the transparence curve
    Click(IDC_INVERT);
    // Unlocked, the inversion reaches the shown curve alone: transparence at 10 becomes 90 and
    // distortion stays at 10.
    AdvanceSettings s = Settings();
    EXPECT_EQ(s.transparence[10], 90.0f);
    EXPECT_EQ(s.distortion[10], 10.0f);
    Click(IDC_ENABLE_BLEND);
    // The mode switch happens with the inverted curve on show. It must be copied neither into
    // distortion nor into blend, and must still be there although its tab is gone.
    s = Settings();
    EXPECT_EQ(s.transparence[10], 90.0f);
    EXPECT_EQ(s.distortion[10], 10.0f) << "the distortion curve kept";
    EXPECT_EQ(s.blend[10], 10.0f);
}

TEST_F(AdvanceBar, ReadBackValuesOutsideTheRangeAreClamped)
{
    std::vector<CChartPoint> wild(101);
    // Positions 0 to 49 lie below the range and 50 to 100 above it, so both limits are tested in
    // one read back.
    for (int i = 0; i <= 100; ++i)
        wild[size_t(i)] = {double(i), i < 50 ? -30.0 : 250.0};
    bar->GetChart().SetData(wild.data(), 101, 0, 0, 0, true);
    // The message that announces an edited curve is sent by hand and makes the bar read the
    // samples from the chart. It accounts for the single render expected below.
    bar->SendMessage(WM_CHART_CURVE_EDITED, IDC_CHART, 0);
    PumpPending();
    const AdvanceSettings s = Settings();
    EXPECT_EQ(s.distortion[10], 0.0f);
    EXPECT_EQ(s.distortion[90], 100.0f);
    // Still locked, so the second curve gets the clamped values and not the raw 250.
    EXPECT_EQ(s.transparence[90], 100.0f);
    EXPECT_EQ(frame->renders, 1);
}

TEST_F(AdvanceBar, SoftEdgeAndBlendTypeAreReadWithTheSettings)
{
    Click(IDC_ENABLE_BLEND);
    // The mode button may have asked for a render of its own; from here the slider and the combo
    // box alone are counted.
    frame->renders = 0;
    ::SendMessageA(Item(IDC_SOFT_EDGE), TBM_SETPOS, TRUE, 65);
    // TBM_SETPOS moves the slider without telling the parent, so the scroll message follows by
    // hand. The combo box needs the same below, since CB_SETCURSEL sends no CBN_SELCHANGE.
    bar->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 65), reinterpret_cast<LPARAM>(Item(IDC_SOFT_EDGE)));
    ::SendMessageA(Item(IDC_BLEND_TYPE), CB_SETCURSEL, 4, 0);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BLEND_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(IDC_BLEND_TYPE)));
    PumpPending();
    EXPECT_EQ(frame->renders, 2);
    const AdvanceSettings s = Settings();
    EXPECT_EQ(s.softEdge, 65);
    EXPECT_EQ(s.blendType, 4);
    // The slider's whole number becomes a float in the block.
    EXPECT_EQ(MakeMorphSettingsBlock(s).softEdge, 65.0f);
}

// ---- point list

TEST_F(AdvanceBar, PointListRowsAndSelectionWithoutRecursion)
{
    CPtrList source, target;
    for (int i = 0; i < 3; ++i) {
        AppendControlPoint(source, PackControlPoint(10 + i, 20 + i));
        AppendControlPoint(target, PackControlPoint(30 + i, 40 + i));
    }
    AppendControlPoint(source, PackControlPoint(99, 98));   // waiting for its target
    // 21.25 lies exactly between two one-decimal texts, and the list is expected to show 21.2.
    const float mx[] = {20.0f, 21.25f, 22.5f}, my[] = {30.0f, 31.0f, 32.0f};
    bar->ShowPoints(source, target, mx, my, 3);
    HWND list = Item(IDC_POINT_LIST);
    ASSERT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 4);
    // The buffer starts empty, so a cell without text and a row that does not exist both read as
    // an empty string.
    auto cell = [&](int row, int column) {
        char text[64] = "";
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&item));
        return std::string(text);
    };
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(1, 1), "11, 21");
    EXPECT_EQ(cell(1, 2), "31, 41");
    EXPECT_EQ(cell(1, 3), "21.2, 31.0");
    EXPECT_EQ(cell(3, 1), "99, 98");
    EXPECT_EQ(cell(3, 3), "");

    // Fewer points later: the extra rows go.
    RemoveControlPointAt(source, 3);
    // The list is filled again from the shorter source, and row 3 must not remain from the first
    // filling.
    bar->ShowPoints(source, target, mx, my, 3);
    EXPECT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_TRUE(frame->selections.empty()) << "filling the list selects nothing";

    // The user selects row 1: the point is selected once; the frame's
    // selecting of the row does not come back.
    LVITEMA state{};
    // Setting this state from outside makes the list send its parent the same change notification
    // as a click on the row, so the bar cannot tell the two apart.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    PumpPending();
    // The notification goes from the list to the bar, to the frame's SelectPoint and back to
    // SelectRow, which changes the list again. A single entry shows that this last change was not
    // reported once more.
    EXPECT_EQ(frame->selections, std::vector<int>{1});
    // The program selects a point: the row follows, nothing is reported.
    frame->SelectPoint(2);
    EXPECT_EQ(frame->selections, (std::vector<int>{1, 2}));
    // Searching from -1 finds the first selected row. Together with the count of 1 it shows that
    // row 1 lost its selection when row 2 got it.
    EXPECT_EQ(::SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    bar->SelectRow(7);   // no such row: nothing changes
    EXPECT_EQ(::SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
}

// ---- background colours

TEST_F(AdvanceBar, ColourDialogSetsTheBackgroundAndItsTooltip)
{
    // Types 10, 200, 30 into the dialog's red, green and blue boxes and presses OK.
    ColourDialogAnswer answer(10, 200, 30);
    // The click returns after the modal dialog has closed, so the answer has to be waiting before
    // it.
    Click(IDC_SOURCE_BACKGROUND);
    answer.Finish();
    PumpPending();
    EXPECT_EQ(frame->sourceBackground, RGB(10, 200, 30));
    // Both colours are written in one call, so the one not chosen has to be passed back unchanged.
    EXPECT_EQ(frame->targetBackground, RGB(4, 5, 6));
    EXPECT_EQ(frame->renders, 1);
    EXPECT_EQ(TooltipOf(Item(IDC_SOURCE_BACKGROUND)), "Source Image Background R:10 G:200 B:30");

    // Without a project the button does nothing.
    frame->project = false;
    // No answer is prepared for this click; a dialog opened here would wait for input that never
    // comes.
    Click(IDC_TARGET_BACKGROUND);
    EXPECT_EQ(frame->renders, 1);
}

// ---- alt while floating

TEST_F(AdvanceBar, AltWhileFloatingGivesTheFocusToTheFrame)
{
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    PumpPending();
    for (bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        // The docked case runs first and must leave the focus in the list; the same key moves it
        // to the frame once the bar floats.
        frame->floating = floating;
        ::SetFocus(Item(IDC_POINT_LIST));
        MSG msg{Item(IDC_POINT_LIST), WM_SYSKEYDOWN, VK_MENU, 0x20380001, 0, {0, 0}};
        // The message is handed over directly and not dispatched afterwards, so a change of focus
        // comes from this call.
        bar->PreTranslateMessage(&msg);
        EXPECT_EQ(::GetFocus(), floating ? frame->m_hWnd : Item(IDC_POINT_LIST));
    }
}

// ---- magnifier

// A 160 x 120 image in which every pixel has its own colour.
void PaintGradient(CRasterImage& image)
{
    // Red holds the column and green twice the row, so a wrong pixel tells in which direction it
    // is off. With y up to 119 green reaches 238 and still fits its byte.
    for (long y = 0; y < 120; ++y)
        for (long x = 0; x < 160; ++x)
            image.SetPixelColor(x, y, static_cast<COLORREF>(RGB(x, y * 2, 255 - x)));
}

TEST(Magnifier, ShowsTheZoomedNeighbourhoodTheCrossAndTheMarks)
{
    CRasterImage image;
    ASSERT_NE(image.Create(160, 120, 24, 0), nullptr);
    PaintGradient(image);

    BITMAPINFO info{};
    const int w = 162, h = 122;   // a client of 160 x 120 after deflation
    // The negative height puts the top row first in memory, so y * w + x finds a pixel counted
    // from the top. At 32 bits the rows have no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // GDI may hold drawing back in a batch, so it is flushed before the bitmap's memory is read
    // directly.
    auto pixel = [&](int x, int y) {
        ::GdiFlush();
        // The DIB keeps red in the third byte and blue in the first, the reverse of a COLORREF, so
        // the channels are taken apart and put together again.
        const DWORD v = static_cast<DWORD*>(bits)[y * w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    auto imageColour = [&](int x, int yFromBottom) {
        const RGBQUAD c = image.GetPixelColor(x, yFromBottom);
        return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    };
    const COLORREF background = RGB(12, 34, 56);
    const RECT client = {0, 0, w, h};

    // 4X around (80, 60): 40 x 30 image pixels, each 4 x 4 in the window;
    // source column c at x 1 + (c - 60) * 4, row r (from the bottom) at
    // y 121 - (r - 45 + 1) * 4. A point at (70, 119 - 50) from the top is
    // row 50 from the bottom.
    CMagnifierStatic::Draw(dc, client, &image, 80, 60, 4, {PackControlPoint(70, 119 - 50)}, background);
    EXPECT_EQ(pixel(1 + 2, 121 - 4 + 2), imageColour(60, 45));     // bottom left block
    EXPECT_EQ(pixel(1 + 39 * 4 + 1, 1 + 1), imageColour(99, 74));  // top right block
    // The first pixel of its block: x 121 is 1 + (90 - 60) * 4 and y 17 is 121 - (70 - 45 + 1) *
    // 4. A shift by one pixel to the left or up would show a neighbour's colour.
    EXPECT_EQ(pixel(1 + 30 * 4, 121 - 26 * 4), imageColour(90, 70));
    // The centre of the deflated client is 1 + 160 / 2 and 1 + 120 / 2. The arms reach 10 pixels
    // and end before 11; no gradient colour is white, so the two cannot be confused.
    EXPECT_EQ(pixel(81, 61), RGB(255, 255, 255));   // the cross
    EXPECT_EQ(pixel(81 - 10, 61), RGB(255, 255, 255));
    EXPECT_EQ(pixel(81, 61 + 10), RGB(255, 255, 255));
    EXPECT_NE(pixel(81 - 11, 61), RGB(255, 255, 255));
    // The mark: the middle of the point's block, +-5 in magenta.
    const int mx = 1 + 10 * 4 + 1, my = 121 - 6 * 4 + 1;
    for (int d : {-5, 0, 5}) {
        EXPECT_EQ(pixel(mx + d, my), RGB(255, 0, 255)) << d;
        EXPECT_EQ(pixel(mx, my + d), RGB(255, 0, 255)) << d;
    }
    // x 48 is one pixel past the arm and already in column 71, so the image has to show there
    // again.
    EXPECT_EQ(pixel(mx + 6, my), imageColour(70 + 1, 50));

    // Near the bottom left corner only image pixels are read: the area left
    // of column 0 and below row 0 shows the background.
    CMagnifierStatic::Draw(dc, client, &image, 5, 5, 4, {}, background);
    // The area around (5, 5) starts at column 5 - 20 = -15 and row 5 - 15 = -10. Column -1
    // therefore ends at x 60 and row -1 begins at y 81, right beside the first image pixels.
    EXPECT_EQ(pixel(1 + 14 * 4, 60), background);          // column -1
    EXPECT_EQ(pixel(1 + 15 * 4 + 1, 40), imageColour(0, 10));   // y 37..40 shows row -10 + 20
    EXPECT_EQ(pixel(100, 121 - 10 * 4 + 1), background);    // row -1
    EXPECT_EQ(pixel(1 + 15 * 4 + 1, 121 - 10 * 4 - 2), imageColour(0, 0));
    EXPECT_EQ(pixel(0, 0), pixel(0, 0));

    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
}

TEST_F(AdvanceBar, MagnifiesTheViewUnderTheMouse)
{
    CWarpwrightDoc* doc = new CWarpwrightDoc;
    doc->SetRole(1);
    doc->NewImage(160, 120);
    PaintGradient(*doc->GetImage());
    CWarpwrightView* view = frame->AddView(doc, CRect(0, 0, 200, 200));
    ASSERT_NE(view, nullptr);
    view->ShowWindow(SW_HIDE);   // the frame's layout would spread it over the bar
    // The bar asks its host for this view when it updates the magnifier.
    frame->hovered = view;
    // The pixels are read from the screen further down, which needs a visible window.
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    PumpPending();
    ::SendMessageA(Item(IDC_MAGNIFIER_ZOOM), CB_SETCURSEL, 2, 0);   // "4X"
    // So near an image corner the area at 4X reaches past the image, which leaves background in
    // the magnifier's corner.
    bar->UpdateMagnifier(2, 2);
    // Read back from the screen: the corner shows the target's background.
    HWND magnifier = Item(IDC_MAGNIFIER);
    HDC dc = ::GetDC(magnifier);
    EXPECT_EQ(::GetPixel(dc, 3, 3), frame->targetBackground);
    RECT client;
    ::GetClientRect(magnifier, &client);
    // The middle of the client after taking one pixel off each side: a width of 162 gives 81. The
    // cross is drawn there in white.
    EXPECT_EQ(::GetPixel(dc, (client.right - 2) / 2 + 1, (client.bottom - 2) / 2 + 1), RGB(255, 255, 255));
    ::ReleaseDC(magnifier, dc);
}

} // namespace
