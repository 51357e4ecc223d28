// The morph document's image made from an engine buffer: crop, row order and
// colour order checked by ImageMagick reading the image back, margins that
// leave nothing, and the resize.
#include "app/morph_frame_image.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"
#include "testsupport/pnm.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

namespace {

// Every pixel its own colour: red from the column, green from the row, blue
// from both.
MorphImageBuffer Pattern(int w, int h)
{
    MorphImageBuffer buffer;
    buffer.width = w;
    buffer.height = h;
    buffer.pixels.resize(static_cast<size_t>(w) * h * kMorphBytesPerPixel);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BYTE* p = &buffer.pixels[(static_cast<size_t>(y) * w + x) * kMorphBytesPerPixel];
            p[0] = 0xEE;  // unused byte: must not leak into the image
            p[kMorphRed] = static_cast<BYTE>(x * 10);
            p[kMorphGreen] = static_cast<BYTE>(y * 20);
            p[kMorphBlue] = static_cast<BYTE>(x + y * 7);
        }
    }
    return buffer;
}

#ifndef _WIN32
// ImageMagick is a program of the host, out of a Windows process's reach: the
// cases that call it are built where it runs, in the host's build.
TEST(MorphFrameImage, CropIsReadUprightByAnotherTool)
{
    ASSERT_TRUE(testsupport::HaveTool("convert")) << "ImageMagick is missing (tools/setup.sh installs it)";
    const MorphImageBuffer buffer = Pattern(9, 7);
    const struct {
        const char* label;
        MorphCanvas canvas;
        int left, top, width, height;
    } rows[] = {
        {"whole buffer", {}, 0, 0, 9, 7},
        {"four margins", {2, 1, 3, 2}, 2, 1, 4, 4},
        {"left and right meet", {5, 0, 4, 0}, 5, 0, 1, 7},
        {"margins beyond the width keep one column", {8, 0, 1000, 0}, 8, 0, 1, 7},
        {"margins beyond both sides keep one pixel", {1000, 1000, 1000, 1000}, 8, 6, 1, 1},
        {"negative margins count as none", {-4, -1, 0, 0}, 0, 0, 9, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::unique_ptr<CRasterImage> image(MakeMorphFrameImage(buffer, row.canvas));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), static_cast<DWORD>(row.width));
        EXPECT_EQ(image->GetHeight(), static_cast<DWORD>(row.height));
        EXPECT_EQ(image->GetBpp(), 24);
        EXPECT_EQ(image->GetType(), static_cast<DWORD>(RASTER_FORMAT_BMP));

        const std::string png = testsupport::ScratchPath("frame.png");
        const std::string ppm = testsupport::ScratchPath("frame.ppm");
        ASSERT_TRUE(image->Save(png.c_str(), RASTER_FORMAT_PNG)) << image->GetLastError();
        bool ok = false;
        testsupport::RunTool("convert '" + png + "' -depth 8 '" + ppm + "'", &ok);
        ASSERT_TRUE(ok);
        const testsupport::Pnm read = testsupport::ReadPnm(ppm);
        ASSERT_EQ(read.Width, row.width);
        ASSERT_EQ(read.Height, row.height);
        for (int y = 0; y < row.height; ++y) {
            for (int x = 0; x < row.width; ++x) {
                const BYTE* p =
                    &buffer.pixels[(static_cast<size_t>(row.top + y) * 9 + row.left + x) * kMorphBytesPerPixel];
                ASSERT_EQ(read.At(x, y, 0), p[kMorphRed]) << x << "," << y;
                ASSERT_EQ(read.At(x, y, 1), p[kMorphGreen]) << x << "," << y;
                ASSERT_EQ(read.At(x, y, 2), p[kMorphBlue]) << x << "," << y;
            }
        }
    }
}

#endif

TEST(MorphFrameImage, Resize)
{
    const MorphImageBuffer buffer = Pattern(20, 10);
    MorphCanvas canvas;
    canvas.left = 2;
    canvas.resize = true;
    canvas.resizeWidth = 40;
    canvas.resizeHeight = 25;
    std::unique_ptr<CRasterImage> image(MakeMorphFrameImage(buffer, canvas));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 40u);
    EXPECT_EQ(image->GetHeight(), 25u);

    // A resize size of 0 (the dialog allows it) keeps the cropped size.
    canvas.resizeWidth = 0;
    image.reset(MakeMorphFrameImage(buffer, canvas));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 18u);
    EXPECT_EQ(image->GetHeight(), 10u);
}

TEST(MorphFrameImage, IncompleteBufferGivesNoImage)
{
    MorphImageBuffer buffer = Pattern(4, 4);
    buffer.pixels.resize(10);
    EXPECT_EQ(MakeMorphFrameImage(buffer, {}), nullptr);
    EXPECT_EQ(MakeMorphFrameImage(MorphImageBuffer{}, {}), nullptr);
}

} // namespace
