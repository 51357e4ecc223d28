// TTIFFGraphic: reads the first image of a TIFF file ("tif", "tiff") into a
// bitmap through libtiff, and can deliver it straight into a caller's bitmap,
// fitted and averaged (the target fields of image_readers.h).
//
// The bitmap takes the form that suits the samples: 1, 4 or 8 bits with a
// grey or colour-map palette for one sample per pixel (16-bit grey samples
// keep their high byte; 16-bit indices look up the whole colour map into 24
// bits), 24 bits for RGB, CMYK and CIE L*a*b*, 32 bits (blue, green, red,
// alpha) for RGB with extra samples. Other kinds that libtiff can render
// (YCbCr, 2-bit grey, LogLuv, separate planes, ...) come as 24 bits. Rows are
// taken in the order they are stored whatever the orientation tag says, and
// colour as stored whatever an alpha sample says.
//
// Failures raise Exception with "Invalid TIFF file." (a bad header or
// directory, a zero size, a kind that cannot be shown, damaged data, strips or
// tiles whose bytes could not fill them at their compression's densest), "TIFF:
// Unknown compression scheme" and "TIF LZW: invalid opcode." (damaged LZW
// data); a file shorter than the 8-byte header raises the stream read error.
// Data cut short by the end of the file leave their rows as they were.
// libtiff's own messages never reach the user.
#pragma once

#include "formats/image_readers.h"

#include <cstdint>

class TTIFFGraphic : public TReaderGraphic, public TTargetFields {
public:
    TTIFFGraphic(); // a 24-bit bitmap
    static const char* StaticClassName() { return "TTIFFGraphic"; }
    const char* ClassName() const override { return "TTIFFGraphic"; }

    void LoadFromStream(TStream& Stream) override;

    // The 8-byte file header as stored.
    struct THeader {
        uint16_t ByteOrder = 0;
        uint16_t Version = 0;
        uint32_t FirstIFDOffset = 0;
    };
    THeader Header;
    // Where the TIFF file begins in the stream; file offsets count from here.
    int64_t BasePosition = 0;
    // A palette image's colour map: all red values, then green, then blue.
    uint16_t ColorMap[768] = {};
};
