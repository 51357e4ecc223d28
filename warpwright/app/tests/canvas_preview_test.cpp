// The canvas dialog's rules: the size the margins leave, margins that leave
// nothing, and the magenta preview read back upright by another tool.
#include "app/canvas_preview.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"
#include "testsupport/pnm.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

namespace {

TEST(CanvasMargins, CroppedSizeAndWhetherAnythingRemains)
{
    const struct {
        const char* label;
        int width, height;
        CanvasMargins margins;  // left, right, top, bottom
        int croppedWidth, croppedHeight;
        bool leavesImage;
    } rows[] = {
        {"no margins", 640, 480, {}, 640, 480, true},
        {"four margins", 640, 480, {10, 20, 30, 40}, 610, 410, true},
        {"one column and one row left", 640, 480, {639, 0, 0, 479}, 1, 1, true},
        {"left and right take the whole width", 640, 480, {320, 320, 0, 0}, 0, 480, false},
        {"top and bottom take the whole height", 640, 480, {0, 0, 240, 240}, 640, 0, false},
        {"margins larger than a small image", 50, 40, {1000, 1000, 0, 0}, 0, 40, false},
        {"largest margins in a large image", 3000, 2500, {1000, 1000, 1000, 1000}, 1000, 500, true},
        {"huge values do not wrap", 10, 10, {INT_MAX, INT_MAX, 0, 0}, 0, 10, false},
        {"empty image", 0, 0, {}, 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(CroppedCanvasWidth(row.width, row.margins), row.croppedWidth);
        EXPECT_EQ(CroppedCanvasHeight(row.height, row.margins), row.croppedHeight);
        EXPECT_EQ(CanvasMarginsLeaveImage(row.width, row.height, row.margins), row.leavesImage);
    }
}

// An engine buffer whose every pixel has its own colour; byte 0 is filled
// with a marker that must not reach the preview.
std::vector<BYTE> Pattern(int w, int h)
{
    std::vector<BYTE> pixels(static_cast<size_t>(w) * h * kMorphBytesPerPixel);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BYTE* p = &pixels[(static_cast<size_t>(y) * w + x) * kMorphBytesPerPixel];
            p[0] = 0xEE;
            p[kMorphRed] = static_cast<BYTE>(10 + x * 20);
            p[kMorphGreen] = static_cast<BYTE>(5 + y * 30);
            p[kMorphBlue] = static_cast<BYTE>(x * 3 + y * 7);
        }
    }
    return pixels;
}

#ifndef _WIN32
// ImageMagick is a program of the host, out of a Windows process's reach: the
// cases that call it are built where it runs, in the host's build.
// The preview is saved and read back by ImageMagick, so its row and colour
// order are checked by another reader; each row of `expected` is one image
// row from the top, 'M' a magenta pixel and '.' the buffer's pixel.
TEST(CanvasPreview, CutAwayPixelsAreMagentaReadByAnotherTool)
{
    ASSERT_TRUE(testsupport::HaveTool("convert")) << "ImageMagick is missing (tools/setup.sh installs it)";
    constexpr int kW = 5, kH = 4;
    const std::vector<BYTE> buffer = Pattern(kW, kH);
    const struct {
        const char* label;
        CanvasMargins margins;  // left, right, top, bottom
        const char* expected[kH];
    } rows[] = {
        {"no margins", {}, {".....", ".....", ".....", "....."}},
        {"left 1, right 2", {1, 2, 0, 0}, {"M..MM", "M..MM", "M..MM", "M..MM"}},
        {"top 1, bottom 2", {0, 0, 1, 2}, {"MMMMM", ".....", "MMMMM", "MMMMM"}},
        {"all four", {1, 1, 1, 1}, {"MMMMM", "M...M", "M...M", "MMMMM"}},
        {"margins beyond the image", {1000, 1000, 0, 0}, {"MMMMM", "MMMMM", "MMMMM", "MMMMM"}},
        {"negative margins cut nothing", {-3, 0, -1, 0}, {".....", ".....", ".....", "....."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::unique_ptr<CRasterImage> image(MakeCanvasPreview(buffer.data(), kW, kH, row.margins));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetBpp(), 24);

        const std::string png = testsupport::ScratchPath("canvas_preview.png");
        const std::string ppm = testsupport::ScratchPath("canvas_preview.ppm");
        ASSERT_TRUE(image->Save(png.c_str(), RASTER_FORMAT_PNG)) << image->GetLastError();
        bool ok = false;
        testsupport::RunTool("convert '" + png + "' -depth 8 '" + ppm + "'", &ok);
        ASSERT_TRUE(ok);
        const testsupport::Pnm read = testsupport::ReadPnm(ppm);
        ASSERT_EQ(read.Width, kW);
        ASSERT_EQ(read.Height, kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const BYTE* p = &buffer[(static_cast<size_t>(y) * kW + x) * kMorphBytesPerPixel];
                const bool cut = row.expected[y][x] == 'M';
                const int red = cut ? 0xFF : p[kMorphRed];
                const int green = cut ? 0x00 : p[kMorphGreen];
                const int blue = cut ? 0xFF : p[kMorphBlue];
                EXPECT_EQ(read.At(x, y, 0), red) << x << "," << y;
                EXPECT_EQ(read.At(x, y, 1), green) << x << "," << y;
                EXPECT_EQ(read.At(x, y, 2), blue) << x << "," << y;
            }
        }
    }
}

#endif

TEST(CanvasPreview, NoPixelsOrNoSizeGivesNoImage)
{
    const std::vector<BYTE> buffer = Pattern(2, 2);
    const CanvasMargins none;
    EXPECT_EQ(MakeCanvasPreview(nullptr, 2, 2, none), nullptr);
    EXPECT_EQ(MakeCanvasPreview(buffer.data(), 0, 2, none), nullptr);
    EXPECT_EQ(MakeCanvasPreview(buffer.data(), 2, -1, none), nullptr);
}

}  // namespace
