// The editor's view and engine under Wine: centring and panning as shown on
// screen, effect runs on the effect thread against the routines run
// directly, what paints show during a run, teardown during a run, and copy
// and paste through the system clipboard.
#include "engine/image_editor_win.h"

#include "editor_support_win.h"

#include "effects/functions.h"

#include "forms/application_win.h"
#include "forms/clipboard_win.h"
#include "forms/form_win.h"
#include "forms/gdi_scope_win.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace editor_test;

namespace {

// The panel colour as the screen shows it (0xBBGGRR).
constexpr uint32_t kBack = 0xC0C0C0;

// Gives each test a visible form and, through MakeEditor, one editor on it. The run's end is
// counted on the test's thread while messages are served, so plain fields do for it. Progress
// arrives on the effect thread and is stored in atomics.
class ImageEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Collects messages reported through the application's handler, which would otherwise not
        // fail a test. TearDown expects the list to be empty.
        Application->OnException = [this](TObject*, const std::string& Message) { errors.push_back(Message); };
        form = new TForm(Application);
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(40, 40, 300, 200);
        // C++ calls no virtual hook once the most derived constructor has finished, so this step
        // is made by hand before the form is used.
        form->AfterConstruction();
        ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
        // Serves the messages caused by showing the window before a test starts to measure or grab
        // it.
        Application->ProcessMessages();
    }
    void TearDown() override
    {
        // Also frees an editor that is still alive. The exception handler stays attached until the
        // messages after it are served, so errors raised during destruction are caught too.
        delete form;
        Application->ProcessMessages();
        // The handler captures this fixture, which is about to go away, while Application lives
        // on.
        Application->OnException = nullptr;
        EXPECT_EQ(errors, std::vector<std::string>{});
    }
    // An editor filling the form, whose paint box is Width x Height.
    TImageEditor* MakeEditor(const TBitmap& Picture, int Width, int Height,
                             TEffectRoutines Routines = DefaultEffectRoutines())
    {
        // Stored in the field before anything else because SetBoxSize reads editor. A test that
        // makes several editors must delete the previous one first, or two of them would share the
        // form.
        editor = new TImageEditor(form, &Picture, Routines);
        editor->SetParent(form);
        editor->SetAlign(TAlign::alClient);
        editor->OnProcessed = [this](TObject*) {
            ++processed;
            processedOnThread = GetCurrentThreadId();
        };
        // Called on the effect thread, so it may touch only the atomic fields.
        editor->OnProgress = [this](TObject*, int32_t Percent) {
            lastPercent = Percent;
            progressThread = GetCurrentThreadId();
        };
        SetBoxSize(Width, Height);
        editor->RefreshView();
        // Serves the pending paints so that a grab right after MakeEditor finds the picture drawn.
        Application->ProcessMessages();
        return editor;
    }
    // Sizes the form and relies on the client alignment to give the paint box the same size. The
    // checks matter because every expected view is computed from the box. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void SetBoxSize(int Width, int Height)
    {
        form->SetClientSize(Width, Height);
        Application->ProcessMessages();
        ASSERT_EQ(editor->PaintBox()->Width(), Width);
        ASSERT_EQ(editor->PaintBox()->Height(), Height);
    }
    void Shown(TBitmap& Out) { Grab(editor->PaintBox()->Handle(), Out); }
    // Serves messages while waiting, which lets the run's end reach this thread. processed is
    // never reset, so Count is a total for the test and not the number of further runs.
    bool WaitProcessed(int Count) { return WaitUntil([&] { return processed >= Count; }); }

    TForm* form = nullptr;
    TImageEditor* editor = nullptr; // owned by the form
    int processed = 0;
    DWORD processedOnThread = 0;
    // Minus one means that no progress has been reported yet.
    std::atomic<int32_t> lastPercent{-1};
    std::atomic<DWORD> progressThread{0};
    std::vector<std::string> errors;
};

// View is the box's rectangle in image coordinates. A negative left or top is therefore the margin
// between the box's edge and a smaller picture.
struct CenterRow {
    const char* Label;
    int32_t ImageWidth, ImageHeight, BoxWidth, BoxHeight;
    TViewRect View; // left, top, right, bottom
};

// For a smaller picture the view starts at (image - box) / 2: (45 - 100) / 2 gives -27 and the
// right edge is -27 + 100 = 73. For a larger one it starts at 0. Each axis is decided on its own,
// as the last row shows with left 0 and top (31 - 60) / 2 = -14.
TEST_F(ImageEditorTest, ASmallImageIsCentredAndALargeOneStartsAtItsTopLeftCorner)
{
    const CenterRow rows[] = {
        // Odd differences: division toward zero leaves the extra pixel on the
        // right and at the bottom.
        {"smaller, odd differences", 45, 31, 100, 60, {-27, -14, 73, 46}},
        {"smaller, even differences", 40, 30, 100, 60, {-30, -15, 70, 45}},
        {"exactly the box", 100, 60, 100, 60, {0, 0, 100, 60}},
        {"larger", 250, 170, 100, 60, {0, 0, 100, 60}},
        {"wider, lower", 250, 31, 100, 60, {0, -14, 100, 46}},
    };
    for (const CenterRow& row : rows) {
        SCOPED_TRACE(row.Label);
        const auto picture = Pattern(row.ImageWidth, row.ImageHeight);
        MakeEditor(*picture, row.BoxWidth, row.BoxHeight);
        const TViewRect v = editor->View();
        EXPECT_EQ(v.Left, row.View.Left);
        EXPECT_EQ(v.Top, row.View.Top);
        EXPECT_EQ(v.Right, row.View.Right);
        EXPECT_EQ(v.Bottom, row.View.Bottom);
        TBitmap shown;
        Shown(shown);
        // The picture's place in the box is the negated view origin: view left -27 puts its first
        // column at x = 27. The whole box is compared, so the margins must show the panel colour.
        EXPECT_EQ(CompareArea(shown, 0, 0, row.BoxWidth, row.BoxHeight, *picture, -v.Left, -v.Top, kBack), "");
        // The next row builds its own editor, which has to fill the form alone.
        delete editor;
        editor = nullptr;
    }
}

// The view may start at most at image size minus box size. In the 100 x 60 box that is 150 and
// 110. After growth to 200 x 100 it is 50 and 70, so the view has to move back or it would show
// space beyond the image.
TEST_F(ImageEditorTest, AGrowingViewKeepsTheImagesEdgeAtItsEdge)
{
    const auto picture = Pattern(250, 170);
    MakeEditor(*picture, 100, 60);
    // Dragged to the far corner, then the box grows: the view moves back.
    PostMessageA(editor->PaintBox()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(90, 50));
    PostMessageA(editor->PaintBox()->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 0));
    // Mouse coordinates travel as 16-bit halves of the parameter, so -200 survives only if the
    // receiver reads them as signed. Without the limit, the drag from (90, 50) would put the view
    // at (290, 250).
    PostMessageA(editor->PaintBox()->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-200, -200));
    PostMessageA(editor->PaintBox()->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(-200, -200));
    // The mouse messages above were only posted. They are handled here, in the order they were
    // posted.
    Application->ProcessMessages();
    EXPECT_EQ(editor->View().Left, 150);
    EXPECT_EQ(editor->View().Top, 110);
    SetBoxSize(200, 100);
    EXPECT_EQ(editor->View().Left, 50);
    EXPECT_EQ(editor->View().Right, 250);
    EXPECT_EQ(editor->View().Top, 70);
    EXPECT_EQ(editor->View().Bottom, 170);
}

// Counts the paints a window receives.
int gPaints = 0;
// The paint box's own window procedure. It must be set before CountPaints receives a message,
// since every message is passed on to it.
WNDPROC gOldProc = nullptr;
// Passes on each message, counted or not, so the box behaves as before. CallWindowProcA is needed
// because the value that SetWindowLongPtrA returns may be a handle and not a callable address.
LRESULT CALLBACK CountPaints(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
{
    if (Msg == WM_PAINT)
        ++gPaints;
    return CallWindowProcA(gOldProc, Wnd, Msg, W, L);
}

// The image point under the press, (50, 30), stays under the mouse: at (30, 20) the view starts at
// (50 - 30, 30 - 20) = (20, 10). Results are limited to 0..150 and 0..110. At (-190, -195) the
// unlimited start is still (240, 225), so the view stays at the corner; a grip taken anew at the
// limit would have moved it back.
TEST_F(ImageEditorTest, DraggingMovesThePictureOppositeToTheMouseUpToEveryEdgeAndNoFurther)
{
    const auto picture = Pattern(250, 170);
    MakeEditor(*picture, 100, 60);
    HWND box = editor->PaintBox()->Handle();
    // Hooked in after MakeEditor has served the first paints, so only paints caused by panning are
    // counted.
    gOldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountPaints)));
    gPaints = 0;
    struct Step {
        int X, Y;       // the mouse
        int Left, Top;  // the view afterwards
    };
    const Step steps[] = {
        {50, 30, 0, 0},     // pressed here
        {30, 20, 20, 10},   // left and up: the view goes right and down
        {35, 25, 15, 5},
        {-200, -200, 150, 110}, // beyond the far corner: stops at the image's edge
        {-190, -195, 150, 110}, // the grip stays on the same image point
        {400, 400, 0, 0},       // back beyond the near corner
    };
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(steps[0].X, steps[0].Y));
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.X) + "," + std::to_string(s.Y));
        // A message sent to a window of the same thread is handled before SendMessageA returns, so
        // the view can be checked at once.
        SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(s.X, s.Y));
        EXPECT_EQ(editor->View().Left, s.Left);
        EXPECT_EQ(editor->View().Top, s.Top);
        EXPECT_EQ(editor->View().Right - editor->View().Left, 100);
        // What the screen shows, without any repaint of the box: the kept
        // pixels moved and the uncovered strips drawn.
        TBitmap shown;
        Grab(box, shown);
        EXPECT_EQ(CompareArea(shown, 0, 0, 100, 60, *picture, -s.Left, -s.Top, kBack), "");
    }
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(400, 400));
    // Were the drag still active, this move to (0, 0) would put the view's left at 50.
    SendMessageA(box, WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(editor->View().Left, 0) << "released: moving does not drag";
    EXPECT_EQ(gPaints, 0) << "panning repainted the whole box";
    // The box lives until TearDown, so it gets its own procedure back before the test ends.
    SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gOldProc));
}

// At 45 x 31 the picture is smaller than the box on both axes, so there is nothing to pan and the
// view keeps its centred origin.
TEST_F(ImageEditorTest, ASmallImageDoesNotMoveWhenDragged)
{
    const auto picture = Pattern(45, 31);
    MakeEditor(*picture, 100, 60);
    HWND box = editor->PaintBox()->Handle();
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 30));
    SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 5));
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
    EXPECT_EQ(editor->View().Left, -27);
    EXPECT_EQ(editor->View().Top, -14);
}

// The twenty requests run their routine on the effect thread; the result is
// what the routine gives when run directly on the source.
TEST_F(ImageEditorTest, EachRequestShowsWhatItsRoutineMakesOfTheSource)
{
    const auto picture = Pattern(37, 23);
    MakeEditor(*picture, 100, 60);
    // Request goes through the editor and the effect thread, while Direct calls the library on a
    // copy of the source. Both must give the same pixels.
    struct Row {
        const char* Label;
        std::function<void()> Request;
        std::function<void(TBitmap&)> Direct;
    };
    // Always answers true, so a direct call is never stopped early.
    const auto noop = [](int32_t) { return true; };
    // The editor takes list indexes where the routines take their own values: Smooth(1) is level
    // 2, Emboss(3, 2) is direction 3 and MotionBlur(4, 5) is direction 6. Keep both sides of a row
    // in step when changing one.
    const std::vector<Row> rows = {
        {"brightness red", [&] { editor->BrightnessContrast(20, -10, 1); },
         [&](TBitmap& b) { AdjustColorChannels(b, 20, 0, 0, -10, 0, 0, false, noop); }},
        {"fisheye", [&] { editor->Fisheye(1.29L); },
         [&](TBitmap& b) {
             // The warp needs a separate destination. It starts as a copy of the source, so pixels
             // the warp does not write match those of the editor's run.
             TBitmap d;
             d.Assign(&b);
             ApplyFisheye(b, d, 1.29L, noop);
             b.Assign(&d);
         }},
        {"sharpen vertical", [&] { editor->Sharpen(3); }, [&](TBitmap& b) { SharpenDirectional(b, sdVertical, noop); }},
        {"smooth", [&] { editor->Smooth(1); }, [&](TBitmap& b) { ApplySmooth(b, 2, noop); }},
        {"saturation", [&] { editor->Saturation(150); }, [&](TBitmap& b) { ApplySaturation(b, 150, noop); }},
        {"threshold", [&] { editor->Threshold(100); }, [&](TBitmap& b) { ApplyThreshold(b, 100, noop); }},
        {"solarize", [&] { editor->Solarize(); }, [&](TBitmap& b) { ApplySolarize(b, noop); }},
        {"mosaic", [&] { editor->Mosaic(5, 4); }, [&](TBitmap& b) { ApplyMosaic(b, 5, 4, noop); }},
        {"3D grid", [&] { editor->Grid3D(5, 4); }, [&](TBitmap& b) { Apply3DGrid(b, 5, 4, 64, 64, noop); }},
        {"emboss", [&] { editor->Emboss(3, 2); }, [&](TBitmap& b) { ApplyEmboss(b, 3, 3, noop); }},
        {"sketch", [&] { editor->Sketch(); }, [&](TBitmap& b) { ApplySketch(b, false, noop); }},
        {"motion blur", [&] { editor->MotionBlur(4, 5); }, [&](TBitmap& b) { ApplyMotionBlur(b, 4, 6, noop); }},
        {"twist", [&] { editor->Twist(10); },
         [&](TBitmap& b) {
             TBitmap d;
             d.Assign(&b);
             ApplyTwist(b, d, 10, noop);
             b.Assign(&d);
         }},
        {"minimum", [&] { editor->Minimum(3); }, [&](TBitmap& b) { RankFilter(b, 3, 3, rmMinimum, noop); }},
        {"median", [&] { editor->Median(4); }, [&](TBitmap& b) { RankFilter(b, 4, 4, rmMedian, noop); }},
        {"maximum", [&] { editor->Maximum(5); }, [&](TBitmap& b) { RankFilter(b, 5, 5, rmMaximum, noop); }},
        {"colour negative", [&] { editor->ColorNegative(10, -20, 30, true); },
         [&](TBitmap& b) { AdjustColorChannels(b, 10, -20, 30, 0, 0, 0, true, noop); }},
        {"crayon", [&] { editor->Crayon(); }, [&](TBitmap& b) { ApplySketch(b, true, noop); }},
        // The generator reseeded before each: the same draws both ways.
        {"noise", [&] { SetRandSeed(7); editor->Noise(80, true); },
         [&](TBitmap& b) { SetRandSeed(7); AddNoise(b, 80, true, noop); }},
    };
    // Nothing is applied between rows, so each effect starts again from the unchanged source
    // although the display still holds the previous result.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        const int before = processed;
        row.Request();
        ASSERT_TRUE(WaitProcessed(before + 1));
        EXPECT_FALSE(editor->Running());
        TBitmap expected;
        expected.Assign(picture.get());
        row.Direct(expected);
        EXPECT_TRUE(SamePixels(editor->Display(), expected));
        EXPECT_TRUE(SamePixels(editor->Source(), *picture)) << "the source changes only by apply";
        TBitmap shown;
        Shown(shown);
        // The 37 x 23 picture sits at (31, 18): (37 - 100) / 2 is -31 and (23 - 60) / 2 is -18,
        // both rounded toward zero.
        EXPECT_EQ(CompareArea(shown, 0, 0, 100, 60, expected, 31, 18, kBack), "");
    }
    // The end of a run must be reported on the test's thread, unlike the progress checked next.
    EXPECT_EQ(processedOnThread, GetCurrentThreadId());
    EXPECT_NE(progressThread.load(), GetCurrentThreadId()) << "progress comes from the effect thread";
    EXPECT_EQ(lastPercent.load(), 100);
}

TEST_F(ImageEditorTest, ApplyKeepsThePreviewAndUndoTogglesTheLastTwoImages)
{
    const auto picture = Pattern(20, 10);
    MakeEditor(*picture, 100, 60);
    editor->Solarize();
    ASSERT_TRUE(WaitProcessed(1));
    TBitmap solarized;
    // Copied, because the undo below changes the display that this result is compared with.
    solarized.Assign(&editor->Display());
    editor->ApplyEffect();
    EXPECT_TRUE(SamePixels(editor->Source(), solarized));
    // Undo exchanges the source and the kept image, so the first call shows the original and the
    // second brings the applied picture back.
    editor->UndoEffect();
    EXPECT_TRUE(SamePixels(editor->Display(), *picture));
    editor->UndoEffect();
    EXPECT_TRUE(SamePixels(editor->Display(), solarized));
}

TEST_F(ImageEditorTest, DuringARunPaintsShowTheSourceAndCancelBringsItBack)
{
    // The gate dies with the test body, but the editor lives until TearDown. The run must
    // therefore have ended before the body returns.
    GatedRoutine gated;
    const auto picture = Pattern(60, 40);
    MakeEditor(*picture, 100, 60, gated.Table());
    // The run holds halfway, half of the display written.
    gated.HoldAt = 50;
    editor->Threshold(200);
    // This wait serves no messages, so the routine has to reach its hold without any help from
    // this thread.
    ASSERT_EQ(WaitForSingleObject(gated.Holding, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(editor->Running());
    // With 40 rows, the report after row 19 is 20 * 100 / 40 = 50, so exactly 20 rows are written
    // when the routine holds.
    ASSERT_EQ(gated.RowsDone.load(), 20);
    // A full repaint while the thread writes the display draws the source.
    editor->PaintBox()->Repaint();
    TBitmap shown;
    Shown(shown);
    EXPECT_EQ(CompareArea(shown, 0, 0, 100, 60, *picture, 20, 10, kBack), "");
    editor->ApplyEffect(); // ignored while running
    // Cancel comes before the gate opens. The routine learns of it only from the answer to a
    // progress report, and opened first it could finish all 40 rows.
    editor->CancelEffect();
    gated.Open();
    ASSERT_TRUE(WaitProcessed(1));
    EXPECT_EQ(processed, 1);
    EXPECT_LT(gated.RowsDone.load(), 40) << "the run went on after the cancel";
    // Half of the display had been overwritten, so the source must have been copied back over it.
    EXPECT_TRUE(SamePixels(editor->Display(), *picture));
    EXPECT_TRUE(SamePixels(editor->Source(), *picture));
    Shown(shown);
    EXPECT_EQ(CompareArea(shown, 0, 0, 100, 60, *picture, 20, 10, kBack), "");
}

TEST_F(ImageEditorTest, FreeingTheEditorDuringARunWaitsForTheRunsEnd)
{
    GatedRoutine gated;
    const auto picture = Pattern(60, 40);
    MakeEditor(*picture, 100, 60, gated.Table());
    // Closed before the request, so the run cannot finish a row before the editor is deleted.
    gated.Close();
    editor->Threshold(200);
    editor->Threshold(201); // a restart that must not happen
    ASSERT_EQ(WaitForSingleObject(gated.Started, 10000), WAIT_OBJECT_0);
    // The delete below blocks this thread until the run ends, so another thread has to open the
    // gate.
    std::thread opener([&] {
        Sleep(200);
        gated.Open();
    });
    delete editor;
    editor = nullptr;
    // Read straight after the delete: the routine must have returned by then, because it writes to
    // a bitmap that goes away with the editor.
    EXPECT_TRUE(gated.Returned.load());
    opener.join();
    // Serves whatever the ended run left in the queue. A late notice must neither start the
    // pending request nor count as an end.
    Application->ProcessMessages();
    EXPECT_EQ(gated.Runs.load(), 1);
    EXPECT_EQ(processed, 0);
}

TEST_F(ImageEditorTest, WaitForRunReturnsOnceTheRunHasEnded)
{
    GatedRoutine gated;
    const auto picture = Pattern(60, 40);
    MakeEditor(*picture, 100, 60, gated.Table());
    gated.Close();
    editor->Threshold(50);
    ASSERT_EQ(WaitForSingleObject(gated.Started, 10000), WAIT_OBJECT_0);
    // The routine is waiting at its gate, so the cancel is pending when the opener lets it go on.
    editor->CancelEffect();
    std::thread opener([&] {
        Sleep(100);
        gated.Open();
    });
    editor->WaitForRun();
    opener.join();
    EXPECT_FALSE(editor->Running());
    // No messages are served in this test after the wait, so WaitForRun itself must have delivered
    // the run's end.
    EXPECT_EQ(processed, 1);
    EXPECT_TRUE(SamePixels(editor->Display(), *picture));
}

// ---- the clipboard

// The clipboard's CF_DIB as a 24-bit bitmap (Wine makes it from CF_BITMAP).
bool ClipboardDib(TBitmap& Out)
{
    // The comma expression converts only after a successful read and then yields true. The
    // conversion is needed because SamePixels compares 24-bit pixels and the clipboard's depth may
    // differ.
    return Clipboard()->GetPicture(Out, CF_DIB) && (Out.SetPixelFormat(pf24bit), true);
}

TEST_F(ImageEditorTest, CopyPutsTheDisplayedBitmapWithoutAPalette)
{
    const auto picture = Pattern(33, 21);
    MakeEditor(*picture, 100, 60);
    // The effect makes the display differ from the source, so the comparison at the end shows
    // which of the two was copied.
    editor->Threshold(90);
    ASSERT_TRUE(WaitProcessed(1));
    editor->CopyToClipboard();
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_PALETTE));
    TBitmap got;
    ASSERT_TRUE(ClipboardDib(got));
    EXPECT_TRUE(SamePixels(got, editor->Display()));
}

// Puts a device-dependent bitmap of Picture on the clipboard, as other
// programs do.
void PutDdb(const TBitmap& Picture)
{
    TScopedGetDC screen(nullptr);
    // Has the screen's colour depth and not 24 bits, so pasting it exercises the conversion.
    HBITMAP ddb = CreateCompatibleBitmap(screen.Handle(), Picture.Width(), Picture.Height());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Picture.Width();
    // A negative height marks the rows as running from top to bottom. SetDIBits then reads them as
    // one block from ScanLine(0), so the picture's rows must lie in that order, each padded to a
    // multiple of four bytes: 51 * 3 = 153 becomes 156.
    info.bmiHeader.biHeight = -Picture.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBits(screen.Handle(), ddb, 0, static_cast<UINT>(Picture.Height()), Picture.ScanLine(0), &info,
              DIB_RGB_COLORS);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Once the clipboard has accepted the bitmap, the system owns it, so it is not deleted here.
    SetClipboardData(CF_BITMAP, ddb);
    CloseClipboard();
}

TEST_F(ImageEditorTest, PasteShowsTheClipboardsBitmapIn24BitsAndLeavesTheSource)
{
    const auto picture = Pattern(33, 21);
    MakeEditor(*picture, 100, 60);
    // Differs in size from the editor's picture, so the paste must also resize the display and
    // centre the view anew.
    const auto pasted = Pattern(51, 17);
    PutDdb(*pasted);
    ASSERT_TRUE(editor->PasteFromClipboard());
    EXPECT_EQ(editor->Display().PixelFormat(), pf24bit);
    EXPECT_TRUE(SamePixels(editor->Display(), *pasted));
    EXPECT_TRUE(SamePixels(editor->Source(), *picture));
    TBitmap shown;
    Shown(shown);
    // The pasted 51 x 17 picture is centred for its own size: (51 - 100) / 2 is -24 and (17 - 60)
    // / 2 is -21.
    EXPECT_EQ(CompareArea(shown, 0, 0, 100, 60, *pasted, 24, 21, kBack), "");
    // Any effect afterwards previews the image as it was before the paste.
    editor->Solarize();
    ASSERT_TRUE(WaitProcessed(1));
    TBitmap expected;
    expected.Assign(picture.get());
    ApplySolarize(expected, nullptr);
    EXPECT_TRUE(SamePixels(editor->Display(), expected));
}

TEST_F(ImageEditorTest, PasteWithoutABitmapChangesNothing)
{
    const auto picture = Pattern(33, 21);
    MakeEditor(*picture, 100, 60);
    // The clipboard is shared by the whole session and may still hold a bitmap from an earlier
    // test. Putting text there makes sure that none is offered.
    Clipboard()->SetAsText("not a picture");
    EXPECT_FALSE(editor->PasteFromClipboard());
    EXPECT_TRUE(SamePixels(editor->Display(), *picture));
}

} // namespace
