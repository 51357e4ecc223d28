// The selection mask of the raster image: rectangles, ellipses and polygons.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagelib_private.h"
#include "imagelib/raster_image.h"

namespace {

// Takes a 64-bit value so that sums of coordinates can be compared before they are narrowed; the
// cast runs only once the value is known to lie within the limits.
long Clamp(long long v, long lo, long hi)
{
    return v < lo ? lo : (v > hi ? hi : static_cast<long>(v));
}

// Truncates toward zero, first pinning values far outside the image (which
// would not fit a long) just outside it.
long TruncInto(double v, long limit)
{
    // Both pinned results, -1 and limit, lie outside the valid indexes, so the bounds tests of the
    // callers still reject them.
    if (v < -1.0)
        return -1;
    if (v > static_cast<double>(limit))
        return limit;
    return static_cast<long>(v);
}

} // namespace

void CRasterImage::SelectionCreate()
{
    if (!dib || info.ghostOwner)
        return;
    // The new mask is allocated before the old one is freed, so a failed allocation keeps the old
    // selection. Zeroed memory means that nothing is selected yet.
    BYTE* mask = static_cast<BYTE*>(calloc(1, RasterPlaneBytes(*this)));
    if (!mask)
        return;
    free(selection);
    selection = mask;
    // A new mask starts with the empty box, so the first shape sets it.
    info.selectionBox.left = header.biWidth;
    // Rows count from the bottom, so top is the larger row number. For 100 x 50 the empty box is
    // left 100, right 0, bottom 50, top 0, and taking minimum and maximum with the first shape
    // yields that shape's own bounds.
    info.selectionBox.top = 0;
    info.selectionBox.right = 0;
    info.selectionBox.bottom = header.biHeight;
}

void CRasterImage::SelectionDelete()
{
    if (info.ghostOwner)
        return;
    free(selection);
    // The null pointer matters beyond the free: other methods read it as having no mask, which
    // selects the whole image.
    selection = nullptr;
    info.selectionBox.left = header.biWidth;
    info.selectionBox.top = 0;
    info.selectionBox.right = 0;
    info.selectionBox.bottom = header.biHeight;
}

// Keeps the mask but empties it. This differs from SelectionDelete: with an empty mask
// IsInsideSelection is false everywhere, without a mask it is true for every pixel of the image.
void CRasterImage::SelectionClear()
{
    if (selection)
        memset(selection, 0, RasterPlaneBytes(*this));
    info.selectionBox.left = header.biWidth;
    info.selectionBox.top = 0;
    info.selectionBox.right = 0;
    info.selectionBox.bottom = header.biHeight;
}

void CRasterImage::SelectionInvert()
{
    if (!selection)
        return;
    const size_t n = RasterPlaneBytes(*this);
    // Unselected 0 becomes 255 and the reverse; a value between, such as 200, becomes 55.
    for (size_t i = 0; i < n; ++i)
        selection[i] = static_cast<BYTE>(~selection[i]);
}

bool CRasterImage::SelectionCopy(CRasterImage& from)
{
    // The masks are copied byte for byte, so both images must have the same width and height.
    if (!from.selection || !dib || info.ghostOwner || from.GetWidth() != GetWidth() ||
        from.GetHeight() != GetHeight())
        return false;
    if (&from == this)
        return true;
    // An existing mask already has the right size and is reused. A new one needs no clearing, as
    // the copy fills it completely.
    if (!selection) {
        selection = static_cast<BYTE*>(malloc(RasterPlaneBytes(*this)));
        if (!selection)
            return false;
    }
    memcpy(selection, from.selection, RasterPlaneBytes(*this));
    info.selectionBox = from.info.selectionBox;
    return true;
}

bool CRasterImage::IsInsideSelection(long x, long y) const
{
    if (!IsInside(x, y))
        return false;
    if (!selection)
        return true;
    return selection[static_cast<size_t>(y) * GetWidth() + static_cast<size_t>(x)] != 0;
}

// Adds to the current selection and creates the mask when there is none.
void CRasterImage::SelectionAddRect(RECT r)
{
    if (!dib)
        return;
    if (!selection)
        SelectionCreate();
    if (!selection)
        return;
    const long w = header.biWidth;
    const long h = header.biHeight;
    // Corners may come in any order. The maxima are exclusive: in an image 100 wide, edges 80 and
    // 120 select columns 80 to 99.
    const long xmin = Clamp(std::min(r.left, r.right), 0, w);
    const long xmax = Clamp(std::max(r.left, r.right), 0, w);
    const long ymin = Clamp(std::min(r.top, r.bottom), 0, h);
    const long ymax = Clamp(std::max(r.top, r.bottom), 0, h);
    RECT& box = info.selectionBox;
    box.left = std::min<LONG>(box.left, xmin);
    box.right = std::max<LONG>(box.right, xmax);
    box.bottom = std::min<LONG>(box.bottom, ymin);
    box.top = std::max<LONG>(box.top, ymax);
    for (long y = ymin; y < ymax; ++y)
        memset(selection + static_cast<size_t>(y) * w + xmin, 255, static_cast<size_t>(xmax - xmin));
}

void CRasterImage::SelectionAddEllipse(RECT r)
{
    if (!dib)
        return;
    if (!selection)
        SelectionCreate();
    if (!selection)
        return;
    const long w = header.biWidth;
    const long h = header.biHeight;
    // Computed in 64 bits, since the sum or difference of two extreme coordinates would not fit a
    // long.
    const long long cx = (static_cast<long long>(r.left) + r.right) / 2;
    const long long cy = (static_cast<long long>(r.top) + r.bottom) / 2;
    const long long rx = std::llabs(static_cast<long long>(r.right) - r.left) / 2;
    const long long ry = std::llabs(static_cast<long long>(r.top) - r.bottom) / 2;
    // An ellipse without width or height is skipped, which also keeps rx from being a zero divisor
    // below.
    if (rx == 0 || ry == 0)
        return;
    RECT& box = info.selectionBox;
    box.left = std::min<LONG>(box.left, Clamp(cx - rx, 0, w));
    box.right = std::max<LONG>(box.right, Clamp(cx + rx, 0, w));
    box.bottom = std::min<LONG>(box.bottom, Clamp(cy - ry, 0, h));
    box.top = std::max<LONG>(box.top, Clamp(cy + ry, 0, h));
    const long x0 = Clamp(cx - rx, 0, w);
    const long x1 = Clamp(cx + rx, 0, w);
    // Both halves are cut to the image, so a centre above or below it writes nothing outside.
    const long lowerFirst = Clamp(cy - ry, 0, h);
    const long lowerEnd = Clamp(cy, 0, h);
    const long upperEnd = Clamp(cy + ry, 0, h);
    for (long x = x0; x < x1; ++x) {
        const double t = static_cast<double>(x - cx) / static_cast<double>(rx);
        // Half the height of the ellipse in this column. The maximum keeps a rounding error from
        // giving the root a negative argument.
        const double d = static_cast<double>(ry) * sqrt(std::max(0.0, 1.0 - t * t));
        // Both limits are exclusive: with cy = 20 and ry = 10 the middle column gets d = 10,
        // limits 10 and 30, and rows 11 to 29 are selected.
        const long below = TruncInto(static_cast<double>(cy) - d, h);
        const long above = TruncInto(static_cast<double>(cy) + d, h);
        for (long y = lowerFirst; y < lowerEnd; ++y) {
            if (below < y)
                selection[static_cast<size_t>(y) * w + x] = 255;
        }
        for (long y = lowerEnd; y < upperEnd; ++y) {
            if (y < above)
                selection[static_cast<size_t>(y) * w + x] = 255;
        }
    }
}

// Draws the outlines into a scratch plane, floods that plane from outside and selects what stays
// dry. A point with x = -1 separates polygons, so one call can add several; one nested in another
// makes no hole.
void CRasterImage::SelectionAddPolygon(POINT* points, long count)
{
    if (!points || count < 3 || !dib)
        return;
    if (!selection)
        SelectionCreate();
    if (!selection)
        return;
    const long w = header.biWidth;
    const long h = header.biHeight;
    // Values in this plane: 0 is untouched, 1 is an edge, 2 was reached by the flood.
    std::vector<BYTE> outline(static_cast<size_t>(w) * h, 0);
    auto mark = [&](long x, long y) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            outline[static_cast<size_t>(y) * w + x] = 1;
    };
    // Each edge is stepped along x and along y over the part that lies in the
    // image only; vertical and horizontal edges take just the step that exists.
    auto edge = [&](POINT a, POINT b) {
        // Both steps are needed to close the outline. From (0, 0) to (10, 2) stepping along y
        // marks only three pixels, while stepping along x marks all eleven columns; a gap would
        // let the flood in.
        if (a.x != b.x) {
            const float slope = (static_cast<float>(b.y) - static_cast<float>(a.y)) /
                                (static_cast<float>(b.x) - static_cast<float>(a.x));
            const long from = std::max<long>(std::min(a.x, b.x), 0);
            const long to = std::min<long>(std::max(a.x, b.x), w - 1);
            for (long x = from; x <= to; ++x)
                mark(x, TruncInto(a.y + (static_cast<float>(x) - static_cast<float>(a.x)) * slope, h));
        }
        if (a.y != b.y) {
            const float slope = (static_cast<float>(b.x) - static_cast<float>(a.x)) /
                                (static_cast<float>(b.y) - static_cast<float>(a.y));
            const long from = std::max<long>(std::min(a.y, b.y), 0);
            const long to = std::min<long>(std::max(a.y, b.y), h - 1);
            for (long y = from; y <= to; ++y)
                mark(TruncInto(a.x + (static_cast<float>(y) - static_cast<float>(a.y)) * slope, w), y);
        }
        if (a.x == b.x && a.y == b.y)
            mark(a.x, a.y);
    };

    long long minx = w, maxx = -1, miny = h, maxy = -1;
    long first = 0;
    // Runs one step past the last point, so that the final polygon is closed without a trailing
    // separator. i == count is tested first, which keeps points[count] from being read.
    for (long i = 0; i <= count; ++i) {
        const bool separator = i == count || points[i].x == -1;
        if (separator) {
            const long n = i - first;
            // The remainder joins the last point to the first: with n = 4, k = 3 leads back to
            // point 0. Two separators in a row give n = 0 and draw nothing.
            for (long k = 0; k < n; ++k)
                edge(points[first + k], points[first + (k + 1) % n]);
            first = i + 1;
            continue;
        }
        minx = std::min<long long>(minx, points[i].x);
        maxx = std::max<long long>(maxx, points[i].x);
        miny = std::min<long long>(miny, points[i].y);
        maxy = std::max<long long>(maxy, points[i].y);
    }
    if (maxx < minx || maxy < miny)
        return;
    // One pixel of margin, where the image has room, lets the flood run around the shapes.
    const long bx0 = Clamp(minx - 1, 0, w - 1);
    const long bx1 = Clamp(maxx + 1, 0, w - 1);
    const long by0 = Clamp(miny - 1, 0, h - 1);
    const long by1 = Clamp(maxy + 1, 0, h - 1);
    if (bx1 < bx0 || by1 < by0)
        return;

    // Flood the box from its border; whatever the fill cannot reach is inside.
    std::vector<long> stack;
    auto seed = [&](long x, long y) {
        BYTE& o = outline[static_cast<size_t>(y) * w + x];
        // A pixel is marked when it is pushed, not when it is popped, so it enters the stack at
        // most once.
        if (o == 0) {
            o = 2;
            stack.push_back(y * w + x);
        }
    };
    for (long x = bx0; x <= bx1; ++x) {
        seed(x, by0);
        seed(x, by1);
    }
    for (long y = by0; y <= by1; ++y) {
        seed(bx0, y);
        seed(bx1, y);
    }
    while (!stack.empty()) {
        const long p = stack.back();
        stack.pop_back();
        // Undoes y * w + x: with w = 100, p = 250 is column 50 of row 2.
        const long x = p % w;
        const long y = p / w;
        // The flood spreads to four neighbours only, so it cannot slip through diagonal steps of
        // an outline. These tests also keep x from wrapping into the next row.
        if (x > bx0)
            seed(x - 1, y);
        if (x < bx1)
            seed(x + 1, y);
        if (y > by0)
            seed(x, y - 1);
        if (y < by1)
            seed(x, y + 1);
    }
    for (long y = by0; y <= by1; ++y) {
        for (long x = bx0; x <= bx1; ++x) {
            // Edge pixels and enclosed ones are both selected. Pixels the flood reached are left
            // alone, so earlier selections survive.
            if (outline[static_cast<size_t>(y) * w + x] != 2)
                selection[static_cast<size_t>(y) * w + x] = 255;
        }
    }
    RECT& box = info.selectionBox;
    box.left = std::min<LONG>(box.left, bx0);
    // bx1 and by1 are inclusive while right and top of the box are exclusive, hence the added 1.
    box.right = std::max<LONG>(box.right, bx1 + 1);
    box.bottom = std::min<LONG>(box.bottom, by0);
    box.top = std::max<LONG>(box.top, by1 + 1);
}
