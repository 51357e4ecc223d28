// BMP files: reading (Windows and OS/2 headers, 1 to 32 bits, RLE4, RLE8,
// bit fields, bottom-up and top-down rows) and writing.
#include "forms/bitmap.h"

#include "bitmap_pixels.h"
#include "forms/byte_reader.h"
#include "forms/exceptions.h"
#include "forms/streams.h"

#include "decodebounds/densest.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace bitmap_pixels;

namespace {

// Loading checks the headers, then the colour table and masks, then whether the stream can hold
// the announced pixels, and only after that allocates a Storage. Rows are read straight into it
// when the file's layout equals a pixel format, converted through Channel when it does not, or
// unpacked by DecodeRle. Commit comes last, so a damaged file throws with the old picture still in
// place. Saving writes a 40-byte header, masks or colours where needed, and uncompressed rows from
// the bottom up.
constexpr uint16_t kBmpSignature = 0x4D42; // "BM"
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;   // OS/2 1.x
constexpr uint32_t kInfoHeaderBytes = 40;   // Windows 3
constexpr uint32_t kMaxHeaderBytes = 124;   // Windows V5
constexpr uint32_t kOs2HeaderMinBytes = 16; // OS/2 2.x headers are 16 to 64 bytes

// Writes the low byte first whatever the machine's own order, so the signature 0x4D42 comes out as
// 42 4D, the letters BM.
void PutU16le(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32le(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

[[noreturn]] void Invalid(const std::string& why)
{
    throw EInvalidGraphic("Bitmap image is not valid: " + why);
}

// One channel of a bit-field pixel: where it sits and how wide it is.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    // Largest value the channel can hold once shifted down; 0 means the pixel has no such channel.
    uint32_t Max = 0;

    // For 0x07E0 the loop stops at a Shift of 5 and Max becomes 63. An empty mask must leave
    // early, as the loop would find no set bit to stop at.
    explicit Channel(uint32_t mask) : Mask(mask)
    {
        if (!mask)
            return;
        while (!((mask >> Shift) & 1))
            ++Shift;
        Max = mask >> Shift;
    }
    // Stretches the channel to 0..255, and half of Max rounds to the nearest value: 16 in a 5-bit
    // channel gives (16 * 255 + 15) / 31 = 132. The product is taken in 64 bits because a wide
    // mask would overflow 32. An absent channel reads as 0.
    uint8_t Get(uint32_t pixel) const
    {
        if (!Max)
            return 0;
        const uint64_t v = (pixel & Mask) >> Shift;
        return static_cast<uint8_t>((v * 255 + Max / 2) / Max);
    }
    // True when the mask is one unbroken run of bits, for then Max + 1 shares no bit with Max: 31
    // and 32 do not, while a mask of 101 gives 5 and 6, which share the 4.
    bool Contiguous() const { return Max && ((Max + 1) & Max) == 0; }
};

// Run-length data (bottom-up) into indexed rows of S; pixels outside the
// image are dropped, and skipped pixels stay index 0.
void DecodeRle(const uint8_t* data, size_t size, int bits, uint8_t* pixels, int32_t width, int32_t height,
               int32_t stride)
{
    size_t pos = 0;
    int32_t x = 0;
    int32_t y = height - 1; // file rows start at the bottom
    auto put = [&](uint8_t index) {
        if (x < width && y >= 0)
            SetIndex(pixels + static_cast<size_t>(y) * stride, bits, x, index);
        // The column moves on even when the pixel was dropped. A run past the right edge does not
        // wrap; the next row starts only with an end-of-line code or a delta.
        ++x;
    };
    while (pos + 2 <= size && y >= 0) {
        const uint8_t count = data[pos];
        const uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // In 4-bit data the two halves of the byte take turns, high one first: a count of 5
            // with value 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(bits == 4 ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            --y;
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta
            if (pos + 2 > size)
                return;
            // Moves right and up from the current place, without returning to column 0. A jump
            // above the top row makes y negative and ends the loop.
            x += data[pos];
            y -= data[pos + 1];
            pos += 2;
            break;
        default: { // absolute run of `value` pixels, padded to a word
            // Two pixels share a byte at 4 bits, so a run of 5 takes 3 bytes, and the step after
            // the loop rounds that to 4 for the word padding. A run cut off by the end of the data
            // is dropped whole, and the rows decoded so far are kept.
            const size_t bytes = bits == 4 ? (value + 1u) / 2 : value;
            if (pos + bytes > size)
                return;
            for (int i = 0; i < value; ++i)
                put(bits == 4 ? ((i & 1) ? (data[pos + i / 2] & 0x0F) : (data[pos + i / 2] >> 4)) : data[pos + i]);
            pos += (bytes + 1) & ~size_t(1);
            break;
        }
        }
    }
}

} // namespace

void TBitmap::LoadFromStream(TStream& Stream)
{
    // The bitmap may begin in the middle of a stream, so the file's own offsets are counted from
    // here.
    const int64_t start = Stream.Position();
    const int64_t streamSize = Stream.Size();
    // Nothing left to read means an empty image, the counterpart of SaveToStream writing nothing
    // for one.
    if (streamSize - start <= 0) {
        Assign(nullptr);
        return;
    }

    uint8_t file[kFileHeaderBytes];
    const TByteReader fileHeader(file);
    Stream.ReadBuffer(file, sizeof file);
    if (fileHeader.u16le(0) != kBmpSignature)
        Invalid("no BM signature");
    const uint32_t offBits = fileHeader.u32le(10);

    // Zeroed so that fields beyond a short header read as 0: a 16-byte header has no compression
    // field and thereby counts as BI_RGB.
    uint8_t info[kMaxHeaderBytes] = {};
    const TByteReader infoHeader(info);
    Stream.ReadBuffer(info, 4);
    const uint32_t headerBytes = infoHeader.u32le(0);
    const bool core = headerBytes == kCoreHeaderBytes;
    if (!core && (headerBytes < kOs2HeaderMinBytes || headerBytes > kMaxHeaderBytes))
        Invalid("header size " + std::to_string(headerBytes));
    Stream.ReadBuffer(info + 4, headerBytes - 4);

    int32_t width;
    int32_t height;
    uint32_t bitCount;
    uint32_t compression = BI_RGB;
    uint32_t colorsUsed = 0;
    if (core) {
        // The oldest header has unsigned 16-bit sizes, so its height cannot be negative and its
        // rows run bottom-up.
        width = infoHeader.u16le(4);
        height = infoHeader.u16le(6);
        bitCount = infoHeader.u16le(10);
    } else {
        width = static_cast<int32_t>(infoHeader.u32le(4));
        height = static_cast<int32_t>(infoHeader.u32le(8));
        bitCount = infoHeader.u16le(14);
        compression = infoHeader.u32le(16);
        colorsUsed = headerBytes >= 36 ? infoHeader.u32le(32) : 0;
    }
    if (width <= 0)
        Invalid("width " + std::to_string(width));
    // INT32_MIN has no positive counterpart, so the negation below would overflow.
    if (height == 0 || height == INT32_MIN)
        Invalid("height " + std::to_string(height));
    const bool topDown = height < 0;
    height = topDown ? -height : height;

    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Invalid("bit count " + std::to_string(bitCount));
    }
    // OS/2 2.x headers (any size but the Windows ones) give compression 3 and
    // 4 other meanings: Huffman 1D and RLE24, which are not read.
    const bool windowsHeader = headerBytes == 40 || headerBytes == 52 || headerBytes == 56 ||
                               headerBytes == 108 || headerBytes == kMaxHeaderBytes;
    if (!core && !windowsHeader && (compression == 3 || compression == 4))
        Invalid("OS/2 compression " + std::to_string(compression));
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (compression == BI_RLE8 && bitCount != 8)
        Invalid("RLE8 needs 8 bits per pixel");
    if (compression == BI_RLE4 && bitCount != 4)
        Invalid("RLE4 needs 4 bits per pixel");
    if (compression == BI_BITFIELDS && bitCount != 16 && bitCount != 32)
        Invalid("bit fields need 16 or 32 bits per pixel");
    if (compression != BI_RGB && !rle && compression != BI_BITFIELDS)
        Invalid("compression " + std::to_string(compression));
    if (rle && topDown)
        Invalid("run-length images cannot be top-down");

    // Bit-field masks: inside V2 and later headers, else right after a 40-byte one.
    uint32_t masks[4] = {0, 0, 0, 0};
    // Follows the end of what has been read: headers, then masks, then colours. Pixels cannot
    // start before it.
    int64_t tableEnd = start + kFileHeaderBytes + headerBytes;
    if (compression == BI_BITFIELDS) {
        if (headerBytes >= 52) {
            // Headers of 56 bytes and more carry an alpha mask as the fourth; in the other cases
            // it stays 0 and alpha reads as 0.
            for (int i = 0; i < (headerBytes >= 56 ? 4 : 3); ++i)
                masks[i] = infoHeader.u32le(40 + 4 * i);
        } else if (headerBytes == kInfoHeaderBytes) {
            uint8_t m[12];
            Stream.ReadBuffer(m, sizeof m);
            for (int i = 0; i < 3; ++i)
                masks[i] = TByteReader(m).u32le(4 * i);
            tableEnd += 12;
        } else {
            Invalid("bit fields without masks");
        }
    } else if (bitCount == 16) {
        // Without masks of its own, a 16-bit file is 5-5-5, with the top bit unused.
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bitCount == 32) {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }

    std::vector<RGBQUAD> colors;
    if (bitCount <= 8) {
        const uint32_t maxColors = 1u << bitCount;
        uint32_t count = colorsUsed == 0 ? maxColors : colorsUsed;
        // Bounds the table's memory before it is allocated. More entries than the depth can use
        // are still accepted: a 4-bit file with 20 colours has 80 bytes read, 16 colours kept, and
        // tableEnd placed after the full 20.
        if (count > 4096)
            Invalid("colour count " + std::to_string(count));
        const uint32_t entryBytes = core ? 3 : 4;
        std::vector<uint8_t> table(static_cast<size_t>(count) * entryBytes);
        // A table cut short by the pixel offset keeps the entries it has.
        if (offBits >= kFileHeaderBytes + headerBytes && offBits < kFileHeaderBytes + headerBytes + table.size())
            table.resize((offBits - kFileHeaderBytes - headerBytes) / entryBytes * entryBytes);
        // By now the table holds whole entries only: a pixel offset 10 bytes after the header
        // leaves 8 bytes, two four-byte colours.
        Stream.ReadBuffer(table.data(), static_cast<int64_t>(table.size()));
        tableEnd += static_cast<int64_t>(table.size());
        count = std::min<uint32_t>(static_cast<uint32_t>(table.size() / entryBytes), maxColors);
        colors.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            colors[i].rgbBlue = table[i * entryBytes];
            colors[i].rgbGreen = table[i * entryBytes + 1];
            colors[i].rgbRed = table[i * entryBytes + 2];
            colors[i].rgbReserved = 0;
        }
        // One black entry stands for a table of no length, since Allocate would replace an empty
        // one with the default colours.
        if (colors.empty())
            colors.push_back(RGBQUAD{0, 0, 0, 0});
    }

    // The pixel offset may leave a gap after the table; an offset inside the
    // headers is wrong, and the pixels are taken to follow the table.
    const int64_t dataPos = start + offBits >= tableEnd ? start + offBits : tableEnd;
    if (dataPos > streamSize)
        throw EReadError();
    Stream.SetPosition(dataPos);
    const int64_t dataAvailable = streamSize - dataPos;

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    TPixelFormat format;
    bool convert = false;
    switch (bitCount) {
    case 1: format = pf1bit; break;
    case 4: format = pf4bit; break;
    case 8: format = pf8bit; break;
    case 24: format = pf24bit; break;
    case 16:
        // These two layouts equal pf15bit and pf16bit, so their rows need no conversion. Other
        // 16-bit masks are widened to 24 bits.
        if (masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F)
            format = pf15bit;
        else if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F)
            format = pf16bit;
        else
            format = pf24bit, convert = true;
        break;
    default: // 32
        format = pf32bit;
        convert = !(masks[0] == 0xFF0000 && masks[1] == 0x00FF00 && masks[2] == 0x0000FF);
        break;
    }
    // Checked only for masks that Get will use, because its scaling expects the values from 0 to
    // Max without gaps.
    if (convert && (!red.Contiguous() || !green.Contiguous() || !blue.Contiguous()))
        Invalid("colour masks");

    // File rows have the stored bit count, padded to 4 bytes like ours.
    const uint64_t fileStride64 = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    const uint64_t fileBytes = fileStride64 * static_cast<uint64_t>(height);
    ImageBytes(width, height, format); // refuses oversized images before any allocation
    // The chosen format never has fewer bits than the file, so a row that passed ImageBytes also
    // fits here.
    const int32_t fileStride = static_cast<int32_t>(fileStride64);
    // Refuse before allocating when the file cannot hold the rows it
    // announces, or (run-length) cannot fill them at 255 pixels in 2 bytes.
    if (!rle && static_cast<uint64_t>(dataAvailable) < fileBytes)
        throw EReadError();
    if (rle && decode_bounds::BmpRuns(static_cast<uint64_t>(dataAvailable)) <
                   static_cast<uint64_t>(width) * static_cast<uint64_t>(height))
        throw EReadError();

    Storage s = Allocate(width, height, format, colors);
    if (rle) {
        // The stated size is believed only when it is set and smaller than what the stream still
        // has; otherwise the rest of the stream is taken.
        const uint32_t sizeImage = infoHeader.u32le(20);
        int64_t packed = dataAvailable;
        if (sizeImage != 0 && sizeImage < packed)
            packed = sizeImage;
        std::vector<uint8_t> data(static_cast<size_t>(packed));
        Stream.ReadBuffer(data.data(), packed);
        DecodeRle(data.data(), data.size(), bitCount, s.Bits.get(), width, height, s.StrideBytes);
    } else {
        std::vector<uint8_t> fileRow(static_cast<size_t>(fileStride));
        for (int32_t i = 0; i < height; ++i) {
            // Rows are stored top first in memory, so in a bottom-up file of 3 rows the first one
            // read becomes row 2.
            const int32_t y = topDown ? i : height - 1 - i;
            uint8_t* row = s.Bits.get() + static_cast<size_t>(y) * s.StrideBytes;
            if (!convert) {
                // Reads the padding along with the pixels, which works because file and memory
                // strides are equal when nothing is converted.
                Stream.ReadBuffer(row, fileStride);
                continue;
            }
            Stream.ReadBuffer(fileRow.data(), fileStride);
            const TByteReader fileFields(fileRow);
            for (int32_t x = 0; x < width; ++x) {
                const size_t at = static_cast<size_t>(x);
                const uint32_t p = bitCount == 16 ? fileFields.u16le(2 * at) : fileFields.u32le(4 * at);
                uint8_t* out = row + static_cast<size_t>(x) * (format == pf32bit ? 4 : 3);
                out[0] = blue.Get(p);
                out[1] = green.Get(p);
                out[2] = red.Get(p);
                if (format == pf32bit)
                    out[3] = alpha.Get(p);
            }
        }
    }
    // Reached only after the last row was read, so a stream that ends early has thrown before the
    // old image is given up.
    Commit(std::move(s));
    SetPaletteModified(bitCount <= 8);
    Changed(this);
}

void TBitmap::SaveToStream(TStream& Stream)
{
    if (GetEmpty())
        return;
    DeviceFlush();
    const int bits = BitsPerPixel(FPixelFormat);
    // Uncompressed 16-bit data means 5-5-5 to a reader, LoadFromStream included, so 5-6-5 has to
    // be written as bit fields with its three masks.
    const bool masks = FPixelFormat == pf16bit;
    const uint32_t colorBytes = bits <= 8 ? static_cast<uint32_t>(FColors.size()) * 4 : 0;
    // An 8-bit image with 256 colours has its pixels at 14 + 40 + 1024 = 1078.
    const uint32_t offBits = kFileHeaderBytes + kInfoHeaderBytes + (masks ? 12 : 0) + colorBytes;
    const uint64_t imageBytes = static_cast<uint64_t>(FStrideBytes) * FHeight;

    std::vector<uint8_t> head(offBits, 0);
    PutU16le(&head[0], kBmpSignature);
    // The file size field has 32 bits, so a larger sum is held at the maximum instead of wrapping
    // round.
    PutU32le(&head[2], static_cast<uint32_t>(std::min<uint64_t>(offBits + imageBytes, UINT32_MAX)));
    PutU32le(&head[10], offBits);
    uint8_t* info = &head[kFileHeaderBytes];
    PutU32le(info, kInfoHeaderBytes);
    PutU32le(info + 4, static_cast<uint32_t>(FWidth));
    PutU32le(info + 8, static_cast<uint32_t>(FHeight)); // positive: bottom-up rows
    PutU16le(info + 12, 1);
    PutU16le(info + 14, static_cast<uint32_t>(bits));
    PutU32le(info + 16, masks ? BI_BITFIELDS : BI_RGB);
    PutU32le(info + 20, static_cast<uint32_t>(imageBytes));
    // The real number of colours is written, as a table may be shorter than the depth allows and
    // the reader would take 0 for a full one.
    PutU32le(info + 32, bits <= 8 ? static_cast<uint32_t>(FColors.size()) : 0);
    uint8_t* p = info + kInfoHeaderBytes;
    if (masks) {
        PutU32le(p, 0xF800);
        PutU32le(p + 4, 0x07E0);
        PutU32le(p + 8, 0x001F);
        p += 12;
    }
    for (const RGBQUAD& c : bits <= 8 ? FColors : std::vector<RGBQUAD>()) {
        p[0] = c.rgbBlue;
        p[1] = c.rgbGreen;
        p[2] = c.rgbRed;
        p[3] = 0;
        p += 4;
    }
    Stream.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
    // Walks memory from the last row to the first to match the positive height in the header. The
    // stride already has the four-byte padding that the file format asks for.
    for (int32_t y = FHeight - 1; y >= 0; --y)
        Stream.WriteBuffer(FBits + static_cast<size_t>(y) * FStrideBytes, FStrideBytes);
}
