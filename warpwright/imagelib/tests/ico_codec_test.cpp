// The ICO codec on small hand-made icons whose bytes show the case.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"
#include "test_bytes.h"

namespace {

using namespace testbytes;

// A one-image icon: directory, 40-byte header, palette, colour rows, mask rows.
Bytes Icon(long width, long height, unsigned bits, const Bytes& palette, const Bytes& colour, const Bytes& mask,
           unsigned entryColours = 0, unsigned entryBits = 0)
{
    // Every array must arrive already padded: nothing here aligns rows to 4 bytes, so a short row
    // would shift whatever follows it.
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, 1);
    b.push_back(static_cast<BYTE>(width));
    b.push_back(static_cast<BYTE>(height));
    b.push_back(static_cast<BYTE>(entryColours));
    b.push_back(0);
    Put16(b, 1);
    Put16(b, entryBits);
    // The byte count covers all that follows the directory: header, palette, colour and mask. For
    // the 1 x 1 24-bit icon it is 40 + 0 + 4 + 4 = 48, starting at offset 22 (6 bytes of directory
    // and one 16-byte entry).
    Put32(b, 40 + palette.size() + colour.size() + mask.size());
    Put32(b, 22);
    // The header height counts the colour and mask rows together, so it is twice the height in the
    // directory entry.
    b = Cat(b, InfoHeader(width, height * 2, bits, 0));
    return Cat(Cat(Cat(b, palette), colour), mask);
}

TEST(Ico, DepthComesFromTheImageHeader)
{
    // The directory says 0 colours and 0 bits, as many icons do; the image is 24-bit.
    const Bytes colour = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    // Mask rows run bottom-up with the leftmost pixel in the top bit, so 0x40 in the first row is
    // x = 1, y = 0.
    const Bytes mask = {0x40, 0, 0, 0, 0x00, 0, 0, 0}; // bottom row: right pixel transparent
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, Icon(2, 2, 24, {}, colour, mask), RASTER_FORMAT_ICO)) << image.GetLastError();
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_EQ(image.GetType(), RASTER_FORMAT_ICO);
    // Pixels are stored blue, green, red and the second stored row is y = 1, so the pixel at (1,
    // 1) is 10, 11, 12 and its red is 12.
    EXPECT_EQ(image.GetPixelColor(1, 1).rgbRed, 12);
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.AlphaGet(1, 0), 0);
    EXPECT_EQ(image.AlphaGet(0, 0), 255);
    EXPECT_EQ(image.GetNumFrames(), 1);
}

// A mask without a set bit leaves the image without an alpha plane, instead of giving it one that
// is opaque everywhere.
TEST(Ico, NoMaskBitsNoAlphaPlane)
{
    const Bytes palette = GreyPalette(2);
    const Bytes colour = {0x80, 0, 0, 0};
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, Icon(1, 1, 1, palette, colour, {0, 0, 0, 0}, 2, 1), RASTER_FORMAT_ICO));
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(image.GetPixelIndex(0, 0), 1);
}

TEST(Ico, Refusals)
{
    struct Case {
        const char* name;
        Bytes data;
        long frame;
        const char* error;
        long frames;
    };
    // A valid 70-byte icon. Each case below changes only the bytes that matter, so the refusal can
    // come from nothing else.
    const Bytes ok = Icon(1, 1, 24, {}, {1, 2, 3, 0}, {0, 0, 0, 0});
    Bytes twoImages = ok;
    twoImages[4] = 2;
    Bytes png = ok;
    const BYTE sig[] = {0x89, 'P', 'N', 'G'};
    memcpy(&png[22], sig, 4);
    Bytes cursor = ok;
    cursor[2] = 2;
    Bytes wrongDepth = ok;
    // The depth lies 14 bytes into the image header, which starts at offset 22; the directory
    // entry is left alone.
    wrongDepth[22 + 14] = 16;
    Bytes zeroWidth = ok;
    zeroWidth[22 + 4] = 0;
    const Case cases[] = {
        {"empty", {}, 0, "Not an ICO", 0},
        {"a cursor", cursor, 0, "Not an ICO", 0},
        {"image 3 of 2", twoImages, 3, "ICO image index out of range", 2},
        {"negative index", ok, -1, "ICO image index out of range", 1},
        {"PNG entry", png, 0, "PNG-compressed icons are not supported", 1},
        {"16-bit", wrongDepth, 0, "ICO image header is invalid", 1},
        {"zero width", zeroWidth, 0, "ICO image header is invalid", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image;
        image.SetFrame(c.frame);
        EXPECT_FALSE(DecodeBytes(image, c.data, RASTER_FORMAT_ICO));
        EXPECT_STREQ(image.GetLastError(), c.error);
        // The frame count is checked after a failure too: once the directory is accepted it is
        // reported, even if the chosen image is then refused.
        EXPECT_EQ(image.GetNumFrames(), c.frames);
    }
    // Every proper prefix, from 0 to 69 bytes, must fail, including one that lacks just the last
    // padding byte of the mask.
    for (size_t n = 0; n < ok.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "cut to " << n);
        CRasterImage image;
        EXPECT_FALSE(DecodeBytes(image, Bytes(ok.begin(), ok.begin() + static_cast<long>(n)), RASTER_FORMAT_ICO));
        EXPECT_STRNE(image.GetLastError(), "");
    }
}

TEST(Ico, EncodingRules)
{
    // A width of 300 does not fit the single byte that the directory has for it.
    CRasterImage wide(300, 20, 24, 0);
    BYTE* buffer = nullptr;
    long size = 0;
    EXPECT_FALSE(wide.Encode(buffer, size, RASTER_FORMAT_ICO));
    EXPECT_STREQ(wide.GetLastError(), "Can't save this image as icon");

    // A transparent index makes the mask bits of that colour.
    CRasterImage indexed(3, 1, 8, 0);
    indexed.SetPaletteIndex(2, 9, 9, 9);
    indexed.SetPixelIndex(1, 0, 2);
    indexed.SetTransIndex(2);
    buffer = nullptr;
    ASSERT_TRUE(indexed.Encode(buffer, size, RASTER_FORMAT_ICO));
    // Directory, header, 256 entries, one 4-byte row of colour, one 4-byte mask row.
    ASSERT_EQ(size, 6 + 16 + 40 + 1024 + 4 + 4);
    // Byte 2 of the directory entry holds the colour count, and 256 cut to 8 bits is 0.
    EXPECT_EQ(buffer[6 + 2], 0);           // 256 colours as a byte
    EXPECT_EQ(buffer[6 + 4], 0);           // planes 0
    EXPECT_EQ(buffer[22 + 8], 2);          // height counts both bitmaps
    // The mask row is the last 4 bytes of the file; x = 1 is its second bit from the top, 0x40.
    EXPECT_EQ(buffer[size - 4], 0x40);     // the middle pixel
    CRasterImage back(buffer, static_cast<DWORD>(size), RASTER_FORMAT_ICO);
    ASSERT_TRUE(back.HasAlpha());
    EXPECT_EQ(back.AlphaGet(1, 0), 0);
    EXPECT_EQ(back.AlphaGet(0, 0), 255);
    // The caller owns the encoded buffer and releases it with free, after the last use of its
    // bytes.
    free(buffer);
}

} // namespace
