// rookwell's movies as other tools see them: ImageMagick makes the input GIFs
// (palettes of their own, interlaced and transparent ones among them), and
// ImageMagick and ffprobe read the movie: its frames, their delays, its
// looping, and each frame's pixels against its input's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rookwell/rookwell.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

namespace {

using testsupport::RunTool;

// Each test has ImageMagick make GIFs in a scratch folder, runs RookwellMain in this process on
// them, and then questions the result through shell commands whose printed text is compared. Paths
// go through Quote when they enter a shell command, but are passed bare to Run, which uses no
// shell. SetUp comes first and stops a test when a tool is absent. The refusal test also patches
// the bytes of a good GIF, and needs just the exit code and the file system to judge the outcome.
std::string Quote(const std::string& s)
{
    return "'" + s + "'";
}

std::string Trim(std::string s)
{
    // Tools end their output with a newline or blanks; removing them lets the tests compare whole
    // strings exactly.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

class RookwellOracle : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body.
        for (const char* tool : {"convert", "ffprobe"})
            ASSERT_TRUE(testsupport::HaveTool(tool)) << tool << " is missing (tools/setup.sh installs it)";
    }
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
    // ImageMagick picks the output format from the extension of the name. The recipe goes to the
    // shell as it is, so any quoting it needs is its own.
    void Make(const std::string& name, const std::string& recipe)
    {
        bool ok = false;
        RunTool("convert " + recipe + " " + Quote(Path(name)), &ok);
        ASSERT_TRUE(ok) << recipe;
    }
    int Run(std::vector<std::string> args)
    {
        // The program name takes argv[0], so callers pass just the arguments. Pointers are taken
        // once the vector is complete, since growing it could move the strings.
        std::vector<std::string> strings{"rookwell"};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(s.data());
        return RookwellMain(static_cast<int>(argv.size()), argv.data());
    }

    // gtest builds a new fixture for each test, so every test starts with an empty folder and its
    // files go when it ends.
    testsupport::TempFolder m_folder{"rookwell_oracle"};
};

TEST_F(RookwellOracle, MovieOfThirtyFramesAtTwentyFive)
{
    // Six inputs, each with its own palette, taken five times over: 30 frames.
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"gradient.gif", "-size 64x48 gradient:red-blue +dither -colors 200"},
        {"plasma.gif", "-seed 7 -size 64x48 plasma:yellow-navy +dither -colors 256"},
        {"checker.gif", "-size 64x48 pattern:checkerboard"},
        {"interlaced.gif", "-size 64x48 gradient:white-green +dither -colors 64 -interlace GIF"},
        {"grey.gif", "-size 64x48 gradient: -colorspace gray +dither -colors 16"},
        {"transparent.gif", "-size 64x48 xc:none -fill orange -draw 'circle 32,24 32,4'"},
    };
    for (const auto& input : inputs)
        Make(input.first, input.second);
    std::vector<std::string> args{"-o", Path("movie.gif"), "-l", "-time", "12"};
    std::vector<std::string> frames;
    // The inputs cycle, so frame 7 comes from plasma.gif; the frames list records this order for
    // the pixel comparison.
    for (int round = 0; round < 5; ++round)
        for (const auto& input : inputs) {
            args.push_back(Path(input.first));
            frames.push_back(input.first);
        }
    ASSERT_EQ(Run(args), ROOKWELL_OK);
    const std::string movie = Quote(Path("movie.gif"));

    // 30 frames of 4 hundredths each: 30 frames at 25 frames per second.
    std::string delays = RunTool("identify -format '%T ' " + movie);
    // The format prints a space after each delay, hence the trailing one. The total is 30 x 4 =
    // 120 hundredths of a second for "-time 12".
    EXPECT_EQ(delays, [] {
        std::string s;
        for (int i = 0; i < 30; ++i)
            s += "4 ";
        return s;
    }());
    // An iteration count of 0 in a GIF means looping without end.
    EXPECT_NE(RunTool("identify -verbose " + movie + "[0]").find("Iterations: 0"), std::string::npos);

    bool ok = false;
    const std::string probe = RunTool("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                      "stream=codec_name,width,height,nb_read_frames -of csv=p=0 " + movie, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Trim(probe), "gif,64,48,30");

    // Every frame is its input, pixel for pixel (alpha included).
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i] + " as frame " + std::to_string(i));
        // AE counts the pixels that differ. ImageMagick prints it on standard error, and RunTool
        // captures standard output alone, hence the redirection; "null:" discards the difference
        // image.
        const std::string ae = RunTool("compare -metric AE " + Quote(Path("movie.gif") + "[" + std::to_string(i) + "]") +
                                       " " + Quote(Path(frames[i])) + " null: 2>&1");
        EXPECT_EQ(Trim(ae), "0");
    }
}

TEST_F(RookwellOracle, WithoutTimeFramesKeepTheirOwnDelays)
{
    Make("a.gif", "-delay 30 -size 16x16 xc:red");
    Make("b.gif", "-delay 70 -size 16x16 xc:blue");
    ASSERT_EQ(Run({"-o", Path("m.gif"), Path("a.gif"), Path("b.gif")}), ROOKWELL_OK);
    EXPECT_EQ(RunTool("identify -format '%T ' " + Quote(Path("m.gif"))), "30 70 ");
    // Without -l the movie plays once: no looping extension.
    EXPECT_EQ(RunTool("identify -verbose " + Quote(Path("m.gif")) + "[0]").find("Iterations:"), std::string::npos);
}

TEST_F(RookwellOracle, RefusesBadInputsAndWritesNothing)
{
    Make("good.gif", "-size 64x48 gradient:red-blue +dither -colors 100");
    const std::vector<uint8_t> good = testsupport::ReadFile(Path("good.gif"));
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    testsupport::WriteFile(Path("truncated.gif"), truncated);
    std::vector<uint8_t> signed_ = good;
    signed_[3] = '7'; // "GIF79a"
    testsupport::WriteFile(Path("signed.gif"), signed_);
    // The last extension decides, so this is a PNG despite the "gif" in its name.
    Make("png.gif.png", "-size 8x8 xc:red");
    // ImageMagick's file with its image descriptor claiming 65535 x 65535:
    // the coded data cannot fill it.
    std::vector<uint8_t> huge = good;
    bool patched = false;
    // 0x2C opens an image descriptor; left, top, width and height follow as 16-bit values, low
    // byte first.
    const std::vector<uint8_t> descriptor{0x2C, 0, 0, 0, 0, 64, 0, 48, 0}; // at (0, 0), 64 x 48
    // The search starts after the 6-byte signature and the 7-byte screen descriptor. The bound
    // keeps all nine bytes compared, and those patched, inside the file.
    for (size_t i = 13; i + descriptor.size() < huge.size() && !patched; ++i)
        if (std::equal(descriptor.begin(), descriptor.end(), huge.begin() + static_cast<long>(i))) {
            // Offsets 5 to 8 hold width and height, so each becomes 0xFFFF.
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            patched = true;
        }
    ASSERT_TRUE(patched) << "no image descriptor of 64 x 48 at (0, 0)";
    testsupport::WriteFile(Path("huge.gif"), huge);

    for (const char* bad : {"truncated.gif", "signed.gif", "png.gif.png", "huge.gif"}) {
        SCOPED_TRACE(bad);
        // The good input comes first, so the refusal has to hold even after a usable frame.
        EXPECT_EQ(Run({"-o", Path("m.gif"), "-l", Path("good.gif"), Path(bad)}), ROOKWELL_BAD_INPUT);
        EXPECT_FALSE(testsupport::FileExists(Path("m.gif")));
    }
}

} // namespace
