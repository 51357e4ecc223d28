// BMP and ICO files written by ImageMagick, netpbm and icoutils decode to the
// pixels of ImageMagick's own decode; the files we write are left in out/ with
// the pixels they must hold, for check_oracle_files.sh to read back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "raster_image.h"
#include "test_images.h"

namespace {

const std::string kDir = ORACLE_DIR;

std::vector<BYTE> ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<BYTE>& data)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Raw RGB rows, top row first, as ImageMagick's "rgb:" writes them.
std::vector<BYTE> RawRgb(const CRasterImage& image)
{
    std::vector<BYTE> raw;
    for (long y = static_cast<long>(image.GetHeight()) - 1; y >= 0; --y) {
        for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x) {
            const RGBQUAD c = image.GetPixelColor(x, y);
            raw.push_back(c.rgbRed);
            raw.push_back(c.rgbGreen);
            raw.push_back(c.rgbBlue);
        }
    }
    return raw;
}

std::vector<BYTE> RawAlpha(const CRasterImage& image)
{
    std::vector<BYTE> raw;
    for (long y = static_cast<long>(image.GetHeight()) - 1; y >= 0; --y)
        for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x)
            raw.push_back(image.HasAlpha() ? image.AlphaGet(x, y) : 255);
    return raw;
}

::testing::AssertionResult SameBytes(const std::vector<BYTE>& ours, const std::vector<BYTE>& theirs, int perPixel,
                                     long width)
{
    if (ours.size() != theirs.size())
        return ::testing::AssertionFailure() << "size " << ours.size() << " vs " << theirs.size();
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] != theirs[i]) {
            const size_t pixel = i / perPixel;
            return ::testing::AssertionFailure() << "pixel (" << pixel % width << ", row " << pixel / width
                                                 << " from the top) byte " << i % perPixel << ": "
                                                 << int(ours[i]) << " vs " << int(theirs[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Oracle, FilesOfOtherToolsDecodeToTheirPixels)
{
    std::ifstream manifest(kDir + "/manifest.txt");
    ASSERT_TRUE(manifest.good()) << "no oracle files in " << kDir;
    std::string kind, name;
    int files = 0;
    while (manifest >> kind >> name) {
        SCOPED_TRACE(name);
        ++files;
        const std::string path = kDir + "/" + name;
        CRasterImage image(kind == "bmp" ? RASTER_FORMAT_BMP : RASTER_FORMAT_ICO);
        if (kind == "ico2")
            image.SetFrame(1);
        ASSERT_TRUE(image.Load(path.c_str(), kind == "bmp" ? RASTER_FORMAT_BMP : RASTER_FORMAT_ICO))
            << image.GetLastError();
        EXPECT_STREQ(image.GetLastError(), "");
        const long w = static_cast<long>(image.GetWidth());
        EXPECT_TRUE(SameBytes(RawRgb(image), ReadAll(path + ".rgb"), 3, w));
        if (kind != "bmp") {
            // icoutils marks pixels of alpha 127 or less transparent in the
            // AND mask as well, and the mask makes them 0.
            std::vector<BYTE> expected = ReadAll(path + ".alpha");
            if (image.GetBpp() == 24 && name != "ico24.ico") {
                for (BYTE& a : expected)
                    if (a <= 127)
                        a = 0;
            }
            EXPECT_TRUE(SameBytes(RawAlpha(image), expected, 1, w));
        }
    }
    EXPECT_GT(files, 20);
}

// Writes our files for the read-back step, with the pixels they must hold.
TEST(Oracle, WrittenFilesForReadBack)
{
    std::ofstream list(kDir + "/out/list.txt", std::ios::binary);
    for (long bpp : {1L, 4L, 8L, 24L}) {
        for (DWORD w : {1u, 13u, 32u}) {
            SCOPED_TRACE(testing::Message() << w << " x " << bpp);
            CRasterImage image(w, 7, bpp, 0);
            FillPattern(image, static_cast<unsigned>(bpp));
            const std::string base = "enc" + std::to_string(bpp) + "_" + std::to_string(w);
            ASSERT_TRUE(image.Save((kDir + "/out/" + base + ".bmp").c_str(), RASTER_FORMAT_BMP))
                << image.GetLastError();
            WriteAll(kDir + "/out/" + base + ".bmp.rgb", RawRgb(image));
            list << base << ".bmp\n";

            // Our decoder gives back what we wrote.
            CRasterImage back((kDir + "/out/" + base + ".bmp").c_str(), RASTER_FORMAT_BMP);
            EXPECT_TRUE(SamePixels(image, back));

            ASSERT_TRUE(image.Save((kDir + "/out/" + base + ".ico").c_str(), RASTER_FORMAT_ICO))
                << image.GetLastError();
            WriteAll(kDir + "/out/" + base + ".ico.rgb", RawRgb(image));
            WriteAll(kDir + "/out/" + base + ".ico.alpha", RawAlpha(image));
            list << base << ".ico\n";
            CRasterImage icon((kDir + "/out/" + base + ".ico").c_str(), RASTER_FORMAT_ICO);
            EXPECT_TRUE(SamePixels(image, icon));
        }
    }
    // A 24-bit image with an alpha plane becomes a 32-bit icon.
    CRasterImage image(20, 9, 24, 0);
    FillPattern(image);
    image.AlphaCreate();
    for (long y = 0; y < 9; ++y)
        for (long x = 0; x < 20; ++x)
            image.AlphaSet(x, y, static_cast<BYTE>(x * 13));
    ASSERT_TRUE(image.Save((kDir + "/out/alpha.ico").c_str(), RASTER_FORMAT_ICO));
    WriteAll(kDir + "/out/alpha.ico.rgb", RawRgb(image));
    WriteAll(kDir + "/out/alpha.ico.alpha", RawAlpha(image));
    list << "alpha.ico\n";
    const std::vector<BYTE> file = ReadAll(kDir + "/out/alpha.ico");
    ASSERT_GT(file.size(), 40u);
    EXPECT_EQ(file[12] | (file[13] << 8), 32); // the directory's bit count
    CRasterImage back((kDir + "/out/alpha.ico").c_str(), RASTER_FORMAT_ICO);
    EXPECT_TRUE(SamePixels(image, back));
}

} // namespace

namespace {

TEST(Oracle, TransformsAgreeWithImageMagick)
{
    std::ifstream list(kDir + "/transforms.txt");
    ASSERT_TRUE(list.good());
    std::string name;
    long w, h;
    int count = 0;
    while (list >> name >> w >> h) {
        SCOPED_TRACE(name);
        ++count;
        CRasterImage image((kDir + "/t_src.bmp").c_str(), RASTER_FORMAT_BMP);
        ASSERT_TRUE(image.IsValid());
        int tolerance = 0;
        if (name == "flip")
            ASSERT_TRUE(image.Flip());
        else if (name == "mirror")
            ASSERT_TRUE(image.Mirror());
        else if (name == "right")
            ASSERT_TRUE(image.RotateRight());
        else if (name == "left")
            ASSERT_TRUE(image.RotateLeft());
        else if (name == "half")
            ASSERT_TRUE(image.Rotate180());
        else if (name == "scale2" || name == "scale4") {
            // Box averages: ours truncate, ImageMagick rounds.
            ASSERT_TRUE(image.Resample(w, h, 0));
            tolerance = 1;
        } else if (name == "grey") {
            // Weights 30/59/11 in integers against ImageMagick's exact Rec. 601 luma.
            ASSERT_TRUE(image.GrayScale());
            EXPECT_EQ(image.GetBpp(), 8);
            tolerance = 2;
        } else
            FAIL() << "unknown transform";
        ASSERT_EQ(static_cast<long>(image.GetWidth()), w);
        ASSERT_EQ(static_cast<long>(image.GetHeight()), h);
        const std::vector<BYTE> ours = RawRgb(image);
        const std::vector<BYTE> theirs = ReadAll(kDir + "/t_" + name + ".rgb");
        ASSERT_EQ(ours.size(), theirs.size());
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
        EXPECT_LE(worst, tolerance);
    }
    EXPECT_EQ(count, 8);
}

} // namespace
