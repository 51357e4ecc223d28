// TCUTGraphic: reads Dr. Halo CUT images ("cut"): 8-bit run-length rows,
// with the palette in a companion ".pal" file beside the image (loaded from
// a file, the image's name with ".pal"); without one the image is grey, and
// colours a short palette file does not hold stay grey.
//
// Failures raise Exception with "Not a valid cut file." (a zero size); data
// that could not fill every row even as runs of 127 bytes raise the stream
// read error before the bitmap is sized. Rows the data do not reach stay black.
#pragma once

#include "formats/image_readers.h"

#include <string>

class TCUTGraphic : public TReaderGraphic {
public:
    static const char* StaticClassName() { return "TCUTGraphic"; }
    const char* ClassName() const override { return "TCUTGraphic"; }

    // Notes the palette file's name, then loads as usual.
    void LoadFromFile(const std::string& FileName) override;
    void LoadFromStream(TStream& Stream) override;

    std::string PaletteFileName; // the ".pal" beside the last file loaded
};
