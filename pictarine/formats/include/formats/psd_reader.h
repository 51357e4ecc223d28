// TPSDGraphic: reads the merged image of a Photoshop file ("psd", "pdd"):
// bitmap, grey, indexed, duotone, RGB, CMYK and CIE L*a*b* images of 8 or
// 16 bits per channel (1 bit for bitmap images), raw or PackBits-compressed.
// Layers, masks and image resources are skipped. It can also deliver the
// image straight into a caller's bitmap, fitted and averaged.
//
// The bitmap is 1 bit (white, then black) for bitmap images, 8 bits with a
// grey ramp or the colour table for grey, duotone (its first channel) and
// indexed ones, 24 bits for the rest; alpha and spot channels are not used.
// 16-bit samples keep their high byte.
//
// Failures raise Exception with "Not a valid psd file.": a wrong signature,
// and files this reader cannot show (multichannel and other modes, depths or
// compressions without a case, fewer channels than the mode needs). Data
// shorter than announced raise the stream read error.
#pragma once

#include "formats/image_readers.h"

class TPSDGraphic : public TReaderGraphic, public TTargetFields {
public:
    static const char* StaticClassName() { return "TPSDGraphic"; }
    const char* ClassName() const override { return "TPSDGraphic"; }

    void LoadFromStream(TStream& Stream) override;

    // An indexed image's colour table: 256 red values, then green, then blue.
    uint8_t ColorTable[768] = {};
};
