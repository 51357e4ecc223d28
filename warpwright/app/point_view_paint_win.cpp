// Off-screen composition of a view, its points and their numbers.
#include "point_view_paint_win.h"

#include <cstdio>
#include <cstring>

#include "imagelib/gdi_scope_win.h"
#include "imagelib/raster_image.h"

namespace {

// Paints a view in two stages. PaintPointView composes the image and the point marks in an
// off-screen bitmap and copies it to the window in one step, which avoids flicker. The numbers are
// then blended straight onto the window, so they have to come after the copy, which would cover
// them. Image, marks and numbers take their positions from the same mapping and so stay aligned at
// any zoom.
HBITMAP CreateDib(HDC like, int width, int height, WORD bits, void** pixels)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = bits;
    bmi.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(like, &bmi, DIB_RGB_COLORS, pixels, nullptr, 0);
}

void DrawOnePoint(HDC dc, int x, int y, int style)
{
    switch (style) {
    case kPointCross:
        // LineTo leaves out its end pixel, so at x = 100 the horizontal stroke covers 95 to 104.
        MoveToEx(dc, x - 5, y, nullptr);
        LineTo(dc, x + 5, y);
        MoveToEx(dc, x, y - 5, nullptr);
        LineTo(dc, x, y + 5);
        break;
    case kPointCircle:
        Ellipse(dc, x - 2, y - 2, x + 2, y + 2);
        break;
    default:
        // GDI leaves out the right and bottom edges: at x = 100 the square covers 98 to 101, four
        // pixels wide.
        Rectangle(dc, x - 2, y - 2, x + 2, y + 2);
        break;
    }
}

} // namespace

void DrawControlPoints(HDC dc, const PointViewPaint& paint)
{
    CScopedSelectObject brush(dc, GetStockObject(WHITE_BRUSH));
    for (int i = 0; i < paint.pointCount; ++i) {
        const COLORREF colour = i == paint.selected ? kSelectedPointPenColour : ControlPointPenColour(i);
        CScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
        // Declared after the pen and so destroyed before it, because a pen must not be deleted
        // while it is selected into a device context.
        CScopedSelectObject selected(dc, pen.get());
        DrawOnePoint(dc, paint.mapping.ClientX(ControlPointX(paint.points[i])),
                     paint.mapping.ClientY(ControlPointY(paint.points[i])), paint.pointStyle);
    }
}

void DrawPointNumbers(HDC dc, const PointViewPaint& paint)
{
    void* bits = nullptr;
    CScopedBitmapDC box(dc, CreateDib(dc, kNumberBoxWidth, kNumberBoxHeight, 32, &bits));
    if (!box.ok() || !bits) {
        return;
    }
    CScopedGdiObject<HBRUSH> background(CreateSolidBrush(kNumberBackground));
    SetTextColor(box.get(), kNumberTextColour);
    SetBkMode(box.get(), TRANSPARENT);
    const RECT whole = {0, 0, kNumberBoxWidth, kNumberBoxHeight};
    // The alpha applies to the whole box, 60 of 255 or about 24 percent; the last 0 means the
    // bitmap's own alpha bytes are ignored.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, kNumberAlpha, 0};
    for (int i = 0; i < paint.pointCount; ++i) {
        char text[16];
        const int length = std::snprintf(text, sizeof text, "%d", i + 1);
        // The box is reused for each number, so the fill wipes the digits of the one before.
        FillRect(box.get(), &whole, background.get());
        TextOutA(box.get(), 0, 0, text, length);
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(box.get(), text, length, &extent);
        // Only the part the text takes up is blended. It is cut to the 40 by 20 box because
        // AlphaBlend fails when the source rectangle reaches outside its bitmap.
        const int w = extent.cx < 1 ? 1 : (extent.cx > kNumberBoxWidth ? kNumberBoxWidth : extent.cx);
        const int h = extent.cy < 1 ? 1 : (extent.cy > kNumberBoxHeight ? kNumberBoxHeight : extent.cy);
        AlphaBlend(dc, paint.mapping.ClientX(ControlPointX(paint.points[i])),
                   paint.mapping.ClientY(ControlPointY(paint.points[i])), w, h, box.get(), 0, 0, w, h, blend);
    }
}

void PaintPointView(HDC dc, const PointViewPaint& paint)
{
    if (paint.clientWidth <= 0 || paint.clientHeight <= 0) {
        return;
    }
    void* bits = nullptr;
    CScopedBitmapDC canvas(dc, CreateDib(dc, paint.clientWidth, paint.clientHeight, 24, &bits));
    if (!canvas.ok()) {
        return;
    }
    // Without a valid image the points are still drawn and the canvas still copied.
    if (paint.image && paint.image->IsValid()) {
        const long w = static_cast<long>(paint.image->GetWidth());
        const long h = static_cast<long>(paint.image->GetHeight());
        paint.image->Stretch(canvas.get(), paint.mapping.originX, paint.mapping.originY, ZoomedExtent(w, paint.mapping.zoom),
                      ZoomedExtent(h, paint.mapping.zoom));
    }
    if (paint.showPoints) {
        DrawControlPoints(canvas.get(), paint);
    }
    BitBlt(dc, 0, 0, paint.clientWidth, paint.clientHeight, canvas.get(), 0, 0, SRCCOPY);
    if (paint.showNumbers) {
        DrawPointNumbers(dc, paint);
    }
}
