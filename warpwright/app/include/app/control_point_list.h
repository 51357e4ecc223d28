// A document's control points as the framework's pointer list holds them:
// each packed value stored in the pointer itself.
#pragma once

#include <cstdint>
#include <vector>

#include "app/control_points.h"
#include "mfc/collections.h"

inline void* ControlPointToListValue(PackedControlPoint point)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(point));
}
inline PackedControlPoint ControlPointFromListValue(void* value)
{
    return static_cast<PackedControlPoint>(reinterpret_cast<uintptr_t>(value));
}

// Appends a point unless the list already holds kMaxControlPoints.
bool AppendControlPoint(CPtrList& list, PackedControlPoint point);
// The point at `index`; the index must be below the count.
PackedControlPoint ControlPointAt(const CPtrList& list, int index);
bool SetControlPointAt(CPtrList& list, int index, PackedControlPoint point);
bool RemoveControlPointAt(CPtrList& list, int index);
// The values in list order.
std::vector<PackedControlPoint> ControlPointsOf(const CPtrList& list);
// Empties the list and appends `count` values.
void ReplaceControlPoints(CPtrList& list, const int32_t* values, int count);

// Whether point `index` has a partner in both lists: deleting a pair needs
// both entries (the last source point waits unpaired between the two clicks
// of the add-point tool).
bool IsPointPair(const CPtrList& source, const CPtrList& target, int index);
