// The GIF codec: GIF87a and GIF89a read one frame at a time (or composed on a
// canvas), GIF89a written, with a run-length coder that makes valid LZW data.
#pragma once

#include "imagelib/raster_image.h"

class StreamReader;
class GifBitWriter;

class IMAGELIB_EXPORT GifCodec : public CRasterImage {
public:
    explicit GifCodec(DWORD imagetype = RASTER_FORMAT_GIF) : CRasterImage(imagetype) {}
    ~GifCodec() override {}

    bool Decode(CByteStream* file);
    bool Encode(CByteStream* file);
    // An animation of count images; each image after the first whose palette
    // differs from the first one's carries its own table.
    bool Encode(CByteStream* file, CRasterImage** images, int count);

    long GetLoopCount() const { return loopCount; }
    const char* GetComment() const { return comment; }

protected:
    // Decodes one image block's code stream into the rows of image.
    bool DecodeFrameData(StreamReader& in, CRasterImage& image, bool interlaced);
    void WriteScreen(GifBitWriter& out, const CRasterImage& image, DWORD width, DWORD height, bool globalTable);
    void WriteControl(GifBitWriter& out, const CRasterImage& image, long disposal);
    void WriteImage(GifBitWriter& out, const CRasterImage& image, long left, long top, bool localTable);
    bool EncodeTiled(CByteStream* file);

    char comment[256] = {0};
    long loopCount = 0;
    long disposal = 0;
};
