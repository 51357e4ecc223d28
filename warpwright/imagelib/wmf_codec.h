// The metafile codec (Windows only): Windows metafiles, placeable or bare, and
// enhanced metafiles, played into a bitmap of the screen's depth. It cannot save.
#pragma once

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT WmfCodec : public CRasterImage {
public:
    explicit WmfCodec(DWORD imagetype = RASTER_FORMAT_WMF) : CRasterImage(imagetype) {}
    ~WmfCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);

    // Sides beyond this are scaled down, keeping the proportions.
    static const long kMaxSide = 4000;

private:
};
