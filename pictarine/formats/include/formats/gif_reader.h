// TGifGraphic: reads the first image of a GIF file into an 8-bit bitmap with
// the file's colour table (the local one when the image has it). It is
// registered for "gif", but the GIF module's picture class is what the
// program opens GIF files with; this reader is reached by direct creation.
// Transparency, further frames and the extensions are not used.
//
// Failures raise Exception with "Not a valid GIF file." (no "GIF" signature,
// no image before the trailer, image data that LZW could not expand to the
// image's size) and "GIF LZW: invalid opcode." (damaged image data or a
// minimum code size outside 1 to 11); data shorter than the file announces
// raise the stream read error.
#pragma once

#include "formats/image_readers.h"

class TGifGraphic : public TReaderGraphic {
public:
    static const char* StaticClassName() { return "TGifGraphic"; }
    const char* ClassName() const override { return "TGifGraphic"; }

    void LoadFromStream(TStream& Stream) override;
};
