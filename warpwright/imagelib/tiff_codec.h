// The TIFF codec over libtiff: one page of a file read, one or several pages written.
#pragma once

#include "raster_image.h"

class IMAGELIB_EXPORT TiffCodec : public CRasterImage {
public:
    explicit TiffCodec(DWORD imagetype = RASTER_FORMAT_TIFF) : CRasterImage(imagetype) {}
    ~TiffCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);
    bool Encode(CByteStream* file, CRasterImage** images, int count);

protected:
    // Writes this image as the current directory of the open file; page and
    // pagecount count from 1, and a multipage file numbers its pages.
    bool EncodeBody(void* tiff, bool multipage, int page, int pagecount);

private:
    bool DecodePage(void* tiff);
    bool ReadRgba(void* tiff, long orientation);
    bool ReadIndexed(void* tiff, long bitsPerSample, long samples, long photometric, DWORD rowsPerStrip);
    bool Orient(long orientation);
};
