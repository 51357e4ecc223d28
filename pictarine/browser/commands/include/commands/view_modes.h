// The main window's four view modes and the layouts behind them: the V.Mode
// button cycles them, the menu items choose one, and a double click on a
// thumbnail or the preview toggles between viewer only and full.
#pragma once

#include <cstdint>

// View modes, as FViewMode holds them.
enum : int32_t { vmFull = 1, vmViewerBrowser = 2, vmViewerOnly = 3, vmBrowserOnly = 4 };
// Layout codes, as SetLayout takes them.
enum : int32_t { lyViewerOnly = 0, lyBrowserOnly = 1, lyViewerBrowser = 2, lyFull = 3 };

int32_t LayoutOfViewMode(int32_t ViewMode);

struct TViewState {
    int32_t ViewMode = vmFull;
    bool ViewerOnlyToggled = false; // the next double click returns to full
};

// What the window does after a change: lay out Layout and check the
// view-mode item of CheckedMode. Act is false when nothing changes.
struct TViewChange {
    bool Act = false;
    int32_t Layout = lyFull;
    int32_t CheckedMode = vmFull;
};

// The V.Mode button: the next mode, wrapping from browser only to full.
TViewChange CycleViewMode(TViewState& State);
// A view-mode menu item: acts only when Mode is not the current one.
TViewChange ChooseViewMode(TViewState& State, int32_t Mode);
// A double click on a thumbnail or on the preview.
TViewChange ToggleViewerOnly(TViewState& State);
