// The point pairs through the main frame in-process under Wine: the click
// turn of the add-point tool across undo, and the point list of a closed
// project.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advance/advance_bar_ids.h"
#include "advance/advance_control_bar_win.h"
#include "app/control_point_list.h"
#include "app/point_tools.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_ids.h"
#include "app/warpwright_view_win.h"
#include "main_frame_fixture_win.h"
#include "project/project_file.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

namespace {

class PointsTest : public MainFrameFixture {
protected:
    HWND View(int role) { return frame->GetView(role)->m_hWnd; }

    // A left click in the middle of a view, where its image is drawn.
    void ClickView(int role)
    {
        RECT client{};
        ::GetClientRect(View(role), &client);
        const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
        ::SendMessageA(View(role), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(View(role), WM_LBUTTONUP, 0, at);
    }

    int Count(int role) { return static_cast<int>(Doc(role)->GetPoints().GetCount()); }

    static bool WaitsForPaint(HWND window) { return ::GetUpdateRect(window, nullptr, FALSE) != FALSE; }

    HWND PointList() { return ::GetDlgItem(frame->advanceBar->m_hWnd, IDC_POINT_LIST); }
    int ListRows() { return static_cast<int>(::SendMessageA(PointList(), LVM_GETITEMCOUNT, 0, 0)); }
};

TEST_F(PointsTest, UndoBetweenTheTwoClicksOfAddPointGivesTheTurnBackToTheSource)
{
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    frame->SendMessage(WM_COMMAND, ID_TOOL_ADD_POINT, 0);
    ClickView(0);
    ClickView(1);
    ASSERT_EQ(Count(0), 1);
    ASSERT_EQ(Count(1), 1);
    ClickView(0);  // its partner is still to come
    ASSERT_EQ(frame->state.clickTurn, kTurnTarget);

    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(Count(0), 0);
    EXPECT_EQ(Count(1), 0);
    EXPECT_EQ(frame->state.clickTurn, kTurnSource);

    // The next pair is a pair: its source point first, then its target point.
    ClickView(0);
    ClickView(1);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(Count(1), 1);

    // Redo brings the turn back with its lists too.
    ClickView(0);
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    frame->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    EXPECT_EQ(Count(0), Count(1));
    EXPECT_EQ(frame->state.clickTurn, kTurnSource);
}

TEST_F(PointsTest, ClosingTheProjectEmptiesThePointListAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    AppendControlPoint(Doc(0)->GetPoints(), PackControlPoint(10, 20));
    AppendControlPoint(Doc(1)->GetPoints(), PackControlPoint(12, 22));
    Render();
    ASSERT_NE(frame->advanceBar, nullptr);
    ASSERT_EQ(ListRows(), 1);

    EXPECT_TRUE(frame->CloseProject());
    EXPECT_EQ(ListRows(), 0);
    EXPECT_FALSE(WaitsForPaint(PointList())) << "the old rows stay on the screen";
}


TEST_F(PointsTest, ADeletedPairGoesFromBothViews)
{
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    AppendControlPoint(Doc(0)->GetPoints(), PackControlPoint(10, 20));
    AppendControlPoint(Doc(1)->GetPoints(), PackControlPoint(12, 22));
    Render();
    PumpFor(50);
    for (int role : {0, 1}) {
        ASSERT_TRUE(::IsWindowVisible(View(role)));
        ASSERT_FALSE(WaitsForPaint(View(role))) << role;
    }
    frame->DeletePointPair(0);
    EXPECT_EQ(Count(0), 0);
    EXPECT_EQ(Count(1), 0);
    EXPECT_TRUE(WaitsForPaint(View(0))) << "the source view still shows the pair";
    EXPECT_TRUE(WaitsForPaint(View(1))) << "the target view still shows the pair";
}

TEST_F(PointsTest, TheViewsPaintAsSoonAsTheirImagesExist)
{
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    frame->StartNewProject(Oracle("wide.bmp").c_str(), Oracle("tall.bmp").c_str());
    // Before any posted message runs: the images are open and on show.
    for (int role : {0, 1}) {
        ASSERT_NE(frame->GetView(role), nullptr);
        EXPECT_TRUE(::IsWindowVisible(View(role)));
        EXPECT_FALSE(WaitsForPaint(View(role))) << "view " << role << " waits to paint its image";
    }
    // Once the project has started, before its first render is prepared.
    bool started = false;
    MSG msg;
    for (int i = 0; i < 1000 && !started && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        started = msg.message == WM_COMMAND && LOWORD(msg.wParam) == ID_START_PROJECT;
        ::DispatchMessageA(&msg);
    }
    ASSERT_TRUE(started);
    for (int role : {0, 1, 2}) {
        EXPECT_FALSE(WaitsForPaint(View(role))) << "view " << role << " waits to paint its image";
    }
    WaitForFrame();
}

TEST_F(PointsTest, AnOpenedProjectShowsItsImagesAndOnlyItsOwnPointsAtOnce)
{
    // A project of two images beside it and two pairs, in a folder with a space.
    testsupport::TempFolder folder("opened project");
    for (const char* name : {"wide.bmp", "tall.bmp"}) {
        ASSERT_TRUE(::CopyFileA(Oracle(name).c_str(), (folder / name).string().c_str(), FALSE));
    }
    const std::vector<uint32_t> sourcePoints{PackControlPoint(10, 20), PackControlPoint(200, 150)};
    const std::vector<uint32_t> targetPoints{PackControlPoint(30, 40), PackControlPoint(100, 300)};
    std::vector<uint8_t> bytes;
    ASSERT_EQ(BuildProjectFile("wide.bmp", "tall.bmp", sourcePoints, targetPoints, bytes), ProjectFault::None);
    const std::string project = (folder / "two pairs.mor").string();
    testsupport::WriteFile(project, bytes);

    // The project it replaces has three pairs in the list.
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    for (int i = 0; i < 3; ++i) {
        AppendControlPoint(Doc(0)->GetPoints(), PackControlPoint(10 + i, 20));
        AppendControlPoint(Doc(1)->GetPoints(), PackControlPoint(12 + i, 22));
    }
    Render();
    ASSERT_EQ(ListRows(), 3);

    ASSERT_TRUE(frame->ReadProject(project.c_str()));
    // Before any posted message runs: the old rows are gone from the screen,
    // and both images are open and painted with their points.
    EXPECT_EQ(ListRows(), 0);
    EXPECT_FALSE(WaitsForPaint(PointList())) << "the old rows stay on the screen";
    for (int role : {0, 1}) {
        ASSERT_NE(frame->GetView(role), nullptr);
        EXPECT_EQ(Count(role), 2);
        EXPECT_TRUE(::IsWindowVisible(View(role)));
        EXPECT_FALSE(WaitsForPaint(View(role))) << "view " << role << " waits to paint its image";
    }
    WaitForFrame();
    EXPECT_EQ(ListRows(), 2);
}

} // namespace
