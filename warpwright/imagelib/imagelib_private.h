// Internals shared by the raster library's files; not for its users.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "byte_stream.h"
#include "filereplace/file_replace.h"
#include "raster_image.h"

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

// Reads little-endian fields from a byte stream; remembers when it ran short
// and yields zeros from then on, so a truncated header is seen in one place.
class StreamReader {
public:
    explicit StreamReader(CByteStream* stream) : stream_(stream) {}

    bool Bytes(void* dst, size_t n)
    {
        if (short_ || stream_->Read(dst, 1, n) != n) {
            short_ = true;
            memset(dst, 0, n);
            return false;
        }
        return true;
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
    bool Short() const { return short_; }

private:
    CByteStream* stream_;
    bool short_ = false;
};

// Writes little-endian fields to a byte stream; remembers a failed write.
class StreamWriter {
public:
    explicit StreamWriter(CByteStream* stream) : stream_(stream) {}

    void Bytes(const void* src, size_t n)
    {
        if (n && !failed_ && stream_->Write(src, 1, n) != n)
            failed_ = true;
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
    bool Failed() const { return failed_; }

private:
    CByteStream* stream_;
    bool failed_ = false;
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
    static void SetLastError(CRasterImage& i, const char* text) { i.SetLastError(text); }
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

inline void RemoveFile(const char* path)
{
    remove(path);
}
#ifdef _WIN32
inline void RemoveFile(const wchar_t* path)
{
    _wremove(path);
}
#endif

// Encodes into a stream opened on path; false with the image's text when the
// file cannot be made or not every byte reached it.
template <class Char>
bool EncodeToFile(CRasterImage& image, const Char* path, const Char* mode, DWORD imagetype)
{
    CFileStream stream;
    if (!stream.Open(path, mode)) {
        RasterCodecAccess::SetLastError(image, "Can't create file");
        return false;
    }
    if (!image.Encode(&stream, imagetype))
        return false;
    if (!stream.Flush() || stream.Error() != 0 || !stream.Close()) {
        RasterCodecAccess::SetLastError(image, "Error writing file");
        return false;
    }
    return true;
}

// Saves beside the file that the name leads to (links followed) and puts the
// result in its place only when the whole file was written, so that a failed
// save never destroys the file that was there, and the link, the old file's
// attributes and its permissions stay. A device or a pipe is written directly.
template <class Char>
bool SaveReplacing(CRasterImage& image, const Char* filename, const Char* mode, DWORD imagetype)
{
    static const Char kSuffix[] = {'.', 's', 'a', 'v', 'i', 'n', 'g', 0};
    RasterCodecAccess::Info(image).lastError[0] = 0;
    if (!filename) {
        RasterCodecAccess::SetLastError(image, "Can't create file");
        return false;
    }
    const SaveTarget<Char> target = ResolveSaveTarget(filename);
    if (target.inPlace)
        return EncodeToFile(image, target.path.c_str(), mode, imagetype);
    const std::basic_string<Char> temp = target.path + kSuffix;
    bool ok = EncodeToFile(image, temp.c_str(), mode, imagetype);
    if (ok && !ReplaceWithFinished(temp.c_str(), target.path.c_str())) {
        RasterCodecAccess::SetLastError(image, "Error writing file");
        ok = false;
    }
    if (!ok)
        RemoveFile(temp.c_str());
    return ok;
}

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
