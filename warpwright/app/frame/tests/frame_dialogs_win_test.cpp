// The application's and main frame's dialogs in-process: the About box's
// links, crop-resize through the canvas dialog, the saved preferences, and
// the registry value store against the real registry.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/calc_morph_thread_win.h"
#include "app/control_point_list.h"
#include "main_frame_fixture_win.h"
#include "controls/link_label_win.h"
#include "app/point_history.h"
#include "imagelib/raster_image.h"
#include "registry_value_store_win.h"
#include "app/warpwright_dialog_ids.h"
#include "app/warpwright_doc_win.h"
#include "warpwright_resource.h"
#include "testsupport/dialog_answer_win.h"
#include "app/warpwright_view_win.h"

namespace {

// Answers the modal dialogs of this title from inside their own loop, until
// the next is armed or the test ends.
std::unique_ptr<testsupport::DialogAnswer> g_answer;

// Arms the answer for the next dialog with this title. It has to be called before the command that
// opens the dialog, since that command does not return until the dialog has closed. The answer is
// a plain function pointer, so a lambda passed here cannot capture and hands its findings back
// through globals.
void ArmAnswer(const char* title, void (*answer)(HWND dialog))
{
    // Destroys the old answer before the new one is constructed. Assignment alone would construct
    // the new one first, and for a moment two would be waiting.
    g_answer.reset();
    g_answer = std::make_unique<testsupport::DialogAnswer>(title, answer);
}

// A dialog came and was answered, and went after its answer.
testing::AssertionResult Answered()
{
    // Checked before the count, because the recorded failure says more than a missing answer does.
    // An answer has to be armed at this point, as g_answer is dereferenced without a test.
    if (!g_answer->Failure().empty()) {
        return testing::AssertionFailure() << g_answer->Failure();
    }
    if (g_answer->Answered() == 0) {
        return testing::AssertionFailure() << "no dialog came";
    }
    return testing::AssertionSuccess();
}

// For a dialog that must not come: stops waiting for it.
void DisarmAnswer()
{
    g_answer.reset();
}

const char kCanvasTitle[] = "Adjust Morph Image(Render Image) Canvas and Size";

// Runs the frame's modal dialogs for real: a test arms an answer, sends the command, and looks at
// the frame's state and the morph image once the command has returned.
class FrameDialogs : public MainFrameFixture {
protected:
    void TearDown() override
    {
        // Disarmed first, so that no answer is still waiting for a dialog while the frame is being
        // destroyed.
        DisarmAnswer();
        MainFrameFixture::TearDown();
    }
    // Hides the base function of the same name and fixes the two pictures; the project they give
    // is 96 by 64 pixels, the size from which the tests below calculate.
    void StartProject() { MainFrameFixture::StartProject(Oracle("source.bmp"), Oracle("target.bmp")); }
};

// What the About box held while it was open.
bool g_aboutLinks = false;

TEST_F(FrameDialogs, TheAboutBoxHasItsTwoLinks)
{
    // Reset here so that a dialog which never came cannot leave a true value from before.
    g_aboutLinks = false;
    ArmAnswer("About Warpwright", [](HWND dialog) {
        // FromHandlePermanent finds just those windows that a CWnd object is attached to and makes
        // no temporary wrapper. A result that is not null therefore shows that the box's data
        // exchange has bound its CLinkLabel member to the control.
        auto* mail = dynamic_cast<CLinkLabel*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, IDC_SUPPORT_MAIL)));
        auto* web = dynamic_cast<CLinkLabel*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, IDC_WEB_LINK)));
        // Both prefixes are 7 characters long, so only the kind of link is compared and the
        // address itself may change.
        g_aboutLinks = mail && web && std::strncmp(mail->GetUrl(), "mailto:", 7) == 0 &&
                       std::strncmp(web->GetUrl(), "http://", 7) == 0;
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    FrameTestApp().OnAppAbout();
    EXPECT_TRUE(Answered());
    EXPECT_TRUE(g_aboutLinks);
}

// Margins alone, without a resize: the 96 by 64 image loses 10 + 6 columns and 4 + 8 rows and
// becomes 80 by 52.
TEST_F(FrameDialogs, CropResizeGivesTheCroppedSize)
{
    StartProject();
    // The answer posts IDOK instead of sending it, so the callback has returned before the dialog
    // handles the command and closes.
    ArmAnswer(kCanvasTitle, [](HWND dialog) {
        ::SetDlgItemInt(dialog, IDC_CANVAS_MARGIN_LEFT, 10, FALSE);
        ::SetDlgItemInt(dialog, IDC_CANVAS_MARGIN_RIGHT, 6, FALSE);
        ::SetDlgItemInt(dialog, IDC_CANVAS_MARGIN_TOP, 4, FALSE);
        ::SetDlgItemInt(dialog, IDC_CANVAS_MARGIN_BOTTOM, 8, FALSE);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    // SendMessage returns after the dialog has closed and the command has run, so the crop can be
    // checked at once without pumping messages.
    frame->SendMessage(WM_COMMAND, ID_CROP_RESIZE, 0);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(frame->state.cropLeft, 10);
    EXPECT_EQ(frame->state.cropRight, 6);
    EXPECT_EQ(frame->state.cropTop, 4);
    EXPECT_EQ(frame->state.cropBottom, 8);
    const CRasterImage* image = frame->GetMorphView()->GetDocument()->GetImage();
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 96u - 10 - 6);
    EXPECT_EQ(image->GetHeight(), 64u - 4 - 8);

    // The next frame keeps the crop.
    ASSERT_NO_FATAL_FAILURE(Render());
    // Fetched again instead of reusing the old pointer, as the render may have given the document
    // another image.
    image = frame->GetMorphView()->GetDocument()->GetImage();
    EXPECT_EQ(image->GetWidth(), 80u);
    EXPECT_EQ(image->GetHeight(), 52u);
}

// What the canvas dialog showed when it opened again.
struct CanvasFields {
    // The defaults are values the reopened dialog must not show, so a callback that never ran
    // fails the checks.
    bool resize = false;
    UINT width = 0;
    UINT height = 0;
};
CanvasFields g_canvasShown;

TEST_F(FrameDialogs, CropResizeWithAResizeGivesTheChosenSizeAndKeepsIt)
{
    StartProject();
    // CheckDlgButton changes the box without notifying the dialog. The BN_CLICKED command is
    // therefore sent by hand, and sent rather than posted, so that the dialog has reacted to the
    // box before the width and height are filled in.
    ArmAnswer(kCanvasTitle, [](HWND dialog) {
        ::CheckDlgButton(dialog, IDC_CANVAS_ENABLE_RESIZE, BST_CHECKED);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CANVAS_ENABLE_RESIZE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CANVAS_ENABLE_RESIZE)));
        ::SetDlgItemInt(dialog, IDC_CANVAS_WIDTH, 50, FALSE);
        ::SetDlgItemInt(dialog, IDC_CANVAS_HEIGHT, 40, FALSE);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_CROP_RESIZE, 0);
    ASSERT_TRUE(Answered());
    // No margins were entered, so the whole 96 by 64 picture is scaled to 50 by 40; the
    // proportions are not kept.
    EXPECT_EQ(frame->state.resizeEnabled, 1);
    EXPECT_EQ(frame->state.resizeWidth, 50);
    EXPECT_EQ(frame->state.resizeHeight, 40);
    const CRasterImage* image = frame->GetMorphView()->GetDocument()->GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 50u);
    EXPECT_EQ(image->GetHeight(), 40u);

    // The next frame is resized too.
    ASSERT_NO_FATAL_FAILURE(Render());
    image = frame->GetMorphView()->GetDocument()->GetImage();
    EXPECT_EQ(image->GetWidth(), 50u);
    EXPECT_EQ(image->GetHeight(), 40u);

    // Opened again, the dialog offers the resize size; Cancel keeps it all.
    g_canvasShown = CanvasFields{};
    ArmAnswer(kCanvasTitle, [](HWND dialog) {
        // Read inside the callback, because the controls no longer exist once the dialog has
        // closed.
        g_canvasShown.resize = ::IsDlgButtonChecked(dialog, IDC_CANVAS_ENABLE_RESIZE) == BST_CHECKED;
        g_canvasShown.width = ::GetDlgItemInt(dialog, IDC_CANVAS_WIDTH, nullptr, FALSE);
        g_canvasShown.height = ::GetDlgItemInt(dialog, IDC_CANVAS_HEIGHT, nullptr, FALSE);
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_CROP_RESIZE, 0);
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(g_canvasShown.resize);
    EXPECT_EQ(g_canvasShown.width, 50u);
    EXPECT_EQ(g_canvasShown.height, 40u);
    // IDCANCEL has to leave both the stored size and the image on display as they were.
    EXPECT_EQ(frame->state.resizeWidth, 50);
    EXPECT_EQ(frame->GetMorphView()->GetDocument()->GetImage()->GetWidth(), 50u);
}

// A selection of -1 clears the combo box, so no morph type is chosen. The command must then end
// without opening the dialog and leave the image alone.
TEST_F(FrameDialogs, CropResizeNeedsAMorphType)
{
    StartProject();
    ::SendMessageA(::GetDlgItem(frame->dialogBar.m_hWnd, IDC_MORPH_TYPE), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Armed although no dialog is expected: should one open, it is cancelled and counted, and the
    // test fails instead of hanging in the modal loop.
    ArmAnswer(kCanvasTitle, [](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    frame->SendMessage(WM_COMMAND, ID_CROP_RESIZE, 0);
    // Leaves time for a dialog that opens late to show itself before the count is read.
    PumpFor(200);
    // Read before DisarmAnswer, which destroys the object that holds the count.
    EXPECT_EQ(g_answer->Answered(), 0) << "no dialog";
    DisarmAnswer();
    EXPECT_EQ(frame->GetMorphView()->GetDocument()->GetImage()->GetWidth(), 96u);
}

// The morph image's pixels, row by row, red, green and blue.
std::vector<int> PixelsOf(const CRasterImage& image)
{
    // Copies the colours out, so that the result stays valid when a later render changes or
    // replaces the image. A 96 by 64 frame gives 96 * 64 * 3 = 18432 numbers.
    std::vector<int> pixels;
    for (unsigned y = 0; y < image.GetHeight(); ++y) {
        for (unsigned x = 0; x < image.GetWidth(); ++x) {
            const RGBQUAD c = image.GetPixelColor(static_cast<long>(x), static_cast<long>(y));
            pixels.insert(pixels.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
        }
    }
    return pixels;
}

// The answer shared by the cases below; it turns the 96 by 64 frame into one of 80 by 52.
void CropTenSixFourEight(HWND dialog)
{
    ::SetDlgItemInt(dialog, IDC_CANVAS_MARGIN_LEFT, 10, FALSE);
    ::SetDlgItemInt(dialog, IDC_CANVAS_MARGIN_RIGHT, 6, FALSE);
    ::SetDlgItemInt(dialog, IDC_CANVAS_MARGIN_TOP, 4, FALSE);
    ::SetDlgItemInt(dialog, IDC_CANVAS_MARGIN_BOTTOM, 8, FALSE);
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// Crop-resize while the frame at the new slider position is unfinished:
// its render cancelled earlier, or still running when the command comes.
// The crop must apply to the finished frame of the chosen morph type, the
// same image a full render with that crop gives.
TEST_F(FrameDialogs, CropResizeCropsTheFinishedFrameWhenItsRenderWasCutShort)
{
    // Each of the morph types 0, 1 and 2 is tried in both situations: first with the render
    // cancelled before the command, then with it started and left alone.
    const struct {
        int mode;
        bool cancelledBefore;
    } cases[] = {
        {0, true}, {1, true}, {2, true}, {0, false}, {1, false}, {2, false},
    };
    StartProject();
    // Points that move, so the warps too change with the position.
    AppendControlPoint(Doc(0)->GetPoints(), PackControlPoint(30, 20));
    AppendControlPoint(Doc(1)->GetPoints(), PackControlPoint(70, 40));
    AppendControlPoint(Doc(0)->GetPoints(), PackControlPoint(60, 50));
    AppendControlPoint(Doc(1)->GetPoints(), PackControlPoint(40, 30));
    FrameTestApp().settings.enableAutoPreview = 0;   // only the test renders
    HWND slider = ::GetDlgItem(frame->dialogBar.m_hWnd, IDC_FRAME_SLIDER);
    HWND type = ::GetDlgItem(frame->dialogBar.m_hWnd, IDC_MORPH_TYPE);
    // Swings between 0 and 100. The first case finishes a frame at 0 and asks for 100; the second
    // finishes one at 100 and asks for 0, and so on. The finished image and the requested one thus
    // belong to opposite ends of the morph, and one cannot pass for the other.
    int position = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.cancelledBefore ? ", cancelled" : ", running"));
        // A finished frame elsewhere, without a crop.
        frame->state.cropLeft = frame->state.cropRight = frame->state.cropTop = frame->state.cropBottom = 0;
        ::SendMessageA(type, CB_SETCURSEL, static_cast<WPARAM>(c.mode), 0);
        ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
        ASSERT_NO_FATAL_FAILURE(Render());
        // Kept as the stale image: it is what a crop would show if it ignored the unfinished
        // frame.
        const std::vector<int> before = PixelsOf(*Doc(2)->GetImage());
        ASSERT_EQ(before.size(), 96u * 64 * 3);

        // The frame at another position is asked for and cut short.
        position = position == 0 ? 100 : 0;
        ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
        // Cleared by hand so that the flag tells about the new frame and not about the one just
        // finished.
        frame->state.renderComplete = 0;
        frame->SendMessage(WM_COMMAND, IDC_PREVIEW, 0);
        // In the other cases the test goes straight on to the crop command, without waiting for
        // the worker started by the preview.
        if (c.cancelledBefore) {
            frame->worker->Cancel();
            ASSERT_TRUE(frame->worker->IsIdle());
            // Proves that the cancellation came in time. Had the frame been completed after all,
            // the case would no longer test an unfinished one.
            ASSERT_EQ(frame->state.renderComplete, 0);
        }
        ArmAnswer(kCanvasTitle, CropTenSixFourEight);
        frame->SendMessage(WM_COMMAND, ID_CROP_RESIZE, 0);
        ASSERT_TRUE(Answered());
        EXPECT_TRUE(FrameTestApp().boxes.empty());
        const CRasterImage* cropped = Doc(2)->GetImage();
        ASSERT_NE(cropped, nullptr);
        ASSERT_EQ(cropped->GetWidth(), 80u);
        ASSERT_EQ(cropped->GetHeight(), 52u);
        // Copied now, because the reference render below writes to the same document.
        const std::vector<int> shown = PixelsOf(*cropped);

        // The same frame rendered in full with the crop now set.
        ASSERT_NO_FATAL_FAILURE(Render());
        const std::vector<int> reference = PixelsOf(*Doc(2)->GetImage());
        // Compared as a plain bool, so a failure prints the message and not a list of pixel
        // values.
        EXPECT_TRUE(shown == reference) << "the crop was made from an unfinished image";
        // The earlier frame, cropped alike, differs: the case tells them apart.
        std::vector<int> beforeCropped;
        for (int y = 4; y < 64 - 8; ++y) {
            beforeCropped.insert(beforeCropped.end(), before.begin() + (y * 96 + 10) * 3,
                                 before.begin() + (y * 96 + 96 - 6) * 3);
        }
        EXPECT_FALSE(beforeCropped == reference);
    }
}

// Follows two preferences from the dialog to the settings in memory and on to the registry. Both
// start with values other than those chosen, 1 becoming 2 and 1 becoming 0, so a dialog that
// changes nothing fails.
TEST_F(FrameDialogs, PreferencesAreKeptAndSaved)
{
    FrameTestApp().settings.controlPointStyle = 1;
    FrameTestApp().settings.enableAutoPreview = 1;
    ArmAnswer("Preference", [](HWND dialog) {
        ::CheckRadioButton(dialog, IDC_PREF_POINT_CROSS, IDC_PREF_POINT_RECTANGLE, IDC_PREF_POINT_RECTANGLE);
        ::CheckDlgButton(dialog, IDC_PREF_AUTO_PREVIEW, BST_UNCHECKED);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_PREFERENCE, 0);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(FrameTestApp().settings.controlPointStyle, 2);
    EXPECT_EQ(FrameTestApp().settings.enableAutoPreview, 0);
    // A store of its own reads the values back from the registry, so the check does not rest on
    // what the application holds in memory.
    CRegistryValueStore store(FrameTestApp().settingsRoot);
    // Both variables start with values that differ from the expected 2 and 0; a read that leaves
    // them untouched is noticed.
    DWORD style = 0;
    DWORD preview = 1;
    EXPECT_EQ(store.ReadDword(FrameTestApp().settingsKey.c_str(), "ControlPointStyle", &style), 1);
    EXPECT_EQ(store.ReadDword(FrameTestApp().settingsKey.c_str(), "EnableAutoPreview", &preview), 1);
    EXPECT_EQ(style, 2u);
    EXPECT_EQ(preview, 0u);
    FrameTestApp().settings.enableAutoPreview = 1;
}

// ---- the registry value store on a key of its own

const char kStoreKey[] = "Software\\Corvalene\\WarpwrightStoreTest";

// Writes a value with exactly the given type and byte count, without going through the store. This
// allows data that WriteDword and WriteString would not produce. The key is created if it is
// missing and opened if it exists.
void SetRaw(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kStoreKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    ::RegCloseKey(key);
}

// Covers the store's reads against hand-made values, right and wrong in type or length, and then
// its writes. The key is deleted at both ends, so leftovers of an earlier run cannot make a
// missing value appear.
TEST(RegistryValueStore, ReadsWhatTheRegistryHolds)
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kStoreKey);
    const BYTE one[4] = {1, 0, 0, 0};
    // The same number 1 with its bytes in the opposite order; the read has to swap them, or it
    // would return 16777216.
    const BYTE bigOne[4] = {0, 0, 0, 1};
    SetRaw("dword", REG_DWORD, one, 4);
    SetRaw("big", REG_DWORD_BIG_ENDIAN, bigOne, 4);
    // Stores DWORD values of 0, 1, 2 and 3 bytes. The registry accepts them, but the store has to
    // refuse whatever is shorter than 4.
    for (DWORD size = 0; size < 4; ++size) {
        SetRaw(("short" + std::to_string(size)).c_str(), REG_DWORD, one, size);
    }
    SetRaw("binary", REG_BINARY, one, 4);
    // The 8 bytes are the 8 characters alone, so the reader has to end the string by the stored
    // size.
    SetRaw("text", REG_SZ, "proj.mor", 8);  // no terminator stored
    // Here the 7 bytes are 6 characters and the terminator. The text has to come back unexpanded,
    // and without the terminator counted in the string.
    SetRaw("expand", REG_EXPAND_SZ, "%TEMP%", 7);

    struct DwordRow {
        const char* name;
        int ok;
        DWORD value;
    } dwords[] = {
        {"dword", 1, 1}, {"big", 1, 1}, {"short0", 0, 0}, {"short1", 0, 0}, {"short2", 0, 0},
        {"short3", 0, 0}, {"binary", 0, 0}, {"text", 0, 0}, {"missing", 0, 0},
    };
    CRegistryValueStore store(HKEY_CURRENT_USER);
    for (const DwordRow& row : dwords) {
        SCOPED_TRACE(row.name);
        // A marker that no row stores: after a refused read it must still be there, which shows
        // that the output is written on success only.
        DWORD value = 77;
        EXPECT_EQ(store.ReadDword(kStoreKey, row.name, &value), row.ok);
        EXPECT_EQ(value, row.ok ? row.value : 77u);
    }
    std::string text;
    EXPECT_EQ(store.ReadString(kStoreKey, "text", &text), 1);
    EXPECT_EQ(text, "proj.mor");
    EXPECT_EQ(store.ReadString(kStoreKey, "expand", &text), 1);
    EXPECT_EQ(text, "%TEMP%");
    // A number is not turned into text, and in the next line a missing key is reported as a
    // failure like any other.
    EXPECT_EQ(store.ReadString(kStoreKey, "dword", &text), 0);
    EXPECT_EQ(store.ReadString("Software\\Corvalene\\NoSuchKey", "text", &text), 0);

    // Writes make the key and take the registry's types.
    EXPECT_EQ(store.WriteDword(kStoreKey, "written", 5), 1);
    EXPECT_EQ(store.WriteString(kStoreKey, "name", "Morph Project1"), 1);
    // Reads the raw type and size, because ReadDword and ReadString would not show how the values
    // were stored.
    CRegistryValueBuffer buffer;
    ASSERT_EQ(store.ReadValue(kStoreKey, "written", buffer), 1);
    EXPECT_EQ(buffer.Type(), static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(buffer.Size(), 4u);
    ASSERT_EQ(store.ReadValue(kStoreKey, "name", buffer), 1);
    EXPECT_EQ(buffer.Type(), static_cast<DWORD>(REG_SZ));
    // "Morph Project1" has 14 characters, and the terminator makes 15.
    EXPECT_EQ(buffer.Size(), 15u) << "the text with its terminator";
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kStoreKey);
}

} // namespace
