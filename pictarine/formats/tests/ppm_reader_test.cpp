// The portable pixmap reader against ImageMagick's decodes of files written by
// ImageMagick and netpbm, and small hand-made headers.
#include "formats/ppm_reader.h"

#include "old_readers_support.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace old_readers;
using reader_test::BitmapBgr;

namespace {

// Nonzero tolerances: 16-bit samples: the reader truncates where ImageMagick rounds.

class PnmFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(PnmFiles, DecodeLikeImageMagick)
{
    const FileCase& c = GetParam();
    TPPMGraphic reader;
    reader.LoadFromFile(Oracle(c.File));
    // The pixel comparison turns every format into colour triples, so it would not notice a grey
    // file loaded as 24 bits. The format needs its own check.
    EXPECT_EQ(reader.PixelFormat(), c.Format);
    EXPECT_EQ(CompareWithOracle(reader, Oracle(std::string(c.File) + ".ppm"), c.Tolerance), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PnmFiles,
    ::testing::Values(FileCase{"pnm_p1.pbm", pf1bit, 0}, FileCase{"pnm_p1_netpbm.pbm", pf1bit, 0},
                      FileCase{"pnm_p2.pgm", pf8bit, 0}, FileCase{"pnm_p3.ppm", pf24bit, 0},
                      FileCase{"pnm_p4.pbm", pf1bit, 0}, FileCase{"pnm_p5.pgm", pf8bit, 0},
                      FileCase{"pnm_p6.ppm", pf24bit, 0}, FileCase{"pnm_p6_16.ppm", pf24bit, 1},
                      FileCase{"pnm_p2_16.pgm", pf8bit, 1}),
    FileCaseName);

std::vector<uint8_t> Text(const std::string& S) { return std::vector<uint8_t>(S.begin(), S.end()); }

TEST(PpmReader, HeadersWithCommentsOrOnOneLine)
{
    const std::string pixels = "\x01\x02\x03\x04\x05\x06";
    // Comments between and behind the numbers, all numbers on one line, and line ends of two
    // bytes. In the last header both bytes after 255 must be consumed, or the line feed would
    // become the first sample.
    for (const std::string head : {"P6\n# made by hand\n2 # width\n1\n#max\n255\n", "P6 2 1 255\n",
                                   "P6\r\n2 1\r\n255\n"}) {
        SCOPED_TRACE(head);
        TPPMGraphic reader;
        LoadBytes(reader, Text(head + pixels));
        ASSERT_EQ(reader.Width(), 2);
        EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
    }
}

TEST(PpmReader, SmallMaximumValuesAreNotScaled)
{
    TPPMGraphic reader;
    // With a maximum of 15 the sample 15 stays 15 and is not stretched to 255, so the picture
    // loads dark.
    LoadBytes(reader, Text("P2\n3 1\n15\n0 7 15\n"));
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{0, 0, 0, 7, 7, 7, 15, 15, 15}));
}

TEST(PpmReader, TextBitmapOfWidthTenPacksItsLastPixelsIntoTheTopBits)
{
    TPPMGraphic reader;
    // The second row has no spaces between its digits, which must still read as ten pixels. Each
    // row starts on a new byte, so pixels 8 and 9 are the two top bits of its second byte: 1 1
    // gives 0xC0 and 0 1 gives 0x40.
    LoadBytes(reader, Text("P1\n10 2\n1 0 0 0 0 0 0 0 1 1\n0000000001\n"));
    ASSERT_EQ(reader.PixelFormat(), pf1bit);
    const auto* row0 = static_cast<const uint8_t*>(reader.ScanLine(0));
    const auto* row1 = static_cast<const uint8_t*>(reader.ScanLine(1));
    EXPECT_EQ(row0[0], 0x80);
    EXPECT_EQ(row0[1], 0xC0);
    EXPECT_EQ(row1[1], 0x40);
    EXPECT_EQ(BitmapBgr(reader)[0], 0); // 1 is black
}

TEST(PpmReader, ProgressReportsTheRowDone)
{
    std::string file = "P5\n1 200\n255\n" + std::string(200, '\x10');
    TPPMGraphic reader;
    std::vector<int32_t> percents;
    TRect first{};
    reader.OnProgress = [&](TObject*, int32_t p, const TRect& r) {
        if (percents.empty())
            first = r;
        percents.push_back(p);
        return p < 50;
    };
    LoadBytes(reader, Text(file));
    // One row of 200 is half a percent and gives no report; two rows make 1 %, so the first
    // rectangle spans rows 0 to 2.
    EXPECT_EQ(percents.front(), 1);
    EXPECT_EQ(first.Top, 0);
    EXPECT_EQ(first.Bottom, 2);
    EXPECT_EQ(percents.back(), 50);
    EXPECT_TRUE(reader.Aborted);
}

TEST(PpmReader, BadFilesRaiseTheirTexts)
{
    struct Case {
        const char* Name;
        std::string File;
        const char* Message;
    };
    // Two texts tell the causes apart: a header that breaks the rules, and a stream that ends too
    // early. PixelsCutShort needs 2 x 2 x 3 = 12 bytes and has seven.
    const Case cases[] = {
        {"NoP", "Q6\n1 1\n255\nabc", "Not a valid ppm file."},
        {"Pam", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nENDHDR\nabc", "Not a valid ppm file."},
        {"FloatingPoint", "Pf\n1 1\n-1.0\nabcd", "Not a valid ppm file."},
        {"HugeNumber", "P6\n99999999999999999999 1\n255\n", "Not a valid ppm file."},
        {"ZeroWidth", "P6\n0 1\n255\n", "Not a valid ppm file."},
        {"ZeroMaximum", "P5\n1 1\n0\nx", "Not a valid ppm file."},
        {"PixelsCutShort", "P6\n2 2\n255\nabcdefg", "PPM: Stream read error."},
        {"HeaderCutShort", "P6\n2", "PPM: Stream read error."},
        {"Empty", "", "PPM: Stream read error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPPMGraphic reader;
        ExpectLoadError(reader, Text(c.File), c.Message);
    }
    // An image too large for memory is refused before anything is read.
    TPPMGraphic reader;
    // Each side fits a signed 32-bit number; it is their product, 4 x 10^18 pixels, that cannot be
    // held. Only the exception's type is checked, not its text.
    EXPECT_THROW(LoadBytes(reader, Text("P6\n2000000000 2000000000\n255\n")), Exception);
}

} // namespace
