// The blend walks the rows of the three bitmaps directly, over the rectangle
// clipped once before the loops.
#include "wallpaper/blend_bitmap.h"

#include "effects/clamp.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include <algorithm>

// Mixes one picture into another in place, byte by byte, with integer weights that add up to 100
// or 255. Formats and mask size are checked before the first write, so a throw leaves Dest as it
// was. The clipped rectangle is kept in Source's coordinates, which also index the mask; adding X
// and Y gives the place in Dest. Each row then takes one of three loops: a plain percentage, a
// weight per channel, or one weight per pixel.
void BlendBitmap(TBitmap& Dest, const TBitmap& Source, const TBitmap* Mask, int32_t X, int32_t Y, int32_t Level,
                 bool ColorMask)
{
    if (Dest.PixelFormat() != pf24bit || Source.PixelFormat() != pf24bit ||
        (Mask && Mask->PixelFormat() != pf24bit))
        throw EInvalidGraphicOperation("Blending needs 24-bit bitmaps");
    if (Mask && (Mask->Width() < Source.Width() || Mask->Height() < Source.Height()))
        throw EInvalidGraphicOperation("The blend mask is smaller than the picture it masks");
    Level = ClampRange(Level, 0, 100);

    // The part of Source that lands inside Dest, in Source's coordinates.
    const auto left = static_cast<int32_t>(std::clamp<int64_t>(-int64_t(X), 0, Source.Width()));
    const auto top = static_cast<int32_t>(std::clamp<int64_t>(-int64_t(Y), 0, Source.Height()));
    // With Dest 100 wide, Source 50 wide and X = 80, left is 0 and right is 20; with X = -10 they
    // are 10 and 50. The 64-bit differences cannot overflow, however far out X lies.
    const auto right = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Dest.Width()) - X, 0, Source.Width()));
    const auto bottom = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Dest.Height()) - Y, 0, Source.Height()));
    if (left >= right || top >= bottom)
        return;

    for (int32_t sy = top; sy < bottom; ++sy) {
        const auto* s = static_cast<const uint8_t*>(Source.ScanLine(sy)) + 3 * left;
        auto* d = static_cast<uint8_t*>(Dest.ScanLine(sy + Y)) + 3 * (left + X);
        const int32_t bytes = 3 * (right - left);
        if (!Mask) {
            for (int32_t i = 0; i < bytes; ++i)
                d[i] = ClampByte((s[i] * (100 - Level) + d[i] * Level) / 100);
            continue;
        }
        const auto* m = static_cast<const uint8_t*>(Mask->ScanLine(sy)) + 3 * left;
        if (ColorMask) {
            for (int32_t i = 0; i < bytes; ++i) {
                const int32_t a = ClampByte(m[i] + Level);
                // For a = 127, s = 200 and d = 100 this gives (25600 + 12700) / 255 = 150.
                d[i] = ClampByte((s[i] * (255 - a) + d[i] * a) / 255);
            }
        } else {
            for (int32_t i = 0; i < bytes; i += 3) {
                const int32_t a = ClampByte(m[i + 1] + Level);
                for (int c = 0; c < 3; ++c)
                    d[i + c] = ClampByte((s[i + c] * (255 - a) + d[i + c] * a) / 255);
            }
        }
    }
}
