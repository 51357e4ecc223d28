// The advance control bar inside the main frame under Wine: the render reads
// its curves, its edits ask for renders, its buttons and list work with the
// frame's projects, and its background colours reach the warp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advance/advance_bar_ids.h"
#include "advance/advance_control_bar_win.h"
#include "chartwell10/chart_geometry.h"
#include "colour_dialog_answer_win.h"
#include "app/control_point_list.h"
#include "main_frame_fixture_win.h"
#include "app/point_history.h"
#include "imagelib/raster_image.h"
#include "tooltip_text_win.h"
#include "app/warpwright_doc_win.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"

namespace {

// Render commands posted to the frame.
int g_renderPosts = 0;
// The window whose commands the hook counts; SetUp sets it anew for each test, before the hook is
// installed.
HWND g_frameWindow = nullptr;
LRESULT CALLBACK CountRenderPosts(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // A WH_GETMESSAGE hook also runs for messages that are only peeked at and stay in the queue.
    // Counting just PM_REMOVE keeps one posted command from being counted twice. Commands
    // delivered with SendMessage do not pass through this hook.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == g_frameWindow && msg->message == WM_COMMAND &&
        LOWORD(msg->wParam) == ID_RENDER_FRAME) {
        ++g_renderPosts;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Adds the render counter and a pointer to the frame's advance bar to the main frame fixture. The
// tests drive the bar through window messages, as a user would, and then read the result from the
// bar, the views or the documents.
class AdvanceBarInFrame : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The wrapper makes
        // this one return too, before frameWindow and frame are used.
        ASSERT_NO_FATAL_FAILURE(MainFrameFixture::SetUp());
        g_frameWindow = frameWindow;
        hook = ::SetWindowsHookExA(WH_GETMESSAGE, CountRenderPosts, nullptr, ::GetCurrentThreadId());
        bar = frame->advanceBar;
        ASSERT_NE(bar, nullptr) << "the bar registers when it is created";
    }
    void TearDown() override
    {
        ::UnhookWindowsHookEx(hook);
        // The hook is removed first, so messages handled while the frame is torn down are no
        // longer counted.
        MainFrameFixture::TearDown();
    }

    HWND Item(int id) { return ::GetDlgItem(bar->m_hWnd, id); }
    // Drags the key point at (x, y) straight up or down to toY, all in chart values. The values
    // become client pixels through the plot area computed from the chart's present size, so (x, y)
    // has to lie on a key point for the press to grab it.
    void DragKeyPoint(double x, double y, double toY)
    {
        CRect client;
        bar->GetChart().GetClientRect(&client);
        const chartwell::PlotArea area = chartwell::PlotAreaOf(client.Width(), client.Height());
        auto at = [&](double vx, double vy) {
            return MAKELPARAM(chartwell::PixelX(area, vx), chartwell::PixelY(area, vy));
        };
        // Sent, not posted: each step is handled before the next one, and the edit is finished
        // when the function returns.
        bar->GetChart().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        bar->GetChart().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, toY));
        bar->GetChart().SendMessage(WM_LBUTTONUP, 0, at(x, toY));
    }
    // Counts the pixels whose red, green or blue differ; the reserved byte is ignored. Images of
    // different size fail the expectations, and the count then covers just the part they share, so
    // no pixel is read outside either image.
    static int Differing(const CRasterImage& a, const CRasterImage& b)
    {
        EXPECT_EQ(a.GetWidth(), b.GetWidth());
        EXPECT_EQ(a.GetHeight(), b.GetHeight());
        int n = 0;
        for (long y = 0; y < long(a.GetHeight()) && y < long(b.GetHeight()); ++y)
            for (long x = 0; x < long(a.GetWidth()) && x < long(b.GetWidth()); ++x) {
                const RGBQUAD p = a.GetPixelColor(x, y), q = b.GetPixelColor(x, y);
                n += p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue;
            }
        return n;
    }

    CAdvanceControlBar* bar = nullptr;
    HHOOK hook = nullptr;
};

TEST_F(AdvanceBarInFrame, AFlattenedLockedCurveRendersTheSourceAtFortyNine)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    // At first the identity curves: frame 49 is the blend, not the source.
    EXPECT_GT(Differing(*Doc(0)->GetImage(), *Doc(2)->GetImage()), 1000);

    // With five key points the identity curve has them at 0, 25, 50, 75 and 100, where height
    // equals position. That is why the loop below passes x for both coordinates of the grab.
    bar->SendMessage(WM_COMMAND, ID_KEY_POINTS_5, 0);
    PumpFor(20);
    g_renderPosts = 0;
    // Each key point down to 0 (the first one is there already):
    // distortion and transparence 0 everywhere.
    for (double x : {25.0, 50.0, 75.0, 100.0})
        DragKeyPoint(x, x, 0);
    // Cleared while the posted render commands still wait in the queue, so that the flag left by
    // the earlier frame cannot be taken for the completion of the new one.
    frame->state.renderComplete = 0;
    PumpFor(50);
    EXPECT_EQ(g_renderPosts, 4) << "one render command per chart edit";
    WaitForFrame();
    warpwright::AdvanceSettings settings;
    bar->GetSettings(settings);
    for (int i = 0; i < kMorphPositions; ++i) {
        ASSERT_EQ(settings.distortion[i], 0.0f) << i;
        ASSERT_EQ(settings.transparence[i], 0.0f) << i;
    }
    // No distortion and no transparence leave nothing of the target in the frame, so the match
    // with the source has to be exact.
    EXPECT_EQ(Differing(*Doc(0)->GetImage(), *Doc(2)->GetImage()), 0);
}

TEST_F(AdvanceBarInFrame, ModeAndLockButtonsShowAndHideTheBlendControls)
{
    // True only if the soft edge control is visible and the blend type is enabled. The style bit
    // is read because IsWindowVisible would also depend on the parent windows. The clicks show
    // that the controls need mode 0 together with lock 1: unlocking hides them, and so does mode 1
    // with the lock back on.
    auto shown = [&] {
        return (::GetWindowLongA(Item(IDC_SOFT_EDGE), GWL_STYLE) & WS_VISIBLE) != 0 &&
               ::IsWindowEnabled(Item(IDC_BLEND_TYPE));
    };
    EXPECT_FALSE(shown());
    ::SendMessageA(Item(IDC_ENABLE_BLEND), BM_CLICK, 0, 0);
    PumpFor(20);
    EXPECT_EQ(bar->GetMode(), 0);
    EXPECT_TRUE(shown());
    ::SendMessageA(Item(IDC_LOCK), BM_CLICK, 0, 0);
    PumpFor(20);
    EXPECT_EQ(bar->GetLock(), 0);
    EXPECT_FALSE(shown());
    ::SendMessageA(Item(IDC_ENABLE_TRANSPARENCE), BM_CLICK, 0, 0);
    ::SendMessageA(Item(IDC_LOCK), BM_CLICK, 0, 0);
    PumpFor(20);
    EXPECT_EQ(bar->GetMode(), 1);
    EXPECT_EQ(bar->GetLock(), 1);
    EXPECT_FALSE(shown());
}

TEST_F(AdvanceBarInFrame, PointListFollowsTheRenderAndSelectsBothViews)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    // Gives the pairs (20, 20) to (24, 22), (40, 30) to (44, 32) and (60, 40) to (64, 42), hence
    // three rows after the render.
    for (int i = 0; i < 3; ++i) {
        AppendControlPoint(Doc(0)->GetPoints(), PackControlPoint(20 + 20 * i, 20 + 10 * i));
        AppendControlPoint(Doc(1)->GetPoints(), PackControlPoint(24 + 20 * i, 22 + 10 * i));
    }
    Render();
    HWND list = Item(IDC_POINT_LIST);
    ASSERT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    char text[64] = "";
    LVITEMA item{};
    // The row is not taken from the item here: LVM_GETITEMTEXTA gets it in wParam, which is 1, the
    // second pair.
    item.iSubItem = 3;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STRNE(text, "") << "the morph point of a pair";

    LVITEMA state{};
    // Changing the state by message makes the list notify its parent just as a click does, which
    // is what carries the selection to both views.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    PumpFor(20);
    EXPECT_EQ(frame->GetSourceView()->GetSelected(), 1);
    EXPECT_EQ(frame->GetTargetView()->GetSelected(), 1);
    EXPECT_EQ(::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    // Now the other direction: selecting through the frame has to move the list's selection as
    // well as the view's.
    frame->SelectPoint(2);
    // A start index of -1 makes the search include the first row.
    EXPECT_EQ(::SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(frame->GetSourceView()->GetSelected(), 2);
}

TEST_F(AdvanceBarInFrame, AChosenBackgroundFillsTheOutsideOfAWarp)
{
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    // One pair pulling the picture 40 pixels to the right: the source warp
    // at 49 reads left of the image along the left edge.
    AppendControlPoint(Doc(0)->GetPoints(), PackControlPoint(30, 32));
    AppendControlPoint(Doc(1)->GetPoints(), PackControlPoint(70, 32));
    ::SendMessageA(::GetDlgItem(frame->dialogBar.m_hWnd, IDC_MORPH_TYPE), CB_SETCURSEL, 0, 0);
    Render();

    // Prepared before the click, because the sent BM_CLICK does not return while the colour dialog
    // is open.
    ColourDialogAnswer answer(250, 0, 200);
    frame->state.renderComplete = 0;
    ::SendMessageA(Item(IDC_SOURCE_BACKGROUND), BM_CLICK, 0, 0);
    answer.Finish();
    WaitForFrame();   // the new colour asked for a render
    COLORREF source = 0, target = 0;
    ASSERT_TRUE(frame->GetBackgroundColours(&source, &target));
    EXPECT_EQ(source, RGB(250, 0, 200));
    const CRasterImage& morph = *Doc(2)->GetImage();
    const long mid = long(morph.GetHeight()) / 2;
    const RGBQUAD edge = morph.GetPixelColor(0, mid);
    EXPECT_EQ(RGB(edge.rgbRed, edge.rgbGreen, edge.rgbBlue), RGB(250, 0, 200));
    // The last column of the same row still shows picture, which proves that the colour fills the
    // uncovered side and not the whole row.
    const RGBQUAD inside = morph.GetPixelColor(long(morph.GetWidth()) - 1, mid);
    EXPECT_NE(RGB(inside.rgbRed, inside.rgbGreen, inside.rgbBlue), RGB(250, 0, 200));
    // The button's tooltip names the new colour.
    EXPECT_EQ(TooltipOf(Item(IDC_SOURCE_BACKGROUND)), "Source Image Background R:250 G:0 B:200");
}

} // namespace
