// Composition of the raster image onto device pixels: the sampling and
// blending that drawing does, apart from the drawing interface itself.
#include <cmath>
#include <vector>

#include "imagelib_private.h"
#include "imagelib/raster_image.h"

// Samples the image at its destination size and writes it into a 24-bit buffer covering part of
// the device. Source columns are worked out once, then each buffer row finds its source row and
// each pixel is copied, blended or skipped. Skipped pixels keep what the buffer held and blended
// ones read it, so unless opaque is set the caller must fill the buffer with the background first.
// With opaque, alpha and transparency are ignored.
void RasterCompose(const CRasterImage& image, const RasterComposeTarget& target, long x, long y, long cx, long cy,
                   bool opaque)
{
    if (!image.IsValid() || cx <= 0 || cy <= 0 || target.width <= 0 || target.height <= 0)
        return;
    const long width = static_cast<long>(image.GetWidth());
    const long height = static_cast<long>(image.GetHeight());
    const bool ownSize = cx == width && cy == height;
    // Source pixels per destination pixel: a width of 100 drawn at 200 gives 0.5, so destination
    // column 3 reads source column 1.
    const float fx = static_cast<float>(width) / static_cast<float>(cx);
    const float fy = static_cast<float>(height) / static_cast<float>(cy);
    const bool indexed = image.IsIndexed();
    const bool paletteAlpha = indexed && image.IsAlphaPaletteEnabled();
    const bool transparent = image.IsTransparent();
    const long transIndex = image.GetTransIndex();
    const RGBQUAD transColour = image.GetTransColor();
    const long alphaMax = image.AlphaGetMax();
    const RGBQUAD* palette = image.GetPalette();

    // Source column of every buffer column; -1 where the image does not reach.
    std::vector<long> column(static_cast<size_t>(target.width));
    for (long c = 0; c < target.width; ++c) {
        const long dx = target.left + c - x;
        long sx = ownSize ? dx : static_cast<long>(floorf(dx * fx));
        column[c] = (dx < 0 || dx >= cx || sx < 0 || sx >= width) ? -1 : sx;
    }
    for (long r = 0; r < target.height; ++r) {
        // Buffer rows run from the bottom up while device rows run down: with top 10 and height 5,
        // row 0 is device row 14.
        const long deviceRow = target.top + (target.height - 1 - r);
        const long dy = deviceRow - y;
        if (dy < 0 || dy >= cy)
            continue;
        long sy;
        if (ownSize) {
            sy = height - 1 - dy;
        } else {
            // Image rows also count from the bottom. With 100 rows drawn at 50, dy = 0 reads row
            // 98 and dy = 49 reads row 0. Rounding up could step below the last row, hence the
            // hold at 0.
            sy = height - static_cast<long>(ceilf((dy + 1) * fy));
            if (sy < 0)
                sy = 0;
        }
        if (sy >= height)
            continue;
        BYTE* out = target.bits + static_cast<size_t>(r) * target.strideBytes;
        for (long c = 0; c < target.width; ++c) {
            const long sx = column[c];
            if (sx < 0)
                continue;
            RGBQUAD colour;
            BYTE index = 0;
            if (indexed) {
                index = image.GetPixelIndex(sx, sy);
                // An index beyond the palette is drawn black instead of reading past its end.
                colour = index < image.GetNumColors() ? palette[index] : RGBQUAD{0, 0, 0, 0};
            } else {
                const BYTE* p = image.GetBits() + static_cast<size_t>(sy) * image.GetEffWidth() + sx * 3;
                colour = RGBQUAD{p[0], p[1], p[2], 0};
            }
            BYTE* d = out + c * 3;
            if (opaque) {
                d[0] = colour.rgbBlue;
                d[1] = colour.rgbGreen;
                d[2] = colour.rgbRed;
                continue;
            }
            long a = image.HasAlpha() ? image.AlphaGet(sx, sy) : 255;
            // Adding 1 lets the shift stand in for a division by 255 at full strength: 255 * 256
            // >> 8 is still 255. With alphaMax 127, level 255 becomes 127.
            a = a * (alphaMax + 1) >> 8;
            if (paletteAlpha)
                a = a * (colour.rgbReserved + 1) >> 8;
            if (a == 0)
                continue;
            // Indexed images compare indices: a palette may hold the transparent
            // colour twice, and only the transparent index is meant.
            if (transparent) {
                if (indexed ? index == transIndex
                            : (colour.rgbBlue == transColour.rgbBlue && colour.rgbGreen == transColour.rgbGreen &&
                               colour.rgbRed == transColour.rgbRed))
                    continue;
            }
            // Full opacity is copied because the shift below would darken it: 255 * 255 >> 8 is
            // 254. At a = 128, 200 over 100 gives 38300 >> 8 = 149.
            if (a >= 255) {
                d[0] = colour.rgbBlue;
                d[1] = colour.rgbGreen;
                d[2] = colour.rgbRed;
            } else {
                d[0] = static_cast<BYTE>((colour.rgbBlue * a + d[0] * (255 - a)) >> 8);
                d[1] = static_cast<BYTE>((colour.rgbGreen * a + d[1] * (255 - a)) >> 8);
                d[2] = static_cast<BYTE>((colour.rgbRed * a + d[2] * (255 - a)) >> 8);
            }
        }
    }
}
