// The formats that the load and save operations reach, in one table.
#include <new>

#include "bmp_codec.h"
#include "gif_codec.h"
#include "ico_codec.h"
#include "jpeg_codec.h"
#include "png_codec.h"
#include "tiff_codec.h"
#include "tga_codec.h"
#include "pcx_codec.h"
#include "wbmp_codec.h"
#ifdef _WIN32
#include "wmf_codec.h"
#endif
#include "imagelib_private.h"

namespace {

const char kOutOfMemory[] = "Can't allocate memory";

// Runs one operation of a codec object: memory running out is a failure with
// its text like any other, and only the text of a failure reaches the image.
template <class Operation>
bool RunCodec(CRasterImage& image, CRasterImage& codec, Operation operation)
{
    bool ok;
    try {
        ok = operation();
    } catch (const std::bad_alloc&) {
        ok = RasterCodecAccess::Fail(codec, kOutOfMemory);
    }
    if (!ok)
        RasterCodecAccess::Fail(image, codec.GetLastError());
    return ok;
}

// Runs Codec's decoder on a codec object of its own and moves the result into
// the image; on failure only the reason (and, for multi-image formats, the
// number of images found) reaches the image.
template <class Codec, bool kTakesFrame>
bool DecodeWith(CRasterImage& image, CByteStream* file)
{
    Codec codec(RasterCodecAccess::Info(image).type);
    CRasterImageInfo& codecInfo = RasterCodecAccess::Info(codec);
    if (kTakesFrame)
        codecInfo.frame = RasterCodecAccess::Info(image).frame;
    RasterCodecAccess::WorkFor(codec, image);
    if (!RunCodec(image, codec, [&] { return codec.Decode(file); })) {
        if (kTakesFrame)
            RasterCodecAccess::Info(image).numFrames = codecInfo.numFrames;
        return false;
    }
    codecInfo.escape = image.GetEscape(); // the caller's flag stays as the caller set it
    image.Transfer(codec);
    return true;
}

// Runs Codec's encoder on a ghost of the image, which shares its pixels.
template <class Codec>
bool EncodeWith(CRasterImage& image, CByteStream* file)
{
    Codec codec(RasterCodecAccess::Info(image).type);
    RasterCodecAccess::Ghost(codec, &image);
    return RunCodec(image, codec, [&] { return codec.Encode(file); });
}

// Runs Codec's multi-image encoder on a codec object of its own.
template <class Codec>
bool EncodeManyWith(CRasterImage& image, CByteStream* file, CRasterImage** images, int count)
{
    Codec codec(RasterCodecAccess::Info(image).type);
    RasterCodecAccess::WorkFor(codec, image);
    return RunCodec(image, codec, [&] { return codec.Encode(file, images, count); });
}

// Formats without a codec here yet answer "Unsupported operation for this format".
const RasterCodecEntry kCodecs[] = {
    {RASTER_FORMAT_BMP, DecodeWith<BmpCodec, false>, EncodeWith<BmpCodec>, nullptr},
    {RASTER_FORMAT_GIF, DecodeWith<GifCodec, true>, EncodeWith<GifCodec>, EncodeManyWith<GifCodec>},
    {RASTER_FORMAT_ICO, DecodeWith<IcoCodec, true>, EncodeWith<IcoCodec>, nullptr},
    {RASTER_FORMAT_JPEG, DecodeWith<JpegCodec, false>, EncodeWith<JpegCodec>, nullptr},
    {RASTER_FORMAT_PNG, DecodeWith<PngCodec, false>, EncodeWith<PngCodec>, nullptr},
    {RASTER_FORMAT_TIFF, DecodeWith<TiffCodec, true>, EncodeWith<TiffCodec>, EncodeManyWith<TiffCodec>},
    {RASTER_FORMAT_TGA, DecodeWith<TgaCodec, false>, EncodeWith<TgaCodec>, nullptr},
    {RASTER_FORMAT_PCX, DecodeWith<PcxCodec, false>, EncodeWith<PcxCodec>, nullptr},
    {RASTER_FORMAT_WBMP, DecodeWith<WbmpCodec, false>, EncodeWith<WbmpCodec>, nullptr},
#ifdef _WIN32
    // Metafiles are played by Windows itself.
    {RASTER_FORMAT_WMF, DecodeWith<WmfCodec, false>, EncodeWith<WmfCodec>, nullptr},
#endif
};

} // namespace

const RasterCodecEntry* FindRasterCodec(DWORD type)
{
    for (const RasterCodecEntry& entry : kCodecs) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}
