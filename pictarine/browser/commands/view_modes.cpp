// View modes and their layouts.
#include "commands/view_modes.h"

// Turns each user action into a new TViewState plus the layout to apply and the menu item to
// check. The three actions differ mainly in how they leave ViewerOnlyToggled, which
// ToggleViewerOnly reads on the next double click.
int32_t LayoutOfViewMode(int32_t ViewMode)
{
    switch (ViewMode) {
    case vmViewerBrowser: return lyViewerBrowser;
    case vmViewerOnly: return lyViewerOnly;
    case vmBrowserOnly: return lyBrowserOnly;
    default: return lyFull;
    }
}

TViewChange CycleViewMode(TViewState& State)
{
    State.ViewerOnlyToggled = false;
    // Any mode outside the range, as well as the last one, restarts at vmFull.
    State.ViewMode = State.ViewMode >= vmBrowserOnly || State.ViewMode < vmFull ? vmFull : State.ViewMode + 1;
    if (State.ViewMode == vmViewerOnly)
        State.ViewerOnlyToggled = true;
    return {true, LayoutOfViewMode(State.ViewMode), State.ViewMode};
}

TViewChange ChooseViewMode(TViewState& State, int32_t Mode)
{
    // The empty result has Act false, and State keeps its flag as well as its mode.
    if (Mode == State.ViewMode || Mode < vmFull || Mode > vmBrowserOnly)
        return {};
    State.ViewMode = Mode;
    // From viewer+browser a double click goes to full; from the others it
    // first goes to viewer only.
    State.ViewerOnlyToggled = Mode == vmViewerBrowser;
    return {true, LayoutOfViewMode(Mode), Mode};
}

TViewChange ToggleViewerOnly(TViewState& State)
{
    // The flag decides, not the mode, so viewer only chosen from the menu needs two double clicks
    // to reach full.
    if (State.ViewerOnlyToggled) {
        State.ViewMode = vmFull;
        State.ViewerOnlyToggled = false;
    } else {
        State.ViewMode = vmViewerOnly;
        State.ViewerOnlyToggled = true;
    }
    return {true, LayoutOfViewMode(State.ViewMode), State.ViewMode};
}
