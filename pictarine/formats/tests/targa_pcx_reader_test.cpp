// The Targa and PCX readers against ImageMagick's decodes of files written by
// netpbm's ppmtotga and ppmtopcx, ImageMagick and a few hand-made ones.
#include "formats/pcx_reader.h"
#include "formats/targa_reader.h"

#include "old_readers_support.h"
#include "testsupport/files.h"
#include "testsupport/paths.h"
#include "testsupport/pnm.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

using namespace old_readers;
using reader_test::BitmapBgr;
using reader_test::FitInto;

namespace {

// Nonzero tolerances: 15-bit colours: ImageMagick widens 5 bits otherwise.

template <class Reader> void CheckFile(const FileCase& c)
{
    // Serves both formats, as the two readers share the same loading interface and their oracles
    // follow the same naming.
    Reader reader;
    reader.LoadFromFile(Oracle(c.File));
    EXPECT_EQ(reader.PixelFormat(), c.Format);
    EXPECT_FALSE(reader.Aborted);
    EXPECT_EQ(CompareWithOracle(reader, Oracle(std::string(c.File) + ".ppm"), c.Tolerance), 0);
    // Not every file has a .pam oracle; where there is none, the check ends with the colours.
    if (testsupport::FileExists(testsupport::Utf8Path(Oracle(std::string(c.File) + ".pam")))) {
        EXPECT_EQ(CompareWithOracle(reader, Oracle(std::string(c.File) + ".pam"), c.Tolerance, true), 0);
    }
}

class TargaFiles : public ::testing::TestWithParam<FileCase> {};
TEST_P(TargaFiles, DecodeLikeImageMagick) { CheckFile<TTargaGraphic>(GetParam()); }
// Tolerance 7 is the gap between two ways of widening 5 bits: 31 shifted left by three gives 248,
// scaled to the full range 255. The other files must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Files, TargaFiles,
    ::testing::Values(FileCase{"tga_rgb_rle.tga", pf24bit, 0}, FileCase{"tga_rgb_raw.tga", pf24bit, 0},
                      FileCase{"tga_cmap_rle.tga", pf8bit, 0}, FileCase{"tga_cmap_raw.tga", pf8bit, 0},
                      FileCase{"tga_grey_rle.tga", pf8bit, 0}, FileCase{"tga_grey_raw.tga", pf8bit, 0},
                      FileCase{"tga_rgb_topdown.tga", pf24bit, 0}, FileCase{"tga_rgb_topdown_rle.tga", pf24bit, 0},
                      FileCase{"tga_rgba_rle.tga", pf32bit, 0}, FileCase{"tga_rgba_raw.tga", pf32bit, 0},
                      FileCase{"tga_cmap_im.tga", pf8bit, 0}, FileCase{"tga_16_raw.tga", pf15bit, 7},
                      FileCase{"tga_16_rle_topdown.tga", pf15bit, 7}, FileCase{"tga_15_rle.tga", pf15bit, 7},
                      FileCase{"tga_cmap16_start10.tga", pf8bit, 7}),
    FileCaseName);

class PcxFiles : public ::testing::TestWithParam<FileCase> {};
TEST_P(PcxFiles, DecodeLikeImageMagick) { CheckFile<TPCXGraphic>(GetParam()); }
INSTANTIATE_TEST_SUITE_P(
    Files, PcxFiles,
    ::testing::Values(FileCase{"pcx_planes4.pcx", pf4bit, 0}, FileCase{"pcx_planes3.pcx", pf4bit, 0},
                      FileCase{"pcx_packed4.pcx", pf4bit, 0}, FileCase{"pcx_8bit.pcx", pf8bit, 0},
                      FileCase{"pcx_24bit.pcx", pf24bit, 0}, FileCase{"pcx_1bit.pcx", pf1bit, 0},
                      FileCase{"pcx_1bit_small.pcx", pf1bit, 0}, FileCase{"pcx_24bit_small.pcx", pf24bit, 0},
                      FileCase{"pcx_im24.pcx", pf24bit, 0}, FileCase{"pcx_im8.pcx", pf8bit, 0}),
    FileCaseName);

// ---------------------------------------------------------------- Targa

std::vector<uint8_t> TargaHeader(int Type, int Bits, int Width, int Height, int Descriptor)
{
    // Bytes not set below stay zero, which means no image ID and no colour map. A test that wants
    // an ID sets byte 0 itself.
    std::vector<uint8_t> h(18, 0);
    h[2] = uint8_t(Type);
    h[12] = uint8_t(Width);
    h[13] = uint8_t(Width >> 8);
    h[14] = uint8_t(Height);
    h[15] = uint8_t(Height >> 8);
    h[16] = uint8_t(Bits);
    // Bit 0x20 says that the first file row is the top one; with 0 the rows run from the bottom
    // up.
    h[17] = uint8_t(Descriptor);
    return h;
}

TEST(TargaReader, ImageIdIsKept)
{
    TTargaGraphic reader;
    reader.LoadFromFile(Oracle("tga_cmap_rle.tga")); // ppmtotga writes a 1-byte identification
    EXPECT_EQ(reader.ImageID, "src16");
    // The same reader loads a second file, so the first file's ID must give way to the new one.
    auto file = TargaHeader(3, 8, 2, 1, 0);
    // The ID's length; its bytes lie between header and pixels. If the reader did not step over
    // them, the second pixel would be 'e' and not 20.
    file[0] = 5;
    for (char c : std::string("hello"))
        file.push_back(uint8_t(c));
    file.push_back(10);
    file.push_back(20);
    LoadBytes(reader, file);
    EXPECT_EQ(reader.ImageID, "hello");
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(0))[1], 20);
}

TEST(TargaReader, RunLengthPixelsOf24Bits)
{
    // 81 01 02 03: two pixels 01 02 03; then a literal of one pixel.
    auto file = TargaHeader(10, 24, 3, 1, 0x20);
    for (uint8_t b : {0x81, 1, 2, 3, 0x00, 7, 8, 9})
        file.push_back(b);
    TTargaGraphic reader;
    LoadBytes(reader, file);
    // The scan line is compared directly: Targa stores blue, green, red as the 24-bit bitmap does,
    // so the bytes keep their file order.
    const auto* row = static_cast<const uint8_t*>(reader.ScanLine(0));
    EXPECT_EQ(std::vector<uint8_t>(row, row + 9), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 7, 8, 9}));
}

TEST(TargaReader, BottomUpReportsNegativePercentsAndFillsTheTargetFromTheBottom)
{
    TTargaGraphic reader;
    TBitmap target;
    reader.TargetBitmap = &target;
    reader.ActualSize = true;
    std::vector<int32_t> percents;
    std::vector<TRect> rects;
    std::vector<uint8_t> firstTargetRowAtFirstReport;
    reader.OnProgress = [&](TObject* sender, int32_t percent, const TRect& r) {
        EXPECT_EQ(sender, &reader);
        // The target must be looked at during the first report, as by the end of the load its top
        // row has been overwritten too.
        if (percents.empty()) {
            // Two file rows done: the bottom two target rows hold them.
            const auto* bottom = static_cast<const uint8_t*>(target.ScanLine(target.Height() - 1));
            const auto* top = static_cast<const uint8_t*>(target.ScanLine(0));
            firstTargetRowAtFirstReport = {bottom[0], top[0]};
        }
        percents.push_back(percent);
        rects.push_back(r);
        return true;
    };
    reader.LoadFromFile(Oracle("big.tga"));
    ASSERT_FALSE(percents.empty());
    // The minus sign tells the receiver that rows arrive from the bottom up; the PCX test below
    // expects positive percents.
    EXPECT_EQ(percents.front(), -1);
    EXPECT_EQ(percents.back(), -99); // the last row reports (Height - 1) * 100 div Height
    // 899 * 100 / 900 is 99, so 100 is never reported and 99 steps remain.
    EXPECT_EQ(percents.size(), 99u);
    EXPECT_EQ(rects.front().Top, 0);
    EXPECT_EQ(rects.front().Bottom, 8); // 900 rows: 1 % at file row 9
    EXPECT_EQ(rects[1].Top, 8);
    EXPECT_EQ(BitmapBgr(target), BitmapBgr(reader));
    const auto expected = testsupport::ReadPnm(testsupport::Utf8Path(Oracle("big.ppm")));
    // The .ppm keeps red, green, blue, so its channel 2 is the blue that comes first in the
    // bitmap; row 899 is the bottom one.
    EXPECT_EQ(firstTargetRowAtFirstReport[0], expected.At(0, 899, 2));
    EXPECT_EQ(firstTargetRowAtFirstReport[1], 255); // still the background
}

TEST(TargaReader, FalseAnswerStopsTheLoad)
{
    TTargaGraphic reader;
    int calls = 0;
    // The first call already answers false. A count that stays at 1 shows that the reader asks no
    // more after that.
    reader.OnProgress = [&](TObject*, int32_t, const TRect&) { return ++calls < 1; };
    // Stopping is a normal end of the load: it sets Aborted and raises no exception.
    ASSERT_NO_THROW(reader.LoadFromFile(Oracle("big.tga")));
    EXPECT_TRUE(reader.Aborted);
    EXPECT_EQ(calls, 1);
}

TEST(TargaReader, FittedTargetIsTheAreaAverage)
{
    // The image itself through a sink of the same fit gives the reference.
    TTargaGraphic plain;
    plain.LoadFromFile(Oracle("big.tga"));
    TBitmap reference;
    {
        // The inner block destroys the sink before the reference is read. 1200 x 900 in a box of
        // 300 becomes 300 x 225, so each target pixel averages 4 x 4 source pixels.
        TTargetRowSink sink(reference, clBlack, 1200, 900, 300, 225, false, +1);
        const auto bgr = BitmapBgr(plain);
        for (int32_t y = 0; y < 900; ++y)
            sink.AddRow(bgr.data() + size_t(y) * 1200 * 3, y);
    }
    TTargaGraphic reader;
    TBitmap target;
    int32_t w = 0, h = 0;
    FitInto(reader, target, 300, w, h);
    reader.BackgroundColor = clBlack;
    reader.LoadFromFile(Oracle("big.tga"));
    // These are the size of the image in the file, not of the fitted target.
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 900);
    ASSERT_EQ(target.Width(), 300);
    ASSERT_EQ(target.Height(), 225);
    // Bottom-up rows are summed in the other order: the same averages.
    const auto got = BitmapBgr(target), want = BitmapBgr(reference);
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
    // One step of difference is allowed for rounding, since the order of summing differs.
    EXPECT_LE(worst, 1);
}

struct BadCase {
    const char* Name;
    std::vector<uint8_t> File;
    const char* Message;
};

TEST(TargaReader, BadFilesRaiseTheirText)
{
    std::vector<BadCase> cases;
    // Appends n bytes to a copy of the header. Most cases get all the data their header announces,
    // 2 * 2 * 3 = 12 for 24 bits, so that only the header field under test can cause the error.
    auto pixels = [](std::vector<uint8_t> h, size_t n) {
        h.resize(h.size() + n, 1);
        return h;
    };
    cases.push_back({"Type0", pixels(TargaHeader(0, 24, 2, 2, 0), 12), "Targa: invalid image"});
    cases.push_back({"Type4", pixels(TargaHeader(4, 24, 2, 2, 0), 12), "Targa: invalid image"});
    cases.push_back({"PixelSize48", pixels(TargaHeader(2, 48, 2, 2, 0), 24), "Targa: invalid image"});
    cases.push_back({"PixelSize255", pixels(TargaHeader(2, 255, 2, 2, 0), 200), "Targa: invalid image"});
    cases.push_back({"Grey16", pixels(TargaHeader(3, 16, 2, 2, 0), 8), "Targa: invalid image"});
    // Type 1 needs a colour map, but the header's map fields are all zero.
    cases.push_back({"ColourMappedWithoutMap", pixels(TargaHeader(1, 8, 2, 2, 0), 4), "Targa: invalid image"});
    cases.push_back({"ZeroWidth", TargaHeader(2, 24, 0, 2, 0), "Targa: invalid image"});
    // One byte less than the 12 needed. Uncompressed rows must be complete, unlike the run-length
    // data in the next test.
    cases.push_back({"RowsCutShort", pixels(TargaHeader(2, 24, 2, 2, 0), 11), "Targa: invalid image"});
    cases.push_back({"HeaderCutShort", {0, 0, 2, 0}, "Stream read error"});
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTargaGraphic reader;
        ExpectLoadError(reader, c.File, c.Message);
    }
}

TEST(TargaReader, RunLengthDataCutShortKeepTheirRows)
{
    auto file = TargaHeader(11, 8, 4, 3, 0x20);
    // 83 32 (hex) gives four pixels of 50, which is row 0, and 81 3C gives two of 60 in row 1. Row
    // 2 gets nothing.
    for (uint8_t b : {0x83, 50, 0x81, 60}) // one row and half of the next
        file.push_back(b);
    TTargaGraphic reader;
    ASSERT_NO_THROW(LoadBytes(reader, file));
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(0))[3], 50);
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(1))[1], 60);
}

// ---------------------------------------------------------------- PCX

std::vector<uint8_t> PcxHeader(int Version, int Bits, int Planes, int Width, int Height, int BytesPerLine,
                               int PaletteInfo = 1, bool RunLength = false)
{
    // XMin and YMin at bytes 4 to 7 stay zero, so the maxima are size minus one: width 301 is
    // stored as 300, the bytes 2C 01.
    std::vector<uint8_t> h(128, 0);
    h[0] = 10;
    h[1] = uint8_t(Version);
    h[2] = RunLength ? 1 : 0;
    h[3] = uint8_t(Bits);
    h[8] = uint8_t(Width - 1);
    h[9] = uint8_t((Width - 1) >> 8);
    h[10] = uint8_t(Height - 1);
    h[11] = uint8_t((Height - 1) >> 8);
    h[65] = uint8_t(Planes);
    // This counts the bytes of one plane in one line, so a 24-bit line takes three times as many.
    h[66] = uint8_t(BytesPerLine);
    h[67] = uint8_t(BytesPerLine >> 8);
    h[68] = uint8_t(PaletteInfo);
    return h;
}

TEST(PcxReader, Version3UsesTheStandardSixteenColours)
{
    auto file = PcxHeader(3, 4, 1, 4, 1, 2);
    // Byte 16 is the red of the header's first colour; if it were used, pixel 0 would show 99
    // where black is expected.
    file[16] = 99; // a header colour that must not be used
    // The high half of a byte is the left pixel, so these two bytes are the indices 0, 1, 9 and
    // 15.
    for (uint8_t b : {0x01, 0x9F})
        file.push_back(b);
    TPCXGraphic reader;
    LoadBytes(reader, file);
    ASSERT_EQ(reader.PixelFormat(), pf4bit);
    const auto bgr = BitmapBgr(reader);
    EXPECT_EQ(std::vector<uint8_t>(bgr.begin(), bgr.begin() + 3), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bgr.begin() + 3, bgr.begin() + 6), (std::vector<uint8_t>{0, 0, 128}));  // maroon
    EXPECT_EQ(std::vector<uint8_t>(bgr.begin() + 6, bgr.begin() + 9), (std::vector<uint8_t>{0, 0, 255}));  // red
    EXPECT_EQ(std::vector<uint8_t>(bgr.begin() + 9, bgr.begin() + 12), (std::vector<uint8_t>{255, 255, 255}));
}

TEST(PcxReader, GreyFlagGivesGreyRamps)
{
    auto four = PcxHeader(5, 4, 1, 2, 1, 1, 2);
    // The halves 3 and 15 become greys at 16 times the index: 48 and 240.
    four.push_back(0x3F);
    TPCXGraphic reader;
    LoadBytes(reader, four);
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{48, 48, 48, 240, 240, 240}));
    // 8 bits without the trailing palette: every data byte is a pixel.
    auto eight = PcxHeader(5, 8, 1, 3, 300, 3, 2);
    // A trailing palette takes 769 bytes and starts with a 12. The byte at that place here is
    // number 131, with value 131, so the data are not mistaken for one.
    for (int i = 0; i < 900; ++i)
        eight.push_back(uint8_t(i));
    LoadBytes(reader, eight);
    // Pixel 2 of row 299 is byte 299 * 3 + 2 = 899, the very last, so no data went missing at the
    // end.
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(299))[2], uint8_t(899));
    EXPECT_EQ(BitmapBgr(reader)[3 * 5], 5);
    // Neither the trailing palette nor the grey flag: the system beeps and
    // the image still shows, in grey.
    eight[68] = 1;
    LoadBytes(reader, eight);
    EXPECT_EQ(BitmapBgr(reader)[3 * 7], 7);
}

TEST(PcxReader, WidthsThatAreNoMultipleOfABytesKeepTheirLastPixels)
{
    // 1 bit, width 10; 4 bits, width 3.
    auto one = PcxHeader(5, 1, 1, 10, 1, 2);
    // Pixels 8 and 9 are the top two bits of the second byte. 0x40 is 01 there, so pixel 9 alone
    // is set; the six bits after it are padding.
    for (uint8_t b : {0x00, 0x40})
        one.push_back(b);
    TPCXGraphic reader;
    LoadBytes(reader, one);
    auto bgr = BitmapBgr(reader);
    EXPECT_EQ(bgr[3 * 9], 255);
    EXPECT_EQ(bgr[3 * 8], 0);
    auto four = PcxHeader(5, 4, 1, 3, 1, 2, 2);
    // The third pixel is the high half of F0, index 15 and grey 240; the low half is padding.
    for (uint8_t b : {0x00, 0xF0})
        four.push_back(b);
    LoadBytes(reader, four);
    bgr = BitmapBgr(reader);
    EXPECT_EQ(bgr[3 * 2], 240);
}

TEST(PcxReader, RunLengthPackets)
{
    // C3 41: three bytes 41; C0 41: nothing; 41: one byte.
    auto file = PcxHeader(5, 8, 1, 4, 1, 4, 2, true);
    // A count of zero still uses up its value byte. Otherwise the fourth pixel would be 41 and not
    // 42.
    for (uint8_t b : {0xC3, 0x41, 0xC0, 0x41, 0x42})
        file.push_back(b);
    TPCXGraphic reader;
    LoadBytes(reader, file);
    const auto* row = static_cast<const uint8_t*>(reader.ScanLine(0));
    EXPECT_EQ(std::vector<uint8_t>(row, row + 4), (std::vector<uint8_t>{0x41, 0x41, 0x41, 0x42}));
}

// Runs go on from one line to the next, as in a decode of the whole image,
// and lines the data does not reach are zero.
TEST(PcxReader, RunsCrossLinesAndMissingLinesAreZero)
{
    // 4 x 3: C6 33 gives six bytes 33 (line 0 and half of line 1), then 51
    // and a count with no value: the data ends inside line 1.
    auto file = PcxHeader(5, 8, 1, 4, 3, 4, 2, true);
    for (uint8_t b : {0xC6, 0x33, 0x51, 0xC9})
        file.push_back(b);
    TPCXGraphic reader;
    LoadBytes(reader, file);
    const std::vector<std::vector<uint8_t>> expected = {
        {0x33, 0x33, 0x33, 0x33}, {0x33, 0x33, 0x51, 0x00}, {0x00, 0x00, 0x00, 0x00}};
    for (int32_t y = 0; y < 3; ++y) {
        const auto* row = static_cast<const uint8_t*>(reader.ScanLine(y));
        EXPECT_EQ(std::vector<uint8_t>(row, row + 4), expected[y]) << y;
    }
}

// A 24-bit file larger than the pieces the reader reads at a time:
// every plane of every line lands in its pixels.
TEST(PcxReader, PlanesOfManyPiecesLandInTheirPixels)
{
    // Each plane line has one padding byte beyond the 301 pixels, and the file holds 302 * 3 * 250
    // = 226500 bytes of data. A reader that took the padding for a pixel would shift everything
    // after it.
    const int w = 301, h = 250, bpl = 302;
    auto file = PcxHeader(5, 8, 3, w, h, bpl);
    for (int y = 0; y < h; ++y)
        for (int p = 0; p < 3; ++p)
            for (int x = 0; x < bpl; ++x)
                file.push_back(uint8_t(x * 3 + y * 7 + p * 50));
    TPCXGraphic reader;
    LoadBytes(reader, file);
    ASSERT_EQ(reader.PixelFormat(), pf24bit);
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(reader.ScanLine(y));
        // The loop ends at w, not bpl, so the padding byte is left out. ASSERT stops at the first
        // wrong byte instead of reporting thousands.
        for (int x = 0; x < w; ++x)
            for (int p = 0; p < 3; ++p) // red, green, blue planes into blue, green, red bytes
                ASSERT_EQ(row[3 * x + 2 - p], uint8_t(x * 3 + y * 7 + p * 50)) << x << "," << y << " plane " << p;
    }
}

TEST(PcxReader, ProgressAndAbort)
{
    TPCXGraphic reader;
    std::vector<int32_t> percents;
    TRect last{};
    reader.OnProgress = [&](TObject*, int32_t p, const TRect& r) {
        percents.push_back(p);
        last = r;
        return true;
    };
    reader.LoadFromFile(Oracle("big.pcx"));
    ASSERT_EQ(percents.size(), 99u);
    // PCX rows come top first, so the percents are positive and rise.
    EXPECT_EQ(percents.front(), 1);
    EXPECT_EQ(percents.back(), 99);
    EXPECT_EQ(last.Bottom, 890); // row 891 is the first of 99 %
    EXPECT_EQ(last.Right, 1200);

    TPCXGraphic stopped;
    TBitmap target;
    stopped.TargetBitmap = &target;
    stopped.ActualSize = true;
    stopped.BackgroundColor = clBlack;
    // Refuses at the first report, when just the top rows have been delivered.
    stopped.OnProgress = [](TObject*, int32_t, const TRect&) { return false; };
    ASSERT_NO_THROW(stopped.LoadFromFile(Oracle("big.pcx")));
    EXPECT_TRUE(stopped.Aborted);
    // The bottom row was not reached but must already be black: the target has its full size and
    // background before the rows arrive. The OR is zero only if all three bytes are.
    const auto* bottom = static_cast<const uint8_t*>(target.ScanLine(899));
    EXPECT_EQ(bottom[0] | bottom[1] | bottom[2], 0);
}

TEST(PcxReader, FittedTarget)
{
    TPCXGraphic reader;
    TBitmap target;
    int32_t w = 0, h = 0;
    FitInto(reader, target, 120, w, h);
    reader.LoadFromFile(Oracle("big.pcx"));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 900);
    EXPECT_EQ(target.Width(), 120);
    EXPECT_EQ(target.Height(), 90);
    TBitmap reference;
    {
        // The reference is built from the decoded image with rows in the same top-down order as
        // the reader's. The averages must therefore be equal, without the tolerance that the
        // bottom-up Targa test needs.
        TTargetRowSink sink(reference, clWhite, 1200, 900, 120, 90, false, +1);
        const auto bgr = BitmapBgr(reader);
        for (int32_t y = 0; y < 900; ++y)
            sink.AddRow(bgr.data() + size_t(y) * 1200 * 3, y);
    }
    EXPECT_EQ(BitmapBgr(target), BitmapBgr(reference));
}

TEST(PcxReader, BadFilesRaiseTheirText)
{
    std::vector<BadCase> cases;
    auto notPcx = PcxHeader(5, 8, 1, 2, 2, 2);
    notPcx[0] = 11;
    cases.push_back({"Manufacturer", notPcx, "Not a PCX or SCR file."});
    cases.push_back({"TwoBits", PcxHeader(5, 2, 1, 2, 2, 2), "PCX: wrong pixel format"});
    cases.push_back({"FourPlanesOf8", PcxHeader(5, 8, 4, 2, 2, 2), "PCX: wrong pixel format"});
    // 20 pixels of 8 bits need 20 bytes per plane line, and the header gives 10.
    cases.push_back({"LineTooShort", PcxHeader(5, 8, 3, 20, 2, 10), "Not a PCX or SCR file."});
    auto backwards = PcxHeader(5, 8, 1, 2, 2, 2);
    // XMax is 1, so the width comes out as 1 - 9 + 1 = -7.
    backwards[4] = 9; // XMin above XMax
    cases.push_back({"NegativeWidth", backwards, "Not a PCX or SCR file."});
    cases.push_back({"HeaderCutShort", std::vector<uint8_t>(60, 10), "Stream read error"});
    // Uncompressed data that hold the first of three rows: the picture cannot be filled.
    auto rawCutShort = PcxHeader(5, 8, 3, 2, 3, 2);
    // Three rows of three planes of 2 bytes need 18 bytes; 6 are here.
    rawCutShort.insert(rawCutShort.end(), {10, 20, 30, 40, 50, 60});
    cases.push_back({"RawDataCutShort", rawCutShort, "Stream read error"});
    // Runs of at most 63 bytes in 2: 4 bytes cannot fill 3 rows of 3 planes of 20.
    auto runsCutShort = PcxHeader(5, 8, 3, 20, 3, 20, 1, true);
    // The two runs give 126 bytes at most, of the 180 needed.
    runsCutShort.insert(runsCutShort.end(), {0xFF, 1, 0xFF, 2});
    cases.push_back({"RunsCannotFill", runsCutShort, "Stream read error"});
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPCXGraphic reader;
        ExpectLoadError(reader, c.File, c.Message);
    }
}

TEST(PcxReader, DataCutShortLeaveBlackRows)
{
    // Run-length data whose runs could fill the picture, but which end after
    // the first row (bytes below 0xC0 stand for themselves).
    auto file = PcxHeader(5, 8, 3, 2, 3, 2, 1, true);
    // Six bytes could stand for three runs of 63, more than the 18 needed, so the file is
    // accepted, unlike the RunsCannotFill case above.
    for (uint8_t b : {10, 20, 30, 40, 50, 60})
        file.push_back(b);
    TPCXGraphic reader;
    ASSERT_NO_THROW(LoadBytes(reader, file));
    const auto bgr = BitmapBgr(reader);
    // The first line holds the planes red 10 20, green 30 40 and blue 50 60, so pixel 0 is 50, 30,
    // 10 in bitmap order.
    EXPECT_EQ(std::vector<uint8_t>(bgr.begin(), bgr.begin() + 3), (std::vector<uint8_t>{50, 30, 10}));
    // Pixel 5 is the last one of the third row, which the data never reach.
    EXPECT_EQ(bgr[3 * 5], 0);
}

} // namespace
