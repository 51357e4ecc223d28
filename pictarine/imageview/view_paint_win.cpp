// Drawing views of bitmaps from their pixel memory.
#include "imageview/view_paint_win.h"

#include "forms/gdi_scope_win.h"

#include <algorithm>

namespace {

// Rectangles that do not meet give Right <= Left or Bottom <= Top rather than zeros, so the result
// needs an IsEmpty test before use.
TRect Intersect(const TRect& A, const TRect& B)
{
    return Rect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom));
}

} // namespace

// Source is not clipped here and has to lie inside the bitmap, since its top row is where reading
// starts; DrawViewArea ensures this by intersecting first.
void DrawBitmapRect(HDC DC, const TBitmap& Bitmap, const TRect& Source, const TRect& Dest)
{
    if (Source.IsEmpty() || Dest.IsEmpty() || TBitmap::BitsPerPixel(Bitmap.PixelFormat()) != 24)
        return;
    // The rows from Source.Top on as a top-down DIB of just those rows, so
    // that the source's vertical origin is not in question.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // The full bitmap width, not Source's, because GDI derives the length of a row from it;
    // Source.Left then picks the columns.
    info.bmiHeader.biWidth = Bitmap.Width();
    info.bmiHeader.biHeight = -Source.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const bool stretched = Source.Width() != Dest.Width() || Source.Height() != Dest.Height();
    // COLORONCOLOR drops surplus pixels instead of combining them. The previous mode is put back
    // below, as the DC belongs to the caller.
    const int oldMode = stretched ? SetStretchBltMode(DC, COLORONCOLOR) : 0;
    StretchDIBits(DC, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Source.Left, 0, Source.Width(),
                  Source.Height(), Bitmap.ScanLine(Source.Top), &info, DIB_RGB_COLORS, SRCCOPY);
    if (stretched)
        SetStretchBltMode(DC, oldMode);
}

void DrawViewArea(HDC DC, const TRect& Area, const TViewRect& View, const TBitmap& Image, TColor Back)
{
    if (Area.IsEmpty())
        return;
    const TPoint origin = View.Origin();
    const TRect picture = Bounds(origin.X, origin.Y, Image.Width(), Image.Height());
    const TRect shown = Intersect(Area, picture);
    // The background only where the picture does not reach.
    TScopedGdiObject<HRGN> rest(CreateRectRgn(Area.Left, Area.Top, Area.Right, Area.Bottom));
    if (!shown.IsEmpty()) {
        TScopedGdiObject<HRGN> covered(CreateRectRgn(shown.Left, shown.Top, shown.Right, shown.Bottom));
        CombineRgn(rest.Handle(), rest.Handle(), covered.Handle(), RGN_DIFF);
    }
    TScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(Back)));
    FillRgn(DC, rest.Handle(), brush.Handle());
    if (!shown.IsEmpty()) {
        // Back from box to image pixels: with the origin at (100, 75), the box point (120, 80) is
        // image pixel (20, 5). Both rectangles have equal sizes, so nothing is stretched.
        const TRect source = Rect(shown.Left - origin.X, shown.Top - origin.Y, shown.Right - origin.X,
                                  shown.Bottom - origin.Y);
        DrawBitmapRect(DC, Image, source, shown);
    }
}

void ScrollViewBox(HDC DC, int32_t BoxWidth, int32_t BoxHeight, TPoint Moved,
                   const std::function<void(const TRect& Area)>& DrawArea)
{
    if (Moved.X == 0 && Moved.Y == 0)
        return;
    // The copy comes before the strips are drawn; afterwards it would shift the new strips too.
    BitBlt(DC, -Moved.X, -Moved.Y, BoxWidth, BoxHeight, DC, 0, 0, SRCCOPY);
    const TExposedStrips strips = ExposedStrips(BoxWidth, BoxHeight, Moved);
    // DrawArea also receives the empty strip of an axis that did not move, so it must accept one,
    // as DrawViewArea does.
    DrawArea(strips.Rows);
    DrawArea(strips.Columns);
}
