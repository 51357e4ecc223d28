// The PCX codec: PCX images: planes of 1 to 8 bits, run-length coded.
#pragma once

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT PcxCodec : public CRasterImage {
public:
    explicit PcxCodec(DWORD imagetype = RASTER_FORMAT_PCX) : CRasterImage(imagetype) {}
    ~PcxCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);

private:
};
