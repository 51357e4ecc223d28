// The editor window under Wine: its stored layout, the requests it forwards,
// progress in the status bar, saving with the answers a user would give,
// the close question, the clipboard, help, printing and the effect menu.
// The files it saves go to "saved\" for ImageMagick to read afterwards.
#include "window/frm_editor_win.h"

#include "editor_support_win.h"

#include "browser/definition.h"

#include "effects/functions.h"

#include "forms/application_win.h"
#include "forms/clipboard_win.h"
#include "forms/exceptions.h"
#include "forms/sysutils.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using namespace editor_test;

namespace {

// The progress bar's navy as the screen shows it (0xBBGGRR).
constexpr uint32_t kNavy = 0x800000;

// The result always ends in a backslash, so callers can append a name directly. A drive root
// already comes back with one ("C:\"), other folders without, hence the test before adding.
std::string CurrentFolder()
{
    char buf[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, buf);
    std::string s = buf;
    if (!s.empty() && s.back() != '\\')
        s += '\\';
    return s;
}

// The folder the oracle reads.
std::string SavedFolder()
{
    // The lambda runs on the first call alone, so the folder is created once and its path stays
    // fixed for the rest of the run. The result of CreateDirectoryA is not looked at, because the
    // folder may be left from an earlier run.
    static const std::string folder = [] {
        const std::string f = CurrentFolder() + "saved\\";
        CreateDirectoryA(f.c_str(), nullptr);
        return f;
    }();
    return folder;
}

// One editor window serves the whole suite, while each test gets a new fixture object with empty
// queues and records. The window's static services are lambdas that hold this fixture's address,
// so SetUp must install them again for every test. A test fills answers and chosenNames beforehand
// and reads the other lists afterwards.
class EditorWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterStandardControls();
        RegisterSkinControls();
        // The first form is the program's main form, whose close would end
        // the loop: a plain hidden one takes that place.
        Application->CreateForm(mainForm);
        Application->CreateForm(frmEditor);
    }

    static void TearDownTestSuite()
    {
        // The editor goes before the main form, the reverse of their creation, and both pointers
        // are cleared so that nothing finds a deleted form through them.
        delete frmEditor;
        frmEditor = nullptr;
        delete mainForm;
        mainForm = nullptr;
    }

    void SetUp() override
    {
        // Collected messages must be gone by TearDown, which expects an empty list; a test that
        // provokes a report clears it itself.
        Application->OnException = [this](TObject*, const std::string& Message) { errors.push_back(Message); };
        TfrmEditor::AskUser = [this](const std::string& Text, const std::string& Caption, unsigned Flags) {
            questions.push_back(Caption + ": " + Text);
            questionFlags.push_back(Flags);
            // A question no test prepared for fails the test but still needs an answer. Cancel is
            // the one that neither saves nor closes the window.
            if (answers.empty()) {
                ADD_FAILURE() << "an unexpected question: " << Text;
                return IDCANCEL;
            }
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
        TfrmEditor::ExecuteSaveDialog = [this](TSaveDialog& d) {
            // The start values are recorded first, because the chosen name overwrites FileName a
            // few lines below.
            dialogStarts.push_back(d.InitialDir + "|" + d.FileName);
            // An empty queue plays the user who cancels the dialog.
            if (chosenNames.empty())
                return false;
            d.FileName = chosenNames.front();
            chosenNames.pop_front();
            return true;
        };
        // The flag becomes a word, so that no reload at all (an empty list) can be told from a
        // reload of the folder alone.
        TfrmEditor::ReloadBrowser = [this](bool Overwrote) { reloads.push_back(Overwrote ? "overwrote" : "folder"); };
        TfrmEditor::OpenWithShell = [this](const std::string& Target, int Show) {
            shell.push_back(Target + " " + std::to_string(Show));
        };
        // A test that stops at a failed ASSERT skips its own restoring line, so the real routines
        // are put back here. They must be in place before Open, since an engine gets its routines
        // when it is made.
        TfrmEditor::EffectRoutines = DefaultEffectRoutines();
        frmEditor->OnToolProcessed = [this](TObject* Sender) {
            toolProcessed.push_back(Sender);
            // Read inside the callback because the value does not last: once the run is over,
            // Progress() is back at 0.
            progressWhenProcessed = frmEditor->Progress();
        };
    }

    void TearDown() override
    {
        // Covers tests that leave the window open, also those cut short by a failed ASSERT. The
        // queued No answers the close question if the image was modified; otherwise it stays
        // unused.
        if (IsOpen()) {
            answers.push_back(IDNO);
            frmEditor->Close();
        }
        ShowWindow(frmEditor->Handle(), SW_HIDE);
        frmEditor->OnToolProcessed = nullptr;
        // Messages still waiting are served while OnException is installed, so a late error
        // reaches the list before it is checked below.
        Application->ProcessMessages();
        Application->OnException = nullptr;
        EXPECT_EQ(errors, std::vector<std::string>{});
    }

    // Opens the window on Picture as the main and viewer windows do, shown
    // only when a test looks at the screen: with no window manager, Wine
    // takes two seconds to hide a shown window.
    void Open(const TBitmap& Picture, const std::string& FileName, bool Show = false)
    {
        // The steps of EditImage without its modal show, which would not return until the window
        // closed and so leave the test no chance to act. A second call with the window still open
        // is allowed and starts again with a new engine and modified cleared.
        frmEditor->LoadImage(Picture);
        frmEditor->SetFileName(FileName);
        if (Show)
            ShowWindow(frmEditor->Handle(), SW_SHOWNOACTIVATE);
        Application->ProcessMessages();
    }
    // Open: the engine exists from LoadImage until the window closes.
    static bool IsOpen() { return frmEditor->Editor() != nullptr; }
    bool WaitRun()
    {
        // A missing engine does not count as an ended run, so waiting on a closed window ends in
        // false and not in a null access.
        return WaitUntil([] { return frmEditor->Editor() && !frmEditor->Editor()->Running(); });
    }
    // An effect previewed and kept, as a dialog's OK does.
    void ApplySolarize()
    {
        // The run works on another thread, so the preview has to be complete before it is kept. A
        // failed ASSERT here leaves this helper only; the calling test goes on.
        frmEditor->Solarize();
        ASSERT_TRUE(WaitRun());
        frmEditor->ApplyEffect();
    }

    static TForm* mainForm;
    std::vector<std::string> errors, questions, dialogStarts, reloads, shell;
    std::vector<unsigned> questionFlags;
    std::deque<int> answers;
    std::deque<std::string> chosenNames;
    std::vector<TObject*> toolProcessed;
    // Outside the range of 0 to 100, so it shows that no run has ended yet.
    int progressWhenProcessed = -1;
};
TForm* EditorWindowTest::mainForm = nullptr;

// ---- the stored layout

TEST_F(EditorWindowTest, TheLayoutGivesTheWindowItsControlsAndMenus)
{
    // The caption from the stored layout. SetFileName replaces it, so this test does without Open
    // and stands first in the suite, before other tests change the shared window.
    EXPECT_EQ(frmEditor->Caption(), "Editor LE");
    EXPECT_EQ(frmEditor->Width(), 588);
    EXPECT_EQ(frmEditor->Height(), 449);
    EXPECT_EQ(frmEditor->Constraints.MinWidth, 130);
    ASSERT_TRUE(frmEditor->zebForm1 && frmEditor->StatusBar && frmEditor->SDialog && frmEditor->mmMain);
    EXPECT_EQ(frmEditor->zebForm1->Menu(), frmEditor->mmMain);
    EXPECT_EQ(frmEditor->zebForm1->Look.UIStyle, TzebUIStyle::MacOS);
    EXPECT_EQ(frmEditor->zebForm1->Look.Values.at("BorderColor"), 8355711);
    EXPECT_EQ(frmEditor->zebForm1->Look.Values.at("MenuBarHeight"), 22);
    EXPECT_EQ(frmEditor->mmMain->Look.UIStyle, TzebUIStyle::WinXP);
    EXPECT_EQ(frmEditor->mmMain->Look.Values.at("MenuItemHeight"), 21);
    EXPECT_EQ(frmEditor->StatusBar->Parent(), frmEditor->zebForm1);
    ASSERT_EQ(frmEditor->StatusBar->PanelCount(), 1);
    EXPECT_EQ(frmEditor->StatusBar->Panel(0).Width, 50);
    EXPECT_EQ(frmEditor->StatusBar->Panel(0).Style, TStatusPanelStyle::psOwnerDraw);
    EXPECT_TRUE(frmEditor->StatusBar->DoubleBuffered());
    EXPECT_EQ(frmEditor->SDialog->DefaultExt, "bmp");
    EXPECT_EQ(frmEditor->SDialog->Filter, "Windows Bitmap|*.bmp|Jpeg image|*.jpg");
    EXPECT_TRUE(frmEditor->SDialog->OverwritePrompt);
    EXPECT_TRUE(frmEditor->SDialog->EnableSizing);
    EXPECT_TRUE(frmEditor->SDialog->NoPlacesBar);

    struct Item {
        const char* Name;
        const char* Caption;
        const char* ShortCut;
        bool Visible;
    };
    // One row per item in menu order, each submenu's items right after their parent, separators
    // and hidden items included. A new menu item needs its row at the same position, or the rows
    // after it no longer match.
    const Item items[] = {
        {"muFile", "&File", "", true}, {"muFileOpen", "Open", "Enter", false}, {"muFileSave", "Save", "", false},
        {"muFileSaveAs", "Save as", "", true}, {"muFileSp1", "-", "", true}, {"muFilePrint", "&Print", "Ctrl+P", true},
        {"muFilePrintSetup", "Print setup", "", false}, {"muFileSp2", "-", "", true},
        {"muFileExit", "&Exit", "Alt+X", true}, {"muEdit", "&Edit", "", true}, {"muEditUndo", "&Undo", "Ctrl+Z", true},
        {"muEditSp1", "-", "", true}, {"muEditCopy", "&Copy", "Ctrl+C", true},
        {"muEditPaste", "&Paste", "Ctrl+V", true}, {"muEffect", "&Effect", "", true},
        {"muEffectBC", "&Brightness/Contrast", "", true}, {"muEffectCN", "&Color/Negative", "", true},
        {"muEffectSaturation", "Saturatio&n", "", true}, {"muEffectSketch", "S&ketch", "", true},
        {"muEffectCrayon", "Cra&yon", "", true}, {"muEffectSolarize", "S&olari&ze", "", true},
        {"muEffectRotate", "&Rotate", "", false}, {"muEffectThreshold", "&Threshold", "", true},
        {"muEffectSmooth", "S&mooth", "", true}, {"muEffectSharpen", "&Sharpen", "", true},
        {"muEffectNoise", "&Add Noise", "", true}, {"muEffectMax", "Ma&ximum", "", true},
        {"muEffectMid", "Mi&ddle", "", true}, {"muEffectMin", "Minim&um", "", true},
        {"muEffectMosaic", "M&osaic", "", true}, {"muEffect3DGrid", "3D&Grid", "", true},
        {"muEffectEmboss", "&Emboss", "", true}, {"muEffectMotionBlur", "MotionBlu&r", "", true},
        {"muEffectFilmGrain", "&FilmGrain", "", true}, {"muEffectSplash", "S&plash", "", true},
        {"muEffectFisheye", "Fis&heye", "", true}, {"muEffectTwist", "T&wist", "", true},
        {"muOption", "&Option", "", false}, {"muHelp", "&Help", "", true}, {"muHelpHelp", "Help", "F1", true},
        {"muHelpSp1", "-", "", true}, {"muHelpHome", "Halcotex &Home", "Ctrl+H", true},
        {"muHelpAbout", "&About", "", true},
    };
    // The items in their order: depth first through the menu.
    std::vector<TMenuItem*> all;
    // Each item is stored before its children, which gives the order of the table. The lambda is
    // held in a std::function so that it can call itself.
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* parent) {
        for (int i = 0; i < parent->Count(); ++i) {
            all.push_back(parent->Items(i));
            walk(parent->Items(i));
        }
    };
    walk(frmEditor->mmMain->Items());
    // Stops the test on a different count, because the loop below indexes both lists with the same
    // i and would run past the shorter one.
    ASSERT_EQ(all.size(), std::size(items));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(items[i].Name);
        EXPECT_EQ(all[i]->Name(), items[i].Name);
        EXPECT_EQ(all[i]->Caption(), items[i].Caption);
        // An empty text stands for no shortcut, which the menu item reports as 0.
        EXPECT_EQ(all[i]->ShortCut(), *items[i].ShortCut ? TextToShortCut(items[i].ShortCut) : 0);
        EXPECT_EQ(all[i]->Visible(), items[i].Visible);
    }
    // Counts the direct children of Effect, the hidden muEffectRotate among them.
    EXPECT_EQ(frmEditor->muEffect->Count(), 22);
}

// ---- opening and the requests

TEST_F(EditorWindowTest, OpeningShowsTheImageUnderTheFilesName)
{
    const auto picture = Pattern(50, 40);
    Open(*picture, "C:\\photos\\cat.jpg");
    EXPECT_EQ(frmEditor->Caption(), "Pictarine Editor --C:\\photos\\cat.jpg");
    ASSERT_TRUE(frmEditor->Editor());
    EXPECT_EQ(frmEditor->Editor()->Parent(), frmEditor->zebForm1);
    // Display, source and undo picture all start as the opened image, so an undo or a cancel has
    // something to return to before any effect was applied.
    EXPECT_TRUE(SamePixels(frmEditor->Editor()->Display(), *picture));
    EXPECT_TRUE(SamePixels(frmEditor->Editor()->Source(), *picture));
    EXPECT_TRUE(SamePixels(frmEditor->Editor()->Undo(), *picture));
    EXPECT_FALSE(frmEditor->Modified());
}

TEST_F(EditorWindowTest, FilmGrainIsGreyNoiseOfHalfTheLevel)
{
    const auto picture = Pattern(50, 40);
    Open(*picture, "C:\\photos\\cat.jpg");
    // The same seed is set before the run and again before the expected picture is made, so both
    // draw the same random numbers and can be compared pixel by pixel.
    SetRandSeed(11);
    frmEditor->FilmGrain(15);
    // Waits for the callback itself, since the checks below read what it recorded.
    ASSERT_TRUE(WaitUntil([&] { return toolProcessed.size() == 1; }));
    TBitmap expected;
    expected.Assign(picture.get());
    SetRandSeed(11);
    // Level 15 div 2 is 7, and false asks for grey noise.
    AddNoise(expected, 7, false, nullptr);
    EXPECT_TRUE(SamePixels(frmEditor->Editor()->Display(), expected));
    EXPECT_EQ(toolProcessed[0], frmEditor);
    EXPECT_EQ(progressWhenProcessed, 100) << "the run's last report";
    EXPECT_EQ(frmEditor->Progress(), 0);
}

TEST_F(EditorWindowTest, ApplyMarksModifiedAndUndoLeavesIt)
{
    const auto picture = Pattern(50, 40);
    Open(*picture, "C:\\photos\\cat.jpg");
    ApplySolarize();
    EXPECT_TRUE(frmEditor->Modified());
    // Undo brings the pixels back, but the modified flag does not follow from comparing pictures:
    // it stays set although the display equals the opened image again.
    frmEditor->muEditUndo->Click();
    EXPECT_TRUE(SamePixels(frmEditor->Editor()->Display(), *picture));
    EXPECT_TRUE(frmEditor->Modified());
    // Closing after apply and undo still asks.
    answers = {IDNO};
    frmEditor->Close();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FALSE(IsOpen());
}

// ---- progress

TEST_F(EditorWindowTest, TheStatusBarShowsANavyBarAsWideAsTheProgress)
{
    GatedRoutine gated;
    // Set before Open, because the engine made there takes its routines from this table; a later
    // change would not reach it.
    TfrmEditor::EffectRoutines = gated.Table();
    const auto picture = Pattern(300, 200);
    Open(*picture, "C:\\photos\\cat.jpg", true);
    gated.HoldAt = 50;
    frmEditor->Threshold(128); // the run reports 50 % and holds there
    // Waits until the effect thread has really reached the hold, so the progress stands still
    // while it is examined. The limit of ten seconds turns a run that never gets there into a
    // failure instead of a hang.
    ASSERT_EQ(WaitForSingleObject(gated.Holding, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(frmEditor->Progress(), 50);
    TBitmap bar;
    // The bar is painted some time after the progress changed, so the picture is grabbed again and
    // again until a pixel near the left edge turns navy.
    ASSERT_TRUE(WaitUntil([&] {
        Grab(frmEditor->StatusBar->Handle(), bar);
        return RgbAt(bar, 10, bar.Height() / 2) == kNavy;
    }));
    // The panel spans the bar: its left half is navy, the rest is not.
    RECT panel{};
    SendMessageA(frmEditor->StatusBar->Handle(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&panel));
    // Where the bar must end at 50 %. A panel from 2 to 582 gives 2 + 580 * 50 / 100 = 292, so x =
    // 290 has to be navy and x = 294 not. The two pixels on either side leave room for rounding at
    // the edge.
    const int half = panel.left + (panel.right - panel.left) * 50 / 100;
    const int y = (panel.top + panel.bottom) / 2;
    EXPECT_EQ(RgbAt(bar, half - 2, y), kNavy);
    EXPECT_NE(RgbAt(bar, half + 2, y), kNavy);
    EXPECT_NE(RgbAt(bar, panel.right - 20, y), kNavy);
    // The whole window as the user sees it, for a look.
    TBitmap window;
    Grab(frmEditor->Handle(), window);
    window.SaveToFile("editor_progress_50.bmp");
    bar.SaveToFile("editor_status_bar_50.bmp");
    // Releases the held run. It is waited for here, before the end of the test takes the gated
    // routine out of scope.
    gated.Open();
    ASSERT_TRUE(WaitRun());
    ASSERT_TRUE(WaitUntil([&] {
        Grab(frmEditor->StatusBar->Handle(), bar);
        return RgbAt(bar, 10, y) != kNavy;
    })) << "the bar stays after the run ended";
    TfrmEditor::EffectRoutines = DefaultEffectRoutines();
}

// ---- saving

struct SaveRow {
    const char* Label;
    std::string Edited;  // "*" is the saved folder
    std::string Chosen;  // as the dialog returns it
    std::string Written; // the file expected
    const char* Reload;  // at close: "", "folder" or "overwrote"
};

std::string InSaved(const std::string& Name)
{
    // "*x.jpg" becomes the saved folder's path followed by "x.jpg"; other names pass unchanged.
    // The mark cannot clash with a real name, because Windows allows no asterisk in file names.
    return !Name.empty() && Name[0] == '*' ? SavedFolder() + Name.substr(1) : Name;
}

int64_t FileSize(const std::string& Name)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // -1 for a file that cannot be looked up keeps it apart from an empty file, whose size is 0.
    if (!GetFileAttributesExA(Name.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// What the oracle compares a saved file with: the shown pixels as RGB rows
// in NAME.rgb and the size in NAME.rgb.size.
void WriteExpected(const std::string& Written, const TBitmap& Shown)
{
    // Used with ASSERT, this has to be a void function, and a failure returns from here without
    // stopping the calling test.
    FILE* f = OpenUtf8File(Written + ".rgb", "wb");
    ASSERT_TRUE(f);
    for (int32_t y = 0; y < Shown.Height(); ++y) {
        const auto* row = static_cast<const uint8_t*>(Shown.ScanLine(y));
        for (int32_t x = 0; x < Shown.Width(); ++x) {
            // The bitmap keeps each pixel as blue, green, red, so the bytes are swapped: pixel 1
            // is read from offsets 5, 4 and 3. Writing pixel by pixel also leaves out any padding
            // at the end of a row, so a 40 by 30 picture gives exactly 3600 bytes.
            const uint8_t rgb[3] = {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
            std::fwrite(rgb, 1, 3, f);
        }
    }
    std::fclose(f);
    f = OpenUtf8File(Written + ".rgb.size", "wb");
    ASSERT_TRUE(f);
    // For the pictures used here the text is "40x30", without a line end.
    std::fprintf(f, "%dx%d", Shown.Width(), Shown.Height());
    std::fclose(f);
}

TEST_F(EditorWindowTest, SaveAsWritesBmpOrJpegAndTheCloseReloadsWhatChanged)
{
    // A folder beside the saved one whose name begins alike, so a save there must not pass for a
    // save into the edited file's folder.
    const std::string other = CurrentFolder() + "saved_other\\";
    CreateDirectoryA(other.c_str(), nullptr);
    // Two rows reach "overwrote" by different ways. Choosing y.jpeg over y.jpeg writes y.jpg, and
    // the chosen name is what equals the edited file; choosing z.jpeg writes z.jpg, and there the
    // written name does. The literals split before "2.bmp" keep the digit from being read as part
    // of the hex escape.
    const SaveRow rows[] = {
        {"bmp in any case", "*cat.jpg", "*plain.BMP", "*plain.BMP", "folder"},
        {"png becomes jpg", "*cat.jpg", "*x.PNG", "*x.jpg", "folder"},
        {"jpeg over itself", "*y.jpeg", "*y.jpeg", "*y.jpg", "overwrote"},
        {"no extension", "*cat.jpg", "*noext", "*noext.jpg", "folder"},
        {"the edited file, other case", "*Same.JPG", "*same.jpg", "*same.jpg", "overwrote"},
        {"a jpeg name that becomes the edited file", "*z.jpg", "*z.jpeg", "*z.jpg", "overwrote"},
        {"another folder", "*cat.jpg", other + "away.jpg", other + "away.jpg", ""},
        // "café.jpg" saved as "été2.bmp"; "图片 1.jpg" as "图片 2.jpg".
        {"latin-1 names", "*caf\xC3\xA9.jpg", "*\xC3\xA9t\xC3\xA9" "2.bmp", "*\xC3\xA9t\xC3\xA9" "2.bmp", "folder"},
        {"chinese names with a space", "*\xE5\x9B\xBE\xE7\x89\x87 1.jpg", "*\xE5\x9B\xBE\xE7\x89\x87 2.jpg",
         "*\xE5\x9B\xBE\xE7\x89\x87 2.jpg", "folder"},
    };
    const auto picture = Pattern(40, 30);
    for (const SaveRow& row : rows) {
        SCOPED_TRACE(row.Label);
        const std::string edited = InSaved(row.Edited), chosen = InSaved(row.Chosen), written = InSaved(row.Written);
        // A file left by an earlier run would make the existence check below meaningless. It would
        // also bring up the replace question for names changed to .jpg, for which no answer is
        // queued. The name is UTF-8, so it is widened for the call.
        DeleteFileW(Utf8ToWide(written).c_str());
        Open(*picture, edited);
        ApplySolarize();
        chosenNames = {chosen};
        // These lists live as long as the test, so they are emptied for each row to hold this
        // save's entries alone.
        dialogStarts.clear();
        reloads.clear();
        ASSERT_TRUE(frmEditor->SaveImageAs());
        EXPECT_TRUE(FileExists(written));
        EXPECT_FALSE(frmEditor->Modified());
        // The path's closing backslash matters: "saved\" is not the beginning of "saved_other\",
        // so the file in the other folder gets no expected data.
        if (written.rfind(SavedFolder(), 0) == 0)
            WriteExpected(written, frmEditor->Editor()->Display());
        // The dialog starts in the edited file's folder with its bare name.
        const size_t slash = edited.find_last_of('\\');
        // For "saved\cat.jpg" the name becomes "cat", and the recorded start is the folder with
        // its backslash, then "|cat".
        std::string bare = edited.substr(slash + 1);
        bare = bare.substr(0, bare.rfind('.'));
        EXPECT_EQ(dialogStarts, std::vector<std::string>{edited.substr(0, slash + 1) + "|" + bare});
        // The reloads belong to the close and not to the save, so they are checked after it.
        frmEditor->Close();
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(questions, std::vector<std::string>{}) << "saved: nothing to ask";
        // An empty Reload column expects no call at all, not a call with an empty word.
        EXPECT_EQ(reloads, *row.Reload ? std::vector<std::string>{row.Reload} : std::vector<std::string>{});

    }
}

TEST_F(EditorWindowTest, AJpegNameReplacingAnotherFileIsAskedAbout)
{
    const std::string existing = SavedFolder() + "keep.jpg";
    {
        TBitmap small;
        small.Assign(Grey(3, 3, 9).get());
        small.SaveToFile(existing); // a BMP named .jpg: only its bytes matter
    }
    // The size stands in for the content: it must stay the same after No and differ after Yes,
    // when a JPEG has taken the place of the small BMP.
    const auto before = FileSize(existing);
    const auto picture = Pattern(40, 30);
    Open(*picture, SavedFolder() + "cat.jpg");
    ApplySolarize();
    // The dialog asked about keep.png; keep.jpg would be replaced.
    chosenNames = {SavedFolder() + "keep.png"};
    answers = {IDNO};
    EXPECT_FALSE(frmEditor->SaveImageAs());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Confirm Save As: " + existing + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(FileSize(existing), before);
    EXPECT_TRUE(frmEditor->Modified());
    // The first attempt took its name from the queue, so the second needs it again.
    chosenNames = {SavedFolder() + "keep.png"};
    answers = {IDYES};
    EXPECT_TRUE(frmEditor->SaveImageAs());
    EXPECT_NE(FileSize(existing), before);
    EXPECT_FALSE(frmEditor->Modified());
    // Written after the accepted save, so the comparison data belongs to the file that is finally
    // on disk.
    WriteExpected(existing, frmEditor->Editor()->Display());
}

TEST_F(EditorWindowTest, AFailedWriteReportsAndKeepsTheEdits)
{
    const auto picture = Pattern(40, 30);
    Open(*picture, SavedFolder() + "cat.jpg");
    ApplySolarize();
    chosenNames = {SavedFolder() + "no such folder\\x.bmp"};
    // Called directly and not through a window message, the failure comes out as an exception and
    // leaves the error list empty for TearDown. The modified flag must survive it, or closing
    // would drop the edits without asking.
    EXPECT_ANY_THROW(frmEditor->SaveImageAs());
    EXPECT_TRUE(frmEditor->Modified());
}

// ---- the close question

struct CloseRow {
    const char* Label;
    std::vector<int> Answers;      // to the close question, then to any other
    std::vector<std::string> Names; // what the save dialog returns; none: cancelled
    bool Closes;
    bool Saved;
};

TEST_F(EditorWindowTest, TheCloseQuestionSavesClosesOrKeepsTheWindowOpen)
{
    const CloseRow rows[] = {
        {"No closes without saving", {IDNO}, {}, true, false},
        {"Yes saves and closes", {IDYES}, {SavedFolder() + "closed.bmp"}, true, true},
        {"Cancel keeps the window", {IDCANCEL}, {}, false, false},
        {"Yes with a cancelled save keeps the window", {IDYES}, {}, false, false},
        {"Yes with a failed save keeps the window", {IDYES}, {SavedFolder() + "no such folder\\x.bmp"}, false,
         false},
    };
    const auto picture = Pattern(40, 30);
    for (const CloseRow& row : rows) {
        SCOPED_TRACE(row.Label);
        // Removed for every row, so that its presence afterwards tells whether this very close
        // saved it.
        DeleteFileA((SavedFolder() + "closed.bmp").c_str());
        Open(*picture, SavedFolder() + "cat.jpg");
        ApplySolarize();
        answers.assign(row.Answers.begin(), row.Answers.end());
        chosenNames.assign(row.Names.begin(), row.Names.end());
        // Questions and flags are emptied together, as index 0 of both has to mean the same
        // question.
        questions.clear();
        questionFlags.clear();
        frmEditor->Close();
        // Exactly one question in every row: neither a cancelled nor a failed save may ask again.
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], "Confirm: The image " + SavedFolder() + "cat.jpg has changed.\r\rDo you want to save "
                                "the changes?");
        // The mask keeps the button set and drops the icon and default button bits. With a
        // question icon, for example, 0x23 & 0x0F leaves 3, which is MB_YESNOCANCEL.
        EXPECT_EQ(questionFlags[0] & MB_TYPEMASK, static_cast<unsigned>(MB_YESNOCANCEL));
        EXPECT_EQ(IsOpen(), !row.Closes);
        EXPECT_EQ(FileExists(SavedFolder() + "closed.bmp"), row.Saved);
        if (!row.Closes) {
            EXPECT_TRUE(frmEditor->Modified());
        }
        // Without this the row with the failed write would make TearDown fail the test.
        errors.clear(); // the failed write's report
        // Closes the window for the rows that kept it open, so the next row starts alike. Where it
        // is closed already, no question comes and the answer is replaced by the next row's.
        answers = {IDNO};
        frmEditor->Close();
        EXPECT_FALSE(IsOpen());
    }
}

// ---- clipboard, help, print, effects

TEST_F(EditorWindowTest, CopyAndPasteGoThroughTheClipboard)
{
    const auto picture = Pattern(40, 30);
    Open(*picture, SavedFolder() + "cat.jpg");
    // The clipboard holds no picture now, so the paste has nothing to take; it must neither throw
    // nor mark the image.
    Clipboard()->SetAsText("text only");
    frmEditor->muEditPaste->Click();
    EXPECT_FALSE(frmEditor->Modified()) << "a failed paste changes nothing";
    // The effect is previewed but not applied, which shows that Copy takes the displayed picture
    // and not the last kept one.
    frmEditor->Solarize();
    ASSERT_TRUE(WaitRun());
    frmEditor->muEditCopy->Click();
    TBitmap copied;
    ASSERT_TRUE(Clipboard()->GetPicture(copied, CF_DIB));
    // Brought to 24 bits before the comparison, because the clipboard may hand the picture back in
    // another pixel format.
    copied.SetPixelFormat(pf24bit);
    EXPECT_TRUE(SamePixels(copied, frmEditor->Editor()->Display()));
    // Puts the unsolarized picture back on display. Without this step the display would already
    // equal the copied picture and the paste below would prove nothing.
    frmEditor->CancelEffect();
    frmEditor->muEditPaste->Click();
    EXPECT_TRUE(frmEditor->Modified());
    EXPECT_TRUE(SamePixels(frmEditor->Editor()->Display(), copied));
}

TEST_F(EditorWindowTest, HelpAndHomeOpenThroughTheShell)
{
    const auto picture = Pattern(40, 30);
    Open(*picture, SavedFolder() + "cat.jpg");
    // The help file lies in the program's folder, never in the current one.
    const std::string program = CurrentFolder() + "program folder\\";
    CreateDirectoryA(program.c_str(), nullptr);
    // The program folder is shared by the whole process, so the old value is kept and restored at
    // the end.
    const std::string saved = Definition::AppDir;
    Definition::AppDir = program;
    // The file is put in both folders, so a lookup in the wrong one would succeed and show up in
    // the path. Empty files will do, as the shell is replaced and does not open them.
    for (const std::string& folder : {CurrentFolder(), program}) {
        FILE* f = OpenUtf8File(folder + "PictarineHelp.chm", "wb");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    frmEditor->muHelpHelp->Click();
    frmEditor->muHelpHome->Click();
    ASSERT_EQ(shell.size(), 2u);
    EXPECT_EQ(shell[0], program + "PictarineHelp.chm " + std::to_string(SW_SHOWMAXIMIZED));
    EXPECT_EQ(shell[1].substr(0, 4), "http");
    // Each entry ends with a space and the show command. SW_SHOWNORMAL is 1, so the last two
    // characters have to be " 1".
    EXPECT_EQ(shell[1].substr(shell[1].size() - 2), " " + std::to_string(SW_SHOWNORMAL));

    // Without it there, Help says what is missing and opens nothing.
    DeleteFileA((program + "PictarineHelp.chm").c_str());
    // The copy in the current folder is still there, so the report below also shows that it is not
    // used as a fallback.
    shell.clear();
    try {
        frmEditor->muHelpHelp->Click();
        ADD_FAILURE() << "no report of the missing help file";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Help is not available: the help file \"" + program + "PictarineHelp.chm\" was not found");
    }
    EXPECT_EQ(shell, std::vector<std::string>{});
    Definition::AppDir = saved;
}

TEST_F(EditorWindowTest, PrintHandsOverACopyOfTheShownImageAndTheFileName)
{
    const auto picture = Pattern(40, 30);
    Open(*picture, SavedFolder() + "cat.jpg");
    // Previewed and not applied: printing hands over what is on the screen.
    frmEditor->Solarize();
    ASSERT_TRUE(WaitRun());
    std::vector<std::string> printed;
    HBITMAP copyHandle = nullptr;
    // The replacement refers to local variables of this test, so the old service has to be back
    // before they go.
    auto oldPrint = TfrmEditor::PrintImage;
    TfrmEditor::PrintImage = [&](TBitmap* Bitmap, const std::string& Name) {
        printed.push_back(Name);
        EXPECT_NE(Bitmap, &frmEditor->Editor()->Display());
        EXPECT_TRUE(SamePixels(*Bitmap, frmEditor->Editor()->Display()));
        // A handle of the copy's own, which goes when the copy is freed.
        copyHandle = Bitmap->Handle();
        EXPECT_EQ(GetObjectType(copyHandle), static_cast<DWORD>(OBJ_BITMAP));
    };
    frmEditor->muFilePrint->Click();
    TfrmEditor::PrintImage = oldPrint;
    EXPECT_EQ(printed, std::vector<std::string>{SavedFolder() + "cat.jpg"});
    // The editor frees the copy once the print dialog is done with it.
    ASSERT_NE(copyHandle, nullptr);
    // GetObjectType gives 0 for a handle that is no longer valid, so the bitmap is gone with the
    // copy.
    EXPECT_EQ(GetObjectType(copyHandle), 0u);
}

// ---- commands given while an effect runs

// Lets the held run go on, once the window serves its messages: only a
// command that waits for the run, serving messages meanwhile, sees it end.
void CALLBACK OpenTheGate(HWND, UINT, UINT_PTR Id, DWORD)
{
    // The timer would fire again every 10 ms; it is stopped at its first call, so one timer opens
    // the gate once. It has no window, so it is known by its Id alone.
    KillTimer(nullptr, Id);
    if (gGated)
        gGated->Open();
}

TEST_F(EditorWindowTest, CommandsGivenWhileAnEffectRunsWaitForItsEnd)
{
    GatedRoutine gated;
    TfrmEditor::EffectRoutines = gated.Table();
    const auto picture = Pattern(40, 30);
    // The threshold run makes every pixel its level's grey.
    const auto finished = Grey(40, 30, 128);
    // A grey unlike the finished run's 128, so the pasted picture cannot be mistaken for the
    // effect's result.
    const auto pasted = Grey(40, 30, 77);
    const std::string saved = SavedFolder() + "while running.bmp";
    auto oldPrint = TfrmEditor::PrintImage;
    TBitmap printed;
    // The pixels are copied, because the editor frees the bitmap once this call returns.
    TfrmEditor::PrintImage = [&](TBitmap* Bitmap, const std::string&) { printed.Assign(Bitmap); };
    struct Row {
        const char* Label;
        std::function<void()> Command;
        std::function<void()> Check; // once the run has ended
    } rows[] = {
        {"Save as writes the finished picture",
         [&] {
             DeleteFileW(Utf8ToWide(saved).c_str());
             chosenNames = {saved};
             frmEditor->muFileSaveAs->Click();
         },
         [&] {
             TBitmap file;
             file.LoadFromFile(saved);
             file.SetPixelFormat(pf24bit);
             EXPECT_TRUE(SamePixels(file, *finished));
         }},
        {"Print hands over the finished picture",
         [&] {
             // Emptied first, so a picture from an earlier call cannot satisfy the check.
             printed.SetSize(0, 0);
             frmEditor->muFilePrint->Click();
         },
         [&] { EXPECT_TRUE(SamePixels(printed, *finished)); }},
        {"Copy puts the finished picture on the clipboard",
         [&] {
             // Text takes the place of any picture on the clipboard, so the check finds one only
             // if this Copy put it there.
             Clipboard()->SetAsText("not yet");
             frmEditor->muEditCopy->Click();
         },
         [&] {
             TBitmap copied;
             ASSERT_TRUE(Clipboard()->GetPicture(copied, CF_DIB));
             copied.SetPixelFormat(pf24bit);
             EXPECT_TRUE(SamePixels(copied, *finished));
         }},
        {"Paste replaces the finished picture",
         [&] {
             Clipboard()->Assign(*pasted);
             frmEditor->muEditPaste->Click();
         },
         [&] {
             EXPECT_TRUE(frmEditor->Modified());
             EXPECT_TRUE(SamePixels(frmEditor->Editor()->Display(), *pasted));
         }},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.Label);
        Open(*picture, SavedFolder() + "cat.jpg");
        // Clears what the previous row may have left signalled; otherwise the wait below could
        // return before this run has reached its hold.
        ResetEvent(gated.Holding);
        gated.HoldAt = 50;
        frmEditor->Threshold(128); // holds half done
        ASSERT_EQ(WaitForSingleObject(gated.Holding, 10000), WAIT_OBJECT_0);
        // Started only after the run is known to be held. The timer's message is delivered when
        // this thread serves messages, so a command that waits while serving them sees the run
        // end. One that does not wait works on the half done picture and fails its check, and one
        // that blocks without serving messages would never return.
        SetTimer(nullptr, 0, 10, OpenTheGate);
        row.Command();
        ASSERT_TRUE(WaitRun());
        row.Check();
    }
    TfrmEditor::PrintImage = oldPrint;
    TfrmEditor::EffectRoutines = DefaultEffectRoutines();
}

TEST_F(EditorWindowTest, AnEffectItemShowsItsDialogModally)
{
    const auto picture = Pattern(40, 30);
    Open(*picture, SavedFolder() + "cat.jpg");
    TForm* dialog = new TForm(frmEditor);
    // A plain new does not make this call, so the test completes the form itself before it is
    // used.
    dialog->AfterConstruction();
    int shown = 0;
    dialog->OnShow = [&](TObject*) {
        ++shown;
        EXPECT_TRUE(dialog->Modal());
        // Posted and not sent, so the close is handled after OnShow has returned, by the modal
        // loop. Without it the click on the menu item would not come back.
        PostMessageA(dialog->Handle(), WM_CLOSE, 0, 0);
    };
    frmEditor->SetEffectDialog("muEffectTwist", dialog);
    TMenuItem* twist = nullptr;
    for (int i = 0; i < frmEditor->muEffect->Count(); ++i)
        if (frmEditor->muEffect->Items(i)->Name() == "muEffectTwist")
            twist = frmEditor->muEffect->Items(i);
    ASSERT_TRUE(twist);
    twist->Click();
    EXPECT_EQ(shown, 1);
    // The editor keeps the bare pointer without owning the dialog, so the entry is cleared before
    // the dialog is deleted.
    frmEditor->SetEffectDialog("muEffectTwist", nullptr);
    delete dialog;
}

} // namespace
