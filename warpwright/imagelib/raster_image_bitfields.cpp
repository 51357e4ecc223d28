// Conversion of packed 16- and 32-bit pixels, by their bit-field masks, into 24-bit rows.
#include "imagelib/raster_image.h"

namespace {

// Where a bit-field mask sits and how wide it is.
struct MaskShape {
    int shift = 0;
    int bits = 0;
};

MaskShape ShapeOf(DWORD mask)
{
    MaskShape m;
    if (!mask)
        return m;
    while (!(mask & 1)) {
        mask >>= 1;
        ++m.shift;
    }
    while (mask) {
        mask >>= 1;
        ++m.bits;
    }
    return m;
}

// A masked field scaled to 8 bits by its top bits (5 bits of 31 give 0xF8).
inline BYTE Field(DWORD pixel, DWORD mask, MaskShape m)
{
    if (!m.bits)
        return 0;
    DWORD v = (pixel & mask) >> m.shift;
    if (m.bits >= 8)
        v >>= (m.bits - 8);
    else
        v <<= (8 - m.bits);
    return static_cast<BYTE>(v);
}

} // namespace

void CRasterImage::Bitfield2RGB(BYTE* src, DWORD redmask, DWORD greenmask, DWORD bluemask, BYTE bpp)
{
    if (!dib || !src || header.biBitCount != 24 || (bpp != 16 && bpp != 32))
        return;
    if (bpp == 16) {
        redmask &= 0xFFFF;
        greenmask &= 0xFFFF;
        bluemask &= 0xFFFF;
    }
    const MaskShape r = ShapeOf(redmask);
    const MaskShape g = ShapeOf(greenmask);
    const MaskShape b = ShapeOf(bluemask);
    const long width = header.biWidth;
    const size_t srcRowBytes = bpp == 16 ? static_cast<size_t>(width + 1) / 2 * 4 : static_cast<size_t>(width) * 4;
    // Backwards from the last pixel, so that src may be this image's own rows.
    for (long y = header.biHeight - 1; y >= 0; --y) {
        const BYTE* s = src + static_cast<size_t>(y) * srcRowBytes;
        BYTE* d = RowOf(y);
        for (long x = width - 1; x >= 0; --x) {
            DWORD pixel;
            if (bpp == 16) {
                pixel = static_cast<DWORD>(s[x * 2]) | (static_cast<DWORD>(s[x * 2 + 1]) << 8);
            } else {
                const BYTE* p = s + x * 4;
                pixel = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
                        (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
            }
            const BYTE blue = Field(pixel, bluemask, b);
            const BYTE green = Field(pixel, greenmask, g);
            const BYTE red = Field(pixel, redmask, r);
            d[x * 3] = blue;
            d[x * 3 + 1] = green;
            d[x * 3 + 2] = red;
        }
    }
}
