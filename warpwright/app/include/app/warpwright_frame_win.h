// What Warpwright's views and documents ask of the main frame, and of the
// application, as two small interfaces: the main frame and the application
// object implement them, and tests stand in for both.
#pragma once

#include <windows.h>

#include "app/point_tools.h"

class CWnd;
class CWarpwrightView;
class CPointHistory;

class IWarpwrightFrame {
public:
    virtual int GetTool() const = 0;
    virtual int GetClickTurn() const = 0;
    // Stores the turn; the turn becoming kTurnSource requests a render.
    virtual void SetClickTurn(int turn) = 0;
    // Selects the point in the source and target views and in the point list.
    virtual void SelectPoint(int index) = 0;
    // Removes the pair from both lists, records them and requests a render.
    virtual void DeletePointPair(int index) = 0;
    // Null while no project runs.
    virtual CPointHistory* GetPointHistory() = 0;
    virtual void SetStatusText(const char* text) = 0;
    // The view last under the mouse.
    virtual void SetCurrentView(CWarpwrightView* view) = 0;
    // The magnifier of the advance control bar; y counts from the bottom.
    virtual void UpdateMagnifier(int x, int y) = 0;
    // Appends to the view list (source, target, morph, in creation order).
    virtual void RegisterView(CWarpwrightView* view) = 0;
    // The view of a role (the list's entry of that index); null without one.
    virtual CWarpwrightView* GetView(int role) = 0;
    // The frame's window: the owner of pop-up menus and the target of the
    // render command.
    virtual HWND GetFrameWindow() = 0;

protected:
    ~IWarpwrightFrame() = default;
};

class IWarpwrightSettings {
public:
    // The ControlPointStyle setting.
    virtual int GetControlPointStyle() const = 0;
    // The tool cursor; null for the framework's default.
    virtual HCURSOR GetToolCursor(ToolCursor cursor) const = 0;

protected:
    ~IWarpwrightSettings() = default;
};

// The main window as the frame interface, or null.
IWarpwrightFrame* WarpwrightFrame();
// The application object as the settings interface, or null.
IWarpwrightSettings* WarpwrightSettings();
