// The readers' shared pieces: converters, byte swaps, the predictor, MulDiv
// and the registration table.
#include "formats/autodesk_reader.h"
#include "formats/cut_reader.h"
#include "formats/gif_reader.h"
#include "formats/image_readers.h"
#include "formats/pcd_reader.h"
#include "formats/pcx_reader.h"
#include "formats/ppm_reader.h"
#include "formats/psd_reader.h"
#include "formats/rla_reader.h"
#include "formats/sgi_reader.h"
#include "formats/targa_reader.h"
#include "formats/tiff_reader.h"

#include "forms/picture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// Checks that the interleaved and planar CMYK converters agree, with each colour worked out as the
// inverse of c - c * k / max + k and written blue first.
TEST(Converters, CmykToBgr)
{
    // Bits is the size of one sample, so a pixel takes four bytes of Cmyk at 8 and eight at 16,
    // low byte first: 0x00, 0x80 is 32768.
    struct Case {
        Bytes Cmyk;
        int Bits;
        Bytes Bgr;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 8, {255, 255, 255}},
        {{0, 0, 0, 255}, 8, {0, 0, 0}},
        {{255, 0, 0, 0}, 8, {255, 255, 0}},
        // 128 * 128 / 255 = 64.25 -> 64: 128 - 64 + 128 = 192 -> 63
        {{128, 0, 0, 128}, 8, {127, 127, 63}},
        // 32768 * 32768 / 65535 = 16384.25 -> 16384: (32768 - 16384 + 32768) >> 8 = 192 -> 63
        {{0x00, 0x80, 0, 0, 0, 0, 0x00, 0x80}, 16, {127, 127, 63}},
        {{0xFF, 0xFF, 0, 0, 0, 0, 0, 0}, 16, {255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Cmyk[0]));
        Bytes out(3);
        ConvertCMYK(c.Cmyk.data(), out.data(), 1, c.Bits);
        EXPECT_EQ(out, c.Bgr);
    }
    // Planar and with an extra sample per pixel: the same pixels.
    const Bytes two{128, 0, 0, 128, 77, 0, 0, 0, 255, 77};
    // The last argument is the step in samples between pixels. With 5, the 77 after each black
    // sample is passed over; with a step of 4 it would be taken as the second pixel's cyan.
    Bytes out(6);
    ConvertCMYK(two.data(), out.data(), 2, 8, 5);
    EXPECT_EQ(out, (Bytes{127, 127, 63, 0, 0, 0}));
    const Bytes c{128, 0}, m{0, 0}, y{0, 0}, k{128, 255};
    Bytes planar(6);
    // The planes hold the same two pixels as the interleaved input, so out still has to contain
    // that result when the two are compared.
    ConvertCMYKPlanar(c.data(), m.data(), y.data(), k.data(), planar.data(), 2, 8);
    EXPECT_EQ(planar, out);
}

// Runs each colour through both the interleaved and the planar Lab converter and expects the same
// three bytes from each.
TEST(Converters, LabToBgr)
{
    // L is unsigned and spans black to white over 0 to 255, while A and B are signed around a
    // neutral 0. On a scale of 100, L = 15 is 15 * 100 / 255 = 5.88 and L = 10 is 3.92, so both
    // fall on the linear branch.
    struct Case {
        uint8_t L;
        int8_t A, B;
        Bytes Bgr;
    };
    // Values worked out from the conversion's formula in double precision.
    const Case cases[] = {
        {0, 0, 0, {0, 0, 0}},
        {255, 0, 0, {255, 255, 255}},
        {128, 20, -30, {101, 40, 53}}, // red 53.36, green 40.06, blue 101.25
        {15, -40, 60, {0, 4, 0}},      // the linear branch below L = 7.9996
        {10, 0, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.L));
        // The signed values go in as their two's complement bytes: -30 becomes 226, which the
        // converter has to read back as -30.
        const Bytes in{c.L, uint8_t(c.A), uint8_t(c.B)};
        Bytes out(3);
        ConvertLab(in.data(), out.data(), 1);
        EXPECT_EQ(out, c.Bgr);
        Bytes planar(3);
        ConvertLabPlanar(&in[0], &in[1], &in[2], planar.data(), 1);
        EXPECT_EQ(planar, c.Bgr);
    }
}

TEST(Converters, RgbRgbaAndSixteenBits)
{
    const Bytes rgb{1, 2, 3, 4, 5, 6};
    Bytes out(6);
    ConvertRGB(rgb.data(), out.data(), 2, 8);
    EXPECT_EQ(out, (Bytes{3, 2, 1, 6, 5, 4}));
    // Samples are low byte first, so the first is 0xA111. Only its high byte, 0xA1, is kept, and
    // it comes out last because the output is blue, green, red.
    const Bytes rgb16{0x11, 0xA1, 0x22, 0xA2, 0x33, 0xA3};
    Bytes one(3);
    ConvertRGB(rgb16.data(), one.data(), 1, 16);
    EXPECT_EQ(one, (Bytes{0xA3, 0xA2, 0xA1}));
    const Bytes r{1}, g{2}, b{3};
    ConvertRGBPlanar(r.data(), g.data(), b.data(), one.data(), 1, 8);
    EXPECT_EQ(one, (Bytes{3, 2, 1}));
    // RGBA with a second extra sample that is skipped.
    const Bytes rgbaa{1, 2, 3, 4, 9, 5, 6, 7, 8, 9};
    // The fourth sample is kept as alpha and the fifth, 9, is skipped, so five bytes in become
    // four out per pixel.
    Bytes four(8);
    ConvertRGBA(rgbaa.data(), four.data(), 2, 8, 5);
    EXPECT_EQ(four, (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
    // The second value is 0x34FF. Expecting 0x34 pins down that the low byte is dropped, as
    // rounding would give 0x35.
    const Bytes grey16{0x00, 0x12, 0xFF, 0x34};
    Bytes grey(2);
    Convert16To8(grey16.data(), grey.data(), 2);
    EXPECT_EQ(grey, (Bytes{0x12, 0x34}));
    // One pixel with a step of two samples; just the first output byte is checked because a count
    // of 1 produces a single result.
    Convert16To8(grey16.data(), grey.data(), 1, 2);
    EXPECT_EQ(grey[0], 0x12);
    const Bytes greyAlpha{10, 200, 20, 201};
    // Takes the grey of each grey and alpha pair, leaving out 200 and 201.
    ConvertFirstSample8(greyAlpha.data(), grey.data(), 2, 2);
    EXPECT_EQ(grey, (Bytes{10, 20}));
}

TEST(ByteOrder, Swaps)
{
    uint16_t s[2] = {0x1234, 0xABCD};
    // The count is in elements, not bytes, and the array is changed in place. The single-value
    // SwapLong below returns its result instead.
    SwapShort(s, 2);
    EXPECT_EQ(s[0], 0x3412);
    EXPECT_EQ(s[1], 0xCDAB);
    uint32_t l[2] = {0x12345678u, 0xAABBCCDDu};
    SwapLong(l, 2);
    EXPECT_EQ(l[0], 0x78563412u);
    EXPECT_EQ(l[1], 0xDDCCBBAAu);
    EXPECT_EQ(SwapLong(0x01020304u), 0x04030201u);
}

// Each byte is a difference from the same channel of the pixel before, so the sums have to run
// left to right over values already restored.
TEST(Predictor, RestoresDifferencesAndWraps)
{
    Bytes one{10, 5, 250, 10};
    // The count leaves out the first pixel, which is stored whole: four bytes need 3. The sums are
    // 10 + 5 = 15, 15 + 250 = 265, which wraps to 9, and 9 + 10 = 19.
    ApplyHorizontalPredictor(one.data(), 3, 1);
    EXPECT_EQ(one, (Bytes{10, 15, 9, 19}));
    Bytes three{1, 2, 3, 1, 1, 1, 255, 0, 1};
    // With three channels each sum reaches three bytes back, so the last pixel's first byte is 2 +
    // 255 = 257, which wraps to 1.
    ApplyHorizontalPredictor(three.data(), 2, 3);
    EXPECT_EQ(three, (Bytes{1, 2, 3, 2, 3, 4, 1, 3, 5}));
}

// Halves move away from zero on both sides: 1.5 gives 2 and -1.5 gives -2, while 3333.33 goes down
// to 3333.
TEST(MulDivRound, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDivRound(1, 1, 2), 1);
    EXPECT_EQ(MulDivRound(3, 1, 2), 2);
    EXPECT_EQ(MulDivRound(-1, 1, 2), -1);
    EXPECT_EQ(MulDivRound(-3, 1, 2), -2);
    EXPECT_EQ(MulDivRound(100, 100, 3), 3333);
    // The product, 4000000000, does not fit in a signed 32-bit integer, so it has to be held in a
    // wider type before the division.
    EXPECT_EQ(MulDivRound(2000000000, 2, 4), 1000000000);
    // A zero divisor gives -1 instead of a division fault. That is also a valid quotient, as for
    // -1 * 1 / 2 above, so a caller cannot tell them apart by the result.
    EXPECT_EQ(MulDivRound(5, 1, 0), -1);
}

// Every row as typed from the format table: extension, description and
// class, in order.
TEST(Registration, TheTwentyEightRowsInOrder)
{
    // One value per graphic class, so that rows sharing a reader, such as the five Targa
    // extensions, are compared with the same class.
    const TGraphicClass bitmap = GraphicClassOf<TBitmap>(), targa = GraphicClassOf<TTargaGraphic>(),
                        tiff = GraphicClassOf<TTIFFGraphic>(), pcx = GraphicClassOf<TPCXGraphic>(),
                        psd = GraphicClassOf<TPSDGraphic>(), gif = GraphicClassOf<TGifGraphic>(),
                        ppm = GraphicClassOf<TPPMGraphic>(), pcd = GraphicClassOf<TPCDGraphic>(),
                        sgi = GraphicClassOf<TSGIGraphic>(), autodesk = GraphicClassOf<TAutodeskGraphic>(),
                        rla = GraphicClassOf<TRLAGraphic>(), cut = GraphicClassOf<TCUTGraphic>();
    const struct {
        const char* Extension;
        const char* Description;
        TGraphicClass Class;
    } expected[] = {
        {"dib", "Windows bitmap", bitmap},
        {"rle", "Windows bitmap", bitmap},
        {"win", "Truevision images", targa},
        {"vst", "Truevision images", targa},
        {"vda", "Truevision images", targa},
        {"icb", "Truevision images", targa},
        {"tga", "Truevision images", targa},
        {"tiff", "TIFF images", tiff},
        {"tif", "TIFF images", tiff},
        {"scr", "Word 5.x screen capture images", pcx},
        {"pcx", "ZSoft PCX images", pcx},
        {"pcc", "ZSoft PCC images", pcx},
        {"psd", "Photoshop images", psd},
        {"pdd", "Photoshop images", psd},
        {"gif", "CompuServe images", gif},
        {"ppm", "Portable pixel map images", ppm},
        {"pgm", "Portable grayscale images", ppm},
        {"pbm", "Portable b&w images", ppm},
        {"pcd", "Kodak Photo-CD images", pcd},
        {"sgi", "SGI true color images", sgi},
        {"bw", "SGI black/white images", sgi},
        {"rgba", "SGI true color images", sgi},
        {"rgb", "SGI true color images", sgi},
        {"pic", "Autodesk images", autodesk},
        {"cel", "Autodesk images", autodesk},
        {"rpf", "SGI Wavefront images", rla},
        {"rla", "SGI Wavefront images", rla},
        {"cut", "Dr. Halo images", cut},
    };
    const auto rows = ReaderRegistrations();
    // This has to stop the test on a mismatch, since the loop runs to rows.size() and would index
    // past the end of expected if the table were longer.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1) + " " + expected[i].Extension);
        EXPECT_STREQ(rows[i].Extension, expected[i].Extension);
        EXPECT_STREQ(rows[i].Description, expected[i].Description);
        EXPECT_EQ(rows[i].Class, expected[i].Class);
    }
}

// Registration is state shared through TPicture, so the test goes through register, remove,
// register and remove, and leaves the reader formats removed. Its checks are EXPECT, not ASSERT,
// so a failed one does not skip the final removal.
TEST(Registration, RegisteredAtStartAndRemovedAtEnd)
{
    RegisterReaderFormats();
    EXPECT_EQ(TPicture::GraphicClassForExtension("tif"), GraphicClassOf<TTIFFGraphic>());
    // The lookup ignores case, although the table holds lower-case extensions.
    EXPECT_EQ(TPicture::GraphicClassForExtension("TIFF"), GraphicClassOf<TTIFFGraphic>());
    EXPECT_EQ(TPicture::DescriptionForExtension("tiff"), "TIFF images");
    EXPECT_EQ(TPicture::GraphicClassForExtension("dib"), GraphicClassOf<TBitmap>());
    EXPECT_EQ(TPicture::DescriptionForExtension("rle"), "Windows bitmap");
    UnregisterReaderFormats();
    EXPECT_EQ(TPicture::GraphicClassForExtension("tif"), nullptr);
    // The removed table lists dib too, yet the extension still leads to TBitmap: removing the
    // readers must not take away bitmap support.
    EXPECT_EQ(TPicture::GraphicClassForExtension("dib"), GraphicClassOf<TBitmap>());
    // Registering again after a removal has to bring the formats back, so removal may not leave
    // anything behind that blocks it.
    RegisterReaderFormats();
    EXPECT_EQ(TPicture::GraphicClassForExtension("tiff"), GraphicClassOf<TTIFFGraphic>());
    UnregisterReaderFormats();
}

} // namespace
