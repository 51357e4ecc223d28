// GIF encoding: one image (tiled when it has more than 8 bits) or an
// animation, its pixels written by a run-length coder that makes valid LZW
// codes without a string table.
#include "gif_codec.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gif_codec_private.h"
#include "imagelib_private.h"

// Packs codes least significant bit first into data sub-blocks of 255 bytes.
class GifBitWriter {
public:
    explicit GifBitWriter(CByteStream* stream) : out(stream) {}
    // Byte, Word and Bytes go straight to the stream and bypass the pending block, so they may be
    // used only before the first code or after FlushCodes.
    void Byte(BYTE b) { out.u8(b); }
    void Word(WORD w) { out.u16le(w); }
    void Bytes(const void* p, size_t n) { out.Bytes(p, n); }
    // At most 7 bits wait between calls and RunCoder's codes reach 12 bits, so the accumulator
    // needs no more than 19. Code 256 at 9 bits, with nothing waiting, sends a zero byte and keeps
    // a single 1 bit for the next code.
    void Code(unsigned code, int bits)
    {
        acc |= static_cast<unsigned long>(code) << accBits;
        accBits += bits;
        while (accBits >= 8) {
            Data(static_cast<BYTE>(acc));
            acc >>= 8;
            accBits -= 8;
        }
    }
    // Pads the last partial byte with zero bits and sends the short block. An empty block is
    // skipped, because a zero length ends the image data and the callers write that byte
    // themselves.
    void FlushCodes()
    {
        if (accBits > 0)
            Data(static_cast<BYTE>(acc));
        acc = 0;
        accBits = 0;
        if (blockLen > 0) {
            out.u8(static_cast<BYTE>(blockLen));
            out.Bytes(block, blockLen);
            blockLen = 0;
        }
    }
    // Write errors are not reported call by call; the encoders ask once, after the trailer.
    bool Failed() const { return out.Failed(); }

private:
    void Data(BYTE b)
    {
        block[blockLen++] = b;
        if (blockLen == 255) {
            out.u8(255);
            out.Bytes(block, 255);
            blockLen = 0;
        }
    }
    StreamWriter out;
    unsigned long acc = 0;
    int accBits = 0;
    BYTE block[255];
    size_t blockLen = 0;
};

namespace {

unsigned IntSqrt(unsigned x)
{
    // Returns early for 0, which would otherwise be a divisor below.
    if (x < 2)
        return x;
    unsigned r = x, next = (r + x / r) / 2;
    while (next < r) {
        r = next;
        next = (r + x / r) / 2;
    }
    return r;
}

// Codes that cover count pixels with runs of 1, 2, 3, ... after a clear,
// in groups of at most nrepcodes codes.
unsigned TriangleCount(unsigned count, unsigned nrepcodes)
{
    unsigned cost = 0;
    // A full group of n codes covers 1 + 2 + ... + n pixels. Taking full groups off first also
    // keeps the products below small enough for unsigned.
    const unsigned perRep = nrepcodes * (nrepcodes + 1) / 2;
    while (count >= perRep) {
        cost += nrepcodes;
        count -= perRep;
    }
    if (count > 0) {
        unsigned n = IntSqrt(count);
        // The root is only a first guess: step below the answer, then up to the smallest n with
        // n(n+1)/2 >= count. For 10 pixels the guess 3 covers 6, so n ends at 4, which covers
        // exactly 10.
        while (n * (n + 1) >= 2 * count)
            --n;
        while (n * (n + 1) < 2 * count)
            ++n;
        cost += n;
    }
    return cost;
}

// Writes runs of pixels as LZW codes that the decoder's table happens to hold:
// after a clear, code base + k - 2 stands for a run of k pixels once runs of
// 1 .. k-1 were sent.
class RunCoder {
public:
    // For firstBits 9: clear is 256, end 257, base 258, bumpInit 255, clearInit 254 and maxCodes
    // 3837. The decoder adds no entry for the first code after a clear and one for each later
    // code, so after n codes its next free entry is 257 + n. It reaches 512, and 10-bit codes, at
    // n = 255. Stopping at maxCodes keeps the table below 4096 entries.
    RunCoder(GifBitWriter& writer, int firstBits) : out(writer)
    {
        initBits = firstBits;
        clear = 1u << (firstBits - 1);
        end = clear + 1;
        base = clear + 2;
        bumpInit = clear - 1;
        // Except at the smallest size, the clear comes one code before the width would grow, so
        // codes outside long runs keep their initial width.
        clearInit = firstBits <= 3 ? 9 : bumpInit - 1;
        maxCodes = (1u << 12) - (clear + 3);
        bits = firstBits;
    }
    void Start()
    {
        Output(clear);
        DidClear();
        count = 0;
    }
    // Only counts; codes go out when the colour changes or at Finish. Row ends are not marked, so
    // a run may continue into the next row.
    void Pixel(unsigned c)
    {
        if (count > 0 && c != pixel)
            Flush();
        if (count > 0 && pixel == c) {
            ++count;
        } else {
            pixel = c;
            count = 1;
        }
    }
    void Finish()
    {
        if (count > 0)
            Flush();
        Output(end);
        out.FlushCodes();
    }

private:
    void Output(unsigned code) { out.Code(code, bits); }
    // Must follow each clear code, since the decoder drops its table and returns to the initial
    // width at that point.
    void DidClear()
    {
        bits = initBits;
        bump = bumpInit;
        clearAt = clearInit;
        outCount = 0;
        tableMax = 0;
        justCleared = true;
    }
    // Sends one code and keeps step with the decoder's table. It may end by sending a clear, so
    // callers that rely on table entries must check outCount or justCleared afterwards.
    void Plain(unsigned code)
    {
        justCleared = false;
        Output(code);
        ++outCount;
        if (outCount >= bump) {
            ++bits;
            // From 9 bits the width grows after 255, 767 and 1791 codes; the next step would be at
            // 3839, beyond maxCodes, so 12 bits is the limit.
            bump += 1u << (bits - 1);
        }
        if (outCount >= clearAt) {
            Output(clear);
            DidClear();
        }
    }
    // Long runs gain from a large table, so the early clear is put off while one is written;
    // ResetOutClear restores it and clears at once if the run went past it.
    void MaxOutClear() { clearAt = maxCodes; }
    void ResetOutClear()
    {
        clearAt = clearInit;
        if (outCount >= clearAt) {
            Output(clear);
            DidClear();
        }
    }
    // Requires a fresh table. Each code is one pixel longer than the last, and the decoder can
    // resolve it even though it is only then creating that entry. With base 258, a run of 10
    // becomes the pixel, 258, 259 and 260, for 1 + 2 + 3 + 4 pixels.
    void FlushFromClear(unsigned pixels)
    {
        MaxOutClear();
        tablePixel = pixel;
        unsigned n = 1;
        while (pixels > 0) {
            if (n == 1) {
                tableMax = 1;
                Plain(pixel);
                --pixels;
            } else if (pixels >= n) {
                tableMax = n;
                Plain(base + n - 2);
                pixels -= n;
            } else if (pixels == 1) {
                // The remainder is shorter than the next run, but sending it still makes the
                // decoder add the previous run plus one pixel, so tableMax grows too.
                ++tableMax;
                Plain(pixel);
                pixels = 0;
            } else {
                ++tableMax;
                Plain(base + pixels - 2);
                pixels = 0;
            }
            // A count of zero means that Plain has just cleared, so the runs must start again from
            // a single pixel.
            n = outCount == 0 ? 1 : n + 1;
        }
        ResetOutClear();
    }
    void FlushClearOrRepeat(unsigned pixels)
    {
        // The 1 is the clear code itself. A run of 4 costs 4 either way and is sent as plain
        // pixels; a run of 5 costs 4 with a clear, so the table is rebuilt.
        const unsigned withClear = 1 + TriangleCount(pixels, maxCodes);
        if (withClear < pixels) {
            Output(clear);
            DidClear();
            FlushFromClear(pixels);
        } else {
            for (; pixels > 0; --pixels)
                Plain(pixel);
        }
    }
    // Needs entries for runs of this same pixel up to tableMax. With tableMax 4, a run of 10 is
    // two codes for 4 and one for 2: three codes, against five after a clear.
    void FlushWithTable(unsigned pixels)
    {
        unsigned repMax = pixels / tableMax;
        unsigned leftover = pixels % tableMax;
        unsigned repLeft = leftover ? 1 : 0;
        if (outCount + repMax + repLeft > maxCodes) {
            // The table would fill up midway: use the codes that still fit, after which Plain
            // clears, and price the rest as a run built from a fresh table.
            repMax = maxCodes - outCount;
            leftover = pixels - repMax * tableMax;
            repLeft = 1 + TriangleCount(leftover, maxCodes);
        }
        if (1 + TriangleCount(pixels, maxCodes) < repMax + repLeft) {
            Output(clear);
            DidClear();
            FlushFromClear(pixels);
            return;
        }
        MaxOutClear();
        for (; repMax > 0; --repMax)
            Plain(base + tableMax - 2);
        if (leftover) {
            // The repeats may have filled the table and caused a clear, which makes the old run
            // codes invalid.
            if (justCleared)
                FlushFromClear(leftover);
            else if (leftover == 1)
                Plain(pixel);
            else
                Plain(base + leftover - 2);
        }
        ResetOutClear();
    }
    void Flush()
    {
        if (count == 1) {
            Plain(pixel);
        } else if (justCleared) {
            FlushFromClear(count);
        } else if (tableMax < 2 || tablePixel != pixel) {
            FlushClearOrRepeat(count);
        } else {
            FlushWithTable(count);
        }
        count = 0;
    }

    GifBitWriter& out;
    int initBits;
    unsigned clear, end, base, bumpInit, clearInit, maxCodes;
    int bits = 0;
    // outCount counts codes since the last clear; tableMax is the longest run of tablePixel the
    // decoder holds, 0 when there is none.
    unsigned bump = 0, clearAt = 0, outCount = 0, tableMax = 0;
    bool justCleared = true;
    unsigned pixel = 0, tablePixel = 0, count = 0;
};

// GIF stores a table of 2^(n+1) colours as n, so 8 bits gives 7 and 1 bit gives 0.
BYTE PackedSize(int bpp)
{
    return static_cast<BYTE>(bpp - 1);
}

// Entries must be written in red, green, blue order, which is not the member order of RGBQUAD.
// Their number has to agree with the size announced by PackedSize.
void WriteTable(GifBitWriter& out, const CRasterImage& image)
{
    for (DWORD i = 0; i < image.GetNumColors(); ++i) {
        const RGBQUAD c = image.GetPaletteColor(static_cast<BYTE>(i));
        const BYTE rgb[3] = {c.rgbRed, c.rgbGreen, c.rgbBlue};
        out.Bytes(rgb, 3);
    }
}

} // namespace

void GifCodec::WriteScreen(GifBitWriter& out, const CRasterImage& image, DWORD width, DWORD height, bool globalTable)
{
    out.Bytes("GIF89a", 6);
    out.Word(static_cast<WORD>(width));
    out.Word(static_cast<WORD>(height));
    if (globalTable) {
        const int bpp = image.GetBpp();
        out.Byte(static_cast<BYTE>(0x80 | (((bpp + 7) * 32) & 0xFF) | PackedSize(bpp)));
    } else {
        out.Byte(0x11);
    }
    out.Byte(0); // background
    out.Byte(0); // aspect
    if (globalTable)
        WriteTable(out, image);
}

void GifCodec::WriteControl(GifBitWriter& out, const CRasterImage& image, long disposalMethod)
{
    const long trans = image.GetTransIndex();
    // The disposal method takes bits 2 to 4 and the transparency flag bit 0, so method 2 with a
    // transparent index gives 9. With an index of -1 the flag is clear and the index byte has no
    // meaning.
    const BYTE gce[8] = {0x21, 0xF9, 0x04, static_cast<BYTE>(((disposalMethod << 2) & 0x1C) | (trans != -1 ? 1 : 0)),
                         static_cast<BYTE>(image.GetFrameDelay()), static_cast<BYTE>(image.GetFrameDelay() >> 8),
                         static_cast<BYTE>(trans), 0};
    out.Bytes(gce, sizeof(gce));
}

void GifCodec::WriteImage(GifBitWriter& out, const CRasterImage& image, long left, long top, bool localTable)
{
    const int bpp = image.GetBpp();
    const long width = static_cast<long>(image.GetWidth());
    const long height = static_cast<long>(image.GetHeight());
    out.Byte(0x2C);
    out.Word(static_cast<WORD>(left));
    out.Word(static_cast<WORD>(top));
    out.Word(static_cast<WORD>(width));
    out.Word(static_cast<WORD>(height));
    // Zero means no local table, so the decoder uses the global one.
    out.Byte(localTable ? static_cast<BYTE>(0x80 | PackedSize(bpp)) : 0);
    if (localTable)
        WriteTable(out, image);
    // GIF does not allow a code size below 2, so 1-bit images use 2 and their clear code is 4.
    const int minSize = bpp < 2 ? 2 : bpp;
    out.Byte(static_cast<BYTE>(minSize));
    RunCoder coder(out, minSize + 1);
    coder.Start();
    // Rows are stored bottom up, while GIF wants the top row first.
    for (long y = height - 1; y >= 0; --y) {
        const BYTE* row = image.GetBits() + static_cast<size_t>(y) * image.GetEffWidth();
        for (long x = 0; x < width; ++x) {
            // The leftmost pixel is in the high bits of each packed byte. Any depth other than 8
            // or 4 is read as 1 bit.
            if (bpp == 8)
                coder.Pixel(row[x]);
            else if (bpp == 4)
                coder.Pixel((row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F);
            else
                coder.Pixel((row[x / 8] >> (7 - (x & 7))) & 1);
        }
    }
    coder.Finish();
    out.Byte(0);
}

bool GifCodec::Encode(CByteStream* file)
{
    if (!file) {
        return Fail(kNoStream);
    }
    if (!IsValid()) {
        return Fail(kEmptyImage);
    }
    if (GetBpp() > 8)
        return EncodeTiled(file);
    // The screen holds the image at its offset.
    const long left = info.xOffset > 0 ? info.xOffset : 0;
    const long top = info.yOffset > 0 ? info.yOffset : 0;
    // GIF sizes are 16 bits, so a sum that does not fit falls back to the image's own size. A
    // width of 100 at offset 20 gives a screen of 120.
    const DWORD screenWidth = GetWidth() + static_cast<DWORD>(left) > 0xFFFF ? GetWidth() : GetWidth() + left;
    const DWORD screenHeight = GetHeight() + static_cast<DWORD>(top) > 0xFFFF ? GetHeight() : GetHeight() + top;
    const bool offset = screenWidth != GetWidth() || screenHeight != GetHeight();
    GifBitWriter out(file);
    WriteScreen(out, *this, offset ? screenWidth : GetWidth(), offset ? screenHeight : GetHeight(), true);
    WriteControl(out, *this, disposal);
    WriteImage(out, *this, offset ? left : 0, offset ? top : 0, false);
    out.Byte(0x3B);
    if (out.Failed()) {
        return Fail(kWriteFailed);
    }
    return true;
}

bool GifCodec::EncodeTiled(CByteStream* file)
{
    // 17 x 15 is 255 pixels, so each pixel can have its own palette entry and entry 0 stays free
    // for the transparent colour.
    const long tileWidth = 17, tileHeight = 15;
    const long width = static_cast<long>(GetWidth());
    const long height = static_cast<long>(GetHeight());
    GifBitWriter out(file);
    WriteScreen(out, *this, GetWidth(), GetHeight(), false);
    const bool transparent = info.transIndex >= 0;
    const RGBQUAD key = GetTransColor();
    CRasterImage tile;
    for (long top = 0; top < height; top += tileHeight) {
        for (long left = 0; left < width; left += tileWidth) {
            // Stopping here leaves the tiles already written in the stream, without a trailer.
            if (EscapeRequested()) {
                return Fail("Cancelled");
            }
            const long w = width - left < tileWidth ? width - left : tileWidth;
            const long h = height - top < tileHeight ? height - top : tileHeight;
            if (!tile.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 8, RASTER_FORMAT_GIF)) {
                return Fail(kCreateFailed);
            }
            RGBQUAD* pal = tile.GetPalette();
            memset(pal, 0, 256 * sizeof(RGBQUAD));
            if (transparent) {
                pal[0] = key;
                pal[0].rgbReserved = 0;
            }
            tile.SetTransIndex(transparent ? 0 : -1);
            for (long i = 0; i < h; ++i) {
                // For height 20 and a full tile at top 0, i = 0 reads row 5 and i = 14 reads row
                // 19, the top of the image.
                const long srcY = height - 1 - (top + h - 1 - i); // i from the tile's bottom row
                for (long j = 0; j < w; ++j) {
                    RGBQUAD c = GetPixelColor(left + j, srcY);
                    c.rgbReserved = 0;
                    // Uses the full tile width even for narrower edge tiles; the highest slot is
                    // 14 * 17 + 1 + 16 = 255.
                    const long slot = i * tileWidth + 1 + j;
                    pal[slot] = c;
                    // The lowest entry of the same colour, so the transparent colour maps to 0.
                    long found = slot;
                    for (long k = 0; k < slot; ++k) {
                        if (pal[k].rgbRed == c.rgbRed && pal[k].rgbGreen == c.rgbGreen &&
                            pal[k].rgbBlue == c.rgbBlue) {
                            found = k;
                            break;
                        }
                    }
                    tile.SetPixelIndex(j, i, static_cast<BYTE>(found));
                }
            }
            WriteControl(out, tile, 0);
            out.Byte(0x2C);
            out.Word(static_cast<WORD>(left));
            out.Word(static_cast<WORD>(top));
            out.Word(static_cast<WORD>(w));
            out.Word(static_cast<WORD>(h));
            // A local table of 256 colours follows, matching the 8-bit tile.
            out.Byte(0x87);
            WriteTable(out, tile);
            out.Byte(8);
            // Each tile is a separate LZW stream and needs its own coder.
            RunCoder coder(out, 9);
            coder.Start();
            for (long y = h - 1; y >= 0; --y)
                for (long x = 0; x < w; ++x)
                    coder.Pixel(tile.GetPixelIndex(x, y));
            coder.Finish();
            out.Byte(0);
        }
    }
    out.Byte(0x3B);
    if (out.Failed()) {
        return Fail(kWriteFailed);
    }
    return true;
}

bool GifCodec::Encode(CByteStream* file, CRasterImage** images, int count)
{
    if (!file) {
        return Fail(kInvalidFile);
    }
    if (!images || count <= 0 || !images[0]) {
        return Fail(kNoImages);
    }
    // All frames are checked before anything is written, so a rejected list leaves the stream
    // untouched.
    for (int i = 0; i < count; ++i) {
        if (!images[i] || !images[i]->IsValid()) {
            return Fail(kBadImage);
        }
        if (images[i]->GetBpp() > 8) {
            return Fail(kDeepFrame);
        }
    }
    const CRasterImage& first = *images[0];
    GifBitWriter out(file);
    // The first frame sets the screen size and supplies the global palette.
    WriteScreen(out, first, first.GetWidth(), first.GetHeight(), true);
    // Application extension with the loop count, low byte first.
    const BYTE loop[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                           0x03, 0x01, static_cast<BYTE>(loopCount), static_cast<BYTE>(loopCount >> 8), 0};
    out.Bytes(loop, sizeof(loop));
    for (int i = 0; i < count; ++i) {
        const CRasterImage& image = *images[i];
        // Disposal is this codec's setting for all frames, while delay and transparency come from
        // each frame.
        WriteControl(out, image, disposal);
        long x, y;
        image.GetOffset(&x, &y);
        // Negative offsets become 0. The first frame always uses the global table; a later one
        // carries its own only if its palette differs.
        WriteImage(out, image, x > 0 ? x : 0, y > 0 ? y : 0, i > 0 && !SamePalette(image, first));
    }
    out.Byte(0x3B);
    if (out.Failed()) {
        return Fail(kWriteFailed);
    }
    return true;
}
