// rookwell's command line, its reader of input GIFs, the movie it writes and
// its refusals, tested on small files built byte by byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gif_bytes.h"
#include "gif_movie_writer.h"
#include "gif_source.h"
#include "rookwell/rookwell.h"
#include "rookwell_options.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

namespace {

using namespace rookwell;
using rookwelltest::GifParts;
using rookwelltest::MakeGif;

struct OptionsCase {
    const char* label;
    std::vector<const char*> args; // after argv[0]
    const char* error;             // nullptr: accepted
};

// Messages are compared in full, so a row also fails when its command line is refused for another
// reason. The accepted rows check acceptance alone; the parsed fields are checked once, after the
// loop.
TEST(RookwellOptions, CommandLines)
{
    const OptionsCase cases[] = {
        {"the caller's vector", {"-o", "m.gif", "-l", "-time", "25", "t1.gif", "t2.gif"}, nullptr},
        {"inputs before options", {"a.gif", "-o", "m.gif"}, nullptr},
        {"a lone dash is a file name", {"-o", "m.gif", "-"}, nullptr},
        {"no output", {"-l", "a.gif"}, "no output file (-o)"},
        {"-o without a name", {"a.gif", "-o"}, "-o needs a file name"},
        {"-o with an empty name", {"-o", "", "a.gif"}, "-o needs a file name"},
        {"-o twice", {"-o", "a.gif", "-o", "b.gif", "c.gif"}, "-o given twice"},
        {"no inputs", {"-o", "m.gif", "-l"}, "no input files"},
        {"-time without a value", {"-o", "m.gif", "a.gif", "-time"}, "-time needs a number of tenths of a second"},
        {"-time negative", {"-o", "m.gif", "-time", "-5", "a.gif"}, "-time needs a number of tenths of a second"},
        {"-time not a number", {"-o", "m.gif", "-time", "2x", "a.gif"}, "-time needs a number of tenths of a second"},
        {"-time too long", {"-o", "m.gif", "-time", "1234567890", "a.gif"},
         "-time needs a number of tenths of a second"},
        {"unknown option", {"-o", "m.gif", "-loop", "a.gif"}, "unknown option -loop"},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<const char*> argv{"rookwell"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        RookwellOptions options;
        std::string error;
        const bool ok = ParseRookwellOptions(static_cast<int>(argv.size()), argv.data(), options, error);
        EXPECT_EQ(ok, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error, c.error);
        }
    }

    const char* argv[] = {"rookwell", "-o", "m.gif", "-l", "-time", "25", "t1.gif", "t2.gif"};
    RookwellOptions options;
    std::string error;
    ASSERT_TRUE(ParseRookwellOptions(8, argv, options, error));
    EXPECT_EQ(options.output, "m.gif");
    EXPECT_TRUE(options.loopForever);
    EXPECT_TRUE(options.hasTime);
    EXPECT_EQ(options.timeTenths, 25u);
    EXPECT_EQ(options.inputs, (std::vector<std::string>{"t1.gif", "t2.gif"}));
}

TEST(RookwellOptions, TooManyInputs)
{
    std::vector<const char*> argv{"rookwell", "-o", "m.gif"};
    // `<=` adds 4097 inputs, one more than kMaxInputs allows.
    for (int i = 0; i <= kMaxInputs; ++i)
        argv.push_back("a.gif");
    RookwellOptions options;
    std::string error;
    EXPECT_FALSE(ParseRookwellOptions(static_cast<int>(argv.size()), argv.data(), options, error));
    EXPECT_EQ(error, "too many input files");
    // Without the last name exactly 4096 remain. The second parse reuses the filled `options`, so
    // it passes only because the parser resets them first.
    argv.pop_back();
    EXPECT_TRUE(ParseRookwellOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
}

TEST(RookwellOptions, DelaysPlayTheMovieInItsLength)
{
    // -time is frames x 10 / fps tenths; each frame shows time x 10 / frames hundredths.
    struct Row {
        uint32_t tenths;
        size_t frames;
        uint16_t delay;
    } rows[] = {
        {12, 30, 4},      // 30 frames at 25 fps
        {25, 20, 12},     // 20 frames at 8 fps
        {2000, 200, 100}, // 200 frames at 1 fps
        {0, 5, 0},
        {999999999, 2, 65535}, // more than the field holds
    };
    // 30 frames at 25 fps last 12 tenths, and 120 / 30 = 4. 20 frames at 8 fps last 25 tenths, and
    // 250 / 20 = 12.5 is cut to 12. In the last row 9999999990 / 2 is held at 65535.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.tenths << " tenths, " << r.frames << " frames");
        EXPECT_EQ(FrameDelayCs(r.tenths, r.frames), r.delay);
    }
}

TEST(GifSource, ReadsTheFirstImage)
{
    // The four settings below differ from the defaults of GifSourceFrame, so a field the reader
    // leaves unset shows up.
    GifParts parts;
    parts.transparent = true;
    parts.transparentIndex = 3;
    parts.delayCs = 42;
    parts.interlaced = true;
    const std::vector<uint8_t> file = MakeGif(parts);
    GifSourceFrame frame;
    std::string error;
    ASSERT_TRUE(ReadGifSource(file.data(), file.size(), frame, error)) << error;
    EXPECT_EQ(frame.width, 2);
    EXPECT_EQ(frame.height, 2);
    EXPECT_TRUE(frame.interlaced);
    EXPECT_EQ(frame.tableBits, 2);
    ASSERT_EQ(frame.table.size(), 12u);
    // Byte 5 is entry 1's blue, 255 - 1 = 254 in a global table; a local table has 1 there.
    EXPECT_EQ(frame.table[3 * 1 + 2], 254); // the global table's blue of entry 1
    EXPECT_TRUE(frame.transparent);
    EXPECT_EQ(frame.transparentIndex, 3);
    EXPECT_EQ(frame.delayCs, 42);
    EXPECT_EQ(frame.minCodeSize, 2);
    EXPECT_EQ(frame.codedData, rookwelltest::LiteralLzw(parts.indices, 2));

    parts.localTable = true;
    const std::vector<uint8_t> local = MakeGif(parts);
    ASSERT_TRUE(ReadGifSource(local.data(), local.size(), frame, error)) << error;
    EXPECT_EQ(frame.table[3 * 1 + 2], 1) << "the image's own table wins over the global one";
}

TEST(GifSource, CountsTheDecodedPixels)
{
    // Long runs of literals cross code size changes and a full table.
    std::vector<uint8_t> indices(9000);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i * 7);
    // With minimum size 8 the first free entry is 258. The first literal after a clear adds none
    // and each later one adds one, so 4096 is reached after 1 + 3838 = 3839 literals. The 9000
    // literals thus hold two clears in mid-stream, and codes grow from 9 to 12 bits. UINT64_MAX
    // keeps the count from stopping early.
    EXPECT_EQ(LzwPixelCount(rookwelltest::LiteralLzw(indices, 8), 8, UINT64_MAX), 9000);
    // Clear, 0, then code 258 = "0 0" being defined, then end: 3 pixels.
    // Codes of 3 bits with minimum size 2: 4, 0, 6, 5.
    const std::vector<uint8_t> kwkwk{2, 0x84, 0x0B, 0};
    // Codes 4 and 5 are clear and end, so 6 is the first free entry. It is used in the very step
    // that defines it: one pixel from 0, two from 6.
    EXPECT_EQ(LzwPixelCount(kwkwk, 2, UINT64_MAX), 3);
    // Clear, 0, then code 7: two beyond the next free entry.
    const std::vector<uint8_t> beyond{2, 0xC4, 0x0B, 0};
    // 0xC4 in place of 0x84 turns the third code from 6 into 7, while 6 is still the next free
    // entry.
    EXPECT_EQ(LzwPixelCount(beyond, 2, UINT64_MAX), -1);
    // A sub-block longer than the data.
    const std::vector<uint8_t> overlong{9, 0x84, 0};
    EXPECT_EQ(LzwPixelCount(overlong, 2, UINT64_MAX), -1);
}

// One broken file and the exact message it must give, which pins down the check that refuses it.
struct RefusalCase {
    const char* label;
    std::vector<uint8_t> file;
    const char* error;
};

// Works on its own copy, so `good` stays whole for the other rows. `keep` must not exceed the
// size, since resize would then pad with zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

// Overwrites without moving or adding bytes, so the offsets of the layout still hold. `with` must
// fit between `at` and the end, because std::copy does not grow the vector.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with)
{
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(at));
    return bytes;
}

TEST(GifSource, RefusesBrokenFiles)
{
    // The data part is 5 bytes, 44 to 48: a length of 3, three packed bytes and the terminator.
    // The codes are 4, 0, 1, 2 in 3 bits and 3, 5 in 4 bits, 20 bits in all. The trailer is byte
    // 49 and the file has 50 bytes, so cutting 3 leaves the sub-block one byte short.
    const std::vector<uint8_t> good = MakeGif(GifParts());
    // Layout of `good`: header 0-5, screen 6-12, global table 13-24, graphic
    // control 25-32, descriptor 33-42, code size 43, data 44 on, trailer last.
    GifParts noTable;
    noTable.globalTable = false;
    GifParts huge;
    // 65535 x 65535 claims 4294836225 pixels, while the data still codes the default four.
    huge.width = 65535;
    huge.height = 65535;
    GifParts empty;
    empty.width = 0;
    GifParts codeSize1;
    codeSize1.minCodeSize = 1;
    // The screen's flags byte is 0, so no table follows and the trailer is byte 13; cutting at 13
    // leaves a file that stops after the screen descriptor.
    const std::vector<uint8_t> trailerOnly{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    // The cuts are chosen to end inside one part of the layout: 20 falls in the global table at
    // 13-24, 28 in the graphic control at 25-32 and 38 in the descriptor at 33-42. A change to
    // MakeGif's layout moves these offsets.
    const RefusalCase cases[] = {
        {"empty file", {}, "not a GIF file"},
        {"PNG signature", Patched(good, 0, {0x89, 'P', 'N', 'G'}), "not a GIF file"},
        {"GIF88a", Patched(good, 4, {'8'}), "not a GIF file"},
        {"GIF89b", Patched(good, 5, {'b'}), "not a GIF file"},
        {"cut in the screen descriptor", Cut(good, 10), "screen descriptor truncated"},
        {"cut in the global table", Cut(good, 20), "global colour table truncated"},
        {"cut in the graphic control", Cut(good, 28), "extension truncated"},
        {"cut in the descriptor", Cut(good, 38), "image descriptor truncated"},
        {"cut before the code size", Cut(good, 43), "image data truncated"},
        {"cut in the data", Cut(good, good.size() - 3), "image data truncated"},
        {"only a trailer", trailerOnly, "file holds no image"},
        {"ends after the screen", Cut(trailerOnly, 13), "file ends before an image"},
        {"unknown block", Patched(good, 25, {0x99}), "unknown block"},
        {"no colour table", MakeGif(noTable), "image has no colour table"},
        {"zero width", MakeGif(empty), "image has no pixels"},
        {"code size 1", MakeGif(codeSize1), "bad LZW code size"},
        {"code size 9", Patched(good, 43, {9}), "bad LZW code size"},
        {"65535 x 65535 from 4 pixels", MakeGif(huge), "image data ends before the picture is filled"},
        {"a code beyond the table", Patched(good, 44, {2, 0xC4, 0x0B, 0}), "corrupt image data"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        GifSourceFrame frame;
        std::string error;
        EXPECT_FALSE(ReadGifSource(c.file.data(), c.file.size(), frame, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(GifMovieWriter, FramesCarryTheirInputsUnchanged)
{
    GifParts parts;
    parts.transparent = true;
    parts.transparentIndex = 2;
    parts.localTable = true;
    const std::vector<uint8_t> input = MakeGif(parts);
    GifSourceFrame in;
    std::string error;
    ASSERT_TRUE(ReadGifSource(input.data(), input.size(), in, error)) << error;

    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        std::vector<uint8_t> movie;
        AppendMovieHeader(movie, loop);
        AppendMovieFrame(movie, in, 4);
        AppendMovieTrailer(movie);
        ScreenSizeBytes(2, 2, &movie[kScreenSizeOffset]);
        // Byte 10 is the screen descriptor's flags byte, after 6 bytes of signature and 4 of
        // screen size.
        EXPECT_EQ(movie[10], 0) << "no global table";
        const std::string text(movie.begin(), movie.end());
        // This identifier belongs to the extension that makes players repeat a movie, so it must
        // be there exactly when looping was asked for.
        EXPECT_EQ(text.find("NETSCAPE2.0") != std::string::npos, loop);

        // The movie's one frame reads back as the input: its table (now a
        // local one), transparency, data and the new delay.
        GifSourceFrame out;
        ASSERT_TRUE(ReadGifSource(movie.data(), movie.size(), out, error)) << error;
        EXPECT_EQ(out.table, in.table);
        EXPECT_EQ(out.codedData, in.codedData);
        EXPECT_EQ(out.minCodeSize, in.minCodeSize);
        EXPECT_TRUE(out.transparent);
        EXPECT_EQ(out.transparentIndex, 2);
        EXPECT_EQ(out.delayCs, 4);
    }
}

// RookwellMain itself, on files in a scratch folder.
class RookwellEntry : public testing::Test {
protected:
    // argv points into `strings`, which must outlive the call and must not grow once the pointers
    // are taken. RookwellMain takes char**, hence the writable data() instead of c_str().
    int Run(std::vector<std::string> args)
    {
        std::vector<std::string> strings{"rookwell"};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(s.data());
        return RookwellMain(static_cast<int>(argv.size()), argv.data());
    }
    std::string Path(const char* name) { return (m_folder / name).string(); }

    testsupport::TempFolder m_folder{"rookwell_entry"};
};

TEST_F(RookwellEntry, WritesTheMovie)
{
    testsupport::WriteFile(Path("a.gif"), MakeGif(GifParts()));
    GifParts wide;
    // 4 x 1 still needs the default four indices, so the data fills the image. Beside the 2 x 2
    // frame it makes neither input the largest in both directions; the screen must be 4 x 2.
    wide.width = 4;
    wide.height = 1;
    testsupport::WriteFile(Path("b.gif"), MakeGif(wide));
    ASSERT_EQ(Run({"-o", Path("m.gif"), "-l", "-time", "3", Path("a.gif"), Path("b.gif")}), ROOKWELL_OK);
    const std::vector<uint8_t> movie = testsupport::ReadFile(Path("m.gif"));
    ASSERT_GE(movie.size(), 10u);
    EXPECT_EQ(movie[6] | movie[7] << 8, 4) << "the screen holds the widest frame";
    EXPECT_EQ(movie[8] | movie[9] << 8, 2) << "and the highest";
    EXPECT_FALSE(testsupport::FileExists(Path("m.gif.rookwell")));
}

// Names are UTF-8: inputs and a movie named in Latin-1 and Chinese, with
// spaces, below a hidden folder.
TEST_F(RookwellEntry, NamesOutsideAsciiBelowAHiddenFolder)
{
    const std::filesystem::path folder =
        m_folder.Path() / ".hidden dir" / std::filesystem::u8path("\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87");
    std::filesystem::create_directories(folder);
    const auto file = [&folder](const char* name) { return folder / std::filesystem::u8path(name); };
    const char* first = "caf\xC3\xA9 1.gif";
    const char* second = "\xE5\x9B\xBE 2.gif";
    const char* movie = "movie \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE.gif";
    testsupport::WriteFile(file(first), MakeGif(GifParts()));
    testsupport::WriteFile(file(second), MakeGif(GifParts()));
    // u8string gives UTF-8 on each platform, where string() would use the system's narrow encoding
    // on Windows.
    ASSERT_EQ(Run({"-o", file(movie).u8string(), file(first).u8string(), file(second).u8string()}), ROOKWELL_OK);
    const std::vector<uint8_t> bytes = testsupport::ReadFile(file(movie));
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    std::vector<std::string> names;
    // Listing the folder also catches a leftover temporary file under any name: two inputs and the
    // movie make 3.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().u8string());
    EXPECT_EQ(names.size(), 3u) << "nothing but the inputs and the movie";
}

TEST_F(RookwellEntry, RefusalsLeaveNoMovieAndTheOldFileUntouched)
{
    const std::vector<uint8_t> good = MakeGif(GifParts());
    testsupport::WriteFile(Path("good.gif"), good);
    testsupport::WriteFile(Path("cut.gif"), Cut(good, good.size() - 5));
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    struct Row {
        const char* label;
        std::vector<std::string> args;
        int result;
    } rows[] = {
        {"no inputs", {"-o", Path("m.gif")}, ROOKWELL_BAD_ARGUMENTS},
        {"missing input", {"-o", Path("m.gif"), Path("good.gif"), Path("none.gif")}, ROOKWELL_BAD_INPUT},
        {"truncated input", {"-o", Path("m.gif"), Path("good.gif"), Path("cut.gif")}, ROOKWELL_BAD_INPUT},
        {"folder missing", {"-o", Path("none/m.gif"), Path("good.gif")}, ROOKWELL_WRITE_FAILED},
    };
    // Each row runs twice: over an existing m.gif, whose bytes must survive, and with m.gif
    // removed, where none may appear. In the missing and truncated rows good.gif comes first, so
    // the fault arises after a frame has been handed to the temporary file.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        testsupport::WriteFile(Path("m.gif"), old);
        EXPECT_EQ(Run(r.args), r.result);
        EXPECT_EQ(testsupport::ReadFile(Path("m.gif")), old);
        EXPECT_FALSE(testsupport::FileExists(Path("m.gif.rookwell")));
        std::remove(Path("m.gif").c_str());
        EXPECT_EQ(Run(r.args), r.result);
        EXPECT_FALSE(testsupport::FileExists(Path("m.gif"))) << "no movie after a refusal";
    }
}

} // namespace
