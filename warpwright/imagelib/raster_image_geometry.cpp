// Geometric transforms of the raster image: flips, quarter and free turns, crop.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagelib_private.h"
#include "imagelib/raster_image.h"

namespace {

// Puts a finished temporary into dest, or into the image itself when dest is null.
bool Deliver(CRasterImage& self, CRasterImage& tmp, CRasterImage* dest)
{
    (dest ? *dest : self).Transfer(tmp);
    // The result is constant, so callers can return this call directly; their failures have all
    // been handled before the handover.
    return true;
}

} // namespace

// Swaps row y with row h - 1 - y over the lower half. With h = 5 the pairs are 0 and 4, 1 and 3,
// and row 2 stays where it is. Pixels, alpha and mask must all turn, as they share the same
// coordinates.
bool CRasterImage::Flip()
{
    if (!dib)
        return false;
    // Rows are swapped in place: the same result as a reversed copy, without the copy.
    const size_t rowBytes = info.effWidth;
    // One row of scratch space is enough. A row is moved with its padding, so the swap works for
    // any bit depth.
    std::vector<BYTE> row(rowBytes);
    const long h = header.biHeight;
    for (long y = 0; y < h / 2; ++y) {
        BYTE* a = RowOf(y);
        BYTE* b = RowOf(h - 1 - y);
        memcpy(row.data(), a, rowBytes);
        memcpy(a, b, rowBytes);
        memcpy(b, row.data(), rowBytes);
    }
    AlphaFlip();
    if (selection) {
        // The mask follows the pixels, or it would select the mirrored area.
        const size_t w = GetWidth();
        // The mask holds one byte per pixel without row padding, so its stride is the width and
        // not effWidth.
        std::vector<BYTE> line(w);
        for (long y = 0; y < h / 2; ++y) {
            BYTE* a = selection + static_cast<size_t>(y) * w;
            BYTE* b = selection + static_cast<size_t>(h - 1 - y) * w;
            memcpy(line.data(), a, w);
            memcpy(a, b, w);
            memcpy(b, line.data(), w);
        }
    }
    return true;
}

// Reverses each row in place, choosing the method by how pixels are packed: byte triples, single
// bytes, or several pixels to a byte.
bool CRasterImage::Mirror()
{
    if (!dib)
        return false;
    const long w = header.biWidth;
    const long h = header.biHeight;
    for (long y = 0; y < h; ++y) {
        BYTE* row = RowOf(y);
        switch (header.biBitCount) {
        case 24:
            for (long x = 0; x < w / 2; ++x) {
                BYTE* a = row + x * 3;
                BYTE* b = row + (w - 1 - x) * 3;
                // The three bytes of a pixel move as a unit. Reversing the whole row bytewise
                // would also reverse the channel order.
                for (int k = 0; k < 3; ++k)
                    std::swap(a[k], b[k]);
            }
            break;
        case 8:
            // Only the first w bytes are pixels; the padding behind them must stay at the end of
            // the row.
            std::reverse(row, row + w);
            break;
        default:
            for (long x = 0; x < w / 2; ++x) {
                // Below 8 bits a byte holds several pixels, so the swap goes through the index
                // accessors. The left index is saved first because the next line overwrites it.
                const BYTE a = GetPixelIndex(x, y);
                SetPixelIndex(x, y, GetPixelIndex(w - 1 - x, y));
                SetPixelIndex(w - 1 - x, y, a);
            }
            break;
        }
    }
    AlphaMirror();
    if (selection) {
        for (long y = 0; y < h; ++y)
            std::reverse(selection + static_cast<size_t>(y) * w, selection + static_cast<size_t>(y + 1) * w);
    }
    return true;
}

// new(x, y) = old(map(x, y)) for quarter and half turns; the alpha plane turns alike.
template <class Map>
static bool TurnInto(CRasterImage& self, CRasterImage& tmp, DWORD newWidth, DWORD newHeight, Map map)
{
    RasterCodecAccess::Header(tmp).biXPelsPerMeter = RasterCodecAccess::Header(self).biXPelsPerMeter;
    RasterCodecAccess::Header(tmp).biYPelsPerMeter = RasterCodecAccess::Header(self).biYPelsPerMeter;
    if (!tmp.Create(newWidth, newHeight, self.GetBpp(), static_cast<long>(self.GetType())))
        return false;
    tmp.SetPalette(self.GetPalette(), 256);
    const long nw = static_cast<long>(newWidth);
    const long nh = static_cast<long>(newHeight);
    const WORD bpp = self.GetBpp();
    const BYTE* src = self.GetBits();
    const DWORD srcStride = self.GetEffWidth();
    // In tiles, so that the column-wise side of the turn stays in the cache.
    const long kTile = 32;
    // Tile starts advance by 32 and the ends are cut to the image: with nh = 100 the last tile
    // covers rows 96 to 99.
    for (long ty = 0; ty < nh; ty += kTile) {
        for (long tx = 0; tx < nw; tx += kTile) {
            const long yEnd = std::min(ty + kTile, nh);
            const long xEnd = std::min(tx + kTile, nw);
            for (long y = ty; y < yEnd; ++y) {
                BYTE* row = tmp.GetBits() + static_cast<size_t>(y) * tmp.GetEffWidth();
                for (long x = tx; x < xEnd; ++x) {
                    long sx, sy;
                    // The map runs from the new position back to the old one, so every new pixel
                    // is written exactly once and the turn leaves no gaps.
                    map(x, y, sx, sy);
                    // 24-bit and 8-bit pixels start on a byte boundary and are copied directly;
                    // other depths need the slower index accessors.
                    if (bpp == 24) {
                        const BYTE* s = src + static_cast<size_t>(sy) * srcStride + sx * 3;
                        row[x * 3] = s[0];
                        row[x * 3 + 1] = s[1];
                        row[x * 3 + 2] = s[2];
                    } else if (bpp == 8) {
                        row[x] = src[static_cast<size_t>(sy) * srcStride + sx];
                    } else {
                        tmp.SetPixelIndex(x, y, self.GetPixelIndex(sx, sy));
                    }
                }
            }
        }
    }
    if (self.HasAlpha()) {
        tmp.AlphaCreate();
        // The plane is tested again after AlphaCreate; without one the turned pixels are still
        // delivered and the call succeeds.
        if (tmp.HasAlpha()) {
            for (long y = 0; y < nh; ++y) {
                for (long x = 0; x < nw; ++x) {
                    long sx, sy;
                    map(x, y, sx, sy);
                    tmp.AlphaSet(x, y, self.AlphaGet(sx, sy));
                }
            }
        }
    }
    return true;
}

// Width and height change places. For an image 3 wide and 2 high the result is 2 wide and 3 high:
// new (0, 0) comes from old (0, 1), and new (1, 2) from old (2, 0).
bool CRasterImage::RotateLeft(CRasterImage* dest)
{
    if (!dib)
        return false;
    const long h = header.biHeight;
    CRasterImage tmp;
    tmp.CopyInfo(*this);
    // The turn is built in tmp, so a failure here leaves both this image and dest as they were.
    if (!TurnInto(*this, tmp, GetHeight(), GetWidth(), [h](long x, long y, long& sx, long& sy) {
            sx = y;
            sy = h - 1 - x;
        }))
        return false;
    return Deliver(*this, tmp, dest);
}

bool CRasterImage::RotateRight(CRasterImage* dest)
{
    if (!dib)
        return false;
    const long w = header.biWidth;
    CRasterImage tmp;
    tmp.CopyInfo(*this);
    // new (j, i) = old (w - 1 - i, j)
    if (!TurnInto(*this, tmp, GetHeight(), GetWidth(), [w](long x, long y, long& sx, long& sy) {
            sx = w - 1 - y;
            sy = x;
        }))
        return false;
    return Deliver(*this, tmp, dest);
}

// The size stays the same and both coordinates are reversed: with w = 4 and h = 3, new (0, 0)
// comes from old (3, 2). Unlike Flip and Mirror it works through a temporary, so the result can go
// to dest.
bool CRasterImage::Rotate180(CRasterImage* dest)
{
    if (!dib)
        return false;
    const long w = header.biWidth;
    const long h = header.biHeight;
    CRasterImage tmp;
    tmp.CopyInfo(*this);
    if (!TurnInto(*this, tmp, GetWidth(), GetHeight(), [w, h](long x, long y, long& sx, long& sy) {
            sx = w - 1 - x;
            sy = h - 1 - y;
        }))
        return false;
    return Deliver(*this, tmp, dest);
}

// Turns by any angle in degrees. The turned corners give the size of the result, then each new
// pixel is mapped back into the source, which avoids the holes that mapping forward would leave.
bool CRasterImage::Rotate(float angle, CRasterImage* dest)
{
    if (!dib)
        return false;
    const double pi = 2.0 * acos(0.0);
    // Rows count from the bottom, so after the sign change a positive angle turns the picture
    // clockwise.
    const double a = -static_cast<double>(angle) * pi / 180.0;
    const double c = cos(a);
    const double s = sin(a);
    const double w = header.biWidth;
    const double h = header.biHeight;
    const long cornersX[4] = {0, static_cast<long>(w * c), static_cast<long>(-h * s),
                              static_cast<long>((w - 1) * c - h * s)};
    const long cornersY[4] = {0, static_cast<long>(w * s), static_cast<long>(h * c),
                              static_cast<long>(h * c + (w - 1) * s)};
    // The extremes of the corners bound the result. At 90 degrees c is about 0 and s is -1, so x
    // spans 0 to h, y spans -w to 0, and the new image is h wide and w high.
    const long minx = *std::min_element(cornersX, cornersX + 4);
    const long maxx = *std::max_element(cornersX, cornersX + 4);
    const long miny = *std::min_element(cornersY, cornersY + 4);
    const long maxy = *std::max_element(cornersY, cornersY + 4);

    CRasterImage tmp;
    tmp.CopyInfo(*this);
    tmp.header.biXPelsPerMeter = header.biXPelsPerMeter;
    tmp.header.biYPelsPerMeter = header.biYPelsPerMeter;
    if (!tmp.Create(static_cast<DWORD>(maxx - minx), static_cast<DWORD>(maxy - miny), header.biBitCount,
                    static_cast<long>(info.type)))
        return false;
    tmp.SetPalette(GetPalette(), 256);
    if (alpha)
        tmp.AlphaCreate();
    const long nh = static_cast<long>(tmp.GetHeight());
    const bool indexed = IsIndexed();
    for (long y = miny; y <= maxy; ++y) {
        const long row = y - miny;
        // Progress is set only for rows that tmp holds, so it stays below 100: row 49 of 50 gives
        // 98.
        if (row < nh)
            info.progress = row * 100 / nh;
        if (EscapeRequested())
            break;
        for (long x = minx; x <= maxx; ++x) {
            // Pixel centres are sampled: the corner form (x c + y s - 0.5,
            // truncated) duplicated a column and a row even at angle 0.
            const double fx = (x + 0.5) * c + (y + 0.5) * s;
            const double fy = (y + 0.5) * c - (x + 0.5) * s;
            // Floor, unlike a cast, sends -0.3 to -1 instead of into column 0. The small addend
            // keeps a value that rounding left just under a whole number from dropping to the
            // pixel before.
            const long sx = static_cast<long>(floor(fx + 1e-9));
            const long sy = static_cast<long>(floor(fy + 1e-9));
            // minx and miny can be negative, so they are subtracted to make the result start at
            // (0, 0).
            const long nx = x - minx;
            const long ny = y - miny;
            // Indexed images copy the palette index itself, which stays valid because tmp received
            // the same palette.
            if (indexed)
                tmp.SetPixelIndex(nx, ny, GetPixelIndex(sx, sy));
            else
                tmp.SetPixelColor(nx, ny, GetPixelColor(sx, sy));
            if (alpha)
                tmp.AlphaSet(nx, ny, AlphaGet(sx, sy));
        }
    }
    return Deliver(*this, tmp, dest);
}

// Left and top are inclusive, right and bottom exclusive, and top counts from the upper edge.
bool CRasterImage::Crop(long left, long top, long right, long bottom, CRasterImage* dest)
{
    if (!dib)
        return false;
    const long w = header.biWidth;
    const long h = header.biHeight;
    // Clamping comes before the empty test, so a rectangle wholly outside collapses and is
    // refused: with w = 100, edges 120 and 150 both become 100.
    left = std::min(std::max(left, 0L), w);
    right = std::min(std::max(right, 0L), w);
    top = std::min(std::max(top, 0L), h);
    bottom = std::min(std::max(bottom, 0L), h);
    if (left == right || top == bottom)
        return false;
    // Edges may come in either order: left 30 and right 10 select columns 10 to 29.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    CRasterImage tmp;
    tmp.header.biXPelsPerMeter = header.biXPelsPerMeter;
    tmp.header.biYPelsPerMeter = header.biYPelsPerMeter;
    if (!tmp.Create(static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), header.biBitCount,
                    static_cast<long>(info.type)))
        return false;
    tmp.SetXDPI(info.xDpi);
    tmp.SetYDPI(info.yDpi);
    tmp.SetPalette(GetPalette(), 256);
    tmp.info.transIndex = info.transIndex;
    tmp.info.transColor = info.transColor;
    // With h = 100, top = 10 and bottom = 30 the copy starts at stored row 70 and ends at row 89.
    const long firstRow = h - bottom; // the coordinates count from the top
    const long rows = bottom - top;
    const long cols = right - left;
    for (long y = 0; y < rows; ++y) {
        const BYTE* s = RowOf(firstRow + y);
        BYTE* d = tmp.RowOf(y);
        // Whole-byte pixels are copied a row at a time. In packed rows the left edge can fall
        // inside a byte, so those go pixel by pixel.
        if (header.biBitCount == 24)
            memcpy(d, s + left * 3, static_cast<size_t>(cols) * 3);
        else if (header.biBitCount == 8)
            memcpy(d, s + left, static_cast<size_t>(cols));
        else
            for (long x = 0; x < cols; ++x)
                tmp.SetPixelIndex(x, y, GetPixelIndex(left + x, firstRow + y));
    }
    return Deliver(*this, tmp, dest);
}

bool CRasterImage::Crop(const RECT& rect, CRasterImage* dest)
{
    return Crop(rect.left, rect.top, rect.right, rect.bottom, dest);
}
