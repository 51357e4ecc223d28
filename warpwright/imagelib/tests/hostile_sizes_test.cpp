// Files whose headers claim far more picture than their bytes can fill, one
// or more per codec: each must fail with its codec's text before the codec
// allocates anything of the claimed size.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "codec_bytes.h"
#include "imagelib/raster_image.h"
#include "testsupport/largest_allocation.h"

namespace {

using codecbytes::Bytes;

// Far below every claimed picture here (each is 50 MB or more), far above
// what a codec needs to look at such a file.
constexpr size_t kSmallAllocation = size_t(16) << 20;

// (Plain loops: GCC 12 warns wrongly about inserting into a short vector.)
void Append(Bytes& b, std::initializer_list<BYTE> values)
{
    for (BYTE v : values)
        b.push_back(v);
}
void Append(Bytes& b, const Bytes& more)
{
    for (BYTE v : more)
        b.push_back(v);
}
void Le16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}
void Le32(Bytes& b, size_t at, uint32_t v)
{
    Le16(b, at, v & 0xFFFF);
    Le16(b, at + 2, v >> 16);
}
void Be16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<BYTE>(v >> 8);
    b[at + 1] = static_cast<BYTE>(v);
}
void Be32(Bytes& b, size_t at, uint32_t v)
{
    Be16(b, at, v >> 16);
    Be16(b, at + 2, v & 0xFFFF);
}

// BMP: file and info headers of width x height at the depth and compression,
// a palette where the depth has one, then the given pixel bytes.
Bytes Bmp(int32_t width, int32_t height, int bits, uint32_t compression, const Bytes& pixels)
{
    const uint32_t palette = bits <= 8 ? (4u << bits) : 0;
    Bytes b(14 + 40 + palette, 0);
    b[0] = 'B';
    b[1] = 'M';
    Le32(b, 10, 14 + 40 + palette); // pixel data offset
    Le32(b, 14, 40);
    Le32(b, 18, static_cast<uint32_t>(width));
    Le32(b, 22, static_cast<uint32_t>(height));
    Le16(b, 26, 1);
    Le16(b, 28, static_cast<uint32_t>(bits));
    Le32(b, 30, compression);
    Append(b, pixels);
    return b;
}

// ICO: one 24-bit entry of 12000 x 12000 (432 MB) and a few pixel bytes.
Bytes Ico()
{
    Bytes b(6 + 16 + 40, 0);
    Le16(b, 2, 1);  // icon
    Le16(b, 4, 1);  // one image
    Le32(b, 6 + 8, 40 + 12);
    Le32(b, 6 + 12, 22); // image offset
    Le32(b, 22, 40);
    Le32(b, 26, 12000);
    Le32(b, 30, 24000); // colour bitmap and mask
    Le16(b, 34, 1);
    Le16(b, 36, 24);
    Append(b, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    return b;
}

// GIF: a 20000 x 20000 screen with a global table of 2 colours and one image
// of the same size (50 MB at one bit a pixel) whose data is one byte.
Bytes GifFrame()
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0x20, 0x4E, 0x20, 0x4E, 0x80, 0, 0};
    Append(b, {0, 0, 0, 255, 255, 255});             // 2 entries
    Append(b, {0x2C, 0, 0, 0, 0, 0x20, 0x4E, 0x20, 0x4E, 0});
    Append(b, {2, 1, 0x44, 0, 0x3B});                // code size 2, one byte, end
    return b;
}

// GIF: a 16000 x 16000 screen (768 MB as the 24-bit canvas the frames are
// composed on: no global table) and one 1 x 1 frame with a local table.
Bytes GifScreen()
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0x80, 0x3E, 0x80, 0x3E, 0x00, 0, 0};
    Append(b, {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x80});
    Append(b, {0, 0, 0, 255, 255, 255});
    Append(b, {2, 2, 0x4C, 0x01, 0, 0x3B});          // clear, 0, end
    return b;
}

// JPEG: the header of an encoded 8 x 8 image with the frame's size changed
// to 15000 x 15000 (675 MB), cut after its scan header.
Bytes Jpeg()
{
    CRasterImage small(8, 8, 24, 0);
    Bytes b = codecbytes::EncodeToBytes(small, RASTER_FORMAT_JPEG);
    for (size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            Be16(b, i + 5, 15000);
            Be16(b, i + 7, 15000);
        }
        if (b[i] == 0xFF && b[i + 1] == 0xDA) {
            b.resize(i + 2 + ((size_t(b[i + 2]) << 8) | b[i + 3]) + 4);
            break;
        }
    }
    return b;
}

void PngChunk(Bytes& png, const char* type, const Bytes& data)
{
    Bytes chunk(8, 0);
    Be32(chunk, 0, static_cast<uint32_t>(data.size()));
    std::memcpy(chunk.data() + 4, type, 4);
    Append(chunk, data);
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    Bytes tail(4, 0);
    Be32(tail, 0, static_cast<uint32_t>(crc));
    Append(chunk, tail);
    Append(png, chunk);
}

// PNG: 8-bit RGB of 15000 x 15000 (675 MB) with one IDAT of 20 compressed bytes.
Bytes Png()
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr(13, 0);
    Be32(ihdr, 0, 15000);
    Be32(ihdr, 4, 15000);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // RGB
    PngChunk(b, "IHDR", ihdr);
    Bytes raw(1000, 0);
    Bytes packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    PngChunk(b, "IDAT", packed);
    PngChunk(b, "IEND", {});
    return b;
}

// TIFF, little-endian: width x height, one strip of 16 bytes.
Bytes Tiff(uint32_t width, uint32_t height, uint16_t samples, uint16_t compression)
{
    Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const uint16_t entries = 9;
    const uint32_t data = 8 + 2 + 12 * entries + 4 + 8; // after the directory and the sample sizes
    b.resize(data, 0);
    Le16(b, 8, entries);
    size_t at = 10;
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        Le16(b, at, tag);
        Le16(b, at + 2, type);
        Le32(b, at + 4, count);
        if (type == 3 && count == 1)
            Le16(b, at + 8, value);
        else
            Le32(b, at + 8, value);
        at += 12;
    };
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    if (samples == 1)
        entry(258, 3, 1, 8);
    else
        entry(258, 3, 3, data - 8); // three shorts of 8, just before the data
    entry(259, 3, 1, compression);
    entry(262, 3, 1, samples == 1 ? 1 : 2);
    entry(273, 4, 1, data);
    entry(277, 3, 1, samples);
    entry(278, 4, 1, height);
    entry(279, 4, 1, 16);
    Le16(b, data - 8, 8);
    Le16(b, data - 6, 8);
    Le16(b, data - 4, 8);
    b.resize(data + 16, 7);
    return b;
}

// TGA: 24-bit true colour of 12000 x 12000 (432 MB) and a few bytes.
Bytes Tga(BYTE type)
{
    Bytes b(18, 0);
    b[2] = type;
    Le16(b, 12, 12000);
    Le16(b, 14, 12000);
    b[16] = 24;
    Append(b, {0x81, 1, 2, 3, 4, 5, 6});
    return b;
}

// PCX: 24 bits in three run-length planes of 10000 x 10000 (300 MB).
Bytes Pcx()
{
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    Le16(b, 8, 9999);
    Le16(b, 10, 9999);
    b[65] = 3;
    Le16(b, 66, 10000);
    Append(b, {0xFF, 1, 0xFF, 2});
    return b;
}

struct HostileCase {
    const char* name;
    Bytes file;
    DWORD type;
    const char* text;
};

TEST(HostileSizes, TheProbeSeesAnImagesPixels)
{
    testsupport::ResetLargestAllocation();
    CRasterImage image(4096, 4097, 8, 0);
    EXPECT_GE(testsupport::LargestAllocation(), kSmallAllocation);
}

TEST(HostileSizes, CodecsRefuseWhatTheirBytesCannotFillBeforeAllocating)
{
    const std::vector<HostileCase> cases = {
        {"BMP 24 bits", Bmp(12000, 12000, 24, 0, {1, 2, 3}), RASTER_FORMAT_BMP, "BMP file is truncated"},
        {"BMP 32 bits", Bmp(10000, 10000, 32, 0, {1, 2, 3}), RASTER_FORMAT_BMP, "BMP file is truncated"},
        {"BMP 8 bits", Bmp(16000, 16000, 8, 0, {1, 2, 3}), RASTER_FORMAT_BMP, "BMP file is truncated"},
        {"BMP RLE8 ended at once", Bmp(16000, 16000, 8, 1, {0, 1}), RASTER_FORMAT_BMP, "BMP file is truncated"},
        {"BMP 2 bits", Bmp(16000, 16000, 2, 0, {1, 2, 3}), RASTER_FORMAT_BMP, "BMP file is truncated"},
        {"ICO", Ico(), RASTER_FORMAT_ICO, "ICO file is truncated"},
        {"GIF image", GifFrame(), RASTER_FORMAT_GIF, "Corrupted GIF file"},
        {"GIF screen", GifScreen(), RASTER_FORMAT_GIF, "Corrupted GIF file"},
        {"JPEG", Jpeg(), RASTER_FORMAT_JPEG, "Premature end of JPEG file"},
        {"PNG", Png(), RASTER_FORMAT_PNG, "Not enough image data"},
        {"TIFF grey", Tiff(15000, 15000, 1, 1), RASTER_FORMAT_TIFF, "Corrupted TIFF file!"},
        {"TIFF RGB LZW", Tiff(15000, 15000, 3, 5), RASTER_FORMAT_TIFF, "Corrupted TIFF file!"},
        {"TIFF RGB Deflate", Tiff(15000, 15000, 3, 8), RASTER_FORMAT_TIFF, "Corrupted TIFF file!"},
        {"TGA uncompressed", Tga(2), RASTER_FORMAT_TGA, "corrupted TGA"},
        {"TGA run-length", Tga(10), RASTER_FORMAT_TGA, "corrupted TGA"},
        {"PCX", Pcx(), RASTER_FORMAT_PCX, "corrupted PCX"},
        {"WBMP", {0, 0, 0x82, 0xB8, 0x40, 0x82, 0xB8, 0x40, 0xFF}, RASTER_FORMAT_WBMP, "Corrupted WBMP"}, // 40000 x 40000
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image;
        testsupport::ResetLargestAllocation();
        EXPECT_FALSE(codecbytes::DecodePadded(image, c.file, c.type));
        EXPECT_STREQ(image.GetLastError(), c.text);
        EXPECT_FALSE(image.IsValid());
        EXPECT_LT(testsupport::LargestAllocation(), kSmallAllocation);
    }
}

} // namespace
