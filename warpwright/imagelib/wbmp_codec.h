// The WBMP codec: Wireless bitmaps: type 0, one bit per pixel.
#pragma once

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT WbmpCodec : public CRasterImage {
public:
    explicit WbmpCodec(DWORD imagetype = RASTER_FORMAT_WBMP) : CRasterImage(imagetype) {}
    ~WbmpCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);

private:
};
