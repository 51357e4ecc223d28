// Colour reduction against ImageMagick: the mean colour of our dithered
// pictures as ImageMagick measures it, and the octree's error against
// ImageMagick's own 256-colour quantizer on plasma pictures it makes.
#include "gif/reduce_to_palette.h"

#include "gif_oracle_support.h"

#include "testsupport/scratch.h"
#include "testsupport/tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using gif_oracle::Quote;

namespace {

// Checks the reduction from outside, passing pictures as BMP files between ReduceToPalette and
// ImageMagick's convert. One test compares channel means before and after dithering, the other
// compares the octree's error with that of ImageMagick's own quantizer. Both need convert to be
// runnable, and stop at an assertion when making their pictures fails.
std::unique_ptr<TBitmap> LoadBmp(const std::string& Path)
{
    auto b = std::make_unique<TBitmap>();
    b->LoadFromFile(Path);
    b->SetPixelFormat(pf24bit);
    return b;
}

// Root mean square difference over all channels.
double Rms(TBitmap& A, TBitmap& B)
{
    // Both pictures are converted in place, so an 8-bit result is compared by its colours and not
    // by its indices. B must be at least as large as A.
    A.SetPixelFormat(pf24bit);
    B.SetPixelFormat(pf24bit);
    double sum = 0;
    for (int32_t y = 0; y < A.Height(); ++y) {
        const auto* a = static_cast<const uint8_t*>(A.ScanLine(y));
        const auto* b = static_cast<const uint8_t*>(B.ScanLine(y));
        for (int32_t i = 0; i < A.Width() * 3; ++i)
            sum += double(a[i] - b[i]) * double(a[i] - b[i]);
    }
    return std::sqrt(sum / (double(A.Width()) * A.Height() * 3));
}

TEST(ColorReductionOracle, ImageMagickSeesTheMeanKept)
{
    testsupport::TempFolder dir("reduction_mean");
    for (const char* spec : {"xc:'rgb(100,150,77)'", "xc:'rgb(130,60,200)'", "gradient:'rgb(255,0,40)-rgb(0,200,90)'"}) {
        const std::string src = (dir / "src.bmp").string(), out = (dir / "out.bmp").string();
        bool ok = false;
        testsupport::RunTool(std::string("convert -size 160x120 ") + spec + " -type TrueColor BMP3:" + Quote(src), &ok);
        ASSERT_TRUE(ok) << spec;
        // Prints the three means on one line, scaled from 0..1 to 0..255, and reads them back in
        // red, green, blue order.
        auto mean = [&](const std::string& path) {
            std::istringstream in(testsupport::RunTool(
                "convert " + Quote(path) + " -format '%[fx:255*mean.r] %[fx:255*mean.g] %[fx:255*mean.b]' info:"));
            double m[3] = {};
            in >> m[0] >> m[1] >> m[2];
            return std::array<double, 3>{m[0], m[1], m[2]};
        };
        const auto want = mean(src);
        // Code 0 is left out: it spreads no error, so it need not keep the mean.
        for (int dither = 1; dither <= 6; ++dither) {
            SCOPED_TRACE(std::string(spec) + " dither " + std::to_string(dither));
            // Loaded afresh for each code, since the reduction may convert its source.
            auto bmp = LoadBmp(src);
            auto reduced = ReduceToPalette(*bmp, 6, dither, 8, {});
            reduced->SaveToFile(out);
            const auto got = mean(out);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[size_t(c)], want[size_t(c)], 1.5) << "channel " << c;
        }
    }
}

TEST(ColorReductionOracle, OctreeErrorWithinTwiceImageMagicks)
{
    testsupport::TempFolder dir("reduction_rms");
    for (int seed : {3, 11, 29}) {
        SCOPED_TRACE(seed);
        const std::string src = (dir / "src.bmp").string(), im = (dir / "im.bmp").string();
        bool ok = false;
        // The && joins both commands, so ok covers the making of the plasma and its reduction. The
        // fixed seed asks for the same plasma on each run.
        testsupport::RunTool("convert -seed " + std::to_string(seed) + " -size 256x192 plasma: -type TrueColor BMP3:" +
                                 Quote(src) + " && convert " + Quote(src) + " +dither -colors 256 -type TrueColor BMP3:" +
                                 Quote(im),
                             &ok);
        ASSERT_TRUE(ok);
        auto original = LoadBmp(src);
        // A second copy goes into the reduction, so original stays untouched for the comparison.
        auto bmp = LoadBmp(src);
        // Method 7 with 8 bits gives 256 colours, as asked of ImageMagick, and neither side
        // dithers.
        auto ours = ReduceToPalette(*bmp, 7, 0, 8, {});
        auto theirs = LoadBmp(im);
        const double mine = Rms(*original, *ours), magick = Rms(*original, *theirs);
        RecordProperty("rms_ours", std::to_string(mine));
        RecordProperty("rms_imagemagick", std::to_string(magick));
        EXPECT_LE(mine, 2 * magick) << "ours " << mine << ", ImageMagick " << magick;
    }
}

} // namespace
