// TAutodeskGraphic: reads old-style Autodesk Animator images ("pic", "cel"):
// a 32-byte header, a palette of 256 six-bit colours and 8-bit pixels, top
// row first, into an 8-bit bitmap.
//
// Failures raise Exception with "Cannot load image. Only old style Autodesk
// images are supported." (another file identifier, or a zero size); data
// shorter than announced raise the stream read error.
#pragma once

#include "formats/image_readers.h"

class TAutodeskGraphic : public TReaderGraphic {
public:
    static const char* StaticClassName() { return "TAutodeskGraphic"; }
    const char* ClassName() const override { return "TAutodeskGraphic"; }

    void LoadFromStream(TStream& Stream) override;
};
