// Colour transforms of the raster image: grey scale, negative, depth changes,
// dithering and palette blending.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagelib_private.h"
#include "imagelib/raster_image.h"

namespace {

// The weights add up to 100, so white stays exactly 255 and no sum can exceed a byte. Pure red
// gives 7650 / 100 = 76, with the fraction dropped.
inline BYTE GreyLevel(RGBQUAD c)
{
    return static_cast<BYTE>((30 * c.rgbRed + 59 * c.rgbGreen + 11 * c.rgbBlue) / 100);
}

// Error diffusion can push a channel past either end, and a plain cast to BYTE would wrap it.
inline int ClampChannel(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Makes the new image of a depth change: same size, the given depth, the
// selection mask, alpha plane and alphaMax of the source, defaults otherwise.
bool MakeConverted(const CRasterImage& src, CRasterImage& dst, long bpp, bool copyPlanes)
{
    if (!dst.Create(src.GetWidth(), src.GetHeight(), bpp, static_cast<long>(src.GetType())))
        return false;
    if (copyPlanes) {
        // SelectionCopy and AlphaCopy take a non-const reference; AlphaCopy only reads from its
        // source.
        CRasterImage& from = const_cast<CRasterImage&>(src);
        if (src.HasSelection())
            dst.SelectionCopy(from);
        if (src.HasAlpha())
            dst.AlphaCopy(from);
    }
    return true;
}

} // namespace

// Ends with an 8-bit image whose pixel indices are themselves grey levels. 24-bit pixels are
// weighed one by one, while indexed images weigh each palette entry once and map the pixels
// through that table. Only an image that already has 8 bits is changed in place; the others are
// built apart and transferred, so a failed creation leaves this one unchanged.
bool CRasterImage::GrayScale()
{
    if (!dib)
        return false;
    const long w = header.biWidth;
    const long h = header.biHeight;
    if (!IsIndexed()) {
        CRasterImage tmp(info.type);
        if (!MakeConverted(*this, tmp, 8, false))
            return false;
        tmp.SetGrayPalette();
        if (alpha) {
            tmp.AlphaCopy(*this);
            tmp.info.alphaMax = info.alphaMax;
        }
        for (long y = 0; y < h; ++y) {
            const BYTE* s = RowOf(y);
            BYTE* d = tmp.RowOf(y);
            // Bytes lie in the order blue, green, red, so s[2] takes the red weight.
            for (long x = 0; x < w; ++x, s += 3)
                d[x] = static_cast<BYTE>((30 * s[2] + 59 * s[1] + 11 * s[0]) / 100);
        }
        Transfer(tmp);
        return true;
    }

    // A full 256 entries, zeroed, so that a pixel index beyond biClrUsed still reads inside the
    // table and becomes black.
    BYTE grey[256] = {0};
    const RGBQUAD* pal = GetPalette();
    for (DWORD i = 0; i < header.biClrUsed; ++i)
        grey[i] = GreyLevel(pal[i]);
    // The transparent index follows its palette entry to the new grey: if entry 5 is pure red,
    // index 5 becomes 76. A negative index, or one outside the palette, is kept.
    const LONG transIndex = info.transIndex >= 0 && static_cast<DWORD>(info.transIndex) < header.biClrUsed
                                ? grey[info.transIndex]
                                : info.transIndex;
    if (header.biBitCount == 8) {
        for (long y = 0; y < h; ++y) {
            BYTE* row = RowOf(y);
            for (long x = 0; x < w; ++x)
                row[x] = grey[row[x]];
        }
        // The palette can be replaced now because the grey table was filled from the old one
        // before any pixel changed.
        SetGrayPalette();
        info.transIndex = transIndex;
        return true;
    }
    // Indices of 1 or 4 bits cannot hold 256 grey levels, so these depths need a new image.
    CRasterImage tmp(info.type);
    if (!MakeConverted(*this, tmp, 8, false))
        return false;
    tmp.SetGrayPalette();
    // The alpha plane stays with the pixels, as it does from 24 bits.
    if (alpha) {
        tmp.AlphaCopy(*this);
        tmp.info.alphaMax = info.alphaMax;
    }
    tmp.info.transIndex = transIndex;
    for (long y = 0; y < h; ++y) {
        BYTE* d = tmp.RowOf(y);
        for (long x = 0; x < w; ++x)
            d[x] = grey[GetPixelIndex(x, y)];
    }
    Transfer(tmp);
    return true;
}

// Chooses what to invert by the kind of image: the colour bytes at 24 bits, the palette of a
// coloured indexed image, or the pixel indices of a grey one.
bool CRasterImage::Negative()
{
    if (!dib)
        return false;
    const long w = header.biWidth;
    const long h = header.biHeight;
    const RECT box = info.selectionBox;
    // The box is half open and rows count upwards, so bottom is its lowest row and top lies one
    // past its highest. The box test comes first and spares the selection lookup outside it.
    auto inBox = [&](long x, long y) {
        return x >= box.left && x < box.right && y >= box.bottom && y < box.top && IsInsideSelection(x, y);
    };
    if (!IsIndexed()) {
        if (selection) {
            for (long y = std::max<long>(box.bottom, 0); y < std::min<long>(box.top, h); ++y) {
                BYTE* row = RowOf(y);
                for (long x = std::max<long>(box.left, 0); x < std::min<long>(box.right, w); ++x) {
                    if (inBox(x, y)) {
                        row[x * 3] = static_cast<BYTE>(~row[x * 3]);
                        row[x * 3 + 1] = static_cast<BYTE>(~row[x * 3 + 1]);
                        row[x * 3 + 2] = static_cast<BYTE>(~row[x * 3 + 2]);
                    }
                }
            }
        } else {
            // Runs over whole rows, so padding bytes are inverted too; they belong to no pixel.
            for (DWORD i = 0; i < header.biSizeImage; ++i)
                info.bits[i] = static_cast<BYTE>(~info.bits[i]);
        }
        // When the whole image is inverted, the transparent colour must follow, because 24-bit
        // pixels are recognised as transparent by comparing colours. A channel of 200 becomes 55
        // in both.
        info.transColor.rgbBlue = static_cast<BYTE>(~info.transColor.rgbBlue);
        info.transColor.rgbGreen = static_cast<BYTE>(~info.transColor.rgbGreen);
        info.transColor.rgbRed = static_cast<BYTE>(~info.transColor.rgbRed);
        return true;
    }
    // Pixels keep their indices here, so the change reaches every pixel using an entry, selected
    // or not. The entries' alpha bytes are left alone.
    if (!IsGrayScale()) {
        RGBQUAD* pal = GetPalette();
        for (DWORD i = 0; i < header.biClrUsed; ++i) {
            pal[i].rgbBlue = static_cast<BYTE>(~pal[i].rgbBlue);
            pal[i].rgbGreen = static_cast<BYTE>(~pal[i].rgbGreen);
            pal[i].rgbRed = static_cast<BYTE>(~pal[i].rgbRed);
        }
        return true;
    }
    // For a palette size that is a power of two, this mask keeps the inverted index in range: with
    // 16 entries the mask is 15, and index 3 becomes 12.
    const BYTE mask = static_cast<BYTE>(header.biClrUsed - 1);
    for (long y = 0; y < h; ++y) {
        for (long x = 0; x < w; ++x) {
            if (!selection || inBox(x, y))
                SetPixelIndex(x, y, static_cast<BYTE>(~GetPixelIndex(x, y) & mask));
        }
    }
    return true;
}

// Goes down to 1, 4 or 8 bits. Asking for the present depth succeeds without change, and a greater
// depth is refused. The new image gets its palette before any pixel, since each pixel is stored as
// an index into it.
bool CRasterImage::DecreaseBpp(DWORD bpp, bool errordiffusion, RGBQUAD* palette)
{
    if (!dib || bpp > header.biBitCount)
        return false;
    if (bpp == header.biBitCount)
        return true;
    if (bpp != 1 && bpp != 4 && bpp != 8)
        return false;
    CRasterImage tmp(info.type);
    if (!MakeConverted(*this, tmp, static_cast<long>(bpp), true))
        return false;
    // AlphaCopy brings alphaMax along only when there is a plane; an image without one keeps its
    // value through this line.
    tmp.info.alphaMax = info.alphaMax;
    if (palette) {
        // The count is that of the new image's palette, so the caller's array must hold that many
        // entries.
        tmp.SetPalette(palette, tmp.GetNumColors());
    } else if (bpp == 1) {
        tmp.SetPaletteIndex(0, 0, 0, 0);
        tmp.SetPaletteIndex(1, 255, 255, 255);
    } else {
        tmp.SetStdPalette();
    }
    const long w = header.biWidth;
    const long h = header.biHeight;
    if (!errordiffusion) {
        for (long y = 0; y < h; ++y) {
            if (EscapeRequested())
                break;
            info.progress = y * 100 / h;
            for (long x = 0; x < w; ++x)
                tmp.SetPixelColor(x, y, GetPixelColor(x, y));
        }
        Transfer(tmp);
        return true;
    }
    // Error diffusion over two rows of working colours (the source may be
    // indexed, where diffused colours could not be stored): 7/16 to the right,
    // 2/16, 4/16 and 1/16 to the left, middle and right of the next row.
    const size_t rowInts = static_cast<size_t>(w) * 3;
    std::vector<int> cur(rowInts), next(rowInts);
    auto load = [&](std::vector<int>& row, long y) {
        for (long x = 0; x < w; ++x) {
            const RGBQUAD c = GetPixelColor(x, y);
            row[x * 3] = c.rgbBlue;
            row[x * 3 + 1] = c.rgbGreen;
            row[x * 3 + 2] = c.rgbRed;
        }
    };
    // Clamping at every step keeps the working values in 0..255, which the casts to BYTE below
    // rely on: 250 plus an error of 20 is held at 255.
    auto spread = [](std::vector<int>& row, long x, int k, int e) { row[x * 3 + k] = ClampChannel(row[x * 3 + k] + e); };
    load(cur, 0);
    for (long y = 0; y < h; ++y) {
        if (EscapeRequested())
            break;
        info.progress = y * 100 / h;
        const bool hasNext = y + 1 < h;
        // The next row has to be loaded before this one is processed, as the errors are added on
        // top of its source colours.
        if (hasNext)
            load(next, y + 1);
        for (long x = 0; x < w; ++x) {
            RGBQUAD c;
            c.rgbBlue = static_cast<BYTE>(cur[x * 3]);
            c.rgbGreen = static_cast<BYTE>(cur[x * 3 + 1]);
            c.rgbRed = static_cast<BYTE>(cur[x * 3 + 2]);
            c.rgbReserved = 0;
            const BYTE index = tmp.GetNearestIndex(c);
            tmp.SetPixelIndex(x, y, index);
            const RGBQUAD chosen = tmp.GetPaletteColor(index);
            // The error is what the palette colour misses. If a channel of 100 is stored as 0, the
            // error 100 sends 43 to the right and 12, 25 and 6 to the row after; the divisions
            // drop the fractions.
            const int error[3] = {cur[x * 3] - chosen.rgbBlue, cur[x * 3 + 1] - chosen.rgbGreen,
                                  cur[x * 3 + 2] - chosen.rgbRed};
            for (int k = 0; k < 3; ++k) {
                if (x + 1 < w)
                    spread(cur, x + 1, k, error[k] * 7 / 16);
                if (hasNext) {
                    if (x > 0)
                        spread(next, x - 1, k, error[k] * 2 / 16);
                    spread(next, x, k, error[k] * 4 / 16);
                    if (x + 1 < w)
                        spread(next, x + 1, k, error[k] * 1 / 16);
                }
            }
        }
        // The row that has collected errors becomes the current one. The finished row's buffer is
        // overwritten by the next load.
        cur.swap(next);
    }
    Transfer(tmp);
    return true;
}

bool CRasterImage::IncreaseBpp(DWORD bpp)
{
    if (!dib || (bpp != 4 && bpp != 8 && bpp != 24))
        return false;
    if (bpp == header.biBitCount)
        return true;
    if (bpp < header.biBitCount)
        return false;
    CRasterImage tmp(info.type);
    if (!MakeConverted(*this, tmp, static_cast<long>(bpp), true))
        return false;
    tmp.info.alphaMax = info.alphaMax;
    // At 4 or 8 bits the pixels are stored as indices, so the palette must be in place before
    // colours are written. A 24-bit image has none.
    if (bpp <= 8)
        tmp.SetPalette(GetPalette(), header.biClrUsed);
    const long w = header.biWidth;
    const long h = header.biHeight;
    for (long y = 0; y < h; ++y) {
        if (EscapeRequested())
            break;
        for (long x = 0; x < w; ++x)
            tmp.SetPixelColor(x, y, GetPixelColor(x, y));
    }
    Transfer(tmp);
    return true;
}

// Method 1 compares each grey level with a fixed 4 by 4 pattern; any other value diffuses the
// error. An image of 1 bit is left as it is.
bool CRasterImage::Dither(long method)
{
    if (!dib)
        return false;
    if (header.biBitCount == 1)
        return true;
    // Grey first into a copy, so that a failure below leaves this image as it was.
    CRasterImage grey(*this, true, false, false);
    if (!grey.IsValid() || !grey.GrayScale())
        return false;
    CRasterImage tmp(info.type);
    if (!MakeConverted(*this, tmp, 1, true))
        return false;
    tmp.info.alphaMax = info.alphaMax;
    tmp.SetPaletteIndex(0, 0, 0, 0);
    tmp.SetPaletteIndex(1, 255, 255, 255);
    const long w = header.biWidth;
    const long h = header.biHeight;

    if (method == 1) {
        static const int kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
        for (long y = 0; y < h; ++y) {
            if (EscapeRequested())
                break;
            info.progress = y * 100 / h;
            const BYTE* g = grey.RowOf(y);
            for (long x = 0; x < w; ++x) {
                // Levels run from 0 to 16, and 16 is reached only by grey 255. Grey 128 gives 8,
                // so the thresholds 0 to 7 turn white: half of each 4 by 4 block.
                const int level = g[x] * 16 / 255;
                const bool white = level == 16 || kBayer[(y % 4) * 4 + (x % 4)] < level % 16;
                tmp.SetPixelIndex(x, y, white ? 1 : 0);
            }
        }
    } else {
        // Floyd-Steinberg over the grey levels, each kept within 0..255.
        for (long y = 0; y < h; ++y) {
            if (EscapeRequested())
                break;
            info.progress = y * 100 / h;
            // The grey copy doubles as the working buffer: errors are written into pixels not yet
            // visited, and its bytes are grey levels because GrayScale has run.
            BYTE* g = grey.RowOf(y);
            BYTE* below = y + 1 < h ? grey.RowOf(y + 1) : nullptr;
            auto add = [](BYTE& p, int e) { p = static_cast<BYTE>(ClampChannel(p + e)); };
            for (long x = 0; x < w; ++x) {
                const int level = g[x];
                int error;
                // Level 100 becomes black with error 100: 43 goes right, then 18, 31 and 6 into
                // the row after. Level 200 becomes white with error -55, which darkens the same
                // neighbours.
                if (level < 129) {
                    tmp.SetPixelIndex(x, y, 0);
                    error = level;
                } else {
                    tmp.SetPixelIndex(x, y, 1);
                    error = level - 255;
                }
                if (x + 1 < w)
                    add(g[x + 1], error * 7 / 16);
                if (below) {
                    if (x > 0)
                        add(below[x - 1], error * 3 / 16);
                    add(below[x], error * 5 / 16);
                    if (x + 1 < w)
                        add(below[x + 1], error * 1 / 16);
                }
            }
        }
    }
    Transfer(tmp);
    return true;
}

// Moves each palette entry towards the colour; 0 changes nothing and 100 replaces it. At 25, a red
// of 100 moving to 200 becomes (5000 + 7500) / 100 = 125. Pixels and palette alpha stay untouched,
// and an image without a palette is left alone.
void CRasterImage::BlendPalette(COLORREF colour, long percent)
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return;
    // Both ends are held: below 0 the bytes would wrap.
    percent = std::min(std::max(percent, 0L), 100L);
    const long r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    for (DWORD i = 0; i < header.biClrUsed; ++i) {
        pal[i].rgbBlue = static_cast<BYTE>((b * percent + pal[i].rgbBlue * (100 - percent)) / 100);
        pal[i].rgbGreen = static_cast<BYTE>((g * percent + pal[i].rgbGreen * (100 - percent)) / 100);
        pal[i].rgbRed = static_cast<BYTE>((r * percent + pal[i].rgbRed * (100 - percent)) / 100);
    }
}
