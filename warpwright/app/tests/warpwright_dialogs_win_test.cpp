// Warpwright's dialogs run modally under Wine from their own resources: a
// script clicks and types inside the dialog's loop, and a helper thread
// answers the file dialogs they open. The images were made by ImageMagick:
// two_halves_64x48.bmp (green over red) and blue_30x40.png.
#include "app/canvas_size_dlg_win.h"
#include "movie/movie_format.h"
#include "app/movie_options_dlg_win.h"
#include "app/movie_progress_dlg_win.h"
#include "app/new_project_dlg_win.h"
#include "app/preference_dlg_win.h"
#include "preview_file_dlg_win.h"
#include "app/warpwright_dialog_ids.h"

#include "filetypes/image_file_types.h"
#include "morph/morph_types.h"
#include "imagelib/raster_image.h"
#include "testsupport/own_dialog_win.h"
#include "testsupport/scratch.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <cstdio>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- the application: message boxes are recorded, not shown

class CDialogsTestApp : public CWinApp {
public:
    CDialogsTestApp() noexcept : CWinApp("WarpwrightDialogsTest") {}

    // The prompts in the order they came up. The list outlives each test, so a test that counts
    // boxes has to clear it first.
    std::vector<std::string> boxes;

    // Takes the place of the modal box: the caller gets IDOK at once, as if the user had
    // confirmed, and the script goes on without anyone to press a button. A null prompt is kept as
    // an empty text so that the box still counts.
    int DoMessageBox(LPCTSTR prompt, UINT, UINT) noexcept override
    {
        boxes.push_back(prompt != nullptr ? prompt : "");
        return IDOK;
    }
};

// The one application object, shared by the tests of this program.
CDialogsTestApp theApp;

// Starts the application on the first call and only hands it out afterwards. Each dialog test
// calls it before it builds a dialog, so the tests work in any order and also when run singly.
CDialogsTestApp& TestApp()
{
    static bool started = false;
    if (!started) {
        started = true;
        theApp.WinInit(::GetModuleHandleA(nullptr), const_cast<LPSTR>(""), SW_SHOWNORMAL);
    }
    return theApp;
}

// Gives the path of an image in the test data folder. The images are copied from there into
// temporary folders, and the dialogs work on the copies.
std::string DataFile(const char* name)
{
    return std::string(DIALOGS_TEST_DATA) + "\\" + name;
}

// Reads a control's text through the ANSI call. At most 511 characters come back, and the empty
// start value is what a control without text gives.
std::string ItemText(HWND dialog, int id)
{
    char text[512] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void SetItemText(HWND dialog, int id, const char* text)
{
    ::SetDlgItemTextA(dialog, id, text);
}

// Sends the notification a button press would give. The call returns only after the dialog has
// handled it, including the whole run of a file dialog opened by the handler, so whoever answers
// that dialog must be on its way before. No real click takes place: a check box does not change
// its state by this.
void Click(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Compares without regard to case, as Windows file names do. The paths must otherwise be spelt
// alike; nothing is resolved or normalised.
bool SamePath(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// ---- running a script inside a modal dialog

constexpr UINT_PTR kScriptTimer = 0x5C17;
// Differs from IDOK (1) and IDCANCEL (2), so the result of DoModal tells whether the script or the
// dialog itself ended the loop.
constexpr INT_PTR kLeftOpen = 99;   // the script ended with the dialog still open
// A timer procedure gets no pointer of the caller's, so the script reaches it through this
// variable. It holds one script: a second dialog must not be started while the first one's script
// still waits here.
std::function<void()> g_pendingScript;

// Timer procedure that runs the waiting script once. The timer is stopped first because it would
// fire again and again, also while the script itself pumps messages or sits in a file dialog's
// loop.
void CALLBACK RunPendingScript(HWND window, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(window, id);
    // The script is taken out before it runs, so a late timer message finds nothing to run. The
    // explicit reset is needed since a moved-from std::function need not be empty.
    std::function<void()> script = std::move(g_pendingScript);
    g_pendingScript = nullptr;
    if (script)
        script();
}

// The dialog with a script that runs once its loop is running; a dialog the
// script leaves open is ended with kLeftOpen, so a failed step cannot hang.
template <class Base>
class Scripted : public Base {
public:
    using Base::Base;
    // Set by the test before DoModal. It runs on the dialog's own thread, so it may touch the
    // controls and members directly. An ASSERT in it leaves only the script; the dialog is then
    // ended below and DoModal returns kLeftOpen.
    std::function<void(Scripted&)> script;

    // Lets the real dialog set itself up first, so the script finds filled controls, then starts
    // the timer. Running the script right here would be too early: the modal loop has not begun,
    // and the initial values would be all there is to see.
    BOOL OnInitDialog() noexcept override
    {
        const BOOL result = Base::OnInitDialog();
        // Capturing `this` is sound because the dialog object lives in the test's scope until
        // DoModal has returned.
        g_pendingScript = [this] {
            if (script)
                script(*this);
            // If the script has already ended the dialog, ContinueModal is false and the result is
            // left alone. Without this check an IDOK would be overwritten with kLeftOpen.
            if (this->m_hWnd != nullptr && this->ContinueModal())
                this->EndDialog(static_cast<int>(kLeftOpen));
        };
        ::SetTimer(this->m_hWnd, kScriptTimer, 1, &RunPendingScript);
        return result;
    }
};

// ---- answering a file dialog from another thread

// Finds this process's visible file dialog with the given title, types
// `name` into its name box and presses the open button; records what the
// type list shows selected.
class FileDialogAnswer {
public:
    // The thread starts looking at once, so the object is made just before the click that opens
    // the file dialog. That click blocks the dialog's thread, which is why the answer has to come
    // from another one.
    FileDialogAnswer(std::string title, std::string name)
        : title_(std::move(title)), name_(std::move(name)), thread_([this] { Run(); })
    {
    }
    // A std::thread that is still joinable when destroyed ends the program, so a script that
    // leaves early through an ASSERT has to join here.
    ~FileDialogAnswer() { Join(); }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    // Waits until the thread is through, after about ten seconds of pauses at the latest if no
    // dialog turns up. The result members are plain variables written by the thread; read them
    // only after this. A second call does nothing.
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    // Set when the dialog was located; it does not say that the typed name was accepted.
    bool found = false;
    // Stays empty when the type list has no selection.
    std::string selectedType;
    LRESULT typeCount = 0;

private:
    // Looks for the dialog up to 500 times with 20 ms between tries. When it never shows, `found`
    // stays false and the test reports it.
    void Run()
    {
        const DWORD pid = ::GetCurrentProcessId();
        for (int i = 0; i < 500; ++i) {
            HWND dialog = nullptr;
            // Passing the previous match back in makes the search go on behind it. All top-level
            // dialogs of this title are looked at, not just the first, since another process may
            // have one too.
            while ((dialog = ::FindWindowExA(nullptr, dialog, "#32770", title_.c_str())) != nullptr) {
                DWORD owner = 0;
                ::GetWindowThreadProcessId(dialog, &owner);
                // A dialog exists before it is shown; waiting for visibility gives it time to set
                // up its controls.
                if (owner == pid && ::IsWindowVisible(dialog)) {
                    Answer(dialog);
                    return;
                }
            }
            ::Sleep(20);
        }
    }
    // Reads the type list before pressing the button, as the dialog and its controls may be gone
    // afterwards.
    void Answer(HWND dialog)
    {
        found = true;
        HWND types = ::GetDlgItem(dialog, 0x470);   // cmb1, the file type list
        // CB_GETCURSEL gives -1 without a selection, which the check below catches.
        const LRESULT index = ::SendMessageA(types, CB_GETCURSEL, 0, 0);
        char text[256] = "";
        // The length is without the terminating zero, so it must be strictly less than the
        // buffer's size.
        if (index >= 0 && ::SendMessageA(types, CB_GETLBTEXTLEN, index, 0) < LRESULT(sizeof text))
            ::SendMessageA(types, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
        selectedType = text;
        typeCount = ::SendMessageA(types, CB_GETCOUNT, 0, 0);
        // The name box is cmb13 or edt1, by the dialog's version.
        // The dialog is a wide one: its messages carry UTF-16 texts.
        const std::wstring name = Utf8ToWide(name_);
        // The name is sent, so it is in place before the button message arrives. The button
        // message is posted instead: the helper need not wait while the dialog works on the file.
        for (int id : {0x47c, 0x480})
            ::SendMessageW(dialog, CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(name.c_str()));
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    std::string title_;
    std::string name_;
    // Must stay the last member. Members are initialised in the order of their declaration, and
    // the thread uses the title, the name and the result fields as soon as it starts.
    std::thread thread_;
};

// A folder holding copies of the test images and a file that only claims to
// be a PNG.
class ImageFolder {
public:
    // Works on copies in a folder of its own, so the test data is never what the dialogs have
    // open.
    ImageFolder() : folder_("dialog-images")
    {
        for (const char* name : {"two_halves_64x48.bmp", "blue_30x40.png"})
            std::filesystem::copy_file(DataFile(name), folder_ / name);
        // The stream is a temporary: it is closed at the end of this statement, so the text is on
        // disk before a dialog reads the file.
        std::ofstream(folder_ / "broken.png", std::ios::binary) << "not an image at all";
    }
    // Only joins the names; the file need not exist. The new project test uses this for a name
    // without its extension.
    std::string Path(const char* name) const { return (folder_ / name).string(); }

private:
    testsupport::TempFolder folder_;
};

// ---- new project

TEST(NewProjectDialog, OkWaitsForTwoImagesThatLoad)
{
    TestApp();
    TestApp().boxes.clear();
    const ImageFolder images;
    const std::string source = images.Path("two_halves_64x48.bmp");
    const std::string target = images.Path("blue_30x40.png");

    Scripted<CNewProjectDlg> dialog;
    // Carried out of the script, because the helper object lives only in the block that opens the
    // file dialog.
    std::string sourceType;
    LRESULT typeCount = 0;
    dialog.script = [&](Scripted<CNewProjectDlg>& dlg) {
        const HWND hDlg = dlg.m_hWnd;
        {
            // Typed without its extension: the dialog adds "bmp".
            FileDialogAnswer answer("Select  Source Image", images.Path("two_halves_64x48"));
            // Returns when the file dialog has closed, so the checks that follow see the finished
            // choice.
            Click(hDlg, IDC_NEWPROJ_SELECT_SOURCE);
            answer.Join();
            // On failure this leaves the script only, and the dialog is closed with kLeftOpen,
            // which then fails the check on DoModal too.
            ASSERT_TRUE(answer.found) << "no dialog titled \"Select  Source Image\"";
            sourceType = answer.selectedType;
            typeCount = answer.typeCount;
        }
        EXPECT_EQ(dlg.sourceChosen, 1);
        EXPECT_TRUE(SamePath(ItemText(hDlg, IDC_NEWPROJ_SOURCE_PATH), source)) << ItemText(hDlg, 1005);
        EXPECT_EQ(ItemText(hDlg, IDC_NEWPROJ_SOURCE_WIDTH), "64p");
        EXPECT_EQ(ItemText(hDlg, IDC_NEWPROJ_SOURCE_HEIGHT), "48p");

        // Only the source is chosen so far. OK must be refused, and the dialog has to stay usable
        // for the steps below.
        Click(hDlg, IDOK);
        EXPECT_TRUE(dlg.ContinueModal()) << "OK closed the dialog with one image chosen";

        {
            FileDialogAnswer answer("Select  Target Image", images.Path("broken.png"));
            Click(hDlg, IDC_NEWPROJ_SELECT_TARGET);
            answer.Join();
            ASSERT_TRUE(answer.found) << "no dialog titled \"Select  Target Image\"";
        }
        // A file that does not load must leave the target side untouched: no flag, no picture, no
        // path and no sizes, so that OK still finds it missing.
        EXPECT_EQ(dlg.targetChosen, 0);
        // It says so, naming the file.
        ASSERT_EQ(TestApp().boxes.size(), 1u) << "a file that is no image was dropped without a word";
        // The ASSERT on the count comes first, because indexing an empty list would be undefined.
        EXPECT_NE(TestApp().boxes[0].find("broken.png"), std::string::npos) << TestApp().boxes[0];
        EXPECT_NE(TestApp().boxes[0].find("not an image"), std::string::npos) << TestApp().boxes[0];
        EXPECT_EQ(dlg.targetPreview.GetPicture(), nullptr);
        EXPECT_EQ(ItemText(hDlg, IDC_NEWPROJ_TARGET_PATH), "");
        EXPECT_EQ(ItemText(hDlg, IDC_NEWPROJ_TARGET_WIDTH), "");
        EXPECT_EQ(ItemText(hDlg, IDC_NEWPROJ_TARGET_HEIGHT), "");
        Click(hDlg, IDOK);
        EXPECT_TRUE(dlg.ContinueModal()) << "OK closed the dialog with a target that does not load";

        {
            FileDialogAnswer answer("Select  Target Image", target);
            Click(hDlg, IDC_NEWPROJ_SELECT_TARGET);
            answer.Join();
            ASSERT_TRUE(answer.found);
        }
        // The second attempt, after the failed one, must succeed in the same dialog.
        EXPECT_EQ(dlg.targetChosen, 1);
        EXPECT_EQ(ItemText(hDlg, IDC_NEWPROJ_TARGET_WIDTH), "30p");
        EXPECT_EQ(ItemText(hDlg, IDC_NEWPROJ_TARGET_HEIGHT), "40p");
        Click(hDlg, IDOK);
        // The window still exists while the script runs; what shows that OK was accepted is that
        // the modal loop is told to stop.
        EXPECT_FALSE(dlg.ContinueModal()) << "OK did not close the dialog with both images chosen";
        EXPECT_EQ(TestApp().boxes.size(), 1u) << "images that load are chosen without a message";
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The type selected at the start is the row that covers the image formats together.
    EXPECT_EQ(sourceType, "Supported files");
    EXPECT_EQ(typeCount, 11);   // the open filter: every row, WMF and EMF included
    // The expected path ends in ".bmp" although the name was typed without it, so this also shows
    // that the stored path is the completed one.
    EXPECT_TRUE(SamePath(std::string(dialog.sourcePath), source)) << dialog.sourcePath;
    EXPECT_TRUE(SamePath(std::string(dialog.targetPath), target)) << dialog.targetPath;
}

// Images named in Latin-1 and Chinese with spaces, in such a folder below a
// hidden one, are chosen, previewed and shown by their whole names.
TEST(NewProjectDialog, ImagesNamedOutsideAsciiBelowAHiddenFolderAreChosen)
{
    TestApp();
    TestApp().boxes.clear();
    testsupport::TempFolder root("new-project-names");
    const std::filesystem::path folder =
        root.Path() / ".hidden dir" / std::filesystem::u8path("\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87");
    // Makes the hidden folder and the one below it in a single call.
    std::filesystem::create_directories(folder);
    // The names are given as UTF-8 bytes, so they do not depend on the encoding of the source
    // text. Mind that a hex escape takes in all hex digits that follow it; the space after \xA9 is
    // what ends this one.
    const std::filesystem::path source = folder / std::filesystem::u8path("caf\xC3\xA9 1.bmp");
    const std::filesystem::path target = folder / std::filesystem::u8path("\xE5\x9B\xBE\xE7\x89\x87.png");
    std::filesystem::copy_file(DataFile("two_halves_64x48.bmp"), source);
    std::filesystem::copy_file(DataFile("blue_30x40.png"), target);
    // Reads the text as UTF-16, so that the comparison of names does not hang on the ANSI code
    // page.
    auto wideText = [](HWND dialog, int id) {
        wchar_t text[512] = L"";
        ::GetDlgItemTextW(dialog, id, text, 512);
        return std::wstring(text);
    };

    Scripted<CNewProjectDlg> dialog;
    dialog.script = [&](Scripted<CNewProjectDlg>& dlg) {
        const HWND hDlg = dlg.m_hWnd;
        // Source and target go through the same steps; each row holds what differs between the two
        // sides.
        const struct {
            int button;
            const char* title;
            const std::filesystem::path& path;
            int pathBox, widthBox;
            const char* width;
        } sides[] = {
            {IDC_NEWPROJ_SELECT_SOURCE, "Select  Source Image", source, IDC_NEWPROJ_SOURCE_PATH,
             IDC_NEWPROJ_SOURCE_WIDTH, "64p"},
            {IDC_NEWPROJ_SELECT_TARGET, "Select  Target Image", target, IDC_NEWPROJ_TARGET_PATH,
             IDC_NEWPROJ_TARGET_WIDTH, "30p"},
        };
        for (const auto& side : sides) {
            SCOPED_TRACE(side.title);
            // The name travels as UTF-8 and is widened by the helper before it is typed.
            FileDialogAnswer answer(side.title, side.path.u8string());
            Click(hDlg, side.button);
            answer.Join();
            ASSERT_TRUE(answer.found);
            // Compares whole paths without regard to case; a character replaced by a question mark
            // on the way would show up here.
            EXPECT_EQ(lstrcmpiW(wideText(hDlg, side.pathBox).c_str(), side.path.wstring().c_str()), 0)
                << "the path box shows another name";
            EXPECT_EQ(ItemText(hDlg, side.widthBox), side.width);
        }
        // The streamed text is evaluated only when the check fails, and then there is at least one
        // box to index.
        EXPECT_TRUE(TestApp().boxes.empty()) << TestApp().boxes[0];
        Click(hDlg, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The members are read after the window is gone: they have to keep the choice for the caller.
    EXPECT_EQ(dialog.sourceChosen, 1);
    EXPECT_EQ(dialog.targetChosen, 1);
    // The stored path is taken as UTF-8. Widening it again must give the name of the file on disk.
    EXPECT_EQ(lstrcmpiW(Utf8ToWide(std::string(dialog.sourcePath)).c_str(), source.wstring().c_str()), 0)
        << dialog.sourcePath;
    EXPECT_EQ(lstrcmpiW(Utf8ToWide(std::string(dialog.targetPath)).c_str(), target.wstring().c_str()), 0)
        << dialog.targetPath;
}

// The file dialog is cancelled by a thread of this test, as FileDialogAnswer can only type a name
// and confirm. The new project dialog must then look as it did before the click.
TEST(NewProjectDialog, CancelledFileDialogChangesNothing)
{
    TestApp();
    Scripted<CNewProjectDlg> dialog;
    dialog.script = [&](Scripted<CNewProjectDlg>& dlg) {
        // Lets the thread stop early when the click returns without the dialog having been found.
        std::atomic<bool> done{false};
        // Cancels the file dialog once it shows.
        std::thread cancel([&] {
            const DWORD pid = ::GetCurrentProcessId();
            for (int i = 0; i < 500 && !done; ++i) {
                HWND found = ::FindWindowExA(nullptr, nullptr, "#32770", "Select  Source Image");
                DWORD owner = 0;
                // The comma fetches the window's process first and then compares it, so a dialog
                // of another process is left alone. The null check has to come before both.
                if (found != nullptr && (::GetWindowThreadProcessId(found, &owner), owner == pid) &&
                    ::IsWindowVisible(found)) {
                    ::PostMessageA(found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                    return;
                }
                ::Sleep(20);
            }
        });
        Click(dlg.m_hWnd, IDC_NEWPROJ_SELECT_SOURCE);
        // Must be set before the join; otherwise a thread that found nothing would go on looking
        // for the rest of its ten seconds.
        done = true;
        cancel.join();
        EXPECT_EQ(dlg.sourceChosen, 0);
        EXPECT_EQ(ItemText(dlg.m_hWnd, IDC_NEWPROJ_SOURCE_PATH), "");
        // Ends the dialog with a result of its own. Had the script stopped earlier, DoModal would
        // give kLeftOpen instead.
        dlg.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// ---- canvas and size

// A buffer in the engine's format, every pixel grey (unused byte, red,
// green, blue).
std::vector<BYTE> GreyBuffer(int width, int height)
{
    // The cast comes first, so the product is formed as size_t and not as int. All bytes, the
    // unused one included, get 0x80, a grey that cannot be taken for the magenta of the margins.
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * kMorphBytesPerPixel, 0x80);
    return pixels;
}

// Tells whether a pixel has the colour that marks a margin. GetPixelColor counts rows from the
// bottom, the tests from the top: in an image 40 high, row 0 from the top is row 39.
bool IsMagenta(const CRasterImage& image, int x, int yFromTop)
{
    const RGBQUAD c = image.GetPixelColor(x, static_cast<long>(image.GetHeight()) - 1 - yFromTop);
    return c.rgbRed == 0xFF && c.rgbGreen == 0 && c.rgbBlue == 0xFF;
}

// Each row spoils one value, or one pair of margins, and expects exactly one message, the dialog
// still open and the focus in the field to be corrected.
TEST(CanvasSizeDialog, BadValuesGiveTheValidationMessageAndKeepTheDialogOpen)
{
    TestApp();
    // The margin rows depend on these sizes: 40 + 30 = 70 and 10 + 10 = 20 leave nothing, and the
    // sums must be less than the side. Both numbers also appear in the messages.
    constexpr int kW = 70, kH = 20;
    const std::vector<BYTE> buffer = GreyBuffer(kW, kH);
    const struct {
        const char* label;
        bool resize;
        int field;
        const char* value;
        int secondField;   // 0: none
        const char* secondValue;
        const char* message;
        // For a pair of margins this is the first of the two fields.
        int focused;
    } rows[] = {
        {"top above 1000", false, IDC_CANVAS_MARGIN_TOP, "1001", 0, nullptr,
         "Please enter an integer between 0 and 1000.", IDC_CANVAS_MARGIN_TOP},
        {"empty left", false, IDC_CANVAS_MARGIN_LEFT, "", 0, nullptr, "Please enter an integer.",
         IDC_CANVAS_MARGIN_LEFT},
        {"output width 0", true, IDC_CANVAS_WIDTH, "0", 0, nullptr, "Please enter an integer between 1 and 5000.",
         IDC_CANVAS_WIDTH},
        {"output height above 5000", true, IDC_CANVAS_HEIGHT, "5001", 0, nullptr,
         "Please enter an integer between 1 and 5000.", IDC_CANVAS_HEIGHT},
        {"left and right take the whole width", false, IDC_CANVAS_MARGIN_LEFT, "40", IDC_CANVAS_MARGIN_RIGHT, "30",
         "The margins leave no image. Left and right together must be less than 70, top and bottom together "
         "less than 20.",
         IDC_CANVAS_MARGIN_LEFT},
        {"top and bottom take the whole height", false, IDC_CANVAS_MARGIN_TOP, "10", IDC_CANVAS_MARGIN_BOTTOM, "10",
         "The margins leave no image. Left and right together must be less than 70, top and bottom together "
         "less than 20.",
         IDC_CANVAS_MARGIN_TOP},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TestApp().boxes.clear();
        Scripted<CCanvasSizeDlg> dialog(nullptr, 0, 0, 0, 0, buffer.data(), kW, kH);
        // The output size is given valid values, so with resizing on only the field of the row can
        // be at fault.
        dialog.resizeEnabled = row.resize ? 1 : 0;
        dialog.outputWidth = 100;
        dialog.outputHeight = 50;
        bool stayedOpen = false;
        int focused = 0;
        dialog.script = [&](Scripted<CCanvasSizeDlg>& dlg) {
            SetItemText(dlg.m_hWnd, row.field, row.value);
            // Zero marks a row with one field; the second value is null then and must not be used.
            if (row.secondField != 0)
                SetItemText(dlg.m_hWnd, row.secondField, row.secondValue);
            Click(dlg.m_hWnd, IDOK);
            stayedOpen = dlg.ContinueModal() != FALSE;
            // Read inside the script: once the dialog is destroyed the focus is elsewhere.
            focused = ::GetDlgCtrlID(::GetFocus());
        };
        // The refused OK leaves the loop running, so it is the script wrapper that closes the
        // dialog.
        EXPECT_EQ(dialog.DoModal(), kLeftOpen);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(TestApp().boxes.size(), 1u);
        EXPECT_EQ(TestApp().boxes[0], row.message);
        EXPECT_EQ(focused, row.focused);
    }
}

// Four different margins are used, so that two sides mixed up anywhere between the constructor,
// the spins, the edits and the preview would be noticed.
TEST(CanvasSizeDialog, StartShowsTheMarginsTheCroppedSizeAndTheMagentaPreview)
{
    TestApp();
    constexpr int kW = 60, kH = 40;
    const std::vector<BYTE> buffer = GreyBuffer(kW, kH);
    // Left 3, right 2, top 1, bottom 4, as the main frame passes them.
    Scripted<CCanvasSizeDlg> dialog(nullptr, 3, 2, 1, 4, buffer.data(), kW, kH);
    dialog.script = [&](Scripted<CCanvasSizeDlg>& dlg) {
        const HWND hDlg = dlg.m_hWnd;
        const struct {
            const char* label;
            CSpinButtonCtrl& spin;
            int edit;
            int position;
        } spins[] = {
            {"top", dlg.spinTop, IDC_CANVAS_MARGIN_TOP, 1},
            {"right", dlg.spinRight, IDC_CANVAS_MARGIN_RIGHT, 2},
            {"left", dlg.spinLeft, IDC_CANVAS_MARGIN_LEFT, 3},
            {"bottom", dlg.spinBottom, IDC_CANVAS_MARGIN_BOTTOM, 4},
        };
        for (const auto& entry : spins) {
            SCOPED_TRACE(entry.label);
            // Start values that differ from the expected lower limit, so the 0 must really come
            // from the control.
            int lower = -1, upper = -1;
            entry.spin.GetRange(lower, upper);
            EXPECT_EQ(lower, 0);
            EXPECT_EQ(upper, 1000);
            EXPECT_EQ(entry.spin.GetBase(), 10u);
            EXPECT_EQ(entry.spin.GetPos(), entry.position);
            EXPECT_EQ(ItemText(hDlg, entry.edit), std::to_string(entry.position));
            // Each spin drives the edit of its own margin.
            EXPECT_EQ(entry.spin.GetBuddy()->m_hWnd, ::GetDlgItem(hDlg, entry.edit));
        }
        // Resizing is off: the disabled edits show the cropped size.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CANVAS_WIDTH)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CANVAS_HEIGHT)));
        // The margins are taken off each side: 60 - 3 - 2 = 55 and 40 - 1 - 4 = 35.
        EXPECT_EQ(ItemText(hDlg, IDC_CANVAS_WIDTH), "55");
        EXPECT_EQ(ItemText(hDlg, IDC_CANVAS_HEIGHT), "35");
        EXPECT_EQ(ItemText(hDlg, IDC_CANVAS_ENABLE_RESIZE), "Enable &Resize");

        // The preview keeps the full size of the image; the margins are painted over it, not cut
        // away.
        const CRasterImage* preview = dlg.preview.GetPicture();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetWidth(), static_cast<DWORD>(kW));
        EXPECT_EQ(preview->GetHeight(), static_cast<DWORD>(kH));
        // Each margin is tested on both sides of its edge. Left 3 covers columns 0 to 2, right 2
        // covers 58 and 59, top 1 covers row 0, and bottom 4 covers rows 36 to 39.
        EXPECT_TRUE(IsMagenta(*preview, 2, 20));    // left margin
        EXPECT_FALSE(IsMagenta(*preview, 3, 20));
        EXPECT_TRUE(IsMagenta(*preview, 58, 20));   // right margin
        EXPECT_FALSE(IsMagenta(*preview, 57, 20));
        EXPECT_TRUE(IsMagenta(*preview, 30, 0));    // top margin
        EXPECT_FALSE(IsMagenta(*preview, 30, 1));
        EXPECT_TRUE(IsMagenta(*preview, 30, 36));   // bottom margin
        EXPECT_FALSE(IsMagenta(*preview, 30, 35));
        dlg.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// While the user types, a field may be empty or out of range for a moment. The periodic update
// must then keep the last good value without a message and without writing into the field.
TEST(CanvasSizeDialog, TimerFollowsTheMarginsWithoutValidating)
{
    TestApp();
    TestApp().boxes.clear();
    constexpr int kW = 60, kH = 40;
    const std::vector<BYTE> buffer = GreyBuffer(kW, kH);
    Scripted<CCanvasSizeDlg> dialog(nullptr, 0, 0, 0, 0, buffer.data(), kW, kH);
    dialog.script = [&](Scripted<CCanvasSizeDlg>& dlg) {
        // The first two updates are forced by sending the timer message, so they need no waiting;
        // the last one comes from the real timer.
        const HWND hDlg = dlg.m_hWnd;
        // A new top margin, and a right margin halfway through being typed.
        SetItemText(hDlg, IDC_CANVAS_MARGIN_TOP, "5");
        SetItemText(hDlg, IDC_CANVAS_MARGIN_RIGHT, "");
        ::SendMessageA(hDlg, WM_TIMER, 100, 0);
        EXPECT_TRUE(TestApp().boxes.empty()) << TestApp().boxes.front();
        const CRasterImage* preview = dlg.preview.GetPicture();
        ASSERT_NE(preview, nullptr);
        // Top 5 covers rows 0 to 4, and the height shown below becomes 40 - 5 = 35.
        EXPECT_TRUE(IsMagenta(*preview, 30, 4));
        EXPECT_FALSE(IsMagenta(*preview, 30, 5));
        EXPECT_FALSE(IsMagenta(*preview, 59, 20));   // the empty field counts as before
        EXPECT_EQ(ItemText(hDlg, IDC_CANVAS_HEIGHT), "35");
        EXPECT_EQ(ItemText(hDlg, IDC_CANVAS_MARGIN_RIGHT), "");   // left as typed
        // Out of range is ignored too, until OK.
        SetItemText(hDlg, IDC_CANVAS_MARGIN_LEFT, "4000");
        ::SendMessageA(hDlg, WM_TIMER, 100, 0);
        EXPECT_TRUE(TestApp().boxes.empty());
        // Neither the empty right margin nor the 4000 on the left counts, so the full width of 60
        // stays.
        EXPECT_EQ(ItemText(hDlg, IDC_CANVAS_WIDTH), "60");

        // The dialog's own timer takes up a change as well.
        SetItemText(hDlg, IDC_CANVAS_MARGIN_TOP, "8");
        // The unsigned difference stays right when the tick counter wraps round. Ten seconds is
        // the limit before the check after the loop fails.
        const DWORD start = ::GetTickCount();
        // The picture is asked for anew in each round, since an update may replace it.
        while (!IsMagenta(*dlg.preview.GetPicture(), 30, 7) && ::GetTickCount() - start < 10000) {
            MSG msg;
            // The script runs inside a timer procedure, so the dialog's own loop stands still. Its
            // timer messages arrive only if they are fetched and dispatched here.
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::Sleep(10);
        }
        EXPECT_TRUE(IsMagenta(*dlg.preview.GetPicture(), 30, 7)) << "the timer never showed the new margin";
        EXPECT_TRUE(TestApp().boxes.empty());
        dlg.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Covers both meanings of the output size: worked out from the margins while resizing is off,
// typed by the user when it is on.
TEST(CanvasSizeDialog, ValuesComeBackAfterOk)
{
    TestApp();
    constexpr int kW = 60, kH = 40;
    const std::vector<BYTE> buffer = GreyBuffer(kW, kH);
    const struct {
        const char* label;
        bool resize;
        // With resizing off the margins give 60 - 7 - 5 = 48 and 40 - 6 - 3 = 31.
        int outputWidth, outputHeight;
    } rows[] = {
        {"cropped size while resize is off", false, 48, 31},
        {"own size with resize on", true, 300, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TestApp().boxes.clear();
        Scripted<CCanvasSizeDlg> dialog(nullptr, 0, 0, 0, 0, buffer.data(), kW, kH);
        // Stays false in the row without resizing, which is what the check after DoModal expects
        // there.
        bool editsEnabled = false;
        dialog.script = [&](Scripted<CCanvasSizeDlg>& dlg) {
            const HWND hDlg = dlg.m_hWnd;
            SetItemText(hDlg, IDC_CANVAS_MARGIN_LEFT, "7");
            SetItemText(hDlg, IDC_CANVAS_MARGIN_RIGHT, "5");
            SetItemText(hDlg, IDC_CANVAS_MARGIN_TOP, "6");
            SetItemText(hDlg, IDC_CANVAS_MARGIN_BOTTOM, "3");
            if (row.resize) {
                ::CheckDlgButton(hDlg, IDC_CANVAS_ENABLE_RESIZE, BST_CHECKED);
                // Setting the check mark sends no notification, and Click does not change the
                // mark, so it takes both to act like a user.
                Click(hDlg, IDC_CANVAS_ENABLE_RESIZE);
                editsEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CANVAS_WIDTH)) &&
                               ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CANVAS_HEIGHT));
                SetItemText(hDlg, IDC_CANVAS_WIDTH, "300");
                SetItemText(hDlg, IDC_CANVAS_HEIGHT, "200");
            }
            Click(hDlg, IDOK);
        };
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(TestApp().boxes.empty());
        EXPECT_EQ(editsEnabled, row.resize);
        EXPECT_EQ(dialog.marginLeft, 7);
        EXPECT_EQ(dialog.marginRight, 5);
        EXPECT_EQ(dialog.marginTop, 6);
        EXPECT_EQ(dialog.marginBottom, 3);
        // The flag is an int that must come back as exactly 0 or 1.
        EXPECT_EQ(dialog.resizeEnabled, row.resize ? 1 : 0);
        EXPECT_EQ(dialog.outputWidth, row.outputWidth);
        EXPECT_EQ(dialog.outputHeight, row.outputHeight);
    }
}

// ---- preference

TEST(PreferenceDialog, ValuesGoInAndComeBack)
{
    TestApp();
    // The styles are 0 for the cross, 1 for the circle and 2 for the rectangle, in the order of
    // the radio buttons. The last row picks what was already set, which must also survive OK.
    const struct {
        const char* label;
        int style, autoPreview;   // what the main frame sets
        int shownButton;          // the radio button checked at start
        int clickedButton;        // what the user picks
        int newStyle;
        bool checkAutoPreview;
    } rows[] = {
        {"circle to cross, preview switched on", 1, 0, IDC_PREF_POINT_CIRCLE, IDC_PREF_POINT_CROSS, 0, true},
        {"cross to rectangle, preview switched off", 0, 1, IDC_PREF_POINT_CROSS, IDC_PREF_POINT_RECTANGLE, 2, false},
        {"rectangle kept", 2, 1, IDC_PREF_POINT_RECTANGLE, IDC_PREF_POINT_RECTANGLE, 2, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Scripted<CPreferenceDlg> dialog;
        // The caller sets the members before DoModal and reads them back from the same object
        // after OK.
        dialog.controlPointStyle = row.style;
        dialog.autoPreview = row.autoPreview;
        int shownButton = 0;
        bool shownAutoPreview = false;
        bool movingHidden = false;
        dialog.script = [&](Scripted<CPreferenceDlg>& dlg) {
            const HWND hDlg = dlg.m_hWnd;
            // Relies on the three buttons having consecutive ids from cross to rectangle. If more
            // than one were checked, the last would win.
            for (int id = IDC_PREF_POINT_CROSS; id <= IDC_PREF_POINT_RECTANGLE; ++id) {
                if (::IsDlgButtonChecked(hDlg, id) == BST_CHECKED)
                    shownButton = id;
            }
            shownAutoPreview = ::IsDlgButtonChecked(hDlg, IDC_PREF_AUTO_PREVIEW) == BST_CHECKED;
            movingHidden = !::IsWindowVisible(::GetDlgItem(hDlg, IDC_PREF_MORPH_POINT_MOVING));
            ::CheckRadioButton(hDlg, IDC_PREF_POINT_CROSS, IDC_PREF_POINT_RECTANGLE, row.clickedButton);
            ::CheckDlgButton(hDlg, IDC_PREF_AUTO_PREVIEW, row.checkAutoPreview ? BST_CHECKED : BST_UNCHECKED);
            Click(hDlg, IDOK);
        };
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shownButton, row.shownButton);
        EXPECT_EQ(shownAutoPreview, row.autoPreview == 1);
        EXPECT_TRUE(movingHidden);
        EXPECT_EQ(dialog.controlPointStyle, row.newStyle);
        // The members are compared as 0 and 1, the values the caller passes in.
        EXPECT_EQ(dialog.autoPreview, row.checkAutoPreview ? 1 : 0);
    }
}

// ---- the image-open dialog's preview

// Records what the pane shows after each selection and folder change.
class CRecordingPreviewFileDlg : public CPreviewFileDlg {
public:
    using CPreviewFileDlg::CPreviewFileDlg;

    struct Shown {
        std::string path, width, height;
        DWORD imageWidth = 0;
        COLORREF upper = 0, lower = 0;   // preview pixels above and below its centre
        // Both kinds of notification draw from one counter. That is what lets entries of the two
        // lists be put in order against each other.
        int order = 0;                   // of the notifications, from 1
    };
    // Filled on the thread that runs the dialog. The helper thread must not look at the lists; the
    // test reads them after the dialog and the thread have ended.
    std::vector<Shown> selections;
    std::vector<Shown> folderChanges;
    // The helper thread waits on these two counts, hence atomic.
    std::atomic<int> selectionCount{0};
    std::atomic<int> folderChangeCount{0};

    // The base class updates the pane first, so that what is recorded is the result of the
    // selection. The count is raised last, when the entry is complete.
    void OnFileNameChange() noexcept override
    {
        CPreviewFileDlg::OnFileNameChange();
        selections.push_back(Read());
        ++selectionCount;
    }
    // Same order as for a selection: update, record, then count.
    void OnFolderChange() noexcept override
    {
        CPreviewFileDlg::OnFolderChange();
        folderChanges.push_back(Read());
        ++folderChangeCount;
    }

private:
    int notifications = 0;

    // Takes down the texts, the picture's width and two pixels of the pane as it stands at this
    // moment.
    Shown Read()
    {
        Shown shown;
        shown.order = ++notifications;
        shown.path = ItemText(m_hWnd, IDC_PREVIEWFILE_PATH);
        shown.width = ItemText(m_hWnd, IDC_PREVIEWFILE_WIDTH);
        shown.height = ItemText(m_hWnd, IDC_PREVIEWFILE_HEIGHT);
        shown.imageWidth = preview.GetWidth();
        // A notification may come when the preview control has no window; the pixels then keep
        // their start value of 0.
        if (preview.m_hWnd != nullptr) {
            // What the control shows, painted into a memory bitmap.
            CRect client;
            preview.GetClientRect(&client);
            HDC screen = ::GetDC(nullptr);
            HDC memory = ::CreateCompatibleDC(screen);
            HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            // Painting into a memory bitmap gives the control's own drawing, whether or not
            // another window covers it on screen.
            preview.Paint(CDC::FromHandle(memory));
            // Ten pixels from the centre lie well inside an image 48 high that is drawn centred at
            // its own size, so one point falls in the upper half and one in the lower. The pixels
            // must be read before the bitmap is taken out of the memory context.
            shown.upper = ::GetPixel(memory, client.Width() / 2, client.Height() / 2 - 10);
            shown.lower = ::GetPixel(memory, client.Width() / 2, client.Height() / 2 + 10);
            ::SelectObject(memory, old);
            ::DeleteObject(bitmap);
            ::DeleteDC(memory);
            ::ReleaseDC(nullptr, screen);
        }
        return shown;
    }
};

// A second thread plays the user, as DoModal blocks this one: it selects the only file, goes to an
// empty folder and cancels. What the pane showed is checked afterwards from the recordings.
TEST(PreviewFileDialog, SelectingAFileFillsThePreviewAndAnotherFolderEmptiesIt)
{
    TestApp();
    testsupport::TempFolder only("preview-one-image");
    // The folder holds one file only, so item 0 of the list is that file.
    std::filesystem::copy_file(DataFile("two_halves_64x48.bmp"), only / "two_halves_64x48.bmp");
    testsupport::TempFolder other("preview-other-folder");
    const std::string file = (only / "two_halves_64x48.bmp").string();
    const std::string otherFolder = other.Path().string();
    const std::string folder = only.Path().string();

    const std::string filter = ImageFileFilter(true);
    CRecordingPreviewFileDlg dialog(TRUE, "bmp", nullptr, OFN_HIDEREADONLY, filter.c_str());
    // The structure stores just the pointer, so `folder` has to live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    // Written by the helper thread and read after it has been joined.
    bool titled = false;
    std::thread user([&] {
        const DWORD pid = ::GetCurrentProcessId();
        HWND found = nullptr;
        for (int i = 0; i < 500 && found == nullptr; ++i) {
            HWND candidate = ::FindWindowExA(nullptr, nullptr, "#32770", "Choose Image");
            DWORD owner = 0;
            // Asks for the owning process inside the condition, so that a dialog of the same title
            // from another program is not taken.
            if (candidate != nullptr && (::GetWindowThreadProcessId(candidate, &owner), owner == pid) &&
                ::IsWindowVisible(candidate))
                found = candidate;
            else
                ::Sleep(20);
        }
        if (found == nullptr)
            return;
        titled = true;
        // Selects the folder's one file in the shell view's list.
        HWND list = nullptr;
        // The shell fills the list some time after the dialog shows. Waiting for an item avoids a
        // selection in a list that is still empty.
        for (int i = 0; i < 250 && list == nullptr; ++i) {
            HWND view = ::FindWindowExA(found, nullptr, "SHELLDLL_DefView", nullptr);
            HWND candidate = view != nullptr ? ::FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
            if (candidate != nullptr && ::SendMessageA(candidate, LVM_GETITEMCOUNT, 0, 0) > 0)
                list = candidate;
            else
                ::Sleep(20);
        }
        if (list != nullptr) {
            // The message carries a pointer to this structure. That works because the list belongs
            // to the same process; such list view messages are not translated between processes.
            LVITEMA item{};
            // The mask names the bits to change; without it the state below would be ignored.
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
            // The folder may be left only after the selection was reported, or there would be
            // nothing to compare the emptied pane with.
            for (int i = 0; i < 250 && dialog.selectionCount == 0; ++i)
                ::Sleep(20);
        }
        // Going to another folder: typed into the name box and opened.
        const int changesBefore = dialog.folderChangeCount;
        const std::wstring typed = Utf8ToWide(otherFolder);
        for (int id : {0x47c, 0x480})
            ::SendMessageW(found, CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(typed.c_str()));
        ::PostMessageA(found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        for (int i = 0; i < 250 && dialog.folderChangeCount == changesBefore; ++i)
            ::Sleep(20);
        ::PostMessageA(found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    const INT_PTR result = dialog.DoModal();
    // Join before the checks: they read `titled` and the lists, which must no longer change.
    user.join();
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_TRUE(titled) << "no dialog titled \"Choose Image\"";

    // The last selection of the file shows it: path, "%dp" sizes, and the
    // green upper and red lower half drawn at its own size.
    const CRecordingPreviewFileDlg::Shown* shown = nullptr;
    // Goes through to the end, so the latest matching selection is kept. The pointer stays valid
    // because nothing is added to the list any more.
    for (const auto& selection : dialog.selections) {
        if (SamePath(selection.path, file))
            shown = &selection;
    }
    ASSERT_NE(shown, nullptr) << "the selection never showed " << file;
    EXPECT_EQ(shown->width, "64p");
    EXPECT_EQ(shown->height, "48p");
    EXPECT_EQ(shown->imageWidth, 64u);
    // The halves of the test image, green above red. Swapped values would mean a picture drawn
    // upside down.
    EXPECT_EQ(shown->upper, RGB(0x00, 0xC0, 0x00));
    EXPECT_EQ(shown->lower, RGB(0xD0, 0x00, 0x00));

    // The change to the other folder, after that selection, emptied the pane.
    ASSERT_FALSE(dialog.folderChanges.empty());
    const auto& emptied = dialog.folderChanges.back();
    // Guards the checks below against an entry from before the selection, when the pane was empty
    // anyway.
    ASSERT_GT(emptied.order, shown->order) << "no change of folder after the selection";
    EXPECT_EQ(emptied.imageWidth, 0u);
    EXPECT_EQ(emptied.path, "");
    EXPECT_EQ(emptied.width, "");
    EXPECT_EQ(emptied.height, "");
    // Without a picture the control paints its area white.
    EXPECT_EQ(emptied.upper, RGB(255, 255, 255));
    EXPECT_EQ(emptied.lower, RGB(255, 255, 255));
}

} // namespace

// ---- movie options

TEST(MovieOptionsDialog, BadValuesGiveTheValidationMessageAndKeepTheDialogOpen)
{
    TestApp();
    // One character too many: 251 characters, four for an extension such as ".avi" and the
    // terminating zero make up the 256 bytes.
    const std::string tooLong(252, 'm');
    const struct {
        const char* label;
        int field;
        std::string value;
        // Null marks the row whose value is accepted; it takes the early way out of the loop body.
        const char* message;
    } rows[] = {
        {"one frame", IDC_MOVIE_FRAMES, "1", "Please enter an integer between 2 and 200."},
        {"201 frames", IDC_MOVIE_FRAMES, "201", "Please enter an integer between 2 and 200."},
        {"frames not a number", IDC_MOVIE_FRAMES, "ten", "Please enter an integer."},
        {"0 fps", IDC_MOVIE_FPS, "0", "Please enter an integer between 1 and 50."},
        {"51 fps", IDC_MOVIE_FPS, "51", "Please enter an integer between 1 and 50."},
        // With its extension the name must fit a 256-byte buffer.
        {"a name of 252 characters", IDC_MOVIE_NAME, tooLong, "Please enter no more than 251 characters."},
        {"no name", IDC_MOVIE_NAME, "", "Please enter the name of the movie."},
        {"only an extension taken off", IDC_MOVIE_NAME, ".avi", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TestApp().boxes.clear();
        Scripted<CMovieOptionsDlg> dialog(nullptr);
        bool stayedOpen = false;
        int focused = 0;
        dialog.script = [&](Scripted<CMovieOptionsDlg>& dlg) {
            // The edit refuses more than the limit when typed; a pasted or
            // set text is checked on "&Begin".
            ::SendDlgItemMessageA(dlg.m_hWnd, IDC_MOVIE_NAME, EM_LIMITTEXT, 0, 0);
            SetItemText(dlg.m_hWnd, row.field, row.value.c_str());
            Click(dlg.m_hWnd, IDOK);
            stayedOpen = dlg.ContinueModal() != FALSE;
            focused = ::GetDlgCtrlID(::GetFocus());
        };
        if (row.message == nullptr) {
            // ".avi" alone is a name: the AVI movie ".AVI".
            EXPECT_EQ(dialog.DoModal(), IDOK);
            EXPECT_TRUE(TestApp().boxes.empty());
            // The typed ".avi" counts as an extension already there: the name is put in capitals
            // and no second extension is added.
            EXPECT_EQ(dialog.storedName, ".AVI");
            continue;
        }
        EXPECT_EQ(dialog.DoModal(), kLeftOpen);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(TestApp().boxes.size(), 1u);
        EXPECT_EQ(TestApp().boxes[0], row.message);
        // The focus must be in the field at fault, ready for a new value.
        EXPECT_EQ(focused, row.field);
    }
}

// Checks the start values first, then enters others. The stored name is the typed one in capitals.
// A movie file gets a small-letter extension unless it has one, so "Morph" becomes "MORPH.avi" and
// "anim.gif" becomes "ANIM.GIF". A sequence loses its extension, as the name is that of a folder.
TEST(MovieOptionsDialog, StartsWithItsDefaultsAndGivesBackTheValuesAndTheName)
{
    TestApp();
    const struct {
        const char* label;
        const char* name;
        int format;
        const char* stored;
    } rows[] = {
        {"AVI movie", "Morph", MOVIE_AVI, "MORPH.avi"},
        {"GIF movie already named", "anim.gif", MOVIE_GIF, "ANIM.GIF"},
        {"SWF movie", "flash", MOVIE_SWF, "FLASH.swf"},
        {"BMP sequence is a folder", "clip.bmp", MOVIE_BMP_SEQUENCE, "CLIP"},
        {"JPEG sequence", "clip.jpg", MOVIE_JPEG_SEQUENCE, "CLIP"},
        {"GIF sequence", "shots", MOVIE_GIF_SEQUENCE, "SHOTS"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TestApp().boxes.clear();
        Scripted<CMovieOptionsDlg> dialog(nullptr);
        std::vector<std::string> shown, formats;
        int hiddenVisible = -1;
        dialog.script = [&](Scripted<CMovieOptionsDlg>& dlg) {
            const HWND hDlg = dlg.m_hWnd;
            // The order of the ids is the order of the expected texts below.
            for (int id : {IDC_MOVIE_NAME, IDC_MOVIE_FRAMES, IDC_MOVIE_FPS, IDOK, IDCANCEL, IDC_MOVIE_BROWSE})
                shown.push_back(ItemText(hDlg, id));
            const HWND combo = ::GetDlgItem(hDlg, IDC_MOVIE_FORMAT);
            for (LRESULT i = 0; i < ::SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
                char text[64] = "";
                ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                formats.push_back(text);
            }
            // The selected index goes last into the same list, so that one comparison covers the
            // entries and the selection.
            formats.push_back(std::to_string(::SendMessageA(combo, CB_GETCURSEL, 0, 0)));
            hiddenVisible = ::IsWindowVisible(::GetDlgItem(hDlg, IDC_MOVIE_ADJUST_SIZE)) ? 1 : 0;
            SetItemText(hDlg, IDC_MOVIE_NAME, row.name);
            SetItemText(hDlg, IDC_MOVIE_FRAMES, "5");
            SetItemText(hDlg, IDC_MOVIE_FPS, "8");
            ::SendMessageA(combo, CB_SETCURSEL, row.format, 0);
            // The format was set by message, which sends no change notification. The dialog
            // therefore has to read the list when OK is pressed.
            Click(hDlg, IDOK);
        };
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(TestApp().boxes.empty());
        EXPECT_EQ(shown, (std::vector<std::string>{"Morph", "30", "25", "&Begin", "&Cancel", "..."}));
        EXPECT_EQ(formats, (std::vector<std::string>{"Avi Movie", "Gif Movie", "Flash Swf Movie", "Bmp Sequence",
                                                     "Jpeg Sequence", "Gif Sequence", "0"}));
        EXPECT_EQ(hiddenVisible, 0);
        // The name as typed is kept next to the stored form, not replaced by it.
        EXPECT_EQ(std::string(static_cast<const char*>(dialog.name)), row.name);
        EXPECT_EQ(dialog.frames, 5);
        EXPECT_EQ(dialog.fps, 8);
        // The row's format served as the index in the list, so this holds only while the MOVIE_
        // values follow the order of the entries.
        EXPECT_EQ(dialog.format, row.format);
        EXPECT_EQ(dialog.storedName, row.stored);
    }
}

TEST(MovieOptionsDialog, BrowseOffersTheFormatsFilterAndItsOwnExtension)
{
    TestApp();
    testsupport::TempFolder folder("movie-browse");
    const struct {
        const char* label;
        int format;
        const char* type;
        const char* extension;
    } rows[] = {
        {"AVI movie", MOVIE_AVI, "Avi Movie (*.Avi)", ".AVI"},
        {"GIF movie", MOVIE_GIF, "Gif Movie (*.gif)", ".GIF"},
        {"JPEG sequence", MOVIE_JPEG_SEQUENCE, "Jpg File (*.jpg)", ".JPG"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Typed without an extension, so the one in the result must come from the dialog.
        const std::string typed = (folder / "anim").string();
        Scripted<CMovieOptionsDlg> dialog(nullptr);
        std::string named;
        // A pointer, because the helper may start only inside the script, right before the click,
        // while its results are read after DoModal.
        std::unique_ptr<FileDialogAnswer> answer;
        dialog.script = [&](Scripted<CMovieOptionsDlg>& dlg) {
            ::SendDlgItemMessageA(dlg.m_hWnd, IDC_MOVIE_FORMAT, CB_SETCURSEL, row.format, 0);
            answer = std::make_unique<FileDialogAnswer>("Save As", typed);
            Click(dlg.m_hWnd, IDC_MOVIE_BROWSE);
            answer->Join();
            named = ItemText(dlg.m_hWnd, IDC_MOVIE_NAME);
            dlg.EndDialog(IDCANCEL);
        };
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The pointer is still null if the script never got that far.
        ASSERT_TRUE(answer && answer->found);
        EXPECT_EQ(answer->selectedType, row.type);
        EXPECT_EQ(answer->typeCount, 1);
        // The default extension is the format's own, whatever its case.
        ASSERT_GE(named.size(), 4u);
        // The name may carry the extension in small or capital letters; the comparison accepts
        // both.
        EXPECT_TRUE(SamePath(named, typed + row.extension)) << named;
    }
}

// ---- movie progress

// Renders at once: each render request gives a grey image whose level is
// twice the slider's position, and records what the dialog showed then.
class InstantRenderHost : public IMovieRenderHost {
public:
    // The image is small and in 24 bits; its size is checked again in the written frames.
    InstantRenderHost() : image(64, 48, 24, 0) {}

    void SetFramePosition(int position) override { slider = position; }
    // Finishes the render before it returns, so the dialog finds it complete the next time it
    // asks. With positions from 0 to 100 the level goes up to 200 and fits a byte.
    void RequestRender() override
    {
        positions.push_back(slider);
        image.Clear(static_cast<BYTE>(slider * 2));
        complete = true;
        // The dialog may not be found during the first request, so these lists can be shorter than
        // `positions`.
        if (HWND dialog = testsupport::FindOwnDialog("Movie Generating...")) {
            bars.push_back(static_cast<int>(::SendDlgItemMessageA(dialog, IDC_MOVIE_PROGRESS_BAR, PBM_GETPOS, 0, 0)));
            numbers.push_back(ItemText(dialog, IDC_MOVIE_CURRENT) + "/" + ItemText(dialog, IDC_MOVIE_TOTAL));
        }
    }
    // Reports a finished render once and clears the flag, so that one image cannot be taken for
    // two frames.
    bool TakeRenderComplete() override
    {
        const bool was = complete;
        complete = false;
        return was;
    }
    // The image stays the host's own, and the next request overwrites it.
    CRasterImage* RenderedImage() override { return &image; }
    void SetMovieRunning(int value) override { running.push_back(value); }

    CRasterImage image;
    // Starts at a value that is none of the expected positions. A render requested without setting
    // the position first would show up in the list.
    int slider = 49;
    bool complete = false;
    std::vector<int> positions, bars, running;
    std::vector<std::string> numbers;
};

// Runs a whole movie without a script: the dialog drives the host until the last frame is written
// and then closes by itself.
TEST(MovieProgressDialog, RendersEachFrameAtItsPlaceAndWritesItOnceComplete)
{
    TestApp();
    TestApp().boxes.clear();
    testsupport::TempFolder folder("movie-progress");
    InstantRenderHost host;
    MovieRequest request;
    // A sequence is named by its folder, so there is no extension.
    request.name = (folder / "CLIP").string();
    request.format = MOVIE_BMP_SEQUENCE;
    request.frames = 5;
    request.fps = 10;
    std::vector<std::string> opened;
    MovieServices services;
    // Takes the place of opening the result, so no viewer starts; it only notes the path.
    services.openResult = [&](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    CMovieProgressDlg dialog(nullptr, host, request, services);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(TestApp().boxes.empty()) << TestApp().boxes.front();
    EXPECT_EQ(dialog.outcome, CMovieProgressDlg::Outcome::Finished);
    // The frames are spread evenly over the range with both ends included: for five frames the
    // step is 100 / 4 = 25.
    EXPECT_EQ(host.positions, (std::vector<int>{0, 25, 50, 75, 100}));
    // The first request comes before the dialog is shown; then the bar and
    // the numbers follow the frame being rendered.
    ASSERT_GE(host.bars.size(), 4u);
    // Whether the first request saw the dialog does not matter, so the last four entries are
    // compared. The check on the size above keeps this subtraction from wrapping below zero.
    const size_t skip = host.bars.size() - 4;
    EXPECT_EQ(std::vector<int>(host.bars.begin() + skip, host.bars.end()), (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(std::vector<std::string>(host.numbers.begin() + skip, host.numbers.end()),
              (std::vector<std::string>{"1/5", "2/5", "3/5", "4/5"}));
    // The host is told when the movie starts and when it is over.
    ASSERT_FALSE(host.running.empty());
    EXPECT_EQ(host.running.front(), 1);
    EXPECT_EQ(host.running.back(), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(SamePath(opened[0], request.name));
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        char name[32];
        // The files are numbered from 1, with three digits: render001.bmp is the frame at position
        // 0.
        std::snprintf(name, sizeof name, "render%03d.bmp", i);
        CRasterImage frame((folder / "CLIP" / name).string().c_str(), RASTER_FORMAT_BMP);
        ASSERT_TRUE(frame.IsValid());
        EXPECT_EQ(frame.GetWidth(), 64u);
        EXPECT_EQ(frame.GetHeight(), 48u);
        // The grey level ties each file to its position: file 3 must have (3 - 1) * 25 * 2 = 100.
        // A frame written twice or too early would have a neighbour's level.
        EXPECT_EQ(frame.GetPixelColor(10, 10).rgbGreen, (i - 1) * 25 * 2);
    }
}

// The script presses Cancel as soon as the loop runs, so some frames may have been rendered by
// then, but not all thirty.
TEST(MovieProgressDialog, CancelEndsTheMovieAndRendersNoMore)
{
    TestApp();
    TestApp().boxes.clear();
    testsupport::TempFolder folder("movie-cancel");
    InstantRenderHost host;
    host.complete = false;
    MovieRequest request;
    request.name = (folder / "ANIM.GIF").string();
    request.format = MOVIE_GIF;
    request.frames = 30;
    request.fps = 25;
    bool anyOpened = false;
    MovieServices services;
    // The assignment is also the return value: the call is noted and reported as a success.
    services.openResult = [&](const std::string&) { return anyOpened = true; };
    Scripted<CMovieProgressDlg> dialog(nullptr, host, request, services);
    dialog.script = [&](Scripted<CMovieProgressDlg>& dlg) {
        EXPECT_EQ(ItemText(dlg.m_hWnd, IDCANCEL), "Cancel");
        Click(dlg.m_hWnd, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.outcome, CMovieProgressDlg::Outcome::Cancelled);
    EXPECT_TRUE(TestApp().boxes.empty());
    EXPECT_LT(host.positions.size(), 30u);
    // The host must be released after a cancelled movie too.
    EXPECT_EQ(host.running.back(), 0);
    EXPECT_FALSE(anyOpened);
    EXPECT_FALSE(std::filesystem::exists(folder / "ANIM.GIF"));
}

// Cancels the movie once `cancelAt` renders have been asked for: the frames
// before have been written.
class CancellingRenderHost : public InstantRenderHost {
public:
    // Renders as usual first, so the frame is complete when the cancel arrives. The message is
    // posted, not sent: the dialog handles it in its loop and not in the middle of its own
    // request.
    void RequestRender() override
    {
        InstantRenderHost::RequestRender();
        // Compared for equality, so the cancel goes out once even if another request follows.
        if (static_cast<int>(positions.size()) == cancelAt) {
            if (HWND dialog = testsupport::FindOwnDialog("Movie Generating..."))
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
    // At the third request the first two frames have been written.
    int cancelAt = 3;
};

// Lists everything below the folder, subfolders included, by relative path. It is sorted because
// the order of a directory iteration is not fixed.
std::vector<std::string> FolderListing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Cancels each format at a point where output exists. Afterwards the folder must look as before:
// empty, or holding just the earlier file with its old content.
TEST(MovieProgressDialog, CancelAfterSomeFramesLeavesNothingAndReplacesNoFile)
{
    TestApp();
    const struct {
        const char* label;
        int format;
        const char* name;
        bool fileThere;  // a file of the movie's name was there before
    } rows[] = {
        {"AVI", MOVIE_AVI, "CLIP.AVI", false},
        {"AVI over a file", MOVIE_AVI, "CLIP.AVI", true},
        {"BMP sequence", MOVIE_BMP_SEQUENCE, "CLIP", false},
        {"JPEG sequence", MOVIE_JPEG_SEQUENCE, "CLIP", false},
        {"GIF sequence", MOVIE_GIF_SEQUENCE, "CLIP", false},
        {"GIF movie over a file", MOVIE_GIF, "CLIP.GIF", true},
        {"SWF movie over a file", MOVIE_SWF, "CLIP.SWF", true},
    };
    const std::string old = "old";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TestApp().boxes.clear();
        testsupport::TempFolder folder("movie-cancel-written");
        // Puts a short file under the movie's name; its three bytes are what must still be there
        // at the end.
        if (row.fileThere)
            std::ofstream(folder / row.name, std::ios::binary) << old;
        CancellingRenderHost host;
        MovieRequest request;
        request.name = (folder / row.name).string();
        request.format = row.format;
        request.frames = 10;
        request.fps = 10;
        bool anyOpened = false;
        MovieServices services;
        // Answers the choice of a compressor without showing a dialog. "DIB " stands for
        // uncompressed frames, so no installed codec is needed.
        services.chooseCompressor = [](HWND, PAVISTREAM, AVICOMPRESSOPTIONS* options) {
            options->fccType = streamtypeVIDEO;
            options->fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
            options->dwFlags = AVICOMPRESSF_VALID;
            return true;
        };
        services.openResult = [&](const std::string&) { return anyOpened = true; };
        CMovieProgressDlg dialog(nullptr, host, request, services);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.outcome, CMovieProgressDlg::Outcome::Cancelled);
        // Makes sure the cancel came late enough for the checks on leftovers to mean something.
        EXPECT_GE(dialog.current, 3) << "cancelled before two frames were written";
        EXPECT_LT(host.positions.size(), 10u);
        EXPECT_TRUE(TestApp().boxes.empty()) << TestApp().boxes.front();
        EXPECT_FALSE(anyOpened);
        if (row.fileThere) {
            // Nothing but the earlier file may remain, so a temporary file left beside it would
            // fail this.
            EXPECT_EQ(FolderListing(folder.Path()), std::vector<std::string>{row.name});
            std::ifstream in(folder / row.name, std::ios::binary);
            // The extra parentheses round the first argument keep this from being read as the
            // declaration of a function.
            const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(kept == old) << "the file of the movie's name was replaced (" << kept.size() << " bytes now)";
        } else {
            EXPECT_EQ(FolderListing(folder.Path()), std::vector<std::string>{}) << "the cancelled movie left files";
        }
    }
}

// Opening the result is a step after the movie. When it fails, the files must stay, the outcome is
// still Finished, and the user hears of it in one message.
TEST(MovieProgressDialog, AFinishedMovieTheShellCannotOpenIsKeptAndSaidSoOnce)
{
    TestApp();
    const struct {
        int format;
        const char* name;
        // For a sequence this is its last frame, which shows that the whole of it was kept.
        const char* kept;   // what must stay on disk
    } cases[] = {
        {MOVIE_BMP_SEQUENCE, "CLIP", "CLIP\\render003.bmp"},
        {MOVIE_JPEG_SEQUENCE, "SHOTS", "SHOTS\\render003.jpg"},
        {MOVIE_GIF, "ANIM.GIF", "ANIM.GIF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp().boxes.clear();
        testsupport::TempFolder folder("movie-not-opened");
        InstantRenderHost host;
        MovieRequest request;
        request.name = (folder / c.name).string();
        request.format = c.format;
        request.frames = 3;
        request.fps = 10;
        int tries = 0;
        MovieServices services;
        // Counts the calls and reports failure each time; a second try would be noticed.
        services.openResult = [&](const std::string&) {
            ++tries;
            return false;
        };
        CMovieProgressDlg dialog(nullptr, host, request, services);
        // The movie itself is complete: the dialog ends as finished.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.outcome, CMovieProgressDlg::Outcome::Finished);
        EXPECT_EQ(tries, 1);
        // Three frames give a step of 100 / 2 = 50.
        EXPECT_EQ(host.positions, (std::vector<int>{0, 50, 100}));
        ASSERT_EQ(TestApp().boxes.size(), 1u);
        EXPECT_NE(TestApp().boxes[0].find("cannot open"), std::string::npos) << TestApp().boxes[0];
        EXPECT_NE(TestApp().boxes[0].find(c.name), std::string::npos) << TestApp().boxes[0];
        // The dialog keeps the text it has shown, so the caller can read the reason.
        EXPECT_EQ(dialog.error, TestApp().boxes[0]);
        EXPECT_TRUE(std::filesystem::exists(folder / c.kept));
        EXPECT_EQ(host.running.back(), 0);
    }
}

// The start fails because a plain file already has the name the sequence's folder needs.
TEST(MovieProgressDialog, AMovieThatCannotStartEndsWithItsMessageAndOpensNothing)
{
    TestApp();
    TestApp().boxes.clear();
    testsupport::TempFolder folder("movie-failure");
    // The sequence's folder cannot be made where a file of its name is.
    std::ofstream(folder / "CLIP", std::ios::binary) << "a file";
    InstantRenderHost host;
    MovieRequest request;
    request.name = (folder / "CLIP").string();
    request.format = MOVIE_BMP_SEQUENCE;
    request.frames = 3;
    bool anyOpened = false;
    MovieServices services;
    services.openResult = [&](const std::string&) { return anyOpened = true; };
    CMovieProgressDlg dialog(nullptr, host, request, services);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // DoModal gives IDCANCEL for a failed movie as well as for a cancelled one; only `outcome`
    // tells them apart.
    EXPECT_EQ(dialog.outcome, CMovieProgressDlg::Outcome::Failed);
    ASSERT_EQ(TestApp().boxes.size(), 1u);
    // The wording is left open here; it must only not be an empty box.
    EXPECT_FALSE(TestApp().boxes[0].empty());
    EXPECT_FALSE(anyOpened);
}
