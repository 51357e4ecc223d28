// TPPMGraphic: reads portable bitmaps, graymaps and pixmaps ("pbm", "pgm",
// "ppm"), in text (P1 to P3) and raw (P4 to P6) form, through a 4096-byte
// buffer. Comments may stand between any header numbers, and the header may
// be written on one line or several.
//
// The bitmap is 1 bit (white, then black) for bitmaps, 8 bits with a grey
// ramp for graymaps and 24 bits for pixmaps. Samples of a maximum value up
// to 255 are stored as they are (a maximum of 15 gives very dark greys);
// larger maximum values (two bytes per raw sample) are scaled to 0..255.
//
// Failures raise Exception with "Not a valid ppm file." (no "P", a type
// other than 1 to 6, header numbers out of range or a zero size) and "PPM:
// Stream read error." (the data end early; raised before the bitmap is sized
// when they are too short for the pixels the header announces).
#pragma once

#include "formats/image_readers.h"

class TPPMGraphic : public TReaderGraphic {
public:
    static const char* StaticClassName() { return "TPPMGraphic"; }
    const char* ClassName() const override { return "TPPMGraphic"; }

    void LoadFromStream(TStream& Stream) override;

private:
    char NextChar();
    // Skips to the next decimal number (dropping comments) and reads it; the
    // character after it is consumed.
    uint32_t ReadNumber();
    // The next '0' or '1' of a text bitmap, which needs no separators.
    int ReadBit();

    TStream* FStream = nullptr;
    char FBuffer[4096] = {};
    int FBufferIndex = 4096; // 4096: empty
    int FBufferSize = 4096;
};
