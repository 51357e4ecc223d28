// What the read-only image readers share: the reader base (a bitmap that only
// loads, with the row-progress rule), the fields that deliver the image into
// a caller's fitted bitmap, the sample converters (sample_converters.h), and
// the registration of the readers with the picture-format registry.
//
// A caller loads a reader like this (TTIFFGraphic stands for any of them):
//
//     TTIFFGraphic reader;
//     reader.TargetBitmap = &view;           // optional: fitted delivery
//     reader.MaxWidth = 800; reader.MaxHeight = 600;
//     reader.SourceWidth = &w; reader.SourceHeight = &h;
//     reader.OnProgress = [](TObject*, int32_t percent, const TRect&) { return true; };
//     reader.LoadFromFile("photo.tif");     // raises with the reader's text
#pragma once

#include "formats/reader_progress.h"
#include "formats/sample_converters.h"
#include "formats/target_row_sink.h"

#include "forms/bitmap.h"
#include "forms/colors.h"

#include <cstdint>
#include <memory>
#include <vector>

using TCardinalArray = std::vector<uint32_t>;

// The base of every reader: a bitmap whose load-from-stream decodes a file.
class TReaderGraphic : public TBitmap {
public:
    // Saving and drawing stay with TBitmap.
    int32_t LastPercent = 0; // percentage last reported (0 at each load's start)
    int32_t LastRow = 0;     // row last reported
    bool Aborted = false;    // OnProgress answered false

protected:
    TReaderGraphic() = default;
    // Starts a load: empties the bitmap and clears the progress fields.
    void BeginLoad();
    // The progress rule: OnProgress is called only when Percent differs from
    // LastPercent, with R = (0, LastRow, Width, Bottom). Returns false (and
    // sets Aborted) when the answer was false; then the load must end.
    // NextLastRow becomes LastRow when the answer is true.
    bool ReportProgress(int32_t Percent, int32_t Bottom, int32_t NextLastRow);

public:
    TReaderProgressEvent OnProgress; // declared last; absent by default
};

// The fields of the readers that can deliver into a caller's bitmap (TIFF,
// Targa, PCX, Photoshop).
struct TTargetFields {
    TBitmap* TargetBitmap = nullptr; // the caller's; fitted and averaged when set
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    bool ActualSize = false;           // the target takes the image's own size
    int32_t* SourceWidth = nullptr;    // receives the image size (with a target)
    int32_t* SourceHeight = nullptr;
    TColor BackgroundColor = clWhite;  // fills the target first

    // With a TargetBitmap: reports the size to the caller and sets up the
    // sink on the fitted size (or the image's own size with ActualSize).
    // Returns none without a target. A box side of 0 raises EDivByZero.
    std::unique_ptr<TTargetRowSink> SetupTarget(int32_t Width, int32_t Height, int Direction) const;
};

// Refuses (EInvalidGraphic) an image whose 24-bit form would exceed the
// bitmap size limit: the browser takes every image in 24 bits, and a small
// hostile file must not make a reader work through gigapixels of nothing.
void CheckImageSize(int32_t Width, int32_t Height);

// ---- registration with the picture-format registry. The program's start
// registers, after the JPEG unit and before the GIF picture class, and its
// end unregisters.
struct TReaderRegistration {
    const char* Extension;
    const char* Description;
    TGraphicClass Class;
};
// The registrations, in order (28 rows).
std::vector<TReaderRegistration> ReaderRegistrations();
void RegisterReaderFormats();
void UnregisterReaderFormats();
