// View modes: V.Mode cycles through all four, the menu items choose one, a
// double click toggles viewer only; and where the mouse wheel goes.
#include "commands/view_modes.h"
#include "commands/wheel_routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks view changes and wheel decisions through the values the functions return, without a
// window. CycleViewMode, ChooseViewMode and ToggleViewerOnly share one TViewState, and its
// ViewerOnlyToggled flag decides where the next double click leads, so the sequence tests carry
// one state through their steps and the order of those steps matters. RouteWheel works from its
// input alone, so the wheel rows are independent of each other.
TEST(ViewModes, LayoutOfEachMode)
{
    EXPECT_EQ(LayoutOfViewMode(vmFull), lyFull);
    EXPECT_EQ(LayoutOfViewMode(vmViewerBrowser), lyViewerBrowser);
    EXPECT_EQ(LayoutOfViewMode(vmViewerOnly), lyViewerOnly);
    EXPECT_EQ(LayoutOfViewMode(vmBrowserOnly), lyBrowserOnly);
}

TEST(ViewModes, VModeFourTimesReturnsToFull)
{
    // A fresh state is in vmFull, which is why the first step expects vmViewerBrowser and the
    // fourth comes back to vmFull.
    TViewState s;
    // The flag is set only on arrival in viewer only, so that a double click there goes to full;
    // the next step clears it again.
    const struct {
        int32_t mode, layout;
        bool toggled;
    } steps[] = {
        {vmViewerBrowser, lyViewerBrowser, false},
        {vmViewerOnly, lyViewerOnly, true},
        {vmBrowserOnly, lyBrowserOnly, false},
        {vmFull, lyFull, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mode);
        const TViewChange c = CycleViewMode(s);
        EXPECT_TRUE(c.Act);
        EXPECT_EQ(c.Layout, step.layout);
        EXPECT_EQ(c.CheckedMode, step.mode);
        EXPECT_EQ(s.ViewMode, step.mode);
        EXPECT_EQ(s.ViewerOnlyToggled, step.toggled);
    }
}

// A sequence of user actions and the view mode after each.
enum Action { VMode, DblClick, MenuFull, MenuViewerBrowser, MenuViewerOnly, MenuBrowserOnly };

TEST(ViewModes, DoubleClickSequences)
{
    // modes[i] is the mode after actions[i], so both lists need the same length. In the last row
    // the double click sets viewer only and the flag, V.Mode clears the flag and moves on to
    // browser only, and the second double click, finding the flag clear, goes to viewer only and
    // not to full.
    struct Case {
        const char* label;
        std::vector<Action> actions;
        std::vector<int32_t> modes;
    } cases[] = {
        {"double clicks from full", {DblClick, DblClick, DblClick}, {vmViewerOnly, vmFull, vmViewerOnly}},
        {"V.Mode to viewer only, then a double click returns to full",
         {VMode, VMode, DblClick}, {vmViewerBrowser, vmViewerOnly, vmFull}},
        {"the Viewer only item: the first double click keeps it, the second returns to full",
         {MenuViewerOnly, DblClick, DblClick}, {vmViewerOnly, vmViewerOnly, vmFull}},
        {"Viewer+Browser: a double click goes to full", {MenuViewerBrowser, DblClick}, {vmViewerBrowser, vmFull}},
        {"Browser only: a double click shows the viewer", {MenuBrowserOnly, DblClick, DblClick},
         {vmBrowserOnly, vmViewerOnly, vmFull}},
        {"V.Mode clears the toggle", {DblClick, VMode, DblClick}, {vmViewerOnly, vmBrowserOnly, vmViewerOnly}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Created once for each case and outside the inner loop, because the flag left by one
        // action decides the outcome of the next.
        TViewState s;
        for (size_t i = 0; i < c.actions.size(); ++i) {
            TViewChange change;
            switch (c.actions[i]) {
            case VMode: change = CycleViewMode(s); break;
            case DblClick: change = ToggleViewerOnly(s); break;
            case MenuFull: change = ChooseViewMode(s, vmFull); break;
            case MenuViewerBrowser: change = ChooseViewMode(s, vmViewerBrowser); break;
            case MenuViewerOnly: change = ChooseViewMode(s, vmViewerOnly); break;
            case MenuBrowserOnly: change = ChooseViewMode(s, vmBrowserOnly); break;
            }
            SCOPED_TRACE(i);
            EXPECT_EQ(s.ViewMode, c.modes[i]);
            // A menu choice that changes nothing returns an empty change whose layout is not meant
            // to be applied, so the layout is compared only when Act is set. The mode is compared
            // either way.
            if (change.Act) {
                EXPECT_EQ(change.Layout, LayoutOfViewMode(c.modes[i]));
            }
        }
    }
}

TEST(ViewModes, AMenuItemOfTheCurrentModeDoesNothing)
{
    TViewState s;
    // Set by hand so that a write would show: an accepted choice of vmFull would clear this flag,
    // a refused one must leave it.
    s.ViewerOnlyToggled = true;
    EXPECT_FALSE(ChooseViewMode(s, vmFull).Act);
    EXPECT_TRUE(s.ViewerOnlyToggled);
    // 0 and 5 lie just outside the range of modes and must be refused without touching the state.
    EXPECT_FALSE(ChooseViewMode(s, 0).Act);
    EXPECT_FALSE(ChooseViewMode(s, 5).Act);
    EXPECT_EQ(s.ViewMode, vmFull);
}

TEST(WheelRouting, ModePointerAndButtons)
{
    constexpr int32_t up = 120, down = -120;
    // These two differ only in the last field: none leaves the wheel message unhandled, while
    // handled claims it although nothing moves.
    const TWheelDecision none{}, handled{TWheelAction::None, 0, true};
    const TWheelDecision next{TWheelAction::Next, 0, true}, prev{TWheelAction::Previous, 0, true};
    // 75 is half of the CellHeight of 150 set below; rolling down scrolls by a positive amount,
    // rolling up by a negative one.
    const TWheelDecision toEnd{TWheelAction::Scroll, 75, true}, toStart{TWheelAction::Scroll, -75, true};
    // nextOn and prevOn matter only over the preview. Over the browser the wheel scrolls even with
    // both off, as the row vmFull, down, false, false shows with toEnd.
    struct Case {
        int32_t mode;
        bool overPreview, overBrowser;
        int32_t delta;
        bool nextOn, prevOn;
        TWheelDecision expected;
    } cases[] = {
        // modes 1 and 2: the preview browses, the browser scrolls
        {vmFull, true, false, down, true, true, next},
        {vmFull, true, false, up, true, true, prev},
        {vmFull, true, false, down, false, true, handled}, // on the last file
        {vmFull, true, false, up, true, false, handled},   // on the first file
        {vmFull, false, true, down, false, false, toEnd},
        {vmFull, false, true, up, true, true, toStart},
        {vmFull, false, false, down, true, true, none},
        {vmFull, true, true, down, true, true, next},      // the preview comes first
        {vmViewerBrowser, true, false, down, true, true, next},
        {vmViewerBrowser, false, true, up, true, true, toStart},
        // mode 3: only the preview
        {vmViewerOnly, true, false, up, true, true, prev},
        {vmViewerOnly, true, false, up, false, false, handled},
        {vmViewerOnly, false, true, down, true, true, none},
        // mode 4: only the browser, also where the hidden preview lies under it
        {vmBrowserOnly, true, false, down, true, true, none},
        {vmBrowserOnly, true, true, down, true, true, toEnd},
        {vmBrowserOnly, false, true, up, false, false, toStart},
    };
    for (const Case& c : cases) {
        // The rows have no label, so the trace is put together from their inputs.
        SCOPED_TRACE(std::to_string(c.mode) + (c.overPreview ? " preview" : "") + (c.overBrowser ? " browser" : "") +
                     (c.delta < 0 ? " down" : " up") + (c.nextOn ? " next" : "") + (c.prevOn ? " prev" : ""));
        TWheelInput in;
        in.ViewMode = c.mode;
        in.OverPreview = c.overPreview;
        in.OverBrowser = c.overBrowser;
        in.WheelDelta = c.delta;
        in.NextEnabled = c.nextOn;
        in.PreviousEnabled = c.prevOn;
        in.CellHeight = 150;
        EXPECT_TRUE(RouteWheel(in) == c.expected);
    }
}

} // namespace
