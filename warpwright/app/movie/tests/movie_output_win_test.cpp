// Movies written in-process from five 64 x 48 frames made here, in every
// format, with the compressor choice and the shell's "open" put in place by
// the test. The files stay in MOVIE_OUT_DIR with the frames they must show
// (refNNN.ppm), for check_movies.sh to read back with ImageMagick, ffprobe
// and ffmpeg.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "movie/movie_frames.h"
#include "movie/movie_output_win.h"
#include "imagelib/raster_image.h"
#include "testsupport/files.h"
#include "testsupport/pnm.h"
#include "utf8names/utf8_names.h"

namespace {

// Drives CMovieOutput through whole movies and through its failures, then checks the files,
// messages and folders left behind. FrameAt makes each picture, ToImage turns it into a
// CRasterImage, and WriteMovie runs Begin, WriteFrame for frames 1 to 5 and Finish; tests that
// stop early or fail on purpose make those calls themselves. Services puts a fixed compressor
// choice in place and records each path given to openResult in `opened`. The output folder is
// emptied once, before the first test, so the tests share it and must keep to different file
// names.
const std::string kOut = MOVIE_OUT_DIR;
const int kFrames = 5;
const int kFps = 10;
// Both sides divide by 4, so the blocks of FrameAt come out whole: 16 across and 12 down. A row is
// 64 x 3 = 192 bytes, itself a multiple of 4, so 24-bit rows need no padding and sizes can be
// reckoned as width x height x 3.
const long kWidth = 64, kHeight = 48;

std::string Out(const std::string& name)
{
    return kOut + "\\" + name;
}

// Names are UTF-8.
bool Exists(const std::string& path)
{
    // True for a folder as well as a file, since only the attributes are asked for. The wide call
    // finds names outside ASCII whatever the code page of the process.
    return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in a folder.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    // Subfolders are listed but not entered. The order is the file system's own, so sort before
    // comparing more than one name. A missing folder throws, as no error code is passed.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder)))
        names.push_back(entry.path().filename().u8string());
    return names;
}

// The frame at `position` (0 to 100) between a source and a target picture
// of 4 x 4 blocks: at most 16 x 12 colours, so GIF frames keep them exactly.
// Rows from the top.
testsupport::Pnm FrameAt(int position)
{
    testsupport::Pnm frame;
    frame.Width = kWidth;
    frame.Height = kHeight;
    frame.Channels = 3;
    frame.Px.resize(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // bx runs from 0 to 15 and by from 0 to 11, so the source stays within 240 and 220 and
            // the target between 80 and 200 in red and up to 110 in green: no mix leaves the range
            // of a byte.
            const int bx = x / 4, by = y / 4;
            const int source[3] = {bx * 16, by * 20, 40};
            const int target[3] = {200 - bx * 8, by * 10, 220};
            // Position 0 gives the source exactly and 100 the target. Halfway, the red of block 15
            // is 240 + (80 - 240) * 50 / 100 = 160.
            for (int c = 0; c < 3; ++c)
                frame.At(x, y, c) = static_cast<uint8_t>(source[c] + (target[c] - source[c]) * position / 100);
        }
    return frame;
}

void ToImage(const testsupport::Pnm& pnm, CRasterImage& image)
{
    // ASSERT_TRUE needs a void function, which is why the image comes back through a parameter.
    // When it fails it leaves only this helper; the calling test carries on.
    ASSERT_TRUE(image.Create(kWidth, kHeight, 24, 0));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            RGBQUAD c;
            c.rgbRed = pnm.At(x, y, 0);
            c.rgbGreen = pnm.At(x, y, 1);
            c.rgbBlue = pnm.At(x, y, 2);
            c.rgbReserved = 0;
            // Picture row 0 goes to image row 47, and row 47 to row 0.
            image.SetPixelColor(x, kHeight - 1 - y, c); // the image counts rows from the bottom
        }
}

// "Full Frames (Uncompressed)", as Video for Windows' dialog returns it.
bool ChooseFullFrames(HWND, PAVISTREAM, AVICOMPRESSOPTIONS* options)
{
    // Only these three fields are written; the others keep what the caller put in them.
    options->fccType = streamtypeVIDEO;
    options->fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    options->dwFlags = AVICOMPRESSF_VALID;
    return true;
}

// Answers Video for Windows' own "Video Compression" dialog from a thread,
// as a user would: with `button` (IDOK or IDCANCEL) once it shows with a
// compressor selected in its list (control 880), so that OK never meets a
// dialog that is still filling in.
class DialogAnswer {
public:
    // The object must be made before the call that shows the dialog, because that call holds up
    // the test's own thread until the dialog closes.
    explicit DialogAnswer(int button)
        : thread([this, button] {
              // 400 turns of 50 ms make about 20 seconds; after that the thread gives up and
              // `answered` stays false.
              for (int i = 0; i < 400 && !done; ++i) {
                  // #32770 is the window class of standard dialogs, so the title has to tell this
                  // one apart, and it must match to the letter.
                  HWND dialog = FindWindowW(L"#32770", L"Video Compression");
                  DWORD process = 0;
                  if (dialog)
                      GetWindowThreadProcessId(dialog, &process);
                  const int kCompressorList = 880;
                  // The process is compared as well, so that a dialog of the same title in another
                  // program is not clicked.
                  if (dialog && process == GetCurrentProcessId() && IsWindowVisible(dialog) &&
                      SendMessageW(GetDlgItem(dialog, kCompressorList), CB_GETCURSEL, 0, 0) != CB_ERR) {
                      SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
                      answered = true;
                      return;
                  }
                  Sleep(50);
              }
          })
    {
    }
    ~DialogAnswer()
    {
        // Set before the join, or the destructor would wait out the rest of the 20 seconds when no
        // dialog came.
        done = true;
        thread.join();
    }
    bool Answered() const { return answered; }

private:
    std::atomic<bool> done{false};
    std::atomic<bool> answered{false};
    // Declared last: members are initialised in the order of declaration, and the thread reads
    // both flags as soon as it starts.
    std::thread thread;
};

// Each test gets a new fixture object, so `opened` and `checkOnOpen` start out empty, while the
// files in the output folder stay from test to test.
class MovieOutput : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A leftover that cannot be removed does not end the run, but create_directories is called
        // without an error code and throws if the folder cannot be made.
        std::error_code ignored;
        std::filesystem::remove_all(kOut, ignored);
        std::filesystem::create_directories(kOut);
        for (int i = 1; i <= kFrames; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "ref%03d.ppm", i);
            // The position comes from the same MovieFramePosition call as in WriteMovie, so
            // refNNN.ppm shows what frame NNN of a movie must show.
            testsupport::WriteFile(Out(name), testsupport::EncodePnm(FrameAt(MovieFramePosition(i, kFrames))));
        }
    }

    MovieServices Services()
    {
        MovieServices services;
        services.chooseCompressor = ChooseFullFrames;
        // The lambda holds `this`, so a movie given these services must not outlive the test. The
        // path is recorded before the check runs, so a refused one is listed too; with no check
        // set, every open succeeds.
        services.openResult = [this](const std::string& path) {
            opened.push_back(path);
            return checkOnOpen ? checkOnOpen(path) : true;
        };
        return services;
    }

    // Writes the five frames and finishes; the temporary folder must be gone after.
    MovieFinish WriteMovie(int format, const std::string& name)
    {
        MovieRequest request;
        request.name = name;
        request.format = format;
        request.frames = kFrames;
        request.fps = kFps;
        request.width = kWidth;
        request.height = kHeight;
        CMovieOutput movie(request, Services());
        // EXPECT rather than ASSERT, as this function returns a value and ASSERT can only leave a
        // void one. After a failed Begin the calls below still run and report failures of their
        // own.
        EXPECT_EQ(movie.Begin(nullptr), MovieStart::Ok) << movie.LastError();
        // Asked for between Begin and Finish, while the folder is in use; the name is needed later
        // to see that it has gone.
        const std::string temp = movie.TemporaryFolder();
        for (int i = 1; i <= kFrames; ++i) {
            CRasterImage frame;
            ToImage(FrameAt(MovieFramePosition(i, kFrames)), frame);
            EXPECT_TRUE(movie.WriteFrame(i, frame)) << movie.LastError();
        }
        const MovieFinish finish = movie.Finish();
        // An empty name means there is no folder to look for.
        EXPECT_TRUE(temp.empty() || !Exists(temp)) << "temporary folder left: " << temp;
        return finish;
    }

    // Paths given to openResult, in the order of the calls.
    std::vector<std::string> opened;
    // Optional. Its answer becomes that of openResult, so false plays a shell that cannot open the
    // file.
    std::function<bool(const std::string&)> checkOnOpen;
};

TEST_F(MovieOutput, BmpSequence)
{
    EXPECT_EQ(WriteMovie(MOVIE_BMP_SEQUENCE, Out("BMPSEQ")), MovieFinish::Opened);
    for (int i = 1; i <= kFrames; ++i)
        EXPECT_TRUE(Exists(SequenceFramePath(Out("BMPSEQ"), i, ".bmp"))) << i;
    EXPECT_EQ(opened, std::vector<std::string>{Out("BMPSEQ")}) << "the folder is opened";
}

TEST_F(MovieOutput, AviIsCompleteBeforeItIsOpened)
{
    checkOnOpen = [](const std::string& path) {
        // No one holds the file any more, and its RIFF chunk holds all five
        // frames (Wine's writer leaves a few zero bytes after it).
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // The share mode of 0 makes the open fail while another handle still has the file open for
        // reading or writing, so success shows that the writer has closed it.
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << "the AVI file is still open";
        // EXPECT_NE does not leave the lambda, so it returns by hand before the handle is used.
        if (file == INVALID_HANDLE_VALUE)
            return false;
        // A RIFF file begins with its tag, the size of its chunk and the form type, four bytes
        // each.
        DWORD header[3] = {}, read = 0;
        ReadFile(file, header, sizeof header, &read, nullptr);
        const DWORD size = GetFileSize(file, nullptr);
        CloseHandle(file);
        EXPECT_EQ(header[0], mmioFOURCC('R', 'I', 'F', 'F'));
        // The five pictures alone take 5 x 64 x 48 x 3 = 46080 bytes, so a smaller chunk would
        // lack frames.
        EXPECT_GE(header[1], DWORD(kFrames * kWidth * kHeight * 3));
        // The chunk's size leaves out its own first 8 bytes, the tag and the size field.
        EXPECT_LE(header[1] + 8, size);
        return true;
    };
    EXPECT_EQ(WriteMovie(MOVIE_AVI, Out("movie.avi")), MovieFinish::Opened);
    EXPECT_EQ(opened, std::vector<std::string>{Out("movie.avi")});
    EXPECT_FALSE(Exists(Out("movie.avi.saving")));
    EXPECT_FALSE(Exists(AviWritingName(Out("movie.avi"))));
}

TEST_F(MovieOutput, GifMovie)
{
    EXPECT_EQ(WriteMovie(MOVIE_GIF, Out("movie.gif")), MovieFinish::Opened);
    EXPECT_TRUE(Exists(Out("movie.gif")));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MovieOutput, GifSequence)
{
    // The checks are those in WriteMovie: each frame is accepted and the temporary folder is gone.
    EXPECT_EQ(WriteMovie(MOVIE_GIF_SEQUENCE, Out("GIFSEQ")), MovieFinish::Opened);
}

TEST_F(MovieOutput, JpegSequence)
{
    EXPECT_EQ(WriteMovie(MOVIE_JPEG_SEQUENCE, Out("JPGSEQ")), MovieFinish::Opened);
}

TEST_F(MovieOutput, SwfMovie)
{
    // Over an older file of the name, which only the finished movie replaces.
    testsupport::WriteFile(Out("movie.swf"), {'o', 'l', 'd'});
    EXPECT_EQ(WriteMovie(MOVIE_SWF, Out("movie.swf")), MovieFinish::Opened);
    // The older file holds 3 bytes, so a longer one shows that it was replaced.
    EXPECT_GT(testsupport::ReadFile(Out("movie.swf")).size(), 3u);
    EXPECT_FALSE(Exists(Out("movie.swf.saving")));
}

TEST_F(MovieOutput, VideoCompressionDialogChoosesFullFrames)
{
    // The program's own choice: the dialog, whose preselected "Full Frames
    // (Uncompressed)" is taken with OK.
    MovieRequest request;
    // The format is not set, so this test relies on AVI being the default of a request.
    request.name = Out("dialog.avi");
    request.width = kWidth;
    request.height = kHeight;
    request.frames = kFrames;
    request.fps = kFps;
    MovieServices services = Services();
    services.chooseCompressor = AviSaveOptionsChoice();
    CMovieOutput movie(request, services);
    {
        // The block ends the answering thread before frames are written, so that it cannot meet
        // the second dialog, which needs Cancel.
        DialogAnswer ok(IDOK);
        ASSERT_EQ(movie.Begin(nullptr), MovieStart::Ok) << movie.LastError();
        EXPECT_TRUE(ok.Answered());
    }
    for (int i = 1; i <= kFrames; ++i) {
        CRasterImage frame;
        ToImage(FrameAt(MovieFramePosition(i, kFrames)), frame);
        ASSERT_TRUE(movie.WriteFrame(i, frame)) << movie.LastError();
    }
    EXPECT_EQ(movie.Finish(), MovieFinish::Opened) << movie.LastError();

    // Cancel in the dialog abandons the movie at once.
    request.name = Out("dialog_cancelled.avi");
    CMovieOutput cancelled(request, services);
    DialogAnswer cancel(IDCANCEL);
    EXPECT_EQ(cancelled.Begin(nullptr), MovieStart::Cancelled);
    EXPECT_TRUE(cancel.Answered());
    // `cancelled` is still alive here, so Begin itself must have cleaned up; the destructor has
    // not yet run.
    EXPECT_FALSE(Exists(Out("dialog_cancelled.avi")));
    EXPECT_FALSE(Exists(Out("dialog_cancelled.avi.saving")));
    EXPECT_FALSE(Exists(AviWritingName(Out("dialog_cancelled.avi"))));
}

TEST_F(MovieOutput, CancelledCompressorChoiceEndsTheMovie)
{
    // The old content shows at the end whether a cancelled movie touched the file that already had
    // its name.
    testsupport::WriteFile(Out("cancelled.avi"), {'o', 'l', 'd'});
    MovieRequest request;
    request.name = Out("cancelled.avi");
    request.width = kWidth;
    request.height = kHeight;
    request.frames = kFrames;
    MovieServices services = Services();
    int asked = 0;
    services.chooseCompressor = [&asked](HWND, PAVISTREAM, AVICOMPRESSOPTIONS*) {
        ++asked;
        return false;
    };
    {
        CMovieOutput movie(request, services);
        EXPECT_EQ(movie.Begin(nullptr), MovieStart::Cancelled);
        EXPECT_EQ(asked, 1) << "asked once, not until a choice is made";
        CRasterImage frame;
        ToImage(FrameAt(0), frame);
        // Calls after a cancelled Begin must be refused with a plain result, for WriteFrame as for
        // Finish.
        EXPECT_FALSE(movie.WriteFrame(1, frame));
        EXPECT_EQ(movie.Finish(), MovieFinish::Failed);
    }
    // Read after the block, so that the movie's destructor has had its chance to touch the file
    // too.
    EXPECT_EQ(testsupport::ReadFile(Out("cancelled.avi")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(Exists(Out("cancelled.avi.saving")));
    EXPECT_FALSE(Exists(AviWritingName(Out("cancelled.avi"))));
    EXPECT_TRUE(opened.empty());
}

// Every format into a folder named in Latin-1 and Chinese with spaces, below
// a hidden folder, under names outside ASCII, with the system's temporary
// folder named so too. check_movies.sh reads them back.
TEST_F(MovieOutput, NamesOutsideAsciiInEveryFormat)
{
    const std::string hidden = Out(".hidden dir");
    // A hex escape takes in every hex digit that follows it. Here a `t` or a space ends each run;
    // before a digit or a letter from a to f the literal would have to be split.
    const std::string folder = hidden + "\\\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87";
    const std::string temp = hidden + "\\tmp \xC3\xA9t\xC3\xA9 \xE4\xB8\xB4\xE6\x97\xB6";
    // `hidden` comes first because CreateDirectoryW makes a single level and the other two lie
    // inside it.
    for (const std::string& f : {hidden, folder, temp})
        ASSERT_TRUE(CreateDirectoryW(Utf8ToWide(f).c_str(), nullptr)) << f;
    // A leading dot hides nothing on Windows; the attribute does.
    SetFileAttributesW(Utf8ToWide(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN);
    wchar_t oldTemp[MAX_PATH + 1] = L"";
    // Zero when TMP is not set, which decides below between putting the old value back and
    // removing the variable.
    const DWORD hadTemp = GetEnvironmentVariableW(L"TMP", oldTemp, MAX_PATH + 1);
    // Windows looks at TMP first when asked for the temporary folder. The variable belongs to the
    // whole process, so it has to be restored for the tests that follow.
    ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", Utf8ToWide(temp).c_str()));

    const struct {
        int format;
        const char* name;
    } rows[] = {
        {MOVIE_AVI, "Clip \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE.avi"},
        {MOVIE_GIF, "Clip \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE.gif"},
        {MOVIE_SWF, "Clip \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE.swf"},
        {MOVIE_BMP_SEQUENCE, "S\xC3\xA9quence \xE5\x9B\xBE BMP"},
        {MOVIE_JPEG_SEQUENCE, "S\xC3\xA9quence \xE5\x9B\xBE JPG"},
        {MOVIE_GIF_SEQUENCE, "S\xC3\xA9quence \xE5\x9B\xBE GIF"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format);
        const std::string name = folder + "\\" + r.name;
        // The rows share one list, so it is emptied for the comparison with a single name to hold.
        opened.clear();
        EXPECT_EQ(WriteMovie(r.format, name), MovieFinish::Opened);
        EXPECT_TRUE(Exists(name)) << name;
        EXPECT_EQ(opened, std::vector<std::string>{name});
    }
    if (hadTemp)
        SetEnvironmentVariableW(L"TMP", oldTemp);
    else
        SetEnvironmentVariableW(L"TMP", nullptr);
    // WriteMovie checks only the folder it was told of; this also catches loose files, over all
    // six formats.
    EXPECT_TRUE(Listing(temp).empty()) << "the temporary folder keeps " << Listing(temp).size() << " files";
}

TEST_F(MovieOutput, FailuresAreReportedAndNothingIsOpened)
{
    CRasterImage frame;
    ToImage(FrameAt(0), frame);
    MovieRequest request;
    request.width = kWidth;
    request.height = kHeight;
    // Two frames are enough here, and let the broken GIF below reach Finish after two writes.
    request.frames = 2;

    // An AVI file that cannot be created.
    request.name = Out("missing\\x.avi");
    {
        CMovieOutput movie(request, Services());
        EXPECT_EQ(movie.Begin(nullptr), MovieStart::Failed);
        // The progress dialog shows LastError to the user, so a failure must come with a text.
        EXPECT_NE(movie.LastError(), "");
    }
    // GIF and SWF movies whose folder is missing, or whose name is a
    // folder's: refused before any frame, in words.
    CreateDirectoryA(Out("FOLDER.SWF").c_str(), nullptr);
    // Each refusal must give the reason in these words and also the full name of the movie, and
    // must not leave a temporary folder behind.
    const struct {
        const char* name;
        int format;
        const char* says;
    } unwritable[] = {
        {"missing\\x.gif", MOVIE_GIF, "Cannot make the GIF movie"},
        {"missing\\x.swf", MOVIE_SWF, "its folder does not exist"},
        {"FOLDER.SWF", MOVIE_SWF, "a folder of that name is in the way"},
    };
    for (const auto& u : unwritable) {
        SCOPED_TRACE(u.name);
        request.name = Out(u.name);
        request.format = u.format;
        CMovieOutput movie(request, Services());
        EXPECT_EQ(movie.Begin(nullptr), MovieStart::Failed);
        EXPECT_NE(movie.LastError().find(u.says), std::string::npos) << movie.LastError();
        EXPECT_NE(movie.LastError().find(request.name), std::string::npos) << movie.LastError();
        EXPECT_EQ(movie.TemporaryFolder(), "");
    }
    request.format = MOVIE_AVI;
    // A sequence folder that cannot be created.
    request.name = Out("missing\\SEQ");
    request.format = MOVIE_BMP_SEQUENCE;
    {
        CMovieOutput movie(request, Services());
        EXPECT_EQ(movie.Begin(nullptr), MovieStart::Failed);
        EXPECT_NE(movie.LastError(), "");
    }
    // A file in the way of the sequence's folder: refused before any frame.
    request.name = Out("FILE_IN_THE_WAY");
    testsupport::WriteFile(request.name, {'x'});
    {
        CMovieOutput movie(request, Services());
        EXPECT_EQ(movie.Begin(nullptr), MovieStart::Failed);
        EXPECT_NE(movie.LastError().find("in the way"), std::string::npos) << movie.LastError();
    }
    // The refusal must not have cost the user the file that was in the way.
    EXPECT_EQ(testsupport::ReadFile(request.name), std::vector<uint8_t>{'x'});
    // A frame file that cannot be written: a folder has its name.
    request.name = Out("BLOCKED");
    CreateDirectoryA(request.name.c_str(), nullptr);
    // Begin accepts the existing BLOCKED folder, so the trouble shows only when frame 1 meets a
    // folder called render001.bmp.
    CreateDirectoryA(SequenceFramePath(request.name, 1, ".bmp").c_str(), nullptr);
    {
        CMovieOutput movie(request, Services());
        ASSERT_EQ(movie.Begin(nullptr), MovieStart::Ok);
        EXPECT_FALSE(movie.WriteFrame(1, frame));
        EXPECT_NE(movie.LastError().find("render001.bmp"), std::string::npos) << movie.LastError();
    }
    // A frame of the wrong size.
    request.name = Out("wrong.avi");
    request.format = MOVIE_AVI;
    {
        CMovieOutput movie(request, Services());
        ASSERT_EQ(movie.Begin(nullptr), MovieStart::Ok) << movie.LastError();
        // Half the movie's width and height. Begin has already fixed the size at 64 x 48, so the
        // frame is refused.
        CRasterImage small(32, 24, 24, 0);
        EXPECT_FALSE(movie.WriteFrame(1, small));
    }
    // A GIF movie whose frame rookwell cannot read: no movie, no temporary files.
    request.name = Out("broken.gif");
    request.format = MOVIE_GIF;
    {
        CMovieOutput movie(request, Services());
        ASSERT_EQ(movie.Begin(nullptr), MovieStart::Ok);
        const std::string temp = movie.TemporaryFolder();
        ASSERT_TRUE(movie.WriteFrame(1, frame));
        ASSERT_TRUE(movie.WriteFrame(2, frame));
        // Opening with "wb" empties the good second frame, and only the six bytes of the signature
        // go back in. Both writes have succeeded by then, so the damage can come out only in
        // Finish.
        FILE* f = std::fopen((temp + "\\" + TemporaryFrameName(2, ".gif")).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("GIF89a", f); // cut short
        std::fclose(f);
        EXPECT_EQ(movie.Finish(), MovieFinish::Failed);
        EXPECT_NE(movie.LastError().find("a frame could not be read back"), std::string::npos) << movie.LastError();
        // The text is meant for the user and must not carry the name of the component that reads
        // the frames.
        EXPECT_EQ(movie.LastError().find("rookwell"), std::string::npos) << "said in words: " << movie.LastError();
        EXPECT_FALSE(Exists(temp));
    }
    EXPECT_FALSE(Exists(Out("broken.gif")));
    // Covers every case above, since they all record into the same list.
    EXPECT_TRUE(opened.empty()) << "nothing is opened after a failure";
}

// The handler Video for Windows takes for a file, looked up as Windows does:
// by the first three characters of the name's extension under
// "AVIFile\Extensions", with no handler to fall back on.
bool HandlerOfName(const std::string& path, std::string& handler)
{
    const size_t dot = path.rfind('.');
    // A dot followed by a separator belongs to a folder: "a.b\movie" has no extension.
    if (dot == std::string::npos || path.find_first_of("\\/", dot) != std::string::npos)
        return false;
    // The last dot counts, and three characters after it: "handler.avi" asks for "avi", but
    // "movie.avi.saving" would ask for "sav".
    const std::string key = "AVIFile\\Extensions\\" + path.substr(dot + 1, 3);
    char value[64] = "";
    // In bytes, with the closing zero. A class id in braces takes 38 characters and the zero, 39
    // in all; a value too long for the buffer counts as no handler.
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS)
        return false;
    handler = value;
    return true;
}

TEST_F(MovieOutput, TheAviIsWrittenUnderANameWindowsGivesTheAviHandler)
{
    const std::string target = Out("handler.avi");
    MovieRequest request;
    request.name = target;
    request.width = kWidth;
    request.height = kHeight;
    request.frames = kFrames;
    // Kept outside the block, as the name is still needed once the movie object is gone.
    std::string writing;
    {
        CMovieOutput movie(request, Services());
        ASSERT_EQ(movie.Begin(nullptr), MovieStart::Ok) << movie.LastError();
        writing = movie.AviWritingPath();
        EXPECT_TRUE(Exists(writing)) << "the movie is not written to " << writing;
        EXPECT_NE(writing, target);
    }
    // Neither a frame nor Finish came, so the end of the movie object must take the file away. The
    // test goes on to create its own file under that name.
    ASSERT_FALSE(Exists(writing));
    std::string handler;
    ASSERT_TRUE(HandlerOfName(writing, handler)) << "Windows finds no handler for " << writing;
    EXPECT_EQ(handler, "{00020000-0000-0000-C000-000000000046}") << "not the AVI file handler";
    // The handler found opens the file and takes a stream.
    CLSID clsid;
    // Widening character by character is enough, as a class id is plain ASCII.
    std::wstring wide(handler.begin(), handler.end());
    ASSERT_EQ(CLSIDFromString(wide.c_str(), &clsid), NOERROR);
    AVIFileInit();
    PAVIFILE file = nullptr;
    // The class id is passed in, so this tries the handler found above and not one picked again by
    // name.
    ASSERT_EQ(AVIFileOpenA(&file, writing.c_str(), OF_WRITE | OF_CREATE, &clsid), AVIERR_OK);
    AVISTREAMINFOA info = {};
    info.fccType = streamtypeVIDEO;
    // Rate over scale is the frame rate: 10 / 1 = 10 frames a second.
    info.dwScale = 1;
    info.dwRate = kFps;
    SetRect(&info.rcFrame, 0, 0, kWidth, kHeight);
    PAVISTREAM stream = nullptr;
    EXPECT_EQ(AVIFileCreateStreamA(file, &stream, &info), AVIERR_OK);
    // The stream goes before its file and the file before AVIFileExit. The check above is an
    // EXPECT so that these releases still run when it fails.
    if (stream)
        AVIStreamRelease(stream);
    AVIFileRelease(file);
    AVIFileExit();
    DeleteFileA(writing.c_str());
}

TEST_F(MovieOutput, ACancelledMovieLeavesNothingAndNoFileIsReplaced)
{
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    const struct {
        const char* label;
        int format;
        const char* name;
        bool fileThere;     // a file of the movie's name is there before
        bool folderThere;   // the sequence's folder is there before, with a file of the user's
    } rows[] = {
        {"AVI", MOVIE_AVI, "abandoned.avi", false, false},
        {"AVI over a file", MOVIE_AVI, "abandoned_over.avi", true, false},
        {"GIF movie over a file", MOVIE_GIF, "abandoned_over.gif", true, false},
        {"SWF movie", MOVIE_SWF, "abandoned.swf", false, false},
        {"BMP sequence", MOVIE_BMP_SEQUENCE, "ABANDONED_BMP", false, false},
        {"JPEG sequence", MOVIE_JPEG_SEQUENCE, "ABANDONED_JPG", false, false},
        {"GIF sequence", MOVIE_GIF_SEQUENCE, "ABANDONED_GIF", false, false},
        {"BMP sequence into a folder of the user's", MOVIE_BMP_SEQUENCE, "ABANDONED_MINE", false, true},
        {"AVI named in Latin-1 and Chinese over a file, below a hidden folder", MOVIE_AVI,
         ".hidden abandoned\\\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\\Clip \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE.avi", true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string path = Out(r.name);
        const std::filesystem::path file = std::filesystem::u8path(path);
        // Makes the two nested folders of the last row; for the other rows the parent is the
        // output folder, which is there already.
        std::filesystem::create_directories(file.parent_path());
        if (r.fileThere)
            testsupport::WriteFile(file, old);
        if (r.folderThere) {
            CreateDirectoryA(path.c_str(), nullptr);
            testsupport::WriteFile(path + "\\mine.txt", old);
        }
        MovieRequest request;
        request.name = path;
        request.format = r.format;
        request.width = kWidth;
        request.height = kHeight;
        request.frames = kFrames;
        std::string temp;
        {
            CMovieOutput movie(request, Services());
            ASSERT_EQ(movie.Begin(nullptr), MovieStart::Ok) << movie.LastError();
            temp = movie.TemporaryFolder();
            // Two of the five frames, so that the movie is abandoned with work already done.
            for (int i = 1; i <= 2; ++i) {
                CRasterImage frame;
                ToImage(FrameAt(MovieFramePosition(i, kFrames)), frame);
                ASSERT_TRUE(movie.WriteFrame(i, frame)) << movie.LastError();
            }
            movie.Abandon();
        }
        // An existing file keeps its content, an existing folder keeps only the user's own file,
        // and otherwise the name must not exist at all.
        if (r.fileThere)
            EXPECT_EQ(testsupport::ReadFile(file), old) << "the file of the movie's name was touched";
        else if (r.folderThere)
            EXPECT_EQ(Listing(path), std::vector<std::string>{"mine.txt"});
        else
            EXPECT_FALSE(Exists(path)) << "the cancelled movie left " << path;
        EXPECT_FALSE(Exists(path + ".saving"));
        EXPECT_FALSE(Exists(AviWritingName(path)));
        EXPECT_TRUE(temp.empty() || !Exists(temp)) << "temporary folder left: " << temp;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(MovieOutput, StoppedAviKeepsItsFrames)
{
    MovieRequest request;
    request.name = Out("stopped.avi");
    request.width = kWidth;
    request.height = kHeight;
    request.frames = kFrames;
    {
        CMovieOutput movie(request, Services());
        ASSERT_EQ(movie.Begin(nullptr), MovieStart::Ok) << movie.LastError();
        for (int i = 1; i <= 2; ++i) {
            CRasterImage frame;
            ToImage(FrameAt(MovieFramePosition(i, kFrames)), frame);
            ASSERT_TRUE(movie.WriteFrame(i, frame));
        }
        // A frame that could not be written ends the movie.
        movie.Stop();
    }
    // Unlike Abandon, Stop leaves a file under the movie's own name, and neither passing name
    // remains. Only its presence is checked here, not the number of frames in it.
    EXPECT_TRUE(Exists(Out("stopped.avi")));
    EXPECT_FALSE(Exists(Out("stopped.avi.saving")));
    EXPECT_FALSE(Exists(AviWritingName(Out("stopped.avi"))));
    EXPECT_TRUE(opened.empty());
}

} // namespace
