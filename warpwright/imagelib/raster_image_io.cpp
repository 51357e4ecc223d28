// Loading and saving the raster image by format identifier, through streams,
// C files, memory and file names.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imagelib_private.h"
#include "save_replacing.h"
#include "imagelib/raster_image.h"

namespace {

const char kUnsupported[] = "Unsupported operation for this format";
const char kSaveWmf[] = "Save WMF not supported";
const char kNoStream[] = "Invalid file pointer";
const char kOpenFailed[] = "Can't open file";
const char kWriteFailed[] = "Error writing file";
const char kEmptyImage[] = "Image is empty";

// The C library buffers what the codecs wrote: only its flush, and the
// stream's error flag, say whether the bytes reached the file.
bool FlushedWhole(CRasterImage& image, CByteStream& stream)
{
    // Flush comes first, so that the error flag also covers the last buffered bytes.
    if (stream.Flush() && stream.Error() == 0)
        return true;
    // The codec has already reported success by now, so the message for a late write failure has
    // to be set here.
    RasterCodecAccess::Fail(image, kWriteFailed);
    return false;
}

} // namespace

// The other loading overloads end here once they have a stream. The format is checked before the
// stream, so an unknown format with a null stream reports the format.
bool CRasterImage::Decode(CByteStream* file, DWORD imagetype)
{
    info.lastError[0] = 0;
    const RasterCodecEntry* codec = FindRasterCodec(imagetype);
    // A format can be in the table without a decoder; it is refused just like an unknown one.
    if (!codec || !codec->decode) {
        return Fail(kUnsupported);
    }
    if (!file) {
        return Fail(kNoStream);
    }
    return codec->decode(*this, file);
}

bool CRasterImage::Decode(FILE* file, DWORD imagetype)
{
    if (!file) {
        // This path returns before the main Decode, which would otherwise clear the old message.
        info.lastError[0] = 0;
        return Fail(kNoStream);
    }
    CFileStream stream(file); // wraps, never closes, the caller's file
    return Decode(&stream, imagetype);
}

bool CRasterImage::Decode(BYTE* buffer, DWORD size, DWORD imagetype)
{
    if (!buffer) {
        info.lastError[0] = 0;
        return Fail(kNoStream);
    }
    CMemoryStream stream(buffer, size); // wraps, never frees, the caller's buffer
    return Decode(&stream, imagetype);
}

bool CRasterImage::Load(const char* filename, DWORD imagetype)
{
    info.lastError[0] = 0;
    CFileStream stream;
    // The null test must come first, so that Open is never given a null name; both cases give the
    // same message.
    if (!filename || !stream.Open(filename, "rb")) {
        return Fail(kOpenFailed);
    }
    return Decode(&stream, imagetype);
}

bool CRasterImage::Encode(CByteStream* file, DWORD imagetype)
{
    info.lastError[0] = 0;
    // Tested before the table lookup, so that WMF gets its own message instead of the general one.
    if (imagetype == RASTER_FORMAT_WMF) {
        return Fail(kSaveWmf);
    }
    const RasterCodecEntry* codec = FindRasterCodec(imagetype);
    if (!codec || !codec->encode) {
        return Fail(kUnsupported);
    }
    if (!file) {
        return Fail(kNoStream);
    }
    // Checked last: an empty image with an unsupported format reports the format.
    if (!dib) {
        return Fail(kEmptyImage);
    }
    return codec->encode(*this, file);
}

bool CRasterImage::Encode(FILE* file, DWORD imagetype)
{
    if (!file) {
        info.lastError[0] = 0;
        return Fail(kNoStream);
    }
    CFileStream stream(file);
    // The flush is checked only after the codec succeeded, so a codec's own error message is not
    // overwritten.
    return Encode(&stream, imagetype) && FlushedWhole(*this, stream);
}

// buffer must be null on entry, or the call returns false without touching it. Both outputs are
// set only on success.
bool CRasterImage::Encode(BYTE*& buffer, long& size, DWORD imagetype)
{
    if (buffer)
        return false;
    CMemoryStream stream;
    if (!stream.Open()) {
        info.lastError[0] = 0;
        return Fail(kWriteFailed);
    }
    if (!Encode(&stream, imagetype))
        return false; // the stream frees its buffer
    size = stream.Size();
    buffer = stream.GetBuffer();
    return true;
}

bool CRasterImage::Encode(CByteStream* file, CRasterImage** images, int count, DWORD imagetype)
{
    info.lastError[0] = 0;
    // Only GIF and TIFF hold several images.
    const RasterCodecEntry* codec = FindRasterCodec(imagetype);
    if (!codec || !codec->encodeMany) {
        return Fail(kUnsupported);
    }
    return codec->encodeMany(*this, file, images, count);
}

bool CRasterImage::Encode(FILE* file, CRasterImage** images, int count, DWORD imagetype)
{
    CFileStream stream(file);
    // A null file is passed on as a null stream, not as a stream object wrapping nothing.
    return Encode(file ? &stream : nullptr, images, count, imagetype) && FlushedWhole(*this, stream);
}

bool CRasterImage::Save(const char* filename, DWORD imagetype)
{
    return SaveReplacing(*this, filename, "wb", imagetype);
}
