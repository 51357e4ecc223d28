// The BMP codec: Windows and OS/2 bitmaps, uncompressed, run-length and bit-field.
#pragma once

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT BmpCodec : public CRasterImage {
public:
    explicit BmpCodec(DWORD imagetype = RASTER_FORMAT_BMP) : CRasterImage(imagetype) {}
    ~BmpCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);

    // True when the data starts with a BMP file header ("BM"); allocates nothing.
    static bool Probe(const BYTE* data, size_t size);

protected:
    // Reads a 40-byte (or longer) or an old 12-byte bitmap header into
    // pbmi; extraBytes receives the header bytes beyond the first 40.
    bool DibInfo(CByteStream* file, BITMAPINFOHEADER* pbmi);

private:
    bool ReadRle(CByteStream* file, bool fourBit);
    bool oldHeader = false;
    DWORD masks[3] = {0, 0, 0};
    bool haveMasks = false;
};
