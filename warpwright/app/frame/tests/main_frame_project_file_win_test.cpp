// The main frame's ".mor" projects in-process under Wine: a project opened by
// its recent entry, a project that moves with its images, refused saves that
// leave the old file alone, the messages as the message box receives them,
// damaged files that open nothing, and the save dialog behind the close
// question's Yes.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/control_point_list.h"
#include "main_frame_fixture_win.h"
#include "app/point_history.h"
#include "project/project_file.h"
#include "imagelib/raster_image.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "utf8names/utf8_names.h"
#include "app/warpwright_doc_win.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"

namespace {

// The messages in the bytes the program stores them in: GBK.
const std::string kCannotOpenFile = "\xB2\xBB\xC4\xDC\xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE";
const std::string kCannotOpenSource = "\xB4\xF2\xB2\xBB\xBF\xAA\xC6\xF0\xCA\xBC\xCE\xC4\xBC\xFE";
const std::string kCannotCreateFile = "\xB2\xBB\xC4\xDC\xB4\xB4\xBD\xA8\xB4\xCB\xCE\xC4\xBC\xFE";
// Plain ASCII has the same bytes in GBK, so this text and the question below need no escapes.
const std::string kCannotOpenTarget = "Cannot Open Target Image!";
const std::string kSaveQuestion = "Do you want saving the project info?";

// Appends v as four bytes, lowest first, whatever the machine's own order: 350 is 0x15E and
// becomes 5E 01 00 00. The cast to unsigned comes before the shift so that a negative value is cut
// into its bit pattern.
void Put32(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
}

// A project file laid out field by field: the two paths at 0 and 256, N at
// 512, then the coordinates as given.
std::vector<uint8_t> ProjectBytes(const std::string& source, const std::string& target, int32_t n,
                                  const std::vector<int32_t>& coordinates)
{
    // The zero fill both pads and terminates the two paths. The copies below check no length, so
    // each name has to stay under 256 bytes; a longer source would run into the target's field.
    std::vector<uint8_t> out(512, 0);
    std::copy(source.begin(), source.end(), out.begin());
    std::copy(target.begin(), target.end(), out.begin() + 256);
    // N is written as given and not counted from the coordinates, so a test can build a file whose
    // count and length disagree. For a matching file the size is 516 + 16 * N bytes, with the x, y
    // of every source point before those of the target points.
    Put32(out, n);
    for (int32_t c : coordinates) {
        Put32(out, c);
    }
    return out;
}

// Copies a reference image to a path, replacing a file already there. The destination goes through
// the narrow API, so tests with names outside ASCII call CopyFileW themselves.
bool CopyImage(const char* name, const std::filesystem::path& to)
{
    return ::CopyFileA(Oracle(name).c_str(), to.string().c_str(), FALSE) != 0;
}

// Answers the next file dialog of a thread: records its file-type row and
// either cancels it or types a name and presses OK.
struct DialogAnswer {
    // Takes the id of the thread that constructs it, so it must be made on the thread that is
    // going to open the dialog. The helper thread writes into the object, which therefore has to
    // outlive the helper; the tests wait for the helper before they read the results.
    explicit DialogAnswer(std::string typed = "") : thread(::GetCurrentThreadId()), name(std::move(typed)) {}
    DWORD thread;
    std::string name;        // empty: cancel
    std::string fileType;    // seen: the file-type row's text
    // Set once a dialog was found. This, not the helper's exit code, is what the tests check to
    // know that a dialog really came up.
    bool seen = false;
};

// EnumThreadWindows calls this for each window of the thread; FALSE ends the search with the
// handle stored through found. If nothing matches, the caller's handle stays null and it tries
// again later.
BOOL CALLBACK FindThreadDialog(HWND window, LPARAM found)
{
    char className[16] = "";
    ::GetClassNameA(window, className, sizeof className);
    // "#32770" is the window class of the system's dialogs. The visibility test passes over a
    // dialog that has been created but not shown yet.
    if (std::string(className) == "#32770" && ::IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs on a thread of its own, because the file dialog is modal and holds the test's thread until
// it is answered. It looks every 20 ms, at most 500 times, so it gives up after about ten seconds,
// inside the fifteen that the tests wait for it.
DWORD WINAPI AnswerFileDialog(void* param)
{
    auto* answer = static_cast<DialogAnswer*>(param);
    for (int i = 0; i < 500; ++i) {
        HWND dialog = nullptr;
        ::EnumThreadWindows(answer->thread, &FindThreadDialog, reinterpret_cast<LPARAM>(&dialog));
        // The window can be visible before it is ready, so a pause comes before its controls are
        // read or typed into.
        if (dialog) {
            ::Sleep(200);
            answer->seen = true;
            // The file-type combo box (cmb1).
            char type[128] = "";
            ::GetDlgItemTextA(dialog, 0x470, type, sizeof type);
            answer->fileType = type;
            // The button commands are posted, not sent: the helper need not wait while the
            // dialog's own thread handles them and closes the dialog.
            if (answer->name.empty()) {
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            } else {
                // Typed whole: the name is UTF-8.
                const std::wstring name = Utf8ToWide(answer->name);
                // The call fails when the dialog has no control with that id; the name then goes
                // to the second id.
                if (!::SetDlgItemTextW(dialog, 0x47C, name.c_str())) {
                    ::SetDlgItemTextW(dialog, 0x480, name.c_str());
                }
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            }
            return 0;
        }
        ::Sleep(20);
    }
    // No dialog came up in time. seen is still false, which the tests report as a failure.
    return 1;
}

// The file dialogs make the folder they close in the current one; this puts
// the old one back, so that the test's folders can go.
struct KeepCurrentFolder {
    std::filesystem::path folder = std::filesystem::current_path();
    // Windows does not remove a folder that is a process's current one. Where a test has a
    // TempFolder too, this object is declared after it, so it is destroyed first and the folder is
    // free when its own cleanup runs.
    ~KeepCurrentFolder() { std::filesystem::current_path(folder); }
};

// Adds to the main frame fixture what the project tests share: a recent list of their own, and
// short ways to open a project, to start one with points and to read the last message.
class ProjectFileTest : public MainFrameFixture {
protected:
    // The list is replaced before the base class's SetUp, so the frame starts with the empty one.
    void SetUp() override
    {
        // A recent list of the tests' own profile, empty at start.
        CFrameTestApp& app = FrameTestApp();
        // LoadStdProfileSettings makes a new list and expects none to be there, so the old one is
        // deleted and its pointer cleared first. The tests that plant an entry repeat these steps.
        delete app.m_pRecentFileList;
        app.m_pRecentFileList = nullptr;
        // A null entry name removes the whole section from the profile, so no entry of an earlier
        // test is read back.
        app.WriteProfileString("Recent File List", nullptr, nullptr);
        app.LoadStdProfileSettings(8);
        MainFrameFixture::SetUp();
    }

    // Copies out every slot of the list. GetSize gives the number of slots, not of used ones, so
    // an unused slot comes back as an empty string; this is why tests for "nothing added" accept
    // an empty list or an empty first entry.
    std::vector<std::string> RecentList()
    {
        std::vector<std::string> list;
        CRecentFileList* recent = FrameTestApp().m_pRecentFileList;
        for (int i = 0; recent && i < recent->GetSize(); ++i) {
            list.push_back(static_cast<const char*>((*recent)[i]));
        }
        return list;
    }
    // Opens a project and waits for its first frame.
    void Open(const std::string& path)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop there as well.
        ASSERT_TRUE(frame->ReadProject(path.c_str())) << LastBox();
        ASSERT_NO_FATAL_FAILURE(WaitForFrame());
    }
    // Starts a project on two images and gives it pairs, as the tools would.
    void StartWithPoints(const std::string& source, const std::string& target,
                         const std::vector<PackedControlPoint>& sourcePoints,
                         const std::vector<PackedControlPoint>& targetPoints)
    {
        ASSERT_NO_FATAL_FAILURE(StartProject(source, target));
        for (PackedControlPoint p : sourcePoints) {
            AppendControlPoint(Doc(0)->GetPoints(), p);
        }
        for (PackedControlPoint p : targetPoints) {
            AppendControlPoint(Doc(1)->GetPoints(), p);
        }
        // The points went straight into the documents' lists, past the frame's commands, so the
        // history is told of them here, once both lists are complete.
        frame->history->RecordBoth(Doc(0)->GetPoints(), Doc(1)->GetPoints());
    }
    // Gives an empty text when no box was shown, so it can be added to any failure message.
    std::string LastBox() { return FrameTestApp().boxes.empty() ? "" : FrameTestApp().boxes.back(); }
};

// Goes through the menu command of the first recent entry instead of calling ReadProject, so the
// whole way from the stored path to the loaded points is covered.
TEST_F(ProjectFileTest, ARecentEntryOpensTheProjectWithItsPoints)
{
    testsupport::TempFolder folder("recent_entry");
    ASSERT_TRUE(CopyImage("source.bmp", folder / "s.bmp"));
    ASSERT_TRUE(CopyImage("target.bmp", folder / "t.bmp"));
    const std::string project = (folder / "three.mor").string();
    // Bare names for the images beside it; the target's full path also works.
    testsupport::WriteFile(project, ProjectBytes("s.bmp", (folder / "t.bmp").string(), 3,
                                                 {1, 2, 95, 0, 40, 63, /* target */ 3, 4, 50, 60, 0, 0}));
    CFrameTestApp& app = FrameTestApp();
    // The list reads its entries from the profile while it is being loaded, so the path is written
    // first and the list rebuilt after it.
    app.WriteProfileString("Recent File List", "File1", project.c_str());
    delete app.m_pRecentFileList;
    app.m_pRecentFileList = nullptr;
    app.LoadStdProfileSettings(8);

    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    ASSERT_NO_FATAL_FAILURE(WaitForFrame());
    EXPECT_EQ(ChildTitles(), (std::vector<std::string>{"Morph Image", "Source Image", "Target Image"}));
    using Points = std::vector<PackedControlPoint>;
    // The file's twelve numbers split in the middle: the first six are the three source points,
    // the last six the three target points.
    EXPECT_EQ(ControlPointsOf(Doc(0)->GetPoints()),
              (Points{PackControlPoint(1, 2), PackControlPoint(95, 0), PackControlPoint(40, 63)}));
    EXPECT_EQ(ControlPointsOf(Doc(1)->GetPoints()),
              (Points{PackControlPoint(3, 4), PackControlPoint(50, 60), PackControlPoint(0, 0)}));
    ASSERT_NE(frame->history, nullptr);
    EXPECT_FALSE(frame->history->CanUndo()) << "the loaded points are the history's start";
    EXPECT_FALSE(frame->history->CanRedo());
    EXPECT_EQ(frame->state.projectPath, project);
    EXPECT_STRCASEEQ(RecentList().front().c_str(), project.c_str());
    EXPECT_TRUE(app.boxes.empty()) << LastBox();
}

TEST_F(ProjectFileTest, ARecentEntryLongerThanTheReadersPathIsRefusedAndTheProjectStays)
{
    // The project opened here is what the rows are measured against: a refused entry has to leave
    // it open.
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    // Paths of no file: a length the reader takes reaches it and is not
    // found; a longer one goes no further than the entry.
    const auto pathOf = [](size_t length) {
        // Fills the middle with 'p' to reach exactly the length asked for. The fixed parts take 18
        // and 4 characters, so length 260 gives 238 of them; a length below 22 would wrap the
        // unsigned subtraction.
        const std::string start = "C:\\no_such_folder\\";
        const std::string end = ".mor";
        return start + std::string(length - start.size() - end.size(), 'p') + end;
    };
    // MAX_PATH is 260 and counts the terminator, so 259 characters is the longest path that fits.
    // That row comes last because it closes the project, which the two refused rows need open.
    const struct {
        size_t length;
        std::string box;
        bool projectStays;
    } rows[] = {
        {MAX_PATH, "The path is too long.", true},
        {4000, "The path is too long.", true},
        {MAX_PATH - 1, kCannotOpenFile, false},
    };
    CFrameTestApp& app = FrameTestApp();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        app.WriteProfileString("Recent File List", "File1", pathOf(row.length).c_str());
        delete app.m_pRecentFileList;
        app.m_pRecentFileList = nullptr;
        app.LoadStdProfileSettings(8);
        // Makes sure the list kept the whole path. Had it been cut short, the row would be testing
        // another length than its own.
        ASSERT_EQ(RecentList().front().size(), row.length);
        app.boxes.clear();

        frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
        EXPECT_EQ(app.boxes, std::vector<std::string>{row.box});
        EXPECT_EQ(frame->engine != nullptr, row.projectStays);
        // An open project has three child windows: source, target and morph image.
        EXPECT_EQ(ChildTitles().size(), row.projectStays ? 3u : 0u);
    }
}

// A recent command that names no entry must neither show a message nor close the open project.
TEST_F(ProjectFileTest, ARecentCommandWithoutItsEntryDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartProject(Oracle("source.bmp"), Oracle("target.bmp")));
    CFrameTestApp& app = FrameTestApp();
    app.WriteProfileString("Recent File List", "File1", "C:\\one.mor");
    delete app.m_pRecentFileList;
    app.m_pRecentFileList = nullptr;
    app.LoadStdProfileSettings(8);
    // The second entry is empty; the sixteenth lies beyond a list of eight.
    for (UINT command : {ID_FILE_MRU_FILE1 + 1, ID_FILE_MRU_FILE16}) {
        SCOPED_TRACE(command);
        app.boxes.clear();
        frame->SendMessage(WM_COMMAND, command, 0);
        EXPECT_TRUE(app.boxes.empty()) << LastBox();
        EXPECT_NE(frame->engine, nullptr) << "the project stays open";
        EXPECT_EQ(ChildTitles().size(), 3u);
    }
}

TEST_F(ProjectFileTest, OpenProjectStartsInTheSamplesFolder)
{
    // A bare name typed into the dialog is a file of the folder it shows.
    const std::filesystem::path samples = ProgramFolder() + "\\samples";
    // Remembers whether the folder was made here, since create_directory returns false for one
    // that exists already. The cleanup at the end removes the folder only in the first case.
    const bool made = std::filesystem::create_directory(samples);
    // Held in an optional so that the old current folder can be restored before the cleanup and
    // not only at the end of the test.
    std::optional<KeepCurrentFolder> keep(std::in_place);
    const std::string name = "open_command_test.mor";
    ASSERT_TRUE(CopyImage("source.bmp", samples / "open_command_s.bmp"));
    ASSERT_TRUE(CopyImage("target.bmp", samples / "open_command_t.bmp"));
    testsupport::WriteFile(samples / name,
                           ProjectBytes("open_command_s.bmp", "open_command_t.bmp", 1, {10, 11, 12, 13}));
    // The name has no folder. The project can be found only if the dialog opens in the samples
    // folder.
    DialogAnswer answer(name);
    // The helper has to be running before the command is sent: SendMessage does not return until
    // the dialog has been closed.
    HANDLE helper = ::CreateThread(nullptr, 0, &AnswerFileDialog, &answer, 0, nullptr);
    frame->SendMessage(WM_COMMAND, ID_PROJECT_OPEN, 0);
    ::WaitForSingleObject(helper, 15000);
    ::CloseHandle(helper);
    EXPECT_TRUE(answer.seen);
    EXPECT_EQ(answer.fileType, "Mor File (*.Mor)");
    WaitForFrame();
    EXPECT_STRCASEEQ(frame->state.projectPath.c_str(), (samples / name).string().c_str());
    EXPECT_EQ(ControlPointsOf(Doc(1)->GetPoints()), std::vector<PackedControlPoint>{PackControlPoint(12, 13)});
    frame->history.reset();
    // The project is closed and the current folder put back before the files and the folder are
    // removed, so that neither stands in the way.
    frame->CloseProject();
    keep.reset();
    std::error_code ignored;
    for (const char* file : {"open_command_test.mor", "open_command_s.bmp", "open_command_t.bmp"}) {
        std::filesystem::remove(samples / file, ignored);
    }
    if (made) {
        std::filesystem::remove(samples, ignored);
    }
}

TEST_F(ProjectFileTest, AProjectBesideItsImagesOpensAfterTheFolderMoved)
{
    testsupport::TempFolder root("moved_folder");
    const std::filesystem::path before = root / "before";
    const std::filesystem::path after = root / "after";
    std::filesystem::create_directories(before);
    ASSERT_TRUE(CopyImage("wide.bmp", before / "wide.bmp"));
    ASSERT_TRUE(CopyImage("tall.bmp", before / "tall.bmp"));
    // (10, 350) lies below the 300 x 200 source but inside the common 300 x 400.
    const std::vector<PackedControlPoint> source{PackControlPoint(10, 350), PackControlPoint(299, 0)};
    const std::vector<PackedControlPoint> target{PackControlPoint(20, 30), PackControlPoint(0, 399)};
    ASSERT_NO_FATAL_FAILURE(
        StartWithPoints((before / "wide.bmp").string(), (before / "tall.bmp").string(), source, target));
    // With a path already set, WriteProject saves under it without a dialog; an empty path makes
    // it ask for a name.
    frame->state.projectPath = (before / "p.mor").string();
    ASSERT_TRUE(frame->WriteProject()) << LastBox();
    // The documents hold full paths, but images in the project's own folder are stored by bare
    // name. That is what lets the project open again from another place.
    const std::vector<uint8_t> expected = ProjectBytes("wide.bmp", "tall.bmp", 2, {10, 350, 299, 0, 20, 30, 0, 399});
    EXPECT_EQ(testsupport::ReadFile(before / "p.mor"), expected);
    EXPECT_TRUE(RecentList().empty() || RecentList().front().empty()) << "a save under its own name adds nothing";

    ASSERT_TRUE(frame->CloseProject());
    // This is the only box of the test so far: the save showed none, and the close asks its
    // question even just after a save.
    EXPECT_EQ(FrameTestApp().boxes, std::vector<std::string>{kSaveQuestion});
    // Once the folder has its new name, the old full paths lead nowhere, so the images can be
    // found only by way of the project's new folder.
    ASSERT_TRUE(::MoveFileA(before.string().c_str(), after.string().c_str()));
    ASSERT_NO_FATAL_FAILURE(Open((after / "p.mor").string()));
    EXPECT_EQ(ControlPointsOf(Doc(0)->GetPoints()), source);
    EXPECT_EQ(ControlPointsOf(Doc(1)->GetPoints()), target);
    EXPECT_STRCASEEQ(static_cast<const char*>(Doc(0)->path), (after / "wide.bmp").string().c_str());
    // tall.bmp is 400 pixels high and wide.bmp 200, so the height shows that the target is not the
    // source image again.
    EXPECT_EQ(Doc(1)->GetImage()->GetHeight(), 400u);
}

TEST_F(ProjectFileTest, ARefusedSaveLeavesTheOldProjectAndTheRecentList)
{
    ASSERT_NO_FATAL_FAILURE(
        StartWithPoints(Oracle("source.bmp"), Oracle("target.bmp"), {PackControlPoint(5, 6)},
                        {PackControlPoint(7, 8)}));
    testsupport::TempFolder folder("refused_save");
    KeepCurrentFolder keep;
    const std::filesystem::path project = folder / "old.mor";
    // The old file names other images and another point than the open project, so writing the open
    // project over it would change its bytes.
    const std::vector<uint8_t> old = ProjectBytes("a.bmp", "b.bmp", 1, {1, 1, 2, 2});
    const std::string sourcePath = static_cast<const char*>(Doc(0)->path);
    // A known entry is put in first, so that a refused save which touched the list would show as a
    // difference.
    FrameTestApp().AddToRecentFileList("C:\\other.mor");
    const std::vector<std::string> recent = RecentList();
    // Each row spoils only the source document's path, while its image stays open. The second path
    // has 8 + 260 + 4 = 272 characters, more than its 256-byte field can hold.
    struct Row {
        const char* label;
        std::string sourcePath;
        std::string message;
    } rows[] = {
        {"a source path without a folder", "source.bmp", "The project and its images need full paths."},
        {"a source path too long for its field", "C:\\pics\\" + std::string(260, 'a') + ".bmp",
         "The path is too long."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        testsupport::WriteFile(project, old);
        // The file, the project path and the boxes are set anew for each row, so no row depends on
        // the one before it.
        frame->state.projectPath = project.string();
        Doc(0)->path = row.sourcePath.c_str();
        FrameTestApp().boxes.clear();
        EXPECT_FALSE(frame->WriteProject());
        EXPECT_EQ(testsupport::ReadFile(project), old);
        EXPECT_EQ(RecentList(), recent);
        EXPECT_EQ(FrameTestApp().boxes, std::vector<std::string>{row.message});
        // A refused save must not leave a side file with the added ".saving" next to the project
        // either.
        EXPECT_FALSE(testsupport::FileExists(project.string() + ".saving"));
    }
    // A folder that does not exist: the writer's own message, nothing made.
    Doc(0)->path = sourcePath.c_str();
    FrameTestApp().boxes.clear();
    frame->state.projectPath = (folder / "none" / "p.mor").string();
    EXPECT_FALSE(frame->WriteProject());
    EXPECT_EQ(FrameTestApp().boxes, std::vector<std::string>{kCannotCreateFile});
    EXPECT_FALSE(testsupport::FileExists(folder / "none"));
    // Save As that fails keeps the project's old name.
    frame->state.projectPath = project.string();
    // The path without a folder again makes the save fail, this time after a new name has been
    // chosen in the dialog.
    Doc(0)->path = "source.bmp";
    DialogAnswer answer((folder / "new").string());
    HANDLE helper = ::CreateThread(nullptr, 0, &AnswerFileDialog, &answer, 0, nullptr);
    EXPECT_FALSE(frame->SaveProjectAs());
    ::WaitForSingleObject(helper, 15000);
    ::CloseHandle(helper);
    EXPECT_TRUE(answer.seen);
    EXPECT_EQ(frame->state.projectPath, project.string());
    EXPECT_EQ(RecentList(), recent);
    EXPECT_FALSE(testsupport::FileExists(folder / "new.MOR"));
}

// Images in a folder named in Latin-1 and Chinese, with spaces, below a
// hidden (dot) folder, open as the project's documents; the project is saved
// under the name typed in the save dialog, keeps the images' names as UTF-8
// bytes, and opens again.
TEST_F(ProjectFileTest, NamesOutsideAsciiOpenSaveAndOpenAgain)
{
    // Names are written as UTF-8 bytes and turned into paths with u8path, so they do not depend on
    // the system's code page.
    testsupport::TempFolder root("names_project");
    const std::filesystem::path folder =
        root.Path() / std::filesystem::u8path(".cach\xC3\xA9s") / std::filesystem::u8path("\xC3\x89t\xC3\xA9 2004 \xE5\x9B\xBE\xE7\x89\x87");
    std::filesystem::create_directories(folder);
    const std::string sourceName = "caf\xC3\xA9.bmp", targetName = "\xE5\x9B\xBE\xE7\x89\x87 1.bmp";
    const std::string source = (folder / std::filesystem::u8path(sourceName)).u8string();
    const std::string target = (folder / std::filesystem::u8path(targetName)).u8string();
    // The wide call is needed here: CopyFileA would read these names in the system's code page and
    // look for other files.
    ASSERT_TRUE(::CopyFileW(Utf8ToWide(Oracle("wide.bmp")).c_str(), Utf8ToWide(source).c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(Utf8ToWide(Oracle("tall.bmp")).c_str(), Utf8ToWide(target).c_str(), FALSE));
    ASSERT_NO_FATAL_FAILURE(StartWithPoints(source, target, {PackControlPoint(5, 6)}, {PackControlPoint(7, 8)}));
    EXPECT_STRCASEEQ(static_cast<const char*>(Doc(0)->path), source.c_str());
    EXPECT_EQ(Doc(1)->GetImage()->GetHeight(), 400u);

    KeepCurrentFolder keep;
    const std::string projectName = "projet \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE.Mor";
    const std::filesystem::path project = folder / std::filesystem::u8path(projectName);
    // An empty project path is what makes WriteProject open the save dialog.
    frame->state.projectPath.clear();
    DialogAnswer named(project.u8string());
    HANDLE helper = ::CreateThread(nullptr, 0, &AnswerFileDialog, &named, 0, nullptr);
    // The result is kept and checked only after the helper has ended. An ASSERT that failed here
    // would leave the test and destroy the DialogAnswer while the helper may still be using it.
    const BOOL written = frame->WriteProject();
    ::WaitForSingleObject(helper, 15000);
    ::CloseHandle(helper);
    ASSERT_TRUE(named.seen);
    ASSERT_TRUE(written) << LastBox();
    EXPECT_EQ(frame->state.projectPath, project.u8string());
    EXPECT_EQ(testsupport::ReadFile(project), ProjectBytes(sourceName, targetName, 1, {5, 6, 7, 8}));

    // Answers No to the save question, so the close writes nothing and the next open reads the
    // file that was just checked.
    FrameTestApp().answer = IDNO;
    ASSERT_TRUE(frame->CloseProject());
    ASSERT_NO_FATAL_FAILURE(Open(project.u8string()));
    EXPECT_STRCASEEQ(static_cast<const char*>(Doc(0)->path), source.c_str());
    EXPECT_STRCASEEQ(static_cast<const char*>(Doc(1)->path), target.c_str());
    EXPECT_EQ(Doc(0)->GetImage()->GetWidth(), 300u);
    EXPECT_EQ(ControlPointsOf(Doc(1)->GetPoints()), std::vector<PackedControlPoint>{PackControlPoint(7, 8)});
}

// Projects written before names were stored as UTF-8 hold them in the
// system's code page, as a bare name or a full path; they still open.
TEST_F(ProjectFileTest, NamesStoredInTheCodePageStillOpen)
{
    testsupport::TempFolder root("code_page_project");
    // The source lies beside the project and the target in another folder, so one file covers both
    // forms: a bare name and a full path.
    const std::filesystem::path folder = root.Path() / std::filesystem::u8path("\xC3\x89t\xC3\xA9 photos");
    const std::filesystem::path other = root.Path() / std::filesystem::u8path("d\xC3\xA9p\xC3\xB4t");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(other);
    const std::filesystem::path source = folder / std::filesystem::u8path("caf\xC3\xA9.bmp");
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
    // "e" of the name would become part of the escape.
    const std::filesystem::path target = other / std::filesystem::u8path("cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e.bmp");
    ASSERT_TRUE(::CopyFileW(Utf8ToWide(Oracle("wide.bmp")).c_str(), source.wstring().c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(Utf8ToWide(Oracle("tall.bmp")).c_str(), target.wstring().c_str(), FALSE));
    // The bytes the code page gives the names: every letter must be in it.
    auto codePage = [](const std::wstring& text) {
        // Without WC_NO_BEST_FIT_CHARS a letter missing from the code page could be swapped for a
        // similar one without setting lost. The length of -1 converts the terminator too, so a
        // good result is always above zero and the buffer ends properly.
        BOOL lost = FALSE;
        char bytes[512] = "";
        const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, bytes, sizeof bytes,
                                            nullptr, &lost);
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a lambda that
        // returns a string does not allow.
        EXPECT_TRUE(n > 0 && !lost) << "the system's code page " << ::GetACP() << " lacks a letter of the names";
        return std::string(bytes);
    };
    const std::string sourceField = codePage(source.filename().wstring());
    const std::string targetField = codePage(target.wstring());
    // In a UTF-8 code page the two forms would be the same bytes, and the test would pass without
    // reading the older form.
    ASSERT_NE(sourceField, source.filename().u8string()) << "the two readings must differ";
    const std::filesystem::path project = folder / "old.mor";
    testsupport::WriteFile(project, ProjectBytes(sourceField, targetField, 1, {5, 6, 7, 8}));

    ASSERT_NO_FATAL_FAILURE(Open(project.u8string()));
    // Whatever bytes the file held, the open documents carry their paths in UTF-8.
    EXPECT_STRCASEEQ(static_cast<const char*>(Doc(0)->path), source.u8string().c_str());
    EXPECT_STRCASEEQ(static_cast<const char*>(Doc(1)->path), target.u8string().c_str());
    EXPECT_EQ(Doc(1)->GetImage()->GetHeight(), 400u);
    EXPECT_EQ(ControlPointsOf(Doc(1)->GetPoints()), std::vector<PackedControlPoint>{PackControlPoint(7, 8)});
}

TEST_F(ProjectFileTest, AnAddedExtensionThatNamesAnotherFileAsksBeforeReplacingIt)
{
    ASSERT_NO_FATAL_FAILURE(
        StartWithPoints(Oracle("source.bmp"), Oracle("target.bmp"), {PackControlPoint(5, 6)},
                        {PackControlPoint(7, 8)}));
    testsupport::TempFolder folder("added_extension");
    KeepCurrentFolder keep;
    // The dialog is given "proj.mo", which does not exist; the project's
    // extension makes it "proj.mo.Mor", which does.
    const std::filesystem::path existing = folder / "proj.mo.Mor";
    const std::vector<uint8_t> old = ProjectBytes("a.bmp", "b.bmp", 1, {1, 1, 2, 2});
    testsupport::WriteFile(existing, old);
    // No comes first, because its check needs the old file untouched and the Yes round replaces
    // it.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        FrameTestApp().boxes.clear();
        FrameTestApp().answer = answer;
        // The round with Yes sets the path on success; clearing it each time makes WriteProject
        // ask for a name in both.
        frame->state.projectPath.clear();
        DialogAnswer named((folder / "proj.mo").string());
        HANDLE helper = ::CreateThread(nullptr, 0, &AnswerFileDialog, &named, 0, nullptr);
        const BOOL written = frame->WriteProject();
        ::WaitForSingleObject(helper, 15000);
        ::CloseHandle(helper);
        ASSERT_TRUE(named.seen);
        ASSERT_EQ(FrameTestApp().boxes.size(), 1u);
        // The question names the file with its added extension, which is not the name that was
        // typed into the dialog.
        EXPECT_EQ(FrameTestApp().boxes[0],
                  existing.string() + " already exists.\nDo you want to replace it?");
        if (answer == IDNO) {
            EXPECT_FALSE(written);
            EXPECT_EQ(testsupport::ReadFile(existing), old) << "replaced without a Yes";
            EXPECT_EQ(frame->state.projectPath, "");
        } else {
            EXPECT_TRUE(written);
            // Two paths of 256 bytes and the 4-byte count make 516; one pair adds four coordinates
            // of 4 bytes each.
            EXPECT_EQ(testsupport::ReadFile(existing).size(), 516u + 16u);
            EXPECT_EQ(frame->state.projectPath, existing.string());
        }
    }
}

TEST_F(ProjectFileTest, MessagesReachTheMessageBoxInTheirOwnBytes)
{
    testsupport::TempFolder folder("messages");
    ASSERT_TRUE(CopyImage("source.bmp", folder / "s.bmp"));
    // Writes a project file and returns its path, so that each row below can make its own file in
    // place.
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        testsupport::WriteFile(folder / name, bytes);
        return (folder / name).string();
    };
    // The rows fail one step later each time: at the project file, at its source image, and at its
    // target after the source image could be opened. The last one shows that the source does not
    // stay open alone.
    struct Row {
        const char* label;
        std::string path;
        std::string message;
    } rows[] = {
        {"no such project", (folder / "none.mor").string(), kCannotOpenFile},
        {"no source image", write("nosource.mor", ProjectBytes("gone.bmp", "s.bmp", 0, {})), kCannotOpenSource},
        {"no target image", write("notarget.mor", ProjectBytes("s.bmp", "gone.bmp", 0, {})), kCannotOpenTarget},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        FrameTestApp().boxes.clear();
        EXPECT_FALSE(frame->ReadProject(row.path.c_str()));
        // Lets posted messages run before the checks, so that a window or box that comes late is
        // noticed too.
        PumpFor(50);
        ASSERT_FALSE(FrameTestApp().boxes.empty());
        // Only the last box is compared, so boxes shown before it do not fail the row.
        EXPECT_EQ(FrameTestApp().boxes.back(), row.message);
        EXPECT_TRUE(ChildTitles().empty()) << "the source image is closed again";
        EXPECT_EQ(FrameTestApp().GetOpenDocumentCount(), 0);
        EXPECT_EQ(frame->engine, nullptr);
    }
}

// MFC normally hands back the open document when a path is opened twice. Source and target each
// keep their own points, so here the same file has to give two documents.
TEST_F(ProjectFileTest, OneImageAsSourceAndTargetGivesTwoDocuments)
{
    testsupport::TempFolder folder("same_image");
    ASSERT_TRUE(CopyImage("source.bmp", folder / "s.bmp"));
    testsupport::WriteFile(folder / "p.mor", ProjectBytes("s.bmp", "s.bmp", 1, {1, 2, 3, 4}));
    ASSERT_NO_FATAL_FAILURE(Open((folder / "p.mor").string()));
    EXPECT_EQ(ChildTitles(), (std::vector<std::string>{"Morph Image", "Source Image", "Target Image"}));
    EXPECT_NE(Doc(0), Doc(1));
    EXPECT_EQ(ControlPointsOf(Doc(0)->GetPoints()), std::vector<PackedControlPoint>{PackControlPoint(1, 2)});
    EXPECT_EQ(ControlPointsOf(Doc(1)->GetPoints()), std::vector<PackedControlPoint>{PackControlPoint(3, 4)});
}

TEST_F(ProjectFileTest, AProjectPathWithoutAFolderIsRefusedAndLeftClosed)
{
    const std::string name = "project_without_folder.mor";
    // The file does exist in the current folder, so the refusal comes from the form of the path
    // and not from a missing file.
    testsupport::WriteFile(name, ProjectBytes("s.bmp", "t.bmp", 0, {}));
    EXPECT_FALSE(frame->ReadProject(name.c_str()));
    EXPECT_EQ(FrameTestApp().boxes, std::vector<std::string>{"The project and its images need full paths."});
    EXPECT_EQ(FrameTestApp().GetOpenDocumentCount(), 0);
    // A file still open could not be deleted.
    EXPECT_TRUE(::DeleteFileA(name.c_str()));
}

TEST_F(ProjectFileTest, DamagedProjectsOpenNothing)
{
    testsupport::TempFolder folder("damaged");
    ASSERT_TRUE(CopyImage("source.bmp", folder / "s.bmp"));  // 96 x 64
    ASSERT_TRUE(CopyImage("target.bmp", folder / "t.bmp"));
    std::vector<uint8_t> unterminated = ProjectBytes("", "t.bmp", 0, {});
    // Fills the source field to its last byte, so no zero ends the path inside it. The target's
    // name and the count stay valid, which leaves this as the only damage.
    std::fill(unterminated.begin(), unterminated.begin() + 256, 's');
    // Each row breaks one rule, mostly by the smallest step: 515 bytes is one short of the
    // 516-byte header, and 96 is one past the last column, 95. The file with N = 1001 carries all
    // its 4004 coordinates, so only the count is wrong; N = 2 needs 548 bytes and gets 532.
    struct Row {
        const char* label;
        std::vector<uint8_t> bytes;
        std::string message;
    } rows[] = {
        {"shorter than its header", std::vector<uint8_t>(515, 0), "The project file is too short."},
        {"N = 1001", ProjectBytes("s.bmp", "t.bmp", 1001, std::vector<int32_t>(4 * 1001, 0)),
         "The project file's point count is outside 0 to 1000."},
        {"N beyond the file", ProjectBytes("s.bmp", "t.bmp", 2, {1, 1, 1, 1}),
         "The project file's length does not match its point count."},
        {"a source path without its terminator", unterminated, "The project file's source image path is damaged."},
        {"x = 96 in a 96 pixel wide project", ProjectBytes("s.bmp", "t.bmp", 1, {96, 0, 0, 0}),
         "A source point of the project lies outside the source image."},
        {"y = 64 in a 64 pixel high project", ProjectBytes("s.bmp", "t.bmp", 1, {0, 0, 0, 64}),
         "A target point of the project lies outside the target image."},
        {"y = 70000", ProjectBytes("s.bmp", "t.bmp", 1, {0, 70000, 0, 0}),
         "A source point of the project lies outside the source image."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        testsupport::WriteFile(folder / "p.mor", row.bytes);
        FrameTestApp().boxes.clear();
        EXPECT_FALSE(frame->ReadProject((folder / "p.mor").string().c_str()));
        PumpFor(50);
        // The whole list is compared: one message for each damaged file, with no second one after
        // it.
        EXPECT_EQ(FrameTestApp().boxes, std::vector<std::string>{row.message});
        EXPECT_TRUE(ChildTitles().empty());
        EXPECT_EQ(FrameTestApp().GetOpenDocumentCount(), 0);
        EXPECT_EQ(frame->engine, nullptr);
        EXPECT_TRUE(frame->state.projectPath.empty());
    }
    // None of the refused files may have entered the recent list.
    EXPECT_TRUE(RecentList().empty() || RecentList().front().empty());
}

TEST_F(ProjectFileTest, YesToTheCloseQuestionAsksForANameAndCancelKeepsTheProject)
{
    ASSERT_NO_FATAL_FAILURE(
        StartWithPoints(Oracle("source.bmp"), Oracle("target.bmp"), {PackControlPoint(5, 6)},
                        {PackControlPoint(7, 8)}));
    FrameTestApp().answer = IDYES;
    // An empty name makes the helper cancel the dialog.
    DialogAnswer cancel;
    HANDLE helper = ::CreateThread(nullptr, 0, &AnswerFileDialog, &cancel, 0, nullptr);
    frame->SendMessage(WM_CLOSE);
    ::WaitForSingleObject(helper, 15000);
    ::CloseHandle(helper);
    // Gives a close that was merely posted the chance to run, so the window is checked only after
    // it would have gone.
    PumpFor(50);
    ASSERT_TRUE(cancel.seen) << "no save dialog";
    EXPECT_EQ(cancel.fileType, "Mor File (*.Mor)");
    ASSERT_TRUE(::IsWindow(frameWindow));
    EXPECT_NE(frame->engine, nullptr);
    EXPECT_EQ(ChildTitles().size(), 3u);
    EXPECT_EQ(FrameTestApp().boxes, std::vector<std::string>{kSaveQuestion});

    // Yes again, now with a name: the project is written, then closed.
    testsupport::TempFolder folder("close_yes");
    KeepCurrentFolder keep;
    // The name has no extension; the save adds it.
    DialogAnswer named((folder / "named").string());
    helper = ::CreateThread(nullptr, 0, &AnswerFileDialog, &named, 0, nullptr);
    EXPECT_TRUE(frame->CloseProject());
    ::WaitForSingleObject(helper, 15000);
    ::CloseHandle(helper);
    ASSERT_TRUE(named.seen);
    std::vector<std::string> written;
    // The folder is listed instead of looking for one name, which also shows that the save left no
    // other file behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        written.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_STRCASEEQ(written[0].c_str(), "named.mor");
    EXPECT_EQ(testsupport::ReadFile(folder / written[0]).size(), 516u + 16u);
    EXPECT_STRCASEEQ(RecentList().front().c_str(), (folder / written[0]).string().c_str());
    EXPECT_EQ(frame->engine, nullptr);
    EXPECT_TRUE(ChildTitles().empty());
}


// This process's visible message box, or null.
HWND OwnMessageBox()
{
    struct Search {
        HWND found = nullptr;
        // Static, because the system calls it through a plain function pointer; the Search object
        // travels in the parameter.
        static BOOL CALLBACK Match(HWND window, LPARAM param)
        {
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            char className[16] = "";
            ::GetClassNameA(window, className, sizeof className);
            // The process check leaves out other programs' dialogs. The child with id 0xFFFF, from
            // which the caller reads the message, tells a message box from other dialogs.
            if (process == ::GetCurrentProcessId() && std::string(className) == "#32770" &&
                ::IsWindowVisible(window) && ::GetDlgItem(window, 0xFFFF)) {
                reinterpret_cast<Search*>(param)->found = window;
                return FALSE;
            }
            return TRUE;
        }
    } search;
    ::EnumWindows(&Search::Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(GbkMessages, ReadInChineseWhateverTheSystemsCodePage)
{
    // The test prefix's code page is not GBK's: through the narrow API the
    // bytes would show as Western letters.
    ASSERT_NE(::GetACP(), 936u);
    FrameTestApp();
    // Each row pairs the bytes the program stores with the characters that must be seen. The
    // English row shows that ASCII text comes through unchanged.
    const struct {
        const char* label;
        const char* stored;
        const wchar_t* shown;
    } rows[] = {
        {"source image", kProjectSourceImageText, L"\u6253\u4e0d\u5f00\u8d77\u59cb\u6587\u4ef6"},
        {"project file", ProjectFaultText(ProjectFault::CannotRead), L"\u4e0d\u80fd\u6253\u5f00\u6587\u4ef6"},
        {"save", ProjectFaultText(ProjectFault::CannotWrite), L"\u4e0d\u80fd\u521b\u5efa\u6b64\u6587\u4ef6"},
        {"an English one", kProjectTargetImageText, L"Cannot Open Target Image!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::wstring seen;
        // Shared by both threads. It stops the reader when the call returns without the reader
        // having found a box, so the join below does not wait for its full time.
        std::atomic<bool> done{false};
        // The box is modal and blocks this thread, so another one has to find it, read it and
        // press OK. It looks every 10 ms, for about ten seconds at most.
        std::thread reader([&] {
            for (int i = 0; i < 1000 && !done; ++i) {
                if (HWND box = OwnMessageBox()) {
                    wchar_t text[256] = L"";
                    ::GetWindowTextW(::GetDlgItem(box, 0xFFFF), text, 256);
                    // The text is stored before the box is told to close, and this thread reads it
                    // only after the join, so seen needs no lock.
                    seen = text;
                    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                    return;
                }
                ::Sleep(10);
            }
        });
        // The program's own box, not the test application's recorder.
        const int answer = FrameTestApp().CWarpwrightApp::DoGbkMessageBox(row.stored, MB_OK | MB_ICONEXCLAMATION);
        done = true;
        reader.join();
        EXPECT_EQ(answer, IDOK);
        EXPECT_TRUE(seen == row.shown) << "the box showed " << seen.size() << " characters, not the message";
    }
}

} // namespace
