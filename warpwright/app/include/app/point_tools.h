// What a click of each tool does to a view's control points, apart from any
// window: the view carries out the outcome (repaints, selection in the other
// views, the cursor jump, the capture), and the main frame the requests
// addressed to it (the click turn, deleting a pair).
#pragma once

#include "app/control_points.h"
#include "mfc/collections.h"

class CPointHistory;

// The main frame's tools.
enum PointTool : int {
    kToolNormal = 0,        // select a point
    kToolAddPoint = 1,      // one point in the source view, then its partner in the target view
    kToolAddTwoPoints = 2,  // the same point into both lists, from the source view
    kToolMovePoint = 3,
    kToolDeletePoint = 4,
    kToolZoomIn = 5,        // zoom x 1.3
    kToolZoomOut = 6,       // zoom / 1.3
};

// Which document a view shows; the main frame registers the views in this order.
enum ViewRole : int {
    kRoleSource = 0,
    kRoleTarget = 1,
    kRoleMorph = 2,
};

// The click turn of the add-point tool: whose point comes next.
constexpr int kTurnSource = 1;
constexpr int kTurnTarget = 0;

// The turn that goes with two lists: the target's while a source point waits
// for its partner (the source list is the longer), else the source's. Lists
// put back by undo or redo take the turn they were recorded with.
int ClickTurnOfLists(int sourceCount, int targetCount);

struct PointClick {
    int role = kRoleSource;
    int tool = kToolNormal;
    int clickTurn = kTurnSource;
    float zoom = 1.0f;
    int selected = -1;
    // The click in image pixels: fractional for the search, whole for a new point.
    float px = 0;
    float py = 0;
    int pointX = 0;
    int pointY = 0;
};

struct PointClickOutcome {
    float zoom = 1.0f;
    int selected = -1;
    bool startDrag = false;          // capture the mouse and drag the selected point
    int selectEverywhere = -1;       // select this point in all views and the point list
    int deletePair = -1;             // ask the main frame to delete this pair
    int newTurn = -1;                // ask the main frame to set the click turn
    bool moveCursorToTarget = false; // put the cursor at the same place in the target view
    bool repaintTarget = false;
    bool refused = false;            // a list is full
};

// A left click inside the image. `own` is the clicked view's list; `source`
// and `target` are the project's lists (own is one of them, or the morph
// list); `history` may be null before a project starts.
PointClickOutcome ApplyPointClick(const PointClick& click, CPtrList& own, CPtrList& source, CPtrList& target,
                                  CPointHistory* history);

// Whether a view shows the tool's cursor: the add tools only in the view
// whose turn it is, move and delete in the source and target views, the zoom
// tools everywhere.
enum class ToolCursor { Default, AddSource, AddTarget, AddTwo, Move, Delete, ZoomIn, ZoomOut };
ToolCursor CursorForTool(int role, int tool, int clickTurn);
