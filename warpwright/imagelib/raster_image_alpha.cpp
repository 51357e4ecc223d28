// The alpha plane of the raster image and the palette's alpha bytes.
#include <cstdlib>
#include <cstring>

#include "imagelib_private.h"
#include "imagelib/raster_image.h"

// Keeps and edits one alpha byte per pixel beside the pixel rows, all through the member alpha.
// The plane has no row padding, so pixel (x, y) is at y * width + x. A ghost, marked by
// info.ghostOwner, may change the bytes of its plane but must not free or replace the buffer.
// Editing needs a plane, so AlphaCreate or AlphaCopy comes first; without one the editing methods
// do nothing or return false. AlphaStrip ends the path by blending the opacity into the colours.
void CRasterImage::AlphaCreate()
{
    if (!dib || info.ghostOwner)
        return;
    BYTE* plane = static_cast<BYTE*>(calloc(1, RasterPlaneBytes(*this)));
    if (!plane)
        return;
    // The old plane is released only once the new one exists, so a failed allocation leaves it
    // intact. The new plane starts at 0, fully transparent.
    free(alpha);
    alpha = plane;
}

void CRasterImage::AlphaDelete()
{
    if (info.ghostOwner)
        return;
    free(alpha);
    alpha = nullptr;
}

void CRasterImage::AlphaClear()
{
    if (alpha)
        memset(alpha, 0, RasterPlaneBytes(*this));
}

void CRasterImage::AlphaSet(BYTE level)
{
    if (alpha)
        memset(alpha, level, RasterPlaneBytes(*this));
}

void CRasterImage::AlphaSet(long x, long y, BYTE level)
{
    if (alpha && IsInside(x, y))
        alpha[static_cast<size_t>(y) * GetWidth() + static_cast<size_t>(x)] = level;
}

BYTE CRasterImage::AlphaGet(long x, long y) const
{
    if (alpha && IsInside(x, y))
        return alpha[static_cast<size_t>(y) * GetWidth() + static_cast<size_t>(x)];
    return 0;
}

void CRasterImage::AlphaInvert()
{
    if (!alpha)
        return;
    const size_t n = RasterPlaneBytes(*this);
    for (size_t i = 0; i < n; ++i)
        alpha[i] = static_cast<BYTE>(255 - alpha[i]);
}

bool CRasterImage::AlphaCopy(CRasterImage& from)
{
    // The planes must match in both dimensions, or the copy would read past one.
    if (!from.alpha || !dib || info.ghostOwner || from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight())
        return false;
    // Source and target would be one buffer here, and memcpy does not allow overlapping ranges.
    if (&from == this)
        return true;
    // A plane that already exists has the right size, since the dimensions were matched above.
    if (!alpha) {
        alpha = static_cast<BYTE*>(malloc(RasterPlaneBytes(*this)));
        if (!alpha)
            return false;
    }
    memcpy(alpha, from.alpha, RasterPlaneBytes(*this));
    info.alphaMax = from.info.alphaMax;
    return true;
}

bool CRasterImage::AlphaFlip()
{
    if (!alpha)
        return false;
    const size_t w = GetWidth();
    const size_t h = GetHeight();
    BYTE* plane = static_cast<BYTE*>(malloc(w * h));
    if (!plane)
        return false;
    for (size_t y = 0; y < h; ++y)
        memcpy(plane + y * w, alpha + (h - 1 - y) * w, w);
    // A ghost must keep its buffer, so the flipped rows are copied back into it instead of
    // swapping the pointer.
    if (info.ghostOwner) {
        memcpy(alpha, plane, w * h);
        free(plane);
    } else {
        free(alpha);
        alpha = plane;
    }
    return true;
}

bool CRasterImage::AlphaMirror()
{
    if (!alpha)
        return false;
    const size_t w = GetWidth();
    const size_t h = GetHeight();
    BYTE* plane = static_cast<BYTE*>(malloc(w * h));
    if (!plane)
        return false;
    // With w = 4, column 0 takes column 3 and column 1 takes column 2.
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            plane[y * w + x] = alpha[y * w + (w - 1 - x)];
    if (info.ghostOwner) {
        memcpy(alpha, plane, w * h);
        free(plane);
    } else {
        free(alpha);
        alpha = plane;
    }
    return true;
}

bool CRasterImage::AlphaSplit(CRasterImage* dest)
{
    // Splitting into itself would replace the plane it reads from.
    if (!alpha || !dest || dest == this)
        return false;
    CRasterImage tmp;
    if (!tmp.Create(GetWidth(), GetHeight(), 8, static_cast<long>(info.type)))
        return false;
    tmp.SetGrayPalette();
    const size_t w = GetWidth();
    // Rows are copied singly because bitmap rows are padded to 4 bytes and the plane's are not: at
    // width 5 the plane advances 5 bytes and the bitmap 8.
    for (size_t y = 0; y < GetHeight(); ++y)
        memcpy(tmp.RowOf(static_cast<long>(y)), alpha + y * w, w);
    dest->Transfer(tmp);
    return true;
}

void CRasterImage::AlphaPaletteClear()
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return;
    for (DWORD i = 0; i < header.biClrUsed; ++i)
        pal[i].rgbReserved = 0;
}

// One non-zero byte is enough. The result does not depend on alphaPaletteEnabled, which AlphaStrip
// tests separately.
bool CRasterImage::HasAlphaPalette() const
{
    const RGBQUAD* pal = GetPalette();
    if (!pal)
        return false;
    for (DWORD i = 0; i < header.biClrUsed; ++i) {
        if (pal[i].rgbReserved)
            return true;
    }
    return false;
}

void CRasterImage::AlphaStrip()
{
    if (!dib || info.ghostOwner)
        return;
    const bool paletteAlpha = IsIndexed() && info.alphaPaletteEnabled;
    if (!alpha && !paletteAlpha)
        return;
    const long w = header.biWidth;
    const long h = header.biHeight;
    const RGBQUAD bg = info.transColor;
    // Plane level, alphaMax and palette alpha multiply, each as a fraction of 255: level 128 with
    // alphaMax 255 and palette alpha 128 gives 64.
    auto opacity = [&](long x, long y) {
        long a = alpha ? alpha[static_cast<size_t>(y) * w + x] * info.alphaMax / 255 : info.alphaMax;
        if (paletteAlpha)
            a = a * GetPaletteColor(GetPixelIndex(x, y)).rgbReserved / 255;
        return a;
    };
    // At a = 128, pixel 200 over background 100 gives (12700 + 25600) / 255 = 150.
    auto mix = [](long back, long pixel, long a) { return static_cast<BYTE>((back * (255 - a) + pixel * a) / 255); };

    if (!IsIndexed()) {
        for (long y = 0; y < h; ++y) {
            BYTE* p = RowOf(y);
            for (long x = 0; x < w; ++x, p += 3) {
                const long a = opacity(x, y);
                p[0] = mix(bg.rgbBlue, p[0], a);
                p[1] = mix(bg.rgbGreen, p[1], a);
                p[2] = mix(bg.rgbRed, p[2], a);
            }
        }
        // The plane goes last, because opacity reads it for every pixel.
        AlphaDelete();
        return;
    }
    // Blended colours need not be in the palette, so an indexed image is rebuilt at 24 bits. If
    // that fails, this image stays as it was.
    CRasterImage tmp;
    tmp.CopyInfo(*this);
    tmp.header.biXPelsPerMeter = header.biXPelsPerMeter;
    tmp.header.biYPelsPerMeter = header.biYPelsPerMeter;
    if (!tmp.Create(GetWidth(), GetHeight(), 24, static_cast<long>(info.type)))
        return;
    for (long y = 0; y < h; ++y) {
        BYTE* p = tmp.RowOf(y);
        for (long x = 0; x < w; ++x, p += 3) {
            const RGBQUAD c = GetPixelColor(x, y);
            const long a = opacity(x, y);
            p[0] = mix(bg.rgbBlue, c.rgbBlue, a);
            p[1] = mix(bg.rgbGreen, c.rgbGreen, a);
            p[2] = mix(bg.rgbRed, c.rgbRed, a);
        }
    }
    Transfer(tmp);
}
