// The tools' effect on the point lists.
#include "app/point_tools.h"

#include <vector>

#include "app/control_point_list.h"
#include "app/point_history.h"
#include "app/view_mapping.h"

namespace {

// Turns a click in a view into changes of the point lists and an outcome for the caller.
// ApplyPointClick handles the zoom tools first, then turns away the morph view, then acts by tool.
// New points go into the lists here, while zoom, selection, dragging, deletion and turn are only
// reported in the outcome. Points with the same index form a pair, so the lists grow in step
// except between the two clicks of the add-point tool.
int Nearest(const CPtrList& list, const PointClick& click)
{
    const std::vector<PackedControlPoint> points = ControlPointsOf(list);
    return FindNearestControlPoint(points.data(), static_cast<int>(points.size()), click.px, click.py, click.zoom);
}

// A source point still waiting for its partner (the add-point tool's first
// click) would take the next target point as its own, and every later pair
// would be matched one off: it goes.
void DropWaitingPoint(CPtrList& source, const CPtrList& target)
{
    // Exactly one extra source point counts as waiting: with 5 sources and 4 targets, index 4 is
    // removed.
    if (source.GetCount() == target.GetCount() + 1) {
        RemoveControlPointAt(source, static_cast<int>(source.GetCount()) - 1);
    }
}

} // namespace

// Derives the turn from the counts alone: 3 sources against 2 targets make the target due, while
// equal counts or more targets give the source.
int ClickTurnOfLists(int sourceCount, int targetCount)
{
    return sourceCount > targetCount ? kTurnTarget : kTurnSource;
}

PointClickOutcome ApplyPointClick(const PointClick& click, CPtrList& own, CPtrList& source, CPtrList& target,
                                  CPointHistory* history)
{
    PointClickOutcome out;
    // Zoom and selection start from the click's own values, so a path that does not touch them
    // reports them unchanged.
    out.zoom = click.zoom;
    out.selected = click.selected;
    if (click.tool == kToolZoomIn) {
        out.zoom = ZoomIn(click.zoom);
        return out;
    }
    if (click.tool == kToolZoomOut) {
        out.zoom = ZoomOut(click.zoom);
        return out;
    }
    // The zoom tools have returned by now, so they work in the morph view too; the point tools do
    // not.
    if (click.role == kRoleMorph) {
        return out;
    }
    const PackedControlPoint point = PackControlPoint(click.pointX, click.pointY);
    switch (click.tool) {
    case kToolMovePoint: {
        const int found = Nearest(own, click);
        // A negative index means no point was found; the old selection then stays and no drag
        // starts.
        if (found >= 0) {
            out.selected = found;
            out.selectEverywhere = found;
            out.startDrag = true;
        }
        break;
    }
    case kToolAddTwoPoints:
        if (click.role != kRoleSource) {
            break;
        }
        DropWaitingPoint(source, target);
        // With the waiting point gone, the next add-point click belongs to the source view again.
        if (click.clickTurn != kTurnSource) {
            out.newTurn = kTurnSource;
        }
        // The dropped point may have been the selected one, and its index would now lie past the
        // end of the list.
        if (out.selected >= static_cast<int>(source.GetCount())) {
            out.selected = -1;
        }
        // Both lists are tested before either is appended to, so a full one cannot leave a point
        // without its partner.
        if (source.GetCount() >= kMaxControlPoints || target.GetCount() >= kMaxControlPoints) {
            out.refused = true;
            break;
        }
        AppendControlPoint(source, point);
        AppendControlPoint(target, point);
        if (history) {
            history->RecordBoth(source, target);
        }
        out.repaintTarget = true;
        break;
    case kToolAddPoint: {
        // A click in the view whose turn it is not does nothing, so a second source point cannot
        // follow before the first has its target.
        const bool myTurn = (click.role == kRoleSource && click.clickTurn == kTurnSource) ||
                            (click.role == kRoleTarget && click.clickTurn == kTurnTarget);
        if (!myTurn) {
            break;
        }
        if (!AppendControlPoint(own, point)) {
            out.refused = true;
            break;
        }
        out.selected = own.GetCount() - 1;
        if (click.role == kRoleSource) {
            out.newTurn = kTurnTarget;
            out.moveCursorToTarget = true;
        } else {
            if (history) {
                // The source click records nothing, so one snapshot takes in both halves of the
                // pair and undo removes them together.
                history->RecordBoth(source, target);
            }
            out.newTurn = kTurnSource;
            out.selectEverywhere = out.selected;
        }
        break;
    }
    case kToolNormal: {
        const int found = Nearest(own, click);
        if (found >= 0) {
            out.selected = found;
            out.selectEverywhere = found;
        }
        break;
    }
    case kToolDeletePoint: {
        const int found = Nearest(own, click);
        if (found >= 0 && IsPointPair(source, target, found)) {
            // The lists stay untouched here; the index is handed to the caller.
            out.deletePair = found;
        }
        break;
    }
    default:
        break;
    }
    return out;
}

ToolCursor CursorForTool(int role, int tool, int clickTurn)
{
    switch (tool) {
    case kToolAddPoint:
        // The add cursor shows only where ApplyPointClick would accept the click, in the view
        // whose turn it is.
        if (role == kRoleSource && clickTurn == kTurnSource) {
            return ToolCursor::AddSource;
        }
        if (role == kRoleTarget && clickTurn == kTurnTarget) {
            return ToolCursor::AddTarget;
        }
        return ToolCursor::Default;
    case kToolAddTwoPoints:
        return role == kRoleSource ? ToolCursor::AddTwo : ToolCursor::Default;
    case kToolMovePoint:
        return role == kRoleSource || role == kRoleTarget ? ToolCursor::Move : ToolCursor::Default;
    case kToolDeletePoint:
        return role == kRoleSource || role == kRoleTarget ? ToolCursor::Delete : ToolCursor::Default;
    case kToolZoomIn:
        return ToolCursor::ZoomIn;
    case kToolZoomOut:
        return ToolCursor::ZoomOut;
    default:
        return ToolCursor::Default;
    }
}
