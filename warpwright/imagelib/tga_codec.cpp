// Targa decoding and encoding.
#include "tga_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib_private.h"

#include "decodebounds/densest.h"

namespace {

// Reads Targa files into the picture's rows, palette and alpha plane, and writes pictures back as
// plain, uncompressed Targa. Decode checks the header against what it can read and against the
// bytes left in the stream before it creates the picture, then takes the colour map straight from
// the stream and the pixels through TgaPixels. That order matters, because TgaPixels reads ahead
// and the map has to be consumed before it starts. Encode writes header, palette and rows in one
// forward pass, bottom row first, and asks the writer for failure at the end.
const char kNotTga[] = "Not a TGA";
const char kCreateFailed[] = "TGA Create failed";
const char kCancelled[] = "Cancelled";
const char kUnknownType[] = "Unknown TGA image type";
const char kCorrupted[] = "corrupted TGA";
const char kBadDepth[] = "Bit depth must be 8 or 24";
const char kUnsupportedDepth[] = "Unsupported TGA depth";
const char kWriteFailed[] = "Error writing TGA file";

// Pixels of the file's rows, plain or run-length, a row at a time through one
// state that lets a run carry on into the next row. The file is read ahead in
// pieces (a call per pixel cost more than the decoding), and what was read
// ahead is given back when the reader ends.
class TgaPixels {
public:
    TgaPixels(CByteStream* stream, int pixelBytes, bool runLength)
        : in(stream, kPieceBytes), bytes(static_cast<size_t>(pixelBytes)), rle(runLength)
    {
    }
    // Runs on each return from Decode once the pixels have been started, failures included, so the
    // stream is left behind the last byte used and not behind the last piece read.
    ~TgaPixels() { in.GiveBack(); }
    TgaPixels(const TgaPixels&) = delete;
    TgaPixels& operator=(const TgaPixels&) = delete;

    // Count pixels into Out, packed as the file stores them; false when the
    // file ends first.
    bool Pixels(BYTE* out, size_t count)
    {
        if (!rle)
            return in.Bytes(out, count * bytes);
        while (count > 0) {
            if (left == 0) {
                // A packet header: the top bit tells a repeated pixel from plain ones and the low
                // seven bits hold the count less one. 0x83 is one pixel repeated 4 times, 0x02 is
                // 3 pixels stored one after another.
                const long c = in.GetC();
                if (c < 0)
                    return false;
                repeat = (c & 0x80) != 0;
                left = static_cast<size_t>(c & 0x7F) + 1;
                // The repeated pixel is stored once and read when its packet opens; it stays in
                // value for later calls if the run goes past this row.
                if (repeat && !in.Bytes(value, bytes))
                    return false;
            }
            // Takes no more than the caller still wants. With a run of 10 and 4 pixels missing
            // from the row, 4 are written and left keeps 6 for the next call.
            const size_t n = std::min(count, left);
            if (repeat) {
                for (size_t i = 0; i < n; ++i)
                    memcpy(out + i * bytes, value, bytes);
            } else if (!in.Bytes(out, n * bytes)) {
                return false;
            }
            left -= n;
            out += n * bytes;
            count -= n;
        }
        return true;
    }

private:
    static constexpr size_t kPieceBytes = 65536;

    StreamReader in;
    size_t bytes;
    bool rle;
    size_t left = 0; // pixels left in the current packet
    bool repeat = false;
    // Room for the widest pixel Decode accepts, 32 bits.
    BYTE value[4];
};

} // namespace

bool TgaCodec::Decode(CByteStream* file)
{
    if (!file)
        return Fail(kNotTga);
    StreamReader in(file);
    const BYTE idLength = in.u8();
    const BYTE mapType = in.u8();
    const BYTE imageType = in.u8();
    const WORD mapStart = in.u16le();
    const WORD mapLength = in.u16le();
    const BYTE mapEntryBits = in.u8();
    in.u16le(); // x origin
    in.u16le(); // y origin
    const WORD width = in.u16le();
    const WORD height = in.u16le();
    const BYTE depth = in.u8();
    const BYTE descriptor = in.u8();
    // One check covers all 18 header bytes; none of the fields is acted on before it.
    if (in.Short())
        return Fail(kNotTga);
    if (idLength && !file->Seek(idLength, SEEK_CUR))
        return Fail(kCorrupted);
    // Folds the run-length types onto the plain ones: 9, 10 and 11 become 1, 2 and 3. The check
    // below looks at imageType itself, since 17 would fold to 1 as well.
    const int type = imageType & 7;
    if (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 9 && imageType != 10 && imageType != 11)
        return Fail(kUnknownType);
    // Only the depths whose pixels are read are accepted.
    if (!((depth == 8 && type != 2) || ((depth == 15 || depth == 16 || depth == 24 || depth == 32) && type == 2)))
        return Fail(kUnsupportedDepth);
    if (!SizeAllowed(width, height, depth))
        return Fail(kCreateFailed);
    // After the colour map, what is left must fill the picture: as raw
    // pixels, or in runs of 128 pixels.
    const unsigned long long storedPixelBytes = (depth + 7) / 8;
    // Counted only for map type 1, the same condition under which the map is read below. A map of
    // 256 entries of 24 bits takes 768 bytes.
    const unsigned long long mapBytes = mapType == 1 ? static_cast<unsigned long long>(mapLength) * ((mapEntryBits + 7) / 8) : 0;
    const unsigned long long left = BytesLeft(file);
    // The smaller of the two is taken off, so a map longer than the file leaves 0 and does not
    // wrap round to a huge number. ULLONG_MAX is passed on unchanged.
    const unsigned long long data = left == ULLONG_MAX ? left : left - std::min(left, mapBytes);
    if ((imageType >= 9 ? decode_bounds::TargaRuns(data, storedPixelBytes) : data) <
        static_cast<unsigned long long>(width) * height * storedPixelBytes)
        return Fail(kCorrupted);
    if (!Create(width, height, depth, RASTER_FORMAT_TGA))
        return Fail(kCreateFailed);
    // Alpha only where the descriptor counts attribute bits.
    const int alphaBits = descriptor & 0x0F;
    if ((depth == 32 || depth == 16) && alphaBits > 0)
        AlphaCreate();
    if (EscapeRequested())
        return Fail(kCancelled);

    if (mapType == 1) {
        // Entries of 15/16, 24 or 32 bits; those past the palette are skipped.
        const int entryBytes = (mapEntryBits + 7) / 8;
        // Also keeps the reads below within e[4]. Entries of 15 bits round up to 2 bytes; 8-bit
        // entries give 1 and are refused.
        if (entryBytes < 2 || entryBytes > 4)
            return Fail(kCorrupted);
        // Without a palette the entries are still read one by one, because the pixels start behind
        // them.
        RGBQUAD* pal = IsIndexed() ? GetPalette() : nullptr;
        for (DWORD i = 0; i < mapLength; ++i) {
            BYTE e[4];
            if (file->Read(e, 1, entryBytes) != static_cast<size_t>(entryBytes))
                return Fail(kCorrupted);
            // The map may begin at a later index: a start of 16 with 16 entries fills colours 16
            // to 31.
            const DWORD at = mapStart + i;
            if (!pal || at >= GetNumColors())
                continue;
            if (entryBytes == 2) {
                // Five bits each for red, green and blue from the top down, moved to the upper
                // bits of a byte. The brightest value, 31, becomes 248.
                const unsigned w = e[0] | (e[1] << 8);
                pal[at].rgbBlue = static_cast<BYTE>((w & 0x1F) << 3);
                pal[at].rgbGreen = static_cast<BYTE>((w >> 2) & 0xF8);
                pal[at].rgbRed = static_cast<BYTE>((w >> 7) & 0xF8);
            } else {
                pal[at].rgbBlue = e[0];
                pal[at].rgbGreen = e[1];
                pal[at].rgbRed = e[2];
            }
        }
    }
    // Comes after the map, so a grey picture gets the grey ramp even if the file carried a map of
    // its own.
    if (type == 3)
        SetGrayPalette();

    const long w = width;
    const long h = height;
    const int pixelBytes = (depth + 7) / 8;
    TgaPixels pixels(file, pixelBytes, imageType >= 9);
    // Rows stored as the picture keeps them (8 and 24 bits) are read into
    // it; the others through one packed row.
    const bool asStored = depth == 8 || depth == 24;
    std::vector<BYTE> packed(asStored ? 0 : static_cast<size_t>(w) * pixelBytes);
    for (long i = 0; i < h; ++i) {
        if (EscapeRequested())
            return Fail(kCancelled);
        // Row 0 of the picture is the bottom one. With bit 0x20 set the file starts at the top, so
        // in a picture 7 rows high its first row goes to y = 6.
        const long y = (descriptor & 0x20) ? h - 1 - i : i;
        BYTE* row = RowOf(y);
        BYTE* a = alpha ? alpha + static_cast<size_t>(y) * w : nullptr;
        const BYTE* p = asStored ? row : packed.data();
        if (!pixels.Pixels(asStored ? row : packed.data(), static_cast<size_t>(w)))
            return Fail(kCorrupted);
        if (depth == 15 || depth == 16) {
            for (long x = 0; x < w; ++x, p += 2) {
                const unsigned v = p[0] | (p[1] << 8);
                row[x * 3] = static_cast<BYTE>((v & 0x1F) << 3);
                row[x * 3 + 1] = static_cast<BYTE>((v >> 2) & 0xF8);
                row[x * 3 + 2] = static_cast<BYTE>((v >> 7) & 0xF8);
                if (a)
                    a[x] = (v & 0x8000) ? 255 : 0;
            }
        } else if (depth == 32) {
            for (long x = 0; x < w; ++x, p += 4) {
                row[x * 3] = p[0];
                row[x * 3 + 1] = p[1];
                row[x * 3 + 2] = p[2];
                if (a)
                    a[x] = p[3];
            }
        }
    }
    // Bit 0x10 means that the rows run from right to left; they are turned once all of them, and
    // their alpha, are in place.
    if (descriptor & 0x10)
        Mirror();
    return true;
}

bool TgaCodec::Encode(CByteStream* file)
{
    if (!file || !IsValid())
        return false;
    const int bpp = GetBpp();
    if (bpp < 8)
        return Fail(kBadDepth);
    // Alpha of an 8-bit picture is not written; its pixels go out as plain palette indices.
    const bool withAlpha = bpp == 24 && alpha;
    StreamWriter out(file);
    out.u8(0);
    out.u8(IsIndexed() ? 1 : 0);
    out.u8(bpp == 8 ? 1 : 2);
    out.u16le(0);
    // The header promises 256 entries of 24 bits, and the 768-byte map below has to match it
    // whatever number of colours the picture uses.
    out.u16le(bpp == 8 ? 256 : 0);
    out.u8(bpp == 8 ? 24 : 0);
    out.u16le(0);
    out.u16le(0);
    out.u16le(static_cast<WORD>(GetWidth()));
    out.u16le(static_cast<WORD>(GetHeight()));
    out.u8(static_cast<BYTE>(withAlpha ? 32 : bpp));
    out.u8(withAlpha ? 8 : 0); // 8 attribute (alpha) bits; rows bottom-up, left to right
    if (bpp == 8) {
        BYTE map[768];
        for (DWORD i = 0; i < 256; ++i) {
            const RGBQUAD c = GetPaletteColor(static_cast<BYTE>(i));
            map[i * 3] = c.rgbBlue;
            map[i * 3 + 1] = c.rgbGreen;
            map[i * 3 + 2] = c.rgbRed;
        }
        out.Bytes(map, sizeof(map));
    }
    const long w = static_cast<long>(GetWidth());
    std::vector<BYTE> line(static_cast<size_t>(w) * 4);
    // Goes upwards from the bottom row, as the descriptor with bit 0x20 clear announces, and stops
    // early once the writer has failed.
    for (long y = 0; y < static_cast<long>(GetHeight()) && !out.Failed(); ++y) {
        const BYTE* row = RowOf(y);
        if (withAlpha) {
            const BYTE* a = alpha + static_cast<size_t>(y) * w;
            for (long x = 0; x < w; ++x) {
                line[x * 4] = row[x * 3];
                line[x * 4 + 1] = row[x * 3 + 1];
                line[x * 4 + 2] = row[x * 3 + 2];
                // Scales the stored alpha by the picture's overall alpha: 128 with an alphaMax of
                // 128 is written as 64, and an alphaMax of 255 changes nothing.
                line[x * 4 + 3] = static_cast<BYTE>(a[x] * info.alphaMax / 255);
            }
            out.Bytes(line.data(), static_cast<size_t>(w) * 4);
        } else {
            // Just the pixels: 13 pixels of 24 bits are 39 bytes, without anything the row may
            // hold after them.
            out.Bytes(row, static_cast<size_t>(w) * (bpp / 8));
        }
    }
    if (out.Failed())
        return Fail(kWriteFailed);
    return true;
}
