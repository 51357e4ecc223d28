// What the advance control bar asks of the main frame, as a small interface
// the main frame implements and tests stand in for.
#pragma once

#include <windows.h>

class CAdvanceControlBar;
class CWarpwrightView;

class IAdvanceBarHost {
public:
    // The bar tells the frame it exists (on its initial update, or at the
    // first timer tick that finds the main window), so a render finds it.
    virtual void SetAdvanceControlBar(CAdvanceControlBar* bar) = 0;
    // The view last under the mouse; null without one.
    virtual CWarpwrightView* GetCurrentView() = 0;
    // The source and target records' background colours; false while no
    // project runs (then nothing is written).
    virtual bool GetBackgroundColours(COLORREF* source, COLORREF* target) const = 0;
    virtual void SetBackgroundColours(COLORREF source, COLORREF target) = 0;
    // Whether the view bar around this bar floats.
    virtual bool IsAdvanceBarFloating() = 0;

protected:
    ~IAdvanceBarHost() = default;
};

// The main window as the bar's host, or null.
IAdvanceBarHost* AdvanceBarHost();
