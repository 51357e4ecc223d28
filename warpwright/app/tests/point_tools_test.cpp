// The tools' effect on the lists, the turn and the history, click by click,
// and the cursor each tool shows in each view.
#include "app/point_tools.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/control_point_list.h"
#include "app/point_history.h"

namespace {

// Sends single clicks through ApplyPointClick and checks both the returned outcome and what
// happened to the lists and the history. The struct plays the owner of the views: it holds the
// lists, a recording history and the turn, and carries the turn from one outcome into the next
// click, so the order of clicks in a test matters. New points go straight into the lists, while
// selection, the start of a drag, the pair to delete and the new zoom are only reported back. The
// turn rule and the cursor choice are pure lookups and are tested without clicks.
struct Lists {
    CPtrList source;
    CPtrList target;
    CPtrList morph;
    std::unique_ptr<CPointHistory> history;
    int turn = kTurnSource;

    Lists()
    {
        auto initial = std::make_unique<PointSnapshot>();
        history = std::make_unique<CPointHistory>(*initial);
        // The lists and the first snapshot are both empty, so recording can start at once; from
        // here CanUndo tells whether a click was recorded.
        history->SetRecording(1);
    }
    // A role that is neither source nor target falls through to the morph list.
    CPtrList& Of(int role) { return role == kRoleSource ? source : role == kRoleTarget ? target : morph; }

    PointClickOutcome Click(int role, int tool, int x, int y, float zoom = 1.0f)
    {
        PointClick click;
        click.role = role;
        click.tool = tool;
        click.clickTurn = turn;
        click.zoom = zoom;
        // The float position is the middle of the pixel and the integer position is the pixel
        // itself: x = 10 gives px = 10.5 and pointX = 10.
        click.px = static_cast<float>(x) + 0.5f;
        click.py = static_cast<float>(y) + 0.5f;
        click.pointX = x;
        click.pointY = y;
        PointClickOutcome out = ApplyPointClick(click, Of(role), source, target, history.get());
        // A newTurn of -1 means the click leaves the turn alone, so it must not be stored.
        if (out.newTurn >= 0) {
            turn = out.newTurn;
        }
        return out;
    }
};

std::vector<uint32_t> Points(const CPtrList& list) { return ControlPointsOf(list); }

TEST(PointTools, AddPointTakesTurns)
{
    Lists lists;
    // The target's turn has not come: nothing happens.
    PointClickOutcome out = lists.Click(kRoleTarget, kToolAddPoint, 5, 5);
    EXPECT_TRUE(lists.target.IsEmpty());
    EXPECT_EQ(out.newTurn, -1);

    out = lists.Click(kRoleSource, kToolAddPoint, 300, 200);
    // The literal pins the packed layout, with x in the upper 16 bits and y in the lower: 300 *
    // 65536 + 200 = 19661000.
    EXPECT_EQ(Points(lists.source), (std::vector<uint32_t>{19661000u}));
    EXPECT_EQ(out.selected, 0);
    EXPECT_EQ(out.newTurn, kTurnTarget);
    EXPECT_TRUE(out.moveCursorToTarget);
    EXPECT_EQ(out.selectEverywhere, -1);
    EXPECT_FALSE(lists.history->CanUndo()) << "a source point alone records nothing";

    // A second source click waits for the target.
    out = lists.Click(kRoleSource, kToolAddPoint, 1, 1);
    EXPECT_EQ(lists.source.GetCount(), 1);

    out = lists.Click(kRoleTarget, kToolAddPoint, 0, 0);
    // The point (0, 0) packs to 0 and must still count as an entry, not as an absent point.
    EXPECT_EQ(Points(lists.target), (std::vector<uint32_t>{0u}));
    EXPECT_EQ(out.newTurn, kTurnSource);
    // The pair index is reported for all views only once the target half exists; the source click
    // before it gave -1.
    EXPECT_EQ(out.selectEverywhere, 0);
    EXPECT_FALSE(out.moveCursorToTarget);
    EXPECT_TRUE(lists.history->CanUndo());
    EXPECT_EQ(lists.history->Current().sourceCount, 1);
    EXPECT_EQ(lists.history->Current().targetCount, 1);
}

TEST(PointTools, AddTwoPointsOnlyFromTheSource)
{
    Lists lists;
    PointClickOutcome out = lists.Click(kRoleTarget, kToolAddTwoPoints, 3, 4);
    EXPECT_TRUE(lists.source.IsEmpty());
    EXPECT_TRUE(lists.target.IsEmpty());
    out = lists.Click(kRoleSource, kToolAddTwoPoints, 3, 4);
    EXPECT_EQ(Points(lists.source), (std::vector<uint32_t>{PackControlPoint(3, 4)}));
    EXPECT_EQ(Points(lists.target), (std::vector<uint32_t>{PackControlPoint(3, 4)}));
    EXPECT_TRUE(out.repaintTarget);
    EXPECT_TRUE(lists.history->CanUndo());
}

TEST(PointTools, AddTwoPointsDropsASourcePointWaitingForItsPartner)
{
    Lists lists;
    lists.Click(kRoleSource, kToolAddTwoPoints, 10, 10);
    lists.Click(kRoleSource, kToolAddPoint, 80, 80);  // waits for its target click
    ASSERT_EQ(lists.turn, kTurnTarget);
    // At this point the source holds two points and the target one, and the turn is the target's.
    // The two-point tool works in the source view regardless of the turn.
    const PointClickOutcome out = lists.Click(kRoleSource, kToolAddTwoPoints, 30, 40);
    // Every pair stays matched: the waiting point goes, the new pair is whole.
    EXPECT_EQ(Points(lists.source), (std::vector<uint32_t>{PackControlPoint(10, 10), PackControlPoint(30, 40)}));
    EXPECT_EQ(Points(lists.target), (std::vector<uint32_t>{PackControlPoint(10, 10), PackControlPoint(30, 40)}));
    EXPECT_EQ(out.newTurn, kTurnSource);
    // The waiting point was not recorded when it was added, so the history goes from one whole
    // pair to two.
    EXPECT_EQ(lists.history->Current().sourceCount, 2);
    EXPECT_EQ(lists.history->Current().targetCount, 2);

    // The next point of the add-point tool starts a pair of its own.
    lists.Click(kRoleSource, kToolAddPoint, 5, 6);
    lists.Click(kRoleTarget, kToolAddPoint, 7, 8);
    // Index 2 in both lists shows that the halves line up again. Had (80, 80) stayed, the new
    // source point would sit one place behind its partner.
    EXPECT_EQ(ControlPointAt(lists.source, 2), PackControlPoint(5, 6));
    EXPECT_EQ(ControlPointAt(lists.target, 2), PackControlPoint(7, 8));
}

TEST(PointTools, TheTurnFollowsTheLists)
{
    const struct {
        int sourceCount, targetCount, turn;
    } rows[] = {
        {0, 0, kTurnSource},
        {3, 3, kTurnSource},
        {4, 3, kTurnTarget},  // a source point waits for its partner
        {3, 4, kTurnSource},
    };
    // Only a longer source list gives the turn to the target; equal lists and a longer target list
    // both give it to the source.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.sourceCount << "/" << row.targetCount);
        EXPECT_EQ(ClickTurnOfLists(row.sourceCount, row.targetCount), row.turn);
    }
}

TEST(PointTools, SelectMoveAndDeleteFindTheNearestPoint)
{
    Lists lists;
    lists.Click(kRoleSource, kToolAddTwoPoints, 10, 10);
    lists.Click(kRoleSource, kToolAddTwoPoints, 50, 50);

    // In the expected columns -1 means that nothing was hit or asked for. The rows share one set
    // of lists, with pairs at (10, 10) and (50, 50), which works because none of these clicks
    // changes a list.
    const struct {
        const char* label;
        int role, tool, x, y;
        float zoom;
        int selected, selectEverywhere, deletePair;
        bool drag;
    } rows[] = {
        {"select near the second", kRoleSource, kToolNormal, 52, 49, 1.0f, 1, 1, -1, false},
        {"select misses", kRoleSource, kToolNormal, 30, 30, 1.0f, -1, -1, -1, false},
        {"move grabs the first", kRoleTarget, kToolMovePoint, 11, 12, 1.0f, 0, 0, -1, true},
        {"move misses at zoom 3", kRoleTarget, kToolMovePoint, 13, 12, 3.0f, -1, -1, -1, false},
        {"delete the pair", kRoleTarget, kToolDeletePoint, 49, 50, 1.0f, -1, -1, 1, false},
        {"the morph view ignores the point tools", kRoleMorph, kToolNormal, 10, 10, 1.0f, -1, -1, -1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const PointClickOutcome out = lists.Click(row.role, row.tool, row.x, row.y, row.zoom);
        EXPECT_EQ(out.selected, row.selected);
        EXPECT_EQ(out.selectEverywhere, row.selectEverywhere);
        EXPECT_EQ(out.deletePair, row.deletePair);
        EXPECT_EQ(out.startDrag, row.drag);
    }
    // The delete row named pair 1 in its outcome, yet both points are still there: removing the
    // pair is left to the caller.
    EXPECT_EQ(lists.source.GetCount(), 2);
}

TEST(PointTools, DeleteLeavesAnUnpairedSourcePointAlone)
{
    Lists lists;
    lists.Click(kRoleSource, kToolAddTwoPoints, 10, 10);
    lists.Click(kRoleSource, kToolAddPoint, 80, 80);  // waits for its target click
    const PointClickOutcome out = lists.Click(kRoleSource, kToolDeletePoint, 80, 80);
    EXPECT_EQ(out.deletePair, -1);
    // Pair 0 has both halves, so the same tool reports it, while the lone source point at index 1
    // gave -1.
    EXPECT_EQ(lists.Click(kRoleSource, kToolDeletePoint, 10, 10).deletePair, 0);
}

TEST(PointTools, ZoomToolsWorkInEveryView)
{
    Lists lists;
    for (int role : {kRoleSource, kRoleTarget, kRoleMorph}) {
        SCOPED_TRACE(role);
        // One click multiplies or divides the zoom by 1.3, so 1.0 becomes 1.3 or about 0.769. At
        // 64 a further step would give 83.2, and the zoom is expected to stay exactly where it is.
        EXPECT_NEAR(lists.Click(role, kToolZoomIn, 1, 1, 1.0f).zoom, 1.3f, 1e-6);
        EXPECT_NEAR(lists.Click(role, kToolZoomOut, 1, 1, 1.0f).zoom, 1 / 1.3f, 1e-6);
        EXPECT_EQ(lists.Click(role, kToolZoomIn, 1, 1, 64.0f).zoom, 64.0f);
    }
    EXPECT_TRUE(lists.source.IsEmpty());
}

TEST(PointTools, FullListsRefuseNewPoints)
{
    Lists lists;
    for (int i = 0; i < kMaxControlPoints; ++i) {
        // Filling the list directly leaves the turn with the source, so the next click meets the
        // size limit and not the turn rule.
        AppendControlPoint(lists.source, static_cast<PackedControlPoint>(i));
    }
    PointClickOutcome out = lists.Click(kRoleSource, kToolAddPoint, 1, 1);
    EXPECT_TRUE(out.refused);
    EXPECT_EQ(out.newTurn, -1);
    EXPECT_EQ(lists.source.GetCount(), kMaxControlPoints);
    out = lists.Click(kRoleSource, kToolAddTwoPoints, 1, 1);
    EXPECT_TRUE(out.refused);
    // A full source list refuses the whole pair, so no target point is left without a partner.
    EXPECT_TRUE(lists.target.IsEmpty());
}

TEST(PointTools, Cursors)
{
    // The turn decides the cursor only for the add-point tool, whose rows cover source and target
    // under both turns. The zoom-out row in the source view during the target's turn shows that
    // other tools are unaffected.
    const struct {
        int role, tool, turn;
        ToolCursor cursor;
    } rows[] = {
        {kRoleSource, kToolAddPoint, kTurnSource, ToolCursor::AddSource},
        {kRoleTarget, kToolAddPoint, kTurnSource, ToolCursor::Default},
        {kRoleTarget, kToolAddPoint, kTurnTarget, ToolCursor::AddTarget},
        {kRoleSource, kToolAddPoint, kTurnTarget, ToolCursor::Default},
        {kRoleSource, kToolAddTwoPoints, kTurnSource, ToolCursor::AddTwo},
        {kRoleTarget, kToolAddTwoPoints, kTurnSource, ToolCursor::Default},
        {kRoleTarget, kToolMovePoint, kTurnSource, ToolCursor::Move},
        {kRoleMorph, kToolMovePoint, kTurnSource, ToolCursor::Default},
        {kRoleSource, kToolDeletePoint, kTurnSource, ToolCursor::Delete},
        {kRoleMorph, kToolZoomIn, kTurnSource, ToolCursor::ZoomIn},
        {kRoleSource, kToolZoomOut, kTurnTarget, ToolCursor::ZoomOut},
        {kRoleSource, kToolNormal, kTurnSource, ToolCursor::Default},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.role << "/" << row.tool << "/" << row.turn);
        EXPECT_EQ(CursorForTool(row.role, row.tool, row.turn), row.cursor);
    }
}

} // namespace
