// Box fitting and the 1/1024 area weights that every shrinking decoder uses.
#pragma once

#include <cstdint>
#include <vector>

// Fits Width x Height into MaxWidth x MaxHeight by whole percents, keeping the
// aspect ratio and never enlarging. A side that comes out 0 becomes 1 and the
// other side takes the box's side. Because the percentage is truncated the
// result may exceed the box by about one percent; callers use it unchanged.
// A box side of 0 raises EDivByZero.
void FitSizeInBox(int32_t Width, int32_t Height, int32_t MaxWidth, int32_t MaxHeight, int32_t& NewWidth,
                  int32_t& NewHeight);

// The readers' variant of FitSizeInBox: no minimum, so a side may be 0.
void ScaleToFit(int32_t Width, int32_t Height, int32_t MaxWidth, int32_t MaxHeight, int32_t& NewWidth,
                int32_t& NewHeight);

// One entry per source column (or row): the part of that pixel, in 1/1024,
// that belongs to the target pixel being built; the rest belongs to the next.
using TWeightTable = std::vector<int32_t>;

constexpr int32_t kWeightOne = 1024;

// Fills both tables when both directions shrink (ratio above 1); otherwise
// leaves both untouched. A target side of 0 raises EZeroDivide.
void BuildScaleWeights(int32_t SourceWidth, int32_t SourceHeight, int32_t TargetWidth, int32_t TargetHeight,
                       TWeightTable& ColumnWeights, TWeightTable& RowWeights);

// The table of one direction, built by the same rule; empty unless Source
// shrinks to Target.
TWeightTable BuildAxisWeights(int32_t Source, int32_t Target);

// The area resampler's table of one direction: the same rule for any pair of
// sizes, except that equal sizes give 1023 everywhere, so that every source
// pixel closes a target pixel. A Target of 0 or less raises EZeroDivide.
TWeightTable ResampleAxisWeights(int32_t Source, int32_t Target);
