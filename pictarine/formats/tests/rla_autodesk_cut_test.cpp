// The RLA, Autodesk and CUT readers on files built byte by byte from the
// formats' rules (no tool here writes them), with the pixels they must give.
#include "formats/autodesk_reader.h"
#include "formats/cut_reader.h"
#include "formats/rla_reader.h"

#include "old_readers_support.h"
#include "truncated_files.h"
#include "testsupport/files.h"
#include "testsupport/paths.h"
#include "testsupport/scratch.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace old_readers;
using reader_test::BitmapBgr;
using Bytes = std::vector<uint8_t>;

namespace {

template <class Reader> void ExpectError(const Bytes& File, const char* Message)
{
    Reader reader;
    ExpectLoadError(reader, File, Message);
}

// ---------------------------------------------------------------- RLA

// An RLA file: the 740-byte header, the row offsets, then per row the
// channels as given (each a list of run-length bytes).
Bytes Rla(int Left, int Right, int Bottom, int Top, int Channels, int Mattes, const std::vector<std::vector<Bytes>>& Rows)
{
    Bytes f(740, 0);
    auto put = [&](size_t At, int V) {
        f[At] = uint8_t(V >> 8);
        f[At + 1] = uint8_t(V);
    };
    put(8, Left), put(10, Right), put(12, Bottom), put(14, Top), put(20, Channels), put(22, Mattes);
    const size_t table = f.size();
    f.resize(table + 4 * Rows.size());
    for (size_t y = 0; y < Rows.size(); ++y) {
        const auto at = uint32_t(f.size());
        for (int k = 0; k < 4; ++k)
            f[table + 4 * y + size_t(k)] = uint8_t(at >> (24 - 8 * k));
        for (const Bytes& channel : Rows[y]) {
            Put16BE(f, uint16_t(channel.size()));
            f.insert(f.end(), channel.begin(), channel.end());
        }
    }
    return f;
}

TEST(RlaReader, BottomUpRowsAndRuns)
{
    // 3 x 2, bottom 0 below top 1: the file's first row is the bitmap's last.
    // 02 41: three 41s; FD 41 42 43: the three bytes.
    const auto file = Rla(0, 2, 0, 1, 3, 0,
                          {{{0x02, 10}, {0xFD, 20, 21, 22}, {0x02, 30}}, {{0x02, 1}, {0x02, 2}, {0x02, 3}}});
    TRLAGraphic reader;
    LoadBytes(reader, file);
    ASSERT_EQ(reader.PixelFormat(), pf24bit);
    ASSERT_EQ(reader.Width(), 3);
    ASSERT_EQ(reader.Height(), 2);
    EXPECT_EQ(BitmapBgr(reader), (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 30, 20, 10, 30, 21, 10, 30, 22, 10}));
}

TEST(RlaReader, BottomAboveTopIsReadTopDownAndTheMatteIsAlpha)
{
    const auto file = Rla(5, 6, 1, 0, 3, 1,
                          {{{0x01, 10}, {0x01, 20}, {0x01, 30}, {0xFE, 7, 8}}, {{0x01, 1}, {0x01, 2}, {0x01, 3}, {0x01, 9}}});
    TRLAGraphic reader;
    LoadBytes(reader, file);
    ASSERT_EQ(reader.PixelFormat(), pf32bit);
    const auto* row0 = static_cast<const uint8_t*>(reader.ScanLine(0));
    const auto* row1 = static_cast<const uint8_t*>(reader.ScanLine(1));
    EXPECT_EQ(Bytes(row0, row0 + 8), (Bytes{30, 20, 10, 7, 30, 20, 10, 8}));
    EXPECT_EQ(Bytes(row1, row1 + 4), (Bytes{3, 2, 1, 9}));
}

TEST(RlaReader, AnOverlongChannelDoesNotShiftTheNextOnes)
{
    // Width 2: the buffer holds 4 bytes; the red channel stores 6.
    const auto file = Rla(0, 1, 0, 0, 3, 0, {{{0xFE, 10, 11, 0x7F, 0, 0x00, 0}, {0x01, 20}, {0x01, 30}}});
    TRLAGraphic reader;
    LoadBytes(reader, file);
    EXPECT_EQ(BitmapBgr(reader), (Bytes{30, 20, 10, 30, 20, 11}));
}

TEST(RlaReader, ProgressAndBadFiles)
{
    std::vector<std::vector<Bytes>> rows(100, {{0x00, 1}, {0x00, 2}, {0x00, 3}});
    TRLAGraphic reader;
    std::vector<TRect> rects;
    reader.OnProgress = [&](TObject*, int32_t, const TRect& r) {
        rects.push_back(r);
        return rects.size() < 2;
    };
    LoadBytes(reader, Rla(0, 0, 0, 99, 3, 0, rows));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].Bottom, 1);
    EXPECT_EQ(rects[1].Top, 1);
    EXPECT_TRUE(reader.Aborted);

    ExpectError<TRLAGraphic>(Rla(0, 0, 0, 0, 1, 0, {{{0x00, 1}}}), "RLA: image must be RGB(A).");
    ExpectError<TRLAGraphic>(Rla(0, 0, 0, 0, 5, 0, {{{0x00, 1}}}), "RLA: image must be RGB(A).");
    ExpectError<TRLAGraphic>(Rla(5, 2, 0, 0, 3, 0, {{{0x00, 1}}}), "RLA: image must be RGB(A).");
    auto cut = Rla(0, 0, 0, 0, 3, 0, {{{0x00, 1}, {0x00, 2}, {0x00, 3}}});
    cut.resize(cut.size() - 3);
    ExpectError<TRLAGraphic>(cut, "Stream read error");
    ExpectError<TRLAGraphic>(Bytes(100, 0), "Stream read error");
}

// ---------------------------------------------------------------- Autodesk

Bytes Autodesk(int W, int H, const Bytes& Palette, const Bytes& Pixels)
{
    Bytes f(32, 0);
    f[0] = 0x19, f[1] = 0x91, f[2] = uint8_t(W), f[4] = uint8_t(H);
    Bytes pal = Palette;
    pal.resize(768, 0);
    f.insert(f.end(), pal.begin(), pal.end());
    f.insert(f.end(), Pixels.begin(), Pixels.end());
    return f;
}

TEST(AutodeskReader, PaletteValuesAreTimesFourAndRowsTopFirst)
{
    TAutodeskGraphic reader;
    int reports = 0;
    reader.OnProgress = [&](TObject*, int32_t, const TRect&) { return ++reports > 0; };
    LoadBytes(reader, Autodesk(2, 2, {0, 0, 0, 63, 1, 32}, {0, 1, 1, 0}));
    ASSERT_EQ(reader.PixelFormat(), pf8bit);
    EXPECT_EQ(BitmapBgr(reader), (Bytes{0, 0, 0, 128, 4, 252, 128, 4, 252, 0, 0, 0}));
    EXPECT_EQ(reports, 1); // 50 % at the second row
}

TEST(AutodeskReader, BadFiles)
{
    auto wrongId = Autodesk(1, 1, {}, {0});
    wrongId[1] = 0x92;
    ExpectError<TAutodeskGraphic>(wrongId, "Cannot load image. Only old style Autodesk images are supported.");
    ExpectError<TAutodeskGraphic>(Autodesk(0, 1, {}, {}), "Cannot load image. Only old style Autodesk images are supported.");
    ExpectError<TAutodeskGraphic>(Autodesk(4, 4, {}, {1, 2, 3}), "Stream read error");
}

// ---------------------------------------------------------------- CUT

// A CUT file: the size, the reserved word and the rows as given.
Bytes Cut(int W, int H, const std::vector<Bytes>& Rows)
{
    Bytes f;
    Put16LE(f, uint16_t(W));
    Put16LE(f, uint16_t(H));
    Put16LE(f, 0);
    for (const Bytes& r : Rows) {
        Put16LE(f, uint16_t(r.size()));
        f.insert(f.end(), r.begin(), r.end());
    }
    return f;
}

// A Dr. Halo palette of Count entries, entry i = (i, 2 i, 3 i) stored in the
// low bytes of 16-bit values, moving to the next block before offset 506.
Bytes HaloPalette(int Count)
{
    Bytes f(512, 0);
    f[12] = uint8_t(Count - 1);
    size_t at = 40;
    for (int i = 0; i < Count; ++i, at += 6) {
        if (at % 512 > 506) {
            at = (at / 512 + 1) * 512;
            f.resize(at + 512, 0);
        }
        for (int k = 0; k < 3; ++k) {
            f[at + 2 * size_t(k)] = uint8_t(i * (k + 1));
            f[at + 2 * size_t(k) + 1] = 0xEE; // the high byte is not used
        }
    }
    return f;
}

std::string WriteTemp(const std::string& Name, const Bytes& B)
{
    const std::string path = testsupport::ScratchPath(Name);
    testsupport::WriteFile(testsupport::Utf8Path(path), B);
    return path;
}

TEST(CutReader, RunsAndCopiesRowByRow)
{
    // 83 41: three 41s; 02 42 43: the two bytes; 00 ends the row.
    const auto file = Cut(5, 2, {{0x83, 0x41, 0x02, 0x42, 0x43, 0x00}, {0x85, 0x07, 0x00}});
    TCUTGraphic reader;
    LoadBytes(reader, file); // from a bare stream: grey
    const auto* row0 = static_cast<const uint8_t*>(reader.ScanLine(0));
    const auto* row1 = static_cast<const uint8_t*>(reader.ScanLine(1));
    EXPECT_EQ(Bytes(row0, row0 + 5), (Bytes{0x41, 0x41, 0x41, 0x42, 0x43}));
    EXPECT_EQ(Bytes(row1, row1 + 5), (Bytes{7, 7, 7, 7, 7}));
    EXPECT_EQ(BitmapBgr(reader)[0], 0x41);
}

TEST(CutReader, CompanionPaletteGivesTheColours)
{
    const auto image = Cut(3, 1, {{0x03, 1, 15, 199, 0x00}});
    for (int count : {16, 200}) {
        SCOPED_TRACE(count);
        const std::string name = "cut_pal" + std::to_string(count);
        const std::string path = WriteTemp(name + ".cut", image);
        WriteTemp(name + ".pal", HaloPalette(count));
        TCUTGraphic reader;
        reader.LoadFromFile(path);
        EXPECT_EQ(reader.PaletteFileName, testsupport::ScratchPath(name + ".pal"));
        const auto bgr = BitmapBgr(reader);
        EXPECT_EQ(Bytes(bgr.begin(), bgr.begin() + 6), (Bytes{3, 2, 1, 45, 30, 15}));
        // Entry 199 lies in a later block; with 16 entries it stays grey.
        const uint8_t v = 199;
        EXPECT_EQ(Bytes(bgr.begin() + 6, bgr.end()),
                  count == 200 ? (Bytes{uint8_t(3 * v), uint8_t(2 * v), v}) : (Bytes{v, v, v}));
    }
    // Without a palette file: grey; a short palette file: the rest grey.
    const std::string lone = WriteTemp("cut_lone.cut", image);
    std::remove(testsupport::ScratchPath("cut_lone.pal").c_str());
    TCUTGraphic grey;
    grey.LoadFromFile(lone);
    EXPECT_EQ(BitmapBgr(grey), (Bytes{1, 1, 1, 15, 15, 15, 199, 199, 199}));
    auto shortPal = HaloPalette(200);
    shortPal.resize(100);
    const std::string cut = WriteTemp("cut_short.cut", image);
    WriteTemp("cut_short.pal", shortPal);
    TCUTGraphic partial;
    partial.LoadFromFile(cut);
    EXPECT_EQ(BitmapBgr(partial), (Bytes{3, 2, 1, 15, 15, 15, 199, 199, 199}));
}

TEST(CutReader, ShortDataAndBadFiles)
{
    // The data end inside the second row (its copy of 2 bytes has one):
    // the rest keeps colour 0.
    auto file = Cut(3, 3, {{0x83, 9, 0x00}});
    file.insert(file.end(), {2, 0, 0x02, 5});
    TCUTGraphic reader;
    std::vector<int32_t> percents;
    reader.OnProgress = [&](TObject*, int32_t p, const TRect&) {
        percents.push_back(p);
        return true;
    };
    ASSERT_NO_THROW(LoadBytes(reader, file));
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(0))[2], 9);
    EXPECT_EQ(static_cast<const uint8_t*>(reader.ScanLine(2))[0], 0);
    EXPECT_EQ(percents, (std::vector<int32_t>{33, 66}));
    ExpectError<TCUTGraphic>(Cut(0, 3, {}), "Not a valid cut file.");
    ExpectError<TCUTGraphic>(Bytes{1, 0, 1}, "Stream read error");
    // Rows the data cannot reach: three rows need three lengths at least.
    ExpectError<TCUTGraphic>(Cut(3, 3, {{0x83, 9, 0x00}}), "Stream read error");
    // Runs of at most 127 bytes in 2: one row of 300 needs 3 runs.
    ExpectError<TCUTGraphic>(Cut(300, 1, {{0xFF, 1, 0xFF, 2}}), "Stream read error");
}

} // namespace

// ---------------------------------------------------------------- all readers

#include "formats/gif_reader.h"
#include "formats/pcd_reader.h"
#include "formats/pcx_reader.h"
#include "formats/ppm_reader.h"
#include "formats/psd_reader.h"
#include "formats/sgi_reader.h"
#include "formats/targa_reader.h"

namespace {

using truncated_files::Blank;
using truncated_files::CutCase;

const char* const kReadError = "Stream read error";

template <class Reader> void ExpectCuts(const std::vector<CutCase>& Cases)
{
    for (const CutCase& c : Cases)
        truncated_files::ExpectCutOutcomes<Reader>(c, Oracle(c.File), 61,
                                                   [](Reader& R, const Bytes& B) { LoadBytes(R, B); });
}

TEST(AllReaders, TruncatedFilesGiveTheirErrorOrTheRowsThatArrived)
{
    // Targa: the 18-byte header, the image ID and the colour map first; a
    // header or ID or map cut short is the stream's read error. Run-length
    // data that end early leave the remaining rows as a new bitmap has them;
    // uncompressed rows cut short are an invalid image.
    ExpectCuts<TTargaGraphic>({
        {"tga_rgb_rle.tga", 18 + 3, kReadError, "Targa: invalid image", true, true, Blank::AsMade},
        {"tga_16_rle_topdown.tga", 18, kReadError, "Targa: invalid image", true, false, Blank::AsMade},
        {"tga_cmap_raw.tga", 18 + 5 + 14 * 3, kReadError, "Targa: invalid image", false},
    });
    // PCX: the 128-byte header; data that could not fill the lines are the
    // read error, run-length data that end early leave their lines zero (a
    // 256-colour file cut before its palette is shown in grey: its indices
    // are still the picture's).
    ExpectCuts<TPCXGraphic>({
        {"pcx_planes4.pcx", 128, kReadError, kReadError, true},
        {"pcx_8bit.pcx", 128, kReadError, kReadError, true},
        {"pcx_24bit.pcx", 128, kReadError, kReadError, true},
    });
    // Photoshop, SGI and GIF files shorter than announced are the read
    // error; portable pixmaps their own.
    ExpectCuts<TPSDGraphic>({
        {"psd_rgb_rle.psd", 0, "", kReadError, false},
        {"psd_cmyk_raw.psd", 0, "", kReadError, false},
        {"psd_indexed.psd", 0, "", kReadError, false},
    });
    ExpectCuts<TPPMGraphic>({
        {"pnm_p3.ppm", 0, "", "PPM: Stream read error.", false},
        {"pnm_p4.pbm", 0, "", "PPM: Stream read error.", false},
        {"pnm_p6_16.ppm", 0, "", "PPM: Stream read error.", false},
    });
    ExpectCuts<TSGIGraphic>({
        {"sgi_rgb_rle.sgi", 0, "", kReadError, false},
        {"sgi_16_raw.sgi", 0, "", kReadError, false},
        {"sgi_rgba_rle.rgba", 0, "", kReadError, false},
    });
    ExpectCuts<TGifGraphic>({
        {"gif_im.gif", 0, "", kReadError, false},
        {"gif_interlaced.gif", 0, "", kReadError, false},
    });
    // Photo CD: the 768 x 512 image (Y rows and pairs of chroma rows, 1.5
    // bytes a pixel) starts at 0x30000; a pack shorter than that is the read
    // error, one that holds the image whole loads it whole.
    const size_t pcdImageEnd = 0x30000 + 768 * 512 * 3 / 2;
    ExpectCuts<TPCDGraphic>({{"pcd_plain.pcd", pcdImageEnd, kReadError, "", true}});
}

} // namespace
