// The JPEG and PNG codecs: what their files carry besides the pixels, what
// they refuse, and bad input.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/byte_stream.h"
#include "codec_bytes.h"
#include "imagelib/raster_image.h"
#include "test_images.h"
#include "test_streams.h"

namespace {

using codecbytes::Bytes;
using codecbytes::EncodeToBytes;

bool DecodeBytes(CRasterImage& image, Bytes bytes, DWORD type)
{
    // The by-value parameter gives Decode a writable copy, so callers can pass a const file and
    // use it again.
    return image.Decode(bytes.data(), static_cast<DWORD>(bytes.size()), type);
}

CRasterImage Pattern(DWORD w, DWORD h, long bpp)
{
    CRasterImage image(w, h, bpp, 0);
    FillPattern(image);
    return image;
}

TEST(Jpeg, SavesOnlyColourAndGreyRamps)
{
    // The 8-bit pattern has a colour palette. The same pattern is accepted further down once
    // SetGrayPalette has replaced that palette, so the palette decides and not the depth.
    CRasterImage palette = Pattern(8, 8, 8);
    EXPECT_TRUE(EncodeToBytes(palette, RASTER_FORMAT_JPEG).empty());
    EXPECT_STREQ(palette.GetLastError(), "JPEG can save only RGB or GreyScale images");
    CRasterImage bits4 = Pattern(8, 8, 4);
    EXPECT_TRUE(EncodeToBytes(bits4, RASTER_FORMAT_JPEG).empty());

    CRasterImage grey = Pattern(8, 8, 8);
    grey.SetGrayPalette();
    const Bytes file = EncodeToBytes(grey, RASTER_FORMAT_JPEG);
    ASSERT_FALSE(file.empty()) << grey.GetLastError();
    CRasterImage back;
    ASSERT_TRUE(DecodeBytes(back, file, RASTER_FORMAT_JPEG));
    EXPECT_EQ(back.GetBpp(), 8);
    EXPECT_TRUE(back.IsGrayScale());
}

// Offsets of the JFIF header as our encoder writes it (SOI, then APP0).
const size_t kUnits = 13, kXDensity = 14, kYDensity = 16;

TEST(Jpeg, ResolutionFromTheJfifHeader)
{
    // Different values on the two axes show up a swap of X and Y. The offsets add up as 2 bytes of
    // SOI, 4 of APP0 marker and length, 5 of "JFIF" with its zero and 2 of version, which puts the
    // units at 13.
    CRasterImage image = Pattern(16, 8, 24);
    image.SetXDPI(300);
    image.SetYDPI(150);
    Bytes file = EncodeToBytes(image, RASTER_FORMAT_JPEG);
    ASSERT_GT(file.size(), 20u);
    ASSERT_EQ(0, memcmp(&file[6], "JFIF", 5));
    EXPECT_EQ(file[kUnits], 1);
    // Densities are big-endian: 300 is stored as 0x01, 0x2C.
    EXPECT_EQ(file[kXDensity] << 8 | file[kXDensity + 1], 300);
    EXPECT_EQ(file[kYDensity] << 8 | file[kYDensity + 1], 150);

    // Units 1 means dots per inch and 2 dots per centimetre. 118 per centimetre is 299.72 per inch
    // and must come back as 299, so the fraction is dropped. Units 0 gives only an aspect ratio,
    // and the image then reports 72.
    struct Case {
        BYTE units;
        int density;
        long dpi;
    } cases[] = {{1, 300, 300}, {2, 100, 254}, {2, 118, 299}, {0, 1, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "units " << int(c.units) << " density " << c.density);
        // The same file is patched in every round; all five bytes are rewritten, so nothing
        // carries over from the case before.
        file[kUnits] = c.units;
        file[kXDensity] = file[kYDensity] = static_cast<BYTE>(c.density >> 8);
        file[kXDensity + 1] = file[kYDensity + 1] = static_cast<BYTE>(c.density);
        CRasterImage back;
        ASSERT_TRUE(DecodeBytes(back, file, RASTER_FORMAT_JPEG)) << back.GetLastError();
        EXPECT_EQ(back.GetXDPI(), c.dpi);
        EXPECT_EQ(back.GetYDPI(), c.dpi);
    }
}

TEST(Jpeg, TruncatedFileEndsAsIfComplete)
{
    // A file cut in its pixel data still decodes at full size and without error text. The half
    // that is kept must include the headers, as the width comes from there. The hostile sizes test
    // covers the other side: a header claiming 15000 x 15000 with almost no data is refused.
    CRasterImage image = Pattern(64, 64, 24);
    const Bytes file = EncodeToBytes(image, RASTER_FORMAT_JPEG);
    CRasterImage back;
    ASSERT_TRUE(DecodeBytes(back, Bytes(file.begin(), file.begin() + static_cast<long>(file.size()) / 2),
                            RASTER_FORMAT_JPEG));
    EXPECT_EQ(back.GetWidth(), 64u);
    EXPECT_STREQ(back.GetLastError(), "");
}

TEST(Jpeg, BadInputFailsWithText)
{
    CRasterImage image = Pattern(16, 16, 24);
    const Bytes file = EncodeToBytes(image, RASTER_FORMAT_JPEG);
    // The 30-byte cut ends 10 bytes after the JFIF header, which takes up the first 20, so the
    // decoder meets a good start and then runs out before any frame size.
    const Bytes cases[] = {
        Bytes(),                                        // nothing
        Bytes{0xFF},                                    // one byte
        Bytes(file.begin(), file.begin() + 30),         // header cut short
        Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0} // another format
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        CRasterImage back;
        Bytes data = bytes;
        data.push_back(0); // Decode refuses a null buffer; the size still says how many bytes count
        EXPECT_FALSE(back.Decode(data.data(), static_cast<DWORD>(bytes.size()), RASTER_FORMAT_JPEG));
        EXPECT_STRNE(back.GetLastError(), "");
        EXPECT_FALSE(back.IsValid());
    }
}

TEST(Jpeg, CancelFailsWithoutText)
{
    CRasterImage image = Pattern(16, 16, 24);
    const Bytes file = EncodeToBytes(image, RASTER_FORMAT_JPEG);
    CRasterImage back;
    // The escape flag has to be set before Decode. Failure with empty text is how a caller tells a
    // cancel from a bad file, which always leaves a text in these tests.
    back.SetEscape(1);
    EXPECT_FALSE(DecodeBytes(back, file, RASTER_FORMAT_JPEG));
    EXPECT_STREQ(back.GetLastError(), "");
}

TEST(JpegAndPng, WriteFailuresAreReported)
{
    CRasterImage image = Pattern(100, 100, 24);
    // The rooms make writing fail at different depths: at the first byte, inside the first header,
    // and later on. Both encoded files must be larger than 5000 bytes for the last room to fail,
    // so a smaller or simpler picture could break this test.
    for (DWORD type : {RASTER_FORMAT_JPEG, RASTER_FORMAT_PNG}) {
        for (size_t room : {0u, 10u, 100u, 5000u}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " room " << room);
            FullDisk disk(room);
            EXPECT_FALSE(image.Encode(&disk, type));
            EXPECT_STRNE(image.GetLastError(), "");
        }
    }
}

TEST(Png, PaletteTransparency)
{
    // One transparency entry of 0 is a transparent index; anything else palette alpha.
    CRasterImage image = Pattern(9, 5, 8);
    // Index 0 needs a transparency table of just one entry, the form that reads back as a
    // transparent index.
    image.SetTransIndex(0);
    Bytes file = EncodeToBytes(image, RASTER_FORMAT_PNG);
    CRasterImage back;
    ASSERT_TRUE(DecodeBytes(back, file, RASTER_FORMAT_PNG));
    EXPECT_EQ(back.GetTransIndex(), 0);
    EXPECT_FALSE(back.IsAlphaPaletteEnabled());

    CRasterImage alphaPalette = Pattern(9, 5, 4);
    for (BYTE i = 0; i < 16; ++i) {
        RGBQUAD c = alphaPalette.GetPaletteColor(i);
        // Alphas run 0, 16, ... 240. Entry 0 is fully transparent here as well, but the partly
        // transparent entries after it must keep the table from being read as a single index.
        c.rgbReserved = static_cast<BYTE>(i * 16);
        alphaPalette.SetPaletteIndex(i, c);
    }
    alphaPalette.AlphaPaletteEnable();
    file = EncodeToBytes(alphaPalette, RASTER_FORMAT_PNG);
    ASSERT_TRUE(DecodeBytes(back, file, RASTER_FORMAT_PNG));
    EXPECT_TRUE(back.IsAlphaPaletteEnabled());
    // The image is reused from the first decode, which left its transparent index at 0, so -1 also
    // shows that decoding clears the old value.
    EXPECT_EQ(back.GetTransIndex(), -1);
    EXPECT_EQ(back.GetBpp(), 4);
    for (BYTE i = 0; i < 16; ++i)
        EXPECT_EQ(back.GetPaletteColor(i).rgbReserved, i * 16);
}

TEST(Png, TransparentIndexBeyondThePaletteIsIgnored)
{
    // A GIF's transparent index may lie past a 1-bit palette.
    CRasterImage image = Pattern(9, 5, 1);
    // A 1-bit palette has entries 0 and 1, so 200 names no colour. Saving must still succeed, with
    // the index dropped and the pixels unchanged.
    image.SetTransIndex(200);
    const Bytes file = EncodeToBytes(image, RASTER_FORMAT_PNG);
    CRasterImage back;
    ASSERT_TRUE(DecodeBytes(back, file, RASTER_FORMAT_PNG)) << back.GetLastError();
    EXPECT_TRUE(SamePixels(image, back));
    EXPECT_EQ(back.GetTransIndex(), -1);
}

TEST(Png, BadInputFailsWithText)
{
    CRasterImage image = Pattern(40, 30, 24);
    const Bytes file = EncodeToBytes(image, RASTER_FORMAT_PNG);
    Bytes corrupt = file;
    // After the 8-byte signature and the 25-byte IHDR chunk, offset 40 falls in the type field of
    // the next chunk, which its CRC covers.
    corrupt[40] ^= 0xFF; // inside IHDR or the first IDAT: a CRC error
    Bytes huge = file;
    // Offset 16 is the top byte of the big-endian width, which goes from 40 to 0x7F000028.
    huge[16] = 0x7F; // width 2^31 - ... with a stale CRC: refused either way
    // The third case loses the 12-byte IEND and the last 8 bytes of the chunk before it. Unlike a
    // shortened JPEG, a shortened PNG is an error.
    const Bytes cases[] = {Bytes(8, 0), Bytes(file.begin(), file.begin() + 8),
                           Bytes(file.begin(), file.begin() + static_cast<long>(file.size()) - 20), corrupt, huge};
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        CRasterImage back;
        EXPECT_FALSE(DecodeBytes(back, bytes, RASTER_FORMAT_PNG));
        EXPECT_STRNE(back.GetLastError(), "");
        EXPECT_FALSE(back.IsValid());
    }
    CRasterImage back;
    // As with JPEG, a cancelled decode of a good file fails and leaves the error text empty.
    back.SetEscape(1);
    EXPECT_FALSE(DecodeBytes(back, file, RASTER_FORMAT_PNG));
    EXPECT_STREQ(back.GetLastError(), "");
}

} // namespace
