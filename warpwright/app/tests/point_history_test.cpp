// The point history: operation sequences against the expected undo and redo
// states and snapshot contents; the sanitizer build checks that dropped
// snapshots are freed.
#include "app/point_history.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/control_point_list.h"

namespace {

// Replays short edit scripts on a pair of point lists and a history, then compares the current
// snapshot, the undo and redo flags and, where they must agree, the lists themselves. Snapshots
// built from plain vectors seed a history. After that, list contents enter it through the record
// calls, and come back through ReplaceControlPoints once an undo or redo has moved the current
// snapshot. A list must be changed before its record call, because that call takes what the list
// holds at that moment. Further tests cover a history that is not recording, dropping the redo
// side, the size limit and the pairing rule.
std::unique_ptr<PointSnapshot> Snapshot(const std::vector<int>& source, const std::vector<int>& target)
{
    auto snapshot = std::make_unique<PointSnapshot>();
    snapshot->sourceCount = static_cast<int32_t>(source.size());
    snapshot->targetCount = static_cast<int32_t>(target.size());
    // The counts come from the vectors, but std::copy checks no bounds, so both vectors must fit
    // the snapshot's fixed arrays.
    std::copy(source.begin(), source.end(), snapshot->source);
    std::copy(target.begin(), target.end(), snapshot->target);
    return snapshot;
}

// Copies just the first count entries of one half, so whatever lies in the array behind the count
// cannot affect a comparison. The count must not be negative.
std::vector<int> Half(const int32_t* values, int count) { return std::vector<int>(values, values + count); }

// A project as the main frame drives the history: two lists and the history
// started from them with recording on.
struct Project {
    // The argument is the list's allocation block size, not a length; both lists start empty.
    CPtrList source{10};
    CPtrList target{10};
    std::unique_ptr<CPointHistory> history;

    Project()
    {
        auto initial = Snapshot({}, {});
        history = std::make_unique<CPointHistory>(*initial);
        // Both lists are recorded while recording is still off, so these calls overwrite the
        // starting snapshot instead of adding steps. With SetRecording(1) placed first, the "fresh
        // project" row could no longer expect CanUndo to be false.
        history->RecordSource(source);
        history->RecordTarget(target);
        history->SetRecording(1);
    }

    // One step of a sequence: "s5" adds 5 to the source list alone, "t5" to
    // the target and records both, "p5" adds 5 to both and records both,
    // "ms0=9" moves source point 0 to 9 and records the source list,
    // "mt0=9" likewise for the target, "d0" deletes pair 0 and records both,
    // "u" undoes, "r" redoes; undo and redo copy the snapshot back.
    void Apply(const std::string& step)
    {
        // The first letter picks the action and the rest is parsed by position, so a step must not
        // be empty.
        const char kind = step[0];
        if (kind == 'u' || kind == 'r') {
            // Undo and redo share one path because both end by reloading the lists from the
            // current snapshot. The reload happens even when there was no step to take, so a
            // source point added by "s1" and not yet recorded is gone after "u".
            kind == 'u' ? history->Undo() : history->Redo();
            const PointSnapshot& current = history->Current();
            ReplaceControlPoints(source, current.source, current.sourceCount);
            ReplaceControlPoints(target, current.target, current.targetCount);
            return;
        }
        if (kind == 'm') {
            // For "ms0=9" the '=' is at position 3, so the index is the one character from
            // position 2, "0", and the value is the text from position 4, "9".
            const size_t eq = step.find('=');
            const int index = std::stoi(step.substr(2, eq - 2));
            const auto value = static_cast<PackedControlPoint>(std::stoi(step.substr(eq + 1)));
            if (step[1] == 's') {
                SetControlPointAt(source, index, value);
                history->RecordSource(source);
            } else {
                SetControlPointAt(target, index, value);
                history->RecordTarget(target);
            }
            return;
        }
        // For "d" this number is a pair index; for the other letters it is the packed point value
        // itself.
        const int value = std::stoi(step.substr(1));
        switch (kind) {
        case 's':
            AppendControlPoint(source, static_cast<PackedControlPoint>(value));
            break;
        case 't':
            AppendControlPoint(target, static_cast<PackedControlPoint>(value));
            history->RecordBoth(source, target);
            break;
        case 'p':
            AppendControlPoint(source, static_cast<PackedControlPoint>(value));
            AppendControlPoint(target, static_cast<PackedControlPoint>(value));
            history->RecordBoth(source, target);
            break;
        case 'd':
            // A failed assertion leaves Apply alone, not the calling test, and needs a function
            // that returns void. Here it stops before either list is touched.
            ASSERT_TRUE(IsPointPair(source, target, value));
            // The same index goes from both lists, so later pairs move down together: after "p1",
            // "p2", "p3", "d1" both hold {1, 3}.
            RemoveControlPointAt(source, value);
            RemoveControlPointAt(target, value);
            history->RecordBoth(source, target);
            break;
        default:
            FAIL() << "unknown step " << step;
        }
    }
};

std::vector<int> AsInts(const std::vector<PackedControlPoint>& points) { return std::vector<int>(points.begin(), points.end()); }

TEST(PointHistory, Sequences)
{
    // Take {"p1", "p2", "u", "u", "r"}: the edits build the states {}, {1} and {1, 2}, two undos
    // lead back to {}, and one redo stops at {1}. One state remains on each side, so both flags
    // are true.
    const struct {
        const char* label;
        std::vector<std::string> steps;
        bool canUndo;
        bool canRedo;
        std::vector<int> source;  // the current snapshot, also the lists
        std::vector<int> target;
    } rows[] = {
        {"fresh project", {}, false, false, {}, {}},
        {"one pair", {"p1"}, true, false, {1}, {1}},
        {"a source point alone records nothing", {"s1"}, false, false, {}, {}},
        {"its target point records both", {"s1", "t2"}, true, false, {1}, {2}},
        {"undo the only edit", {"p1", "u"}, false, true, {}, {}},
        {"undo then redo", {"p1", "p2", "u", "u", "r"}, true, true, {1}, {1}},
        {"an edit after undo drops the redo", {"p1", "p2", "u", "p3"}, true, false, {1, 3}, {1, 3}},
        {"... and undo goes back past it", {"p1", "p2", "u", "p3", "u"}, true, true, {1}, {1}},
        {"a drag records its own list, the other half copied", {"p1", "p2", "ms0=9"}, true, false, {9, 2}, {1, 2}},
        {"a target drag", {"p1", "p2", "mt1=7"}, true, false, {1, 2}, {1, 7}},
        {"undo of a drag", {"p1", "p2", "mt1=7", "u"}, true, true, {1, 2}, {1, 2}},
        {"delete a pair", {"p1", "p2", "p3", "d1"}, true, false, {1, 3}, {1, 3}},
        {"undo a delete", {"p1", "p2", "p3", "d1", "u"}, true, true, {1, 2, 3}, {1, 2, 3}},
        {"undo and redo without steps do nothing", {"u", "r"}, false, false, {}, {}},
        {"redo at the newest does nothing", {"p1", "r"}, true, false, {1}, {1}},
        {"undo everything, then redo everything", {"p1", "p2", "p3", "u", "u", "u", "r", "r", "r"}, true, false,
         {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Project project;
        for (const std::string& step : row.steps) {
            project.Apply(step);
        }
        EXPECT_EQ(project.history->CanUndo(), row.canUndo);
        EXPECT_EQ(project.history->CanRedo(), row.canRedo);
        const PointSnapshot& current = project.history->Current();
        EXPECT_EQ(Half(current.source, current.sourceCount), row.source);
        EXPECT_EQ(Half(current.target, current.targetCount), row.target);
        // The lists are compared only where they must equal the snapshot: untouched, or just
        // reloaded by undo or redo. After "s1", for instance, the source list holds 1 while the
        // snapshot is still empty.
        if (row.steps.empty() || row.steps.back() == "u" || row.steps.back() == "r") {
            EXPECT_EQ(AsInts(ControlPointsOf(project.source)), row.source);
            EXPECT_EQ(AsInts(ControlPointsOf(project.target)), row.target);
        }
    }
}

TEST(PointHistory, WithoutRecordingEditsOverwriteTheCurrentSnapshot)
{
    auto initial = Snapshot({1, 2}, {3});
    CPointHistory history(*initial);
    CPtrList source;
    AppendControlPoint(source, 7);
    history.RecordSource(source);
    EXPECT_FALSE(history.CanUndo());
    // The recorded half is replaced by {7} in place, the other half keeps its {3}, and no undo
    // step appears.
    EXPECT_EQ(Half(history.Current().source, history.Current().sourceCount), (std::vector<int>{7}));
    EXPECT_EQ(Half(history.Current().target, history.Current().targetCount), (std::vector<int>{3}));
}

TEST(PointHistory, DropRedoFreesNewerSnapshots)
{
    // Leaks of the dropped snapshots would show in the sanitizer build.
    Project project;
    for (int i = 0; i < 50; ++i) {
        project.Apply("p" + std::to_string(i));
    }
    for (int i = 0; i < 30; ++i) {
        project.Apply("u");
    }
    EXPECT_TRUE(project.history->CanRedo());
    project.history->DropRedo();
    EXPECT_FALSE(project.history->CanRedo());
    EXPECT_TRUE(project.history->CanUndo());
    // Dropping the redo side leaves the current position where it was: 50 pairs added less 30
    // undone gives 20.
    EXPECT_EQ(project.history->Current().sourceCount, 20);
}

TEST(PointHistory, ListsStopAtTheLimit)
{
    Project project;
    for (int i = 0; i < kMaxControlPoints; ++i) {
        // Each value equals its index, so the last recorded entry can be checked against
        // kMaxControlPoints - 1 below.
        ASSERT_TRUE(AppendControlPoint(project.source, static_cast<PackedControlPoint>(i)));
    }
    EXPECT_FALSE(AppendControlPoint(project.source, 5000));
    EXPECT_EQ(project.source.GetCount(), kMaxControlPoints);
    EXPECT_TRUE(project.history->RecordSource(project.source));
    EXPECT_EQ(project.history->Current().sourceCount, kMaxControlPoints);
    EXPECT_EQ(project.history->Current().source[kMaxControlPoints - 1], kMaxControlPoints - 1);

    // A list filled past the limit some other way is not recorded.
    project.source.AddTail(ControlPointToListValue(5000));
    // One list over the limit is enough for RecordBoth to refuse, even with an empty target. A
    // refusal leaves the current snapshot at the full count recorded before.
    EXPECT_FALSE(project.history->RecordSource(project.source));
    EXPECT_FALSE(project.history->RecordBoth(project.source, project.target));
    EXPECT_EQ(project.history->Current().sourceCount, kMaxControlPoints);

    // A snapshot with counts beyond the limit starts the chain cut to it.
    auto huge = Snapshot({}, {});
    huge->sourceCount = 5000;
    huge->targetCount = -3;
    CPointHistory history(*huge);
    // Counts are brought into the range 0 to kMaxControlPoints: 5000 becomes the limit and -3
    // becomes 0.
    EXPECT_EQ(history.Current().sourceCount, kMaxControlPoints);
    EXPECT_EQ(history.Current().targetCount, 0);
}

TEST(PointHistory, PairsNeedBothEntries)
{
    CPtrList source;
    CPtrList target;
    AppendControlPoint(source, 1);
    AppendControlPoint(target, 1);
    AppendControlPoint(source, 2);  // waits for its target click
    // Index 0 exists in both lists, index 1 only in the source, and -1 and 2 in neither.
    EXPECT_TRUE(IsPointPair(source, target, 0));
    EXPECT_FALSE(IsPointPair(source, target, 1));
    EXPECT_FALSE(IsPointPair(source, target, -1));
    EXPECT_FALSE(IsPointPair(source, target, 2));
}

} // namespace
