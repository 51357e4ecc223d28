// The simple GIF reader: header and colour tables, the blocks up to the first
// image (extensions skipped by their sub-block lengths), then its data
// gathered, decoded at once and copied in row order or interlace order.
#include "formats/gif_reader.h"

#include "formats/graphic_compression.h"
#include "forms/byte_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <cctype>
#include <cstring>

namespace {

const char* const sNotGIF = "Not a valid GIF file.";

uint8_t ReadByte(TStream& S)
{
    uint8_t b;
    S.ReadBuffer(&b, 1);
    return b;
}

// The low three bits of Flags give the size: 0 means 2 entries, 7 means 256. The file stores red,
// green, blue, while RGBQUAD starts with blue, hence the reversed indices.
std::vector<RGBQUAD> ReadColorTable(TStream& S, int Flags)
{
    const int entries = 2 << (Flags & 7);
    std::vector<uint8_t> rgb(size_t(entries) * 3);
    S.ReadBuffer(rgb.data(), int64_t(rgb.size()));
    std::vector<RGBQUAD> table(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i)
        table[size_t(i)] = {rgb[3 * size_t(i) + 2], rgb[3 * size_t(i) + 1], rgb[3 * size_t(i)], 0};
    return table;
}

} // namespace

void TGifGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    SetPixelFormat(pf8bit);
    uint8_t signature[6];
    Stream.ReadBuffer(signature, sizeof signature);
    // Only the three letters are compared, in either case; the version bytes after them are not
    // looked at.
    for (int i = 0; i < 3; ++i)
        if (std::toupper(signature[i]) != "GIF"[i])
            throw Exception(sNotGIF);

    uint8_t screen[7];
    Stream.ReadBuffer(screen, sizeof screen);
    std::vector<RGBQUAD> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0}; // no table: grey
    if (screen[4] & 0x80)
        palette = ReadColorTable(Stream, screen[4]);

    // Blocks up to the first image. Bytes that start no block are passed over.
    for (;;) {
        const uint8_t b = ReadByte(Stream);
        if (b == ',')
            break;
        if (b == ';')
            throw Exception(sNotGIF); // a trailer before any image: no picture
        if (b == '!') {
            ReadByte(Stream); // the label
            // Each sub-block is a length byte and that many data bytes, and a zero length ends the
            // chain.
            for (uint8_t size = ReadByte(Stream); size != 0; size = ReadByte(Stream))
                Stream.Seek(size, soCurrent);
        }
    }

    uint8_t d[9];
    Stream.ReadBuffer(d, sizeof d);
    int32_t width = TByteReader(d).u16le(4);
    int32_t height = TByteReader(d).u16le(6);
    // An image width or height of zero is replaced by the logical screen's, and only if that is
    // zero as well is the file refused.
    if (width == 0)
        width = TByteReader(screen).u16le(0);
    if (height == 0)
        height = TByteReader(screen).u16le(2);
    if (width == 0 || height == 0)
        throw Exception(sNotGIF);
    // The image's own table replaces the global or grey one as a whole.
    if (d[8] & 0x80)
        palette = ReadColorTable(Stream, d[8]);
    const bool interlaced = (d[8] & 0x40) != 0;

    TGifLZW lzw;
    lzw.InitialCodeSize = ReadByte(Stream);
    std::vector<uint8_t> data;
    // The sub-blocks are joined without their length bytes, because an LZW code may cross from one
    // into the next.
    for (uint8_t size = ReadByte(Stream); size != 0; size = ReadByte(Stream)) {
        const size_t at = data.size();
        data.resize(at + size);
        Stream.ReadBuffer(data.data() + at, size);
    }
    const uint64_t pixelCount = uint64_t(width) * uint64_t(height);
    // Both checks come before SetSize and the pixel buffer, so a tiny file that claims 65535 by
    // 65535 pixels is refused before about 4 GB is allocated.
    lzw.CheckCodeSize();
    if (lzw.MaxOutput(data.size()) < pixelCount)
        throw Exception(sNotGIF); // its data cannot fill the image

    SetColorTable(palette);
    SetSize(width, height);
    // Zero filled, so pixels the data never reach show palette entry 0.
    std::vector<uint8_t> pixels(static_cast<size_t>(pixelCount), 0);
    const uint8_t* src = data.data();
    lzw.Decode(src, pixels.data(), static_cast<int32_t>(std::min<size_t>(data.size(), INT32_MAX)),
               static_cast<int32_t>(pixels.size()));

    if (interlaced) {
        int32_t row = 0;
        // Each pair is a first row and a step, while row counts rows as stored. With a height of
        // 10 the stored rows go to 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        for (const auto& pass : {std::pair<int, int>{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int32_t y = pass.first; y < height; y += pass.second)
                std::memcpy(ScanLine(y), pixels.data() + size_t(row++) * size_t(width), size_t(width));
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(ScanLine(y), pixels.data() + size_t(y) * size_t(width), size_t(width));
        // A false result ends the copying and leaves the remaining rows unfilled. The product is
        // taken in 64 bits so that a tall image cannot overflow it.
        if (OnProgress && !ReportProgress(static_cast<int32_t>(int64_t(y) * 100 / height), y - 1, y - 1))
            return;
    }
}
