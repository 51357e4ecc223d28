// TTargaGraphic: reads Truevision Targa files ("tga", "win", "vst", "vda",
// "icb"): colour-mapped, true-colour and grey images of 8, 15, 16, 24 or 32
// bits per pixel, uncompressed or run-length encoded, stored top-down or
// bottom-up. It can also deliver the image straight into a caller's bitmap,
// fitted and averaged (the target fields of image_readers.h).
//
// The bitmap is 8 bits with the colour map (a grey ramp for grey images),
// 15 bits (5-5-5) for 15- and 16-bit pixels, 24 or 32 bits (blue, green,
// red, alpha). A bottom-up image reports negative percentages, and its rows
// reach the target from the bottom.
//
// Failures raise Exception with "Targa: invalid image": uncompressed rows cut
// short, run-length data that could not fill the picture even as runs of 128
// pixels (both before the bitmap is sized), a pixel size or image type without
// a case (also image type 0, which holds no picture), a zero size. Run-length
// data that end early leave the remaining rows as they were.
#pragma once

#include "formats/image_readers.h"

#include <string>

class TTargaGraphic : public TReaderGraphic, public TTargetFields {
public:
    static const char* StaticClassName() { return "TTargaGraphic"; }
    const char* ClassName() const override { return "TTargaGraphic"; }

    void LoadFromStream(TStream& Stream) override;

    std::string ImageID; // the file's identification field
};
