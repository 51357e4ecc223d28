// The main frame in-process under Wine: where its bars dock, projects started
// from ImageMagick's images, the worker's hand-overs and the rendered frame
// against ImageMagick's blend, the render switches, undo and redo, the child
// windows and the close question.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/calc_morph_thread_win.h"
#include "app/control_point_list.h"
#include "main_frame_fixture_win.h"
#include "morph/morph_engine.h"
#include "app/morph_worker_loop.h"
#include "app/morph_worker_win.h"
#include "movie/movie_format.h"
#include "movie/movie_output_win.h"
#include "parallel/parallel_rows.h"
#include "app/point_history.h"
#include "imagelib/raster_image.h"
#include "startup_splash_win.h"
#include "testsupport/dialog_answer_win.h"
#include "testsupport/largest_allocation.h"
#include "testsupport/own_dialog_win.h"
#include "testsupport/pnm.h"
#include "testsupport/scratch.h"
#include "app/warpwright_dialog_ids.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_ids.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"

namespace {

// The hand-overs the frame's window receives, in order.
std::vector<UINT> g_handOvers;
// Both hooks filter by this handle. It keeps its value after the frame is destroyed, so a test can
// still ask IsWindow about the old window once the frame object is gone.
HWND g_frameWindow = nullptr;
// A WH_CALLWNDPROC hook runs before the window procedure gets a sent message, so a hand-over is
// recorded whether or not the frame accepts it. Messages that are posted rather than sent do not
// pass through here.
LRESULT CALLBACK RecordHandOvers(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The two bounds take in the medium pass too, whose message has to lie between the coarse and
    // the fine one.
    if (code == HC_ACTION && call->hwnd == g_frameWindow && call->message >= kHandOverCoarse &&
        call->message <= kHandOverFine) {
        g_handOvers.push_back(call->message);
    }
    // The message goes on to the next hook in the chain; this one watches and changes nothing.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Adds the record of hand-overs to the shared fixture. The hook procedure is a plain function
// without an object, so what it needs is held in globals that SetUp sets afresh for each test.
class MainFrameTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // If the base set-up fails, this returns at once, before a hook is set for a frame that
        // may not be there.
        ASSERT_NO_FATAL_FAILURE(MainFrameFixture::SetUp());
        g_frameWindow = frameWindow;
        // The list is a global and would otherwise start with the hand-overs of the test before.
        g_handOvers.clear();
        // The hook is tied to this thread, whose procedure lies in this program, so no module
        // handle is passed.
        hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordHandOvers, nullptr, ::GetCurrentThreadId());
    }
    void TearDown() override
    {
        ::UnhookWindowsHookEx(hook);
        // The hook goes first, so the messages of the frame's closing are not recorded.
        MainFrameFixture::TearDown();
    }

    // The largest difference of any sample between the image and the PPM.
    static int Difference(const CRasterImage& image, const testsupport::Pnm& expected)
    {
        // These two report the differing sizes; the test after them leaves before a pixel outside
        // either picture is read.
        EXPECT_EQ(static_cast<int>(image.GetWidth()), expected.Width);
        EXPECT_EQ(static_cast<int>(image.GetHeight()), expected.Height);
        if (static_cast<int>(image.GetWidth()) != expected.Width ||
            static_cast<int>(image.GetHeight()) != expected.Height) {
            // Samples differ by 255 at most, so 256 fails whatever bound the caller sets.
            return 256;
        }
        int worst = 0;
        for (int y = 0; y < expected.Height; ++y) {
            for (int x = 0; x < expected.Width; ++x) {
                // The image counts its rows from the bottom and the PPM from the top. With a
                // height of 400, PPM row 0 is image row 399 and PPM row 399 is image row 0.
                const RGBQUAD c = image.GetPixelColor(x, expected.Height - 1 - y);
                worst = std::max({worst, std::abs(c.rgbRed - expected.At(x, y, 0)),
                                  std::abs(c.rgbGreen - expected.At(x, y, 1)),
                                  std::abs(c.rgbBlue - expected.At(x, y, 2))});
            }
        }
        return worst;
    }

    // Null until SetUp has installed the hook; TearDown removes it.
    HHOOK hook = nullptr;
};

TEST_F(MainFrameTest, BarsDockWhereTheFrameWantsThem)
{
    // The table serves twice: first for the dock bar each bar sits in, later for where it shows on
    // the screen.
    struct Row {
        const char* name;
        CControlBar* bar;
        UINT dockBar;
    } rows[] = {
        {"main tool bar", &frame->mainToolBar, AFX_IDW_DOCKBAR_TOP},
        {"edit tool bar", &frame->editToolBar, AFX_IDW_DOCKBAR_LEFT},
        {"view bar", frame->viewBar, AFX_IDW_DOCKBAR_BOTTOM},
        {"dialog bar", &frame->dialogBar, AFX_IDW_DOCKBAR_BOTTOM},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.bar, nullptr);
        // A floating bar has a dock bar as well, so the check for null only guards the next line;
        // the ID there tells the side.
        ASSERT_NE(row.bar->m_pDockBar, nullptr);
        EXPECT_EQ(static_cast<UINT>(row.bar->m_pDockBar->GetDlgCtrlID()), row.dockBar);
        EXPECT_TRUE(row.bar->IsWindowVisible());
    }
    EXPECT_EQ(frame->viewBar->GetDlgCtrlID(), IDW_ADVANCE_VIEW_BAR);
    char title[64] = "";
    ::GetWindowTextA(frame->viewBar->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Advance Control Bar");
    EXPECT_EQ(frame->dialogBar.GetDlgCtrlID(), IDW_MORPH_DIALOG_BAR);
    EXPECT_EQ(frame->statusBar.GetCount(), 4);
    EXPECT_TRUE(frame->statusBar.IsWindowVisible());

    // Each main tool bar button shows the last part of its command's string.
    const int newIndex = frame->mainToolBar.CommandToIndex(ID_PROJECT_NEW);
    EXPECT_STREQ(frame->mainToolBar.GetButtonText(newIndex), "New Morph");
    EXPECT_STREQ(frame->mainToolBar.GetButtonText(frame->mainToolBar.CommandToIndex(ID_CROP_RESIZE)), "Crop-Resize");
    // All buttons take the size of the largest, which holds its image and text.
    CRect first;
    frame->mainToolBar.GetItemRect(newIndex, &first);
    // The first button is the yardstick for the loop below, so its own height is checked before
    // the others are compared with it.
    EXPECT_GT(first.Height(), 20 + 8);
    for (int i = 0; i < frame->mainToolBar.GetCount(); ++i) {
        // A separator has a width of its own and no command, so it takes no part in the
        // comparison.
        if (frame->mainToolBar.GetButtonStyle(i) & TBBS_SEPARATOR) {
            continue;
        }
        SCOPED_TRACE(i);
        CRect rect;
        frame->mainToolBar.GetItemRect(i, &rect);
        // Sizes are compared and not rectangles, since the buttons lie at different places.
        EXPECT_EQ(rect.Size(), first.Size());
    }

    // The dialog bar at its start; the edit shows the slider's degree once
    // the slider is drawn.
    char text[32] = "";
    ::GetDlgItemTextA(frame->dialogBar.m_hWnd, IDC_DEGREE_EDIT, text, sizeof text);
    EXPECT_STREQ(text, "0.49");
    HWND slider = ::GetDlgItem(frame->dialogBar.m_hWnd, IDC_FRAME_SLIDER);
    EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 100);
    // Position 49 in the range 0 to 100 is the 0.49 that the edit shows. The blend test further
    // down relies on this start, as its expected picture is made for 49.
    EXPECT_EQ(::SendMessageA(slider, TBM_GETPOS, 0, 0), 49);
    HWND combo = ::GetDlgItem(frame->dialogBar.m_hWnd, IDC_MORPH_TYPE);
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    // Index 2, the last of the three types, is the one a new frame starts with. The source warp
    // test selects index 0 instead.
    EXPECT_EQ(::SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(frame->dialogBar.m_hWnd, IDC_PREVIEW)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(frame->dialogBar.m_hWnd, IDC_SAVE_HIDDEN)));

    // Every bar shows in the frame's client area (docked bars may reach a
    // border's width beyond it).
    CRect client;
    frame->GetClientRect(&client);
    // GetWindowRect gives screen coordinates, so the client area is converted to them before the
    // two are compared.
    frame->ClientToScreen(&client);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRect rect;
        row.bar->GetWindowRect(&rect);
        EXPECT_GT(rect.Width(), 0);
        EXPECT_GT(rect.Height(), 0);
        // The centre has to be inside, which allows for the overhang; asking for the whole
        // rectangle would not.
        EXPECT_TRUE(client.PtInRect(rect.CenterPoint()));
    }
    // The view bar lies above the dialog bar, both above the status bar.
    CRect viewBar, dialogBar, statusBar;
    frame->viewBar->GetWindowRect(&viewBar);
    frame->dialogBar.GetWindowRect(&dialogBar);
    frame->statusBar.GetWindowRect(&statusBar);
    // A rectangle's bottom is one past its last row, so two bars that touch have equal values
    // here. An overlap of up to two pixels is let through.
    EXPECT_LE(viewBar.bottom, dialogBar.top + 2);
    EXPECT_LE(dialogBar.bottom, statusBar.top + 2);
}

TEST_F(MainFrameTest, BothToolBarsShowTipsAndFlyByText)
{
    // The tips are asked for by message, without a mouse, so the test does not depend on hover
    // times or on where the pointer is.
    for (CToolBar* bar : {&frame->mainToolBar, &frame->editToolBar}) {
        SCOPED_TRACE(bar == &frame->mainToolBar ? "main tool bar" : "edit tool bar");
        ASSERT_NE((HWND)bar->SendMessage(TB_GETTOOLTIPS), nullptr);
        int tips = 0;
        for (int i = 0; i < bar->GetCount(); ++i) {
            if (bar->GetButtonStyle(i) & TBBS_SEPARATOR) {
                continue;
            }
            const UINT id = bar->GetItemID(i);
            // The pane gets a known text before each button. Otherwise the text of the button
            // before could pass for this one's.
            frame->statusBar.SetPaneText(0, "Ready");
            NMTTDISPINFOA info{};
            info.hdr.hwndFrom = (HWND)bar->SendMessage(TB_GETTOOLTIPS);
            info.hdr.idFrom = id;
            // This is the notice a tool tip control sends when it is about to show. The bar
            // answers by filling in the tip's text, and the frame's status bar is expected to
            // change in the same call.
            info.hdr.code = TTN_NEEDTEXTA;
            bar->SendMessage(WM_NOTIFY, id, (LPARAM)&info);
            // The text pointer stays null if nobody fills it in, and a std::string must not be
            // built from null.
            const std::string tip = info.lpszText ? info.lpszText : "";
            EXPECT_NE(tip, "") << "no tip for command " << id;
            EXPECT_NE(std::string(frame->statusBar.GetPaneText(0)), "Ready") << "no fly-by text for command " << id;
            tips += !tip.empty();
        }
        // A bar made up of separators alone would pass the loop without a single check; the count
        // rules that out.
        EXPECT_GT(tips, 0);
    }
}

TEST_F(MainFrameTest, ANewProjectGivesThreeTitledChildrenOfOneSize)
{
    StartProject(Oracle("wide.bmp"), Oracle("tall.bmp"));
    // The titles are compared in alphabetical order, which is not the order of the Window menu:
    // source, target, morph.
    EXPECT_EQ(ChildTitles(), (std::vector<std::string>{"Morph Image", "Source Image", "Target Image"}));
    // The roles are numbered 0 for the source, 1 for the target and 2 for the morph, here and in
    // the other tests.
    for (int role = 0; role < 3; ++role) {
        SCOPED_TRACE(role);
        ASSERT_NE(Doc(role), nullptr);
        ASSERT_NE(Doc(role)->GetImage(), nullptr);
        // All three images have the project's common size and not that of their own file. The
        // images of 65535 x 1 and 1 x 1100 further down have the common size 65535 x 1100 in the
        // same way.
        EXPECT_EQ(Doc(role)->GetImage()->GetWidth(), 300u);
        EXPECT_EQ(Doc(role)->GetImage()->GetHeight(), 400u);
    }
    ASSERT_NE(frame->records, nullptr);
    EXPECT_EQ(frame->records->source.width, 300);
    EXPECT_EQ(frame->records->target.height, 400);
}

// No render command is sent here: a new project renders its first frame by itself. Without control
// points nothing is warped, so the frame is a plain blend of the two images.
TEST_F(MainFrameTest, WithoutPointsTheFramesAtFortyNineAreImageMagicksBlend)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    // The whole list is compared, so a pass that is missing, repeated or out of order fails the
    // test.
    EXPECT_EQ(g_handOvers, (std::vector<UINT>{kHandOverCoarse, kHandOverMedium, kHandOverFine}));
    const testsupport::Pnm expected = testsupport::ReadPnm(Oracle("blend49.ppm"));
    ASSERT_NE(Doc(2)->GetImage(), nullptr);
    // A difference of one is allowed because two programs may round a blended sample differently.
    EXPECT_LE(Difference(*Doc(2)->GetImage(), expected), 1);
}

TEST_F(MainFrameTest, SourceWarpShowsTheSource)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    ::SendMessageA(::GetDlgItem(frame->dialogBar.m_hWnd, IDC_MORPH_TYPE), CB_SETCURSEL, 0, 0);
    // Selecting an entry by CB_SETCURSEL sends the combo box's parent no notice, so the new type
    // has to be rendered by a command.
    frame->SendMessage(WM_COMMAND, IDC_PREVIEW, 0);
    // The project's first frame may have left the flag set, so it is cleared before the wait for
    // the new frame.
    frame->state.renderComplete = 0;
    WaitForFrame();
    const CRasterImage& source = *Doc(0)->GetImage();
    const CRasterImage& morph = *Doc(2)->GetImage();
    // The loops run over the source's size and read both images, so the sizes have to agree first.
    ASSERT_EQ(morph.GetWidth(), source.GetWidth());
    ASSERT_EQ(morph.GetHeight(), source.GetHeight());
    int differing = 0;
    for (long y = 0; y < static_cast<long>(source.GetHeight()); ++y) {
        for (long x = 0; x < static_cast<long>(source.GetWidth()); ++x) {
            // Both pictures are of the same class and count rows the same way, so no row is turned
            // over here, unlike in Difference.
            const RGBQUAD a = source.GetPixelColor(x, y);
            const RGBQUAD b = morph.GetPixelColor(x, y);
            // A pixel counts once, whether one channel differs or all three.
            differing += a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue;
        }
    }
    // No tolerance here: with no points and only the source shown, each pixel has to come through
    // unchanged.
    EXPECT_EQ(differing, 0);
}

TEST_F(MainFrameTest, AutoPreviewOffIgnoresTheRenderCommandButNotPreview)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    // The setting belongs to the application and not to the frame, so it is changed there.
    FrameTestApp().settings.enableAutoPreview = 0;
    frame->state.renderComplete = 0;
    g_handOvers.clear();
    frame->SendMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
    // That something does not happen can only be shown by giving it time: a render started by the
    // command would have half a second to hand over a pass.
    PumpFor(500);
    EXPECT_TRUE(g_handOvers.empty());
    // The flag was cleared above, so a finished frame would show here even if its hand-overs had
    // been missed.
    EXPECT_EQ(frame->state.renderComplete, 0);
    // The Preview button asks for a frame outright, so it works whatever the setting says.
    frame->SendMessage(WM_COMMAND, IDC_PREVIEW, 0);
    WaitForFrame();
    EXPECT_EQ(g_handOvers.back(), kHandOverFine);
}

TEST_F(MainFrameTest, UndoAndRedoAreEnabledAsTheHistoryAllows)
{
    EXPECT_FALSE(Look(ID_EDIT_UNDO).enabled) << "no project";
    // These commands need a project. The same list is checked twice, disabled before one exists
    // and enabled after, so a command that is simply on or off cannot pass.
    const UINT projectCommands[] = {ID_PROJECT_SAVE, ID_PROJECT_SAVE_AS, ID_IMAGE_SAVE, ID_IMAGE_SAVE_AS,
                                    ID_CROP_RESIZE, ID_PRODUCE_ANIMATION, ID_SHOW_CONTROL_POINTS, ID_ARRANGE_1};
    for (UINT id : projectCommands) {
        EXPECT_FALSE(Look(id).enabled) << id;
    }
    EXPECT_TRUE(Look(ID_PROJECT_NEW).enabled);
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    for (UINT id : projectCommands) {
        EXPECT_TRUE(Look(id).enabled) << id;
    }
    // A new project starts with nothing to undo: making it is not itself a step.
    EXPECT_FALSE(Look(ID_EDIT_UNDO).enabled);
    EXPECT_FALSE(Look(ID_EDIT_REDO).enabled);
    CPtrList& source = Doc(0)->GetPoints();
    CPtrList& target = Doc(1)->GetPoints();
    // The points go straight into the documents' lists without a tool, so the history learns of
    // them only through the RecordBoth call below.
    AppendControlPoint(source, PackControlPoint(10, 20));
    AppendControlPoint(target, PackControlPoint(12, 22));
    // Called once the points are in the lists. One call makes one step for source and target
    // together, so the single undo below empties both lists.
    frame->history->RecordBoth(source, target);
    EXPECT_TRUE(Look(ID_EDIT_UNDO).enabled);
    EXPECT_FALSE(Look(ID_EDIT_REDO).enabled);
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(source.GetCount(), 0);
    EXPECT_EQ(target.GetCount(), 0);
    // The one step is taken back, so undo runs out and redo becomes possible.
    EXPECT_FALSE(Look(ID_EDIT_UNDO).enabled);
    EXPECT_TRUE(Look(ID_EDIT_REDO).enabled);
    frame->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    // Each list gets its own point back, 10,20 for the source and 12,22 for the target, so the two
    // sides are not mixed up.
    EXPECT_EQ(ControlPointsOf(source), (std::vector<PackedControlPoint>{PackControlPoint(10, 20)}));
    EXPECT_EQ(ControlPointsOf(target), (std::vector<PackedControlPoint>{PackControlPoint(12, 22)}));
}

// The tool is one number in the frame's state. A tool's command sets that number, or sets 0 when
// the tool is already in use, and the check mark follows from the number.
TEST_F(MainFrameTest, ToolCommandsToggleAndShowTheirCheckMark)
{
    struct Row {
        UINT command;
        int tool;
    } rows[] = {
        {ID_TOOL_ADD_POINT, 1},
        {ID_TOOL_ADD_TWO_POINTS, 2},
        {ID_TOOL_MOVE_POINT, 3},
        {ID_TOOL_DELETE_POINT, 4},
        {ID_TOOL_ZOOM_IN, 5},   // enlarges
        {ID_TOOL_ZOOM_OUT, 6},  // shrinks
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        frame->SendMessage(WM_COMMAND, row.command, 0);
        // No tool uses 0, which stands for the normal state.
        EXPECT_EQ(frame->state.tool, row.tool);
        EXPECT_EQ(Look(row.command).checked, 1);
        frame->SendMessage(WM_COMMAND, row.command, 0);
        EXPECT_EQ(frame->state.tool, 0) << "a second time goes back to normal";
        EXPECT_EQ(Look(row.command).checked, 0);
    }
    // The other way back: the normal command ends a tool different from itself. It leads to the
    // same state 0 and carries no check mark there.
    frame->SendMessage(WM_COMMAND, ID_TOOL_MOVE_POINT, 0);
    frame->SendMessage(WM_COMMAND, ID_TOOL_NORMAL, 0);
    EXPECT_EQ(frame->state.tool, 0);
    EXPECT_EQ(Look(ID_TOOL_NORMAL).checked, 0);
}

TEST_F(MainFrameTest, ClosingAChildMinimisesItAndTheCloseQuestionComesOnce)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    CFrameWnd* child = frame->GetMorphView()->GetParentFrame();
    child->SendMessage(WM_CLOSE);
    PumpFor(100);
    // A project needs its three windows, so closing one keeps the window alive and only makes it
    // an icon.
    EXPECT_TRUE(::IsWindow(child->m_hWnd));
    EXPECT_TRUE(child->IsIconic());

    CPtrList& source = Doc(0)->GetPoints();
    CPtrList& target = Doc(1)->GetPoints();
    AppendControlPoint(source, PackControlPoint(10, 20));
    AppendControlPoint(target, PackControlPoint(12, 22));
    // The recorded step gives the frame something unsaved to ask about.
    frame->history->RecordBoth(source, target);
    // The application records the text of a message box and gives this answer, so no box waits for
    // a user.
    FrameTestApp().answer = IDNO;
    frame->SendMessage(WM_CLOSE);
    PumpFor(50);
    // Three documents go with the frame, and the question must come once for the project and not
    // once for each of them. The count is 1 only then.
    EXPECT_EQ(std::count(FrameTestApp().boxes.begin(), FrameTestApp().boxes.end(),
                         std::string("Do you want saving the project info?")),
              1);
    // The saved handle is asked, since the frame object went with its window.
    EXPECT_FALSE(::IsWindow(g_frameWindow));
    // Cleared so that nothing after this uses the frame that is gone.
    frame = nullptr;
}

TEST_F(MainFrameTest, AYesWhoseSaveDoesNotHappenKeepsTheProject)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    CPtrList& source = Doc(0)->GetPoints();
    CPtrList& target = Doc(1)->GetPoints();
    AppendControlPoint(source, PackControlPoint(10, 20));
    AppendControlPoint(target, PackControlPoint(12, 22));
    frame->history->RecordBoth(source, target);
    // Yes leads to the project writer, whose save dialog is then cancelled: the user wants to
    // save, but nothing is saved.
    FrameTestApp().answer = IDYES;
    {
        // Any dialog of this program is cancelled (the project writer's save
        // dialog).
        testsupport::DialogAnswer cancel(nullptr,
                                         [](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
        // The message is sent and not posted, so the call comes back only after the question and
        // the dialog have been dealt with.
        frame->SendMessage(WM_CLOSE);
        EXPECT_EQ(cancel.Failure(), "");
        // Exactly one dialog: a second would mean that the cancelled save was tried again.
        EXPECT_EQ(cancel.Answered(), 1);
    }
    PumpFor(50);
    // The old handle is checked first; the lines after it use the frame, which is there only if
    // the close was given up.
    EXPECT_TRUE(::IsWindow(g_frameWindow)) << "the frame stays";
    EXPECT_NE(frame->engine, nullptr);
    EXPECT_EQ(ChildTitles().size(), 3u);
    EXPECT_TRUE(frame->history->CanUndo()) << "the edits are kept";
    // The edits are still unsaved, so a later close may ask again. With No the frame can go
    // without a save.
    FrameTestApp().answer = IDNO;
}

// The frame returns 1 for a hand-over it takes and 0 for one it turns down. Each condition is
// tried alone: no project at first, then a project without a selected type.
TEST_F(MainFrameTest, HandOversNeedAMorphTypeAndThreeViews)
{
    EXPECT_EQ(frame->SendMessage(kHandOverFine, 0, 0), 0) << "no project";
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    EXPECT_EQ(frame->SendMessage(kHandOverFine, 0, 0), 1);
    ::SendMessageA(::GetDlgItem(frame->dialogBar.m_hWnd, IDC_MORPH_TYPE), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Selecting index -1 clears the combo box's selection, so there is no morph type although all
    // three views exist.
    EXPECT_EQ(frame->SendMessage(kHandOverFine, 0, 0), 0);
}

TEST_F(MainFrameTest, TheIconMenusAreTheFramesAndTheTemplatesMenus)
{
    // Without an active child the frame shows its default menu. Once a project window is active
    // the MDI frame puts the template's shared menu in its place, so both have to be the icon
    // menus.
    EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->defaultMenu.m_hMenu);
    EXPECT_EQ(frame->m_hMenuDefault, frame->defaultMenu.m_hMenu);
    EXPECT_EQ(FrameTestApp().docTemplate->m_hMenuShared, frame->documentMenu.m_hMenu);
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->documentMenu.m_hMenu) << "while a project window is active";

    // The frame hands the menus' owner-drawn items to the icon menu.
    HMENU edit = ::GetSubMenu(frame->documentMenu.m_hMenu, 1);
    // Submenu 1, counted from 0, is the Edit menu.
    ASSERT_NE(edit, nullptr);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    // FALSE means that the item is looked up by its command and not by its position.
    ASSERT_TRUE(::GetMenuItemInfoA(edit, ID_EDIT_UNDO, FALSE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    MEASUREITEMSTRUCT measure{};
    // The test plays the part of Windows, which asks a menu's owner for the size of an owner-drawn
    // item. The item data read above goes along, since it is the icon menu's link from the item to
    // its own record.
    measure.CtlType = ODT_MENU;
    measure.itemID = ID_EDIT_UNDO;
    measure.itemData = info.dwItemData;
    frame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_GT(measure.itemWidth, 20u);
    EXPECT_GE(measure.itemHeight, 20u);
    // "&Redo" is the second item of the Edit menu: 'r' finds it.
    const LRESULT found = frame->SendMessage(WM_MENUCHAR, MAKEWPARAM('r', MF_POPUP), reinterpret_cast<LPARAM>(edit));
    // The reply has two halves: the high word tells Windows to carry out an item, the low word
    // which one. Positions count from 0, so the second item is 1.
    EXPECT_EQ(HIWORD(found), MNC_EXECUTE);
    EXPECT_EQ(LOWORD(found), 1);
}

// The state of an item is brought up to date when its menu opens, so after each change the menu
// has to be opened again before its items are checked.
TEST_F(MainFrameTest, AnOpeningMenuShowsWhatItsCommandsCanDoNowAndDrawsEveryItem)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    HMENU edit = ::GetSubMenu(frame->documentMenu.m_hMenu, 1);
    ASSERT_NE(edit, nullptr);
    // Opens the menu as Windows would announce it: the low word is the menu's position 1, the high
    // word FALSE says that it is not the window menu.
    const auto open = [&] { frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE)); };
    // Gives false too when the item cannot be found, so a lost item does not pass for a drawn one.
    const auto ownerDrawn = [&](UINT id) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        return ::GetMenuItemInfoA(edit, id, FALSE, &info) && (info.fType & MFT_OWNERDRAW);
    };

    open();
    EXPECT_TRUE(::GetMenuState(edit, ID_EDIT_UNDO, MF_BYCOMMAND) & MF_GRAYED) << "nothing to undo";
    AppendControlPoint(Doc(0)->GetPoints(), PackControlPoint(10, 20));
    AppendControlPoint(Doc(1)->GetPoints(), PackControlPoint(12, 22));
    // From here there is a step to undo, but the menu learns of it only when it is opened again.
    frame->history->RecordBoth(Doc(0)->GetPoints(), Doc(1)->GetPoints());
    open();
    EXPECT_FALSE(::GetMenuState(edit, ID_EDIT_UNDO, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(ownerDrawn(ID_EDIT_UNDO));

    // An item put into the menu behind the icon menu's back is drawn like
    // the others once the menu opens.
    const UINT added = 0x7F00;
    ASSERT_TRUE(::AppendMenuA(edit, MF_STRING, added, "&Added"));
    // Shows that the item starts without the owner-drawn type, so the check after opening proves a
    // change.
    EXPECT_FALSE(ownerDrawn(added));
    open();
    EXPECT_TRUE(ownerDrawn(added));
    ::DeleteMenu(edit, added, MF_BYCOMMAND);
    // Opened once more with the item gone, so that opening is also tried after an item was taken
    // out.
    open();
}

// A position set by TBM_SETPOS sends the parent no scroll notice, so the frame has to notice the
// move by itself. That the same move is not taken for two is what the count of fine passes shows.
TEST_F(MainFrameTest, TheSliderRendersOncePerMoveAndNotDuringAMovie)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    HWND slider = ::GetDlgItem(frame->dialogBar.m_hWnd, IDC_FRAME_SLIDER);
    g_handOvers.clear();
    ::SendMessageA(slider, TBM_SETPOS, TRUE, 60);
    // The move's fine pass, however late a loaded machine brings it; then
    // time enough for a second one, which must not come.
    const auto fine = [] { return std::count(g_handOvers.begin(), g_handOvers.end(), kHandOverFine); };
    // At most 400 turns of 25 ms, so 10 seconds. The loop ends with the first fine pass, which
    // keeps the test short on a quick machine.
    for (int i = 0; i < 400 && fine() == 0; ++i) {
        PumpFor(25);
    }
    PumpFor(600);
    EXPECT_EQ(fine(), 1);
    char text[32] = "";
    ::GetDlgItemTextA(frame->dialogBar.m_hWnd, IDC_DEGREE_EDIT, text, sizeof text);
    // Position 60 of 100 is shown as the degree 0.60.
    EXPECT_STREQ(text, "0.60");

    // No movie is made here; the flag alone has to keep the slider from starting a render.
    frame->movieRunning = 1;
    g_handOvers.clear();
    ::SendMessageA(slider, TBM_SETPOS, TRUE, 70);
    PumpFor(400);
    EXPECT_TRUE(g_handOvers.empty()) << "the movie renders its own frames";
    // Put back, so that the frame's closing finds no movie running.
    frame->movieRunning = 0;
}

// The timer messages the frame's windows take, counted as they are taken.
int g_frameTimerTicks = 0;
// A WH_GETMESSAGE hook sees messages as they leave the queue, which is where timer messages come
// from. It has to be a second hook, as the one of the fixture sees sent messages.
LRESULT CALLBACK CountFrameTimers(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // A message that is only peeked at stays in the queue and comes by again. Counting just the
    // removed ones keeps one tick from being counted twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_TIMER &&
        (message->hwnd == g_frameWindow || ::IsChild(g_frameWindow, message->hwnd))) {
        ++g_frameTimerTicks;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Pumps until the frame took a fine pass's hand-over.
void WaitForFineHandOver()
{
    // A fine pass already in the list ends the wait at once, so callers clear g_handOvers before
    // they make a change.
    PumpUntil([] { return std::count(g_handOvers.begin(), g_handOvers.end(), kHandOverFine) != 0; }, kStuckMs);
}

// An idle frame wakes for nothing: no timer of its own or of a bar ticks
// until the slider moves, and the slider's stops once it rests.
TEST_F(MainFrameTest, AnIdleFrameHasNoTimerTicking)
{
    // Set for this one test and removed at its end; the counter is of no use to the others.
    HHOOK timers = ::SetWindowsHookExA(WH_GETMESSAGE, CountFrameTimers, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(timers, nullptr);
    auto ticksWhileIdle = [] {
        PumpFor(300);    // what a change started settles
        // Reset between the two waits: ticks while things settle are allowed, ticks in the full
        // second after that are not.
        g_frameTimerTicks = 0;
        PumpFor(1000);
        return g_frameTimerTicks;
    };
    EXPECT_EQ(ticksWhileIdle(), 0) << "without a project";
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    EXPECT_EQ(ticksWhileIdle(), 0) << "with a project";

    HWND slider = ::GetDlgItem(frame->dialogBar.m_hWnd, IDC_FRAME_SLIDER);
    g_handOvers.clear();
    // Starts the count anew, so a tick found below comes from the move.
    g_frameTimerTicks = 0;
    ::SendMessageA(slider, TBM_SETPOS, TRUE, 30);
    WaitForFineHandOver();
    // The opposite check: if the hook missed timers altogether, the zeros around it would prove
    // nothing.
    EXPECT_GT(g_frameTimerTicks, 0) << "a moved slider is watched";
    EXPECT_EQ(std::count(g_handOvers.begin(), g_handOvers.end(), kHandOverFine), 1);
    EXPECT_EQ(ticksWhileIdle(), 0) << "after the slider rests";

    // Moved by the keyboard, as a user does.
    g_handOvers.clear();
    ::SendMessageA(slider, WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessageA(slider, WM_KEYUP, VK_RIGHT, 0);
    WaitForFineHandOver();
    // The right arrow moves the slider by one, from the 30 set above to 31.
    EXPECT_EQ(::SendMessageA(slider, TBM_GETPOS, 0, 0), 31);
    EXPECT_EQ(std::count(g_handOvers.begin(), g_handOvers.end(), kHandOverFine), 1);
    EXPECT_EQ(ticksWhileIdle(), 0) << "after the second move";
    ::UnhookWindowsHookEx(timers);
}

TEST_F(MainFrameTest, ChildWindowsAreRoundedToolWindows)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    CFrameWnd* child = frame->GetSourceView()->GetParentFrame();
    EXPECT_TRUE(child->GetExStyle() & WS_EX_TOOLWINDOW);
    CRect window;
    child->GetWindowRect(&window);
    // GetWindowRgn copies into a region that exists already, so an empty one is made first. It
    // belongs to the test, which deletes it at the end.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    // ERROR is the answer for a window without a region, which would be a plain rectangle.
    ASSERT_NE(::GetWindowRgn(child->m_hWnd, region), ERROR);
    RECT box{};
    ::GetRgnBox(region, &box);
    // The region's bounding box is the size of the whole window, so only the corners are missing
    // and no edge is cut off.
    EXPECT_EQ(box.right - box.left, window.Width());
    EXPECT_EQ(box.bottom - box.top, window.Height());
    EXPECT_FALSE(::PtInRegion(region, 0, 0)) << "the corner is cut";
    // The last pixel lies at width - 1 and height - 1; a point at the full width would be outside
    // any region of this size.
    EXPECT_FALSE(::PtInRegion(region, window.Width() - 1, window.Height() - 1));
    // Half of 15, rounded down, is 7: there the curve meets the top row.
    EXPECT_TRUE(::PtInRegion(region, 7, 0)) << "a 15 x 15 ellipse reaches 7 pixels in";
    EXPECT_TRUE(::PtInRegion(region, window.Width() / 2, window.Height() / 2));
    ::DeleteObject(region);
}

TEST_F(MainFrameTest, TheMdiClientTilesItsBitmapWithItsPalette)
{
    EXPECT_EQ(frame->mdiClient.m_hWnd, frame->m_hWndMDIClient);
    EXPECT_EQ(frame->mdiClient.tile, 1);
    EXPECT_EQ(frame->mdiClient.bitmapWidth, 64);
    EXPECT_EQ(frame->mdiClient.bitmapHeight, 64);
    EXPECT_NE(frame->mdiClient.palette.m_hObject, nullptr) << "an 8-bit bitmap has a colour table";
    // The call reports 0 for a bitmap it cannot load.
    EXPECT_EQ(frame->mdiClient.SetBitmap(9999), 0) << "a missing resource";
    // A 24-bit bitmap gets no palette.
    EXPECT_EQ(frame->mdiClient.SetBitmap(IDB_SPLASH), 1);
    // The palette of the 8-bit bitmap must go with it, or the new bitmap would be drawn with
    // another one's colours.
    EXPECT_EQ(frame->mdiClient.palette.m_hObject, nullptr);
    EXPECT_EQ(frame->mdiClient.bitmapWidth, 360);
}

// What the MDI client's background drawing puts into a 32-bit bitmap of its
// client size, as 0xRRGGBB.
std::vector<uint32_t> EraseBackground(HWND client, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top one. The pixel at x, y is then at y * width + x, as
    // the callers count.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the whole bitmap can be read as one array.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The bitmap that was there is kept, as it has to be selected again before the new one can be
    // deleted.
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::SendMessageA(client, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    ::GdiFlush();
    // The pixels are copied out here because the memory behind them goes with the bitmap below.
    // The flush before makes sure that the drawing has reached it.
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + static_cast<size_t>(width) * height);
    for (uint32_t& p : pixels) {
        // The top byte carries no colour and may hold anything. Masked, 0xFF0A141E and 0x000A141E
        // compare as equal.
        p &= 0xFFFFFF;
    }
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

TEST_F(MainFrameTest, TheMdiClientDrawsItsBitmapTiledOrCentredOnItsColour)
{
    // The bitmap as ImageMagick reads it from the file the resource holds.
    const testsupport::Pnm tile = testsupport::ReadPnm(Oracle("mdi_background.ppm"));
    ASSERT_EQ(tile.Width, 64);
    ASSERT_EQ(tile.Height, 64);
    // Packs red highest and blue lowest, as a 32-bit bitmap holds them: 10, 20, 30 becomes
    // 0x0A141E.
    const auto tilePixel = [&](int x, int y) {
        return static_cast<uint32_t>(tile.At(x, y, 0) << 16 | tile.At(x, y, 1) << 8 | tile.At(x, y, 2));
    };
    CRect client;
    ::GetClientRect(frame->m_hWndMDIClient, &client);
    const int width = client.Width(), height = client.Height();
    // The area has to hold more than two tiles each way, or a bitmap drawn once could pass for a
    // tiled one.
    ASSERT_GT(width, 2 * 64);
    ASSERT_GT(height, 2 * 64);

    // Tiled from the top-left over the whole area.
    std::vector<uint32_t> drawn = EraseBackground(frame->m_hWndMDIClient, width, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The remainder gives the place within the tile: column 70 shows the tile's column 6.
            wrong += drawn[static_cast<size_t>(y) * width + x] != tilePixel(x % 64, y % 64);
        }
    }
    EXPECT_EQ(wrong, 0);

    // Centred on the background colour.
    frame->mdiClient.SetTile(0);
    frame->mdiClient.SetBackgroundColour(RGB(10, 20, 30));
    drawn = EraseBackground(frame->m_hWndMDIClient, width, height);
    // Whole-number division, so an odd remainder leaves the wider margin on the right: a width of
    // 501 gives left = 218 and 219 columns on the other side.
    const int left = (width - 64) / 2, top = (height - 64) / 2;
    wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The edges count as inside on the left and top and outside on the right and bottom,
            // which makes exactly 64 columns and rows.
            const bool inside = x >= left && x < left + 64 && y >= top && y < top + 64;
            // 0x0A141E is the colour 10, 20, 30 set above. The RGB macro packs red lowest, so its
            // value cannot be compared with these pixels directly.
            const uint32_t expected = inside ? tilePixel(x - left, y - top) : 0x0A141E;
            wrong += drawn[static_cast<size_t>(y) * width + x] != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A job whose pass takes no notice of the cancel until its gate opens: the
// worker would not stop. At its end it notes whether the frame still had its
// engine, and whether the image it read is the one it started with.
class StubbornPasses final : public IMorphPasses {
public:
    // The object is lent to the worker, which uses it on its own thread. It therefore has to
    // outlive the pass, and its events are closed only when it goes.
    explicit StubbornPasses(CMainFrame* mainFrame) : frame(mainFrame) {}
    ~StubbornPasses()
    {
        ::CloseHandle(gate);
        ::CloseHandle(started);
    }
    // Runs on the worker's thread. It reports that it has begun, waits for the gate for up to 60
    // seconds, and only then looks at the frame, so what it notes is the state at the moment the
    // pass ends.
    bool RenderPass(int, ICancelPoll& cancel) override
    {
        ::SetEvent(started);
        ::WaitForSingleObject(gate, 60000);
        engineAtEnd = frame->engine != nullptr;
        // The pixels are copied, so the test can compare them later, when the record itself may be
        // gone.
        recordAtEnd = record ? record->pixels : std::vector<BYTE>();
        // The cancel is first polled here, after the wait. Until then the worker has no way to
        // learn that it should stop.
        cancel.PollCancel();
        return false;
    }

    CMainFrame* frame;
    const MorphImageBuffer* record = nullptr;  // read at the end, if set
    // Both events stay set once set. An opened gate therefore lets later passes through as well,
    // and a start is seen even if the test looks late.
    HANDLE gate = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE started = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Written by the worker and read by the test once the worker is idle, so the two do not meet.
    bool engineAtEnd = false;
    std::vector<BYTE> recordAtEnd;
};

// Waits for a thread while taking the messages other threads send to this one.
void JoinTakingSentMessages(HANDLE thread)
{
    // The wait in the condition does the work, up to 3000 times 20 ms, so 60 seconds. A plain wait
    // would block for good if the thread is itself waiting for this one to take a message.
    for (int i = 0; i < 3000 && WaitHandlingSentMessages(thread, 20) != WAIT_OBJECT_0; ++i) {
    }
    ::CloseHandle(thread);
}

TEST_F(MainFrameTest, ClosingDuringARenderWaitsForTheWorker)
{
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    StubbornPasses stubborn(frame);
    // From here the worker runs the stubborn job in place of the engine's own passes.
    frame->worker->SetPasses(&stubborn);
    frame->worker->Start();
    // The close is tried only when the pass is known to be running; before that the worker could
    // still be stopped easily.
    ASSERT_EQ(::WaitForSingleObject(stubborn.started, 10000), WAIT_OBJECT_0);
    // The gate opens once the cancel has given up and the frame's thread has
    // taken a message sent after that: the frame is then still waiting for
    // the worker, or it has gone on without it.
    struct Opener {
        // The helper thread gets all it needs through this struct, since a thread function takes a
        // single pointer.
        StubbornPasses* passes;
        CCalcMorphThread* worker;
        // The count before the close. A higher count tells the helper that the cancel has timed
        // out.
        int givenUp;
        HWND window;
        static DWORD WINAPI Run(void* param)
        {
            auto* o = static_cast<Opener*>(param);
            // Looks every 5 ms for at most 30 seconds. The gate opens afterwards even if the count
            // never changed, so the test fails in words instead of hanging.
            for (int i = 0; i < 6000 && o->worker->CancelsGivenUp() == o->givenUp; ++i) {
                ::Sleep(5);
            }
            ::SendMessageA(o->window, WM_NULL, 0, 0);
            ::SetEvent(o->passes->gate);
            return 0;
        }
    } opener{&stubborn, frame->worker.get(), frame->worker->CancelsGivenUp(), frameWindow};
    // A thread of its own is needed because this one is about to be held up in CloseProject and
    // could not open the gate.
    HANDLE helper = ::CreateThread(nullptr, 0, &Opener::Run, &opener, 0, nullptr);
    EXPECT_TRUE(frame->CloseProject());
    // The opener lives on this function's stack, so the helper must have ended before the function
    // does.
    JoinTakingSentMessages(helper);
    EXPECT_GT(frame->worker->CancelsGivenUp(), opener.givenUp) << "the cancel did not time out";
    // Noted by the pass itself after the cancel had given up: the frame was still waiting and had
    // not yet let go of its engine.
    EXPECT_TRUE(stubborn.engineAtEnd) << "the engine went while the worker still ran it";
    EXPECT_TRUE(frame->worker->IsIdle()) << "the engine went only once the worker stopped";
    EXPECT_EQ(frame->engine, nullptr);
    // The worker takes the next project as usual.
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
}

TEST_F(MainFrameTest, AnEngineTheWorkerWouldNotLetGoKeepsTheRecordsItReads)
{
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    ASSERT_NE(frame->records, nullptr);
    StubbornPasses stubborn(frame);
    // This points at the frame's own record and not at a copy, so the pass reads whatever has
    // become of that memory.
    stubborn.record = &frame->records->source;
    // Taken before the close, as the picture to compare with when the frame no longer has its
    // records.
    const std::vector<BYTE> pixels = frame->records->source.pixels;
    ASSERT_FALSE(pixels.empty());
    frame->worker->SetPasses(&stubborn);
    frame->worker->Start();
    ASSERT_EQ(::WaitForSingleObject(stubborn.started, 10000), WAIT_OBJECT_0);
    // The worker holds on past the cancel's wait and the frame's own: the
    // project closes without it, and only then may the pass go on.
    EXPECT_TRUE(frame->CloseProject());
    // Confirms the situation to be tested: the project is closed while the pass is still running.
    EXPECT_FALSE(frame->worker->IsIdle());
    EXPECT_EQ(frame->engine, nullptr);
    // The frame's own pointers are empty, but the worker may still read what they held. That is
    // kept with the engine in retiredEngines until the worker lets go.
    EXPECT_EQ(frame->records, nullptr);
    EXPECT_EQ(frame->retiredEngines.size(), 1u);
    ::SetEvent(stubborn.gate);
    // Waits up to 10 seconds, taking messages meanwhile, for the worker to finish its pass.
    for (int i = 0; i < 1000 && !frame->worker->IsIdle(); ++i) {
        PumpFor(10);
    }
    ASSERT_TRUE(frame->worker->IsIdle());
    // Compared inside EXPECT_TRUE, so a failure prints the two sizes and not every byte of both
    // arrays.
    EXPECT_TRUE(stubborn.recordAtEnd == pixels) << "the records went while the worker still read them ("
                                                << stubborn.recordAtEnd.size() << " of " << pixels.size()
                                                << " bytes left)";
    // Once the worker let go, the next stop frees what it held.
    EXPECT_TRUE(frame->StopWorker());
    EXPECT_TRUE(frame->retiredEngines.empty()) << "engines the worker let go of are kept for ever";
}

// A pass split across the parallel team, every slice of which takes no notice
// of the cancel until its gate opens and then reads the engine's buffer and
// an image record, as the engine's passes do.
class StubbornSplitPasses final : public IMorphPasses {
public:
    // Copies both buffers when it is made, while the project is whole. The slices compare against
    // these copies and not against the pointers' state at the time.
    StubbornSplitPasses(const CMorphEngine* engine, const MorphImageBuffer* record)
        : engine(engine), record(record), enginePixels(engine->MorphBuffer().pixels), recordPixels(record->pixels)
    {
    }
    ~StubbornSplitPasses() { ::CloseHandle(gate); }
    bool RenderPass(int, ICancelPoll& cancel) override
    {
        // The range is four times the number of threads, so with 2 threads it runs from 0 to 8.
        // There is work for the helpers as well as for the worker itself.
        parallel_rows::ForSlices(0, parallel_rows::Threads() * 4, 1, [this](int32_t, int32_t) {
            // Counts the slices running at this moment. The test waits for two, which shows that a
            // second thread has joined.
            ++inSlices;
            ::WaitForSingleObject(gate, 60000);
            // Both reads go through the original pointers after the gate has opened, so memory
            // freed or changed in the meantime shows up here.
            if (engine->MorphBuffer().pixels != enginePixels || record->pixels != recordPixels) {
                // Only counted here, on whichever thread runs the slice; the test checks the
                // number once all slices are out.
                ++readWrong;
            }
            --inSlices;
        });
        cancel.PollCancel();
        return false;
    }

    const CMorphEngine* engine;
    const MorphImageBuffer* record;
    const std::vector<BYTE> enginePixels;
    const std::vector<BYTE> recordPixels;
    HANDLE gate = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Atomic, since several threads of the team change the counters while the test reads them.
    std::atomic<int> inSlices{0};
    std::atomic<int> readWrong{0};
};

// The threads a split from this thread runs on, each slice waiting up to
// 5 s for a second thread to join.
size_t ThreadsOfASplit()
{
    std::mutex lock;
    std::vector<DWORD> seen;
    parallel_rows::ForSlices(0, 64, 1, [&](int32_t, int32_t) {
        {
            // The lock is held just for the look at the list and not while sleeping, or no second
            // thread could enter itself.
            std::lock_guard<std::mutex> guard(lock);
            if (std::find(seen.begin(), seen.end(), ::GetCurrentThreadId()) == seen.end()) {
                seen.push_back(::GetCurrentThreadId());
            }
        }
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (seen.size() >= 2) {
                    // Leaves this slice, not the function: with two threads seen there is nothing
                    // more to wait for.
                    return;
                }
            }
            ::Sleep(10);
        }
    });
    // Read without the lock, as the split is over and no slice touches the list any more. A result
    // of 1 means that no helper came within the wait.
    return seen.size();
}

TEST_F(MainFrameTest, TheFrameGoingWhileASplitPassWouldNotStopFreesNothingItsSlicesRead)
{
    ASSERT_GE(parallel_rows::Threads(), 2) << "a split needs helper threads";
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    // Made while engine and records exist, since the constructor reads both.
    StubbornSplitPasses stubborn(frame->engine.get(), &frame->records->source);
    frame->worker->SetPasses(&stubborn);
    frame->worker->Start();
    for (int i = 0; i < 1000 && stubborn.inSlices < 2; ++i) {
        ::Sleep(10);
    }
    ASSERT_GE(stubborn.inSlices, 2) << "the worker and a helper run slices";
    HANDLE thread = nullptr;
    // The thread object and its own handle may go with the frame. A duplicate stays valid and
    // allows the wait below; the right to synchronise is all that takes.
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), frame->worker->m_hThread, ::GetCurrentProcess(), &thread,
                                  SYNCHRONIZE, FALSE, 0));

    // The program's end: the frame goes while the slices still run.
    frame->DestroyWindow();
    // The handle kept by the fixture is asked, as the frame object is not to be used after its
    // window is destroyed.
    ASSERT_FALSE(::IsWindow(frameWindow));
    frame = nullptr;
    ::SetEvent(stubborn.gate);
    // The worker has to come to its end without the frame.
    EXPECT_EQ(::WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
    ::CloseHandle(thread);
    // The helper threads are not covered by the wait for the worker, so their slices are waited
    // for separately, up to 30 seconds.
    for (int i = 0; i < 3000 && stubborn.inSlices > 0; ++i) {
        ::Sleep(10);
    }
    EXPECT_EQ(stubborn.inSlices, 0);
    EXPECT_EQ(stubborn.readWrong, 0) << "slices read an engine or records freed under them";
    // A new split from this thread has to find a helper again, which it could not if the ended
    // worker still held the team.
    EXPECT_GE(ThreadsOfASplit(), 2u) << "the team stayed taken by a thread that is gone";
}

// A 24-bit BMP of the size, in one grey.
void WriteGreyBmp(const std::string& path, long width, long height)
{
    CRasterImage image(width, height, 24, 0);
    // A fatal failure leaves only this function, so the callers wrap it to stop their own test
    // too.
    ASSERT_TRUE(image.IsValid());
    image.Clear(128);
    ASSERT_TRUE(image.Save(path.c_str(), RASTER_FORMAT_BMP));
}

TEST_F(MainFrameTest, ImagesTooLargeToMorphAreRefusedBeforeAnythingIsMadeAndNoWindowStays)
{
    // Each image is small; their common size, 65535 x 1100, is above what
    // an engine takes.
    testsupport::TempFolder folder("too large");
    const std::string wide = (folder / "wide line.bmp").string();
    const std::string tall = (folder / "tall line.bmp").string();
    ASSERT_NO_FATAL_FAILURE(WriteGreyBmp(wide, 65535, 1));
    ASSERT_NO_FATAL_FAILURE(WriteGreyBmp(tall, 1, 1100));
    // Makes sure of the premise: if the engine took this size, the refusal expected below would be
    // wrong.
    ASSERT_FALSE(MorphEngineTakes(65535, 1100));
    FrameTestApp().boxes.clear();
    // Reset after the two files are written, so the memory used for them does not count. The bound
    // below is 16 MB, while a single record of the common size would be 288354000 bytes.
    testsupport::ResetLargestAllocation();
    frame->StartNewProject(wide.c_str(), tall.c_str());
    // Ends with the first box, or after about 10 seconds without one; the comparison below then
    // reports the empty list.
    for (int i = 0; i < 1000 && FrameTestApp().boxes.empty(); ++i) {
        PumpFor(10);
    }
    PumpFor(50);
    // Nothing of the common size was made: a record alone would take
    // 65535 x 1100 x 4 bytes.
    EXPECT_LT(testsupport::LargestAllocation(), size_t{16} << 20);
    // The whole list is compared, so a second box after the first would fail the test too.
    EXPECT_EQ(FrameTestApp().boxes, std::vector<std::string>{"The images are too large to be morphed."});
    EXPECT_EQ(ChildTitles(), std::vector<std::string>{}) << "a half-made project stayed";
    EXPECT_EQ(frame->engine, nullptr);
    EXPECT_EQ(frame->records, nullptr);
    EXPECT_EQ(frame->history, nullptr);
    // The views are checked apart from the titles, as a view left in the list would point at a
    // window that is gone.
    EXPECT_EQ(frame->viewList.GetCount(), 0);
    // The next project starts as usual.
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    EXPECT_EQ(ChildTitles(), (std::vector<std::string>{"Morph Image", "Source Image", "Target Image"}));
}

// The framework's own report of an exception that reached a window: a box
// titled "Error" past the application's recorder. While one lives, a thread
// of its own reads each such box and closes it.
class ErrorBoxWatcher {
public:
    // The thread starts while the object is being built. That works because it is the last member:
    // the flags, the mutex and the list exist before Watch uses them.
    ErrorBoxWatcher() : thread([this] { Watch(); }) {}
    // The search asks this thread's windows for their titles: it is served
    // until the watcher has ended.
    ~ErrorBoxWatcher()
    {
        done = true;
        // Join alone would take no messages, and the watcher may be waiting for an answer from
        // this thread. So the end is awaited with messages served, and join then has nothing left
        // to wait for.
        while (!ended) {
            PumpFor(10);
        }
        thread.join();
    }
    std::vector<std::string> Texts()
    {
        // Gives back a copy made under the lock, as the watcher may add a text at any time.
        std::lock_guard<std::mutex> lock(mutex);
        return texts;
    }

private:
    void Watch()
    {
        while (!done) {
            if (HWND box = testsupport::FindOwnDialog("Error")) {
                char text[512] = "";
                ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                {
                    // Held only for the one push, so a caller of Texts does not wait while a box
                    // closes.
                    std::lock_guard<std::mutex> lock(mutex);
                    texts.push_back(text);
                }
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                // Waits up to a second for the box to go. Without this the next turn could find
                // the same box again and record it twice.
                for (int i = 0; i < 100 && ::IsWindow(box); ++i) {
                    ::Sleep(10);
                }
            }
            ::Sleep(10);
        }
        // The last thing the thread does; it touches no window after this.
        ended = true;
    }

    std::atomic<bool> done{false};
    std::atomic<bool> ended{false};
    std::mutex mutex;
    std::vector<std::string> texts;
    std::thread thread;
};

TEST_F(MainFrameTest, ImagesTooLargeForTheMemoryLeftAreRefusedInWordsAndLeaveNoHalfMadeProject)
{
    ASSERT_TRUE(testsupport::AllocationLimit::Supported());
    // large.bmp, 1600 x 1200, takes 5.8 MB as an image and 7.7 MB as an
    // image record or an engine buffer; the small image is resampled to it. Memory that runs out is a limit on
    // each allocation: nothing larger than it can be had.
    const struct {
        const char* label;
        const char* source;
        const char* target;
        // The image takes 1600 x 1200 x 3 = 5760000 bytes and its record, at four bytes a pixel,
        // 7680000. A limit of 6500000 lies between them, so the image opens and its record fails;
        // 1000000 is below both, so the image itself fails.
        size_t limit;
        const char* message;  // the one box shown
    } rows[] = {
        {"the images open, their records do not", "large.bmp", "target.bmp", 6500000,
         "The images are too large to be morphed."},
        {"the source image does not open", "large.bmp", "target.bmp", 1000000, "Can't allocate memory"},
        {"the target image does not open", "target.bmp", "large.bmp", 1000000, "Can't allocate memory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        FrameTestApp().boxes.clear();
        // Declared outside the block, as the watcher's texts are needed after it has gone.
        std::vector<std::string> errors;
        {
            // Declared before the limit, so it goes after it: the memory is back by the time the
            // watcher is ended and joined.
            ErrorBoxWatcher watcher;
            testsupport::AllocationLimit limit(row.limit);
            frame->StartNewProject(Oracle(row.source).c_str(), Oracle(row.target).c_str());
            // Either kind of box ends the wait, the application's own or the framework's.
            for (int i = 0; i < 1000 && FrameTestApp().boxes.empty() && watcher.Texts().empty(); ++i) {
                PumpFor(10);
            }
            // Leaves time for a second box, which would make one of the two lists too long.
            PumpFor(200);
            errors = watcher.Texts();
        }
        EXPECT_EQ(errors, std::vector<std::string>{}) << "a bare box";
        EXPECT_EQ(FrameTestApp().boxes, std::vector<std::string>{row.message});
        // Each row has to leave the frame as empty as it was, which also lets the next row start
        // afresh.
        EXPECT_EQ(ChildTitles(), std::vector<std::string>{}) << "a half-made project stayed";
        EXPECT_EQ(frame->engine, nullptr);
        EXPECT_EQ(frame->records, nullptr);
        EXPECT_EQ(frame->history, nullptr);
        EXPECT_EQ(frame->viewList.GetCount(), 0);
    }
    // With the memory back, the same images make a project.
    StartProject(Oracle("large.bmp"), Oracle("target.bmp"));
    EXPECT_EQ(ChildTitles(), (std::vector<std::string>{"Morph Image", "Source Image", "Target Image"}));
}

TEST_F(MainFrameTest, TheSplashTakesTheFirstKeyOrButton)
{
    CStartupSplash::EnableSplashScreen(TRUE);
    const UINT messages[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN,
                             WM_NCLBUTTONDOWN};
    for (UINT message : messages) {
        SCOPED_TRACE(message);
        // Each message ends the splash, so every turn begins with a new one.
        CStartupSplash::ShowSplashScreen(frame);
        ASSERT_NE(CStartupSplash::Current(), nullptr);
        MSG mouseMove{frame->m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {}};
        // The splash must still be up after this, as the next message is expected to be taken by
        // it.
        EXPECT_FALSE(CStartupSplash::PreTranslateAppMessage(&mouseMove)) << "other messages pass";
        MSG msg{frame->m_hWnd, message, 0, 0, 0, {}};
        // A result of TRUE means that the message goes no further, so the key or click that ends
        // the splash does nothing else.
        EXPECT_TRUE(CStartupSplash::PreTranslateAppMessage(&msg)) << "consumed";
        EXPECT_EQ(CStartupSplash::Current(), nullptr);
        EXPECT_FALSE(CStartupSplash::PreTranslateAppMessage(&msg)) << "without a splash it passes";
    }
    // The switch belongs to the class and not to a window, so it also has to be off again for the
    // tests that follow.
    CStartupSplash::EnableSplashScreen(FALSE);
    CStartupSplash::ShowSplashScreen(frame);
    EXPECT_EQ(CStartupSplash::Current(), nullptr) << "disabled";
}

TEST(WarpwrightStrings, StringOneHundredHasAText)
{
    CString text;
    EXPECT_TRUE(AfxLoadString(IDS_OLE_INIT_FAILED, text));
    EXPECT_GT(text.GetLength(), 10);
}

TEST_F(MainFrameTest, ClosingTheProjectClosesItsDocuments)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    ASSERT_EQ(ChildTitles().size(), 3u);
    // A crop value and a tool are set to something other than their defaults, so the zeros below
    // show that the close has reset them.
    frame->state.cropLeft = 4;
    frame->SendMessage(WM_COMMAND, ID_TOOL_MOVE_POINT, 0);
    EXPECT_TRUE(frame->CloseProject());
    PumpFor(50);
    EXPECT_TRUE(ChildTitles().empty());
    // The application's own count shows that the documents are gone, and not just the windows that
    // showed them.
    EXPECT_EQ(FrameTestApp().GetOpenDocumentCount(), 0);
    EXPECT_EQ(frame->engine, nullptr);
    EXPECT_EQ(frame->history, nullptr);
    EXPECT_EQ(frame->state.tool, 0);
    EXPECT_EQ(frame->state.cropLeft, 0);
    // A role without a view gives null and not a pointer to the closed one.
    EXPECT_EQ(frame->GetView(0), nullptr);
}

TEST_F(MainFrameTest, TheSameFileAsBothImagesWorks)
{
    StartProject(Oracle("source.bmp"), Oracle("source.bmp"));
    ASSERT_NE(Doc(0), nullptr);
    ASSERT_NE(Doc(1), nullptr);
    // MFC activates the document that is already open when the same path is opened again. Two
    // documents with differing path names show that this was avoided.
    EXPECT_NE(Doc(0), Doc(1));
    EXPECT_STRNE(Doc(0)->GetPathName(), Doc(1)->GetPathName());
    // The target is read from a private copy, but a project saved from here
    // must name the file chosen: the copy goes when the project closes.
    EXPECT_EQ(std::string(static_cast<const char*>(Doc(1)->path)), Oracle("source.bmp"));
    EXPECT_EQ(ChildTitles(), (std::vector<std::string>{"Morph Image", "Source Image", "Target Image"}));
    // A morph of an image into itself is the image.
    const CRasterImage& source = *Doc(0)->GetImage();
    const CRasterImage& morph = *Doc(2)->GetImage();
    ASSERT_EQ(morph.GetWidth(), source.GetWidth());
    // Looks at every seventh pixel of row 10, which is enough to tell a morph from a wrong
    // picture.
    for (long x = 0; x < static_cast<long>(source.GetWidth()); x += 7) {
        const RGBQUAD a = source.GetPixelColor(x, 10);
        const RGBQUAD b = morph.GetPixelColor(x, 10);
        // One step is allowed, as blending two equal samples may still round.
        EXPECT_LE(std::abs(a.rgbRed - b.rgbRed), 1);
        EXPECT_LE(std::abs(a.rgbGreen - b.rgbGreen), 1);
    }
}

TEST_F(MainFrameTest, AnArrangementRestoresMinimisedChildrenFirst)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    CFrameWnd* child = frame->GetTargetView()->GetParentFrame();
    child->SendMessage(WM_CLOSE);
    PumpFor(100);
    // The premise of the test: without a minimised child the arrangement would have nothing to
    // restore.
    ASSERT_TRUE(child->IsIconic());
    frame->SendMessage(WM_COMMAND, ID_ARRANGE_1, 0);
    PumpFor(100);
    EXPECT_FALSE(child->IsIconic());
    CRect client;
    ::GetClientRect(frame->m_hWndMDIClient, &client);
    CRect rect;
    child->GetWindowRect(&rect);
    // The three windows stand side by side, each a third of the client's width rounded down: 1000
    // would give 333. An icon would have neither this width nor the full height.
    EXPECT_EQ(rect.Width(), client.Width() / 3);
    EXPECT_EQ(rect.Height(), client.Height());
}

} // namespace

// The movie options typed into the "Morph Movie Options" dialog before
// "&Begin": a name in the oracle folder, 5 frames at 10 per second.
void AnswerMovieOptions(HWND dialog, const char* name, int format)
{
    ::SetDlgItemTextA(dialog, IDC_MOVIE_NAME, Oracle(name).c_str());
    ::SetDlgItemTextA(dialog, IDC_MOVIE_FRAMES, "5");
    ::SetDlgItemTextA(dialog, IDC_MOVIE_FPS, "10");
    ::SendDlgItemMessageA(dialog, IDC_MOVIE_FORMAT, CB_SETCURSEL, format, 0);
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

std::string UpperCase(std::string text)
{
    for (char& c : text) {
        // toupper is defined for values of an unsigned char, so a char that may be negative is
        // converted first.
        c = static_cast<char>(::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// "Full Frames (Uncompressed)", as Video for Windows' dialog returns it.
bool ChooseFullFrames(HWND, PAVISTREAM, AVICOMPRESSOPTIONS* options)
{
    options->fccType = streamtypeVIDEO;
    // The handler code for uncompressed frames; its fourth character is a blank.
    options->fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    options->dwFlags = AVICOMPRESSF_VALID;
    // True stands for a choice made. The function below returns false, as a cancelled dialog does.
    return true;
}
bool CancelCompressorChoice(HWND, PAVISTREAM, AVICOMPRESSOPTIONS*) { return false; }

// ImageMagick and ffprobe read the movies afterwards (movie_check.sh).
TEST_F(MainFrameTest, ProduceAnimationWritesTheFramesFromSourceToTargetWithTheAutoPreviewOn)
{
    StartProject(Oracle("movie_source.bmp"), Oracle("movie_target.bmp"));
    const struct {
        const char* label;
        const char* name;
        int format;
        AviCompressorChoice choice;
        // Null marks the row in which nothing may be produced; the checks below branch on it.
        const char* result;   // the movie or folder opened; null: none
        std::vector<std::string> files;
    } rows[] = {
        {"BMP sequence", "movie_bmp.bmp", MOVIE_BMP_SEQUENCE, ChooseFullFrames, "MOVIE_BMP",
         {"MOVIE_BMP\\render001.bmp", "MOVIE_BMP\\render005.bmp"}},
        {"AVI movie", "movie_avi", MOVIE_AVI, ChooseFullFrames, "MOVIE_AVI.avi", {"MOVIE_AVI.avi"}},
        {"cancelled compressor choice", "cancelled", MOVIE_AVI, CancelCompressorChoice, nullptr, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        FrameTestApp().boxes.clear();
        // The render command is off, as the user left it; the movie turns it
        // on for its frames and back off afterwards.
        FrameTestApp().settings.enableAutoPreview = 0;
        std::vector<std::string> opened;
        MovieServices services;
        services.chooseCompressor = row.choice;
        // Takes the place of opening the finished movie: the path is recorded, and no player
        // starts.
        services.openResult = [&](const std::string& path) {
            opened.push_back(path);
            return true;
        };
        // The frame gets a pointer to a local object, so it is set back to null before this turn
        // ends.
        frame->movieServices = &services;
        {
            testsupport::DialogAnswer answer("Morph Movie Options",
                                             [&row](HWND dialog) { AnswerMovieOptions(dialog, row.name, row.format); });
            // The call returns after the dialog and the whole movie, so the results can be checked
            // right away.
            frame->SendMessage(WM_COMMAND, ID_PRODUCE_ANIMATION);
            EXPECT_EQ(answer.Failure(), "");
            EXPECT_EQ(answer.Answered(), 1);
        }
        frame->movieServices = nullptr;
        // The streamed text is evaluated only when the check fails, and then there is a first box
        // to name.
        EXPECT_TRUE(FrameTestApp().boxes.empty()) << FrameTestApp().boxes.front();
        EXPECT_EQ(FrameTestApp().settings.enableAutoPreview, 0);
        EXPECT_EQ(frame->movieRunning, 0);
        if (row.result == nullptr) {
            EXPECT_TRUE(opened.empty());
            // After a cancelled choice not even an empty file may be left.
            EXPECT_EQ(::GetFileAttributesA(UpperCase(Oracle("cancelled.avi")).c_str()), INVALID_FILE_ATTRIBUTES);
            continue;
        }
        // The movie runs from the source to the target, so the slider is left at its far end.
        EXPECT_EQ(frame->GetSliderPosition(), 100);
        // The name is upper-cased; a sequence is a folder.
        ASSERT_EQ(opened.size(), 1u);
        // The name typed as movie_bmp.bmp gives the folder MOVIE_BMP without its extension, while
        // movie_avi gives MOVIE_AVI.avi: the extension is added after the upper-casing and stays
        // small.
        EXPECT_EQ(opened[0], UpperCase(Oracle("")) + row.result);
        // The first and the last of the five frames are looked for, so a sequence that stops early
        // is noticed.
        for (const std::string& file : row.files) {
            const std::string path = UpperCase(Oracle("")) + file;
            EXPECT_NE(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
        }
    }
}

// The text the Window menu shows for a command: its own string, or the icon
// menu's record once the item is drawn by it.
std::wstring ShownText(HMENU menu, UINT id)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    wchar_t text[128] = L"";
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
    info.dwTypeData = text;
    // One less than the array holds, which leaves room for the closing zero.
    info.cch = 127;
    if (!::GetMenuItemInfoW(menu, id, FALSE, &info))
        return L"(none)";
    // An owner-drawn item shows what its record holds and not its own string, so the text is taken
    // from the record that the item data points to.
    if (info.fType & MFT_OWNERDRAW)
        return info.dwItemData ? reinterpret_cast<const CIconMenu::Item*>(info.dwItemData)->text : L"(no record)";
    return text;
}

TEST_F(MainFrameTest, TheWindowMenuListsTheChildrenByTheirTitles)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    // Submenu 3, counted from 0, is the Window menu; the message below passes the same position.
    HMENU window = ::GetSubMenu(frame->documentMenu.m_hMenu, 3);
    ASSERT_NE(window, nullptr);
    struct Row {
        UINT id;
        const wchar_t* text;
    } rows[] = {{0xFF00, L"&1 Source Image"}, {0xFF01, L"&2 Target Image"}, {0xFF02, L"&3 Morph Image"}};
    // Two rounds: first the items as the framework put them in, then as they are after the menu
    // opens and the icon menu may have taken over their drawing. The text must be the same both
    // times.
    for (int open = 0; open < 2; ++open) {
        if (open)
            frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window), MAKELPARAM(3, FALSE));
        for (const Row& row : rows)
            EXPECT_EQ(ShownText(window, row.id), row.text) << (open ? "opened" : "before opening");
    }
}
