// TSGIGraphic: reads SGI images ("sgi", "bw", "rgb", "rgba"), verbatim or
// run-length encoded, of one to four channels of one or two bytes (two-byte
// samples keep their high byte). Rows are stored bottom row first.
//
// The bitmap is 24 bits for three channels, 32 bits (blue, green, red,
// alpha) for four, and 8 bits with a grey ramp of the first channel for the
// others.
//
// Failures raise Exception with "Not a valid sgi, bw or rgb(a) image." (a
// wrong magic number, a storage kind or sample size without a case, a zero
// size); data shorter than announced raise the stream read error.
#pragma once

#include "formats/graphic_compression.h"
#include "formats/image_readers.h"

#include <memory>

class TSGIGraphic : public TReaderGraphic {
public:
    static const char* StaticClassName() { return "TSGIGraphic"; }
    const char* ClassName() const override { return "TSGIGraphic"; }

    void LoadFromStream(TStream& Stream) override;

private:
    // Channel Channel of file row Row into Dest (Width bytes).
    void ReadChannelRow(int32_t Row, int Channel, uint8_t* Dest);

    int64_t FStartPosition = 0;    // where the file begins in the stream
    TCardinalArray FRowStarts;     // run-length files: offset of every channel row
    TCardinalArray FRowSizes;      // and its compressed size
    std::vector<uint8_t> FBuffer;  // one compressed row
    TStream* FStream = nullptr;
    std::unique_ptr<TSGIRLE> FDecoder; // none for verbatim files
    uint8_t FBytesPerChannel = 1;
    int32_t FWidth = 0, FHeight = 0;
};
