// Row access and the input snapshot shared by the effect routines.
#include "effects_internal.h"

#include <cstring>

namespace effects_detail {

std::vector<uint8_t*> Rows24(TBitmap& Bitmap)
{
    std::vector<uint8_t*> rows;
    if (Bitmap.Empty())
        return rows;
    if (Bitmap.PixelFormat() != pf24bit)
        Bitmap.SetPixelFormat(pf24bit);
    rows.resize(static_cast<size_t>(Bitmap.Height()));
    for (int32_t y = 0; y < Bitmap.Height(); ++y)
        rows[y] = static_cast<uint8_t*>(Bitmap.ScanLine(y));
    return rows;
}

Snapshot::Snapshot(const TBitmap& Source)
{
    const int32_t height = Source.Height();
    const size_t rowBytes = static_cast<size_t>(Source.Width()) * 3;
    Bytes.resize(rowBytes * height);
    Rows.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* to = Bytes.data() + rowBytes * y;
        std::memcpy(to, Source.ScanLine(y), rowBytes);
        Rows[y] = to;
    }
}

} // namespace effects_detail
