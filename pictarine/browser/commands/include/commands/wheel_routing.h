// Where a turn of the mouse wheel goes: over the preview it browses to the
// next or previous file, over the browser it scrolls the browser, as the
// view mode allows.
#pragma once

#include <cstdint>

enum class TWheelAction { None, Next, Previous, Scroll };

struct TWheelDecision {
    TWheelAction Action = TWheelAction::None;
    int32_t ScrollPixels = 0; // toward the end when positive
    bool Handled = false;     // the message is the window's, even when it did nothing
    bool operator==(const TWheelDecision& O) const
    {
        return Action == O.Action && ScrollPixels == O.ScrollPixels && Handled == O.Handled;
    }
};

struct TWheelInput {
    int32_t ViewMode = 1;
    bool OverPreview = false; // strictly inside the control's screen rectangle
    bool OverBrowser = false;
    int32_t WheelDelta = 0;   // positive: turned up (away from the user)
    bool NextEnabled = false;
    bool PreviousEnabled = false;
    int32_t CellHeight = 150; // the browser scrolls half a cell per notch
};

TWheelDecision RouteWheel(const TWheelInput& In);
