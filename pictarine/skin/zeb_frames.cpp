// Frames, pieces and quarter turns of skin bitmaps, pixel by pixel in the
// bitmap's own format.
#include "skin/zeb_frames.h"

#include <algorithm>

namespace {

// One pixel of a row as a number as wide as the format's pixels: an index
// for 1-, 4- and 8-bit rows (leftmost pixel in the high bits), the bytes
// of the pixel otherwise.
uint32_t PixelAt(const uint8_t* Row, int Bits, int32_t X)
{
    switch (Bits) {
    case 1: return (Row[X >> 3] >> (7 - (X & 7))) & 1u;
    case 4: return (X & 1) ? Row[X >> 1] & 0x0Fu : Row[X >> 1] >> 4;
    default: {
        const int bytes = Bits / 8;
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint32_t(Row[X * bytes + i]) << (8 * i);
        return v;
    }
    }
}

void SetPixelAt(uint8_t* Row, int Bits, int32_t X, uint32_t V)
{
    switch (Bits) {
    case 1: {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (X & 7));
        Row[X >> 3] = static_cast<uint8_t>((Row[X >> 3] & ~bit) | ((V & 1) ? bit : 0));
        break;
    }
    case 4:
        if (X & 1)
            Row[X >> 1] = static_cast<uint8_t>((Row[X >> 1] & 0xF0) | (V & 0x0F));
        else
            Row[X >> 1] = static_cast<uint8_t>((Row[X >> 1] & 0x0F) | ((V & 0x0F) << 4));
        break;
    default: {
        const int bytes = Bits / 8;
        for (int i = 0; i < bytes; ++i)
            Row[X * bytes + i] = static_cast<uint8_t>(V >> (8 * i));
        break;
    }
    }
}

// Dest becomes a Width x Height bitmap like Source (format, colour table,
// transparency); Map gives for each pixel of Dest the pixel of Source it
// takes.
template <class TMap>
void Remap(const TBitmap& Source, TBitmap& Dest, int32_t Width, int32_t Height, TMap Map)
{
    TBitmap copy;
    const TBitmap* src = &Source;
    if (&Source == &Dest) {
        copy.Assign(&Source);
        src = &copy;
    } else {
        Dest.Assign(&Source);
    }
    Dest.SetSize(Width, Height);
    if (Dest.Empty())
        return;
    const int bits = TBitmap::BitsPerPixel(src->PixelFormat());
    for (int32_t y = 0; y < Height; ++y) {
        auto* row = static_cast<uint8_t*>(Dest.ScanLine(y));
        for (int32_t x = 0; x < Width; ++x) {
            TPoint from = Map(x, y);
            SetPixelAt(row, bits, x, PixelAt(static_cast<const uint8_t*>(src->ScanLine(from.Y)), bits, from.X));
        }
    }
}

} // namespace

void ExtractFrame(const TBitmap& Source, TBitmap& Dest, int Count, int Index)
{
    if (Count < 1) {
        if (&Source != &Dest)
            Dest.Assign(&Source);
        return;
    }
    Index = std::clamp(Index, 1, Count);
    const int32_t width = Source.Width() / Count;
    CopyBitmapRect(Source, Bounds(width * (Index - 1), 0, width, Source.Height()), Dest);
}

void CopyBitmapRect(const TBitmap& Source, const TRect& R, TBitmap& Dest)
{
    const int32_t left = std::clamp(R.Left, 0, Source.Width());
    const int32_t top = std::clamp(R.Top, 0, Source.Height());
    const int32_t right = std::clamp(R.Right, left, Source.Width());
    const int32_t bottom = std::clamp(R.Bottom, top, Source.Height());
    Remap(Source, Dest, right - left, bottom - top,
          [&](int32_t x, int32_t y) { return Point(left + x, top + y); });
}

void RotateBitmapLeft(TBitmap& Bitmap)
{
    // Dest (x', y') = (y, W-1-x) takes Source (W-1-y', x').
    const int32_t w = Bitmap.Width();
    Remap(Bitmap, Bitmap, Bitmap.Height(), w, [&](int32_t x, int32_t y) { return Point(w - 1 - y, x); });
}

void RotateBitmapRight(TBitmap& Bitmap)
{
    // Dest (x', y') = (H-1-y, x) takes Source (y', H-1-x').
    const int32_t h = Bitmap.Height();
    Remap(Bitmap, Bitmap, h, Bitmap.Width(), [&](int32_t x, int32_t y) { return Point(y, h - 1 - x); });
}

TColor BitmapPixel(const TBitmap& Bitmap, int32_t X, int32_t Y)
{
    if (X < 0 || Y < 0 || X >= Bitmap.Width() || Y >= Bitmap.Height())
        return clNone;
    TBitmap one;
    CopyBitmapRect(Bitmap, Bounds(X, Y, 1, 1), one);
    one.SetPixelFormat(pf24bit);
    const auto* bgr = static_cast<const uint8_t*>(one.ScanLine(0));
    return TColor(bgr[2]) | TColor(bgr[1]) << 8 | TColor(bgr[0]) << 16;
}
