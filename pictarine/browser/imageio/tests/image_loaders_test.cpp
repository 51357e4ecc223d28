// Both loaders against independent decodes: djpeg's scaled decodes and
// ImageMagick's decodes of every format it writes, followed by the reference
// shrink, area average and sharpening of imageio_test_support.
#include "imageio/image_loaders.h"

#include "gif/gif_picture.h"

#include "imageio/image_files.h"
#include "imageio_test_support.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

#include "formats/fit_box.h"
#include "formats/image_readers.h"

#include "forms/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace imageio_test;

namespace {

constexpr int32_t kBoxW = 120;
constexpr int32_t kBoxH = 100;

// The thumbnail a decode must give: shrink by the integer factor (none for
// JPEG, whose decoder scaled already), fit, average on white, sharpen when
// the size changed.
Bgr ExpectedThumbnail(const Bgr& Decoded, int32_t OwnW, int32_t OwnH, int Factor, bool Sharpen)
{
    Bgr working = Factor > 1 ? ReferenceShrink(Decoded, Factor) : Decoded;
    int32_t fw = 0, fh = 0;
    FitSizeInBox(working.Width, working.Height, kBoxW, kBoxH, fw, fh);
    Bgr thumb = ReferenceResample(working, fw, fh);
    if (Sharpen && (fw != OwnW || fh != OwnH))
        thumb = ReferenceSharpen(thumb);
    return thumb;
}

struct JpegCase {
    const char* Name;
    int32_t W, H;
    int Scale; // the decoder's 1/Scale chosen for the 120 x 100 box
};

TEST(LoadThumbnailImage, JpegEqualsDjpegScaledThenAveragedAndSharpened)
{
    const JpegCase cases[] = {
        {"j240x200", 240, 200, 1}, {"j100x80", 100, 80, 1},     {"j481x400", 481, 400, 4},
        {"j700x500", 700, 500, 4}, {"j2000x1500", 2000, 1500, 8}, {"j961x40", 961, 40, 8},
        {"jprog", 900, 700, 4},    {"j400x300", 400, 300, 2},    {"jgrey", 500, 300, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap thumb;
        int32_t w = -1, h = -1;
        uint8_t bits = 0;
        ASSERT_TRUE(LoadThumbnailImage(OracleFile(std::string(c.Name) + ".jpg"), thumb, kBoxW, kBoxH, w, h, bits,
                                       nullptr, nullptr));
        EXPECT_EQ(w, c.W);
        EXPECT_EQ(h, c.H);
        EXPECT_EQ(thumb.PixelFormat(), pf24bit);
        EXPECT_EQ(bits, std::string(c.Name) == "jgrey" ? 8 : 24);
        const Bgr decoded = ReadPnm(OracleFile(std::string(c.Name) + ".s" + std::to_string(c.Scale) + ".pnm"));
        EXPECT_EQ(MaxDifference(FromBitmap(thumb), ExpectedThumbnail(decoded, c.W, c.H, 1, true)), 0);
    }
}

TEST(LoadThumbnailImage, BitmapsShrinkFitAndSharpen)
{
    const struct {
        const char* File;
        int32_t W, H;
        uint8_t Bits;
        int Factor;
    } cases[] = {
        {"b24.bmp", 600, 400, 24, 4}, // 600 > 4 x 120: shrunk to 150 x 100, fitted to 120 x 80
        {"b24.dib", 600, 400, 24, 4}, {"b8.bmp", 600, 400, 8, 4},  {"b8rle.rle", 600, 400, 8, 4},
        {"b1.bmp", 600, 400, 1, 4},   {"small.bmp", 100, 80, 24, 1}, // copied, not sharpened
        {"thin.bmp", 1, 1000, 24, 8}, // one column: shrunk to 1 x 125 from the pixels that exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TBitmap thumb;
        int32_t w = -1, h = -1;
        uint8_t bits = 0;
        std::vector<std::string> stages;
        auto progress = [&](const std::string& Stage, int32_t) {
            if (stages.empty() || stages.back() != Stage)
                stages.push_back(Stage);
            return true;
        };
        ASSERT_TRUE(LoadThumbnailImage(OracleFile(c.File), thumb, kBoxW, kBoxH, w, h, bits, progress, nullptr));
        EXPECT_EQ(w, c.W);
        EXPECT_EQ(h, c.H);
        EXPECT_EQ(bits, c.Bits);
        const Bgr decoded = ReadPnm(OracleFile(std::string(c.File) + ".ppm"));
        EXPECT_EQ(MaxDifference(FromBitmap(thumb), ExpectedThumbnail(decoded, c.W, c.H, c.Factor, true)), 0);
        if (c.Factor > 1)
            EXPECT_EQ(stages, (std::vector<std::string>{"SmallInt", "SmallOpt"}));
        else
            EXPECT_EQ(stages, (std::vector<std::string>{"SmallOpt"}));
    }
}

// Whether the program can read a format yet: bitmaps, JPEG and GIF always,
// icons and metafiles where GDI draws them, a reader once it is registered.
bool Readable(const std::string& Ext)
{
    if (Ext == "BMP" || Ext == "DIB" || Ext == "RLE" || Ext == "JPG" || Ext == "JPE" || Ext == "JPEG" || Ext == "GIF")
        return true;
#ifdef _WIN32
    if (Ext == "ICO" || Ext == "WMF" || Ext == "EMF")
        return true;
#endif
    if (Ext == "ICO" || Ext == "WMF" || Ext == "EMF")
        return false;
    std::string lower = Ext;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& r : ReaderRegistrations())
        if (lower == r.Extension)
            return r.Class != nullptr;
    return false;
}

// A Targa file stored bottom-up (bit 5 of its image descriptor, byte 17,
// clear) hands its rows to the fitting sink bottom row first.
bool TargaStoredBottomUp(const std::string& Path, const std::string& Ext)
{
    if (Ext != "TGA" && Ext != "WIN" && Ext != "VST" && Ext != "VDA" && Ext != "ICB")
        return false;
    std::ifstream in(Path, std::ios::binary);
    char header[18] = {};
    in.read(header, sizeof header);
    return in && (static_cast<uint8_t>(header[17]) & 0x20) == 0;
}

Bgr Upturned(Bgr Image)
{
    const size_t row = size_t(Image.Width) * 3;
    for (int32_t y = 0; y < Image.Height / 2; ++y)
        std::swap_ranges(Image.Px.begin() + std::ptrdiff_t(row * size_t(y)),
                         Image.Px.begin() + std::ptrdiff_t(row * size_t(y + 1)),
                         Image.Px.begin() + std::ptrdiff_t(row * size_t(Image.Height - 1 - y)));
    return Image;
}

// One file of every format ImageMagick writes, through the extension table:
// a format with a reader gives ImageMagick's decode (shrunk, fitted,
// averaged, sharpened; or as it is at full size); one without fails cleanly.
TEST(Loaders, EveryFormatThroughTheTable)
{
    const char* files[] = {
        "b24.bmp",   "b24.dib",   "b8rle.rle", "photo.ico", "photo.tga", "photo.win", "photo.vst",
        "photo.vda", "photo.icb", "photo.tif", "grey.tiff", "lzw.tif",   "photo.pcx", "photo.pcc",
        "photo.psd", "photo.pdd", "photo.ppm", "photo.pgm", "photo.pbm", "photo.gif",
    };
    for (const char* file : files) {
        const std::string ext = ExtractImageExt(file);
        SCOPED_TRACE(std::string(file) + (Readable(ext) ? " (readable)" : " (no reader yet)"));
        ASSERT_FALSE(ext.empty());
        const std::string path = OracleFile(file);
        TBitmap thumb, full, fitted;
        int32_t w = -1, h = -1, fw = -1, fh = -1, aw = -1, ah = -1;
        uint8_t bits = 0;
        const bool thumbOk = LoadThumbnailImage(path, thumb, kBoxW, kBoxH, w, h, bits, nullptr, nullptr);
        const bool fullOk =
            LoadImageFile(path, full, nullptr, clWhite, 0, 0, aw, ah, true, nullptr, nullptr, nullptr);
        const bool fitOk =
            LoadImageFile(path, fitted, nullptr, clWhite, 160, 120, fw, fh, false, nullptr, nullptr, nullptr);
        if (!Readable(ext)) {
            EXPECT_FALSE(thumbOk);
            EXPECT_FALSE(fullOk);
            EXPECT_FALSE(fitOk);
            continue;
        }
        ASSERT_TRUE(thumbOk && fullOk && fitOk);
        const Bgr decoded = ReadPnm(path + ".ppm");
        for (auto [sw, sh] : {std::pair{w, h}, std::pair{aw, ah}, std::pair{fw, fh}}) {
            EXPECT_EQ(sw, decoded.Width);
            EXPECT_EQ(sh, decoded.Height);
        }
        const int factor = PreShrinkFactor(decoded.Width, decoded.Height, kBoxW, kBoxH);
        EXPECT_EQ(MaxDifference(FromBitmap(thumb), ExpectedThumbnail(decoded, w, h, factor, true)), 0);
        EXPECT_EQ(full.PixelFormat(), pf24bit);
        EXPECT_EQ(MaxDifference(FromBitmap(full), decoded), 0);
        // Readers that fill the caller's bitmap average in their own sink,
        // by the same rule as the resampler: the same pixels. The rule
        // measures row edges in the order the rows arrive, so a file stored
        // bottom-up is averaged from its bottom row.
        int32_t boxW = 0, boxH = 0;
        FitSizeInBox(decoded.Width, decoded.Height, 160, 120, boxW, boxH);
        const Bgr expected = TargaStoredBottomUp(path, ext)
                                 ? Upturned(ReferenceResample(Upturned(decoded), boxW, boxH))
                                 : ReferenceResample(decoded, boxW, boxH);
        EXPECT_EQ(MaxDifference(FromBitmap(fitted), expected), 0);
    }
}

TEST(LoadImageFile, JpegFittedAndFullSize)
{
    TBitmap dest;
    int32_t w = -1, h = -1;
    int calls = 0;
    auto progress = [&](TObject*, int32_t, const TRect&) {
        ++calls;
        return true;
    };
    ASSERT_TRUE(LoadImageFile(OracleFile("j700x500.jpg"), dest, nullptr, clWhite, 160, 120, w, h, false, nullptr,
                              progress, nullptr));
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
    EXPECT_GT(calls, 0);
    // Fitted: decoded at the fewest eighths that cover the fitted size, then
    // averaged down.
    int32_t fw = 0, fh = 0;
    FitSizeInBox(700, 500, 160, 120, fw, fh);
    EXPECT_EQ(MaxDifference(FromBitmap(dest), ReferenceResample(ReadPnm(OracleFile("j700x500.e2.pnm")), fw, fh)), 0);
    const Bgr decoded = ReadPnm(OracleFile("j700x500.s1.pnm"));

    ASSERT_TRUE(LoadImageFile(OracleFile("j700x500.jpg"), dest, nullptr, clWhite, 160, 120, w, h, true, nullptr,
                              nullptr, nullptr));
    EXPECT_EQ(MaxDifference(FromBitmap(dest), decoded), 0);
}

TEST(LoadImageFile, BitmapAtFullSizeReportsOnceAndFitsOnBackColor)
{
    TBitmap dest;
    int32_t w = -1, h = -1;
    std::vector<int32_t> percents;
    auto reader = [&](TObject* Sender, int32_t Percent, const TRect& R) {
        EXPECT_EQ(Sender, nullptr);
        EXPECT_TRUE(R.IsEmpty());
        percents.push_back(Percent);
        return true;
    };
    ASSERT_TRUE(
        LoadImageFile(OracleFile("b8.bmp"), dest, nullptr, clRed, 0, 0, w, h, true, nullptr, nullptr, reader));
    EXPECT_EQ(percents, std::vector<int32_t>{100});
    EXPECT_EQ(dest.PixelFormat(), pf24bit);
    EXPECT_EQ(MaxDifference(FromBitmap(dest), ReadPnm(OracleFile("b8.bmp.ppm"))), 0);

    // Stopped at once: the fitted size, the unwritten rows in BackColor.
    ASSERT_TRUE(LoadImageFile(OracleFile("b24.bmp"), dest, nullptr, clRed, 160, 120, w, h, false,
                              [](const std::string&, int32_t) { return false; }, nullptr, nullptr));
    int32_t fw = 0, fh = 0;
    FitSizeInBox(600, 400, 160, 120, fw, fh);
    ASSERT_EQ(dest.Width(), fw);
    ASSERT_EQ(dest.Height(), fh);
    const Bgr out = FromBitmap(dest);
    EXPECT_EQ(out.At(10, fh - 1, 2), 255);
    EXPECT_EQ(out.At(10, fh - 1, 0), 0);
}

// A reader told to stop still gives true: the caller decides what a partial
// picture is worth.
TEST(Loaders, AStoppedReaderStillSucceeds)
{
    TBitmap thumb;
    int32_t w = 0, h = 0;
    uint8_t bits = 0;
    int calls = 0;
    auto stop = [&](TObject*, int32_t, const TRect&) {
        ++calls;
        return false;
    };
    EXPECT_TRUE(LoadThumbnailImage(OracleFile("photo.tif"), thumb, kBoxW, kBoxH, w, h, bits, nullptr, stop));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 400);
    // The reduced-scale JPEG decode stops at its first step as well.
    calls = 0;
    EXPECT_TRUE(LoadThumbnailImage(OracleFile("j2000x1500.jpg"), thumb, kBoxW, kBoxH, w, h, bits, nullptr, stop));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w, 2000);
    calls = 0;
    TBitmap dest;
    EXPECT_TRUE(LoadImageFile(OracleFile("photo.tif"), dest, nullptr, clWhite, 160, 120, w, h, false, nullptr, stop,
                              nullptr));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w, 600);
}

TEST(Loaders, FailuresGiveFalse)
{
    const char* files[] = {
        "missing.jpg", "truncated.jpg", "cut.tif", "empty.bmp", "text.pcx", "photo.sgi", "noise.ppm.xyz",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        TBitmap bmp;
        int32_t w = 0, h = 0;
        uint8_t bits = 0;
        EXPECT_FALSE(LoadThumbnailImage(OracleFile(file), bmp, kBoxW, kBoxH, w, h, bits, nullptr, nullptr));
        EXPECT_FALSE(LoadImageFile(OracleFile(file), bmp, nullptr, clWhite, 100, 100, w, h, false, nullptr, nullptr,
                                   nullptr));
        EXPECT_FALSE(LoadImageFile(OracleFile(file), bmp, nullptr, clWhite, 0, 0, w, h, true, nullptr, nullptr,
                                   nullptr));
    }
    // A bitmap of no width: 14-byte file header, 40-byte info header with
    // width 0, height 10, 24 bits, and no pixels.
    std::vector<uint8_t> bmp0 = {'B', 'M', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0,
                                 10, 0, 0, 0, 1, 0, 24, 0};
    bmp0.resize(54, 0);
    const std::string zeroWidth = testsupport::ScratchPath("zerowidth.bmp");
    testsupport::WriteFile(zeroWidth, bmp0);
    {
        SCOPED_TRACE("zero width");
        TBitmap out;
        int32_t w = 0, h = 0;
        uint8_t bits = 0;
        EXPECT_FALSE(LoadThumbnailImage(zeroWidth, out, kBoxW, kBoxH, w, h, bits, nullptr, nullptr));
        EXPECT_FALSE(LoadImageFile(zeroWidth, out, nullptr, clWhite, 100, 100, w, h, false, nullptr, nullptr,
                                   nullptr));
        EXPECT_FALSE(LoadImageFile(zeroWidth, out, nullptr, clWhite, 0, 0, w, h, true, nullptr, nullptr, nullptr));
    }
    // A box of 0 cannot be fitted into.
    TBitmap bmp;
    int32_t w = 0, h = 0;
    uint8_t bits = 0;
    EXPECT_FALSE(LoadThumbnailImage(OracleFile("b24.bmp"), bmp, 0, 100, w, h, bits, nullptr, nullptr));
    EXPECT_FALSE(LoadImageFile(OracleFile("b24.bmp"), bmp, nullptr, clWhite, 0, 100, w, h, false, nullptr, nullptr,
                               nullptr));
}

TEST(LoadImageFile, GifAnimationGoesToAnimGifAndStillPicturesToDest)
{
    const Bgr first = ReadPnm(OracleFile("anim.gif.ppm"));
    int32_t w = -1, h = -1;
    {
        SCOPED_TRACE("an animation with AnimGIF: Dest untouched");
        TBitmap dest;
        dest.SetPixelFormat(pf24bit);
        dest.SetSize(3, 2);
        TGifPicture anim;
        ASSERT_TRUE(LoadImageFile(OracleFile("anim.gif"), dest, &anim, clWhite, 0, 0, w, h, true, nullptr, nullptr,
                                  nullptr));
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 30);
        EXPECT_EQ(dest.Width(), 3);
        ASSERT_EQ(anim.Images()->Count(), 2);
        EXPECT_EQ(anim.Images()->Items(1)->Left, 5);
    }
    {
        SCOPED_TRACE("an animation without AnimGIF: frame 0 in Dest");
        TBitmap dest;
        ASSERT_TRUE(LoadImageFile(OracleFile("anim.gif"), dest, nullptr, clWhite, 0, 0, w, h, true, nullptr, nullptr,
                                  nullptr));
        EXPECT_EQ(MaxDifference(FromBitmap(dest), first), 0);
    }
    {
        SCOPED_TRACE("a still picture with AnimGIF: Dest and AnimGIF");
        TBitmap dest;
        TGifPicture anim;
        ASSERT_TRUE(LoadImageFile(OracleFile("photo.gif"), dest, &anim, clWhite, 0, 0, w, h, true, nullptr, nullptr,
                                  nullptr));
        EXPECT_EQ(anim.Images()->Count(), 1);
        EXPECT_EQ(MaxDifference(FromBitmap(dest), ReadPnm(OracleFile("photo.gif.ppm"))), 0);
    }
    {
        SCOPED_TRACE("an empty screen fails");
        TBitmap dest, thumb;
        uint8_t bits = 0;
        EXPECT_FALSE(LoadImageFile(OracleFile("empty.gif"), dest, nullptr, clWhite, 0, 0, w, h, true, nullptr, nullptr,
                                   nullptr));
        EXPECT_FALSE(LoadThumbnailImage(OracleFile("empty.gif"), thumb, kBoxW, kBoxH, w, h, bits, nullptr, nullptr));
    }
}

} // namespace
