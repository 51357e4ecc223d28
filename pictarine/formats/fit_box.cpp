// Box fitting by integer percents and the area weights of the downscale.
#include "formats/fit_box.h"

#include "forms/exceptions.h"

namespace {

// Steps shared by FitSizeInBox and ScaleToFit. Products are formed in 64 bits
// so that sides above 21 million pixels do not overflow; every result is at
// most the input side, so it fits back into 32 bits.
bool FitByPercent(int32_t Width, int32_t Height, int32_t MaxWidth, int32_t MaxHeight, int32_t& NewWidth,
                  int32_t& NewHeight)
{
    if (Width <= MaxWidth && Height <= MaxHeight) {
        NewWidth = Width;
        NewHeight = Height;
        return false;
    }
    if (MaxWidth == 0 || MaxHeight == 0)
        throw EDivByZero();
    const int64_t pw = int64_t(Width) * 100 / MaxWidth;
    const int64_t ph = int64_t(Height) * 100 / MaxHeight;
    const int64_t p = ph >= pw ? ph : pw;
    if (p == 0)
        throw EDivByZero(); // only with a negative box side
    NewWidth = static_cast<int32_t>(int64_t(Width) * 100 / p);
    NewHeight = static_cast<int32_t>(int64_t(Height) * 100 / p);
    return true;
}

} // namespace

void FitSizeInBox(int32_t Width, int32_t Height, int32_t MaxWidth, int32_t MaxHeight, int32_t& NewWidth,
                  int32_t& NewHeight)
{
    if (!FitByPercent(Width, Height, MaxWidth, MaxHeight, NewWidth, NewHeight))
        return;
    if (NewWidth == 0) {
        NewWidth = 1;
        NewHeight = MaxHeight;
    }
    if (NewHeight == 0) {
        NewHeight = 1;
        NewWidth = MaxWidth;
    }
}

void ScaleToFit(int32_t Width, int32_t Height, int32_t MaxWidth, int32_t MaxHeight, int32_t& NewWidth,
                int32_t& NewHeight)
{
    FitByPercent(Width, Height, MaxWidth, MaxHeight, NewWidth, NewHeight);
}

namespace {

// Extended precision: with plain doubles some ratios put a boundary on the
// other side of a pixel edge and the pixel values move by one.
void FillAxis(int32_t Source, long double Ratio, TWeightTable& Table)
{
    Table.assign(static_cast<size_t>(Source), 0);
    int64_t k = 0;
    for (int32_t i = 0; i < Source; ++i) {
        const long double t = static_cast<long double>(k + 1) * Ratio;
        if (static_cast<long double>(i) + 1 <= t) {
            Table[static_cast<size_t>(i)] = kWeightOne;
        } else if (static_cast<long double>(i) <= t) {
            Table[static_cast<size_t>(i)] = static_cast<int32_t>((t - static_cast<long double>(i)) * kWeightOne);
            ++k;
        }
    }
}

} // namespace

void BuildScaleWeights(int32_t SourceWidth, int32_t SourceHeight, int32_t TargetWidth, int32_t TargetHeight,
                       TWeightTable& ColumnWeights, TWeightTable& RowWeights)
{
    if (TargetWidth == 0 || TargetHeight == 0)
        throw EZeroDivide();
    const long double rx = static_cast<long double>(SourceWidth) / TargetWidth;
    const long double ry = static_cast<long double>(SourceHeight) / TargetHeight;
    if (rx <= 1.0L || ry <= 1.0L)
        return;
    FillAxis(SourceWidth, rx, ColumnWeights);
    FillAxis(SourceHeight, ry, RowWeights);
}

TWeightTable BuildAxisWeights(int32_t Source, int32_t Target)
{
    TWeightTable table;
    if (Target <= 0)
        throw EZeroDivide();
    const long double ratio = static_cast<long double>(Source) / Target;
    if (ratio > 1.0L)
        FillAxis(Source, ratio, table);
    return table;
}

TWeightTable ResampleAxisWeights(int32_t Source, int32_t Target)
{
    if (Target <= 0)
        throw EZeroDivide();
    TWeightTable table;
    if (Source == Target)
        table.assign(static_cast<size_t>(Source), kWeightOne - 1);
    else
        FillAxis(Source, static_cast<long double>(Source) / Target, table);
    return table;
}
