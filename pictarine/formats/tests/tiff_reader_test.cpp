// The TIFF reader against ImageMagick's decodes of files written by
// ImageMagick, tiffcp and pnmtotiff, plus hand-made and damaged files.
#include "formats/tiff_reader.h"

#include "reader_test_support.h"
#include "truncated_files.h"
#include "testsupport/files.h"
#include "testsupport/paths.h"
#include "testsupport/pnm.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace reader_test;
using testsupport::FileExists;
using testsupport::Pnm;
using testsupport::ReadPnm;
using testsupport::Utf8Path;

namespace {

// Chooses the channels compared and the difference allowed: 1 level for Near1 and WithAlpha16, 3
// for Jpeg, otherwise none. FirstOnly has no branch of its own; an oracle with fewer than three
// channels is what limits the comparison to the first.
enum class Compare {
    Exact,      // every channel equal
    Grey4,      // 4-bit grey: ImageMagick scales level i to 17 i, the reader shows 16 i
    Near1,      // the reader truncates where ImageMagick rounds: CMYK inks, colour-map
                // entries (high byte of 16 bits) and 16-bit samples that were not
                // made from 8-bit ones
    Jpeg,       // JPEG in TIFF: both decode through libjpeg, but ImageMagick's own path
    FirstOnly,  // grey with alpha: the grey channel
    WithAlpha,  // RGBA: blue, green, red and alpha
    WithAlpha16, // the same, 16-bit samples as in Near1
};

// File is a base name: the test appends ".tif" for the input and looks up the oracle from it. It
// also becomes the test's name, so it must keep to letters, digits and underscores. The pointer
// isn't owned and must outlive the test run.
struct MatrixCase {
    const char* File;
    TPixelFormat Format;
    Compare How;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const MatrixCase& c) { return os << c.File; }

// Prefers the .ppm and falls back to the .pam. If neither exists the .ppm path is returned all the
// same, which leaves the missing file to ReadPnm.
std::string OracleOf(const std::string& Base)
{
    for (const char* ext : {".ppm", ".pam"})
        if (FileExists(Utf8Path(OracleFile(Base + ext))))
            return OracleFile(Base + ext);
    return OracleFile(Base + ".ppm");
}

class TiffMatrix : public ::testing::TestWithParam<MatrixCase> {};

// Loads the file, checks size and format, then compares pixel by pixel. Colours are read from a
// blue, green, red copy, so one loop serves the palette, 1-bit and 24-bit formats alike; only
// alpha is taken from the raw scan line.
TEST_P(TiffMatrix, DecodesLikeImageMagick)
{
    const MatrixCase& c = GetParam();
    TTIFFGraphic reader;
    reader.LoadFromFile(OracleFile(std::string(c.File) + ".tif"));
    const Pnm expected = ReadPnm(Utf8Path(OracleOf(c.File)));
    // The loops below run over the oracle's size and index the reader's pixels with it, so a
    // mismatch has to end the test here.
    ASSERT_EQ(reader.Width(), expected.Width);
    ASSERT_EQ(reader.Height(), expected.Height);
    EXPECT_EQ(reader.PixelFormat(), c.Format);
    EXPECT_FALSE(reader.Aborted);

    const std::vector<uint8_t> bgr = BitmapBgr(reader);
    int64_t differences = 0;
    int worst = 0;
    for (int32_t y = 0; y < expected.Height; ++y) {
        const auto* row = static_cast<const uint8_t*>(reader.ScanLine(y));
        for (int32_t x = 0; x < expected.Width; ++x) {
            const uint8_t* got = &bgr[(size_t(y) * expected.Width + x) * 3];
            int want[4];
            int have[4];
            int channels = 3;
            // The oracle has red first and the bitmap copy blue first, hence 2 - k.
            if (expected.Channels >= 3) {
                for (int k = 0; k < 3; ++k) {
                    want[k] = expected.At(x, y, k);
                    have[k] = got[2 - k];
                }
                // Level 5 is 85 in the oracle and 80 in the reader: 85 / 17 * 16 = 80.
                if (c.How == Compare::Grey4)
                    for (int k = 0; k < 3; ++k)
                        want[k] = want[k] / 17 * 16;
                // The copy holds no alpha, so it comes from the fourth byte of the 32-bit pixel in
                // the scan line.
                if (c.How == Compare::WithAlpha || c.How == Compare::WithAlpha16) {
                    want[3] = expected.At(x, y, 3);
                    have[3] = row[4 * x + 3];
                    channels = 4;
                }
            } else {
                // An oracle with one or two channels is grey, perhaps with alpha. Only its first
                // value is compared, and the check below makes sure that the reader's three
                // colours agree, so that comparing got[0] is enough.
                channels = 1;
                want[0] = expected.At(x, y, 0);
                have[0] = got[0];
                if (c.How == Compare::Grey4)
                    want[0] = want[0] / 17 * 16;
                EXPECT_TRUE(got[0] == got[1] && got[1] == got[2]) << "grey pixel " << x << "," << y;
            }
            for (int k = 0; k < channels; ++k) {
                const int d = std::abs(want[k] - have[k]);
                worst = std::max(worst, d);
                const int allowed = c.How == Compare::Near1 || c.How == Compare::WithAlpha16 ? 1
                                    : c.How == Compare::Jpeg                           ? 3
                                                                                       : 0;
                // The counter moves only when the difference is too large, because && stops before
                // it otherwise. All such differences are counted but just the first five are
                // printed, which keeps a wholly wrong image from flooding the log.
                if (d > allowed && differences++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << k << ": " << have[k]
                                  << " instead of " << want[k];
            }
        }
    }
    // The largest difference also takes in those within the tolerance, so it may be above 0 while
    // the count is 0.
    EXPECT_EQ(differences, 0) << "largest difference " << worst;
}

// The last argument names each test after its file. Names must be unique within this
// instantiation, so a file can be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Files, TiffMatrix,
    ::testing::Values(
        MatrixCase{"rgb_none", pf24bit, Compare::Exact}, MatrixCase{"rgb_lzw", pf24bit, Compare::Exact},
        MatrixCase{"rgb_packbits", pf24bit, Compare::Exact}, MatrixCase{"rgb_zip", pf24bit, Compare::Exact},
        MatrixCase{"rgb_lzw_msb", pf24bit, Compare::Exact}, MatrixCase{"rgb_none_msb", pf24bit, Compare::Exact},
        MatrixCase{"rgb_strips7", pf24bit, Compare::Exact}, MatrixCase{"rgb_lzw_pred", pf24bit, Compare::Exact},
        MatrixCase{"rgb_zip_pred", pf24bit, Compare::Exact},
        MatrixCase{"rgb_packbits_r5", pf24bit, Compare::Exact}, MatrixCase{"rgb_tiles", pf24bit, Compare::Exact},
        MatrixCase{"rgb_tiles_lzw", pf24bit, Compare::Exact},
        MatrixCase{"rgb_tiles_zip_msb", pf24bit, Compare::Exact},
        MatrixCase{"rgb_planar", pf24bit, Compare::Exact}, MatrixCase{"rgb_planar_tiles", pf24bit, Compare::Exact},
        MatrixCase{"rgb_jpeg_ycbcr", pf24bit, Compare::Jpeg},
        MatrixCase{"rgb_jpeg_rgb", pf24bit, Compare::Jpeg}, MatrixCase{"rgb16", pf24bit, Compare::Exact},
        MatrixCase{"rgb16_msb", pf24bit, Compare::Exact}, MatrixCase{"rgb16_lzw_pred", pf24bit, Compare::Exact},
        MatrixCase{"rgb16_zip_pred_msb", pf24bit, Compare::Exact}, MatrixCase{"rgba", pf32bit, Compare::WithAlpha},
        MatrixCase{"rgba16", pf32bit, Compare::WithAlpha16}, MatrixCase{"grey8", pf8bit, Compare::Exact},
        MatrixCase{"grey8_msb", pf8bit, Compare::Exact}, MatrixCase{"grey16", pf8bit, Compare::Exact},
        MatrixCase{"grey16_msb", pf8bit, Compare::Exact}, MatrixCase{"grey4", pf4bit, Compare::Grey4},
        MatrixCase{"grey2", pf24bit, Compare::Exact}, MatrixCase{"grey_alpha", pf8bit, Compare::FirstOnly},
        MatrixCase{"pal8", pf8bit, Compare::Near1}, MatrixCase{"pal4", pf4bit, Compare::Near1},
        MatrixCase{"bilevel", pf8bit, Compare::Exact}, MatrixCase{"bilevel_white", pf1bit, Compare::Exact},
        MatrixCase{"bilevel_black", pf1bit, Compare::Exact}, MatrixCase{"bilevel_g3", pf1bit, Compare::Exact},
        MatrixCase{"bilevel_g3_2d", pf1bit, Compare::Exact}, MatrixCase{"bilevel_g4", pf1bit, Compare::Exact},
        MatrixCase{"bilevel_tiles", pf1bit, Compare::Exact}, MatrixCase{"cmyk", pf24bit, Compare::Near1},
        MatrixCase{"cmyk16", pf24bit, Compare::Near1}, MatrixCase{"ycbcr11", pf24bit, Compare::Exact},
        MatrixCase{"ycbcr21", pf24bit, Compare::Exact}, MatrixCase{"ycbcr22", pf24bit, Compare::Exact},
        MatrixCase{"pal16", pf24bit, Compare::Near1}, MatrixCase{"pal16_tiles", pf24bit, Compare::Near1},
        MatrixCase{"pal16_msb", pf24bit, Compare::Near1}, MatrixCase{"rgba_planar", pf24bit, Compare::Exact},
        MatrixCase{"rgba_planar_tiles", pf24bit, Compare::Exact},
        // One colour: small files that come near their compression's densest encoding.
        MatrixCase{"plain_zip", pf24bit, Compare::Exact}, MatrixCase{"plain_lzw", pf24bit, Compare::Exact},
        MatrixCase{"plain_packbits", pf8bit, Compare::Exact}, MatrixCase{"plain_jpeg", pf24bit, Compare::Jpeg},
        MatrixCase{"plain_g4", pf1bit, Compare::Exact}),
    [](const ::testing::TestParamInfo<MatrixCase>& i) { return std::string(i.param.File); });

// Each orientation tag on files read by the reader's own layouts (strips,
// tiles) and by libtiff's rendering (separate planes, 2-bit grey): the rows
// come as stored, as ImageMagick reads them.
std::vector<MatrixCase> OrientedCases()
{
    static const struct {
        const char* Base;
        TPixelFormat Format;
        Compare How;
    } bases[] = {{"rgb_none", pf24bit, Compare::Exact},   {"rgb_tiles", pf24bit, Compare::Exact},
                 {"rgb_planar", pf24bit, Compare::Exact}, {"rgb_planar_tiles", pf24bit, Compare::Exact},
                 {"grey2", pf24bit, Compare::Exact},      {"pal8", pf8bit, Compare::Near1}};
    // Static because MatrixCase keeps bare pointers, which are used long after this function has
    // returned. The check for an empty list keeps a second call from adding the names again.
    static std::vector<std::string> names; // the cases point into it
    if (names.empty())
        for (const auto& b : bases)
            for (int o = 1; o <= 8; ++o)
                names.push_back(std::string(b.Base) + "_o" + std::to_string(o));
    std::vector<MatrixCase> cases;
    // The pointers are taken only once the list is complete: growing the vector moves its strings,
    // and a short string's characters may move along with it. Eight names belong to each base, so
    // index 11 is base 11 / 8 = 1 with orientation 4, "rgb_tiles_o4".
    for (size_t i = 0; i < names.size(); ++i)
        cases.push_back(MatrixCase{names[i].c_str(), bases[i / 8].Format, bases[i / 8].How});
    return cases;
}

// A second set of parameters for the same test body. Its own prefix keeps the two sets of test
// names apart.
INSTANTIATE_TEST_SUITE_P(Orientations, TiffMatrix, ::testing::ValuesIn(OrientedCases()),
                         [](const ::testing::TestParamInfo<MatrixCase>& i) { return std::string(i.param.File); });

// CIE L*a*b* goes through the reader's own conversion, linear and without
// white-point adaptation, so ImageMagick's sRGB decode is no oracle for it:
// the samples are read with libtiff and converted here by the documented
// formula, worked in double precision.
TEST(TiffReader, LabFollowsTheDocumentedFormula)
{
    TTIFFGraphic reader;
    reader.LoadFromFile(OracleFile("lab.tif"));
    ASSERT_EQ(reader.PixelFormat(), pf24bit);
    // A second, independent reading of the same file gives the stored L, a and b bytes, so the
    // expected colours don't depend on the reader.
    TIFF* t = TIFFOpen(OracleFile("lab.tif").c_str(), "r");
    ASSERT_NE(t, nullptr);
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(t)));
    int64_t differences = 0;
    for (int32_t y = 0; y < reader.Height(); ++y) {
        // TIFFReadScanline returns 1 on success. Rows are asked for in rising order, which
        // compressed strips need in order to be read without starting over.
        ASSERT_EQ(TIFFReadScanline(t, line.data(), uint32_t(y), 0), 1);
        const auto* row = static_cast<const uint8_t*>(reader.ScanLine(y));
        for (int32_t x = 0; x < reader.Width(); ++x) {
            // L is stored as 0 to 255 for 0 to 100, so 255 / 2.55 = 100. The other two are signed
            // bytes: 0xF6 means -10, which the int8_t cast restores.
            const double L = line[3 * x] / 2.55, a = int8_t(line[3 * x + 1]), b = int8_t(line[3 * x + 2]);
            const double fy = (L + 16) / 116;
            double X, Y, Z;
            // Below this lightness the cube gives way to a straight line. The two meet here: (24 /
            // 116) cubed and 8 / 903.3 are both about 0.00886, so there is no visible step.
            if (L >= 7.9996) {
                X = std::pow(a / 500 + fy, 3), Y = fy * fy * fy, Z = std::pow(fy - b / 200, 3);
            } else {
                Y = L / 903.3, X = a / 3893.5 + Y, Z = Y - b / 1557.4;
            }
            // The results are in the order red, green, blue. White, with L at 100 and a and b at
            // 0, has X = Y = Z = 1 and gives 0.999, 1.0 and 1.0, which round to 255 each.
            const double rgb[3] = {2.998 * X - 1.458 * Y - 0.541 * Z, -0.952 * X + 1.893 * Y + 0.059 * Z,
                                   0.099 * X - 0.198 * Y + 1.099 * Z};
            for (int k = 0; k < 3; ++k) {
                // Strong Lab colours can fall outside what RGB can show, giving values below 0 or
                // above 255, so they are clamped before the conversion to int.
                const int want = int(std::clamp(std::nearbyint(255 * rgb[k]), 0.0, 255.0));
                if (row[3 * x + 2 - k] != want && differences++ < 5)
                    ADD_FAILURE() << x << "," << y << " channel " << k << ": " << int(row[3 * x + 2 - k])
                                  << " instead of " << want;
            }
        }
    }
    TIFFClose(t);
    EXPECT_EQ(differences, 0);
}

// YCbCr with full chroma, made from src.ppm, shows the source's colours.
TEST(TiffReader, YCbCrShowsTheColoursItWasMadeFrom)
{
    TTIFFGraphic reader;
    reader.LoadFromFile(OracleFile("ycbcr11.tif"));
    // The comparison is with the picture the file was made from, not with a decode of the file, so
    // it would catch a colour error that the reader shared with the oracle.
    const Pnm source = ReadPnm(Utf8Path(OracleFile("src.ppm")));
    ASSERT_EQ(reader.Width(), source.Width);
    const std::vector<uint8_t> bgr = BitmapBgr(reader);
    int worst = 0;
    for (int32_t y = 0; y < source.Height; ++y)
        for (int32_t x = 0; x < source.Width; ++x)
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(source.At(x, y, k)) -
                                                 int(bgr[(size_t(y) * source.Width + x) * 3 + 2 - k])));
    // Going to YCbCr and back rounds twice, so a few levels of difference are expected even with
    // full chroma.
    EXPECT_LE(worst, 3);
}

// ---------------------------------------------------------------- target

TEST(TiffReader, TargetAtActualSizeIsTheImage)
{
    TTIFFGraphic reader;
    TBitmap target;
    int32_t w = 0, h = 0;
    reader.TargetBitmap = &target;
    reader.ActualSize = true;
    // A limit far below the 61 by 43 image: the target must come out at full size anyway, since
    // ActualSize takes precedence.
    reader.MaxWidth = 10;
    reader.MaxHeight = 10;
    // The reader writes the image's size through these pointers, so the variables have to live
    // until the load is over.
    reader.SourceWidth = &w;
    reader.SourceHeight = &h;
    reader.LoadFromFile(OracleFile("pal8.tif"));
    EXPECT_EQ(w, 61);
    EXPECT_EQ(h, 43);
    ASSERT_EQ(target.Width(), 61);
    ASSERT_EQ(target.Height(), 43);
    // The target is 24-bit although the file itself loads as an 8-bit palette image, so the
    // comparison below is of colours and not of stored bytes.
    EXPECT_EQ(target.PixelFormat(), pf24bit);
    EXPECT_EQ(BitmapBgr(target), BitmapBgr(reader));
}

TEST(TiffReader, FittedTargetIsTheAreaAverageOfTheImage)
{
    // The oracle's rows fed to a sink of the same fit give the reference.
    const Pnm big = ReadPnm(Utf8Path(OracleFile("big_lzw.ppm")));
    TBitmap reference;
    {
        // 1200 by 900 fitted to a width of 300 is a quarter of each side, hence 225.
        TTargetRowSink sink(reference, clBlack, big.Width, big.Height, 300, 225, false, +1);
        std::vector<uint8_t> row(size_t(big.Width) * 3);
        for (int32_t y = 0; y < big.Height; ++y) {
            // The oracle gives red first, while the sink takes blue first.
            for (int32_t x = 0; x < big.Width; ++x)
                for (int k = 0; k < 3; ++k)
                    row[size_t(x) * 3 + k] = big.At(x, y, 2 - k);
            sink.AddRow(row.data(), y);
        }
    }
    TTIFFGraphic reader;
    TBitmap target;
    int32_t w = 0, h = 0;
    FitInto(reader, target, 300, w, h);
    // The same background as the reference sink has, so that the two targets can be compared byte
    // for byte.
    reader.BackgroundColor = clBlack;
    reader.LoadFromFile(OracleFile("big_lzw.tif"));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 900);
    ASSERT_EQ(target.Width(), 300);
    ASSERT_EQ(target.Height(), 225);
    // No tolerance is needed, because the reference was made by the sink and already includes its
    // rounding and truncation.
    EXPECT_EQ(BitmapBgr(target), BitmapBgr(reference));
}

TEST(TiffReader, ThinImageKeepsOnePixelAcrossInTheTarget)
{
    // Fitting a height of 2000 into 100 divides both sides by 20, which would leave a width of
    // 0.05 pixel. It has to be held at 1, or the target would be empty.
    std::vector<uint8_t> px(2000, 77);
    const auto file = SimpleTiff(1, 2000, 1, px);
    TMemoryStream s;
    s.WriteBuffer(file.data(), int64_t(file.size()));
    // Writing leaves the position at the end of the stream, and the load starts from the current
    // position.
    s.SetPosition(0);
    TTIFFGraphic reader;
    TBitmap target;
    reader.TargetBitmap = &target;
    reader.MaxWidth = 100;
    reader.MaxHeight = 100;
    reader.LoadFromStream(s);
    EXPECT_EQ(target.Width(), 1);
    EXPECT_EQ(target.Height(), 100);
    // The last target row is the one to check: it is filled only if the source rows are averaged
    // right to the end.
    EXPECT_EQ(static_cast<const uint8_t*>(target.ScanLine(99))[0], 77);
}

// ---------------------------------------------------------------- progress

TEST(TiffReader, ProgressOf200RowsStartsAtOneAndEndsAtHundred)
{
    TTIFFGraphic reader;
    std::vector<int32_t> percents;
    std::vector<TRect> rects;
    // Returning true lets the load go on. The reports are collected and checked afterwards, since
    // their number and order matter as much as their values.
    reader.OnProgress = [&](TObject* sender, int32_t percent, const TRect& r) {
        EXPECT_EQ(sender, &reader);
        percents.push_back(percent);
        rects.push_back(r);
        return true;
    };
    reader.LoadFromFile(OracleFile("rows200.tif"));
    // With 200 rows, one percent is two rows, so each second row brings a new percentage and a
    // report. The assertion also guards front(), back() and rects[1] below.
    ASSERT_EQ(percents.size(), 100u);
    EXPECT_EQ(percents.front(), 1);
    EXPECT_EQ(percents.back(), 100);
    // The first report comes after the second row: rows 0 to 2.
    EXPECT_EQ(rects.front().Top, 0);
    EXPECT_EQ(rects.front().Bottom, 2);
    EXPECT_EQ(rects.front().Right, 61);
    // Later ones run from the last row reported to the rows done.
    EXPECT_EQ(rects[1].Top, 1);
    // Bottom is exclusive: the second report comes after four rows, and its rectangle takes in row
    // 1 again, the last row of the first report.
    EXPECT_EQ(rects[1].Bottom, 4);
    EXPECT_EQ(rects.back().Bottom, 200);
}

TEST(TiffReader, FalseAnswerStopsTheLoadWithoutAnException)
{
    TTIFFGraphic reader;
    TBitmap target;
    reader.TargetBitmap = &target;
    // At actual size the target rows match the source rows one to one, so the rows that arrived
    // before the stop can be checked directly.
    reader.ActualSize = true;
    reader.BackgroundColor = clBlack;
    int calls = 0;
    reader.OnProgress = [&](TObject*, int32_t, const TRect&) {
        ++calls;
        return false;
    };
    ASSERT_NO_THROW(reader.LoadFromFile(OracleFile("rows200.tif")));
    EXPECT_TRUE(reader.Aborted);
    // A single call shows that nothing more is reported after the false answer.
    EXPECT_EQ(calls, 1);
    // The image keeps its full height even though only the first rows were decoded.
    EXPECT_EQ(reader.Height(), 200);
    // Two rows reached the target; the rest keeps the background.
    const auto* last = static_cast<const uint8_t*>(target.ScanLine(199));
    EXPECT_EQ(last[0] | last[1] | last[2], 0);
    const Pnm expected = ReadPnm(Utf8Path(OracleFile("rows200.ppm")));
    // Byte 2 of the target pixel is red, which is channel 0 in the oracle. Row 1 is the last one
    // decoded before the report, so it must reach the target before the callback runs.
    EXPECT_EQ(static_cast<const uint8_t*>(target.ScanLine(1))[2], expected.At(0, 1, 0));
}

// ---------------------------------------------------------------- hand-made files

TiffBuilder Grey(int32_t W, int32_t H, const std::vector<uint8_t>& Px, bool Big = false)
{
    // Builds an 8-bit grey image in one strip. The tags are width (256), height (257), bits per
    // sample (258), photometric (262, where 1 means black is zero), strip offset (273), samples
    // per pixel (277) and strip byte count (279); type 3 is a 16-bit value and type 4 a 32-bit
    // one. Compression (259) and rows per strip (278) are left out, so that tests can add them or
    // do without.
    TiffBuilder t(Big);
    // The data go in first because the strip offset tag needs the position they are given.
    const uint32_t data = t.AddData(Px);
    t.Add(256, 3, {uint32_t(W)});
    t.Add(257, 3, {uint32_t(H)});
    t.Add(258, 3, {8});
    t.Add(262, 3, {1});
    t.Add(273, 4, {data});
    t.Add(277, 3, {1});
    t.Add(279, 4, {uint32_t(Px.size())});
    return t;
}

// Wraps the bytes in a memory stream, rewinds it and loads. An empty file skips the write, as
// data() of an empty vector may be null, and leaves an empty stream to be read.
void Load(TTIFFGraphic& Reader, const std::vector<uint8_t>& File)
{
    TMemoryStream s;
    if (!File.empty())
        s.WriteBuffer(File.data(), int64_t(File.size()));
    s.SetPosition(0);
    Reader.LoadFromStream(s);
}

TEST(TiffReader, LibtiffMessagesGoNowhere)
{
    // After a load libtiff's process-wide handlers are silent: on Windows its
    // own would open message boxes.
    TTIFFGraphic reader;
    try {
        // The directory offset, 200, points far past the end of these 8 bytes. Whether the load
        // throws doesn't matter here; what counts is the state it leaves in libtiff.
        Load(reader, {'I', 'I', 42, 0, 200, 0, 0, 0});
    } catch (const Exception&) {
    }
    // Setting a handler returns the previous one, so a null result proves that none was installed.
    // The call itself leaves the handler null as well.
    EXPECT_EQ(TIFFSetErrorHandler(nullptr), nullptr);
    EXPECT_EQ(TIFFSetWarningHandler(nullptr), nullptr);
}

TEST(TiffReader, BothByteOrdersAndAnUnknownMarkLoadAlike)
{
    std::vector<uint8_t> px(5 * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i * 13);
    TTIFFGraphic little, big, unknown;
    Load(little, Grey(5, 3, px).Build());
    Load(big, Grey(5, 3, px, true).Build());
    // Only the two bytes of the byte-order mark change. The rest stays little-endian, so an
    // unknown mark must be taken as little-endian for the pixels to match.
    auto odd = Grey(5, 3, px).Build();
    odd[0] = 'X';
    odd[1] = 'Y';
    Load(unknown, odd);
    EXPECT_EQ(BitmapBgr(little), BitmapBgr(big));
    EXPECT_EQ(BitmapBgr(little), BitmapBgr(unknown));
    // Row 2, column 4 of a 5-wide image is index 2 * 5 + 4 = 14, the last pixel.
    EXPECT_EQ(static_cast<const uint8_t*>(little.ScanLine(2))[4], px[14]);
    EXPECT_EQ(little.Header.Version, 42);
    // 0x4D4D is "MM", the mark of big-endian files.
    EXPECT_EQ(big.Header.ByteOrder, 0x4D4D);
}

TEST(TiffReader, MissingCompressionAndRowsPerStripMeanOneUncompressedStrip)
{
    std::vector<uint8_t> px(4 * 6, 200);
    TTIFFGraphic reader;
    Load(reader, Grey(4, 6, px).Build()); // no 259, no 278
    EXPECT_EQ(reader.Height(), 6);
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(5))[3], 200);
}

TEST(TiffReader, WrongRowsPerStripOfASingleStripStillLoadsWhole)
{
    std::vector<uint8_t> px(4 * 6);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i + 1);
    for (bool big : {false, true})
        for (uint16_t type : {uint16_t(3), uint16_t(4)}) {
            auto t = Grey(4, 6, px, big);
            // The tag claims two rows per strip, yet there is a single strip holding all six rows.
            // Both types and both byte orders are tried because a 16-bit value sits in a different
            // half of the 4-byte field when the file is big-endian.
            t.Add(278, type, {2});
            TTIFFGraphic reader;
            Load(reader, t.Build());
            // Row 5, column 3 is index 23, whose value is 24: the last pixel, far beyond the two
            // rows claimed.
            EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(5))[3], 24) << big << type;
        }
}

TEST(TiffReader, RowsPerStripBeyondTheImageMeansOneStrip)
{
    std::vector<uint8_t> px(4 * 6, 9);
    // 7 is just past the height of 6. 0xFFFFFFFF is the standard's default and means no division
    // into strips; adding to it in 32 bits would wrap round.
    for (uint32_t rows : {7u, 0xFFFFFFFFu}) {
        auto t = Grey(4, 6, px);
        t.Add(278, 4, {rows});
        TTIFFGraphic reader;
        Load(reader, t.Build());
        EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(5))[0], 9);
    }
}

TEST(TiffReader, MissingPhotometricMeansWhiteIsZero)
{
    TiffBuilder t;
    // With white as zero the values are inverted: 0 becomes 255, 64 becomes 191 and 255 becomes 0.
    // The indices 0, 3 and 6 below are the blue bytes of the first three pixels.
    const uint32_t data = t.AddData({0, 64, 255, 0});
    t.Add(256, 3, {4});
    t.Add(257, 3, {1});
    t.Add(258, 3, {8});
    t.Add(273, 4, {data});
    t.Add(279, 4, {4});
    TTIFFGraphic reader;
    Load(reader, t.Build());
    const auto bgr = BitmapBgr(reader);
    EXPECT_EQ(bgr[0], 255);
    EXPECT_EQ(bgr[3], 191);
    EXPECT_EQ(bgr[6], 0);
}

TEST(TiffReader, WhiteIsZeroBilevelShowsWhiteForZeroBits)
{
    TiffBuilder t;
    // One byte holds a row of eight pixels, leftmost in the high bit. 0x0F therefore has four zero
    // bits, shown white, followed by four one bits, shown black.
    const uint32_t data = t.AddData({0x0F, 0x00});
    t.Add(256, 3, {8});
    t.Add(257, 3, {2});
    t.Add(258, 3, {1});
    t.Add(262, 3, {0});
    t.Add(273, 4, {data});
    t.Add(279, 4, {2});
    TTIFFGraphic reader;
    Load(reader, t.Build());
    ASSERT_EQ(reader.PixelFormat(), pf1bit);
    const auto bgr = BitmapBgr(reader);
    EXPECT_EQ(bgr[0], 255);          // pixel (0,0): bit 0
    EXPECT_EQ(bgr[3 * 4], 0);        // pixel (4,0): bit 1
    EXPECT_EQ(bgr[3 * 8 + 3 * 7], 255); // row 1 all zero bits
}

TEST(TiffReader, RgbWithTwoExtraSamplesStaysInsideTheRow)
{
    // Five samples per pixel: R, G, B and two extras; the first extra is alpha.
    TiffBuilder t;
    std::vector<uint8_t> px;
    for (int x = 0; x < 3; ++x)
        for (uint8_t v : {uint8_t(10 + x), uint8_t(20), uint8_t(30), uint8_t(40), uint8_t(50)})
            px.push_back(v);
    const uint32_t data = t.AddData(px);
    t.Add(256, 3, {3});
    t.Add(257, 3, {1});
    t.Add(258, 3, {8, 8, 8, 8, 8});
    t.Add(262, 3, {2});
    t.Add(273, 4, {data});
    t.Add(277, 3, {5});
    t.Add(279, 4, {uint32_t(px.size())});
    // One entry for each sample beyond the three colours: 2 is alpha not multiplied into the
    // colours, 0 is unspecified data.
    t.Add(338, 3, {2, 0});
    TTIFFGraphic reader;
    Load(reader, t.Build());
    ASSERT_EQ(reader.PixelFormat(), pf32bit);
    const auto* row = static_cast<const uint8_t*>(reader.ScanLine(0));
    // The third pixel starts at byte 8, as the output has four bytes per pixel while the file has
    // five. Blue is 30, red 10 + 2 = 12 and alpha 40; the fifth sample, 50, must not show up
    // anywhere.
    EXPECT_EQ(row[8 + 0], 30);
    EXPECT_EQ(row[8 + 2], 12);
    EXPECT_EQ(row[8 + 3], 40);
}

struct BadCase {
    const char* Name;
    std::vector<uint8_t> File;
    const char* Message; // none: any exception
};

// Builds each damaged file in memory, mostly by changing one thing in an otherwise loadable image,
// so that the expected text belongs to that one defect.
std::vector<BadCase> BadFiles()
{
    std::vector<uint8_t> px(16 * 16, 1);
    std::vector<BadCase> cases;
    auto version43 = Grey(16, 16, px);
    // 43 is the version number of BigTIFF, whose header and directory are laid out differently.
    version43.Version = 43;
    cases.push_back({"Version43", version43.Build(), "Invalid TIFF file."});
    auto zeroWidth = Grey(0, 16, px);
    cases.push_back({"ZeroWidth", zeroWidth.Build(), "Invalid TIFF file."});
    auto unknown = Grey(16, 16, px);
    unknown.Add(259, 3, {12345});
    cases.push_back({"UnknownCompression", unknown.Build(), "TIFF: Unknown compression scheme"});
    auto noDirectory = Grey(16, 16, px).Build();
    // The cut has to reach into the directory to give this error, so it relies on the builder
    // writing the directory at the end.
    noDirectory.resize(noDirectory.size() - 40);
    cases.push_back({"DirectoryCutShort", noDirectory, "Invalid TIFF file."});
    // Four bytes, so the directory offset that makes up the second half of the 8-byte header can't
    // be read.
    cases.push_back({"HeaderOnly", {'I', 'I', 42, 0}, "Stream read error"});
    cases.push_back({"Empty", {}, "Stream read error"});
    // LZW data whose second code lies beyond the table, long enough (32
    // bytes, 28 codes) that they could fill the picture.
    TiffBuilder lzw;
    std::vector<uint8_t> damaged(32, 0xFF);
    // Read as 9-bit codes from the high bit, the data give 256 (clear), 127 (a literal) and then
    // 511. Right after a clear the next free entry is 258, so 511 can't exist yet.
    damaged[0] = 0x80;
    damaged[1] = 0x1F;
    const uint32_t data = lzw.AddData(damaged);
    lzw.Add(256, 3, {16});
    lzw.Add(257, 3, {16});
    lzw.Add(258, 3, {8});
    lzw.Add(259, 3, {5});
    lzw.Add(262, 3, {1});
    lzw.Add(273, 4, {data});
    lzw.Add(279, 4, {uint32_t(damaged.size())});
    cases.push_back({"DamagedLZW", lzw.Build(), "TIF LZW: invalid opcode."});
    // A huge image whose pixels would not fit in memory.
    auto huge = Grey(60000, 60000, px);
    // At one byte per pixel this asks for 3.6 billion bytes, while the strip holds just 256.
    cases.push_back({"Huge", huge.Build(), nullptr});
    // 1-bit, so its own bitmap would fit, but not the 24-bit form.
    TiffBuilder bilevel;
    // No bits-per-sample tag, so the default of 1 applies. A row takes 3750 bytes, about 112 MB in
    // all, but 90000 bytes at 24 bits, or 2.7 billion in all, which is more than a signed 32-bit
    // size can hold.
    const uint32_t bits = bilevel.AddData(px);
    bilevel.Add(256, 4, {30000});
    bilevel.Add(257, 4, {30000});
    bilevel.Add(273, 4, {bits});
    bilevel.Add(279, 4, {uint32_t(px.size())});
    cases.push_back({"HugeBilevel", bilevel.Build(), "Bitmap of 30000 x 30000 pixels is too large"});
    return cases;
}

TEST(TiffReader, BadFilesRaiseTheirTexts)
{
    // A fresh reader for each file, so that nothing left by one failed load can affect the next.
    // Only exceptions derived from Exception are caught; another type would end the test.
    for (const BadCase& c : BadFiles()) {
        SCOPED_TRACE(c.Name);
        TTIFFGraphic reader;
        try {
            Load(reader, c.File);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            if (c.Message) {
                EXPECT_EQ(e.Message(), c.Message);
            }
        }
    }
}

TEST(TiffReader, StripsCutShortByTheEndOfTheFileLeaveTheirRows)
{
    // Two PackBits strips of 8 rows of 16; the second one's 128 bytes run past
    // the end of the file after its first run (which could fill the strip).
    auto build = [](uint32_t Second) {
        TiffBuilder t;
        // In PackBits a control byte n above 128 repeats the next byte 257 - n times, so 0x81,
        // which is 129, gives 128 copies: exactly 8 rows of 16.
        const uint32_t first = t.AddData({0x81, 50}); // 128 bytes of 50
        t.Add(256, 3, {16});
        t.Add(257, 3, {16});
        t.Add(258, 3, {8});
        t.Add(259, 3, {32773});
        t.Add(262, 3, {1});
        t.Add(273, 4, {first, Second});
        t.Add(278, 3, {8});
        // The second count promises 128 bytes, although only two will follow.
        t.Add(279, 4, {2, 128});
        return t.Build();
    };
    // The second strip starts where the file built without it ends.
    auto file = build(uint32_t(build(0).size()));
    file.insert(file.end(), {0x81, 60});
    TTIFFGraphic reader;
    ASSERT_NO_THROW(Load(reader, file));
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(7))[15], 50);
    // The two bytes present would decode to a full strip of 60, but a strip with missing data is
    // not decoded at all, so its rows stay 0 and the load still succeeds.
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(8))[0], 0);
}

TEST(TiffReader, TruncatedFilesGiveTheirErrorOrTheRowsThatArrived)
{
    // These files keep their directory after the image data: a cut inside
    // the 8-byte header is the stream's read error, one that loses any of
    // the directory is an invalid file, and one that keeps it loads with
    // the rows whose data were cut left as they were.
    for (const char* name : {"rgb_lzw", "pal4", "bilevel_g4", "rgb_tiles_lzw"}) {
        const truncated_files::CutCase c{name, 8, "Stream read error", "Invalid TIFF file.", true, false,
                                         truncated_files::Blank::AsMade};
        // The cut bytes go through the same in-memory Load as the hand-made files, so each
        // shortened version is seen as a complete stream that ends early.
        truncated_files::ExpectCutOutcomes<TTIFFGraphic>(c, OracleFile(std::string(name) + ".tif"), 97,
                                                         [](TTIFFGraphic& R, const std::vector<uint8_t>& B) {
                                                             Load(R, B);
                                                         });
    }
}

} // namespace
