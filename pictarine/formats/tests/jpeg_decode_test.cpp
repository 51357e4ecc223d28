// Decoding against djpeg (the same libjpeg-turbo release): every file kind at
// every scale and with each decode setting, byte for byte; the fitted decode,
// its progress reports and abort; damaged and hostile files.
#include "formats/jpeg.h"
#include "jpeg_test_support.h"
#include "testsupport/files.h"
#include "testsupport/paths.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>

using namespace jpeg_test;
using testsupport::Pnm;
using testsupport::ReadPnm;
using testsupport::Utf8Path;

namespace {

const TJPEGScale kScales[] = {TJPEGScale::jsFullSize, TJPEGScale::jsHalf, TJPEGScale::jsQuarter,
                              TJPEGScale::jsEighth};

std::string ScaleSuffix(TJPEGScale s)
{
    return ".s" + std::to_string(1 << static_cast<int>(s)) + ".pnm";
}

// Settings of the class and the djpeg options the oracle variant used.
struct Variant {
    const char* Name;
    void (*Apply)(TJpegPicture&);
};

const Variant kPlain{"plain", [](TJpegPicture& j) { j.PixelFormat = TJPEGPixelFormat::jf24Bit; }};

void Check(const std::string& file, const Variant& v, TJPEGScale scale)
{
    SCOPED_TRACE(file + " " + v.Name + ScaleSuffix(scale));
    TJpegPicture jpeg;
    kPlain.Apply(jpeg);
    v.Apply(jpeg);
    jpeg.LoadFromFile(OracleFile(file + ".jpg"));
    jpeg.SetScale(scale);
    const Pnm expected = ReadPnm(Utf8Path(OracleFile(file + "." + v.Name + ScaleSuffix(scale))));
    // The size is known from the header before decoding.
    EXPECT_EQ(jpeg.Width(), expected.Width);
    EXPECT_EQ(jpeg.Height(), expected.Height);
    TBitmap& bmp = jpeg.Bitmap();
    EXPECT_EQ(CountDifferences(bmp, expected), 0);
}

TEST(JpegDecode, EqualsDjpegAtEveryScale)
{
    for (const char* file : {"base420", "base444", "prog", "restart", "restartb", "imq85", "improg", "cmyk", "grey",
                             "t1x1", "t1x57", "t57x1", "t17x13", "h200prog"})
        for (TJPEGScale s : kScales)
            Check(file, kPlain, s);
}

// Files near the densest coding (one colour over the whole picture) are not
// taken for files too short for their picture.
TEST(JpegDecode, PlainPicturesInEveryCodingEqualDjpeg)
{
    for (const char* file : {"plain_opt", "plain_prog", "plain_greyprog", "plain_arith"})
        Check(file, kPlain, TJPEGScale::jsFullSize);
}

TEST(JpegDecode, SettingsEqualDjpegOptions)
{
    const Variant variants[] = {
        {"colors", [](TJpegPicture& j) { j.PixelFormat = TJPEGPixelFormat::jf8Bit; }},
        {"grayopt", [](TJpegPicture& j) { j.Grayscale = true; }},
        {"fast", [](TJpegPicture& j) { j.Performance = TJPEGPerformance::jpBestSpeed; }},
        {"fastcolors",
         [](TJpegPicture& j) {
             j.Performance = TJPEGPerformance::jpBestSpeed;
             j.PixelFormat = TJPEGPixelFormat::jf8Bit;
         }},
    };
    for (const Variant& v : variants)
        for (TJPEGScale s : kScales)
            Check("base420", v, s);
}

// Progressive display shows the scans one after another, but the final image
// is the file's own, also quantized.
TEST(JpegDecode, ProgressiveDisplayEndsWithTheFullImage)
{
    const Variant display{"plain", [](TJpegPicture& j) { j.ProgressiveDisplay = true; }};
    for (const char* file : {"prog", "improg", "base420"})
        for (TJPEGScale s : kScales)
            Check(file, display, s);
    const Variant displayColors{"colors", [](TJpegPicture& j) {
                                    j.ProgressiveDisplay = true;
                                    j.PixelFormat = TJPEGPixelFormat::jf8Bit;
                                }};
    Check("base420", displayColors, TJPEGScale::jsFullSize);
}

// Ink (CMYK) files follow the grey and 8-bit settings as other files do,
// though the library can do neither for them: grey output takes the library's
// own ramp of 236 levels (as a greyscale decode of another file shows it),
// each pixel the level nearest the luminance of djpeg's colour; 8-bit colour
// is dithered into at most 236 colours and stays close to djpeg's colour
// over every 8 x 8 block.
TEST(JpegDecode, InkFilesFollowTheGreyAndEightBitSettings)
{
    TJpegPicture grey;
    grey.Grayscale = true;
    grey.LoadFromFile(OracleFile("base420.jpg"));
    const std::vector<RGBQUAD> ramp = grey.Bitmap().ColorTable();
    ASSERT_EQ(ramp.size(), 236u);

    const Variant variants[] = {
        {"grey", [](TJpegPicture& j) { j.Grayscale = true; }},
        {"8 bits", [](TJpegPicture& j) { j.PixelFormat = TJPEGPixelFormat::jf8Bit; }},
        {"grey at 8 bits",
         [](TJpegPicture& j) {
             j.Grayscale = true;
             j.PixelFormat = TJPEGPixelFormat::jf8Bit;
         }},
        {"8 bits, fast, shown progressively",
         [](TJpegPicture& j) {
             j.PixelFormat = TJPEGPixelFormat::jf8Bit;
             j.Performance = TJPEGPerformance::jpBestSpeed;
             j.ProgressiveDisplay = true;
         }},
    };
    for (const char* file : {"cmyk", "cmykprog"}) {
        for (const Variant& v : variants) {
            for (TJPEGScale s : kScales) {
                SCOPED_TRACE(std::string(file) + " " + v.Name + ScaleSuffix(s));
                const bool wantGrey = std::string(v.Name).find("grey") != std::string::npos;
                TJpegPicture jpeg;
                kPlain.Apply(jpeg);
                v.Apply(jpeg);
                jpeg.LoadFromFile(OracleFile(std::string(file) + ".jpg"));
                jpeg.SetScale(s);
                const Pnm colour = ReadPnm(Utf8Path(OracleFile(std::string(file) + ".plain" + ScaleSuffix(s))));
                TBitmap& bmp = jpeg.Bitmap();
                ASSERT_EQ(bmp.PixelFormat(), pf8bit);
                ASSERT_EQ(bmp.Width(), colour.Width);
                ASSERT_EQ(bmp.Height(), colour.Height);
                if (wantGrey) {
                    EXPECT_EQ(bmp.ColorTable().size(), ramp.size());
                    for (size_t i = 0; i < ramp.size() && i < bmp.ColorTable().size(); ++i)
                        EXPECT_EQ(bmp.ColorTable()[i].rgbRed, ramp[i].rgbRed) << i;
                    int worst = 0;
                    for (int32_t y = 0; y < colour.Height; ++y)
                        for (int32_t x = 0; x < colour.Width; ++x) {
                            uint8_t rgb[3];
                            BitmapRGB(bmp, x, y, rgb);
                            const double luminance =
                                0.299 * colour.At(x, y, 0) + 0.587 * colour.At(x, y, 1) + 0.114 * colour.At(x, y, 2);
                            EXPECT_TRUE(rgb[0] == rgb[1] && rgb[1] == rgb[2]);
                            worst = std::max(worst, int(std::ceil(std::abs(rgb[0] - luminance))));
                        }
                    EXPECT_LE(worst, 2);
                    continue;
                }
                EXPECT_LE(bmp.ColorTable().size(), 236u);
                double worst = 0;
                for (int32_t by = 0; by + 8 <= colour.Height; by += 8)
                    for (int32_t bx = 0; bx + 8 <= colour.Width; bx += 8)
                        for (int c = 0; c < 3; ++c) {
                            double ours = 0, theirs = 0;
                            for (int32_t y = by; y < by + 8; ++y)
                                for (int32_t x = bx; x < bx + 8; ++x) {
                                    uint8_t rgb[3];
                                    BitmapRGB(bmp, x, y, rgb);
                                    ours += rgb[c];
                                    theirs += colour.At(x, y, c);
                                }
                            worst = std::max(worst, std::abs(ours - theirs) / 64);
                        }
                EXPECT_LE(worst, 6.0);
            }
        }
    }
}

#ifdef _WIN32
// A palette given by the caller becomes the library's colour map in 8-bit
// mode, and the bitmap's colour table.
// The 64-colour map of the oracles as a palette handle (the picture owns it).
HPALETTE MapPalette(const Pnm& map)
{
    const int count = map.Width * map.Height;
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i)
        log->palPalEntry[i] = PALETTEENTRY{map.Px[3 * i], map.Px[3 * i + 1], map.Px[3 * i + 2], 0};
    return CreatePalette(log);
}

// An ink file at 8 bits is dithered into the caller's palette, which becomes
// the bitmap's colour table.
TEST(JpegDecode, InkFileIntoTheCallersPalette)
{
    const Pnm map = ReadPnm(Utf8Path(OracleFile("map.ppm")));
    const Pnm colour = ReadPnm(Utf8Path(OracleFile("cmyk.plain.s1.pnm")));
    TJpegPicture jpeg;
    jpeg.PixelFormat = TJPEGPixelFormat::jf8Bit;
    jpeg.SetPalette(MapPalette(map));
    jpeg.LoadFromFile(OracleFile("cmyk.jpg"));
    TBitmap& bmp = jpeg.Bitmap();
    ASSERT_EQ(bmp.PixelFormat(), pf8bit);
    ASSERT_EQ(bmp.ColorTable().size(), static_cast<size_t>(map.Width * map.Height));
    for (size_t i = 0; i < bmp.ColorTable().size(); ++i)
        EXPECT_EQ(bmp.ColorTable()[i].rgbRed, map.Px[3 * i]) << i;
    double total = 0;
    for (int32_t y = 0; y < colour.Height; ++y)
        for (int32_t x = 0; x < colour.Width; ++x) {
            uint8_t rgb[3];
            BitmapRGB(bmp, x, y, rgb);
            for (int c = 0; c < 3; ++c)
                total += rgb[c] - colour.At(x, y, c);
        }
    // Dithering keeps the picture's mean colour.
    EXPECT_LE(std::abs(total) / (3.0 * colour.Width * colour.Height), 2.0);
}

TEST(JpegDecode, CallerPaletteEqualsDjpegMap)
{
    const Pnm map = ReadPnm(Utf8Path(OracleFile("map.ppm")));
    const int count = map.Width * map.Height;
    for (TJPEGScale s : kScales) {
        SCOPED_TRACE(ScaleSuffix(s));
        TJpegPicture jpeg;
        jpeg.PixelFormat = TJPEGPixelFormat::jf8Bit;
        jpeg.SetPalette(MapPalette(map)); // owned by the picture
        jpeg.LoadFromFile(OracleFile("base420.jpg"));
        jpeg.SetScale(s);
        TBitmap& bmp = jpeg.Bitmap();
        ASSERT_EQ(bmp.PixelFormat(), pf8bit);
        ASSERT_EQ(bmp.ColorTable().size(), static_cast<size_t>(count));
        EXPECT_EQ(CountDifferences(bmp, ReadPnm(Utf8Path(OracleFile("base420.map" + ScaleSuffix(s))))), 0);
    }
}
#endif

TEST(JpegDecode, HeaderFacts)
{
    struct Case {
        const char* File;
        int32_t W, H;
        bool Progressive, Grey;
    };
    for (const Case& c : {Case{"base420", 173, 97, false, false}, Case{"prog", 173, 97, true, false},
                          Case{"improg", 173, 97, true, false}, Case{"grey", 173, 97, false, true},
                          Case{"t57x1", 57, 1, false, false}}) {
        SCOPED_TRACE(c.File);
        TJpegPicture jpeg;
        jpeg.ProgressiveEncoding = !c.Progressive;
        jpeg.LoadFromFile(OracleFile(std::string(c.File) + ".jpg"));
        EXPECT_FALSE(jpeg.HasDecodedBitmap());
        EXPECT_EQ(jpeg.Width(), c.W);
        EXPECT_EQ(jpeg.Height(), c.H);
        EXPECT_EQ(jpeg.ProgressiveEncoding, c.Progressive);
        EXPECT_EQ(jpeg.Data().Grayscale, c.Grey);
        EXPECT_FALSE(jpeg.Empty());
        // One eighth, rounded up.
        jpeg.SetScale(TJPEGScale::jsEighth);
        EXPECT_EQ(jpeg.Width(), (c.W + 7) / 8);
        EXPECT_EQ(jpeg.Height(), (c.H + 7) / 8);
        EXPECT_FALSE(jpeg.HasDecodedBitmap());
    }
}

// ---- the fitted decode

// The exact area average of an oracle image, to compare the target with.
double AreaAverage(const Pnm& src, int32_t tw, int32_t th, int32_t tx, int32_t ty, int c)
{
    const double rx = double(src.Width) / tw, ry = double(src.Height) / th;
    double sum = 0, area = 0;
    for (int32_t y = int32_t(ty * ry); y < src.Height && y < (ty + 1) * ry; ++y) {
        const double cy = std::min<double>(y + 1, (ty + 1) * ry) - std::max<double>(y, ty * ry);
        for (int32_t x = int32_t(tx * rx); x < src.Width && x < (tx + 1) * rx; ++x) {
            const double cx = std::min<double>(x + 1, (tx + 1) * rx) - std::max<double>(x, tx * rx);
            sum += cx * cy * src.At(x, y, c);
            area += cx * cy;
        }
    }
    return sum / area;
}

TEST(JpegFittedDecode, DecodesAtTheSmallestCoveringEighthAndTargetHoldsItsAreaAverage)
{
    // 640 x 480 into each box: the fitted size, and the fewest eighths whose
    // decode still covers it (djpeg -scale k/8 makes the oracle).
    struct Case {
        int32_t MaxW, MaxH, W, H, Eighths;
    };
    for (const Case& c : {Case{160, 160, 160, 120, 2}, Case{1000, 100, 133, 100, 2}, Case{333, 333, 333, 250, 5},
                          Case{633, 475, 633, 475, 8}, Case{79, 59, 78, 59, 1}, Case{81, 500, 81, 60, 2}}) {
        SCOPED_TRACE(testing::Message() << "box " << c.MaxW << "x" << c.MaxH);
        const Pnm decoded = ReadPnm(Utf8Path(OracleFile(c.Eighths == 8 ? std::string("big.plain.s1.pnm")
                                                              : "big.plain.e" + std::to_string(c.Eighths) + ".pnm")));
        TBitmap target;
        TJpegPicture jpeg;
        jpeg.TargetBitmap = &target;
        jpeg.MaxWidth = c.MaxW;
        jpeg.MaxHeight = c.MaxH;
        jpeg.BackgroundColor = 0x00FF00FF;
        jpeg.LoadFromFile(OracleFile("big.jpg"));
        EXPECT_EQ(jpeg.Width(), 640); // the header's size until the decode
        jpeg.DIBNeeded();
        ASSERT_EQ(target.Width(), c.W);
        ASSERT_EQ(target.Height(), c.H);
        ASSERT_EQ(target.PixelFormat(), pf24bit);
        // The own bitmap holds the reduced decode, never more.
        ASSERT_EQ(jpeg.Bitmap().Width(), decoded.Width);
        ASSERT_EQ(jpeg.Bitmap().Height(), decoded.Height);
        EXPECT_EQ(CountDifferences(jpeg.Bitmap(), decoded), 0);
        int worst = 0;
        for (int32_t y = 0; y < c.H; ++y)
            for (int32_t x = 0; x < c.W; ++x) {
                uint8_t rgb[3];
                BitmapRGB(target, x, y, rgb);
                for (int ch = 0; ch < 3; ++ch)
                    worst = std::max(worst,
                                     std::abs(rgb[ch] - int(std::floor(AreaAverage(decoded, c.W, c.H, x, y, ch) + 1e-9))));
            }
        EXPECT_LE(worst, 1);
    }
}

// A scale asked for is the largest the fitted decode uses; a box it already
// fits keeps it.
TEST(JpegFittedDecode, AskedScaleIsTheLargest)
{
    struct Case {
        TJPEGScale Scale;
        int32_t MaxW, MaxH;
        const char* Oracle;
        int32_t W, H;
    };
    for (const Case& c : {Case{TJPEGScale::jsHalf, 1000, 1000, "big.plain.s2.pnm", 320, 240},
                          Case{TJPEGScale::jsHalf, 100, 100, "big.plain.e2.pnm", 100, 75},
                          Case{TJPEGScale::jsQuarter, 150, 150, "big.plain.s4.pnm", 150, 113},
                          Case{TJPEGScale::jsEighth, 10, 10, "big.plain.s8.pnm", 10, 7}}) {
        SCOPED_TRACE(c.Oracle);
        const Pnm decoded = ReadPnm(Utf8Path(OracleFile(c.Oracle)));
        TBitmap target;
        TJpegPicture jpeg;
        jpeg.SetScale(c.Scale);
        jpeg.TargetBitmap = &target;
        jpeg.MaxWidth = c.MaxW;
        jpeg.MaxHeight = c.MaxH;
        jpeg.LoadFromFile(OracleFile("big.jpg"));
        jpeg.DIBNeeded();
        EXPECT_EQ(target.Width(), c.W);
        EXPECT_EQ(target.Height(), c.H);
        EXPECT_EQ(CountDifferences(jpeg.Bitmap(), decoded), 0);
    }
}

TEST(JpegFittedDecode, BoxAtLeastTheImageCopiesRows)
{
    for (const char* file : {"base420", "grey", "cmyk", "t1x57"}) {
        SCOPED_TRACE(file);
        TBitmap target;
        TJpegPicture jpeg;
        jpeg.TargetBitmap = &target;
        jpeg.LoadFromFile(OracleFile(std::string(file) + ".jpg"));
        jpeg.MaxWidth = jpeg.Width();
        jpeg.MaxHeight = jpeg.Height();
        jpeg.DIBNeeded();
        EXPECT_EQ(CountDifferences(target, ReadPnm(Utf8Path(OracleFile(std::string(file) + ".plain.s1.pnm")))), 0);
    }
}

// A one-pixel-wide image into a smaller box keeps its width of one and is
// averaged down the other way, never written past the target.
TEST(JpegFittedDecode, OneSideShrink)
{
    // 57 rows into 10: two eighths (15 rows) still cover them.
    const Pnm decoded = ReadPnm(Utf8Path(OracleFile("t1x57.plain.e2.pnm")));
    ASSERT_EQ(decoded.Height, 15);
    TBitmap target;
    TJpegPicture jpeg;
    jpeg.TargetBitmap = &target;
    jpeg.MaxWidth = 10;
    jpeg.MaxHeight = 10;
    jpeg.LoadFromFile(OracleFile("t1x57.jpg"));
    jpeg.DIBNeeded();
    ASSERT_EQ(target.Width(), 1);
    ASSERT_EQ(target.Height(), 10);
    EXPECT_EQ(CountDifferences(jpeg.Bitmap(), decoded), 0);
    for (int32_t y = 0; y < 10; ++y) {
        uint8_t rgb[3];
        BitmapRGB(target, 0, y, rgb);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(rgb[ch], AreaAverage(decoded, 1, 10, 0, y, ch), 1.0) << y;
    }
}

TEST(JpegFittedDecode, BoxSideOfZeroRaises)
{
    TBitmap target;
    TJpegPicture jpeg;
    jpeg.TargetBitmap = &target;
    jpeg.MaxWidth = 0;
    jpeg.MaxHeight = 100;
    jpeg.LoadFromFile(OracleFile("base420.jpg"));
    EXPECT_THROW(jpeg.DIBNeeded(), EDivByZero);
}

struct Report {
    int32_t Percent;
    TRect R;
};

// The reports expected for a decode of Height rows: each change of
// rows * 100 div height, with the rows since the last report.
std::vector<Report> ExpectedReports(int32_t Height, int32_t Width)
{
    std::vector<Report> out;
    int32_t lastPercent = 0, lastRow = 0;
    for (int32_t rows = 1; rows <= Height; ++rows) {
        const int32_t p = rows * 100 / Height;
        if (p != lastPercent) {
            out.push_back({p, Rect(0, lastRow, Width, rows - 1)});
            lastPercent = p;
            lastRow = rows - 1;
        }
    }
    return out;
}

TEST(JpegFittedDecode, ProgressReportsByRows)
{
    for (const char* file : {"h1", "h50", "h200", "h200prog"}) {
        for (bool display : {false, true}) {
            SCOPED_TRACE(testing::Message() << file << (display ? " progressive display" : ""));
            TBitmap target;
            TJpegPicture jpeg;
            jpeg.ProgressiveDisplay = display;
            jpeg.TargetBitmap = &target;
            jpeg.MaxWidth = 1000;
            jpeg.MaxHeight = 1000;
            std::vector<Report> seen;
            jpeg.OnProgress = [&](TObject* sender, int32_t percent, const TRect& r) {
                EXPECT_EQ(sender, &jpeg.Bitmap());
                seen.push_back({percent, r});
                return true;
            };
            jpeg.LoadFromFile(OracleFile(std::string(file) + ".jpg"));
            jpeg.DIBNeeded();
            const std::vector<Report> expected = ExpectedReports(jpeg.Height(), jpeg.Width());
            ASSERT_EQ(seen.size(), expected.size());
            for (size_t i = 0; i < seen.size(); ++i) {
                EXPECT_EQ(seen[i].Percent, expected[i].Percent) << i;
                EXPECT_EQ(seen[i].R, expected[i].R) << i;
            }
            EXPECT_FALSE(jpeg.Aborted());
        }
    }
    // 50 rows: the first report says 2, the last 100.
    const std::vector<Report> fifty = ExpectedReports(50, 16);
    EXPECT_EQ(fifty.front().Percent, 2);
    EXPECT_EQ(fifty.back().Percent, 100);
}

TEST(JpegFittedDecode, NoReportsWithoutATarget)
{
    TJpegPicture jpeg;
    int calls = 0;
    jpeg.OnProgress = [&](TObject*, int32_t, const TRect&) { return ++calls, true; };
    jpeg.LoadFromFile(OracleFile("h50.jpg"));
    jpeg.DIBNeeded();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(jpeg.Bitmap().Height(), 50);
}

TEST(JpegFittedDecode, AbortOnTheFirstReportKeepsTheBackground)
{
    TBitmap target;
    TJpegPicture jpeg;
    jpeg.TargetBitmap = &target;
    jpeg.MaxWidth = 100;
    jpeg.MaxHeight = 100;
    jpeg.BackgroundColor = 0x00123456;
    int calls = 0;
    jpeg.OnProgress = [&](TObject*, int32_t, const TRect&) { return ++calls, false; };
    jpeg.LoadFromFile(OracleFile("h50.jpg"));
    jpeg.DIBNeeded();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(jpeg.Aborted());
    ASSERT_EQ(target.Height(), 50);
    // Row 0 was emitted before the first report (2 percent); the rest is background.
    for (int32_t y = 1; y < 50; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            uint8_t rgb[3];
            BitmapRGB(target, x, y, rgb);
            ASSERT_EQ(rgb[0], 0x56);
            ASSERT_EQ(rgb[1], 0x34);
            ASSERT_EQ(rgb[2], 0x12);
        }
    // The decoded bitmap stays, and asking again does not decode again.
    EXPECT_TRUE(jpeg.HasDecodedBitmap());
    jpeg.DIBNeeded();
    EXPECT_EQ(calls, 1);
}

// ---- damaged and hostile input

TEST(JpegDamaged, DecodesLikeDjpeg)
{
    for (const char* file : {"truncated", "corrupt"})
        for (TJPEGScale s : kScales)
            Check(file, kPlain, s);
}

int ErrorCodeOf(const std::vector<uint8_t>& bytes, bool decode)
{
    TMemoryStream stream;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    TJpegPicture jpeg;
    try {
        jpeg.LoadFromStream(stream);
        if (decode)
            jpeg.DIBNeeded();
    } catch (const EJPEG& e) {
        char text[64];
        std::snprintf(text, sizeof text, "JPEG error #%d", e.Code());
        EXPECT_EQ(e.Message(), text);
        return e.Code();
    }
    return -1;
}

TEST(JpegDamaged, LibraryErrorsRaiseEJPEG)
{
    const std::vector<uint8_t> good = testsupport::ReadFile(Utf8Path(OracleFile("base420.jpg")));
    EXPECT_EQ(ErrorCodeOf({'B', 'M', 0, 0, 0, 0}, false), JERR_NO_SOI);
    // An empty file loads as empty data; decoding it finds no image.
    EXPECT_EQ(ErrorCodeOf({}, false), -1);
    EXPECT_EQ(ErrorCodeOf({}, true), JERR_NO_SOI);
    // Cut inside the header: the frame header is never complete.
    for (size_t cut : {size_t(2), size_t(20), size_t(100), size_t(160)}) {
        SCOPED_TRACE(cut);
        EXPECT_NE(ErrorCodeOf(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)), false), -1);
    }
}

// Where is the SOF0 frame header's height and width?
size_t FrameHeaderSize(const std::vector<uint8_t>& bytes)
{
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
            return i + 5; // marker, length (2), precision (1)
    return 0;
}

TEST(JpegDamaged, HugeClaimedSizeIsRefusedBeforeAllocating)
{
    std::vector<uint8_t> bytes = testsupport::ReadFile(Utf8Path(OracleFile("t1x1.jpg")));
    const size_t at = FrameHeaderSize(bytes);
    ASSERT_NE(at, 0u);
    bytes[at] = 0xFF; // height 65500
    bytes[at + 1] = 0xDC;
    bytes[at + 2] = 0xFF; // width 65500
    bytes[at + 3] = 0xDC;
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    TJpegPicture jpeg;
    jpeg.LoadFromStream(stream);
    EXPECT_EQ(jpeg.Width(), 65500);
    EXPECT_THROW(jpeg.DIBNeeded(), EInvalidGraphic);
    // At one eighth the bitmap would be small enough, but the few bytes left
    // cannot fill the picture: the file ends before its image.
    jpeg.SetScale(TJPEGScale::jsEighth);
    try {
        jpeg.DIBNeeded();
        ADD_FAILURE() << "decoded";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Code(), JWRN_JPEG_EOF);
    }
    EXPECT_FALSE(jpeg.HasDecodedBitmap());
}

} // namespace

TEST(JpegDecode, DecodeStepsCanStopAReducedScaleDecode)
{
    for (const char* file : {"big", "prog"}) {
        SCOPED_TRACE(file);
        // Left to run, the steps climb to the end and change nothing.
        TJpegPicture whole;
        whole.SetScale(TJPEGScale::jsEighth);
        std::vector<int32_t> steps;
        whole.OnDecodeStep = [&](int32_t Percent) { return steps.push_back(Percent), true; };
        whole.LoadFromFile(OracleFile(std::string(file) + ".jpg"));
        whole.DIBNeeded();
        EXPECT_FALSE(whole.Aborted());
        ASSERT_GT(steps.size(), 2u);
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
        EXPECT_GE(steps.back(), 90);
        const Pnm decoded = ReadPnm(Utf8Path(OracleFile(std::string(file) + ".plain.s8.pnm")));
        EXPECT_EQ(CountDifferences(whole.Bitmap(), decoded), 0);

        // A false answer ends the decode at that step.
        TJpegPicture stopped;
        stopped.SetScale(TJPEGScale::jsEighth);
        int calls = 0;
        stopped.OnDecodeStep = [&](int32_t) { return ++calls < 2; };
        stopped.LoadFromFile(OracleFile(std::string(file) + ".jpg"));
        stopped.DIBNeeded();
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(stopped.Aborted());
        EXPECT_TRUE(stopped.HasDecodedBitmap());
    }
}
