// BMP files against ImageMagick: files it writes in every depth and header
// variant load with the pixels it decodes itself, and the files we write in
// every pixel format decode in ImageMagick to the pixels we stored.
#include "forms/bitmap.h"
#include "forms/streams.h"
#include "bmp_oracle_support.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using bmporacle::OurRgb;
using bmporacle::RandomBitmap;
using bmporacle::TopDown;
using bmporacle::U32;
using testsupport::ReadFile;
using testsupport::RunTool;
using testsupport::WriteFile;

// The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
const char* const kConvert = "/usr/bin/convert-im6.q16";

class BmpOracle : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Dir = std::make_unique<testsupport::TempFolder>("forms-bmp-oracle");
        // 13 x 7: odd widths exercise the row padding of every depth.
        Run(std::string(kConvert) + " -size 13x7 -seed 7 plasma:red-blue " + Path("src.png"));
    }
    static void TearDownTestSuite() { Dir.reset(); }

    static std::string Path(const std::string& name) { return (*Dir / name).string(); }
    static void Run(const std::string& cmd)
    {
        bool ok = false;
        const std::string output = RunTool(cmd + " 2>&1", &ok);
        ASSERT_TRUE(ok) << cmd << "\n" << output;
    }
    // ImageMagick's decode of a file: red, green, blue bytes, rows from the top.
    static std::vector<uint8_t> OracleRgb(const std::string& file)
    {
        const std::string out = file + ".rgb";
        Run(std::string(kConvert) + " " + file + " -alpha off -depth 8 rgb:" + out);
        return ReadFile(out);
    }

    static std::unique_ptr<testsupport::TempFolder> Dir;
};

std::unique_ptr<testsupport::TempFolder> BmpOracle::Dir;

} // namespace

TEST_F(BmpOracle, FilesImageMagickWritesLoadWithItsPixels)
{
    struct Case {
        const char* Name;
        const char* Options; // ImageMagick options and output format
        uint32_t HeaderBytes, Bits, Compression;
        TPixelFormat Format;
    };
    const Case cases[] = {
        {"1bit", "-colors 2 -type palette BMP3", 40, 1, 0, pf1bit},
        {"4bit", "-colors 16 -type palette -compress none BMP3", 40, 4, 0, pf4bit},
        {"8bit", "-colors 200 -type palette -compress none BMP3", 40, 8, 0, pf8bit},
        {"rle8", "-colors 200 -type palette -compress RLE BMP3", 40, 8, 1, pf8bit},
        {"565", "-define bmp:subtype=RGB565 BMP", 124, 16, 3, pf16bit},
        {"555", "-define bmp:subtype=RGB555 BMP", 124, 16, 3, pf15bit},
        {"24bit", "-type truecolor BMP3", 40, 24, 0, pf24bit},
        {"32bit-alpha", "-alpha set -channel A -evaluate set 50% +channel BMP", 124, 32, 3, pf32bit},
        {"v5-palette", "-colors 16 -type palette -compress none BMP", 124, 4, 0, pf4bit},
        {"os2-4bit", "-colors 16 -type palette BMP2", 12, 4, 0, pf4bit},
        {"os2-24bit", "-type truecolor BMP2", 12, 24, 0, pf24bit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = Path(std::string(c.Name) + ".bmp");
        Run(std::string(kConvert) + " " + Path("src.png") + " " + c.Options + ":" + file);
        const std::vector<uint8_t> bytes = ReadFile(file);
        ASSERT_GT(bytes.size(), 30u);
        // Make sure the oracle wrote the variant this row is about.
        ASSERT_EQ(U32(bytes, 14), c.HeaderBytes);
        const size_t bitsAt = c.HeaderBytes == 12 ? 24 : 28;
        ASSERT_EQ(static_cast<uint32_t>(bytes[bitsAt] | (bytes[bitsAt + 1] << 8)), c.Bits);
        if (c.HeaderBytes != 12)
            ASSERT_EQ(U32(bytes, 30), c.Compression);

        TBitmap bmp;
        bmp.LoadFromFile(file);
        EXPECT_EQ(bmp.PixelFormat(), c.Format);
        ASSERT_EQ(bmp.Width(), 13);
        ASSERT_EQ(bmp.Height(), 7);
        EXPECT_EQ(OurRgb(bmp), OracleRgb(file));

        if (c.Compression == 0 && c.HeaderBytes != 12) {
            const std::string topDown = Path(std::string(c.Name) + "-topdown.bmp");
            WriteFile(topDown, TopDown(bytes));
            TBitmap td;
            td.LoadFromFile(topDown);
            EXPECT_EQ(OurRgb(td), OracleRgb(topDown)) << "top-down";
            EXPECT_EQ(OurRgb(td), OurRgb(bmp));
        }
    }
}

TEST_F(BmpOracle, FilesWeWriteDecodeInImageMagickWithOurPixels)
{
    std::mt19937 random(1234);
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        const int bits = TBitmap::BitsPerPixel(f);
        SCOPED_TRACE(bits);
        TBitmap bmp;
        const std::vector<RGBQUAD> colors = RandomBitmap(bmp, f, random);
        // Random pixels in the stored layout; the padding keeps zeros.
        const size_t rowBytes = (13 * static_cast<size_t>(bits) + 7) / 8;
        for (int32_t y = 0; y < 7; ++y) {
            auto* row = static_cast<uint8_t*>(bmp.ScanLine(y));
            for (size_t i = 0; i < rowBytes; ++i)
                row[i] = static_cast<uint8_t>(random());
            if (bits == 1)
                row[rowBytes - 1] &= 0xF8; // 13 pixels: the last 3 bits are padding
            if (bits == 4)
                row[rowBytes - 1] &= 0xF0;
        }
        const std::string file = Path("ours-" + std::to_string(static_cast<int>(f)) + ".bmp");
        bmp.SaveToFile(file);
        const std::vector<uint8_t> oracle = OracleRgb(file);
        ASSERT_EQ(oracle.size(), 13u * 7 * 3);

        // The expected colours come from the stored fields themselves.
        for (int32_t y = 0; y < 7; ++y) {
            const auto* row = static_cast<const uint8_t*>(bmp.ScanLine(y));
            for (int32_t x = 0; x < 13; ++x) {
                const uint8_t* im = &oracle[(static_cast<size_t>(y) * 13 + x) * 3];
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                if (bits <= 8) {
                    int index;
                    if (bits == 1)
                        index = (row[x / 8] >> (7 - x % 8)) & 1;
                    else if (bits == 4)
                        index = (x % 2) ? (row[x / 2] & 15) : (row[x / 2] >> 4);
                    else
                        index = row[x];
                    ASSERT_EQ(im[0], colors[index].rgbRed);
                    ASSERT_EQ(im[1], colors[index].rgbGreen);
                    ASSERT_EQ(im[2], colors[index].rgbBlue);
                } else if (bits == 16) {
                    const uint32_t w = row[2 * x] | (row[2 * x + 1] << 8);
                    const uint32_t r = f == pf15bit ? (w >> 10) & 31 : (w >> 11) & 31;
                    const uint32_t g = f == pf15bit ? (w >> 5) & 31 : (w >> 5) & 63;
                    // ImageMagick widens the fields its own way; their top bits must be ours.
                    ASSERT_EQ(im[0] >> 3, r);
                    ASSERT_EQ(im[1] >> (f == pf15bit ? 3 : 2), g);
                    ASSERT_EQ(im[2] >> 3, w & 31);
                } else {
                    const int step = bits / 8;
                    ASSERT_EQ(im[0], row[step * x + 2]);
                    ASSERT_EQ(im[1], row[step * x + 1]);
                    ASSERT_EQ(im[2], row[step * x]);
                }
            }
        }
        // Our own widening of 15 and 16 bits agrees with ImageMagick's.
        if (bits == 16)
            EXPECT_EQ(OurRgb(bmp), oracle);
    }
}

TEST_F(BmpOracle, RunLengthFilesDecodeAsImageMagickDecodesThem)
{
    // ImageMagick writes no RLE4 and few escapes, so the files are made here:
    // random runs, absolute runs, line ends and deltas, as the format allows.
    std::mt19937 random(99);
    for (int bits : {4, 8}) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::to_string(bits) + " bits, round " + std::to_string(round));
            const int32_t w = 17, h = 9;
            std::vector<uint8_t> data;
            int32_t y = 0;
            while (y < h) {
                int32_t x = 0;
                while (x < w) {
                    const int32_t left = w - x;
                    const int kind = static_cast<int>(random() % 8);
                    if (kind == 0 && y + 1 < h && left > 2) { // delta: right 1, down 1
                        data.insert(data.end(), {0, 2, 1, 1});
                        ++y;
                        ++x;
                    } else if (kind < 4 && left >= 3) { // absolute run
                        const int n = 3 + static_cast<int>(random() % std::min(left - 2, 6));
                        data.push_back(0);
                        data.push_back(static_cast<uint8_t>(n));
                        const int bytes = bits == 4 ? (n + 1) / 2 : n;
                        for (int i = 0; i < bytes; ++i)
                            data.push_back(static_cast<uint8_t>(random() % (bits == 4 ? 256 : 16)));
                        if (bytes & 1)
                            data.push_back(0);
                        x += n;
                    } else { // encoded run
                        const int n = 1 + static_cast<int>(random() % std::min(left, 7));
                        data.push_back(static_cast<uint8_t>(n));
                        data.push_back(static_cast<uint8_t>(random() % (bits == 4 ? 256 : 16)));
                        x += n;
                    }
                    if (y >= h)
                        break;
                }
                data.insert(data.end(), {0, 0}); // end of line
                ++y;
            }
            data.insert(data.end(), {0, 1}); // end of bitmap
            // 16 colours either way; the table is the same for both depths.
            std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 118, 0, 0, 0};
            auto u32 = [&](uint32_t v) {
                for (int i = 0; i < 4; ++i)
                    file.push_back(static_cast<uint8_t>(v >> (8 * i)));
            };
            u32(40), u32(w), u32(h), file.push_back(1), file.push_back(0);
            file.push_back(static_cast<uint8_t>(bits)), file.push_back(0);
            u32(bits == 8 ? 1 : 2), u32(static_cast<uint32_t>(data.size())), u32(0), u32(0), u32(16), u32(0);
            for (int i = 0; i < 16; ++i)
                u32(static_cast<uint32_t>(random()) & 0xFFFFFF);
            file.insert(file.end(), data.begin(), data.end());
            for (int i = 0; i < 4; ++i) // ImageMagick wants the file size in the header
                file[2 + i] = static_cast<uint8_t>(file.size() >> (8 * i));
            const std::string name = Path("rle" + std::to_string(bits) + "-" + std::to_string(round) + ".bmp");
            WriteFile(name, file);
            TBitmap bmp;
            bmp.LoadFromFile(name);
            EXPECT_EQ(OurRgb(bmp), OracleRgb(name));
        }
    }
}
