// Control points in a pointer list.
#include "app/control_point_list.h"

// Keeps packed control points by value in the list's pointer slots, converting on the way in and
// out, so no element points to memory that needs freeing. Access by index walks the list with
// FindIndex, and an index outside it changes nothing and yields 0 or false. Appending stops at
// kMaxControlPoints.
bool AppendControlPoint(CPtrList& list, PackedControlPoint point)
{
    if (list.GetCount() >= kMaxControlPoints) {
        return false;
    }
    list.AddTail(ControlPointToListValue(point));
    return true;
}

PackedControlPoint ControlPointAt(const CPtrList& list, int index)
{
    const POSITION pos = list.FindIndex(index);
    return pos ? ControlPointFromListValue(list.GetAt(pos)) : 0;
}

bool SetControlPointAt(CPtrList& list, int index, PackedControlPoint point)
{
    const POSITION pos = list.FindIndex(index);
    if (!pos) {
        return false;
    }
    list.SetAt(pos, ControlPointToListValue(point));
    return true;
}

bool RemoveControlPointAt(CPtrList& list, int index)
{
    const POSITION pos = list.FindIndex(index);
    if (!pos) {
        return false;
    }
    list.RemoveAt(pos);
    return true;
}

std::vector<PackedControlPoint> ControlPointsOf(const CPtrList& list)
{
    std::vector<PackedControlPoint> points;
    points.reserve(static_cast<size_t>(list.GetCount()));
    // GetNext returns the current element and moves pos on, ending the loop with null after the
    // tail.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        points.push_back(ControlPointFromListValue(list.GetNext(pos)));
    }
    return points;
}

// The old points go first, so a count of 0 leaves the list empty.
void ReplaceControlPoints(CPtrList& list, const int32_t* values, int count)
{
    list.RemoveAll();
    for (int i = 0; i < count; ++i) {
        list.AddTail(ControlPointToListValue(static_cast<PackedControlPoint>(values[i])));
    }
}

// With 5 source and 3 target points, indexes 0 to 2 are pairs.
bool IsPointPair(const CPtrList& source, const CPtrList& target, int index)
{
    return index >= 0 && index < source.GetCount() && index < target.GetCount();
}
