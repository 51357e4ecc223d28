// CPointHistory: undo and redo of control-point edits, as a chain of
// snapshots of the source and target lists with a cursor into it.
#pragma once

#include <cstdint>

#include "app/control_points.h"
#include "mfc/collections.h"

// Both lists at one moment; only the first count entries of each are used.
struct PointSnapshot {
    int32_t source[kMaxControlPoints];
    int32_t target[kMaxControlPoints];
    int32_t sourceCount;
    int32_t targetCount;
};

class CPointHistory {
public:
    // Starts the chain with a copy of `initial` (counts above the limit are
    // cut to it); recording is off.
    explicit CPointHistory(const PointSnapshot& initial);
    ~CPointHistory();
    CPointHistory(const CPointHistory&) = delete;
    CPointHistory& operator=(const CPointHistory&) = delete;

    // ---- attributes
    // 0: edits overwrite the current snapshot; 1: each edit adds one.
    void SetRecording(int on) { recording = on; }
    bool CanUndo() const;
    bool CanRedo() const;
    const PointSnapshot& Current() const { return *current; }

    // ---- operations
    // Move the cursor; nothing happens when there is no step to take.
    void Undo();
    void Redo();
    // Record the list(s) given; the other half comes from the current
    // snapshot. A list longer than kMaxControlPoints records nothing and
    // returns false.
    bool RecordBoth(const CPtrList& source, const CPtrList& target);
    bool RecordSource(const CPtrList& source);
    bool RecordTarget(const CPtrList& target);
    // Frees every snapshot newer than the current one.
    void DropRedo();

private:
    PointSnapshot* BeginRecord();
    static void WriteList(const CPtrList& list, int32_t* values, int32_t& count);

    CPtrList snapshots{10};            // PointSnapshot*, owned; newest at the head
    PointSnapshot* current = nullptr;  // one of snapshots
    POSITION currentNode = nullptr;    // current's place in snapshots
    int recording = 0;
};
