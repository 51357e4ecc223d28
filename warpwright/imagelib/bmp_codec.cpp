// BMP decoding and encoding.
#include "bmp_codec.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagelib_private.h"

#include "decodebounds/densest.h"

namespace {

// Reads BMP data, with or without a file header, into the codec's image and writes an image back
// as BMP. Decode parses the header through DibInfo, compares the claimed size with the bytes left,
// creates the image, then reads masks or palette and finally the pixels, leaving run-length data
// to ReadRle. The stream position carries over from one step to the next, so the order of reads
// matters. DibInfo also sets masks, haveMasks and oldHeader, which later decide whether masks are
// still to be read and how wide palette entries are.
const WORD kBmpSignature = 0x4D42; // "BM"
const DWORD kOldHeaderBytes = 12;   // OS/2 BITMAPCOREHEADER
const DWORD kInfoHeaderBytes = 40;
const DWORD kMaxHeaderBytes = 1024; // V5 is 124; anything far larger is not a header

const char kNotBmp[] = "Not a BMP";
const char kBadInfo[] = "Error reading BMP info";
const char kNoMemory[] = "Can't allocate memory";
const char kCancelled[] = "Cancelled";
const char kBadCompression[] = "compression type not supported";
const char kUnknownCompression[] = "unknown compression";
const char kNoMemoryTemp[] = "can't allocate memory";
const char kTruncated[] = "BMP file is truncated";
const char kEmptyImage[] = "Image is empty";
const char kWriteFailed[] = "Error writing BMP file";

LONG DpiFromPelsPerMeter(LONG ppm)
{
    // An inch is 0.0254 metres, and adding 0.5 before floor rounds to the nearest: 3780 * 0.0254 =
    // 96.012 gives 96.
    return static_cast<LONG>(floor(ppm * 0.0254 + 0.5));
}

} // namespace

bool BmpCodec::Probe(const BYTE* data, size_t size)
{
    // Looks at the signature alone, so a bare bitmap header, which Decode accepts, is not
    // recognised here.
    return data && size >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool BmpCodec::DibInfo(CByteStream* file, BITMAPINFOHEADER* pbmi)
{
    StreamReader in(file);
    const DWORD size = in.u32le();
    if (in.Short())
        return false;
    memset(pbmi, 0, sizeof(*pbmi));
    // This short form has unsigned 16-bit sizes, so its height is never negative, and the zeroed
    // biCompression stays BI_RGB.
    if (size == kOldHeaderBytes) {
        pbmi->biWidth = in.u16le();
        pbmi->biHeight = in.u16le();
        pbmi->biPlanes = in.u16le();
        pbmi->biBitCount = in.u16le();
        oldHeader = true;
    } else if (size >= kInfoHeaderBytes && size <= kMaxHeaderBytes) {
        pbmi->biWidth = in.s32le();
        pbmi->biHeight = in.s32le();
        pbmi->biPlanes = in.u16le();
        pbmi->biBitCount = in.u16le();
        pbmi->biCompression = in.u32le();
        pbmi->biSizeImage = in.u32le();
        pbmi->biXPelsPerMeter = in.s32le();
        pbmi->biYPelsPerMeter = in.s32le();
        pbmi->biClrUsed = in.u32le();
        pbmi->biClrImportant = in.u32le();
        if (size > kInfoHeaderBytes && pbmi->biCompression == BI_BITFIELDS) {
            // Version 4 and 5 headers carry the bit-field masks inside them.
            masks[0] = in.u32le();
            masks[1] = in.u32le();
            masks[2] = in.u32le();
            haveMasks = true;
        }
        // Leaves the stream just past the longer header. With 124 bytes and the masks already
        // read, 124 - 40 - 12 = 72 bytes remain to be skipped.
        if (size > kInfoHeaderBytes && !in.Short())
            file->Seek(static_cast<long>(size - kInfoHeaderBytes - (haveMasks ? 12 : 0)), SEEK_CUR);
    } else {
        return false;
    }
    if (in.Short())
        return false;
    pbmi->biSize = size;
    // Caps the colour count at what the depth can index: 4 bits allow 16, and a stored 0 means the
    // full table. A depth of 0 is treated as 1 here and rejected later by Decode.
    if (pbmi->biBitCount <= 8) {
        const DWORD full = 1u << (pbmi->biBitCount ? pbmi->biBitCount : 1);
        if (pbmi->biClrUsed == 0 || pbmi->biClrUsed > full)
            pbmi->biClrUsed = full;
    }
    return true;
}

bool BmpCodec::Decode(CByteStream* file)
{
    if (!file)
        return Fail(kNotBmp);
    // Offsets count from where the bitmap begins, which need not be the start of the stream; a
    // bare header is also reread from here.
    const long start = file->Tell();
    StreamReader in(file);
    DWORD offBits = 0;
    const WORD type = in.u16le();
    in.u32le(); // bfSize: not trusted, the stream's own size is
    in.u16le();
    in.u16le();
    const DWORD fileOffBits = in.u32le();
    if (in.Short())
        return Fail(kNotBmp);
    if (type == kBmpSignature) {
        offBits = fileOffBits;
    } else {
        // A bare bitmap header without a file header (resources, clipboard data).
        if (!file->Seek(start, SEEK_SET))
            return Fail(kNotBmp);
    }

    BITMAPINFOHEADER bmi;
    if (!DibInfo(file, &bmi))
        return Fail(kBadInfo);
    const DWORD compression = bmi.biCompression;
    const WORD bitCount = bmi.biBitCount;
    bool topDown = false;
    LONG height = bmi.biHeight;
    if (height < 0) {
        // The positive counterpart of INT32_MIN does not fit in a LONG, so this height is refused
        // before the negation.
        if (height == INT32_MIN)
            return Fail(kBadInfo);
        height = -height;
        topDown = true;
    }
    if (bmi.biWidth <= 0 || height == 0 || bitCount == 0)
        return Fail(kBadInfo);
    // Run-length data is stored bottom-up only.
    if (topDown && (compression == BI_RLE8 || compression == BI_RLE4))
        return Fail(kBadCompression);

    // The pixel data's form, and whether what is left of the file can fill
    // the picture: uncompressed rows as they are, run-length data at 255
    // pixels in 2 bytes. Depths without a decoder here must still hold their rows.
    const bool runLength = (compression == BI_RLE8 && bitCount == 8) || (compression == BI_RLE4 && bitCount == 4);
    // Pairs each depth with the compressions it can have. RLE4 at 8 bits, for example, leaves
    // runLength false and fails here.
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
        if (compression != BI_RGB && !runLength)
            return Fail(kBadCompression);
        break;
    case 16:
    case 32:
        if (compression != BI_RGB && compression != BI_BITFIELDS)
            return Fail(kUnknownCompression);
        break;
    case 24:
        if (compression != BI_RGB)
            return Fail(kUnknownCompression);
        break;
    default:
        break;
    }
    if (!SizeAllowed(static_cast<DWORD>(bmi.biWidth), static_cast<DWORD>(height), bitCount))
        return Fail(kNoMemory);
    unsigned long long left = BytesLeft(file);
    if (offBits != 0 && left != ULLONG_MAX) {
        // The pixels start at the file header's offset.
        const long long skip = start + static_cast<long long>(offBits) - file->Tell();
        // Moves the count from the current position to the pixel offset. At position 54 with 1000
        // bytes left and pixels at 1078, skip is 1024 and left becomes 0 instead of wrapping. A
        // negative skip means the pixels start earlier, so bytes are added back.
        left = skip >= 0 ? left - std::min<unsigned long long>(left, static_cast<unsigned long long>(skip))
                         : left + static_cast<unsigned long long>(-skip);
    }
    // Rows are padded to 4 bytes: 3 pixels of 24 bits make 72 bits, (72 + 31) / 32 = 3 words, so
    // 12 bytes.
    const unsigned long long rowBytes = (static_cast<unsigned long long>(bmi.biWidth) * bitCount + 31) / 32 * 4;
    const unsigned long long pixels = static_cast<unsigned long long>(bmi.biWidth) * static_cast<unsigned long long>(height);
    // Done before Create, so a short file claiming a huge picture fails without that allocation.
    // Dividing by the height, which is not zero by now, avoids a product that could overflow.
    if (runLength ? decode_bounds::BmpRuns(left) < pixels : left / static_cast<unsigned long long>(height) < rowBytes)
        return Fail(kTruncated);

    header.biXPelsPerMeter = bmi.biXPelsPerMeter;
    header.biYPelsPerMeter = bmi.biYPelsPerMeter;
    if (!Create(static_cast<DWORD>(bmi.biWidth), static_cast<DWORD>(height), bitCount, RASTER_FORMAT_BMP))
        return Fail(kNoMemory);
    SetXDPI(DpiFromPelsPerMeter(bmi.biXPelsPerMeter));
    SetYDPI(DpiFromPelsPerMeter(bmi.biYPelsPerMeter));
    if (EscapeRequested())
        return Fail(kCancelled);

    // Bit-field masks follow a 40-byte header, before the palette.
    if (compression == BI_BITFIELDS && !haveMasks && !oldHeader) {
        masks[0] = in.u32le();
        masks[1] = in.u32le();
        masks[2] = in.u32le();
        if (in.Short())
            return Fail(kTruncated);
        haveMasks = true;
    }

    if (IsIndexed() && bitCount <= 8) {
        // The file's own colour count, never more than the depth allows.
        const DWORD entries = bmi.biClrUsed < header.biClrUsed ? bmi.biClrUsed : header.biClrUsed;
        RGBQUAD* pal = GetPalette();
        const DWORD entryBytes = oldHeader ? 3 : 4;
        // Room for the largest table: this branch has at most 8 bits, and DibInfo capped the count
        // at 256 entries of up to 4 bytes.
        BYTE raw[256 * 4];
        if (file->Read(raw, entryBytes, entries) != entries)
            return Fail(kTruncated);
        for (DWORD i = 0; i < entries; ++i) {
            pal[i].rgbBlue = raw[i * entryBytes];
            pal[i].rgbGreen = raw[i * entryBytes + 1];
            pal[i].rgbRed = raw[i * entryBytes + 2];
            pal[i].rgbReserved = oldHeader ? 0 : raw[i * entryBytes + 3];
        }
        if (EscapeRequested())
            return Fail(kCancelled);
    } else if (bmi.biClrUsed != 0 && offBits == 0) {
        // A bare header above 8 bits may still carry a colour table: skip it.
        const DWORD entries = bmi.biClrUsed < 256 ? bmi.biClrUsed : 256;
        // Needed only without a file header; otherwise the seek to offBits below passes over the
        // table.
        if (!file->Seek(static_cast<long>(entries * (oldHeader ? 3 : 4)), SEEK_CUR))
            return Fail(kTruncated);
    }

    // With a bare header the stream already stands at the pixels, since the masks and colour table
    // have just been consumed.
    if (offBits != 0 && !file->Seek(start + static_cast<long>(offBits), SEEK_SET))
        return Fail(kTruncated);

    const size_t width = static_cast<size_t>(bmi.biWidth);
    const size_t rows = static_cast<size_t>(height);
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
        // ReadRle reports its own failures through Fail, so its false is passed on without another
        // message.
        if (runLength) {
            if (!ReadRle(file, compression == BI_RLE4))
                return false;
        } else if (file->Read(info.bits, 1, header.biSizeImage) != header.biSizeImage) {
            return Fail(kTruncated);
        }
        break;
    case 16: {
        // Without masks in the file, 16-bit pixels hold five bits per colour: red in bits 10 to
        // 14, green in 5 to 9, blue in 0 to 4.
        if (compression != BI_BITFIELDS) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        }
        // Rows are rounded up to an even number of 2-byte pixels: a width of 5 takes 6 / 2 * 4 =
        // 12 bytes.
        const size_t bytes = (width + 1) / 2 * 4 * rows;
        if (file->Read(info.bits, 1, bytes) != bytes)
            return Fail(kTruncated);
        Bitfield2RGB(info.bits, masks[0], masks[1], masks[2], 16);
        break;
    }
    case 24:
        if (file->Read(info.bits, 1, header.biSizeImage) != header.biSizeImage)
            return Fail(kTruncated);
        break;
    case 32: {
        if (compression != BI_BITFIELDS) {
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
        }
        // Rows of 4-byte pixels need no padding. They go through a temporary buffer, which is
        // freed both after a short read and after the conversion.
        const size_t bytes = width * 4 * rows;
        BYTE* temp = static_cast<BYTE*>(malloc(bytes));
        if (!temp)
            return Fail(kNoMemoryTemp);
        if (file->Read(temp, 1, bytes) != bytes) {
            free(temp);
            return Fail(kTruncated);
        }
        Bitfield2RGB(temp, masks[0], masks[1], masks[2], 32);
        free(temp);
        break;
    }
    default:
        break; // no pixel data for other depths: the image stays zeroed
    }
    // The rows were stored in file order, top row first, so they are reversed to match the
    // bottom-up order of other files.
    if (topDown)
        Flip();
    return true;
}

// Run-length data: (count, value) runs, and escapes 0 = end of line,
// 1 = end of bitmap, 2 = delta, n >= 3 = n literal pixels (padded to words).
bool BmpCodec::ReadRle(CByteStream* file, bool fourBit)
{
    const long width = header.biWidth;
    const long height = header.biHeight;
    long x = 0; // in pixels
    long y = 0;
    // Pixels outside the picture are dropped, yet x still advances, so an overlong run neither
    // spills into the next row nor loses its place.
    auto put = [&](BYTE index) {
        if (x < width && y < height)
            SetPixelIndex(x, y, index);
        ++x;
    };
    // Succeeds at the end-of-bitmap escape or once y reaches the height; data that stops before
    // either counts as truncated.
    for (;;) {
        const long count = file->GetC();
        const long value = file->GetC();
        if (count < 0 || value < 0)
            return Fail(kTruncated);
        if (count > 0) {
            for (long i = 0; i < count; ++i) {
                // A 4-bit run alternates the two halves of the byte, high half first: count 5 with
                // value 0x12 puts 1, 2, 1, 2, 1.
                if (fourBit)
                    put(static_cast<BYTE>((i & 1) ? (value & 0x0F) : (value >> 4)));
                else
                    put(static_cast<BYTE>(value));
            }
            // A run changes only x, so the row check at the end of the loop can be skipped.
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            if (EscapeRequested())
                return Fail(kCancelled);
            break;
        case 1: // end of bitmap
            return true;
        case 2: { // delta: right dx pixels, up dy rows
            const long dx = file->GetC();
            const long dy = file->GetC();
            if (dx < 0 || dy < 0)
                return Fail(kTruncated);
            // Nothing is written for the pixels jumped over; they keep the value they had.
            x += dx;
            y += dy;
            break;
        }
        default: { // literal run of value pixels
            // Two 4-bit pixels share a byte, rounded up, so 5 pixels take 3 bytes. The count comes
            // from one byte and is at most 255, so data is large enough.
            const long dataBytes = fourBit ? (value + 1) / 2 : value;
            BYTE data[256];
            if (file->Read(data, 1, static_cast<size_t>(dataBytes)) != static_cast<size_t>(dataBytes))
                return Fail(kTruncated);
            for (long i = 0; i < value; ++i) {
                if (fourBit)
                    put(static_cast<BYTE>((i & 1) ? (data[i / 2] & 0x0F) : (data[i / 2] >> 4)));
                else
                    put(data[i]);
            }
            // An odd number of data bytes is followed by one filler byte, which must be consumed
            // or the next pair would be read out of step.
            if ((dataBytes & 1) && file->GetC() < 0)
                return Fail(kTruncated);
            break;
        }
        }
        // Past the top row nothing more can be written.
        if (y >= height)
            return true;
    }
}

bool BmpCodec::Encode(CByteStream* file)
{
    if (!file)
        return false;
    if (!IsValid())
        return Fail(kEmptyImage);
    StreamWriter out(file);
    const DWORD paletteBytes = GetPaletteSize();
    out.u16le(kBmpSignature);
    // GetSize() leaves out the 14 bytes of the file header, so they are added here.
    out.u32le(GetSize() + 14);
    out.u16le(0);
    out.u16le(0);
    // Offset of the pixels: with 256 colours of 4 bytes it is 14 + 40 + 1024 = 1078.
    out.u32le(14 + kInfoHeaderBytes + paletteBytes);
    // The header member is authoritative; the block is written as it is after it.
    BITMAPINFOHEADER h = header;
    // The copy must say 40 whatever the size in memory, because the offset just written counts on
    // a 40-byte header.
    h.biSize = kInfoHeaderBytes;
    WriteInfoHeader(out, h);
    // Palette and pixels lie one after the other in the block, so one write covers both; the start
    // is found with the size in memory, not the 40 written to the file.
    out.Bytes(static_cast<BYTE*>(dib) + header.biSize, paletteBytes + header.biSizeImage);
    if (out.Failed())
        return Fail(kWriteFailed);
    return true;
}
