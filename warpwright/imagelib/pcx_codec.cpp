// PCX decoding and encoding.
#include "pcx_codec.h"

#include <cstring>
#include <vector>

#include "imagelib_private.h"

#include "decodebounds/densest.h"

namespace {

// Failure texts for PcxCodec, which both Decode and Encode hand to Fail as they return. The two
// about writing belong to Encode, kCancelled serves both directions, and the others report what
// Decode refuses.
const char kCantRead[] = "Can't read PCX image";
const char kNotPcx[] = "Error: Not a PCX file";
const char kUnknownEncoding[] = "PCX file has unknown encoding scheme";
const char kTooManyPlanes[] = "Can't handle image with more than 4 planes";
const char kCancelled[] = "Cancelled";
const char kCorrupted[] = "corrupted PCX";
const char kRepeatSpans[] = "repeat count spans end of image";
const char kBadColourMap[] = "bad color map signature";
const char kPackedPlanes[] = "Can't handle packed pixels with more than 1 plane.";
const char kMoreBits[] = "Can't handle more than 1 bit per pixel";
const char kHeaderFailed[] = "cannot write PCX header";
const char kWriteFailed[] = "Error writing PCX file";

// A count byte keeps its top two bits set and has six left for the length, so 63 is the longest
// run one pair of bytes can state.
const int kMaxRun = 63;

// Run-length coding of one plane line: runs of up to 63 equal bytes, and
// single bytes that could be taken for a count (above 191) escaped as a run of 1.
void PackLine(std::vector<BYTE>& out, const BYTE* line, size_t n)
{
    // Five bytes of 200 become 0xC5, 200; a lone 200 becomes 0xC1, 200; a lone 10 stays 10. A
    // hundred zeros split into 0xFF, 0 and 0xE5, 0, since 63 + 37 = 100. Runs stop at n, so none
    // that is written crosses into the next plane line.
    size_t i = 0;
    while (i < n) {
        const BYTE value = line[i];
        size_t run = 1;
        while (i + run < n && line[i + run] == value && run < kMaxRun)
            ++run;
        if (run > 1 || value > 191)
            out.push_back(static_cast<BYTE>(0xC0 | run));
        out.push_back(value);
        i += run;
    }
}

} // namespace

// Reads the header, checks it against the bytes left before creating the image, unpacks the rows
// through one row buffer, then fills the palette. The palette comes last because the 256-colour
// one lies behind the pixel data.
bool PcxCodec::Decode(CByteStream* file)
{
    if (!file)
        return Fail(kCantRead);
    // The image need not begin at offset 0 of the stream, so the palette search below measures
    // from here.
    const long start = file->Tell();
    // The 128-byte header.
    StreamReader in(file);
    const BYTE manufacturer = in.u8();
    in.u8(); // version
    const BYTE encoding = in.u8();
    const int bits = in.u8();
    const long xMin = in.u16le(), yMin = in.u16le(), xMax = in.u16le(), yMax = in.u16le();
    const long xDpi = in.u16le(), yDpi = in.u16le();
    BYTE colourMap[48];
    in.Bytes(colourMap, sizeof(colourMap));
    in.u8(); // reserved
    const int planes = in.u8();
    const long bytesPerLine = in.u16le();
    in.Skip(60); // palette information, screen size and filler
    // One check covers all the header reads above; no field is acted on before it.
    if (in.Short())
        return Fail(kCantRead);
    if (manufacturer != 10)
        return Fail(kNotPcx);
    if (encoding != 1)
        return Fail(kUnknownEncoding);
    // The bounds are inclusive: 0 to 639 is 640 pixels. Reversed bounds give zero or less and are
    // refused below.
    const long width = xMax - xMin + 1;
    const long height = yMax - yMin + 1;
    if (planes > 4)
        return Fail(kTooManyPlanes);
    if (width <= 0 || height <= 0 || planes == 0)
        return Fail(kCorrupted);

    // Depth of the image to create, from bits per pixel and plane count: 8 bits in 3 planes gives
    // 24, 1 bit in 4 planes gives 4. One plane of 2 bits is widened to 4, its indices staying
    // within 0 to 3. Two planes of 8 bits match none of these and are refused as packed.
    long depth;
    if (bits == 8 && (planes == 3 || planes == 4))
        depth = 24;
    else if (bits == 1 && planes >= 2)
        depth = 4; // up to four 1-bit planes make indices of up to 4 bits
    else if (planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8))
        depth = bits == 2 ? 4 : bits;
    else if (planes > 1 && bits > 1)
        return Fail(kPackedPlanes);
    else
        return Fail(kMoreBits);
    // Each plane line must hold the row's pixels.
    if (bytesPerLine * 8 < width * (depth == 24 ? 8 : bits))
        return Fail(kCorrupted);
    if (!SizeAllowed(static_cast<DWORD>(width), static_cast<DWORD>(height), depth))
        return Fail(kCantRead);
    // What follows the header must be able to fill every plane line, in runs of 63.
    if (decode_bounds::PcxRuns(BytesLeft(file)) <
        static_cast<unsigned long long>(height) * static_cast<unsigned long long>(planes) * bytesPerLine)
        return Fail(kCorrupted);
    if (!Create(static_cast<DWORD>(width), static_cast<DWORD>(height), depth, RASTER_FORMAT_PCX))
        return Fail(kCantRead);
    SetXDPI(xDpi);
    SetYDPI(yDpi);
    if (planes == 4 && depth == 24)
        AlphaCreate();
    if (EscapeRequested())
        return Fail(kCancelled);

    // Plane lines are run-length decoded one row at a time; a run may go on
    // into the next row but not past the image.
    const size_t lineBytes = static_cast<size_t>(bytesPerLine);
    // A file row is its planes one after another, each lineBytes long, so plane p starts at p *
    // lineBytes. Padding at the end of a plane line is unpacked too but not copied to the image.
    const size_t rowBytes = static_cast<size_t>(planes) * lineBytes;
    const unsigned long long total = static_cast<unsigned long long>(height) * rowBytes;
    std::vector<BYTE> rowData(rowBytes);
    std::vector<BYTE> chunk(16384);
    size_t have = 0, used = 0;
    // Next byte of packed data, or -1 at the end of the stream. It reads ahead in chunks, so the
    // stream's own position runs in front of the decoder until the Seek after the rows.
    auto next = [&]() -> long {
        if (used == have) {
            have = file->Read(chunk.data(), 1, chunk.size());
            used = 0;
            if (have == 0)
                return -1;
        }
        return chunk[used++];
    };
    unsigned long long done = 0;
    // Declared outside the row loop so that a run can carry over. With rowBytes 100, a run of 30
    // met at 90 fills 10 bytes here and leaves 20 for the next row, which takes them before
    // reading anything.
    size_t pending = 0; // bytes of a run that belong to the next rows
    BYTE pendingValue = 0;
    for (long r = 0; r < height; ++r) {
        if (EscapeRequested())
            return Fail(kCancelled);
        size_t at = 0;
        while (at < rowBytes) {
            if (pending == 0) {
                long c = next();
                if (c < 0)
                    return Fail(kCorrupted);
                size_t count = 1;
                // Both top bits set means a count, with the value in the following byte: 0xC5, 7
                // is five sevens. A count of 0 uses up its two bytes and produces nothing.
                if (c > 191) {
                    count = static_cast<size_t>(c & 0x3F);
                    c = next();
                    if (c < 0)
                        return Fail(kCorrupted);
                    // pending is 0 here, so total - done is exactly the room left in the image.
                    // This is what keeps a carried run from outlasting the last row.
                    if (count > total - done)
                        return Fail(kRepeatSpans);
                }
                pending = count;
                pendingValue = static_cast<BYTE>(c);
            }
            const size_t n = pending < rowBytes - at ? pending : rowBytes - at;
            memset(&rowData[at], pendingValue, n);
            at += n;
            pending -= n;
            done += n;
        }
        // The file starts with the top row while row 0 of the image is the bottom one: with height
        // 10, the first row read goes to y = 9.
        const long y = height - 1 - r;
        const BYTE* src = rowData.data();
        BYTE* dst = RowOf(y);
        if (depth == 24) {
            for (long x = 0; x < width; ++x) {
                // Planes come as red, green, blue; the image stores each pixel as blue, green,
                // red.
                dst[x * 3 + 2] = src[x];
                dst[x * 3 + 1] = src[lineBytes + x];
                dst[x * 3] = src[2 * lineBytes + x];
            }
            if (alpha)
                memcpy(alpha + static_cast<size_t>(y) * width, src + 3 * lineBytes, static_cast<size_t>(width));
        } else if (planes == 1) {
            // The leftmost pixel sits in the highest bits of its byte. With 2 bits, x = 5 is in
            // byte 1, shifted down by 6 - 2 * 1 = 4.
            for (long x = 0; x < width; ++x) {
                BYTE v;
                if (bits == 8)
                    v = src[x];
                else if (bits == 4)
                    v = static_cast<BYTE>((src[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F);
                else if (bits == 2)
                    v = static_cast<BYTE>((src[x / 4] >> (6 - 2 * (x & 3))) & 3);
                else
                    v = static_cast<BYTE>((src[x / 8] >> (7 - (x & 7))) & 1);
                SetPixelIndex(x, y, v);
            }
        } else {
            // Plane p supplies bit p of the index: a pixel set in planes 0 and 2 only gets index
            // 5.
            for (long x = 0; x < width; ++x) {
                BYTE v = 0;
                for (int p = 0; p < planes; ++p)
                    v = static_cast<BYTE>(v | (((src[p * lineBytes + x / 8] >> (7 - (x & 7))) & 1) << p));
                SetPixelIndex(x, y, v);
            }
        }
    }
    // Give back what was read ahead, for the palette that follows.
    file->Seek(static_cast<long>(used) - static_cast<long>(have), SEEK_CUR);

    // Palette: the header's 16 colours, or 256 after the data, or black and white.
    if (IsIndexed()) {
        RGBQUAD* pal = GetPalette();
        const DWORD colours = GetNumColors();
        if (bits == 8 && planes == 1) {
            // The palette is the file's last 769 bytes; there may be bytes before it.
            const long size = file->Size();
            // Needs room for header and palette after start. In a shorter stream the read goes on
            // from where the pixel data ended, and the marker byte 12 decides whether a palette is
            // there.
            if (size >= start + 128 + 769)
                file->Seek(size - 769, SEEK_SET);
            BYTE map[769];
            if (file->Read(map, 1, 769) != 769 || map[0] != 12)
                return Fail(kBadColourMap);
            for (DWORD i = 0; i < colours; ++i) {
                pal[i].rgbRed = map[1 + i * 3];
                pal[i].rgbGreen = map[2 + i * 3];
                pal[i].rgbBlue = map[3 + i * 3];
            }
        } else if (bits == 1 && planes == 1) {
            // Two-colour files get fixed black and white; the header's colour map is not
            // consulted.
            SetPaletteIndex(0, 0, 0, 0);
            SetPaletteIndex(1, 255, 255, 255);
        } else {
            // The limit of 16 keeps the index inside the 48 bytes of colourMap.
            for (DWORD i = 0; i < colours && i < 16; ++i) {
                pal[i].rgbRed = colourMap[i * 3];
                pal[i].rgbGreen = colourMap[1 + i * 3];
                pal[i].rgbBlue = colourMap[2 + i * 3];
            }
        }
    }

    return true;
}

// Writes the header first, then collects all packed rows and any 256-colour palette in memory and
// writes them at once. Cancelling between rows therefore comes after the header but before any
// pixel data.
bool PcxCodec::Encode(CByteStream* file)
{
    if (!file)
        return false;
    if (!IsValid())
        return Fail("Image is empty");
    const int bpp = GetBpp();
    const long width = static_cast<long>(GetWidth());
    const long height = static_cast<long>(GetHeight());
    const bool deep = bpp >= 8;
    // 24-bit images take a plane per colour and a fourth for alpha if present. 4-bit images are
    // split into four 1-bit planes, the layout Decode joins again.
    const int planes = bpp == 24 ? (alpha ? 4 : 3) : bpp == 4 ? 4 : 1;
    long bytesPerLine = deep ? width : (width + 7) / 8;
    // Rounds up to an even count: a 1-bit row of 17 pixels needs 3 bytes and gets 4.
    bytesPerLine += bytesPerLine & 1;

    // The 128-byte header.
    BYTE colourMap[48] = {0};
    if (bpp == 4) {
        for (int i = 0; i < 16; ++i) {
            const RGBQUAD c = GetPaletteColor(static_cast<BYTE>(i));
            colourMap[i * 3] = c.rgbRed;
            colourMap[1 + i * 3] = c.rgbGreen;
            colourMap[2 + i * 3] = c.rgbBlue;
        }
    } else if (bpp == 1) {
        memset(colourMap + 3, 255, 3); // black, white
    }
    const BYTE filler[60] = {0};
    StreamWriter header(file);
    header.u8(10); // manufacturer
    header.u8(5);  // version
    header.u8(1);  // run-length encoding
    header.u8(deep ? 8 : 1);
    header.u16le(0);
    header.u16le(0);
    // Stored as the last column, not the width, to match the + 1 in Decode.
    header.u16le(static_cast<WORD>(width - 1));
    header.u16le(static_cast<WORD>(height - 1));
    header.u16le(static_cast<WORD>(info.xDpi));
    header.u16le(static_cast<WORD>(info.yDpi));
    header.Bytes(colourMap, sizeof(colourMap));
    header.u8(0); // reserved
    header.u8(static_cast<BYTE>(planes));
    header.u16le(static_cast<WORD>(bytesPerLine));
    header.Bytes(filler, sizeof(filler));
    if (header.Failed())
        return Fail(kHeaderFailed);

    // 1-bit files hold 0 as black: a palette with the brighter colour first is written inverted.
    RGBQUAD first = GetPaletteColor(0), second = GetPaletteColor(1);
    const bool invert = bpp == 1 && CompareColors(&first, &second) > 0;
    std::vector<BYTE> out;
    // Only an estimate: single bytes above 191 take two each, so the vector may still grow. The
    // extra 800 leaves room for the 769 palette bytes.
    out.reserve(static_cast<size_t>(height) * planes * bytesPerLine + 800);
    std::vector<BYTE> line(static_cast<size_t>(bytesPerLine));
    for (long r = 0; r < height; ++r) {
        if (EscapeRequested())
            return Fail(kCancelled);
        const long y = height - 1 - r;
        const BYTE* row = RowOf(y);
        for (int p = 0; p < planes; ++p) {
            std::fill(line.begin(), line.end(), 0);
            if (bpp == 24) {
                // 2 - p turns blue, green, red storage into red, green, blue planes: plane 0 takes
                // offset 2. Plane 3 comes from alpha, which exists whenever there are four planes
                // here.
                for (long x = 0; x < width; ++x)
                    line[static_cast<size_t>(x)] = p == 3 ? static_cast<BYTE>(alpha[static_cast<size_t>(y) * width + x])
                                                          : row[x * 3 + 2 - p];
            } else if (bpp == 8) {
                memcpy(line.data(), row, static_cast<size_t>(width));
            } else {
                // Spreads the index over the planes: index 5 sets this pixel's bit in planes 0 and
                // 2. The line was cleared beforehand, so only set bits need writing.
                for (long x = 0; x < width; ++x) {
                    BYTE v = GetPixelIndex(x, y);
                    if (invert)
                        v = static_cast<BYTE>(1 - v);
                    if ((v >> p) & 1)
                        line[static_cast<size_t>(x / 8)] = static_cast<BYTE>(line[static_cast<size_t>(x / 8)] | (0x80 >> (x & 7)));
                }
            }
            // Every plane line is padded to the bytes per line of the header.
            PackLine(out, line.data(), line.size());
        }
    }
    // The marker 12 and 256 colours make 769 bytes, not run-length coded. They must stay last,
    // since Decode looks for them by counting back from the end of the stream.
    if (bpp == 8) {
        out.push_back(12);
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD c = GetPaletteColor(static_cast<BYTE>(i));
            out.push_back(c.rgbRed);
            out.push_back(c.rgbGreen);
            out.push_back(c.rgbBlue);
        }
    }
    if (file->Write(out.data(), 1, out.size()) != out.size())
        return Fail(kWriteFailed);
    return true;
}
