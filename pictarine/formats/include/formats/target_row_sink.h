// TTargetRowSink: shrinks decoded rows, as they arrive, into a caller's 24-bit
// bitmap by the exact area average of the 1/1024 weights (fit_box.h).
//
//     TTargetRowSink sink(target, clWhite, 4000, 3000, 800, 600, false, +1);
//     for (int32_t y = 0; y < 3000; ++y)
//         sink.AddRow(decodedBgrRow(y), y);   // the last row emits the last target row
#pragma once

#include "formats/fit_box.h"

#include "forms/colors.h"

#include <cstdint>
#include <vector>

class TBitmap;

class TTargetRowSink {
public:
    // Empties Target, makes it 24 bits per pixel and sizes it to the target
    // size (the source size when ActualSize is set) filled with Background.
    // Direction +1 takes the rows top-down; -1 takes them bottom-up, from
    // the last target row. A target side larger than the source's or
    // negative sizes raise EInvalidGraphicOperation.
    TTargetRowSink(TBitmap& Target, TColor Background, int32_t SourceWidth, int32_t SourceHeight,
                   int32_t TargetWidth, int32_t TargetHeight, bool ActualSize, int Direction);

    // One decoded row of SourceWidth blue, green, red pixels, with its 0-based
    // index in the source in decoding order. Rows past the target are dropped.
    void AddRow(const uint8_t* Bgr, int32_t SourceRow);

    bool Averaging() const { return FAveraging; }
    int32_t TargetWidth() const { return FTargetWidth; }
    int32_t TargetHeight() const { return FTargetHeight; }

private:
    // One source pixel's share of the target pixel being built, and whether
    // that target pixel is complete after it.
    struct Share {
        uint32_t Weight;
        bool Closes;
    };
    static std::vector<Share> Shares(const TWeightTable& Table, int32_t Source, int32_t Target);
    void EmitRow(const uint64_t* Acc);
    uint8_t* NextTargetRow();

    TBitmap& FTarget; // the caller's
    int32_t FSourceWidth;
    int32_t FSourceHeight;
    int32_t FTargetWidth;
    int32_t FTargetHeight;
    int FDirection;
    int32_t FTargetRow;
    bool FAveraging = false;
    std::vector<Share> FColumns;
    std::vector<Share> FRows;
    // Blue, green and red sums per source column, interleaved. 64 bits wide so
    // that a target row may gather any number of source rows.
    std::vector<uint64_t> FAcc;
    uint64_t FRowSum = 0;
};
