// TPCDGraphic: reads a Kodak Photo CD image pack ("pcd") at one of its three
// base resolutions (0: 192 x 128, 1: 384 x 256, 2: 768 x 512, the default),
// converted from the Photo YCC colour space into a 24-bit bitmap and turned
// upright by the stored orientation: 0 as stored, 1 turned a quarter to the
// left (the bitmap is upright, Rows x Columns), 2 turned half round, 3
// turned a quarter to the right.
//
// Failures raise Exception with "PCD: wrong image format." (no "PCD_IPI"
// mark) and "PCD: image size currently not supported" (another
// Resolution); a pack shorter than its image raises the stream read error.
#pragma once

#include "formats/image_readers.h"

class TPCDGraphic : public TReaderGraphic {
public:
    TPCDGraphic() { SetPixelFormat(pf24bit); }
    static const char* StaticClassName() { return "TPCDGraphic"; }
    const char* ClassName() const override { return "TPCDGraphic"; }

    void LoadFromStream(TStream& Stream) override;

    int64_t StartPosition = 0; // where the pack begins in the stream
    uint8_t Resolution = 2;    // set before loading
};
