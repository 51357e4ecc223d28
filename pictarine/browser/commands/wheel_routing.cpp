// The mouse wheel of the main window.
#include "commands/wheel_routing.h"

#include "commands/view_modes.h"

// Picks the window that gets the wheel from the view mode and the pointer, testing the preview
// first so that it wins where both overlap.
TWheelDecision RouteWheel(const TWheelInput& In)
{
    const bool down = In.WheelDelta < 0;
    const bool previewCounts = In.ViewMode != vmBrowserOnly;
    const bool browserCounts = In.ViewMode != vmViewerOnly;
    TWheelDecision d;
    if (previewCounts && In.OverPreview) {
        // Set before the buttons are looked at, so the wheel is also claimed when there is no next
        // or previous file.
        d.Handled = true;
        if (down && In.NextEnabled)
            d.Action = TWheelAction::Next;
        else if (In.WheelDelta > 0 && In.PreviousEnabled)
            d.Action = TWheelAction::Previous;
    } else if (browserCounts && In.OverBrowser) {
        d.Handled = true;
        if (In.WheelDelta != 0) {
            d.Action = TWheelAction::Scroll;
            // Integer division: a cell of 151 scrolls 75.
            d.ScrollPixels = (down ? 1 : -1) * (In.CellHeight / 2);
        }
    }
    return d;
}
