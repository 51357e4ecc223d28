// The snapshot chain of the point history.
#include "app/point_history.h"

#include <algorithm>

#include "app/control_point_list.h"

// Keeps undo and redo as one linked list of point snapshots, newest at the head, with currentNode
// and current marking the same entry. Undo moves that mark towards the tail and Redo towards the
// head. The Record methods check the list sizes, let BeginRecord choose the snapshot to fill, and
// overwrite its points. The list owns its snapshots and holds at least one from construction on,
// so there is always a current one.
CPointHistory::CPointHistory(const PointSnapshot& initial)
{
    auto* first = new PointSnapshot(initial);
    first->sourceCount = std::clamp(first->sourceCount, 0, kMaxControlPoints);
    first->targetCount = std::clamp(first->targetCount, 0, kMaxControlPoints);
    currentNode = snapshots.AddHead(first);
    current = first;
}

CPointHistory::~CPointHistory()
{
    while (!snapshots.IsEmpty()) {
        delete static_cast<PointSnapshot*>(snapshots.RemoveHead());
    }
}

bool CPointHistory::CanUndo() const
{
    POSITION pos = currentNode;
    snapshots.GetNext(pos);
    return pos != nullptr;
}

bool CPointHistory::CanRedo() const
{
    POSITION pos = currentNode;
    snapshots.GetPrev(pos);
    return pos != nullptr;
}

void CPointHistory::Undo()
{
    POSITION pos = currentNode;
    snapshots.GetNext(pos);
    if (pos) {
        currentNode = pos;
        current = static_cast<PointSnapshot*>(snapshots.GetAt(pos));
    }
}

void CPointHistory::Redo()
{
    POSITION pos = currentNode;
    snapshots.GetPrev(pos);
    if (pos) {
        currentNode = pos;
        current = static_cast<PointSnapshot*>(snapshots.GetAt(pos));
    }
}

void CPointHistory::DropRedo()
{
    // The current snapshot is in the list, so the loop ends at it: with C, B, A from the head and
    // B current, only C is deleted.
    while (snapshots.GetHead() != current) {
        delete static_cast<PointSnapshot*>(snapshots.RemoveHead());
    }
}

PointSnapshot* CPointHistory::BeginRecord()
{
    // With recording off the caller overwrites the current snapshot in place, and the redo entries
    // stay.
    if (!recording) {
        return current;
    }
    DropRedo();
    // Starting from a copy lets RecordSource and RecordTarget fill one side while the other keeps
    // its points.
    auto* next = new PointSnapshot(*current);
    currentNode = snapshots.AddHead(next);
    current = next;
    return next;
}

// Nothing here limits count, so the Record methods compare the list's size with kMaxControlPoints
// before calling.
void CPointHistory::WriteList(const CPtrList& list, int32_t* values, int32_t& count)
{
    count = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        values[count++] = static_cast<int32_t>(ControlPointFromListValue(list.GetNext(pos)));
    }
}

bool CPointHistory::RecordBoth(const CPtrList& source, const CPtrList& target)
{
    // Tested before BeginRecord, so a refused list neither drops the redo entries nor adds a
    // snapshot.
    if (source.GetCount() > kMaxControlPoints || target.GetCount() > kMaxControlPoints) {
        return false;
    }
    PointSnapshot* snapshot = BeginRecord();
    WriteList(source, snapshot->source, snapshot->sourceCount);
    WriteList(target, snapshot->target, snapshot->targetCount);
    return true;
}

bool CPointHistory::RecordSource(const CPtrList& source)
{
    if (source.GetCount() > kMaxControlPoints) {
        return false;
    }
    PointSnapshot* snapshot = BeginRecord();
    WriteList(source, snapshot->source, snapshot->sourceCount);
    return true;
}

bool CPointHistory::RecordTarget(const CPtrList& target)
{
    if (target.GetCount() > kMaxControlPoints) {
        return false;
    }
    PointSnapshot* snapshot = BeginRecord();
    WriteList(target, snapshot->target, snapshot->targetCount);
    return true;
}
