// The SGI reader against ImageMagick's (and netpbm's agreeing) decodes of
// files written by pnmtosgi and ImageMagick, and small hand-made files.
#include "formats/sgi_reader.h"

#include "old_readers_support.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace old_readers;
using reader_test::BitmapBgr;

namespace {

// Nonzero tolerances: 16-bit samples: the reader keeps the high byte where ImageMagick rounds.

class SgiFiles : public ::testing::TestWithParam<FileCase> {};

// Each file is checked for its pixel format as well as its colours, since a reader could give the
// right colours in the wrong format.
TEST_P(SgiFiles, DecodeLikeImageMagick)
{
    const FileCase& c = GetParam();
    TSGIGraphic reader;
    reader.LoadFromFile(Oracle(c.File));
    EXPECT_EQ(reader.PixelFormat(), c.Format);
    EXPECT_EQ(CompareWithOracle(reader, Oracle(std::string(c.File) + ".ppm"), c.Tolerance), 0);
    // A .ppm has no alpha, so 32-bit images are compared a second time with a .pam that carries
    // it.
    if (c.Format == pf32bit) {
        EXPECT_EQ(CompareWithOracle(reader, Oracle(std::string(c.File) + ".pam"), c.Tolerance, true), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SgiFiles,
    ::testing::Values(FileCase{"sgi_rgb_rle.sgi", pf24bit, 0}, FileCase{"sgi_rgb_raw.sgi", pf24bit, 0},
                      FileCase{"sgi_grey_rle.bw", pf8bit, 0}, FileCase{"sgi_grey_raw.bw", pf8bit, 0},
                      FileCase{"sgi_im_rle.sgi", pf24bit, 0}, FileCase{"sgi_16_raw.sgi", pf24bit, 1},
                      FileCase{"sgi_rgba_rle.rgba", pf32bit, 0}, FileCase{"sgi_rgba_raw.rgba", pf32bit, 0}),
    FileCaseName);

// A verbatim SGI file: header, then the channel rows as given.
std::vector<uint8_t> Sgi(int Storage, int Bpc, int W, int H, int Z, const std::vector<uint8_t>& Data)
{
    std::vector<uint8_t> f;
    Put16BE(f, 474);
    f.push_back(uint8_t(Storage));
    f.push_back(uint8_t(Bpc));
    // The dimension field stays 3 whatever Z is, so a test that varies Z changes the channel count
    // alone.
    Put16BE(f, 3);
    Put16BE(f, uint16_t(W));
    Put16BE(f, uint16_t(H));
    Put16BE(f, uint16_t(Z));
    // Zero-fills the header to its fixed 512 bytes; Data therefore starts at offset 512, which the
    // offset tables below rely on.
    f.resize(512, 0);
    f.insert(f.end(), Data.begin(), Data.end());
    return f;
}

TEST(SgiReader, TwoByteVerbatimChannelsKeepTheirHighBytes)
{
    // 2 x 1, 3 channels of 2 bytes: each channel row at its 2-byte offset.
    const auto file = Sgi(0, 2, 2, 1, 3, {10, 1, 11, 2, 20, 3, 21, 4, 30, 5, 31, 6});
    TSGIGraphic reader;
    LoadBytes(reader, file);
    // The high bytes are red 10 11, green 20 21 and blue 30 31. The low bytes 1 to 6 must not show
    // up.
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{30, 20, 10, 31, 21, 11}));
}

TEST(SgiReader, OneChannelIsGreyWithTheFileBottomRowAtTheBottom)
{
    const auto file = Sgi(0, 1, 2, 2, 1, {1, 2, 3, 4});
    TSGIGraphic reader;
    LoadBytes(reader, file);
    ASSERT_EQ(reader.PixelFormat(), pf8bit);
    // The file stores its bottom row first, so 1 2 ends up below 3 4, and each grey value appears
    // three times as blue, green and red.
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}));
}

TEST(SgiReader, NoChannelsCountsAsOne)
{
    const auto file = Sgi(1, 1, 2, 1, 0, {}); // run-length tables for one channel follow
    std::vector<uint8_t> f = file;
    // With one row and one channel, the start table is at 512 and the length table at 516, so the
    // row's data begin at 520 and are 4 bytes long.
    Put32BE(f, 520);
    Put32BE(f, 4);
    // 02 07 repeats 7 twice and 00 ends the row; the last byte only fills the announced length.
    for (uint8_t b : {0x02, 0x07, 0x00, 0x00})
        f.push_back(b);
    TSGIGraphic reader;
    LoadBytes(reader, f);
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{7, 7, 7, 7, 7, 7}));
}

TEST(SgiReader, ProgressOfThreeChannelsReportsTheRowBefore)
{
    std::vector<uint8_t> data(size_t(200) * 3, 5);
    TSGIGraphic reader;
    std::vector<TRect> rects;
    reader.OnProgress = [&](TObject*, int32_t, const TRect& r) {
        rects.push_back(r);
        return true;
    };
    LoadBytes(reader, Sgi(0, 1, 1, 200, 3, data));
    // 200 rows give two rows per percent, so the steps from 1 to 99 are reported once each.
    ASSERT_EQ(rects.size(), 99u);
    EXPECT_EQ(rects[0].Bottom, 1); // 1 % at row 2
    EXPECT_EQ(rects[1].Top, 1);
    TSGIGraphic grey;
    rects.clear();
    grey.OnProgress = [&](TObject*, int32_t, const TRect& r) {
        rects.push_back(r);
        // The first two calls answer true and the third false, so exactly three rectangles prove
        // that the load stopped there.
        return rects.size() < 3;
    };
    LoadBytes(grey, Sgi(0, 1, 1, 200, 1, std::vector<uint8_t>(200, 5)));
    ASSERT_EQ(rects.size(), 3u);
    // With one channel the first rectangle reaches row 2, one further than with three channels; in
    // both cases the next starts where it ended.
    EXPECT_EQ(rects[0].Bottom, 2);
    EXPECT_EQ(rects[1].Top, 2);
    EXPECT_TRUE(grey.Aborted);
}

TEST(SgiReader, BadFilesRaiseTheirTexts)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Message;
    };
    auto badMagic = Sgi(0, 1, 1, 1, 1, {0});
    badMagic[1] = 0xDB;
    // 1000 rows of 4 channels need 32000 bytes of tables, but the file ends with its header.
    auto hugeTables = Sgi(1, 1, 1000, 1000, 4, {});
    // The tables are whole, but the start offset 100000 lies far beyond the file's 520 bytes.
    auto pastEnd = Sgi(1, 1, 2, 1, 1, {});
    Put32BE(pastEnd, 100000);
    Put32BE(pastEnd, 4);
    const Case cases[] = {
        {"Magic", badMagic, "Not a valid sgi, bw or rgb(a) image."},
        {"ThreeBytesPerSample", Sgi(0, 3, 1, 1, 1, {1, 2, 3}), "Not a valid sgi, bw or rgb(a) image."},
        {"Storage2", Sgi(2, 1, 1, 1, 1, {1}), "Not a valid sgi, bw or rgb(a) image."},
        {"ZeroWidth", Sgi(0, 1, 0, 1, 1, {}), "Not a valid sgi, bw or rgb(a) image."},
        {"VerbatimCutShort", Sgi(0, 1, 4, 4, 3, {1, 2, 3}), "Stream read error"},
        {"TablesCutShort", hugeTables, "Stream read error"},
        {"RowPastTheEnd", pastEnd, "Stream read error"},
        {"HeaderCutShort", {0x01, 0xDA, 0, 1}, "Stream read error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSGIGraphic reader;
        ExpectLoadError(reader, c.File, c.Message);
    }
}

} // namespace
