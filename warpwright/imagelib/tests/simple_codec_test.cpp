// The Targa, PCX and WBMP codecs: layouts byte by byte, refusals and bad input.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/byte_stream.h"
#include "codec_bytes.h"
#include "imagelib/raster_image.h"
#include "test_images.h"
#include "test_streams.h"

namespace {

using codecbytes::Bytes;

// Checks the Targa, PCX and WBMP codecs from both sides: hand-built bytes are decoded and the
// pixels compared, and encoded images are examined byte by byte or decoded again. Most tests go
// through the two small wrappers here, while the long Targa test and the full-disk cases pass a
// stream directly. A failed decode or encode leaves its reason in the image, where GetLastError
// finds it. The last test puts cut, altered and cancelled input through the codecs.
Bytes EncodeAs(CRasterImage& image, DWORD type) { return codecbytes::EncodeToBytes(image, type); }

// The bytes are taken by value, so they can be moved onwards while the caller's vector stays whole
// for the next variation.
bool DecodeAs(CRasterImage& image, Bytes bytes, DWORD type)
{
    return codecbytes::DecodePadded(image, std::move(bytes), type);
}

Bytes TgaHeader(BYTE type, WORD w, WORD h, BYTE depth, BYTE descriptor)
{
    // These 18 bytes describe a file with no colour map and no name field. Width and height are
    // stored low byte first: 300 = 0x012C becomes 0x2C, 0x01.
    return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<BYTE>(w), static_cast<BYTE>(w >> 8),
            static_cast<BYTE>(h), static_cast<BYTE>(h >> 8), depth, descriptor};
}

TEST(Tga, PixelLayouts)
{
    // A 16-bit pixel 0x7FFF is (248, 248, 248); bit 15 is alpha when the descriptor counts it.
    Bytes f = TgaHeader(2, 2, 1, 16, 0x01);
    // The second pixel is 0x801F: its low five bits give blue 31 * 8 = 248, and bit 15 is set, so
    // its alpha is 255. In the first pixel that bit is clear and the alpha is 0.
    f.insert(f.end(), {0xFF, 0x7F, 0x1F, 0x80});
    CRasterImage image;
    ASSERT_TRUE(DecodeAs(image, f, RASTER_FORMAT_TGA)) << image.GetLastError();
    EXPECT_TRUE(SameColour(image.GetPixelColor(0, 0), RGBQUAD{248, 248, 248, 0}));
    EXPECT_TRUE(SameColour(image.GetPixelColor(1, 0), RGBQUAD{248, 0, 0, 0}));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.AlphaGet(0, 0), 0);
    EXPECT_EQ(image.AlphaGet(1, 0), 255);

    // A packet 0x82 repeats one pixel 3 times.
    f = TgaHeader(10, 3, 1, 24, 0);
    // The top bit of 0x82 marks a run and the other seven hold the count less one: 2 + 1 = 3. The
    // pixel bytes come as blue, green, red, the same order as in RGBQUAD.
    f.insert(f.end(), {0x82, 1, 2, 3});
    ASSERT_TRUE(DecodeAs(image, f, RASTER_FORMAT_TGA));
    for (long x = 0; x < 3; ++x)
        EXPECT_TRUE(SameColour(image.GetPixelColor(x, 0), RGBQUAD{1, 2, 3, 0}));

    // 32 bits without attribute bits: no alpha plane, so nothing turns transparent.
    f = TgaHeader(2, 1, 1, 32, 0);
    f.insert(f.end(), {1, 2, 3, 0});
    ASSERT_TRUE(DecodeAs(image, f, RASTER_FORMAT_TGA));
    // This object had an alpha plane after the first file, so the check also shows that a later
    // decode does not keep it.
    EXPECT_FALSE(image.HasAlpha());
}

// A run-length file of many pieces, decoded from a stream: the pixels of a
// run that goes on into the next row, and the stream left just after the
// pixel data, with the bytes behind it unread.
TEST(Tga, LongRunLengthFileLeavesTheStreamAfterItsPixels)
{
    // Packets of 128 pixels do not line up with rows of 300. The run over pixels 896 to 1023, for
    // example, crosses into file row 3 at pixel 900.
    const WORD w = 300, h = 400;
    Bytes f = TgaHeader(10, w, h, 24, 0x20); // top-down
    for (long i = 0; i < long(w) * h;) {
        const long n = std::min(128L, long(w) * h - i);
        if ((i / 128) % 2) {
            f.push_back(static_cast<BYTE>(0x80 | (n - 1))); // a run of one pixel
            f.insert(f.end(), {BYTE(i), BYTE(i >> 8), 7});
        } else {
            f.push_back(static_cast<BYTE>(n - 1)); // n raw pixels
            for (long k = 0; k < n; ++k)
                f.insert(f.end(), {BYTE(i + k), BYTE((i + k) >> 8), 9});
        }
        i += n;
    }
    // Remembered before the trailing text is added, as this is where the stream must stand after
    // decoding.
    const size_t pixelsEnd = f.size();
    f.insert(f.end(), {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N'});
    CMemoryStream stream(f.data(), static_cast<DWORD>(f.size()));
    CRasterImage image;
    ASSERT_TRUE(image.Decode(&stream, RASTER_FORMAT_TGA)) << image.GetLastError();
    EXPECT_EQ(stream.Tell(), static_cast<long>(pixelsEnd));
    // A step of 97 has no factor in common with 128 or 300, so the samples fall at changing places
    // in packets and rows.
    for (long i = 0; i < long(w) * h; i += 97) {
        // All pixels of a run carry the number of its first one. Pixel 970 lies in packet 7, a
        // run, so its value is 896 or bytes 0x80, 0x03. It is in column 70 of file row 3, which is
        // y = 400 - 1 - 3 = 396 in the image.
        const long run = i / 128 * 128;
        const bool repeated = (i / 128) % 2;
        const long v = repeated ? run : i;
        EXPECT_TRUE(SameColour(image.GetPixelColor(i % w, h - 1 - i / w),
                               RGBQUAD{BYTE(v), BYTE(v >> 8), BYTE(repeated ? 7 : 9), 0}))
            << i;
    }
}

TEST(Tga, SavedLayout)
{
    CRasterImage image(3, 2, 8, 0);
    FillPattern(image);
    const Bytes f = EncodeAs(image, RASTER_FORMAT_TGA);
    // 18 header bytes, 256 palette entries of 3 bytes, then one byte for each of the 6 pixels. The
    // rows are not padded as they are in memory.
    ASSERT_EQ(f.size(), 18u + 768 + 6);
    EXPECT_EQ(f[1], 1);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[5] | (f[6] << 8), 256);
    EXPECT_EQ(f[7], 24);

    CRasterImage bits4(3, 2, 4, 0);
    EXPECT_TRUE(EncodeAs(bits4, RASTER_FORMAT_TGA).empty());
    EXPECT_STREQ(bits4.GetLastError(), "Bit depth must be 8 or 24");
}

TEST(Pcx, RunsAndPlanes)
{
    // 4 planes of 1 bit give a 4-bit image; 0xC3 0x07 is three bytes 7.
    Bytes f(128, 0);
    f[0] = 10;
    f[1] = 5;
    f[2] = 1;
    f[3] = 1;
    // The header stores the last column and row, not the size. The last row is left at 0, which
    // makes an image one row high.
    f[8] = 7; // xmax: 8 pixels
    f[65] = 4;
    f[66] = 2;
    for (int i = 0; i < 16; ++i)
        f[16 + i * 3] = static_cast<BYTE>(i * 16);
    // Plane lines of 2 bytes: plane 0 = 0xFF, plane 1 = 0x0F, planes 2 and 3 = 0x07.
    f.insert(f.end(), {0xC1, 0xFF, 0x00, 0x0F, 0x00, 0xC3, 0x07, 0x00, 0x00});
    // 0xFF has its two top bits set and would read as a count, so it is written as a run of one,
    // 0xC1 0xFF. The run of three bytes 7 fills both bytes of plane 2 and goes on into plane 3.
    CRasterImage image;
    ASSERT_TRUE(DecodeAs(image, f, RASTER_FORMAT_PCX)) << image.GetLastError();
    EXPECT_EQ(image.GetBpp(), 4);
    // Plane k supplies bit k of each index. Planes 0 and 1 give this table; planes 2 and 3 hold
    // 0x07, the last three pixels, and add 0x0C from x = 5 on.
    const BYTE expected[8] = {1, 1, 1, 1, 3, 3, 3, 3};
    for (long x = 0; x < 8; ++x)
        EXPECT_EQ(image.GetPixelIndex(x, 0), expected[x] | ((x >= 5) ? 0x0C : 0)) << x;

    Bytes spans = f;
    // Only the header is kept. 0xC9 then asks for 9 bytes, one more than the 4 planes of 2 bytes
    // that the whole image has.
    spans.resize(128);
    spans.insert(spans.end(), {0xC9, 0xFF});
    EXPECT_FALSE(DecodeAs(image, spans, RASTER_FORMAT_PCX));
    EXPECT_STREQ(image.GetLastError(), "repeat count spans end of image");
}

TEST(Pcx, SavedLayoutPadsEveryPlaneLine)
{
    CRasterImage image(5, 2, 24, 0);
    FillPattern(image);
    Bytes f = EncodeAs(image, RASTER_FORMAT_PCX);
    ASSERT_GT(f.size(), 128u);
    // Five pixels need 5 bytes in each plane, rounded up to the even number 6. The decoder has to
    // skip the extra byte to get the same pixels back.
    EXPECT_EQ(f[66] | (f[67] << 8), 6);
    EXPECT_EQ(f[65], 3);
    CRasterImage back;
    ASSERT_TRUE(DecodeAs(back, f, RASTER_FORMAT_PCX));
    EXPECT_TRUE(SamePixels(image, back));

    // An odd byte count per plane for 1-bit rows (9 pixels: 2 bytes, already even; 17: 3 -> 4).
    CRasterImage mono(17, 3, 1, 0);
    FillPattern(mono);
    mono.SetPaletteIndex(0, 0, 0, 0);
    mono.SetPaletteIndex(1, 255, 255, 255);
    f = EncodeAs(mono, RASTER_FORMAT_PCX);
    EXPECT_EQ(f[66] | (f[67] << 8), 4);
    ASSERT_TRUE(DecodeAs(back, f, RASTER_FORMAT_PCX));
    EXPECT_TRUE(SamePixels(mono, back));
}

TEST(Pcx, PaletteAfterTrailingBytes)
{
    CRasterImage image(6, 4, 8, 0);
    FillPattern(image);
    Bytes f = EncodeAs(image, RASTER_FORMAT_PCX);
    // Bytes between the data and the palette: the palette is the last 769 bytes.
    f.insert(f.end() - 769, {0, 0, 0});
    CRasterImage back;
    ASSERT_TRUE(DecodeAs(back, f, RASTER_FORMAT_PCX)) << back.GetLastError();
    EXPECT_TRUE(SamePixels(image, back));
    // Those 769 bytes are a marker and 256 entries of 3 bytes. Changing the marker alone is enough
    // for a refusal, although the colours behind it are intact.
    f[f.size() - 769] = 11;
    EXPECT_FALSE(DecodeAs(back, f, RASTER_FORMAT_PCX));
    EXPECT_STREQ(back.GetLastError(), "bad color map signature");
}

TEST(Wbmp, SizesAndRefusals)
{
    CRasterImage image;
    // The first row in the file is the top one, so 0xF0 0x0F ends up at y = 1: pixel 0 is set and
    // pixel 4 is clear.
    ASSERT_TRUE(DecodeAs(image, {0, 0, 16, 2, 0xF0, 0x0F, 0xAA, 0x55}, RASTER_FORMAT_WBMP));
    EXPECT_EQ(image.GetWidth(), 16u);
    EXPECT_EQ(image.GetHeight(), 2u);
    EXPECT_EQ(image.GetBpp(), 1);
    EXPECT_EQ(image.GetPixelIndex(0, 1), 1);
    EXPECT_EQ(image.GetPixelIndex(4, 1), 0);

    // Sizes of 128 and more take two bytes.
    Bytes big = {0, 0, 0x81, 0x00, 1};
    // Each size byte carries seven bits, and a set top bit says that another follows: 0x81 0x00 is
    // 1 * 128 + 0 = 128. One row of 128 pixels is then 16 bytes.
    big.insert(big.end(), 16, 0xFF);
    ASSERT_TRUE(DecodeAs(image, big, RASTER_FORMAT_WBMP));
    EXPECT_EQ(image.GetWidth(), 128u);
    CRasterImage back;
    const Bytes f = EncodeAs(image, RASTER_FORMAT_WBMP);
    ASSERT_GE(f.size(), 5u);
    EXPECT_EQ(f[2], 0x81);
    EXPECT_EQ(f[3], 0x00);

    // In turn: the file ends before its sizes, the type is not 0, the width is 0, and the second
    // of two rows is missing.
    struct Bad {
        Bytes bytes;
        const char* text;
    } bad[] = {{{0, 0}, "Not a WBMP"},
               {{1, 0, 1, 1, 0}, "Unsupported WBMP type"},
               {{0, 0, 0, 5}, "Corrupted WBMP"},
               {{0, 0, 8, 2, 0xFF}, "Corrupted WBMP"}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(DecodeAs(back, b.bytes, RASTER_FORMAT_WBMP));
        EXPECT_STREQ(back.GetLastError(), b.text);
    }
    // This image has the right depth and is refused for its width, while the 128 pixels above were
    // accepted. The grey one below is small enough but has 8 bits.
    CRasterImage wide(256, 10, 1, 0);
    EXPECT_TRUE(EncodeAs(wide, RASTER_FORMAT_WBMP).empty());
    EXPECT_STREQ(wide.GetLastError(), "Can't save this image as WBMP");
    CRasterImage grey(8, 8, 8, 0);
    EXPECT_TRUE(EncodeAs(grey, RASTER_FORMAT_WBMP).empty());
}

TEST(SimpleCodecs, TruncatedAndCorruptFilesNeverCrash)
{
    CRasterImage colour(23, 9, 24, 0), palette(23, 9, 8, 0), mono(23, 9, 1, 0);
    FillPattern(colour);
    FillPattern(palette);
    FillPattern(mono);
    struct Case {
        DWORD type;
        CRasterImage* image;
    } cases[] = {{RASTER_FORMAT_TGA, &colour}, {RASTER_FORMAT_TGA, &palette}, {RASTER_FORMAT_PCX, &colour},
                 {RASTER_FORMAT_PCX, &palette}, {RASTER_FORMAT_PCX, &mono}, {RASTER_FORMAT_WBMP, &mono}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Bytes f = EncodeAs(*c.image, c.type);
        ASSERT_FALSE(f.empty());
        // The whole file is never among these cuts. A shortened file may still decode, so success
        // is allowed, but a refusal must leave a message.
        for (size_t n = 0; n + 1 < f.size(); n += 5) {
            CRasterImage back;
            if (!DecodeAs(back, Bytes(f.begin(), f.begin() + static_cast<long>(n)), c.type)) {
                EXPECT_STRNE(back.GetLastError(), "");
            }
        }
        // Alters one byte at a time, flipping four of its bits. Either result is acceptable here;
        // the decoder only has to come back without a bad access.
        for (size_t i = 0; i < f.size() && i < 400; ++i) {
            Bytes bad = f;
            bad[i] ^= 0xC3;
            CRasterImage back;
            DecodeAs(back, bad, c.type);
        }
        // The last amount is one byte short of the file, so a write that fails at the very end
        // must still make Encode report failure.
        for (size_t room : {size_t(0), size_t(20), f.size() - 1}) {
            FullDisk disk(room);
            EXPECT_FALSE(c.image->Encode(&disk, c.type));
            EXPECT_STRNE(c.image->GetLastError(), "");
        }
        if (c.type != RASTER_FORMAT_WBMP) {
            CRasterImage cancelled;
            // The escape flag is set before decoding starts, so the codec has to notice it while
            // working through an otherwise complete file.
            cancelled.SetEscape(1);
            EXPECT_FALSE(DecodeAs(cancelled, f, c.type));
            EXPECT_STREQ(cancelled.GetLastError(), "Cancelled");
        }
    }
}

} // namespace
