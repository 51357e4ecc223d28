// Pellow end to end: the movie it writes from JPEG files, and what it does
// with inputs it cannot use.
#include "pellow/pellow_export.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "swf_movie_check.h"
#include "test_jpeg.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

namespace {

using pellowtest::JpegWithComment;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
using Bytes = std::vector<uint8_t>;

// Writes `count` distinct JPEG files into `folder`; returns their paths.
std::vector<std::string> WriteJpegs(const TempFolder& folder, int count)
{
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        // The fixed "temp00" gives three-digit names up to 9 files.
        std::string name = "temp00" + std::to_string(i) + ".jpg";
        // The number goes into the file's content too, so images in the wrong order or written
        // twice do not match the expectation.
        WriteFile(folder / name, JpegWithComment("frame " + std::to_string(i)));
        paths.push_back((folder / name).string());
    }
    return paths;
}

// Takes paths by non-const reference because Pellow wants char* entries. They point into the
// strings themselves and stay valid for the call.
int CallPellow(const std::string& out, std::vector<std::string>& paths, int fps, int width,
               int height)
{
    std::vector<char*> argv;
    for (std::string& path : paths)
        argv.push_back(&path[0]);
    return Pellow(out.c_str(), static_cast<int>(argv.size()), fps, width, height, argv.data());
}

TEST(Pellow, MovieOfOneFramePerImage)
{
    struct Case {
        int count, fps, width, height;
        int rateByte;
        int32_t scaleX, scaleY;  // (side * 20 + 1) * 65536 / side, worked out by hand
    };
    // The scales are cut to whole numbers, not rounded: 1310924.8 becomes 1310924, and 201 * 65536
    // / 10 = 1317273.6 becomes 1317273. Uneven sides such as 2000x10 would reveal a mix-up of X
    // and Y.
    const Case cases[] = {
        {1, 12, 8, 8, 12, 1318912, 1318912},          // 161 * 65536 / 8
        {2, 10, 320, 240, 10, 1310924, 1310993},      // 6401 * 65536 / 320 = 1310924.8
        // 40001 * 65536 = 2621505536 leaves int32.
        {3, 25, 2000, 10, 25, 1310752, 1317273},
        // 100001-twip sides need two edge records each.
        {5, 1, 5000, 4000, 1, 1310733, 1310736},
        {1, 12, 65535, 1, 12, 1310721, 1376256},      // the widest a JPEG can be
        {2, 12, 1, 65535, 12, 1376256, 1310721},
        {2, 300, 8, 8, 255, 1318912, 1318912},        // rate held to one byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " images " << c.width << "x" << c.height
                                        << " at " << c.fps);
        // A new folder for each case, so a movie left by an earlier one cannot pass for this
        // one's.
        TempFolder folder("movie");
        std::vector<std::string> paths = WriteJpegs(folder, c.count);
        std::string out = (folder / "out.swf").string();
        // Pellow is expected to return 1 throughout these tests, even where no file results, so
        // the real check is on the file.
        EXPECT_EQ(CallPellow(out, paths, c.fps, c.width, c.height), 1);

        swftest::MovieExpectation e;
        for (const std::string& path : paths)
            e.jpegs.push_back(ReadFile(path));
        // The byte expected in the header, not the argument: 300 fps is held to 255.
        e.rate = c.rateByte;
        e.width = c.width;
        e.height = c.height;
        e.fillScaleX = c.scaleX;
        e.fillScaleY = c.scaleY;
        swftest::ExpectPellowMovie(ReadFile(out), e);
    }
}

enum class Input { Jpeg, Missing, NotJpeg, Empty, OneByte, NullPath };

// Inputs that cannot be used are left out; the others make the movie, with
// placing and removing worked out over the images kept.
TEST(Pellow, LeavesOutUnusableInputs)
{
    struct Case {
        const char* label;
        std::vector<Input> inputs;
    };
    const Case cases[] = {
        {"first missing", {Input::Missing, Input::Jpeg, Input::Jpeg}},
        {"middle missing", {Input::Jpeg, Input::Missing, Input::Jpeg, Input::Jpeg}},
        {"last missing", {Input::Jpeg, Input::Jpeg, Input::Jpeg, Input::Missing}},
        {"not JPEG, empty, short, null",
         {Input::NotJpeg, Input::Jpeg, Input::Empty, Input::OneByte, Input::NullPath, Input::Jpeg}},
        {"all missing", {Input::Missing, Input::Missing}},
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder("skip");
        std::vector<std::string> storage;
        swftest::MovieExpectation e;
        e.width = 64;
        e.height = 48;
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            std::string path = (folder / ("in" + std::to_string(i) + ".jpg")).string();
            // Stays empty for the kinds that end up in the default branch.
            Bytes bytes;
            switch (c.inputs[i]) {
            case Input::Jpeg:
                bytes = JpegWithComment("input " + std::to_string(i));
                // Just the usable inputs enter the expectation, in list order, so it describes the
                // movie as if the others had not been passed.
                e.jpegs.push_back(bytes);
                break;
            case Input::NotJpeg:
                // The PNG signature: a file that exists and has content but does not start with
                // the JPEG marker FF D8.
                bytes = Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
                break;
            case Input::OneByte:
                // The first half of the FF D8 marker, too short for a check of both bytes.
                bytes = Bytes{0xFF};
                break;
            default:
                break;
            }
            // An Empty input is written as a file of zero bytes. Missing and NullPath write
            // nothing.
            if (c.inputs[i] != Input::Missing && c.inputs[i] != Input::NullPath)
                WriteFile(path, bytes);
            // Stored even for inputs without a file, so that storage and c.inputs keep the same
            // indexes for the loop below.
            storage.push_back(path);
        }
        // Built after storage is complete: a growing vector may move its strings, and pointers
        // taken earlier would dangle.
        std::vector<char*> argv;
        for (size_t i = 0; i < storage.size(); ++i)
            argv.push_back(c.inputs[i] == Input::NullPath ? nullptr : &storage[i][0]);

        std::string out = (folder / "out.swf").string();
        EXPECT_EQ(Pellow(out.c_str(), static_cast<int>(argv.size()), 12, 64, 48, argv.data()), 1);
        Bytes movie = ReadFile(out);
        swftest::ExpectPellowMovie(movie, e);
        if (e.jpegs.empty()) {
            // Header and End tag only: a valid movie of no frames.
            EXPECT_EQ(movie.size(), 23u);
        }
    }
}

TEST(Pellow, OddArgumentsWriteNoImages)
{
    TempFolder folder("odd");
    std::string out = (folder / "out.swf").string();
    struct Case {
        const char* label;
        int count;
        bool nullList;
    };
    // The negative count comes with a list of two good files, and the null list with a positive
    // count, so one argument at a time is odd.
    const Case cases[] = {{"negative count", -3, false}, {"null list", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> paths = WriteJpegs(folder, 2);
        std::vector<char*> argv = {&paths[0][0], &paths[1][0]};
        EXPECT_EQ(Pellow(out.c_str(), c.count, 12, 8, 8, c.nullList ? nullptr : argv.data()), 1);
        // With no JPEGs listed, the expectation is a movie without frames.
        swftest::MovieExpectation none;
        swftest::ExpectPellowMovie(ReadFile(out), none);
    }
    std::vector<std::string> paths = WriteJpegs(folder, 1);
    std::vector<char*> argv = {&paths[0][0]};
    // Without an output path there is no file to read back, so the return value is all that is
    // checked.
    EXPECT_EQ(Pellow(nullptr, 1, 12, 8, 8, argv.data()), 1);
}

TEST(Pellow, UnusableSizesWriteNoFile)
{
    struct Case {
        int width, height;
    };
    // One side is wrong in each case and the other is usable. 65536 is one more than the 65535
    // that MovieOfOneFramePerImage expects to work.
    const Case cases[] = {{0, 48}, {64, 0}, {-64, 48}, {64, -48}, {65536, 48}, {64, 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        TempFolder folder("size");
        std::vector<std::string> paths = WriteJpegs(folder, 2);
        std::string out = (folder / "out.swf").string();
        EXPECT_EQ(CallPellow(out, paths, 12, c.width, c.height), 1);
        // The return value is 1 here as well, so the missing file is the one sign that the size
        // was refused.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// A file that cannot be created must not leave the character ids of its
// movie behind: the next movie starts again at id 1.
TEST(Pellow, UnwritableOutputLeavesNextMovieIntact)
{
    TempFolder folder("unwritable");
    std::vector<std::string> paths = WriteJpegs(folder, 3);
    // The parent folder does not exist, so the file cannot be created.
    std::string bad = (folder / "no-such-folder" / "out.swf").string();
    EXPECT_EQ(CallPellow(bad, paths, 12, 8, 8), 1);
    EXPECT_FALSE(std::filesystem::exists(bad));

    std::vector<std::string> one = {paths[0]};
    std::string good = (folder / "out.swf").string();
    // Runs in the same process right after the failed call, so an id counter that had not been
    // reset would carry over into this movie.
    EXPECT_EQ(CallPellow(good, one, 12, 8, 8), 1);
    swftest::MovieExpectation e;
    e.jpegs.push_back(ReadFile(paths[0]));
    e.width = 8;
    e.height = 8;
    swftest::ExpectPellowMovie(ReadFile(good), e);
}

#ifndef _WIN32
// A disk that fills up while the movie is written: the file size limit makes
// every write past it fail, as a full disk does. The movie cut short is
// removed, and the next one is written whole.
TEST(Pellow, AMovieThatCannotBeWrittenWholeLeavesNoFile)
{
    TempFolder folder("full");
    std::vector<std::string> paths = WriteJpegs(folder, 3);
    const std::string out = (folder / "out.swf").string();
    // An unrestricted run measures the full size. Its file is removed so that the checks below see
    // just what the limited runs leave.
    ASSERT_EQ(CallPellow(out, paths, 12, 8, 8), 1);
    const uintmax_t whole = std::filesystem::file_size(out);
    std::filesystem::remove(out);

    // Limits from no room at all up to one byte short of the whole movie, so writing fails at the
    // start, midway and at the very end.
    for (rlim_t room : {rlim_t(0), rlim_t(21), rlim_t(whole / 2), rlim_t(whole - 1)}) {
        SCOPED_TRACE(room);
        struct rlimit old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. While it is
        // ignored, the write fails with an error instead.
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = old;
        // Lowers the soft limit alone. An unprivileged process could not raise a lowered hard
        // limit again.
        limited.rlim_cur = room;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const int result = CallPellow(out, paths, 12, 8, 8);
        // Restored before the checks, so that output of the test program itself is not cut off.
        // The limit goes back before the handler, which leaves no moment where the low limit meets
        // the default signal action.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // The same call without the limit must give the same size again, which shows that the failed
    // runs left nothing behind that changes a later movie.
    ASSERT_EQ(CallPellow(out, paths, 12, 8, 8), 1);
    EXPECT_EQ(std::filesystem::file_size(out), whole);
}
#endif

}  // namespace
