// The BMP codec and the dispatch, on small hand-made files whose bytes show
// the case; and every truncation of valid files fails cleanly.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/byte_stream.h"
#include "imagelib/raster_image.h"
#include "test_bytes.h"
#include "test_streams.h"
#include "test_images.h"
#include "testsupport/scratch.h"

namespace {

using namespace testbytes;

// Indices of the bottom row (y = 0) first.
std::vector<int> IndexRow(const CRasterImage& image, long y)
{
    // The row is collected as int, so a failed comparison prints numbers and a plain braced list
    // can serve as the expected value.
    std::vector<int> row;
    for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x)
        row.push_back(image.GetPixelIndex(x, y));
    return row;
}

// ---- BMP ----

TEST(Bmp, BareHeaderWithoutFileHeader)
{
    // 2 x 1, 24 bits: pixels blue, green, red; row padded to 8 bytes.
    const Bytes data = Cat(InfoHeader(2, 1, 24, 0), {1, 2, 3, 4, 5, 6, 0, 0});
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, data)) << image.GetLastError();
    // Pixel 1 is bytes 4, 5, 6 in blue, green, red order, so red is 6. The two zeros are row
    // padding: 2 x 3 = 6 bytes, rounded up to 8.
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbRed, 6);
    EXPECT_EQ(image.GetXDPI(), 96);
}

TEST(Bmp, NegativeHeightMeansTopRowFirst)
{
    // One 8-bit pixel still takes a 4-byte row, so 10 starts the first file row and 20 the second.
    // With height -2 the first row must land at y = 1, since y = 0 is the bottom here.
    const Bytes data = WithFileHeader(Cat(InfoHeader(1, -2, 8, 0), GreyPalette(256)), {10, 0, 0, 0, 20, 0, 0, 0});
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, data)) << image.GetLastError();
    EXPECT_EQ(image.GetHeight(), 2u);
    EXPECT_EQ(image.GetPixelIndex(0, 1), 10); // the first file row is the top row
    EXPECT_EQ(image.GetPixelIndex(0, 0), 20);
}

// Channels are shifted up to 8 bits and the low bits stay zero, so a full 5-bit red gives 31 << 3
// = 0xF8, not 0xFF. A full 6-bit green gives 63 << 2 = 0xFC. In the 4-4-4 case 0x0F5A splits into
// nibbles F, 5 and A, each moved to the high half of its byte.
TEST(Bmp, SixteenBitFields)
{
    struct Case {
        const char* name;
        bool bitfields;
        unsigned long masks[3];
        unsigned pixel;
        BYTE r, g, b;
    };
    const Case cases[] = {
        {"default 5-5-5 red", false, {0, 0, 0}, 0x7C00, 0xF8, 0, 0},
        {"default 5-5-5 green", false, {0, 0, 0}, 0x03E0, 0, 0xF8, 0},
        {"default 5-5-5 blue low bit", false, {0, 0, 0}, 0x0001, 0, 0, 0x08},
        {"5-6-5 green", true, {0xF800, 0x07E0, 0x001F}, 0x07E0, 0, 0xFC, 0},
        {"5-6-5 mixed", true, {0xF800, 0x07E0, 0x001F}, 0x8410, 0x80, 0x80, 0x80},
        // Masks the shift rule of the 5-5-5 layout cannot serve.
        {"4-4-4", true, {0x0F00, 0x00F0, 0x000F}, 0x0F5A, 0xF0, 0x50, 0xA0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compression 3 announces the three masks, which are then appended to the header in red,
        // green, blue order; with 0 the decoder has to fall back on its 5-5-5 default.
        Bytes head = InfoHeader(1, 1, 16, c.bitfields ? 3 : 0);
        if (c.bitfields)
            for (unsigned long m : c.masks)
                Put32(head, m);
        Bytes pixels;
        Put16(pixels, c.pixel);
        // One 16-bit pixel fills half of a 4-byte row, so two more bytes complete it; without them
        // the file would be short of pixel data.
        Put16(pixels, 0);
        // With a file header the masks still come right after the info header,
        // before the pixels that bfOffBits points at.
        CRasterImage image;
        ASSERT_TRUE(DecodeBytes(image, WithFileHeader(head, pixels))) << image.GetLastError();
        EXPECT_EQ(image.GetBpp(), 24);
        const RGBQUAD q = image.GetPixelColor(0, 0);
        EXPECT_EQ(q.rgbRed, c.r);
        EXPECT_EQ(q.rgbGreen, c.g);
        EXPECT_EQ(q.rgbBlue, c.b);
    }
}

TEST(Bmp, SixteenBitRowsConvertInPlace)
{
    // 3 x 2 at 5-5-5: the 24-bit rows grow over the 16-bit ones they are made from.
    Bytes pixels;
    // The height is positive, so the first line of the table is the bottom row and values[y][x]
    // matches the image's own y.
    const unsigned values[2][3] = {{0x0001, 0x0020, 0x0400}, {0x7FFF, 0x1234, 0x4210}};
    for (const auto& row : values) {
        for (unsigned v : row)
            Put16(pixels, v);
        Put16(pixels, 0); // pad to 8 bytes
    }
    // A 16-bit row takes 8 bytes and a 24-bit row 12. A conversion that wrote over pixels it had
    // not read yet would spoil later values, which is why all six pixels differ and all are
    // checked.
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, WithFileHeader(InfoHeader(3, 2, 16, 0), pixels))) << image.GetLastError();
    for (long y = 0; y < 2; ++y) {
        for (long x = 0; x < 3; ++x) {
            const unsigned v = values[y][x];
            const RGBQUAD q = image.GetPixelColor(x, y);
            // For 0x1234 the fields are 4, 17 and 20, so the expected colour is red 32, green 136,
            // blue 160.
            EXPECT_EQ(q.rgbRed, ((v >> 10) & 31) << 3) << x << "," << y;
            EXPECT_EQ(q.rgbGreen, ((v >> 5) & 31) << 3) << x << "," << y;
            EXPECT_EQ(q.rgbBlue, (v & 31) << 3) << x << "," << y;
        }
    }
}

TEST(Bmp, ThirtyTwoBitFieldsFollowTheirMasks)
{
    // Red in the low byte, blue in the third: the masks say where each channel is.
    Bytes head = InfoHeader(1, 1, 32, 3);
    // The pixel bytes 10, 20, 30, 40 read as the little-endian value 0x281E140A. The mask 0xFF
    // picks 10 as red and 0xFF0000 picks 30 as blue; the default order would swap these two.
    Put32(head, 0x000000FF);
    Put32(head, 0x0000FF00);
    Put32(head, 0x00FF0000);
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, WithFileHeader(head, {10, 20, 30, 40}))) << image.GetLastError();
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 10);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 30);
}

TEST(Bmp, ThirtyTwoBits)
{
    // Blue, green, red, and a fourth byte that is dropped.
    const Bytes data = WithFileHeader(InfoHeader(1, 1, 32, 0), {9, 8, 7, 200});
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, data)) << image.GetLastError();
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 7);
    EXPECT_FALSE(image.HasAlpha());

    // Compression 2 goes with 4-bit pixels and 1 with 8-bit ones, so on 32 and 24 bits they count
    // as unknown. Value 4 is recognised but refused with a text of its own. One image takes all
    // three failures, so each must replace the text of the one before.
    CRasterImage bad;
    EXPECT_FALSE(DecodeBytes(bad, WithFileHeader(InfoHeader(1, 1, 32, 2), {9, 8, 7, 200})));
    EXPECT_STREQ(bad.GetLastError(), "unknown compression");
    EXPECT_FALSE(DecodeBytes(bad, WithFileHeader(InfoHeader(1, 1, 24, 1), {9, 8, 7, 0})));
    EXPECT_STREQ(bad.GetLastError(), "unknown compression");
    EXPECT_FALSE(DecodeBytes(bad, WithFileHeader(Cat(InfoHeader(1, 1, 8, 4), GreyPalette(256)), {1, 0, 0, 0})));
    EXPECT_STREQ(bad.GetLastError(), "compression type not supported");
}

TEST(Bmp, RunLengthEightBits)
{
    struct Case {
        const char* name;
        long width, height;
        Bytes rle;
        std::vector<std::vector<int>> rows; // bottom row first
    };
    // Data comes as pairs of count and value. A count of 0 is an escape: 0 ends the line, 1 ends
    // the image, 2 moves right and up by the next two bytes, and 3 or more announces that many
    // literal bytes, padded to an even number. In "delta" the cursor goes from (0, 0) to (1, 2),
    // so the run of two 4s lands in the top row. Pixels the data skips are 0.
    const Case cases[] = {
        {"run then end", 8, 2, {3, 5, 0, 0, 0, 1}, {{5, 5, 5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}},
        {"odd literal with pad", 4, 1, {0, 3, 7, 8, 9, 0, 1, 6, 0, 1}, {{7, 8, 9, 6}}},
        {"delta", 4, 3, {0, 2, 1, 2, 2, 4, 0, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 4, 0}}},
        {"end of line", 3, 2, {1, 1, 0, 0, 2, 2, 0, 1}, {{1, 0, 0}, {2, 2, 0}}},
        {"runs past the row are cut", 2, 1, {5, 3, 0, 1}, {{3, 3}}},
        {"rows past the top end the data", 1, 1, {0, 0, 0, 0, 9, 9}, {{0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The data of the last case has no end marker and still loads, because its two line ends
        // have already left the one-row image. A stream that stops while rows remain is an error,
        // as RefusedHeaders checks.
        const Bytes data = WithFileHeader(Cat(InfoHeader(c.width, c.height, 8, 1), GreyPalette(256)), c.rle);
        CRasterImage image;
        ASSERT_TRUE(DecodeBytes(image, data)) << image.GetLastError();
        for (long y = 0; y < c.height; ++y)
            EXPECT_EQ(IndexRow(image, y), c.rows[y]) << "row " << y;
    }
}

TEST(Bmp, RunLengthFourBits)
{
    struct Case {
        const char* name;
        long width;
        Bytes rle;
        std::vector<int> row;
    };
    // Each byte holds two pixels, high nibble first. Five pixels of 0x12 give 1, 2, 1, 2, 1. A
    // literal of three takes two bytes, 0x12 0x30, with the last nibble unused; that is already an
    // even number of bytes, so no pad follows. The odd delta moves to x = 3, where the run of two
    // from 0x90 writes 9 and then 0.
    const Case cases[] = {
        {"run alternates high and low nibbles", 6, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1, 0}},
        // A run starts from its own high nibble wherever the cursor stands.
        {"run after an odd run", 6, {1, 0x30, 3, 0x45, 0, 1}, {3, 4, 5, 4, 0, 0}},
        {"odd literal, data padded to a word", 6, {0, 3, 0x12, 0x30, 1, 0x70, 0, 1}, {1, 2, 3, 7, 0, 0}},
        {"literal of four", 6, {0, 4, 0xAB, 0xCD, 0, 1}, {10, 11, 12, 13, 0, 0}},
        // An odd delta moves by pixels, not by whole bytes.
        {"odd delta", 6, {0, 2, 3, 0, 2, 0x90, 0, 1}, {0, 0, 0, 9, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes data = WithFileHeader(Cat(InfoHeader(c.width, 1, 4, 2), GreyPalette(16)), c.rle);
        CRasterImage image;
        ASSERT_TRUE(DecodeBytes(image, data)) << image.GetLastError();
        EXPECT_EQ(IndexRow(image, 0), c.row);
    }
}

TEST(Bmp, ShortPaletteOfABareHeader)
{
    // An 8-bit bare header with 2 colours: the pixels follow the 2 entries.
    const Bytes data = Cat(Cat(InfoHeader(2, 1, 8, 0, 2), {0, 0, 255, 0, 0, 255, 0, 0}), {1, 0, 0, 0});
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, data)) << image.GetLastError();
    // The image still gets the full 256-entry palette of its depth, though the file supplied only
    // two colours.
    EXPECT_EQ(image.GetNumColors(), 256u);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 1);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbGreen, 255);
}

TEST(Bmp, TinyOldHeaderFile)
{
    // 14 + 12 + 2 x 3 palette + 4 pixel bytes = 36 bytes, shorter than a 40-byte header.
    Bytes head;
    // In the 12-byte header, width, height, planes and bit count are 16-bit fields, and the
    // palette that follows has 3-byte entries without a spare byte: here black, then white.
    Put32(head, 12);
    Put16(head, 3);
    Put16(head, 1);
    Put16(head, 1);
    Put16(head, 1);
    head.insert(head.end(), {0, 0, 0, 255, 255, 255});
    const Bytes data = WithFileHeader(head, {0xA0, 0, 0, 0});
    ASSERT_EQ(data.size(), 36u);
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, data)) << image.GetLastError();
    // 0xA0 is 1010 0000 in bits, and the highest bit is the leftmost pixel, so three pixels read
    // 1, 0, 1. The other bits are padding.
    EXPECT_EQ(IndexRow(image, 0), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 255);
}

TEST(Bmp, RefusedHeaders)
{
    struct Case {
        const char* name;
        Bytes data;
        const char* error;
    };
    const Bytes pal = GreyPalette(256);
    // The lowest 32-bit height has no positive counterpart, so it must be refused before it is
    // negated. 60000 x 60000 at 24 bits needs 10.8 billion bytes, more than 32 bits can count. The
    // 4 x 4 image needs 48 pixel bytes and gets 3.
    const Case cases[] = {
        {"empty", {}, "Not a BMP"},
        {"shorter than a file header", {'B', 'M', 1, 2}, "Not a BMP"},
        {"header size 20", Cat({20, 0, 0, 0}, Bytes(30, 0)), "Error reading BMP info"},
        {"width 0", WithFileHeader(InfoHeader(0, 1, 24, 0), {}), "Error reading BMP info"},
        {"negative width", WithFileHeader(InfoHeader(-5, 1, 24, 0), {}), "Error reading BMP info"},
        {"height INT_MIN", WithFileHeader(InfoHeader(1, -2147483647L - 1, 24, 0), {}), "Error reading BMP info"},
        {"too large", WithFileHeader(InfoHeader(60000, 60000, 24, 0), {}), "Can't allocate memory"},
        {"top-down run-length", WithFileHeader(Cat(InfoHeader(1, -1, 8, 1), pal), {0, 1}),
         "compression type not supported"},
        {"pixels missing", WithFileHeader(InfoHeader(4, 4, 24, 0), {1, 2, 3}), "BMP file is truncated"},
        {"run-length without end", WithFileHeader(Cat(InfoHeader(4, 4, 8, 1), pal), {2, 1}), "BMP file is truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target already holds a valid image with a marked pixel, so a decoder that changed it
        // before the whole file was accepted would be noticed.
        CRasterImage image(2, 2, 8, 0);
        image.SetPixelIndex(1, 1, 42);
        EXPECT_FALSE(DecodeBytes(image, c.data));
        EXPECT_STREQ(image.GetLastError(), c.error);
        // A failed load keeps the previous pixels.
        EXPECT_EQ(image.GetPixelIndex(1, 1), 42);
    }
}

TEST(Bmp, EveryTruncationFailsCleanly)
{
    // Valid files of each kind, cut at every length: an error, never a crash
    // or a read past the data (the sanitizers watch).
    std::vector<Bytes> files;
    // In the first row the literal of three starts at x = 2 of a row 3 wide, so the cuts also fall
    // inside data that runs over the edge. The files end in their last needed byte, here the end
    // marker; a trailing spare byte would make the shortest cut load and the test fail.
    files.push_back(WithFileHeader(Cat(InfoHeader(3, 2, 8, 1), GreyPalette(256)), {2, 1, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1}));
    files.push_back(WithFileHeader(Cat(InfoHeader(3, 2, 4, 2), GreyPalette(16)), {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1}));
    files.push_back(WithFileHeader(InfoHeader(3, 2, 24, 0), Bytes(24, 7)));
    {
        Bytes head = InfoHeader(3, 2, 16, 3);
        Put32(head, 0xF800);
        Put32(head, 0x07E0);
        Put32(head, 0x001F);
        files.push_back(WithFileHeader(head, Bytes(16, 9)));
    }
    files.push_back(WithFileHeader(InfoHeader(3, 2, 32, 0), Bytes(24, 5)));
    for (size_t f = 0; f < files.size(); ++f) {
        CRasterImage whole;
        // The uncut file has to load first; otherwise the failures below could come from a bad
        // file rather than from the cut.
        ASSERT_TRUE(DecodeBytes(whole, files[f])) << f << ": " << whole.GetLastError();
        for (size_t n = 0; n < files[f].size(); ++n) {
            SCOPED_TRACE(testing::Message() << "file " << f << " cut to " << n);
            // The copy holds exactly n bytes, so the bytes cut away are not in the same vector for
            // a decoder to read unnoticed.
            Bytes cut(files[f].begin(), files[f].begin() + static_cast<long>(n));
            CRasterImage image;
            EXPECT_FALSE(DecodeBytes(image, cut));
            EXPECT_STRNE(image.GetLastError(), "");
            EXPECT_FALSE(image.IsValid());
        }
    }
}

TEST(Bmp, HugeResolutionFromAFile)
{
    // Found by fuzzing: 0x13000001 pels per metre is beyond any DPI the header can store again.
    Bytes head = InfoHeader(1, 1, 24, 0);
    // The value is stored low byte first, at offsets 24 and 28 of the info header, where the
    // horizontal and vertical resolution lie.
    const BYTE ppm[4] = {0x01, 0x00, 0x00, 0x13};
    memcpy(&head[24], ppm, 4);
    memcpy(&head[28], ppm, 4);
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, WithFileHeader(head, {1, 2, 3, 0}))) << image.GetLastError();
    EXPECT_EQ(image.GetXDPI(), 8096684); // floor(318767105 x 0.0254 + 0.5)
}

TEST(Bmp, CancelledBeforeStart)
{
    CRasterImage image;
    // The file itself is valid, so the flag set before the call is the one reason for this load to
    // fail.
    image.SetEscape(1);
    EXPECT_FALSE(DecodeBytes(image, WithFileHeader(InfoHeader(1, 1, 24, 0), {1, 2, 3, 0})));
    EXPECT_STREQ(image.GetLastError(), "Cancelled");
}

TEST(Bmp, WrittenHeader)
{
    CRasterImage image(5, 3, 4, 0);
    FillPattern(image);
    BYTE* buffer = nullptr;
    long size = 0;
    ASSERT_TRUE(image.Encode(buffer, size, RASTER_FORMAT_BMP));
    // Five 4-bit pixels take 20 bits, so 3 bytes, padded to 4 per row. With 14 + 40 header bytes,
    // 64 of palette and 12 of pixels the file has 130 bytes.
    ASSERT_EQ(size, 14 + 40 + 16 * 4 + 4 * 3);
    EXPECT_EQ(buffer[0], 'B');
    EXPECT_EQ(buffer[1], 'M');
    // Two bytes of the size field are enough to compare, since 130 fits in them.
    EXPECT_EQ(buffer[2] | (buffer[3] << 8), size); // bfSize
    EXPECT_EQ(buffer[10], 14 + 40 + 64);           // bfOffBits
    EXPECT_EQ(buffer[14], 40);                     // biSize
    EXPECT_EQ(buffer[28], 4);                      // biBitCount
    EXPECT_EQ(buffer[46], 16);                     // biClrUsed
    free(buffer);
}

// ---- dispatch ----

TEST(Dispatch, EncodingLeavesTheImageAsItWas)
{
    for (DWORD type : {RASTER_FORMAT_BMP, RASTER_FORMAT_ICO}) {
        for (long bpp : {1L, 8L, 24L}) {
            SCOPED_TRACE(testing::Message() << type << " " << bpp);
            CRasterImage image(9, 5, bpp, 0);
            FillPattern(image);
            image.SetTransIndex(1);
            image.AlphaCreate();
            image.AlphaSet(3, 3, 0);
            image.SetXDPI(150);
            // The snapshot is taken after the last setter, so it includes the new resolution. An
            // encoder that adjusts the header or the pixels for its format must put them back
            // before it returns.
            const std::vector<BYTE> before(static_cast<BYTE*>(image.GetDIB()),
                                           static_cast<BYTE*>(image.GetDIB()) + image.GetSize());
            BYTE* buffer = nullptr;
            long size = 0;
            ASSERT_TRUE(image.Encode(buffer, size, type)) << image.GetLastError();
            // The encoder hands over a block that the caller releases with free, so it has to come
            // from the C heap and not from new.
            free(buffer);
            EXPECT_EQ(memcmp(before.data(), image.GetDIB(), before.size()), 0);
            EXPECT_EQ(image.GetTransIndex(), 1);
            EXPECT_EQ(image.AlphaGet(3, 3), 0);
            EXPECT_TRUE(image.HasAlpha());
        }
    }
}

TEST(Dispatch, UnsupportedIdentifiers)
{
    CRasterImage image(2, 2, 24, 0);
    image.SetPixelColor(0, 0, RGB(1, 2, 3));
    Bytes data = WithFileHeader(InfoHeader(1, 1, 24, 0), {1, 2, 3, 0});
    // Both directions must refuse these identifiers, and the refused decode must leave size and
    // pixels alone.
    for (DWORD id : {12u, 100u}) {
        EXPECT_FALSE(image.Decode(data.data(), static_cast<DWORD>(data.size()), id));
        EXPECT_STREQ(image.GetLastError(), "Unsupported operation for this format");
        EXPECT_EQ(image.GetWidth(), 2u);
        EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 1);
        BYTE* buffer = nullptr;
        long size = 0;
        EXPECT_FALSE(image.Encode(buffer, size, id));
        EXPECT_STREQ(image.GetLastError(), "Unsupported operation for this format");
    }
    BYTE* buffer = nullptr;
    long size = 0;
    EXPECT_FALSE(image.Encode(buffer, size, RASTER_FORMAT_WMF));
    EXPECT_STREQ(image.GetLastError(), "Save WMF not supported");
    CRasterImage* images[1] = {&image};
    // The cast selects the overload that writes several images to a stream. BMP is refused there,
    // and the text names the format, not the null stream.
    EXPECT_FALSE(image.Encode(static_cast<CByteStream*>(nullptr), images, 1, RASTER_FORMAT_BMP));
    EXPECT_STREQ(image.GetLastError(), "Unsupported operation for this format");
}

TEST(Dispatch, MemoryEncodingNeedsANullBuffer)
{
    CRasterImage image(2, 2, 24, 0);
    // A buffer that is not null is refused, and neither the pointer nor the size may change: the
    // caller would otherwise lose track of its own memory.
    BYTE sentinel = 0;
    BYTE* buffer = &sentinel;
    long size = 77;
    EXPECT_FALSE(image.Encode(buffer, size, RASTER_FORMAT_BMP));
    EXPECT_EQ(buffer, &sentinel);
    EXPECT_EQ(size, 77);

    CRasterImage empty;
    buffer = nullptr;
    // The buffer is null now, so the call gets past that check and fails on the missing image
    // instead.
    EXPECT_FALSE(empty.Encode(buffer, size, RASTER_FORMAT_BMP));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_STREQ(empty.GetLastError(), "Image is empty");
}


TEST(Dispatch, WriteFailuresAreReported)
{
    CRasterImage image(40, 40, 24, 0);
    for (DWORD type : {RASTER_FORMAT_BMP, RASTER_FORMAT_ICO}) {
        // The BMP takes 54 + 40 x 120 = 4854 bytes, so even 4000 is too little. The smaller rooms
        // make the write fail at the very start, inside the file header and early in the pixels.
        for (size_t room : {0u, 10u, 100u, 4000u}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " room " << room);
            FullDisk disk(room);
            EXPECT_FALSE(image.Encode(&disk, type));
            EXPECT_STRNE(image.GetLastError(), "");
        }
    }
}

TEST(Dispatch, FilesAndErrorTexts)
{
    const std::string dir = testsupport::ScratchFolder().string() + "/";
    const std::string path = dir + "imagelib_dispatch_test.bmp";
    CRasterImage image;
    EXPECT_FALSE(image.Load((dir + "no such file.bmp").c_str(), RASTER_FORMAT_BMP));
    EXPECT_STREQ(image.GetLastError(), "Can't open file");

    CRasterImage picture(3, 3, 8, 0);
    FillPattern(picture);
    ASSERT_TRUE(picture.Save(path.c_str(), RASTER_FORMAT_BMP));
    EXPECT_STREQ(picture.GetLastError(), "");
    ASSERT_TRUE(image.Load(path.c_str(), RASTER_FORMAT_BMP));
    EXPECT_STREQ(image.GetLastError(), ""); // a new load clears the old text
    EXPECT_TRUE(SamePixels(image, picture));
    EXPECT_EQ(image.GetType(), RASTER_FORMAT_BMP);

    // A failed save leaves the file that was there, and no temporary beside it.
    CRasterImage wide(300, 20, 24, 0);
    // The icon encoder refuses the image only after the temporary file has been opened, so this
    // save goes through the clean-up of SaveReplacing.
    EXPECT_FALSE(wide.Save(path.c_str(), RASTER_FORMAT_ICO));
    EXPECT_STREQ(wide.GetLastError(), "Can't save this image as icon");
    CRasterImage again(path.c_str(), RASTER_FORMAT_BMP);
    EXPECT_TRUE(SamePixels(again, picture));
    // The suffix must match kSuffix in SaveReplacing. If only that one changed, this check would
    // still pass but prove nothing.
    EXPECT_EQ(fopen((path + ".saving").c_str(), "rb"), nullptr);

    EXPECT_FALSE(picture.Save((dir + "no such folder/x.bmp").c_str(), RASTER_FORMAT_BMP));
    EXPECT_STREQ(picture.GetLastError(), "Can't create file");

    // Through a caller's FILE*, which stays open.
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    CRasterImage fromFile(f, RASTER_FORMAT_BMP);
    EXPECT_TRUE(fromFile.IsValid());
    // A seek that succeeds shows that loading did not close the caller's file.
    EXPECT_EQ(fseek(f, 0, SEEK_SET), 0);
    fclose(f);
    remove(path.c_str());
}

} // namespace
