// Quarter turns against ImageMagick: a picture it writes, turned by us, has
// the pixels of the same picture turned by "-rotate -90" (left) or
// "-rotate 90" (right); a one-bit picture stays one bit and keeps its two
// colours.
#include "skin/zeb_frames.h"

#include "forms/bitmap.h"

#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
const char* const kConvert = "/usr/bin/convert-im6.q16";

std::vector<uint8_t> Rgb(const TBitmap& bmp)
{
    TBitmap copy;
    copy.Assign(&bmp);
    copy.SetPixelFormat(pf24bit);
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < copy.Height(); ++y) {
        const auto* row = static_cast<const uint8_t*>(copy.ScanLine(y));
        for (int32_t x = 0; x < copy.Width(); ++x)
            rgb.insert(rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return rgb;
}

class RotateOracle : public ::testing::Test {
protected:
    void SetUp() override { Dir = std::make_unique<testsupport::TempFolder>("skin-rotate"); }
    std::string Path(const std::string& name) const { return (Dir->Path() / name).string(); }
    void Run(const std::string& args)
    {
        bool ok = false;
        testsupport::RunTool(std::string(kConvert) + " " + args, &ok);
        ASSERT_TRUE(ok) << "convert " << args;
    }
    std::unique_ptr<testsupport::TempFolder> Dir;
};

TEST_F(RotateOracle, QuarterTurnsMatchImageMagick)
{
    struct Case {
        const char* what;
        const char* make; // ImageMagick's arguments for the source BMP
        TPixelFormat format;
    } cases[] = {
        // 13 x 7: odd sides, rows padded differently after the turn.
        {"24-bit", "-size 13x7 -seed 5 plasma:red-blue -type truecolor", pf24bit},
        {"1-bit", "-size 13x7 -seed 5 plasma:red-blue -colors 2 -type palette", pf1bit},
        {"1-bit, a pin glyph's size", "-size 7x9 -seed 6 plasma:white-black -colors 2 -type palette", pf1bit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(std::string(c.make) + " BMP3:" + Path("src.bmp"));
        for (const bool left : {true, false}) {
            SCOPED_TRACE(left ? "left" : "right");
            Run(Path("src.bmp") + (left ? " -rotate -90 " : " -rotate 90 ") + "-alpha off -depth 8 rgb:" +
                Path("turned.rgb"));
            TBitmap bmp;
            bmp.LoadFromFile(Path("src.bmp"));
            ASSERT_EQ(bmp.PixelFormat(), c.format);
            if (left)
                RotateBitmapLeft(bmp);
            else
                RotateBitmapRight(bmp);
            EXPECT_EQ(bmp.PixelFormat(), c.format);
            EXPECT_EQ(Rgb(bmp), testsupport::ReadFile(Path("turned.rgb")));
        }
    }
}

} // namespace
