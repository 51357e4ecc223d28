// The main frame tests' shared start and end.
#include "main_frame_fixture_win.h"

#include <algorithm>

#include "app/point_history.h"
#include "app/warpwright_ids.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_view_win.h"

// Gives each test a fresh hidden frame and takes it down again, with helpers between that drive a
// project. StartProject() and Render() both end in WaitForFrame(), which pumps messages until
// state.renderComplete is set. Doc(), ChildTitles() and Look() read the frame's present state.
std::string Oracle(const char* name)
{
    return std::string(WARPWRIGHT_FRAME_ORACLE_DIR) + "\\" + name;
}

void MainFrameFixture::SetUp()
{
    FrameTestApp().boxes.clear();
    FrameTestApp().answer = IDNO;
    FrameTestApp().settings.enableAutoPreview = 1;
    frame = CreateTestMainFrame();
    ASSERT_NE(frame, nullptr);
    frameWindow = frame->m_hWnd;
    PumpFor(50);
}

void MainFrameFixture::TearDown()
{
    // The saved handle is tested because a frame the test closed may already be deleted, leaving
    // the pointer dangling.
    if (frame && ::IsWindow(frameWindow)) {
        frame->history.reset();  // no question at the end
        frame->CloseProject();
        frame->DestroyWindow();
    }
    FrameTestApp().m_pMainWnd = nullptr;
    PumpFor(20);
}

void MainFrameFixture::StartProject(const std::string& source, const std::string& target)
{
    frame->StartNewProject(source.c_str(), target.c_str());
    WaitForFrame();
}

void MainFrameFixture::WaitForFrame()
{
    PumpUntil([this] { return frame->state.renderComplete != 0; }, kStuckMs);
    ASSERT_EQ(frame->state.renderComplete, 1) << "no fine pass arrived within " << kStuckMs / 1000 << " s";
}

void MainFrameFixture::Render()
{
    // Cleared first, or WaitForFrame() would return at once on the previous render's 1.
    frame->state.renderComplete = 0;
    frame->SendMessage(WM_COMMAND, IDC_PREVIEW, 0);
    WaitForFrame();
}

CWarpwrightDoc* MainFrameFixture::Doc(int role)
{
    CWarpwrightView* view = frame->GetView(role);
    return view ? view->GetDocument() : nullptr;
}

std::vector<std::string> MainFrameFixture::ChildTitles()
{
    std::vector<std::string> titles;
    for (HWND child = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char title[64] = "";
        ::GetWindowTextA(child, title, sizeof title);
        titles.push_back(title);
    }
    // Windows lists children in z-order, which changes with activation, so sorting makes the
    // result comparable.
    std::sort(titles.begin(), titles.end());
    return titles;
}

RecordingCmdUI MainFrameFixture::Look(UINT id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    // FALSE leaves a command without a handler alone, so enabled stays true and checked stays -1.
    ui.DoUpdate(frame, FALSE);
    return ui;
}
