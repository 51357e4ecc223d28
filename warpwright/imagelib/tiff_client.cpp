// The TIFF codec's access to byte streams: libtiff's client procedures over a
// CByteStream and message handlers that put errors into the image.
#include "tiff_client.h"

#include <cstdarg>
#include <cstdio>

#include "imagelib_private.h"

namespace tiff_io {

CByteStream* StreamOf(thandle_t handle)
{
    return static_cast<TiffClient*>(handle)->stream;
}

namespace {

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t n)
{
    CByteStream* stream = StreamOf(handle);
    return stream ? static_cast<tmsize_t>(stream->Read(buffer, 1, static_cast<size_t>(n))) : 0;
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t n)
{
    TiffClient* client = static_cast<TiffClient*>(handle);
    const size_t written = client->stream ? client->stream->Write(buffer, 1, static_cast<size_t>(n)) : 0;
    if (written != static_cast<size_t>(n))
        client->writeFailed = true;
    return static_cast<tmsize_t>(written);
}

toff_t SeekProc(thandle_t handle, toff_t offset, int origin)
{
    CByteStream* stream = StreamOf(handle);
    if (!stream || offset > 0x7FFFFFFF || !stream->Seek(static_cast<long>(offset), origin))
        return static_cast<toff_t>(-1); // libtiff's failure value; 0 would be a valid offset
    return static_cast<toff_t>(stream->Tell());
}

int CloseProc(thandle_t)
{
    return 0; // the stream belongs to the caller
}

toff_t SizeProc(thandle_t handle)
{
    CByteStream* stream = StreamOf(handle);
    return stream ? static_cast<toff_t>(stream->Size()) : 0;
}

int MapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

// Errors go into the image (the first one counts); warnings are dropped. No
// message ever reaches libtiff's own handlers, which would open message boxes.
int ErrorHandler(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    CRasterImage* image = static_cast<CRasterImage*>(user);
    if (image->GetLastError()[0] == 0) {
        char text[256];
        vsnprintf(text, sizeof(text), format, args);
        (void)module;
        RasterCodecAccess::Fail(*image, text);
    }
    return 1;
}

int WarningHandler(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

} // namespace

TIFF* OpenStream(TiffClient* client, const char* mode, CRasterImage* image)
{
    static const bool quiet = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)quiet;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, ErrorHandler, image);
    TIFFOpenOptionsSetWarningHandlerExtR(options, WarningHandler, nullptr);
    TIFF* tiff = TIFFClientOpenExt("TIFF IMAGE", mode, client, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                   MapProc, UnmapProc, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

void Abandon(TIFF* handle)
{
    static_cast<TiffClient*>(TIFFClientdata(handle))->stream = nullptr;
    TIFFCleanup(handle);
}

} // namespace tiff_io
