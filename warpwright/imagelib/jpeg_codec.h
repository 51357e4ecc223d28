// The JPEG codec over libjpeg: baseline and progressive files read, baseline written.
#pragma once

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT JpegCodec : public CRasterImage {
public:
    explicit JpegCodec(DWORD imagetype = RASTER_FORMAT_JPEG) : CRasterImage(imagetype) {}
    ~JpegCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);

private:
    bool DecodeRows(void* decompressor);
};
