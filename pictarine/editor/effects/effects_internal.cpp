// Row access and the input snapshot shared by the effect routines.
#include "effects_internal.h"

#include <cstring>

namespace effects_detail {

std::vector<uint8_t*> Rows24(TBitmap& Bitmap)
{
    std::vector<uint8_t*> rows;
    if (Bitmap.Empty())
        return rows;
    // Converting comes before any row address is taken, because the kernels step three bytes per
    // pixel along these rows.
    if (Bitmap.PixelFormat() != pf24bit)
        Bitmap.SetPixelFormat(pf24bit);
    rows.resize(static_cast<size_t>(Bitmap.Height()));
    for (int32_t y = 0; y < Bitmap.Height(); ++y)
        rows[y] = static_cast<uint8_t*>(Bitmap.ScanLine(y));
    return rows;
}

// Nothing is converted here, so callers run Rows24 on the source first. Rows points into Copy's
// pixels and is usable only while Copy lives unchanged.
Snapshot::Snapshot(const TBitmap& Source)
{
    Copy.Assign(&Source);
    const int32_t height = Copy.Height();
    Rows.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        Rows[y] = static_cast<const uint8_t*>(Copy.ScanLine(y));
    Stride = Copy.StrideBytes();
}

} // namespace effects_detail
