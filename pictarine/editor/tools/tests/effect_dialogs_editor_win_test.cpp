// The effect dialogs on the editor window holding a test picture, under Wine:
// driven by the messages a user's hand sends, the preview shown once the
// editor reports the run's end equals the effect's routine run directly on
// the picture with the values the dialog stands for, also when a second value
// came while the first was still running; and a screenshot of a dialog
// previewing over the picture.
#include "tools/editor_tool_target.h"
#include "tools/frm_tools_win.h"

#include "effects/functions.h"
#include "window/frm_editor_win.h"
#include "skin/zeb_controls_win.h"

#include "forms/application_win.h"
#include "testsupport/forms_grab_win.h"
#include "testsupport/forms_wait_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// ---- the test picture: gradients, a checker and a disc, with a fine texture
// that every filter changes

void DrawTestPicture(TBitmap& b, int32_t W, int32_t H)
{
    // The loop below steps three bytes per pixel, so the format must be 24 bit before the rows are
    // written.
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    for (int32_t y = 0; y < H; ++y) {
        auto* p = static_cast<uint8_t*>(b.ScanLine(y));
        for (int32_t x = 0; x < W; ++x, p += 3) {
            // Unsigned arithmetic lets the products wrap in a defined way. The picture depends on
            // nothing but its size, so drawing it twice gives identical pixels.
            const uint32_t hash = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
            // The remainder is 0..40, which makes the texture -20..20. Pixel (0, 0) hashes to 0
            // and gets -20.
            const int texture = static_cast<int>(hash % 41) - 20;
            // The disc is centred at half the width and a third of the height, with radius H / 4.
            // At 200 x 150 that is (100, 50) and 37.
            const int dx = x - W / 2, dy = y - H / 3;
            const bool disc = dx * dx + dy * dy < (H / 4) * (H / 4);
            const bool checker = ((x / 16) + (y / 16)) % 2 == 0;
            // The texture pushes values past both ends: blue at x = 0 can reach -20 and has to
            // become 0, not wrap to 236.
            auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
            // Dividing by W - 1 lets the gradient reach 255 in the last column. Width and height
            // must therefore both be at least 2.
            p[0] = clamp(x * 255 / (W - 1) + texture);                  // blue
            p[1] = clamp((disc ? 230 : y * 200 / (H - 1)) + texture);   // green
            // Red subtracts the texture that blue and green add, so the channels differ in detail
            // and a mix-up between them shows.
            p[2] = clamp((checker ? 200 : 50) + (disc ? -40 : 0) - texture); // red
        }
    }
}

// Index of the first differing pixel, or -1.
long FirstDifference(const TBitmap& A, const TBitmap& B)
{
    // Pictures of unequal size count as differing at pixel 0, so a wrong size cannot pass for
    // equality, which is -1.
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return 0;
    for (int32_t y = 0; y < A.Height(); ++y) {
        // Both pictures are read as three bytes per pixel; the result is y * width + x, counted in
        // pixels and not in bytes.
        const auto* a = static_cast<const uint8_t*>(A.ScanLine(y));
        const auto* b = static_cast<const uint8_t*>(B.ScanLine(y));
        for (int32_t x = 0; x < A.Width(); ++x)
            if (std::memcmp(a + 3 * x, b + 3 * x, 3) != 0)
                return static_cast<long>(y) * A.Width() + x;
    }
    return -1;
}

// ---- what a user's hand sends

void Track(TForm* Form, TScrollBar* Bar, int Position)
{
    // The position travels in the high word as 16 bits, so -70 is sent as 65466 and has to be read
    // back as signed. SendMessage returns after the dialog has handled the scroll.
    SendMessageA(Form->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(Position)),
                 reinterpret_cast<LPARAM>(Bar->Handle()));
}

void Drag(TForm* Form, TScrollBar* Bar, int Position)
{
    // The end message carries no position, so the thumb has to be moved first. Tracking changes
    // just the label; the end of scrolling is what sends the request.
    Track(Form, Bar, Position);
    SendMessageA(Form->Handle(), WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(Bar->Handle()));
}

void Click(TControl* Control)
{
    // BM_CLICK makes the button act out a press and a release, so the click handler has run when
    // this returns.
    SendMessageA(Control->Handle(), BM_CLICK, 0, 0);
}

void ClickSpeedButton(TSpeedButton* Button)
{
    // Press and release are sent to the same point, five pixels inside the button, so that they
    // count as one click on it.
    SendMessageA(Button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(Button->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TRadioButton* Item(TRadioGroup* Group, int Index)
{
    // Index counts from 0 in the group's order. The result is null if that child is not a radio
    // button.
    return dynamic_cast<TRadioButton*>(Group->Controls(Index));
}

// ---- the routines as the dialogs' values stand for them

using Routine = std::function<void(TBitmap&)>;

// Adapts a routine that reads one picture and writes another to the in-place form used by the
// tables. Fisheye and twist need this, as they fetch pixels from elsewhere in the picture.
Routine Through(std::function<void(const TBitmap&, TBitmap&)> Warp)
{
    // Warp is captured by value because the returned function outlives this call.
    return [Warp](TBitmap& B) {
        TBitmap dest;
        // The copy gives the destination the source's size and format before Warp writes into it.
        dest.Assign(&B);
        Warp(B, dest);
        B.Assign(&dest);
    };
}

// Must not be 0, since a row with seed 0 counts as drawing no noise. The change step uses this
// value plus 1.
constexpr uint64_t kNoiseSeed = 0x5EED0001;
constexpr uint64_t kSplashSeed = 0x5EED0002;

// One editor and one set of dialogs serve the whole suite, while each test gets a freshly loaded
// picture. A test must therefore leave its dialogs closed and the editor idle, which TearDown
// takes care of.
class EffectDialogsOnTheEditor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The control classes are registered before the editor and the dialogs are created from
        // their layouts.
        RegisterStandardControls();
        RegisterSkinControls();
        Application->CreateForm(frmEditor);
        CreateEffectDialogs();
        // Connecting needs both sides to exist, so it follows both creations.
        ConnectEffectDialogs(frmEditor);
        // Splash reseeds from the clock; held to one seed, its draws repeat.
        FixRandomizeSeed(kSplashSeed);
    }
    static void TearDownTestSuite()
    {
        UnfixRandomizeSeed();
        // A run still going must end before the dialogs and the editor it works for are taken
        // apart. Disconnecting then comes before either side is deleted.
        if (frmEditor->Editor())
            frmEditor->Editor()->WaitForRun();
        DisconnectEffectDialogs();
        FreeEffectDialogs();
        delete frmEditor;
        frmEditor = nullptr;
    }
    // A small picture keeps the many runs short. Tests that must catch a run in progress load a
    // larger one themselves.
    void SetUp() override { Load(200, 150); }
    void TearDown() override
    {
        // Closes what an early return left open; closing also cancels the preview. A dialog may be
        // listed more than once, and the Visible check passes over it once it is closed.
        for (TForm* f : Opened)
            if (f->Visible())
                f->Close();
        // A cancel may still be waiting for the run to stop, and the next test loads a new
        // picture.
        if (frmEditor->Editor())
            frmEditor->Editor()->WaitForRun();
    }
    static void Load(int32_t W, int32_t H)
    {
        TBitmap picture;
        DrawTestPicture(picture, W, H);
        frmEditor->LoadImage(picture);
        frmEditor->SetFileName("C:\\pictures\\test.bmp");
        if (!frmEditor->Visible())
            frmEditor->Show();
    }
    void Open(TfrmTool* Dialog)
    {
        // Shown without a modal loop, so the test goes on at once. FormShow has by then sent its
        // request, for the dialogs that send on show.
        Dialog->Show();
        Opened.push_back(Dialog);
    }
    // Waits for the editor's report that the run for the newest values
    // ended: the dialog's OK comes on.
    static void WaitForPreview(TfrmTool* Dialog)
    {
        // A failed ASSERT leaves just this helper; the calling test carries on and reports its own
        // differences as well.
        ASSERT_TRUE(testsupport::WaitServing([&] { return Dialog->btnOk->Enabled(); }, 60000)) << "the run did not end";
        ASSERT_FALSE(frmEditor->Editor()->Running());
    }
    // The preview equals Expected run on the applied picture.
    static void ExpectPreview(const Routine& Expected, const std::string& What)
    {
        // The routine runs on a copy of Source, the applied picture, which a preview leaves as it
        // was. The expected result thus never builds on an earlier preview.
        TBitmap want;
        want.Assign(&frmEditor->Editor()->Source());
        Expected(want);
        const long at = FirstDifference(frmEditor->Editor()->Display(), want);
        EXPECT_EQ(at, -1) << What << ": first differing pixel " << at;
    }
    std::vector<TForm*> Opened;
};

// ---- one dialog at a time: its show, then a change

struct Row {
    // Describes one case: what the show should preview, how the user then changes the dialog, and
    // what the preview should become.
    const char* Name;
    TfrmTool* (*Dialog)();
    Routine OnShow;                      // none: the show sends nothing
    // Empty for the dialogs without values, whose rows end after the show; Changed is then not
    // used.
    std::function<void(TfrmTool*)> Change;
    Routine Changed;
    uint64_t NoiseSeed = 0;              // drawn from by the run (0: none)
};

std::vector<Row> Rows()
{
    // The expected numbers are the routines' own, not the controls'. Film grain 15 becomes noise
    // 7, saturation -40 becomes 60, and fisheye 1 becomes 99 x 0.007 + 0.66 = 1.353.
    return {
        {"brightness 20, red", [] () -> TfrmTool* { return frmToolBrightness; }, nullptr,
         [](TfrmTool*) {
             // The drag sends brightness 20 for the channel chosen at the start, and the click
             // sends it again for red. The expected result changes red alone, so the second run
             // must start from the picture and not from the first preview.
             Drag(frmToolBrightness, frmToolBrightness->sbBrightness, 20);
             Click(frmToolBrightness->rbRed);
         },
         [](TBitmap& b) { AdjustColorChannels(b, 20, 0, 0, 0, 0, 0, false, nullptr); }},
        {"colour 30, -70 blue, negative", [] () -> TfrmTool* { return frmToolColor; }, nullptr,
         [](TfrmTool*) {
             // Each of the three steps sends a request with all current values. One routine call
             // with 30, 0, -70 and negative describes the end state, because previews do not add
             // up.
             Drag(frmToolColor, frmToolColor->sbRed, 30);
             Drag(frmToolColor, frmToolColor->sbBlue, -70);
             Click(frmToolColor->cboxNegative);
         },
         [](TBitmap& b) { AdjustColorChannels(b, 30, 0, -70, 0, 0, 0, true, nullptr); }},
        {"saturation -40", [] () -> TfrmTool* { return frmToolSaturation; }, nullptr,
         [](TfrmTool*) { Drag(frmToolSaturation, frmToolSaturation->sbLevel, -40); },
         [](TBitmap& b) { ApplySaturation(b, 60, nullptr); }},
        {"threshold 200", [] () -> TfrmTool* { return frmToolThreshold; },
         [](TBitmap& b) { ApplyThreshold(b, 128, nullptr); },
         [](TfrmTool*) { Drag(frmToolThreshold, frmToolThreshold->sbThreshold, 200); },
         [](TBitmap& b) { ApplyThreshold(b, 200, nullptr); }},
        {"smooth more", [] () -> TfrmTool* { return frmToolSmooth; }, [](TBitmap& b) { ApplySmooth(b, 1, nullptr); },
         [](TfrmTool*) { Click(Item(frmToolSmooth->rgLevel, 2)); }, [](TBitmap& b) { ApplySmooth(b, 3, nullptr); }},
        {"sharpen horizontal", [] () -> TfrmTool* { return frmToolSharpen; }, [](TBitmap& b) { ApplySharpen(b, 1, nullptr); },
         [](TfrmTool*) { Click(Item(frmToolSharpen->rgLevel, 1)); },
         [](TBitmap& b) { SharpenDirectional(b, sdHorizontal, nullptr); }},
        {"sharpen vertical", [] () -> TfrmTool* { return frmToolSharpen; }, [](TBitmap& b) { ApplySharpen(b, 1, nullptr); },
         [](TfrmTool*) { Click(Item(frmToolSharpen->rgLevel, 3)); },
         [](TBitmap& b) { SharpenDirectional(b, sdVertical, nullptr); }},
        {"sharpen more", [] () -> TfrmTool* { return frmToolSharpen; }, [](TBitmap& b) { ApplySharpen(b, 1, nullptr); },
         [](TfrmTool*) { Click(Item(frmToolSharpen->rgLevel, 4)); }, [](TBitmap& b) { ApplySharpen(b, 3, nullptr); }},
        {"noise grey", [] () -> TfrmTool* { return frmToolAddNoise; },
         [](TBitmap& b) { AddNoise(b, 80, true, nullptr); },
         [](TfrmTool*) { Click(frmToolAddNoise->cboxColor); },
         [](TBitmap& b) { AddNoise(b, 80, false, nullptr); }, kNoiseSeed},
        {"noise 150", [] () -> TfrmTool* { return frmToolAddNoise; },
         [](TBitmap& b) { AddNoise(b, 80, true, nullptr); },
         [](TfrmTool*) { Drag(frmToolAddNoise, frmToolAddNoise->sbLevel, 150); },
         [](TBitmap& b) { AddNoise(b, 150, true, nullptr); }, kNoiseSeed},
        {"maximum 7", [] () -> TfrmTool* { return frmToolMax; }, [](TBitmap& b) { RankFilter(b, 3, 3, rmMaximum, nullptr); },
         [](TfrmTool*) { Drag(frmToolMax, frmToolMax->sbMaximum, 7); },
         [](TBitmap& b) { RankFilter(b, 7, 7, rmMaximum, nullptr); }},
        {"middle 6", [] () -> TfrmTool* { return frmToolMid; }, [](TBitmap& b) { RankFilter(b, 3, 3, rmMedian, nullptr); },
         [](TfrmTool*) { Drag(frmToolMid, frmToolMid->sbMiddle, 6); },
         [](TBitmap& b) { RankFilter(b, 6, 6, rmMedian, nullptr); }},
        {"minimum 4", [] () -> TfrmTool* { return frmToolMin; }, [](TBitmap& b) { RankFilter(b, 3, 3, rmMinimum, nullptr); },
         [](TfrmTool*) { Drag(frmToolMin, frmToolMin->sbMinimum, 4); },
         [](TBitmap& b) { RankFilter(b, 4, 4, rmMinimum, nullptr); }},
        {"mosaic 9 x 5", [] () -> TfrmTool* { return frmToolMosaic; }, [](TBitmap& b) { ApplyMosaic(b, 5, 5, nullptr); },
         [](TfrmTool*) { Drag(frmToolMosaic, frmToolMosaic->sbBlockWidth, 9); },
         [](TBitmap& b) { ApplyMosaic(b, 9, 5, nullptr); }},
        {"3D grid 5 x 2", [] () -> TfrmTool* { return frmTool3DGrid; },
         [](TBitmap& b) { Apply3DGrid(b, 5, 5, 64, 64, nullptr); },
         [](TfrmTool*) { Drag(frmTool3DGrid, frmTool3DGrid->sbBlockHeight, 2); },
         [](TBitmap& b) { Apply3DGrid(b, 5, 2, 64, 64, nullptr); }},
        {"emboss 6 right", [] () -> TfrmTool* { return frmToolEmboss; }, [](TBitmap& b) { ApplyEmboss(b, 1, 1, nullptr); },
         [](TfrmTool*) {
             // The click sends depth 1 with the new direction, and the drag then sends depth 6
             // with the same one. Right is index 3, hence direction 4 in the routine.
             ClickSpeedButton(frmToolEmboss->Directions.sbtnRight);
             Drag(frmToolEmboss, frmToolEmboss->sbDeep, 6);
         },
         [](TBitmap& b) { ApplyEmboss(b, 6, 4, nullptr); }},
        {"motion blur 9 down", [] () -> TfrmTool* { return frmToolMotionBlur; },
         [](TBitmap& b) { ApplyMotionBlur(b, 1, 1, nullptr); },
         [](TfrmTool*) {
             // Down is index 5 among the buttons, hence direction 6 in the routine.
             ClickSpeedButton(frmToolMotionBlur->Directions.sbtnDown);
             Drag(frmToolMotionBlur, frmToolMotionBlur->sbLevel, 9);
         },
         [](TBitmap& b) { ApplyMotionBlur(b, 9, 6, nullptr); }},
        {"film grain 15", [] () -> TfrmTool* { return frmToolFilmGrain; },
         [](TBitmap& b) { AddNoise(b, 5, false, nullptr); },
         [](TfrmTool*) { Drag(frmToolFilmGrain, frmToolFilmGrain->sbLevel, 15); },
         [](TBitmap& b) { AddNoise(b, 7, false, nullptr); }, kNoiseSeed},
        {"splash 25", [] () -> TfrmTool* { return frmToolSplash; }, [](TBitmap& b) { ApplySplash(b, 10, nullptr); },
         [](TfrmTool*) { Drag(frmToolSplash, frmToolSplash->sbLevel, 25); },
         [](TBitmap& b) { ApplySplash(b, 25, nullptr); }},
        {"fisheye 1", [] () -> TfrmTool* { return frmToolFisheye; },
         Through([](const TBitmap& s, TBitmap& d) { ApplyFisheye(s, d, 1.29L, nullptr); }),
         [](TfrmTool*) { Drag(frmToolFisheye, frmToolFisheye->sbLevel, 1); },
         Through([](const TBitmap& s, TBitmap& d) { ApplyFisheye(s, d, 99 * 0.007L + 0.66L, nullptr); })},
        {"twist 60", [] () -> TfrmTool* { return frmToolTwist; },
         Through([](const TBitmap& s, TBitmap& d) { ApplyTwist(s, d, 10, nullptr); }),
         [](TfrmTool*) { Drag(frmToolTwist, frmToolTwist->sbLevel, 60); },
         Through([](const TBitmap& s, TBitmap& d) { ApplyTwist(s, d, 60, nullptr); })},
        {"sketch", [] () -> TfrmTool* { return frmToolSketch; }, [](TBitmap& b) { ApplySketch(b, false, nullptr); }, nullptr,
         nullptr},
        {"crayon", [] () -> TfrmTool* { return frmToolCrayon; }, [](TBitmap& b) { ApplySketch(b, true, nullptr); }, nullptr,
         nullptr},
        {"solarize", [] () -> TfrmTool* { return frmToolSolarize; }, [](TBitmap& b) { ApplySolarize(b, nullptr); }, nullptr,
         nullptr},
    };
}

TEST_F(EffectDialogsOnTheEditor, ThePreviewIsTheRoutineRunOnThePicture)
{
    // Every row ends in a cancel, so all of them start from the same applied picture although the
    // editor is not reloaded in between.
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.Name);
        TfrmTool* dialog = r.Dialog();
        // Seeded before the dialog opens, because the show itself starts the run that draws the
        // noise.
        if (r.NoiseSeed)
            SetRandSeed(r.NoiseSeed);
        Open(dialog);
        if (r.OnShow) {
            WaitForPreview(dialog);
            // Seeding again with the same value makes the direct call draw the same numbers as the
            // dialog's run did.
            ExpectPreview([&](TBitmap& b) {
                if (r.NoiseSeed)
                    SetRandSeed(r.NoiseSeed);
                r.OnShow(b);
            }, "on show");
        } else {
            // Nothing was sent, so OK must be off and the editor must still show the applied
            // picture.
            EXPECT_FALSE(dialog->btnOk->Enabled());
            EXPECT_EQ(FirstDifference(frmEditor->Editor()->Display(), frmEditor->Editor()->Source()), -1);
        }
        if (r.Change) {
            // Nothing runs now: the change's run draws from a known state.
            if (r.NoiseSeed)
                SetRandSeed(r.NoiseSeed + 1);
            // OK is on from the show's run at this point. The change switches it off before it
            // returns, so the wait below cannot be satisfied by the earlier run.
            r.Change(dialog);
            WaitForPreview(dialog);
            ExpectPreview([&](TBitmap& b) {
                if (r.NoiseSeed)
                    SetRandSeed(r.NoiseSeed + 1);
                r.Changed(b);
            }, "after the change");
        }
        // Cancel brings back the applied picture.
        Click(dialog->btnCancel);
        ASSERT_FALSE(dialog->Visible());
        // Closing asks for the cancel, which may finish later; the picture is compared once the
        // editor is idle.
        frmEditor->Editor()->WaitForRun();
        EXPECT_EQ(FirstDifference(frmEditor->Editor()->Display(), frmEditor->Editor()->Source()), -1);
        EXPECT_FALSE(frmEditor->Modified());
    }
}

// ---- a second value while the first one's run is still going

TEST_F(EffectDialogsOnTheEditor, ASecondValueDuringTheRunRestartsFromThePictureWithIt)
{
    // Large enough that the first run is still going when the second value
    // comes, a message later.
    Load(900, 640);
    // First starts a long run and Second replaces its value. Expected describes the second value
    // alone, so any trace of the first shows up as a difference.
    struct Restart {
        const char* Name;
        TfrmTool* (*Dialog)();
        std::function<void()> First, Second;
        Routine Expected;
    } rows[] = {
        {"middle 32 then 5", [] () -> TfrmTool* { return frmToolMid; },
         [] { Drag(frmToolMid, frmToolMid->sbMiddle, 32); }, [] { Drag(frmToolMid, frmToolMid->sbMiddle, 5); },
         [](TBitmap& b) { RankFilter(b, 5, 5, rmMedian, nullptr); }},
        {"twist 1 then 60", [] () -> TfrmTool* { return frmToolTwist; },
         [] { Drag(frmToolTwist, frmToolTwist->sbLevel, 1); }, [] { Drag(frmToolTwist, frmToolTwist->sbLevel, 60); },
         Through([](const TBitmap& s, TBitmap& d) { ApplyTwist(s, d, 60, nullptr); })},
        {"fisheye 100 then 30", [] () -> TfrmTool* { return frmToolFisheye; },
         [] { Drag(frmToolFisheye, frmToolFisheye->sbLevel, 100); },
         [] { Drag(frmToolFisheye, frmToolFisheye->sbLevel, 30); },
         Through([](const TBitmap& s, TBitmap& d) { ApplyFisheye(s, d, 70 * 0.007L + 0.66L, nullptr); })},
        {"motion blur 32 then up", [] () -> TfrmTool* { return frmToolMotionBlur; },
         [] { Drag(frmToolMotionBlur, frmToolMotionBlur->sbLevel, 32); },
         [] { ClickSpeedButton(frmToolMotionBlur->Directions.sbtnUp); },
         [](TBitmap& b) { ApplyMotionBlur(b, 32, 2, nullptr); }},
        {"splash 30 then 4", [] () -> TfrmTool* { return frmToolSplash; },
         [] { Drag(frmToolSplash, frmToolSplash->sbLevel, 30); }, [] { Drag(frmToolSplash, frmToolSplash->sbLevel, 4); },
         [](TBitmap& b) { ApplySplash(b, 4, nullptr); }},
        {"maximum 32 then 3", [] () -> TfrmTool* { return frmToolMax; },
         [] { Drag(frmToolMax, frmToolMax->sbMaximum, 32); }, [] { Drag(frmToolMax, frmToolMax->sbMaximum, 3); },
         [](TBitmap& b) { RankFilter(b, 3, 3, rmMaximum, nullptr); }},
    };
    for (const Restart& r : rows) {
        SCOPED_TRACE(r.Name);
        TfrmTool* dialog = r.Dialog();
        Open(dialog);
        // The show's own run must be over first, or the Running check below could be met by that
        // run and not by the first value's.
        WaitForPreview(dialog);
        r.First();
        // If the first run had already ended, the rest of the row would not exercise a restart at
        // all, so the test stops here.
        ASSERT_TRUE(frmEditor->Editor()->Running()) << "the first value's run ended before the second came";
        r.Second();
        // OK must come on for the second value's run and not for the end of the interrupted one;
        // otherwise the comparison below would see the wrong picture.
        WaitForPreview(dialog);
        ExpectPreview(r.Expected, "after the second value");
        Click(dialog->btnCancel);
    }
}

TEST_F(EffectDialogsOnTheEditor, NoiseRestartedWithASmallLevelAddsOnlyThatLevelsNoise)
{
    // What a stopped run drew is unknown, so the restarted run's draws are
    // too; but its noise is the second level's, added to the picture.
    Load(900, 640);
    auto* n = frmToolAddNoise;
    Open(n);
    WaitForPreview(n);
    // Level 800 is far above the second one, so noise left over from this run would mostly fall
    // outside the narrow range checked at the end.
    Drag(n, n->sbLevel, 800);
    ASSERT_TRUE(frmEditor->Editor()->Running());
    Drag(n, n->sbLevel, 10);
    WaitForPreview(n);
    const TBitmap& shown = frmEditor->Editor()->Display();
    const TBitmap& source = frmEditor->Editor()->Source();
    // Both start at 0, so they record the largest change downwards and upwards over all three
    // channels.
    int low = 0, high = 0;
    long changed = 0;
    for (int32_t y = 0; y < shown.Height(); ++y) {
        const auto* s = static_cast<const uint8_t*>(shown.ScanLine(y));
        const auto* p = static_cast<const uint8_t*>(source.ScanLine(y));
        for (int32_t i = 0; i < 3 * shown.Width(); ++i) {
            // Bytes are promoted to int before the subtraction, so a darker pixel gives a negative
            // difference.
            const int d = s[i] - p[i];
            low = std::min(low, d);
            high = std::max(high, d);
            changed += d != 0;
        }
    }
    // Level 10 adds -5..4 to each channel.
    EXPECT_GE(low, -5);
    EXPECT_LE(high, 4);
    // Rules out an almost unchanged picture, which would also meet the two limits above. More than
    // half of the channel values must differ: over 864000 of 1728000 at 900 x 640.
    EXPECT_GT(changed, 3L * shown.Width() * shown.Height() / 2);
}

TEST_F(EffectDialogsOnTheEditor, ADialogOpenedWhileTheLastOnesRunEndsPreviewsItsOwnEffect)
{
    // The first dialog's close asks for a cancel that waits for its run's
    // row; the next dialog's request comes meanwhile and must not be lost,
    // nor its OK come on with the cancel's end.
    Load(900, 640);
    auto* m = frmToolMid;
    Open(m);
    WaitForPreview(m);
    // A 32 x 32 median is slow enough to be running still when the dialog is cancelled.
    Drag(m, m->sbMiddle, 32);
    ASSERT_TRUE(frmEditor->Editor()->Running());
    // The close cancels the run and removes this dialog's handler while the run is still stopping.
    Click(m->btnCancel);
    auto* t = frmToolThreshold;
    // The show installs the second dialog's handler and sends its request while the editor may
    // still be busy with the cancel.
    Open(t);
    EXPECT_FALSE(t->btnOk->Enabled());
    WaitForPreview(t);
    // 128 is the threshold dialog's start value. A lost request would leave the plain picture
    // here, and a cancel taken for the run's end would do the same.
    ExpectPreview([](TBitmap& b) { ApplyThreshold(b, 128, nullptr); }, "the second dialog's start");
}

// ---- OK

TEST_F(EffectDialogsOnTheEditor, OkKeepsThePreviewAndMarksThePictureModified)
{
    // Copied now, because applying replaces the editor's Source with the preview.
    TBitmap before;
    before.Assign(&frmEditor->Editor()->Source());
    auto* t = frmToolThreshold;
    Open(t);
    WaitForPreview(t);
    Drag(t, t->sbThreshold, 90);
    // Checked straight after the drag: the request must have switched OK off again although the
    // show's run had enabled it.
    EXPECT_FALSE(t->btnOk->Enabled());
    WaitForPreview(t);
    // The handler applies and then closes. The close also cancels, so the checks below prove that
    // a cancel after an apply takes nothing back.
    Click(t->btnOk);
    EXPECT_FALSE(t->Visible());
    EXPECT_TRUE(frmEditor->Modified());
    EXPECT_FALSE(frmEditor->OnToolProcessed) << "the closed dialog is no longer told";
    TBitmap want;
    want.Assign(&before);
    ApplyThreshold(want, 90, nullptr);
    EXPECT_EQ(FirstDifference(frmEditor->Editor()->Source(), want), -1);
    EXPECT_EQ(FirstDifference(frmEditor->Editor()->Display(), want), -1);

    // The next dialog starts from the applied picture.
    auto* s = frmToolSolarize;
    Open(s);
    WaitForPreview(s);
    // Works on the picture already thresholded at 90, so the expected preview is both effects in
    // turn.
    ApplySolarize(want, nullptr);
    EXPECT_EQ(FirstDifference(frmEditor->Editor()->Display(), want), -1);
}

TEST_F(EffectDialogsOnTheEditor, SketchCrayonAndSolarizeOfferOkOnlyOnceTheirRunHasEnded)
{
    // Large enough that the run is still going when the dialog has shown.
    Load(900, 640);
    // The casts give the list one common element type, as the three dialogs are different classes.
    for (TfrmTool* d : {static_cast<TfrmTool*>(frmToolSketch), static_cast<TfrmTool*>(frmToolCrayon),
                        static_cast<TfrmTool*>(frmToolSolarize)}) {
        SCOPED_TRACE(d->Caption());
        Open(d);
        // Needed for the next check to mean anything: once the run has ended, an enabled OK would
        // be correct.
        ASSERT_TRUE(frmEditor->Editor()->Running());
        // Pressing it now would apply nothing and the close would throw the
        // effect away.
        EXPECT_FALSE(d->btnOk->Enabled());
        WaitForPreview(d);
        Click(d->btnOk);
        EXPECT_EQ(FirstDifference(frmEditor->Editor()->Source(), frmEditor->Editor()->Display()), -1);
    }
    TBitmap want;
    // Drawing at the same size repeats the loaded picture exactly, so the expected result can be
    // built up without the editor.
    DrawTestPicture(want, 900, 640);
    // The order follows the loop above, since each dialog starts from the picture the previous OK
    // applied.
    ApplySketch(want, false, nullptr);
    ApplySketch(want, true, nullptr);
    ApplySolarize(want, nullptr);
    EXPECT_EQ(FirstDifference(frmEditor->Editor()->Source(), want), -1) << "all three applied, one after another";
}

// ---- the Effect menu

VOID CALLBACK CloseStrayDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    // A wrong dialog shown modally would wait for a click that never comes.
    for (TForm* f : {static_cast<TForm*>(frmToolBrightness), static_cast<TForm*>(frmToolColor),
                     static_cast<TForm*>(frmToolThreshold), static_cast<TForm*>(frmToolSmooth),
                     static_cast<TForm*>(frmToolSharpen), static_cast<TForm*>(frmToolAddNoise),
                     static_cast<TForm*>(frmToolMax), static_cast<TForm*>(frmToolMid), static_cast<TForm*>(frmToolMin),
                     static_cast<TForm*>(frmToolMosaic), static_cast<TForm*>(frmTool3DGrid),
                     static_cast<TForm*>(frmToolEmboss), static_cast<TForm*>(frmToolMotionBlur),
                     static_cast<TForm*>(frmToolFilmGrain), static_cast<TForm*>(frmToolSplash),
                     static_cast<TForm*>(frmToolFisheye), static_cast<TForm*>(frmToolTwist),
                     static_cast<TForm*>(frmToolSaturation), static_cast<TForm*>(frmToolSketch),
                     static_cast<TForm*>(frmToolCrayon), static_cast<TForm*>(frmToolSolarize)})
        if (f->Modal())
            f->Close();
}

TEST_F(EffectDialogsOnTheEditor, EachEffectMenuItemShowsItsDialogModally)
{
    // Pairs a menu item's component name with the ClassName of the dialog it must show. All
    // twenty-one dialogs are listed.
    const std::pair<const char*, const char*> items[] = {
        {"muEffectBC", "TfrmToolBrightness"}, {"muEffectCN", "TfrmToolColor"},
        {"muEffectSaturation", "TfrmToolSaturation"}, {"muEffectSketch", "TfrmToolSketch"},
        {"muEffectCrayon", "TfrmToolCrayon"}, {"muEffectSolarize", "TfrmToolSolarize"},
        {"muEffectThreshold", "TfrmToolThreshold"}, {"muEffectSmooth", "TfrmToolSmooth"},
        {"muEffectSharpen", "TfrmToolSharpen"}, {"muEffectNoise", "TfrmToolAddNoise"},
        {"muEffectMax", "TfrmToolMax"}, {"muEffectMid", "TfrmToolMid"}, {"muEffectMin", "TfrmToolMin"},
        {"muEffectMosaic", "TfrmToolMosaic"}, {"muEffect3DGrid", "TfrmTool3DGrid"},
        {"muEffectEmboss", "TfrmToolEmboss"}, {"muEffectMotionBlur", "TfrmToolMotionBlur"},
        {"muEffectFilmGrain", "TfrmToolFilmGrain"}, {"muEffectSplash", "TfrmToolSplash"},
        {"muEffectFisheye", "TfrmToolFisheye"}, {"muEffectTwist", "TfrmToolTwist"},
    };
    // Without a window the timer calls the function from whichever message loop is running,
    // including a modal dialog's. It repeats every ten seconds until it is killed.
    const UINT_PTR guard = SetTimer(nullptr, 0, 10000, CloseStrayDialogs);
    for (const auto& [itemName, dialogClass] : items) {
        SCOPED_TRACE(itemName);
        auto* item = dynamic_cast<TMenuItem*>(frmEditor->FindComponent(itemName));
        ASSERT_NE(item, nullptr);
        TfrmTool* shown = nullptr;
        // The user's Cancel, waiting in the queue for the dialog's loop.
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* f = dynamic_cast<TfrmTool*>(Application->Components(i)); f && std::string(f->ClassName()) == dialogClass)
                shown = f;
        ASSERT_NE(shown, nullptr);
        // Cleared so that an mrCancel from an earlier show cannot satisfy the check below.
        shown->SetModalResult(mrNone);
        // Posted and not sent: the dialog is not up yet, and the message waits until its modal
        // loop fetches it.
        PostMessageA(shown->btnCancel->Handle(), BM_CLICK, 0, 0);
        // Returns once the modal dialog has closed, so the results can be read directly
        // afterwards.
        item->Click();
        EXPECT_EQ(shown->ModalResult(), mrCancel);
        EXPECT_FALSE(shown->Visible());
        frmEditor->Editor()->WaitForRun();
    }
    KillTimer(nullptr, guard);
}

// ---- how it looks

TEST_F(EffectDialogsOnTheEditor, ScreenshotOfADialogPreviewingOverThePicture)
{
    Load(480, 300);
    // Fixed bounds give the capture a known place and size on the screen.
    frmEditor->SetBounds(20, 20, 588, 449);
    auto* t = frmToolTwist;
    Open(t);
    WaitForPreview(t);
    Drag(t, t->sbLevel, 40);
    WaitForPreview(t);
    // Over the lower right of the picture, as a user might move it.
    t->SetBounds(frmEditor->Left() + frmEditor->Width() - t->Width() - 16, frmEditor->Top() + 250, t->Width(), t->Height());
    // A null window stands for the desktop, so everything on the screen is repainted, including
    // the area the dialog was moved away from.
    RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The condition is never true, so this serves messages for the full period and lets the
    // painting settle.
    testsupport::WaitServing([] { return false; }, 300);

    // The screen as X shows it, the editor's part of it.
    const int left = frmEditor->Left(), top = frmEditor->Top(), w = frmEditor->Width(), h = frmEditor->Height();
    TBitmap screen, shot;
    testsupport::GrabClient(GetDesktopWindow(), screen);
    // The rows are copied from the capture at the editor's place, so the screen must reach at
    // least to the editor's right and bottom edges.
    ASSERT_GE(screen.Width(), left + w);
    ASSERT_GE(screen.Height(), top + h);
    shot.SetPixelFormat(pf24bit);
    shot.SetSize(w, h);
    // Cuts the editor's rectangle out of the capture, three bytes per pixel, starting at column
    // left of each screen row.
    for (int y = 0; y < h; ++y)
        std::memcpy(shot.ScanLine(y), static_cast<const uint8_t*>(screen.ScanLine(top + y)) + 3 * left,
                    static_cast<size_t>(w) * 3);
    // Written before the comparison, so the picture is there to look at even when the points
    // differ.
    shot.SaveToFile(std::string(SCREENSHOT_DIR) + "/effect_dialog_preview.bmp");

    // Where the dialog does not cover it, the screen shows the preview.
    const TBitmap& shown = frmEditor->Editor()->Display();
    const TViewRect& view = frmEditor->Editor()->View();
    const TPoint box = frmEditor->Editor()->PaintBox()->ClientToScreen(TPoint{0, 0});
    // The right and bottom edges are exclusive, which is how PtInRect treats them.
    const RECT dialog{t->Left(), t->Top(), t->Left() + t->Width(), t->Top() + t->Height()};
    int compared = 0, differing = 0;
    // Every seventh pixel in both directions is enough: 69 x 43 = 2967 points at 480 x 300, before
    // the covered ones are left out.
    for (int32_t iy = 0; iy < shown.Height(); iy += 7)
        for (int32_t ix = 0; ix < shown.Width(); ix += 7) {
            // Converts a picture point to the screen: the view's corner is drawn at the paint
            // box's corner. With view.Left at 10, picture column 10 lies on the box's left edge.
            const POINT at{box.X + ix - view.Left, box.Y + iy - view.Top};
            // Points under the dialog show the dialog, and points outside the editor's rectangle
            // are not in the shot, so reading them would leave its rows.
            if (PtInRect(&dialog, at) || at.x < left || at.y < top || at.x >= left + w || at.y >= top + h)
                continue;
            const auto* s = static_cast<const uint8_t*>(shot.ScanLine(at.y - top)) + 3 * (at.x - left);
            const auto* p = static_cast<const uint8_t*>(shown.ScanLine(iy)) + 3 * ix;
            ++compared;
            differing += std::memcmp(s, p, 3) != 0;
        }
    // Guards against a pass with hardly any points compared, for example if the dialog covered the
    // picture or the view lay elsewhere.
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0) << "of " << compared << " points of the picture on the screen";
}

} // namespace
