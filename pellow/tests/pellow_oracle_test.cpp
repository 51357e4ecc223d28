// Pellow's movies read back by independent tools: ffprobe must see one MJPEG
// frame per image at the given rate, and ffmpeg must give back each input
// JPEG and decode it to the same pixels. Host only (runs the tools).
#include "pellow/pellow_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_jpeg.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

namespace {

using testsupport::HaveTool;
using testsupport::ReadFile;
using testsupport::RunTool;
using testsupport::TempFolder;
using Bytes = std::vector<uint8_t>;

// Single quotes keep the shell from interpreting the text, such as the % in a file pattern. The
// text itself must contain no single quote, as none is escaped.
std::string Quote(const std::string& text)
{
    return "'" + text + "'";
}

enum class Maker { ImageMagick, Cjpeg };

struct Case {
    const char* label;
    Maker maker;
    int count, width, height, fps;
};

class PellowOracle : public testing::TestWithParam<Case> {
protected:
    // A missing tool fails the test instead of skipping it, and a fatal failure in SetUp keeps the
    // test body from running.
    void SetUp() override
    {
        for (const char* tool : {"ffmpeg", "ffprobe", "convert", "cjpeg"})
            ASSERT_TRUE(HaveTool(tool)) << tool << " is missing (tools/setup.sh installs it)";
    }
};

TEST_P(PellowOracle, ToolsReadTheMovie)
{
    const Case& c = GetParam();
    TempFolder folder("oracle");
    // One gradient per frame, picked by (i - 1) % 5. No case has more than five images, so the
    // frames of a movie differ and a swapped or repeated one shows up.
    const char* colours[] = {"red-blue", "green-yellow", "white-black", "orange-navy",
                             "cyan-magenta"};
    std::vector<std::string> paths;
    for (int i = 1; i <= c.count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "temp%03d.jpg", i);
        std::string path = (folder / name).string();
        std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The cjpeg branch seeds the plasma image with the frame number to make its frames differ,
        // and pipes it as PPM because cjpeg does the encoding.
        std::string command =
            c.maker == Maker::ImageMagick
                ? "convert -size " + size + " gradient:" + colours[(i - 1) % 5] + " -quality 85 " +
                      Quote(path)
                : "convert -seed " + std::to_string(i) + " -size " + size +
                      " plasma: ppm:- | cjpeg -quality 80 -outfile " + Quote(path);
        bool ok = true;
        RunTool(command, &ok);
        ASSERT_TRUE(ok) << command;
        paths.push_back(path);
    }

    std::string out = (folder / "out.swf").string();
    // The pointers lead into the strings of paths, which must stay unchanged until Pellow returns.
    std::vector<char*> argv;
    for (std::string& path : paths)
        argv.push_back(&path[0]);
    ASSERT_EQ(Pellow(out.c_str(), c.count, c.fps, c.width, c.height, argv.data()), 1);

    bool ok = true;
    std::string probe = RunTool("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                            "stream=codec_name,width,height,r_frame_rate,nb_read_frames "
                            "-of default=noprint_wrappers=1 " + Quote(out),
                            &ok);
    ASSERT_TRUE(ok) << probe;
    // For the first case this reads mjpeg, 64, 48, 12/1 and 5. ffprobe prints the rate as a
    // fraction, and the frame count comes from reading the stream, not from the header.
    std::string expected = "codec_name=mjpeg\nwidth=" + std::to_string(c.width) +
                           "\nheight=" + std::to_string(c.height) + "\nr_frame_rate=" +
                           std::to_string(c.fps) + "/1\nnb_read_frames=" +
                           std::to_string(c.count) + "\n";
    EXPECT_EQ(probe, expected);

    // ffmpeg drops the EOI/SOI pair in front of each payload and keeps the
    // extra EOI behind it, so each copied frame is its input plus FF D9.
    std::string pattern = (folder / "copy%03d.jpg").string();
    // Copying the stream writes the payloads without decoding them. The image2 muxer numbers its
    // files from 1, which matches i below.
    RunTool("ffmpeg -v error -i " + Quote(out) + " -c copy -f image2 " + Quote(pattern), &ok);
    ASSERT_TRUE(ok);
    for (int i = 1; i <= c.count; ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        char name[32];
        std::snprintf(name, sizeof name, "copy%03d.jpg", i);
        // Frames count from 1, paths from 0.
        Bytes input = ReadFile(paths[static_cast<size_t>(i - 1)]);
        input.insert(input.end(), {0xFF, 0xD9});
        EXPECT_TRUE(ReadFile(folder / name) == input);
    }

    // The decoded movie equals the decoded inputs, pixel for pixel.
    std::string movie = (folder / "movie.rgb").string();
    std::string inputs = (folder / "inputs.rgb").string();
    RunTool("ffmpeg -v error -i " + Quote(out) + " -f rawvideo -pix_fmt rgb24 " + Quote(movie), &ok);
    ASSERT_TRUE(ok);
    // Reads the inputs as a numbered sequence, so the pattern must match the names made by
    // snprintf above. Both runs ask for rgb24, which makes the raw files comparable.
    RunTool("ffmpeg -v error -i " + Quote((folder / "temp%03d.jpg").string()) +
            " -f rawvideo -pix_fmt rgb24 " + Quote(inputs),
        &ok);
    ASSERT_TRUE(ok);
    Bytes moviePixels = ReadFile(movie);
    // Three bytes a pixel: the first case gives 64 * 48 * 3 * 5 = 46080. Without this check, two
    // decodes that both lost frames could still compare equal.
    EXPECT_EQ(moviePixels.size(), size_t(c.width) * size_t(c.height) * 3u * size_t(c.count));
    EXPECT_TRUE(moviePixels == ReadFile(inputs));
}

// The last two cases have a side beyond the 65535 twips of one edge record: 5000 * 20 + 1 = 100001
// and 3300 * 20 + 1 = 66001, so that side is split in two. The labels become test names and may
// hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Movies, PellowOracle,
    testing::Values(Case{"imagemagick_64x48", Maker::ImageMagick, 5, 64, 48, 12},
                    Case{"cjpeg_320x240", Maker::Cjpeg, 3, 320, 240, 25},
                    Case{"wide_5000x8", Maker::ImageMagick, 2, 5000, 8, 10},
                    Case{"tall_8x3300", Maker::ImageMagick, 2, 8, 3300, 1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

}  // namespace
