// ICO decoding and encoding: the colour (XOR) bitmap and the 1-bit AND mask,
// which becomes the alpha plane.
#include "ico_codec.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagelib_private.h"

namespace {

// Reads one image of an icon directory into the raster image and writes the raster image back as a
// single-image icon. Decode takes the image chosen by info.frame, which must be set beforehand,
// follows its directory entry to the bitmap header, then reads palette, colour rows and mask rows
// in file order. Encode computes the mask and every size first, because the directory entry that
// holds them precedes the pixels. In both directions a set mask bit stands for alpha 0, and rows
// run from the bottom up as in the raster image, so nothing is flipped.
const WORD kIconType = 1;
const DWORD kDirEntryBytes = 16;
const DWORD kIconHeaderBytes = 6;
const DWORD kInfoHeaderBytes = 40;
const BYTE kPngSignature[4] = {0x89, 'P', 'N', 'G'};

const char kNotIco[] = "Not an ICO";
const char kNoImages[] = "ICO has no images";
const char kBadFrame[] = "ICO image index out of range";
const char kTruncated[] = "ICO file is truncated";
const char kPngEntry[] = "PNG-compressed icons are not supported";
const char kBadHeader[] = "ICO image header is invalid";
const char kNoMemory[] = "Can't allocate memory";
const char kTooLarge[] = "Can't save this image as icon";
const char kNoPalette[] = "ICO: image has no palette";
const char kEmptyImage[] = "Image is empty";
const char kWriteFailed[] = "Error writing ICO file";

// Filled field by field rather than by one block read: it leaves out the reserved byte and the
// planes word, so its layout is not that of the 16-byte file record.
struct DirEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    WORD bitCount;
    DWORD bytesInRes;
    DWORD imageOffset;
};

// One bit per pixel, rounded up to whole 4-byte units: width 32 gives 63 / 32 * 4 = 4 bytes, width
// 33 gives 64 / 32 * 4 = 8.
DWORD MaskRowBytes(DWORD width)
{
    return (width + 31) / 32 * 4;
}

} // namespace

// The null and size tests come first, so that the six header bytes can be indexed. A count of zero
// is refused here, just as Decode refuses it.
bool IcoCodec::Probe(const BYTE* data, size_t size)
{
    return data && size >= kIconHeaderBytes && data[0] == 0 && data[1] == 0 && data[2] == kIconType &&
           data[3] == 0 && (data[4] | data[5]) != 0;
}

bool IcoCodec::Decode(CByteStream* file)
{
    if (!file)
        return Fail(kNotIco);
    // Image offsets count from the start of the icon, which need not be the start of the stream,
    // so the position is kept for the seek below.
    const long start = file->Tell();
    StreamReader in(file);
    const WORD reserved = in.u16le();
    const WORD type = in.u16le();
    const WORD count = in.u16le();
    if (in.Short() || reserved != 0 || type != kIconType)
        return Fail(kNotIco);
    // Stored before the frame is checked, so a caller that asked for a frame out of range can
    // still learn how many there are.
    info.numFrames = count;
    if (count == 0)
        return Fail(kNoImages);
    if (info.frame < 0 || info.frame >= count)
        return Fail(kBadFrame);

    DirEntry entry = {};
    // Entries are read in sequence and each overwrites the one before, which leaves the record of
    // the chosen frame when the loop ends.
    for (LONG i = 0; i <= info.frame; ++i) {
        entry.width = in.u8();
        entry.height = in.u8();
        entry.colourCount = in.u8();
        in.u8();
        in.u16le(); // planes
        entry.bitCount = in.u16le();
        entry.bytesInRes = in.u32le();
        entry.imageOffset = in.u32le();
    }
    if (in.Short())
        return Fail(kTruncated);
    if (!file->Seek(start + static_cast<long>(entry.imageOffset), SEEK_SET))
        return Fail(kTruncated);

    // The entry's own bitmap header is authoritative: many icons leave the
    // directory's colour and bit counts at 0.
    BYTE head[kInfoHeaderBytes];
    // This leaves the stream 40 bytes into the image; the size check and the relative seek below
    // both count from there.
    if (file->Read(head, 1, sizeof(head)) != sizeof(head))
        return Fail(kTruncated);
    if (memcmp(head, kPngSignature, sizeof(kPngSignature)) == 0)
        return Fail(kPngEntry);
    CMemoryStream headStream(head, sizeof(head));
    StreamReader h(&headStream);
    const DWORD headerSize = h.u32le();
    const LONG width = h.s32le();
    const LONG doubleHeight = h.s32le();
    h.u16le(); // planes
    const WORD bitCount = h.u16le();
    const DWORD compression = h.u32le();
    h.u32le(); // image size
    h.u32le();
    h.u32le();
    const DWORD clrUsed = h.u32le();
    // A doubled height of 1 would halve to no rows at all, hence the limit of 2.
    if (headerSize < kInfoHeaderBytes || width <= 0 || doubleHeight <= 1 || compression != BI_RGB)
        return Fail(kBadHeader);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return Fail(kBadHeader);
    // The header's height counts the colour bitmap and the mask.
    const LONG height = doubleHeight / 2;

    // Bounds the sides and the pixel bytes before any buffer is sized from them.
    if (!SizeAllowed(static_cast<DWORD>(width), static_cast<DWORD>(height), bitCount))
        return Fail(kNoMemory);
    // The rest of the header, the palette, the colour rows and the mask rows
    // must all be in the file.
    const unsigned long long heightRows = static_cast<unsigned long long>(height);
    const unsigned long long colourRow = (static_cast<unsigned long long>(width) * bitCount + 31) / 32 * 4;
    // A count of 0, or one above what the depth can index, means a full palette: at 8 bits, 0 and
    // 300 both give 256, while 16 stays 16. The palette read below applies the same rule, and the
    // two must agree.
    const unsigned long long paletteEntries = bitCount > 8 ? 0 : (clrUsed == 0 || clrUsed > (1u << bitCount)) ? (1u << bitCount) : clrUsed;
    // For 16 x 16 at 4 bits with a full palette and a 40-byte header: 0 + 16 * 4 + (8 + 4) * 16 =
    // 256 bytes. A stream that cannot tell its size passes this test, so the reads below still
    // check their own counts.
    const unsigned long long needed = (headerSize - kInfoHeaderBytes) + paletteEntries * 4 +
                                      (colourRow + MaskRowBytes(static_cast<DWORD>(width))) * heightRows;
    if (BytesLeft(file) < needed)
        return Fail(kTruncated);

    if (!Create(static_cast<DWORD>(width), static_cast<DWORD>(height), bitCount, RASTER_FORMAT_ICO))
        return Fail(kNoMemory);
    if (headerSize > kInfoHeaderBytes && !file->Seek(static_cast<long>(headerSize - kInfoHeaderBytes), SEEK_CUR))
        return Fail(kTruncated);

    if (IsIndexed()) {
        const DWORD full = header.biClrUsed;
        // Capped at the palette Create made, so the read cannot run past it. Read counts whole
        // RGBQUADs, not bytes.
        const DWORD entries = (clrUsed == 0 || clrUsed > full) ? full : clrUsed;
        if (file->Read(GetPalette(), sizeof(RGBQUAD), entries) != entries)
            return Fail(kTruncated);
    }

    const size_t w = static_cast<size_t>(width);
    const size_t rows = static_cast<size_t>(height);
    // 32-bit pixels are split into three colour bytes in the pixel rows and one byte in the alpha
    // plane; the other depths are read straight into the pixel block. Four bytes per pixel need no
    // row padding, so the buffer is simply w * rows * 4.
    if (bitCount == 32) {
        std::vector<BYTE> colour(w * rows * 4);
        if (file->Read(colour.data(), 1, colour.size()) != colour.size())
            return Fail(kTruncated);
        AlphaCreate();
        if (!alpha)
            return Fail(kNoMemory);
        for (size_t y = 0; y < rows; ++y) {
            BYTE* d = RowOf(static_cast<long>(y));
            const BYTE* s = colour.data() + y * w * 4;
            for (size_t x = 0; x < w; ++x) {
                d[x * 3] = s[x * 4];
                d[x * 3 + 1] = s[x * 4 + 1];
                d[x * 3 + 2] = s[x * 4 + 2];
                alpha[y * w + x] = s[x * 4 + 3];
            }
        }
    } else if (file->Read(info.bits, 1, header.biSizeImage) != header.biSizeImage) {
        return Fail(kTruncated);
    }

    const DWORD maskRow = MaskRowBytes(static_cast<DWORD>(width));
    std::vector<BYTE> mask(static_cast<size_t>(maskRow) * rows);
    if (file->Read(mask.data(), 1, mask.size()) != mask.size())
        return Fail(kTruncated);
    // Must be noted before AlphaCreate below, after which alpha is set in either case.
    const bool hadAlpha = alpha != nullptr;
    if (!hadAlpha) {
        AlphaCreate();
        if (!alpha)
            return Fail(kNoMemory);
        // Starts fully opaque, so that the mask only has to clear pixels.
        AlphaSet(255);
    }
    bool anySet = false;
    for (size_t y = 0; y < rows; ++y) {
        const BYTE* m = mask.data() + y * maskRow;
        for (size_t x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 tests byte 1 with 0x80 >> 2 = 0x20.
            if (m[x >> 3] & (0x80 >> (x & 7))) {
                alpha[y * w + x] = 0;
                anySet = true;
            }
        }
    }
    // A plane made only for the mask is dropped when no bit was set, as it would be opaque
    // throughout. One that came from 32-bit pixels stays.
    if (!hadAlpha && !anySet)
        AlphaDelete();
    return true;
}

bool IcoCodec::Encode(CByteStream* file)
{
    if (!file)
        return false;
    if (!IsValid())
        return Fail(kEmptyImage);
    const DWORD width = GetWidth();
    const DWORD height = GetHeight();
    // The directory entry holds each side in a single byte.
    if (width > 255 || height > 255)
        return Fail(kTooLarge);
    if (IsIndexed() && !GetPalette())
        return Fail(kNoPalette);

    // Only a 24-bit image keeps graded alpha, by being written as 32-bit. At other depths the
    // alpha plane survives only in the mask, where it is exactly 0.
    const bool withAlpha = header.biBitCount == 24 && alpha;
    const WORD bitCount = withAlpha ? 32 : header.biBitCount;
    const DWORD colourBytes = withAlpha ? width * height * 4 : header.biSizeImage;
    const DWORD paletteBytes = GetPaletteSize();
    const DWORD maskRow = MaskRowBytes(width);
    const DWORD maskBytes = maskRow * height;

    // Built before the first write, so a failed allocation leaves the stream untouched.
    std::vector<BYTE> mask;
    try {
        mask.assign(maskBytes, 0);
    } catch (...) {
        return false;
    }
    const bool paletteAlpha = IsIndexed() && HasAlphaPalette();
    const RGBQUAD trans = GetTransColor();
    for (DWORD y = 0; y < height; ++y) {
        for (DWORD x = 0; x < width; ++x) {
            // A pixel is masked out if any of three sources says so: alpha plane 0, palette alpha
            // 0, or the transparent colour. Partly transparent pixels are not masked.
            bool clear = alpha && alpha[y * width + x] == 0;
            if (!clear && paletteAlpha)
                clear = GetPaletteColor(GetPixelIndex(static_cast<long>(x), static_cast<long>(y))).rgbReserved == 0;
            if (!clear && IsTransparent()) {
                const RGBQUAD c = GetPixelColor(static_cast<long>(x), static_cast<long>(y));
                // Compares colours, not indices, so another palette entry with the same colour is
                // masked too; rgbReserved is ignored.
                clear = c.rgbBlue == trans.rgbBlue && c.rgbGreen == trans.rgbGreen && c.rgbRed == trans.rgbRed;
            }
            if (clear)
                mask[y * maskRow + (x >> 3)] |= static_cast<BYTE>(0x80 >> (x & 7));
        }
    }

    StreamWriter out(file);
    out.u16le(0);
    out.u16le(kIconType);
    out.u16le(1);
    out.u8(static_cast<BYTE>(width));
    out.u8(static_cast<BYTE>(height));
    // The cast turns 256 colours into 0, while 16 stays 16.
    out.u8(static_cast<BYTE>(header.biClrUsed));
    out.u8(0);
    out.u16le(0); // planes
    out.u16le(bitCount);
    // Must equal the bytes written from the info header on: a 16 x 16 image with alpha gives 1024
    // + 0 + 64 + 40 = 1128.
    out.u32le(colourBytes + paletteBytes + maskBytes + kInfoHeaderBytes);
    // The only image follows directly after the header and one entry, at 6 + 16 = 22.
    out.u32le(kIconHeaderBytes + kDirEntryBytes);

    BITMAPINFOHEADER h;
    memset(&h, 0, sizeof(h));
    h.biSize = kInfoHeaderBytes;
    h.biWidth = static_cast<LONG>(width);
    // Counts colour and mask rows together, so 32 rows are stored as 64; Decode halves it again.
    h.biHeight = static_cast<LONG>(height * 2);
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biSizeImage = colourBytes;
    WriteInfoHeader(out, h);
    // Without a palette the size is 0 and the writer writes nothing.
    out.Bytes(GetPalette(), paletteBytes);
    if (withAlpha) {
        std::vector<BYTE> row(width * 4);
        for (DWORD y = 0; y < height; ++y) {
            const BYTE* s = RowOf(static_cast<long>(y));
            for (DWORD x = 0; x < width; ++x) {
                row[x * 4] = s[x * 3];
                row[x * 4 + 1] = s[x * 3 + 1];
                row[x * 4 + 2] = s[x * 3 + 2];
                row[x * 4 + 3] = alpha[y * width + x];
            }
            out.Bytes(row.data(), row.size());
        }
    } else {
        out.Bytes(info.bits, colourBytes);
    }
    out.Bytes(mask.data(), mask.size());
    // The writer skips everything after its first failed write, so one test at the end covers them
    // all. A failure can leave a partial icon in the stream.
    if (out.Failed())
        return Fail(kWriteFailed);
    return true;
}
