// The Photoshop reader against ImageMagick's decodes of files it wrote, and
// hand-made files of the modes no tool here writes (bitmap, duotone, Lab).
#include "formats/psd_reader.h"

#include "old_readers_support.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

using namespace old_readers;
using reader_test::BitmapBgr;
using reader_test::FitInto;

namespace {

// Nonzero tolerances: CMYK: ImageMagick rounds where the reader truncates.

class PsdFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(PsdFiles, DecodeLikeImageMagick)
{
    const FileCase& c = GetParam();
    TPSDGraphic reader;
    reader.LoadFromFile(Oracle(c.File));
    EXPECT_EQ(reader.PixelFormat(), c.Format);
    // The comparison also returns -1 for a wrong size, so expecting 0 covers the dimensions too.
    EXPECT_EQ(CompareWithOracle(reader, Oracle(std::string(c.File) + ".ppm"), c.Tolerance), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PsdFiles,
    ::testing::Values(FileCase{"psd_rgb_rle.psd", pf24bit, 0}, FileCase{"psd_rgb_raw.psd", pf24bit, 0},
                      FileCase{"psd_rgba.psd", pf24bit, 0}, FileCase{"psd_rgb16.psd", pf24bit, 0},
                      FileCase{"psd_rgb16_raw.psd", pf24bit, 0}, FileCase{"psd_grey_rle.psd", pf8bit, 0},
                      FileCase{"psd_grey_raw.psd", pf8bit, 0}, FileCase{"psd_indexed.psd", pf8bit, 0},
                      FileCase{"psd_cmyk.psd", pf24bit, 1}, FileCase{"psd_cmyk_raw.psd", pf24bit, 1}),
    FileCaseName);

// A Photoshop file built section by section, raw or PackBits rows.
struct PsdBuilder {
    // The defaults describe one raw 8-bit grey pixel, so a test sets only what it is about.
    int Channels = 1, Depth = 8, Mode = 1, Compression = 0;
    int32_t Width = 1, Height = 1;
    // Contents of the three sections after the header; Build writes their lengths.
    std::vector<uint8_t> ModeData, Resources, Layers;
    // A complete file needs Channels x Height rows. Build does not check this, which lets the
    // error cases make files that end early.
    std::vector<std::vector<uint8_t>> Rows; // channel by channel, row by row, as stored

    std::vector<uint8_t> Build() const
    {
        // Signature, version 1 and six reserved zero bytes. The fields after them are big-endian,
        // with the height before the width.
        std::vector<uint8_t> f = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
        Put16BE(f, uint16_t(Channels));
        Put32BE(f, uint32_t(Height));
        Put32BE(f, uint32_t(Width));
        Put16BE(f, uint16_t(Depth));
        Put16BE(f, uint16_t(Mode));
        // The order is fixed by the format. An empty section still writes its length of zero,
        // since the reader finds the next section by it.
        for (const auto* section : {&ModeData, &Resources, &Layers}) {
            Put32BE(f, uint32_t(section->size()));
            f.insert(f.end(), section->begin(), section->end());
        }
        Put16BE(f, uint16_t(Compression));
        // For PackBits the stored lengths of all rows come first, as one table of 16-bit numbers,
        // and the row data only after it.
        if (Compression == 1)
            for (const auto& r : Rows)
                Put16BE(f, uint16_t(r.size()));
        for (const auto& r : Rows)
            f.insert(f.end(), r.begin(), r.end());
        return f;
    }
};

TEST(PsdReader, BitmapModeShowsBlackForOneBits)
{
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        PsdBuilder b;
        b.Mode = 0;
        b.Depth = 1;
        b.Width = 10;
        b.Height = 2;
        b.Compression = compression;
        // Both forms hold the same pixels. In PackBits 0x01 means that two literal bytes follow,
        // and 0xFF repeats the next byte 257 - 255 = 2 times. Ten pixels take two bytes a row, so
        // 0x40 in the second byte is pixel 9.
        b.Rows = compression ? std::vector<std::vector<uint8_t>>{{0x01, 0x80, 0x40}, {0xFF, 0x00}}
                             : std::vector<std::vector<uint8_t>>{{0x80, 0x40}, {0x00, 0x00}};
        b.Layers = {0, 0, 0, 0}; // some bytes to skip
        TPSDGraphic reader;
        LoadBytes(reader, b.Build());
        ASSERT_EQ(reader.PixelFormat(), pf1bit);
        const auto bgr = BitmapBgr(reader);
        EXPECT_EQ(bgr[0], 0);          // (0, 0): black
        EXPECT_EQ(bgr[3], 255);        // (1, 0): white
        EXPECT_EQ(bgr[3 * 9], 0);      // (9, 0): black, in the second byte
        EXPECT_EQ(bgr[3 * 10], 255);   // (0, 1)
    }
}

TEST(PsdReader, DuotoneLoadsAsGreyOfItsFirstChannel)
{
    PsdBuilder b;
    b.Mode = 8;
    b.Channels = 2;
    b.Width = 3;
    b.ModeData = std::vector<uint8_t>(40, 7); // the duotone settings, skipped
    // The values 99 of the second channel must not show up in the result.
    b.Rows = {{10, 20, 30}, {99, 99, 99}};
    TPSDGraphic reader;
    LoadBytes(reader, b.Build());
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{10, 10, 10, 20, 20, 20, 30, 30, 30}));
}

TEST(PsdReader, LabModeGoesThroughTheLabConversion)
{
    // L 255 with neutral a and b is white; L 0 is black.
    PsdBuilder b;
    b.Mode = 9;
    b.Channels = 3;
    b.Width = 2;
    // Rows are stored channel by channel: L of both pixels first, then a, then b, where 128 is
    // neutral.
    b.Rows = {{255, 0}, {128, 128}, {128, 128}};
    TPSDGraphic reader;
    LoadBytes(reader, b.Build());
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{255, 255, 255, 0, 0, 0}));
}

TEST(PsdReader, IndexedTableShorterThanItsPlaceLeavesTheRestBlack)
{
    PsdBuilder b;
    b.Mode = 2;
    b.Width = 2;
    // The table holds all reds, then all greens, then all blues, so three bytes reach only the
    // reds. Pixels 1 and 2 get red 2 and 3, the third byte of each triple below.
    b.ModeData = {1, 2, 3}; // red of entries 0, 1, 2 only
    b.Rows = {{1, 2}};
    TPSDGraphic reader;
    LoadBytes(reader, b.Build());
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{0, 0, 2, 0, 0, 3}));
}

TEST(PsdReader, ProgressTargetAndAbort)
{
    TPSDGraphic reader;
    TBitmap target;
    int32_t w = 0, h = 0;
    FitInto(reader, target, 400, w, h);
    std::vector<int32_t> percents;
    reader.OnProgress = [&](TObject* sender, int32_t p, const TRect& r) {
        EXPECT_EQ(sender, &reader);
        EXPECT_EQ(r.Right, 1200);
        percents.push_back(p);
        return true;
    };
    reader.LoadFromFile(Oracle("big.psd"));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 900);
    // 1200 x 900 fitted to a width of 400 is a third each way, hence 300 rows.
    ASSERT_EQ(target.Width(), 400);
    ASSERT_EQ(target.Height(), 300);
    // 900 rows make nine rows a percent, so reports come by percent and not by row.
    ASSERT_EQ(percents.size(), 99u);
    EXPECT_EQ(percents.front(), 1);
    TBitmap reference;
    {
        // The finished picture goes row by row through a sink of the same sizes. What the reader
        // put into its target while decoding must equal this, and the sink's life ends before the
        // reference is read.
        TTargetRowSink sink(reference, clWhite, 1200, 900, 400, 300, false, +1);
        const auto bgr = BitmapBgr(reader);
        for (int32_t y = 0; y < 900; ++y)
            sink.AddRow(bgr.data() + size_t(y) * 1200 * 3, y);
    }
    EXPECT_EQ(BitmapBgr(target), BitmapBgr(reference));
    // Filling a target must leave the reader's own full-size pixels exact.
    EXPECT_EQ(CompareWithOracle(reader, Oracle("big.ppm"), 0), 0);

    TPSDGraphic stopped;
    // Refusing the first report ends the load without an exception, so a caller learns of the stop
    // from Aborted.
    stopped.OnProgress = [](TObject*, int32_t, const TRect&) { return false; };
    ASSERT_NO_THROW(stopped.LoadFromFile(Oracle("big.psd")));
    EXPECT_TRUE(stopped.Aborted);
}

TEST(PsdReader, FilesThatCannotBeShownRaiseTheText)
{
    struct Case {
        const char* Name;
        PsdBuilder B;
        const char* Message;
    };
    // Each builder below departs from the one-pixel default in what its case needs. RGB needs
    // three channels and CMYK four, so one and three are refused.
    PsdBuilder rgbOneChannel;
    rgbOneChannel.Mode = 3;
    rgbOneChannel.Rows = {{1}};
    PsdBuilder cmykThree;
    cmykThree.Mode = 4;
    cmykThree.Channels = 3;
    cmykThree.Rows = {{1}, {2}, {3}};
    PsdBuilder multichannel;
    multichannel.Mode = 7;
    multichannel.Rows = {{1}};
    PsdBuilder zip;
    zip.Compression = 2;
    zip.Rows = {{1}};
    PsdBuilder depth32;
    depth32.Depth = 32;
    depth32.Rows = {{1, 2, 3, 4}};
    PsdBuilder zeroWidth;
    zeroWidth.Width = 0;
    PsdBuilder shortData;
    // The header is valid, but a row needs 100 bytes and only three follow.
    shortData.Width = 100;
    shortData.Rows = {{1, 2, 3}};
    PsdBuilder shortTable;
    shortTable.Compression = 1;
    // The table of row lengths alone would take 60000 x 2 = 120000 bytes. With no rows given, the
    // file ends right where it should start.
    shortTable.Height = 60000;
    const Case cases[] = {
        {"RgbWithOneChannel", rgbOneChannel, "Not a valid psd file."},
        {"CmykWithThreeChannels", cmykThree, "Not a valid psd file."},
        {"Multichannel", multichannel, "Not a valid psd file."},
        {"Zip", zip, "Not a valid psd file."},
        {"Depth32", depth32, "Not a valid psd file."},
        {"ZeroWidth", zeroWidth, "Not a valid psd file."},
        {"DataCutShort", shortData, "Stream read error"},
        {"RowTableCutShort", shortTable, "Stream read error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPSDGraphic reader;
        ExpectLoadError(reader, c.B.Build(), c.Message);
    }
    auto notPsd = PsdBuilder().Build();
    // Everything but the last letter of the signature stays as in a loadable file, so the refusal
    // can only come from that check.
    notPsd[3] = 'X';
    TPSDGraphic reader;
    ExpectLoadError(reader, notPsd, "Not a valid psd file.");
}

} // namespace
