// The TGA codec: Targa images: colour-mapped, true-colour and grey, plain and run-length.
#pragma once

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT TgaCodec : public CRasterImage {
public:
    explicit TgaCodec(DWORD imagetype = RASTER_FORMAT_TGA) : CRasterImage(imagetype) {}
    ~TgaCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);

private:
};
