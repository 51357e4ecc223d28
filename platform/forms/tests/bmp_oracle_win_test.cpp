// BMP files against ImageMagick on Windows: the files bmp_oracle.sh made load
// with ImageMagick's pixels, and the files written here are checked by the
// script afterwards against the pixels their stored fields stand for.
#include "forms/bitmap.h"
#include "bmp_oracle_support.h"
#include "testsupport/files.h"
#include "testsupport/paths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using bmporacle::OurRgb;
using bmporacle::RandomBitmap;
using bmporacle::TopDown;
using bmporacle::U32;
using testsupport::ReadFile;
using testsupport::Utf8Path;
using testsupport::WriteFile;

// Set by CMake: the fixture folder, as a path Wine maps to the build machine.
const std::string kDir = FORMS_BMP_ORACLE_DIR;

} // namespace

TEST(BmpOracleWindows, FilesImageMagickWroteLoadWithItsPixels)
{
    // TopDownToo is set only where TopDown can rewrite the file: it needs uncompressed rows of
    // equal length and 32-bit width and height fields at offsets 18 and 22.
    struct Case {
        const char* Name;
        TPixelFormat Format;
        bool TopDownToo;
    };
    const Case cases[] = {
        {"1bit", pf1bit, true},       {"4bit", pf4bit, true},        {"8bit", pf8bit, true},
        {"rle8", pf8bit, false},      {"565", pf16bit, true},        {"555", pf15bit, true},
        {"24bit", pf24bit, true},     {"32bit-alpha", pf32bit, true}, {"v5-palette", pf4bit, true},
        {"os2-4bit", pf4bit, false},  {"os2-24bit", pf24bit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string base = kDir + "/" + c.Name;
        TBitmap bmp;
        bmp.LoadFromFile(base + ".bmp");
        EXPECT_EQ(bmp.PixelFormat(), c.Format);
        EXPECT_EQ(OurRgb(bmp), ReadFile(Utf8Path(base + ".rgb")));
        if (c.TopDownToo) {
            // Only the order of the stored rows and the sign of the height change, so the
            // rewritten file must give the same pixels as the original.
            WriteFile(Utf8Path(base + "-topdown.bmp"), TopDown(ReadFile(Utf8Path(base + ".bmp"))));
            TBitmap td;
            td.LoadFromFile(base + "-topdown.bmp");
            EXPECT_EQ(OurRgb(td), ReadFile(Utf8Path(base + ".rgb"))) << "top-down";
        }
    }
}

TEST(BmpOracleWindows, WritesFilesOfEveryFormatForImageMagickToRead)
{
    // A fixed seed makes every run write the same tables and pixels, so a mismatch can be
    // reproduced.
    std::mt19937 random(4321);
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        const int bits = TBitmap::BitsPerPixel(f);
        TBitmap bmp;
        const std::vector<RGBQUAD> colors = RandomBitmap(bmp, f, random);
        std::vector<uint8_t> expected;
        for (int32_t y = 0; y < 7; ++y) {
            auto* row = static_cast<uint8_t*>(bmp.ScanLine(y));
            // This covers the bytes that hold pixels and leaves the padding alone: 13 pixels take
            // 2 bytes at 1 bit and 7 at 4 bits. The unused bits of the last byte become random too
            // and must not affect the picture.
            for (int32_t i = 0; i < (13 * bits + 7) / 8; ++i)
                row[i] = static_cast<uint8_t>(random());
            // The colour each stored field stands for, by the documented layouts.
            for (int32_t x = 0; x < 13; ++x) {
                if (bits <= 8) {
                    // The leftmost pixel sits in the highest bits: at 1 bit, pixel 9 is bit 6 of
                    // byte 1; at 4 bits, pixel 3 is the low nibble of byte 1. RandomBitmap fills
                    // all 2^bits entries, so no index falls outside the table.
                    const int index = bits == 1   ? (row[x / 8] >> (7 - x % 8)) & 1
                                      : bits == 4 ? ((x % 2) ? (row[x / 2] & 15) : (row[x / 2] >> 4))
                                                  : row[x];
                    expected.insert(expected.end(),
                                    {colors[index].rgbRed, colors[index].rgbGreen, colors[index].rgbBlue});
                } else if (bits == 16) {
                    // The field is stored low byte first. In the 5-5-5 layout its top bit belongs
                    // to no colour and is ignored, although it is random here.
                    const uint32_t w = row[2 * x] | (row[2 * x + 1] << 8);
                    const uint32_t r = f == pf15bit ? (w >> 10) & 31 : (w >> 11) & 31;
                    const uint32_t g = f == pf15bit ? (w >> 5) & 31 : (w >> 5) & 63;
                    const uint32_t b = w & 31;
                    // Repeating the top bits at the bottom stretches the value over the full byte:
                    // 31 becomes 248 | 7 = 255, where a plain shift would stop at 248, and 0 stays
                    // 0.
                    const auto widen5 = [](uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); };
                    const auto widen6 = [](uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
                    expected.insert(expected.end(), {widen5(r), f == pf15bit ? widen5(g) : widen6(g), widen5(b)});
                } else {
                    // Stored order is blue, green, red, so the bytes are taken backwards; at 32
                    // bits the fourth byte is skipped.
                    const int step = bits / 8;
                    expected.insert(expected.end(), {row[step * x + 2], row[step * x + 1], row[step * x]});
                }
            }
        }
        // pf15bit and pf16bit both report 16 bits, so without the suffix the second would
        // overwrite the first one's files.
        const std::string base = kDir + "/ours-" + std::to_string(bits) + (f == pf15bit ? "-555" : "");
        bmp.SaveToFile(base + ".bmp");
        WriteFile(Utf8Path(base + ".expected.rgb"), expected);
    }
}
