// TPCXGraphic: reads ZSoft PCX files and Word 5.x screen captures ("pcx",
// "pcc", "scr"): 1 bit per pixel in one plane (black and white) or in two to
// four planes (16 colours), 4 bits in one plane, 8 bits in one plane (with
// the 256-colour palette at the end of the file, or grey), and 8 bits in
// three planes (24-bit colour); run-length encoded or not. It can also
// deliver the image straight into a caller's bitmap, fitted and averaged.
//
// The stream must hold the PCX file alone from position 0, as a file stream
// does: the 256-colour palette is found 769 bytes before its end, behind its
// marker byte 12 and after the end of the pixel data (a file cut short whose
// pixel data hold that byte there is shown in grey).
//
// Failures raise Exception with "Not a PCX or SCR file." (a wrong first byte,
// a size or line length that cannot hold the image) and "PCX: wrong pixel
// format" (a bit depth and plane count without a case); pixel data that
// could not fill the lines even as runs of 63 bytes (or, uncompressed, as
// they are) raise the stream read error before the bitmap is sized. Run-length
// data that end early leave their rows black (the line they end inside too,
// when it has several planes).
#pragma once

#include "formats/image_readers.h"

class TPCXGraphic : public TReaderGraphic, public TTargetFields {
public:
    static const char* StaticClassName() { return "TPCXGraphic"; }
    const char* ClassName() const override { return "TPCXGraphic"; }

    void LoadFromStream(TStream& Stream) override;
};

// The system's standard 16 colours, in the order of the Windows palette.
extern const RGBQUAD StandardColors16[16];

// Sounds the system's default beep (nothing where there is no Windows).
void ReaderBeep();
