// The PNG codec over libpng: every colour type and depth read, palette, RGB
// and RGBA written.
#pragma once

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT PngCodec : public CRasterImage {
public:
    explicit PngCodec(DWORD imagetype = RASTER_FORMAT_PNG) : CRasterImage(imagetype) {}
    ~PngCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);

private:
    bool DecodeBody(void* png, void* pngInfo, BYTE** rows, BYTE** buffer);
    void EncodeBody(void* png, void* pngInfo, BYTE** rowBuffer);
};
