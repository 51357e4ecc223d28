// "&Produce Animation" in-process under Wine, in the formats besides the AVI
// movie: a 64 x 48 project of ImageMagick's pictures, 5 frames at 10 per
// second, answered through the options dialog as a user would, with the
// shell's "open" recorded instead of called. The movies stay in the oracle
// folder's "movie_formats" for movie_formats_check.sh to read back with
// ImageMagick, ffprobe and ffmpeg.
//
// While a movie is written, the test watches the folders a user cares
// about: no "temp*" file may appear in the current folder, the program's
// folder or the movie's folder; the frames kept for rookwell and pellow live
// in a folder of their own under the system's temporary folder (pointed at a
// folder of the test's) and are gone with it afterwards.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <shlobj.h>

#include "frame_test_app_win.h"
#include "movie/movie_format.h"
#include "movie/movie_output_win.h"
#include "app/point_history.h"
#include "testsupport/files.h"
#include "testsupport/dialog_answer_win.h"
#include "testsupport/scratch.h"
#include "app/warpwright_dialog_ids.h"
#include "app/warpwright_ids.h"

namespace {

const std::string kOracleDir = WARPWRIGHT_FRAME_ORACLE_DIR;
std::string Oracle(const std::string& name) { return kOracleDir + "\\" + name; }
// Where the movies go: the name typed is in this folder.
const char kMovieFolder[] = "movie_formats";
std::string MoviePath(const std::string& name) { return Oracle(kMovieFolder) + "\\" + name; }

const int kFrames = 5;
const int kFps = 10;

std::string UpperCase(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

bool StartsWithTemp(const std::string& name)
{
    return name.size() >= 4 && UpperCase(name.substr(0, 4)) == "TEMP";
}

// The names in a folder, without "." and "..".
std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") {
            names.insert(name);
        }
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return names;
}

// The files below a folder, at any depth, as paths relative to it.
void FilesBelow(const std::string& folder, const std::string& prefix, std::set<std::string>& files)
{
    for (const std::string& name : Entries(folder)) {
        const std::string path = folder + "\\" + name;
        const DWORD attributes = ::GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            files.insert(prefix + name + "\\");
            FilesBelow(path, prefix + name + "\\", files);
        } else {
            files.insert(prefix + name);
        }
    }
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}

// What one movie run showed.
struct MovieRun {
    std::vector<std::string> opened;          // what the shell was asked to open
    std::vector<std::string> boxes;           // the message boxes shown
    std::set<std::string> temporarySeen;      // files seen below the temporary folder
    std::set<std::string> strays;             // "temp*" files seen where the user looks
};

// The state the thread timers of a run work on: the options to type and the
// folders to watch.
struct Watch {
    std::string name;
    int format = MOVIE_AVI;
    std::string temporaryRoot;
    std::vector<std::string> userFolders;  // watched for new "temp*" entries
    std::vector<std::set<std::string>> before;
    MovieRun* run = nullptr;
};
Watch g_watch;

void AnswerOptions(HWND dialog)
{
    ::SetDlgItemTextA(dialog, IDC_MOVIE_NAME, g_watch.name.c_str());
    ::SetDlgItemTextA(dialog, IDC_MOVIE_FRAMES, std::to_string(kFrames).c_str());
    ::SetDlgItemTextA(dialog, IDC_MOVIE_FPS, std::to_string(kFps).c_str());
    ::SendDlgItemMessageA(dialog, IDC_MOVIE_FORMAT, CB_SETCURSEL, g_watch.format, 0);
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

void CALLBACK LookAround(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_watch.run) {
        return;
    }
    FilesBelow(g_watch.temporaryRoot, "", g_watch.run->temporarySeen);
    for (size_t i = 0; i < g_watch.userFolders.size(); ++i) {
        for (const std::string& name : Entries(g_watch.userFolders[i])) {
            if (StartsWithTemp(name) && !g_watch.before[i].count(name)) {
                g_watch.run->strays.insert(g_watch.userFolders[i] + "\\" + name);
            }
        }
    }
}

bool ChooseFullFrames(HWND, PAVISTREAM, AVICOMPRESSOPTIONS* options)
{
    options->fccType = streamtypeVIDEO;
    options->fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    options->dwFlags = AVICOMPRESSF_VALID;
    return true;
}

class MainFrameMovieTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Oracle(kMovieFolder), ignored);
        ASSERT_TRUE(std::filesystem::create_directories(Oracle(kMovieFolder)));
    }
    void SetUp() override
    {
        FrameTestApp().boxes.clear();
        FrameTestApp().answer = IDNO;
        FrameTestApp().settings.enableAutoPreview = 1;
        frame = CreateTestMainFrame();
        ASSERT_NE(frame, nullptr);
        window = frame->m_hWnd;
        PumpFor(50);
        frame->StartNewProject(Oracle("movie_source.bmp").c_str(), Oracle("movie_target.bmp").c_str());
        for (int i = 0; i < 400 && !frame->state.renderComplete; ++i) {
            PumpFor(25);
        }
        ASSERT_EQ(frame->state.renderComplete, 1) << "no fine pass arrived";
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(window)) {
            frame->history.reset();
            frame->CloseProject();
            frame->DestroyWindow();
        }
        FrameTestApp().m_pMainWnd = nullptr;
        PumpFor(20);
    }

    // Runs "&Produce Animation" with the name typed and the
    // format chosen, with the current folder and the system's temporary
    // folder pointed at folders of the test's for its duration.
    MovieRun Produce(const std::string& name, int format)
    {
        MovieRun run;
        testsupport::TempFolder temporary("movie_temporary");
        testsupport::TempFolder current("movie_current");
        // A file of the user's in the current folder, named as the frames
        // kept for rookwell and pellow once were.
        const std::vector<uint8_t> mine{'m', 'i', 'n', 'e'};
        testsupport::WriteFile(current / "temp001.gif", mine);
        testsupport::WriteFile(current / "temp001.jpg", mine);

        char oldCurrent[MAX_PATH] = "";
        ::GetCurrentDirectoryA(sizeof oldCurrent, oldCurrent);
        char oldTmp[MAX_PATH] = "", oldTemp[MAX_PATH] = "";
        const bool hadTmp = ::GetEnvironmentVariableA("TMP", oldTmp, sizeof oldTmp) != 0;
        const bool hadTemp = ::GetEnvironmentVariableA("TEMP", oldTemp, sizeof oldTemp) != 0;
        const std::string temporaryRoot = temporary.Path().string();
        ::SetEnvironmentVariableA("TMP", temporaryRoot.c_str());
        ::SetEnvironmentVariableA("TEMP", temporaryRoot.c_str());
        ::SetCurrentDirectoryA(current.Path().string().c_str());

        g_watch = Watch();
        g_watch.name = name;
        g_watch.format = format;
        g_watch.temporaryRoot = temporaryRoot;
        g_watch.userFolders = {current.Path().string(), ProgramFolder(), Oracle(kMovieFolder)};
        for (const std::string& folder : g_watch.userFolders) {
            g_watch.before.push_back(Entries(folder));
        }
        g_watch.run = &run;

        FrameTestApp().boxes.clear();
        MovieServices services;
        services.chooseCompressor = ChooseFullFrames;
        services.openResult = [&run, this](const std::string& path) {
            // Everything is in place and nothing temporary is left once the
            // shell is asked.
            LookAround(nullptr, 0, 0, 0);
            run.opened.push_back(path);
            return shellOpens;
        };
        frame->movieServices = &services;
        const UINT_PTR look = ::SetTimer(nullptr, 0, 10, LookAround);
        {
            testsupport::DialogAnswer answer("Morph Movie Options", AnswerOptions);
            frame->SendMessage(WM_COMMAND, ID_PRODUCE_ANIMATION);
            EXPECT_EQ(answer.Failure(), "");
            EXPECT_EQ(answer.Answered(), 1);
        }
        ::KillTimer(nullptr, look);
        LookAround(nullptr, 0, 0, 0);
        g_watch.run = nullptr;
        frame->movieServices = nullptr;
        run.boxes = FrameTestApp().boxes;

        ::SetCurrentDirectoryA(oldCurrent);
        ::SetEnvironmentVariableA("TMP", hadTmp ? oldTmp : nullptr);
        ::SetEnvironmentVariableA("TEMP", hadTemp ? oldTemp : nullptr);

        EXPECT_EQ(frame->movieRunning, 0);
        for (const char* name : {"temp001.gif", "temp001.jpg"}) {
            const bool kept = testsupport::FileExists(current / name) && testsupport::ReadFile(current / name) == mine;
            EXPECT_TRUE(kept) << "the user's " << name << " was touched";
        }
        EXPECT_EQ(Entries(current.Path().string()), (std::set<std::string>{"temp001.gif", "temp001.jpg"}));
        std::set<std::string> left;
        FilesBelow(temporaryRoot, "", left);
        EXPECT_TRUE(left.empty()) << "left in the temporary folder: " << *left.begin();
        EXPECT_TRUE(run.strays.empty()) << "a temporary file where the user looks: " << *run.strays.begin();
        return run;
    }

    CMainFrame* frame = nullptr;
    HWND window = nullptr;
    bool shellOpens = true;
};

std::set<std::string> SequenceFiles(const char* extension)
{
    std::set<std::string> files;
    for (int i = 1; i <= kFrames; ++i) {
        files.insert("render00" + std::to_string(i) + extension);
    }
    return files;
}

TEST_F(MainFrameMovieTest, EveryFormatIsWrittenWhereNamedAndOpenedWithNothingTemporaryLeft)
{
    const struct {
        const char* label;
        const char* typed;      // the name typed into the options dialog
        int format;
        const char* result;     // the movie or folder, as stored (upper-cased)
        const char* extension;  // of a sequence's files; null for a movie
        bool usesTemporary;     // frames kept for rookwell or pellow
    } rows[] = {
        // The BMP frames are the reference of the JPEG and GIF checks.
        {"BMP sequence", "movie_bmp", MOVIE_BMP_SEQUENCE, "MOVIE_BMP", ".bmp", false},
        {"GIF movie", "movie_gif", MOVIE_GIF, "MOVIE_GIF.gif", nullptr, true},
        {"GIF sequence", "movie_gif_seq.gif", MOVIE_GIF_SEQUENCE, "MOVIE_GIF_SEQ", ".gif", false},
        {"JPEG sequence", "movie_jpg", MOVIE_JPEG_SEQUENCE, "MOVIE_JPG", ".jpg", false},
        {"SWF movie", "movie_swf.swf", MOVIE_SWF, "MOVIE_SWF.SWF", nullptr, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const std::set<std::string> before = Entries(Oracle(kMovieFolder));
        const MovieRun run = Produce(MoviePath(row.typed), row.format);
        EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();
        const std::string result = UpperCase(MoviePath("")) + row.result;
        EXPECT_EQ(run.opened, std::vector<std::string>{result});
        EXPECT_EQ(frame->GetSliderPosition(), 100);

        // The movie's folder gained the movie or the sequence's folder, and
        // nothing else.
        std::set<std::string> gained;
        for (const std::string& name : Entries(Oracle(kMovieFolder))) {
            if (!before.count(name)) {
                gained.insert(UpperCase(name));
            }
        }
        EXPECT_EQ(gained, std::set<std::string>{UpperCase(row.result)});
        if (row.extension) {
            EXPECT_EQ(Entries(result), SequenceFiles(row.extension));
        } else {
            const DWORD attributes = ::GetFileAttributesA(result.c_str());
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY));
        }
        // rookwell's and pellow's frames lay in a folder of their own (the
        // watch may miss the last, which goes in the step that joins them).
        if (row.usesTemporary) {
            int frames = 0;
            for (const std::string& seen : run.temporarySeen) {
                frames += seen.find('\\') != std::string::npos && seen.back() != '\\';
            }
            EXPECT_GE(frames, 1) << "the frames were not kept in a private temporary folder";
        } else {
            EXPECT_TRUE(run.temporarySeen.empty()) << *run.temporarySeen.begin();
        }
    }
}

std::string DocumentsFolder()
{
    char path[MAX_PATH] = "";
    EXPECT_EQ(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    return path;
}

TEST_F(MainFrameMovieTest, ANameWithoutAFolderGoesBesideTheProjectElseIntoTheDocuments)
{
    // The shell cannot open the movies, so the finishing message shows where
    // each went. The current folder is one of the test's, which must stay
    // empty of movies (Produce checks).
    shellOpens = false;
    testsupport::TempFolder projectFolder("movie project folder");
    const std::string documents = DocumentsFolder();
    ASSERT_FALSE(documents.empty());
    const struct {
        const char* label;
        std::string project;   // the project's file, empty for a project never saved
        const char* typed;
        int format;
        std::string result;    // where the movie must land
    } rows[] = {
        {"beside the project", (projectFolder / "face.mor").string(), "relative_clip", MOVIE_GIF,
         (projectFolder / "RELATIVE_CLIP.gif").string()},
        {"a sequence beside the project", (projectFolder / "face.mor").string(), "frames\\..\\relative_seq",
         MOVIE_BMP_SEQUENCE, (projectFolder / "FRAMES\\..\\RELATIVE_SEQ").string()},
        {"into the documents", "", "relative_documents", MOVIE_GIF, documents + "\\RELATIVE_DOCUMENTS.gif"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        frame->state.projectPath = row.project;
        const MovieRun run = Produce(row.typed, row.format);
        EXPECT_EQ(run.opened, std::vector<std::string>{row.result});
        EXPECT_NE(::GetFileAttributesA(row.result.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing at " << row.result;
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_NE(run.boxes[0].find(row.result), std::string::npos) << "the message does not say where: " << run.boxes[0];
        std::error_code ignored;
        std::filesystem::remove_all(row.result, ignored);
    }
}

TEST_F(MainFrameMovieTest, AFailedMovieIsReportedAndNothingIsOpened)
{
    // A folder in the way of a movie's name, and a file in the way of a
    // sequence's folder.
    ASSERT_TRUE(::CreateDirectoryA(MoviePath("TAKEN.GIF").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(MoviePath("TAKEN.SWF").c_str(), nullptr));
    testsupport::WriteFile(MoviePath("BLOCKED"), {'x'});
    const struct {
        const char* label;
        const char* typed;
        int format;
        const char* named;  // what the message names
        const char* says;   // and how it failed
    } rows[] = {
        {"GIF movie in a missing folder", "gone\\lost.gif", MOVIE_GIF, "LOST.GIF", "Cannot make the GIF movie"},
        {"GIF movie over a folder", "taken.gif", MOVIE_GIF, "TAKEN.GIF", "Cannot make the GIF movie"},
        {"SWF movie in a missing folder", "gone\\lost.swf", MOVIE_SWF, "LOST.SWF", "Cannot make the SWF movie"},
        {"SWF movie over a folder", "taken.swf", MOVIE_SWF, "TAKEN.SWF", "Cannot make the SWF movie"},
        {"GIF sequence in a missing folder", "gone\\lost", MOVIE_GIF_SEQUENCE, "LOST", "Cannot create the folder"},
        {"JPEG sequence over a file", "blocked.jpg", MOVIE_JPEG_SEQUENCE, "BLOCKED", "in the way"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const std::set<std::string> before = Entries(Oracle(kMovieFolder));
        const int slider = frame->GetSliderPosition();
        const MovieRun run = Produce(MoviePath(row.typed), row.format);
        EXPECT_EQ(frame->GetSliderPosition(), slider) << "frames were rendered for a movie that could not be written";
        EXPECT_TRUE(run.opened.empty()) << "opened " << run.opened.front();
        ASSERT_EQ(run.boxes.size(), 1u) << "the failure is reported once";
        EXPECT_NE(run.boxes[0].find(row.named), std::string::npos) << run.boxes[0];
        EXPECT_NE(run.boxes[0].find(row.says), std::string::npos) << run.boxes[0];
        EXPECT_EQ(Entries(Oracle(kMovieFolder)), before) << "a failed movie left something";
        EXPECT_EQ(::GetFileAttributesA(MoviePath("gone").c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_TRUE(Entries(MoviePath("TAKEN.GIF")).empty());
    EXPECT_EQ(testsupport::ReadFile(MoviePath("BLOCKED")), std::vector<uint8_t>{'x'});
}

} // namespace
