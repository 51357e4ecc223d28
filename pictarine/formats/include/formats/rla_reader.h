// TRLAGraphic: reads SGI Wavefront RLA images ("rla", "rpf"): run-length
// encoded red, green and blue channels, with the matte as alpha when the file
// has one. The bitmap is 24 bits, or 32 bits (blue, green, red, alpha) with a
// matte; rows are bottom-up when the active window's bottom lies below its
// top (the usual case).
//
// Failures raise Exception with "RLA: image must be RGB(A)." (a channel count
// other than 3 or 4, or an empty active window); data shorter than announced
// raise the stream read error.
#pragma once

#include "formats/image_readers.h"

class TRLAGraphic : public TReaderGraphic {
public:
    static const char* StaticClassName() { return "TRLAGraphic"; }
    const char* ClassName() const override { return "TRLAGraphic"; }

    void LoadFromStream(TStream& Stream) override;
};
