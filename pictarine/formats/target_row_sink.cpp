// The area-averaging target row sink.
#include "formats/target_row_sink.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include <cstring>

// Prepares the target bitmap and picks one of three modes: plain copies when the sizes agree, no
// output when a target side is 0, and averaging otherwise. FAveraging is set at the very end,
// after the share tables and the accumulator that AddRow and EmitRow index without further checks.
TTargetRowSink::TTargetRowSink(TBitmap& Target, TColor Background, int32_t SourceWidth, int32_t SourceHeight,
                               int32_t TargetWidth, int32_t TargetHeight, bool ActualSize, int Direction)
    : FTarget(Target), FSourceWidth(SourceWidth), FSourceHeight(SourceHeight), FDirection(Direction < 0 ? -1 : 1)
{
    // Replacing the target size before the check below means that ActualSize cannot fail for a box
    // larger than the image.
    if (ActualSize) {
        TargetWidth = SourceWidth;
        TargetHeight = SourceHeight;
    }
    if (SourceWidth < 0 || SourceHeight < 0 || TargetWidth < 0 || TargetHeight < 0 || TargetWidth > SourceWidth ||
        TargetHeight > SourceHeight)
        throw EInvalidGraphicOperation("Cannot fit an image of " + std::to_string(SourceWidth) + " x " +
                                       std::to_string(SourceHeight) + " pixels into " +
                                       std::to_string(TargetWidth) + " x " + std::to_string(TargetHeight));
    FTargetWidth = TargetWidth;
    FTargetHeight = TargetHeight;
    // The bitmap is emptied first, so the fill colour and the pixel format change while it holds
    // no pixels, and both are in force when the new size is set.
    FTarget.SetSize(0, 0);
    FTarget.SetFillColor(Background);
    FTarget.SetPixelFormat(pf24bit);
    FTarget.SetSize(TargetWidth, TargetHeight);
    // Rows that arrive bottom-up fill the target from its last row upwards.
    FTargetRow = FDirection > 0 ? 0 : TargetHeight - 1;

    if (TargetWidth == SourceWidth && TargetHeight == SourceHeight)
        return; // direct mode: plain row copies
    if (TargetWidth == 0 || TargetHeight == 0)
        return; // nothing can be written
    // Both directions shrink: the common weights. When only one shrinks (a
    // side kept at one pixel, or cut to the box while the other is not), the
    // weights of the shrinking direction alone, and in the other direction
    // every source pixel makes one target pixel, so the rows that arrive
    // always match the target.
    TWeightTable columns;
    TWeightTable rows;
    BuildScaleWeights(SourceWidth, SourceHeight, TargetWidth, TargetHeight, columns, rows);
    if (columns.empty() || rows.empty()) {
        columns = BuildAxisWeights(SourceWidth, TargetWidth);
        rows = BuildAxisWeights(SourceHeight, TargetHeight);
    }
    FColumns = Shares(columns, SourceWidth, TargetWidth);
    FRows = Shares(rows, SourceHeight, TargetHeight);
    // Three sums for each source pixel: rows are added up at full source width, and EmitRow
    // shrinks the columns only when a target row is complete.
    FAcc.assign(static_cast<size_t>(SourceWidth) * 3, 0);
    FAveraging = true;
}

// Turns weights into shares that also say where a target pixel ends. For 5 to 2 the weights are
// 1024, 1024, 512, 1024, 1024: the third entry closes the first target pixel and leaves 512 for
// the second, which the last entry closes.
std::vector<TTargetRowSink::Share> TTargetRowSink::Shares(const TWeightTable& Table, int32_t Source, int32_t Target)
{
    std::vector<Share> shares(static_cast<size_t>(Source));
    for (int32_t i = 0; i < Source; ++i) {
        if (Table.empty() || Source == Target) {
            shares[static_cast<size_t>(i)] = {kWeightOne, true};
        } else {
            const int32_t w = Table[static_cast<size_t>(i)];
            // A weight of 0 closes too. In 4 to 2, with 1024, 1024, 0, 1024, the third pixel gives
            // nothing to the first target pixel and all of itself to the second.
            shares[static_cast<size_t>(i)] = {static_cast<uint32_t>(w), w != kWeightOne || i == Source - 1};
        }
    }
    return shares;
}

// Steps on even when the row lies outside the target, and returns null for it, so surplus rows are
// dropped.
uint8_t* TTargetRowSink::NextTargetRow()
{
    const int32_t row = FTargetRow;
    FTargetRow += FDirection;
    if (row < 0 || row >= FTargetHeight)
        return nullptr;
    return static_cast<uint8_t*>(FTarget.ScanLine(row));
}

// SourceRow is the order of arrival, not the place in the picture, and picks the row's share; rows
// must come in sequence from 0. Shrinking 5 rows of values 10, 20, 30, 40, 50 to 2 gives (10 *
// 1024 + 20 * 1024 + 30 * 512) / 2560 = 18, then 42.
void TTargetRowSink::AddRow(const uint8_t* Bgr, int32_t SourceRow)
{
    if (SourceRow < 0 || SourceRow >= FSourceHeight)
        return;
    if (!FAveraging) {
        if (uint8_t* row = FTargetWidth > 0 ? NextTargetRow() : nullptr)
            std::memcpy(row, Bgr, static_cast<size_t>(FSourceWidth) * 3);
        return;
    }
    const Share wy = FRows[static_cast<size_t>(SourceRow)];
    const size_t n = static_cast<size_t>(FSourceWidth) * 3;
    uint64_t* acc = FAcc.data();
    for (size_t i = 0; i < n; ++i)
        acc[i] += uint64_t(wy.Weight) * Bgr[i];
    FRowSum += wy.Weight;
    if (!wy.Closes)
        return;
    // This must come before the sums are replaced, since EmitRow divides by the FRowSum of the row
    // that is ending.
    EmitRow(acc);
    // The rest of this source row starts the next target row.
    const uint32_t rest = kWeightOne - wy.Weight;
    for (size_t i = 0; i < n; ++i)
        acc[i] = uint64_t(rest) * Bgr[i];
    FRowSum = rest;
}

// Shrinks the summed row across its width, in the way AddRow shrinks the height: a closing column
// writes a pixel and its remainder opens the next one.
void TTargetRowSink::EmitRow(const uint64_t* Acc)
{
    uint8_t* row = NextTargetRow();
    if (!row)
        return;
    uint64_t s[3] = {0, 0, 0};
    uint64_t colSum = 0;
    int32_t d = 0;
    for (int32_t x = 0; x < FSourceWidth; ++x) {
        const Share wx = FColumns[static_cast<size_t>(x)];
        const uint64_t* a = Acc + static_cast<size_t>(x) * 3;
        s[0] += wx.Weight * a[0];
        s[1] += wx.Weight * a[1];
        s[2] += wx.Weight * a[2];
        colSum += wx.Weight;
        if (!wx.Closes)
            continue;
        if (d < FTargetWidth) {
            // The sums carry both column and row weights, so they are divided by the product of
            // both totals. An area of one even colour therefore keeps its exact value; other
            // results are rounded down.
            const uint64_t divisor = colSum * FRowSum;
            uint8_t* px = row + static_cast<size_t>(d) * 3;
            for (int c = 0; c < 3; ++c)
                px[c] = divisor ? static_cast<uint8_t>(s[c] / divisor) : 0;
        }
        ++d;
        const uint64_t rest = kWeightOne - wx.Weight;
        s[0] = rest * a[0];
        s[1] = rest * a[1];
        s[2] = rest * a[2];
        colSum = rest;
    }
}
