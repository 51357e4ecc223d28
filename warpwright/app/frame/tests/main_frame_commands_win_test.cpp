// The main frame's commands that reach other windows, in-process under Wine:
// what they post to the views and to the frame, the advance bar's show and
// hide, the second arrangement, the operations the views call, and the
// private copy behind one image used as both.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/control_point_list.h"
#include "main_frame_fixture_win.h"
#include "app/point_history.h"
#include "testsupport/pnm.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_ids.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"

namespace {

// A command posted to a window of this thread.
struct Posted {
    HWND window;
    UINT command;
    bool operator==(const Posted& other) const { return window == other.window && command == other.command; }
};
void PrintTo(const Posted& posted, std::ostream* out) { *out << posted.window << ":" << posted.command; }

// What the commands posted: taken from the queue, not run (a save posted
// to the morph view would open its dialog).
std::vector<Posted> TakePostedCommands()
{
    std::vector<Posted> posted;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        posted.push_back({msg.hwnd, LOWORD(msg.wParam)});
    }
    return posted;
}

class FrameCommands : public MainFrameFixture {
protected:
    HWND View(int role)
    {
        CWarpwrightView* view = frame->GetView(role);
        return view ? view->m_hWnd : nullptr;
    }
    // A child window's rectangle in the MDI client.
    CRect ChildRect(int role)
    {
        CRect rect;
        frame->GetView(role)->GetParentFrame()->GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

TEST_F(FrameCommands, CommandsPostTheirWorkToTheViewsOfTheProject)
{
    const struct {
        const char* label;
        UINT command;
        std::vector<std::pair<int, UINT>> posts;  // role of the view, command
    } rows[] = {
        {"File Save", ID_IMAGE_SAVE, {{2, ID_FILE_SAVE}}},
        {"File Save As", ID_IMAGE_SAVE_AS, {{2, ID_FILE_SAVE_AS}}},
        {"hidden Save", IDC_SAVE_HIDDEN, {{2, ID_FILE_SAVE_AS}}},
        {"control points", ID_SHOW_CONTROL_POINTS, {{0, ID_VIEW_CONTROL_POINT}, {1, ID_VIEW_CONTROL_POINT}}},
        {"point flags", ID_SHOW_POINT_FLAGS, {{0, ID_VIEW_POINT_FLAG}, {1, ID_VIEW_POINT_FLAG}}},
        {"arrangement 1", ID_ARRANGE_1, {{0, ID_VIEW_CENTER}, {1, ID_VIEW_CENTER}, {2, ID_VIEW_CENTER}}},
        {"arrangement 2", ID_ARRANGE_2, {}},
    };
    // Without a project there is no view to post to.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TakePostedCommands();
        frame->SendMessage(WM_COMMAND, row.command, 0);
        EXPECT_TRUE(TakePostedCommands().empty());
    }
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TakePostedCommands();
        frame->SendMessage(WM_COMMAND, row.command, 0);
        std::vector<Posted> expected;
        for (const auto& [role, command] : row.posts) {
            expected.push_back({View(role), command});
        }
        EXPECT_EQ(TakePostedCommands(), expected);
        EXPECT_TRUE(::IsWindowVisible(View(2))) << "the morph view is shown again";
    }
}

TEST_F(FrameCommands, ANewMorphTypeAsksTheFrameForARender)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    HWND combo = ::GetDlgItem(frame->dialogBar.m_hWnd, IDC_MORPH_TYPE);
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    TakePostedCommands();
    // The combo box tells its parent, the dialog bar.
    ::SendMessageA(frame->dialogBar.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MORPH_TYPE, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(TakePostedCommands(), (std::vector<Posted>{{frameWindow, ID_RENDER_FRAME}}));
}

TEST_F(FrameCommands, TheAdvanceBarCommandShowsAndHidesItsBar)
{
    ASSERT_NE(frame->viewBar, nullptr);
    ASSERT_TRUE(frame->viewBar->IsWindowVisible());
    EXPECT_EQ(Look(ID_VIEW_ADVANCE_BAR).checked, 1);
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        frame->SendMessage(WM_COMMAND, ID_VIEW_ADVANCE_BAR, 0);
        PumpFor(50);
        EXPECT_EQ(frame->viewBar->IsWindowVisible() != FALSE, visible);
        EXPECT_EQ(Look(ID_VIEW_ADVANCE_BAR).checked, visible ? 1 : 0);
    }
}

TEST_F(FrameCommands, TheSecondArrangementPutsSourceAndTargetSideBySide)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    frame->SendMessage(WM_COMMAND, ID_ARRANGE_2, 0);
    PumpFor(100);
    CRect client;
    ::GetClientRect(frame->m_hWndMDIClient, &client);
    const int half = client.Width() / 2;
    EXPECT_EQ(ChildRect(0), CRect(0, 0, half, client.Height()));
    EXPECT_EQ(ChildRect(1), CRect(half, 0, 2 * half, client.Height()));
    // Their rounded regions follow the new size.
    for (int role : {0, 1}) {
        SCOPED_TRACE(role);
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(::GetWindowRgn(frame->GetView(role)->GetParentFrame()->m_hWnd, region), ERROR);
        RECT box{};
        ::GetRgnBox(region, &box);
        ::DeleteObject(region);
        EXPECT_EQ(box.right - box.left, half);
        EXPECT_EQ(box.bottom - box.top, client.Height());
    }
}

TEST_F(FrameCommands, TheViewsOperationsAskForARenderWhenTheyChangeSomething)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    CPtrList& source = Doc(0)->GetPoints();
    CPtrList& target = Doc(1)->GetPoints();
    const std::vector<PackedControlPoint> sourcePoints = {PackControlPoint(1, 2), PackControlPoint(3, 4),
                                                          PackControlPoint(5, 6)};
    const std::vector<PackedControlPoint> targetPoints = {PackControlPoint(11, 12), PackControlPoint(13, 14),
                                                          PackControlPoint(15, 16)};
    for (size_t i = 0; i < sourcePoints.size(); ++i) {
        AppendControlPoint(source, sourcePoints[i]);
        AppendControlPoint(target, targetPoints[i]);
    }
    frame->history->RecordBoth(source, target);
    const std::vector<Posted> render = {{frameWindow, ID_RENDER_FRAME}};
    TakePostedCommands();

    // The click turn: back to the source side renders, over to the target does not.
    frame->SetClickTurn(0);
    EXPECT_EQ(frame->state.clickTurn, 0);
    EXPECT_TRUE(TakePostedCommands().empty());
    frame->SetClickTurn(1);
    EXPECT_EQ(frame->state.clickTurn, 1);
    EXPECT_EQ(TakePostedCommands(), render);

    // A pair that does not exist: nothing changes.
    for (int index : {-1, 3, 40}) {
        SCOPED_TRACE(index);
        frame->DeletePointPair(index);
        EXPECT_EQ(ControlPointsOf(source), sourcePoints);
        EXPECT_EQ(ControlPointsOf(target), targetPoints);
        EXPECT_TRUE(TakePostedCommands().empty());
    }
    const bool couldUndo = frame->history->CanUndo();

    // The middle pair goes from both lists, in one step of the history.
    frame->DeletePointPair(1);
    EXPECT_EQ(ControlPointsOf(source), (std::vector<PackedControlPoint>{sourcePoints[0], sourcePoints[2]}));
    EXPECT_EQ(ControlPointsOf(target), (std::vector<PackedControlPoint>{targetPoints[0], targetPoints[2]}));
    EXPECT_EQ(TakePostedCommands(), render);
    ASSERT_TRUE(frame->history->CanUndo());
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(ControlPointsOf(source), sourcePoints);
    EXPECT_EQ(ControlPointsOf(target), targetPoints);
    EXPECT_EQ(frame->history->CanUndo(), couldUndo);
    TakePostedCommands();
}

TEST_F(FrameCommands, OneImageAsBothIsReadFromAPrivateCopyThatGoesWithTheProject)
{
    StartProject(Oracle("source.bmp"), Oracle("source.bmp"));
    const std::string copy = static_cast<const char*>(Doc(1)->GetPathName());
    ASSERT_NE(::GetFileAttributesA(copy.c_str()), INVALID_FILE_ATTRIBUTES) << copy;
    // In the user's temporary folder, not beside the program or the image.
    char temp[MAX_PATH + 1] = "";
    ASSERT_NE(::GetTempPathA(MAX_PATH, temp), 0u);
    EXPECT_EQ(::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, copy.c_str(), static_cast<int>(std::strlen(temp)),
                               temp, -1),
              CSTR_EQUAL)
        << copy;
    const std::string folder = copy.substr(0, copy.rfind('\\'));

    ASSERT_TRUE(frame->CloseProject());
    EXPECT_EQ(::GetFileAttributesA(copy.c_str()), INVALID_FILE_ATTRIBUTES) << "the copy went";
    EXPECT_EQ(::GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "and its folder";
    EXPECT_NE(::GetFileAttributesA(Oracle("source.bmp").c_str()), INVALID_FILE_ATTRIBUTES) << "the image stays";
}

TEST_F(FrameCommands, TheBackgroundColoursAreTheProjectsTopLeftPixelsUntilChanged)
{
    COLORREF source = 0, target = 0;
    EXPECT_FALSE(frame->GetBackgroundColours(&source, &target)) << "no project";
    frame->SetBackgroundColours(RGB(1, 2, 3), RGB(4, 5, 6));  // nothing to set

    // The top-left pixels as ImageMagick reads them.
    const auto topLeft = [](const char* name) {
        const testsupport::Pnm image = testsupport::ReadPnm(Oracle(name));
        return RGB(image.At(0, 0, 0), image.At(0, 0, 1), image.At(0, 0, 2));
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
        ASSERT_TRUE(frame->GetBackgroundColours(&source, &target));
        EXPECT_EQ(source, topLeft("source.ppm"));
        EXPECT_EQ(target, topLeft("target.ppm"));
        frame->SetBackgroundColours(RGB(1, 2, 3), RGB(4, 5, 6));
        ASSERT_TRUE(frame->GetBackgroundColours(&source, &target));
        EXPECT_EQ(source, RGB(1, 2, 3));
        EXPECT_EQ(target, RGB(4, 5, 6));
        // The next project starts from its own images again.
        ASSERT_TRUE(frame->CloseProject());
        EXPECT_FALSE(frame->GetBackgroundColours(&source, &target));
    }
}

} // namespace
