// The ICO codec: Windows icons, one image of a directory read, one written.
#pragma once

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT IcoCodec : public CRasterImage {
public:
    explicit IcoCodec(DWORD imagetype = RASTER_FORMAT_ICO) : CRasterImage(imagetype) {}
    ~IcoCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);

    // True when the data starts with an icon header; allocates nothing.
    static bool Probe(const BYTE* data, size_t size);

private:
};
