// Icons and metafiles through both loaders (Windows): hand-made placeable WMF
// and EMF files drawn onto white, and ImageMagick's icon against its decode.
#include "imageio/image_loaders.h"
#include "imageio/image_texts.h"

#include "imageio_test_support.h"
#include "testsupport/files.h"
#include "testsupport/largest_allocation.h"
#include "testsupport/scratch.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace imageio_test;

namespace {

struct Bytes {
    std::vector<uint8_t> B;
    Bytes& u16(uint32_t v) { B.push_back(uint8_t(v)); B.push_back(uint8_t(v >> 8)); return *this; }
    Bytes& u32(uint32_t v) { u16(v & 0xFFFF); return u16(v >> 16); }
};

std::string WriteTemp(const std::string& Name, const std::vector<uint8_t>& Data)
{
    const std::string path = testsupport::ScratchPath(Name);
    testsupport::WriteFile(path, Data);
    return path;
}

// A placeable WMF of 100 x 50 units at 96 per inch: a red PatBlt of 50 x 40
// at (10, 5).
std::vector<uint8_t> RedBoxWmf()
{
    Bytes p; // placeable header
    p.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(100).u16(50).u16(96).u32(0);
    uint16_t sum = 0;
    for (size_t i = 0; i < p.B.size(); i += 2)
        sum ^= uint16_t(p.B[i] | p.B[i + 1] << 8);
    p.u16(sum);
    Bytes r; // records: size in words, function, parameters
    r.u32(5).u16(0x020B).u16(0).u16(0);                       // SETWINDOWORG y, x
    r.u32(5).u16(0x020C).u16(50).u16(100);                    // SETWINDOWEXT y, x
    r.u32(7).u16(0x02FC).u16(0).u32(0x000000FF).u16(0);       // CREATEBRUSHINDIRECT solid red
    r.u32(4).u16(0x012D).u16(0);                              // SELECTOBJECT 0
    r.u32(9).u16(0x061D).u32(0x00F00021).u16(40).u16(50).u16(5).u16(10); // PATBLT PATCOPY h w y x
    r.u32(3).u16(0);                                          // EOF
    Bytes h; // METAHEADER: memory, 9 words, version 3, size, 1 object, largest record, 0
    h.u16(1).u16(9).u16(0x0300).u32(uint32_t(9 + r.B.size() / 2)).u16(1).u32(9).u16(0);
    p.B.insert(p.B.end(), h.B.begin(), h.B.end());
    p.B.insert(p.B.end(), r.B.begin(), r.B.end());
    return p.B;
}

// An EMF whose frame is 100 x 50 pixels at 96 per inch: a red rectangle
// (10, 5)-(60, 45) drawn without a pen.
std::vector<uint8_t> RedBoxEmf()
{
    Bytes r;
    r.u32(39).u32(24).u32(1).u32(0).u32(0x000000FF).u32(0); // CREATEBRUSHINDIRECT 1 solid red
    r.u32(37).u32(12).u32(1);                               // SELECTOBJECT 1
    r.u32(37).u32(12).u32(0x80000008);                      // SELECTOBJECT stock NULL_PEN
    r.u32(43).u32(24).u32(10).u32(5).u32(60).u32(45);       // RECTANGLE
    r.u32(14).u32(20).u32(0).u32(16).u32(20);               // EOF
    Bytes h;
    const uint32_t total = 88 + uint32_t(r.B.size());
    h.u32(1).u32(88);                          // EMR_HEADER, its size
    h.u32(0).u32(0).u32(99).u32(49);           // bounds in device pixels
    h.u32(0).u32(0).u32(2646).u32(1323);       // frame in 0.01 mm
    h.u32(0x464D4520).u32(0x10000).u32(total); // " EMF", version, bytes
    h.u32(6).u16(2).u16(0);                    // records, handles, reserved
    h.u32(0).u32(0).u32(0);                    // no description, no palette
    h.u32(960).u32(960).u32(254).u32(254);     // reference device: 96 per inch
    h.B.insert(h.B.end(), r.B.begin(), r.B.end());
    return h.B;
}

TEST(PictureDrawing, MetafilesDrawnOnWhite)
{
    const struct {
        const char* Name;
        std::vector<uint8_t> Data;
    } cases[] = {{"redbox.wmf", RedBoxWmf()}, {"redbox.emf", RedBoxEmf()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = WriteTemp(c.Name, c.Data);
        TBitmap thumb, full;
        int32_t w = 0, h = 0, fw = 0, fh = 0;
        uint8_t bits = 0;
        ASSERT_TRUE(LoadThumbnailImage(path, thumb, 120, 100, w, h, bits, nullptr, nullptr));
        EXPECT_EQ(w, 100);
        EXPECT_EQ(h, 50);
        EXPECT_EQ(bits, 24);
        ASSERT_TRUE(LoadImageFile(path, full, nullptr, clBlack, 0, 0, fw, fh, true, nullptr, nullptr, nullptr));
        for (const TBitmap* bmp : {&thumb, &full}) {
            const Bgr px = FromBitmap(*bmp);
            ASSERT_EQ(px.Width, 100);
            ASSERT_EQ(px.Height, 50);
            const struct {
                int32_t X, Y;
                uint8_t B, G, R;
            } probes[] = {{30, 25, 0, 0, 255}, {12, 7, 0, 0, 255}, {57, 42, 0, 0, 255},
                          {5, 2, 255, 255, 255}, {80, 40, 255, 255, 255}, {30, 48, 255, 255, 255}};
            for (const auto& p : probes) {
                SCOPED_TRACE(std::to_string(p.X) + "," + std::to_string(p.Y));
                EXPECT_EQ(px.At(p.X, p.Y, 0), p.B);
                EXPECT_EQ(px.At(p.X, p.Y, 1), p.G);
                EXPECT_EQ(px.At(p.X, p.Y, 2), p.R);
            }
        }
    }
}

TEST(PictureDrawing, BrokenFilesGiveFalse)
{
    std::vector<uint8_t> wmf = RedBoxWmf();
    wmf[14] = wmf[15] = 0; // 0 units per inch
    std::vector<uint8_t> emf = RedBoxEmf();
    emf[40] = 'X'; // no " EMF" signature
    const std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0xFF, 0, 0, 22, 0, 0, 0};
    const struct {
        const char* Name;
        std::vector<uint8_t> Data;
    } cases[] = {{"bad.wmf", wmf}, {"bad.emf", emf}, {"bad.ico", ico}, {"empty.ico", {}}, {"empty.emf", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = WriteTemp(c.Name, c.Data);
        TBitmap bmp;
        int32_t w = 0, h = 0;
        uint8_t bits = 0;
        EXPECT_FALSE(LoadThumbnailImage(path, bmp, 120, 100, w, h, bits, nullptr, nullptr));
        EXPECT_FALSE(LoadImageFile(path, bmp, nullptr, clWhite, 0, 0, w, h, true, nullptr, nullptr, nullptr));
    }
}

// A 46-byte placeable WMF whose frame claims 18048 x 18048 units at 96 per
// inch (18048 x 18048 screen pixels, 977 MB in 24 bits) and holds no record.
std::vector<uint8_t> HugeEmptyWmf()
{
    Bytes p;
    p.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(18048).u16(18048).u16(96).u32(0);
    uint16_t sum = 0;
    for (size_t i = 0; i < p.B.size(); i += 2)
        sum ^= uint16_t(p.B[i] | p.B[i + 1] << 8);
    p.u16(sum);
    Bytes h; // METAHEADER: memory, 9 words, version 3, 12 words in all, no objects
    h.u16(1).u16(9).u16(0x0300).u32(12).u16(0).u32(3).u16(0);
    h.u32(3).u16(0); // EOF
    p.B.insert(p.B.end(), h.B.begin(), h.B.end());
    return p.B;
}

// A metafile is drawn at the size it is wanted at: a thumbnail or a fitted
// preview of a huge frame costs what the box costs, and its own size is
// refused beyond the limit, as the readers refuse pictures beyond theirs.
TEST(PictureDrawing, AMetafileIsDrawnAtTheSizeAskedFor)
{
    const std::vector<uint8_t> wmf = HugeEmptyWmf();
    ASSERT_EQ(wmf.size(), 46u);
    const std::string path = WriteTemp("huge.wmf", wmf);
    constexpr size_t kSmall = size_t(4) << 20; // far above a box's 120 x 100 x 3
    TBitmap thumb, fitted, full;
    int32_t w = 0, h = 0;
    uint8_t bits = 0;
    testsupport::ResetLargestAllocation();
    ASSERT_TRUE(LoadThumbnailImage(path, thumb, 120, 100, w, h, bits, nullptr, nullptr));
    EXPECT_LT(testsupport::LargestAllocation(), kSmall);
    EXPECT_EQ(w, 18048);
    EXPECT_EQ(h, 18048);
    EXPECT_EQ(thumb.Width(), 100);
    EXPECT_EQ(thumb.Height(), 100);
    EXPECT_EQ(FromBitmap(thumb).At(50, 50, 0), 255); // white: nothing drawn
    testsupport::ResetLargestAllocation();
    ASSERT_TRUE(LoadImageFile(path, fitted, nullptr, clWhite, 640, 480, w, h, false, nullptr, nullptr, nullptr));
    EXPECT_LT(testsupport::LargestAllocation(), kSmall);
    EXPECT_EQ(fitted.Width(), 480);
    EXPECT_EQ(fitted.Height(), 480);
    testsupport::ResetLargestAllocation();
    EXPECT_FALSE(LoadImageFile(path, full, nullptr, clWhite, 0, 0, w, h, true, nullptr, nullptr, nullptr));
    EXPECT_LT(testsupport::LargestAllocation(), kSmall);
    // A small one at its own size is still drawn whole.
    ASSERT_TRUE(LoadImageFile(WriteTemp("small.wmf", RedBoxWmf()), full, nullptr, clWhite, 0, 0, w, h, true,
                              nullptr, nullptr, nullptr));
    EXPECT_EQ(full.Width(), 100);
}

// Icons of 256 x 256 pixels are stored as PNG: ImageMagick's, against its own
// decode drawn on white, at full size, fitted and as thumbnails (fitted
// without sharpening).
TEST(PictureDrawing, IconsStoredAsPngAgainstImageMagick)
{
    for (const char* name : {"png256.ico", "alpha256.ico"}) {
        SCOPED_TRACE(name);
        const std::string path = OracleFile(name);
        const std::vector<uint8_t> file = testsupport::ReadFile(path);
        ASSERT_GT(file.size(), 30u);
        ASSERT_EQ(std::string(file.begin() + 22, file.begin() + 26), "\x89PNG") << "the fixture's image is no PNG";
        const Bgr decoded = ReadPnm(path + ".ppm");
        ASSERT_EQ(decoded.Width, 256);
        TBitmap thumb, full, fitted;
        int32_t w = 0, h = 0, fw = 0, fh = 0;
        uint8_t bits = 0;
        ASSERT_TRUE(LoadThumbnailImage(path, thumb, 120, 100, w, h, bits, nullptr, nullptr));
        ASSERT_TRUE(LoadImageFile(path, full, nullptr, clWhite, 0, 0, fw, fh, true, nullptr, nullptr, nullptr));
        ASSERT_TRUE(LoadImageFile(path, fitted, nullptr, clWhite, 160, 120, fw, fh, false, nullptr, nullptr, nullptr));
        EXPECT_EQ(w, 256);
        EXPECT_EQ(h, 256);
        EXPECT_EQ(MaxDifference(FromBitmap(full), decoded), 0);
        EXPECT_EQ(MaxDifference(FromBitmap(thumb), ReferenceResample(decoded, 100, 100)), 0);
        EXPECT_EQ(MaxDifference(FromBitmap(fitted), ReferenceResample(decoded, 120, 120)), 0);
    }
}

TEST(PictureDrawing, EllipsisOnACanvas)
{
    TBitmap bmp;
    bmp.SetSize(10, 10);
    TCanvas& canvas = *bmp.Canvas();
    const std::string text = "A long file name of a photograph.jpg";
    std::string result;
    EllipsisText(canvas, text, canvas.TextWidth(text), result);
    EXPECT_EQ(result, text);
    EllipsisText(canvas, text, canvas.TextWidth("A long file...") + 1, result);
    EXPECT_EQ(result, "A long file...");
    // Names outside ASCII are cut between characters, never inside one.
    const struct {
        const char* label;
        std::string text;
    } names[] = {{"Chinese", "\xE5\x9B\xBE\xE7\x89\x87\xE5\x9B\xBE\xE7\x89\x87\xE5\x9B\xBE\xE7\x89\x87 2004.jpg"},
                 {"Latin-1", "\xC3\xA9t\xC3\xA9 \xC3\xA0 la plage \xC3\xA9t\xC3\xA9.jpg"}};
    for (const auto& n : names) {
        for (int32_t width = canvas.TextWidth("..."); width < canvas.TextWidth(n.text); width += 3) {
            SCOPED_TRACE(std::string(n.label) + " in " + std::to_string(width));
            EllipsisText(canvas, n.text, width, result);
            ASSERT_GE(result.size(), 3u);
            ASSERT_EQ(result.substr(result.size() - 3), "...");
            const std::string kept = result.substr(0, result.size() - 3);
            EXPECT_EQ(n.text.compare(0, kept.size(), kept), 0);
            EXPECT_NE(static_cast<uint8_t>(n.text[kept.size()]) & 0xC0, 0x80) << "cut inside a character";
        }
    }
}

} // namespace
