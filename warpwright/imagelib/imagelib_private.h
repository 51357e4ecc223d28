// Internals shared by the raster library's files; not for its users.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imagelib/byte_stream.h"
#include "imagelib/raster_image.h"

// The bytes left in the stream after its position; ULLONG_MAX when the
// stream cannot tell (a pipe), which then bounds nothing.
inline unsigned long long BytesLeft(CByteStream* file)
{
    const long size = file->Size();
    const long at = file->Tell();
    if (size < 0 || at < 0)
        return ULLONG_MAX;
    return size > at ? static_cast<unsigned long long>(size - at) : 0;
}

// Bytes of an alpha plane or selection mask: one per pixel, no padding.
inline size_t RasterPlaneBytes(const CRasterImage& image)
{
    return static_cast<size_t>(image.GetWidth()) * image.GetHeight();
}

// The one reader of outside data in the library: little-endian fields from a
// byte stream, never past its end. It remembers when it ran short and yields
// zeros from then on, so a truncated header is seen in one place. With a
// read-ahead size it takes the stream in blocks of that size, for decoders
// that read a byte at a time.
class StreamReader {
public:
    explicit StreamReader(CByteStream* source, size_t readAheadBytes = 0) : stream(source), ahead(readAheadBytes) {}

    bool Bytes(void* dst, size_t n)
    {
        if (!isShort && (ahead.empty() ? stream->Read(dst, 1, n) == n : TakeAhead(static_cast<BYTE*>(dst), n)))
            return true;
        isShort = true;
        memset(dst, 0, n);
        return false;
    }
    // The next byte, or -1 at the end.
    long GetC()
    {
        if (aheadAt < aheadEnd)
            return ahead[aheadAt++];
        BYTE b;
        return Bytes(&b, 1) ? b : -1;
    }
    BYTE u8()
    {
        BYTE b[1];
        Bytes(b, 1);
        return b[0];
    }
    WORD u16le()
    {
        BYTE b[2];
        Bytes(b, 2);
        return static_cast<WORD>(b[0] | (b[1] << 8));
    }
    DWORD u32le()
    {
        BYTE b[4];
        Bytes(b, 4);
        return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
               (static_cast<DWORD>(b[3]) << 24);
    }
    LONG s32le() { return static_cast<LONG>(u32le()); }
    int16_t s16le() { return static_cast<int16_t>(u16le()); }
    // Passes over n bytes.
    bool Skip(size_t n)
    {
        BYTE scrap[256];
        for (size_t step; n > 0; n -= step) {
            step = n < sizeof(scrap) ? n : sizeof(scrap);
            if (!Bytes(scrap, step))
                return false;
        }
        return true;
    }
    bool Short() const { return isShort; }
    // Gives the stream back what was read ahead and not taken, so that it
    // stands just past the last byte taken.
    void GiveBack()
    {
        if (aheadEnd > aheadAt)
            stream->Seek(-static_cast<long>(aheadEnd - aheadAt), SEEK_CUR);
        aheadAt = aheadEnd = 0;
    }
    // Starts over at a stream position, dropping what was read ahead.
    bool Restart(long position)
    {
        aheadAt = aheadEnd = 0;
        isShort = false;
        return stream->Seek(position, SEEK_SET);
    }

private:
    bool TakeAhead(BYTE* dst, size_t n)
    {
        while (n > 0) {
            if (aheadAt == aheadEnd) {
                aheadEnd = stream->Read(ahead.data(), 1, ahead.size());
                aheadAt = 0;
                if (aheadEnd == 0)
                    return false;
            }
            const size_t step = n < aheadEnd - aheadAt ? n : aheadEnd - aheadAt;
            memcpy(dst, ahead.data() + aheadAt, step);
            aheadAt += step;
            dst += step;
            n -= step;
        }
        return true;
    }

    CByteStream* stream; // not owned
    std::vector<BYTE> ahead;
    size_t aheadAt = 0, aheadEnd = 0;
    bool isShort = false;
};

// Writes little-endian fields to a byte stream; remembers a failed write.
class StreamWriter {
public:
    explicit StreamWriter(CByteStream* target) : stream(target) {}

    void Bytes(const void* src, size_t n)
    {
        if (n && !failed && stream->Write(src, 1, n) != n)
            failed = true;
    }
    void u8(BYTE v) { Bytes(&v, 1); }
    void u16le(WORD v)
    {
        const BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
        Bytes(b, 2);
    }
    void u32le(DWORD v)
    {
        const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                           static_cast<BYTE>(v >> 24)};
        Bytes(b, 4);
    }
    bool Failed() const { return failed; }

private:
    CByteStream* stream;
    bool failed = false;
};

// Writes a BITMAPINFOHEADER field by field, in file byte order.
inline void WriteInfoHeader(StreamWriter& out, const BITMAPINFOHEADER& h)
{
    out.u32le(h.biSize);
    out.u32le(static_cast<DWORD>(h.biWidth));
    out.u32le(static_cast<DWORD>(h.biHeight));
    out.u16le(h.biPlanes);
    out.u16le(h.biBitCount);
    out.u32le(h.biCompression);
    out.u32le(h.biSizeImage);
    out.u32le(static_cast<DWORD>(h.biXPelsPerMeter));
    out.u32le(static_cast<DWORD>(h.biYPelsPerMeter));
    out.u32le(h.biClrUsed);
    out.u32le(h.biClrImportant);
}

// Lets the dispatch and the codecs reach the protected members of any image.
struct RasterCodecAccess {
    static BITMAPINFOHEADER& Header(CRasterImage& i) { return i.header; }
    static CRasterImageInfo& Info(CRasterImage& i) { return i.info; }
    static BYTE*& Alpha(CRasterImage& i) { return i.alpha; }
    static bool Fail(CRasterImage& i, const char* text) { return i.Fail(text); }
    static void Ghost(CRasterImage& i, CRasterImage* from) { i.Ghost(from); }
    // i works for image: it stops when image's cancel flag is set.
    static void WorkFor(CRasterImage& i, const CRasterImage& image) { i.escapeFrom = &image; }
    static void Bitfield2RGB(CRasterImage& i, BYTE* src, DWORD r, DWORD g, DWORD b, BYTE bpp)
    {
        i.Bitfield2RGB(src, r, g, b, bpp);
    }
};

// One entry of the format table: the codec's decoder and encoder, each
// working on a codec object of its own and reporting into the caller's image.
struct RasterCodecEntry {
    DWORD type;
    bool (*decode)(CRasterImage& image, CByteStream* file);
    bool (*encode)(CRasterImage& image, CByteStream* file);
    // Several images into one file; null for formats that hold one image.
    bool (*encodeMany)(CRasterImage& image, CByteStream* file, CRasterImage** images, int count);
};

const RasterCodecEntry* FindRasterCodec(DWORD type);

// Where an image drawn at (x, y) with size (cx, cy) onto a device lands in a
// 24-bit bottom-up buffer that holds the device pixels of the rectangle
// (left, top, width, height); device rows count from the top.
struct RasterComposeTarget {
    BYTE* bits;
    long strideBytes;
    long left, top, width, height;
};

// Puts the image's pixels into the buffer: sampled to the drawn size, blended
// by alpha plane, alphaMax and palette alpha, with the transparent colour left
// out; with opaque set, every pixel is copied as it is.
void RasterCompose(const CRasterImage& image, const RasterComposeTarget& target, long x, long y, long cx, long cy,
                   bool opaque);
