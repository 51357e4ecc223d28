// Pixel probes of a painted view: the image at its place and zoom, the three
// point shapes with their pen colours, the selected point in green, and the
// numbers blended over the picture.
#include "point_view_paint_win.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"

namespace {

// A 32-bit top-down surface standing in for the window.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // Holds the bitmap the device context came with, which has to be put back before the cleanup.
    HGDIOBJ old = nullptr;
    DWORD* pixels = nullptr;
    int width;
    int height;

    Surface(int w, int h) : width(w), height(h)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = w;
        // A negative height makes row 0 the top row, so At can index with y directly; a positive
        // one would store the picture bottom-up.
        bmi.bmiHeader.biHeight = -h;
        bmi.bmiHeader.biPlanes = 1;
        // At 32 bits a row needs no padding, which is why y * width + x finds a pixel.
        bmi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
        pixels = static_cast<DWORD*>(bits);
    }
    ~Surface()
    {
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one is selected back first. The pixels pointer ends with the bitmap.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // As a COLORREF (red in the low byte).
    COLORREF At(int x, int y) const
    {
        // GDI may batch drawing calls; the flush completes them before the bitmap memory is read
        // directly.
        GdiFlush();
        const DWORD p = pixels[y * width + x];
        // The surface stores red in bits 16 to 23 and a COLORREF stores it in the low byte.
        // RGB(88, 0, 255) lies in memory as 0x5800FF and is returned as 0xFF0058.
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }
};

std::unique_ptr<CRasterImage> Solid(int w, int h, COLORREF colour)
{
    auto image = std::make_unique<CRasterImage>(w, h, 24, 0);
    for (long y = 0; y < h; ++y) {
        for (long x = 0; x < w; ++x) {
            image->SetPixelColor(x, y, colour);
        }
    }
    return image;
}

constexpr COLORREF kGrey = RGB(128, 128, 128);

struct Scene {
    std::unique_ptr<CRasterImage> image = Solid(200, 40, kGrey);
    std::vector<PackedControlPoint> points;
    PointViewPaint paint;

    Scene()
    {
        // Fourteen points along a row, 14 pixels apart.
        for (int i = 0; i < 14; ++i) {
            // The x values run from 5 to 5 + 14 * 13 = 187, inside the 200 pixel wide image, and y
            // = 20 is half its height.
            points.push_back(PackControlPoint(5 + 14 * i, 20));
        }
        paint.image = image.get();
        // The paint data only points into the image and the vector, so the vector must not grow
        // after this and the scene must outlive the painting.
        paint.points = points.data();
        paint.pointCount = static_cast<int>(points.size());
        paint.clientWidth = 240;
        paint.clientHeight = 100;
        paint.mapping = MakeViewMapping(240, 100, 200, 40, 1.0f, 0, 0);
    }
    // Probes go through the same mapping as the painter, so they follow the origin and zoom
    // instead of assuming a place.
    int X(int i) const { return paint.mapping.ClientX(ControlPointX(points[i])); }
    int Y(int i) const { return paint.mapping.ClientY(ControlPointY(points[i])); }
};

// The right and bottom bounds are exclusive, so x0 - 2 to x0 + 2 covers four columns.
int CountIn(const Surface& s, int x0, int y0, int x1, int y1, COLORREF colour)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += s.At(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

TEST(PointViewPaint, ImageIsCentredAndZoomed)
{
    Scene scene;
    scene.paint.showPoints = false;
    Surface surface(240, 100);
    PaintPointView(surface.dc, scene.paint);
    // The 200 x 40 image is centred in 240 x 100: (240 - 200) / 2 = 20 and (100 - 40) / 2 = 30. It
    // covers x 20 to 219 and y 30 to 69, and the probes just outside are black.
    EXPECT_EQ(scene.paint.mapping.originX, 20);
    EXPECT_EQ(scene.paint.mapping.originY, 30);
    EXPECT_EQ(surface.At(20, 30), kGrey);
    EXPECT_EQ(surface.At(219, 69), kGrey);
    EXPECT_EQ(surface.At(19, 30), RGB(0, 0, 0));
    EXPECT_EQ(surface.At(220, 69), RGB(0, 0, 0));
    EXPECT_EQ(surface.At(20, 70), RGB(0, 0, 0));

    scene.paint.mapping = MakeViewMapping(240, 100, 200, 40, 2.0f, 30, 5);
    PaintPointView(surface.dc, scene.paint);
    // At zoom 2 the image is 400 x 80. It is wider than the client, so the scroll of 30 sets
    // originX to -30; it is lower than the client, so it stays centred at (100 - 80) / 2 = 10 and
    // the scroll of 5 has no effect.
    EXPECT_EQ(scene.paint.mapping.originX, -30);
    EXPECT_EQ(scene.paint.mapping.originY, 10);
    EXPECT_EQ(surface.At(0, 10), kGrey);
    EXPECT_EQ(surface.At(239, 89), kGrey);
    EXPECT_EQ(surface.At(239, 90), RGB(0, 0, 0));
}

TEST(PointViewPaint, ShapesAndPenColours)
{
    const COLORREF pen0 = RGB(88, 0, 255);
    const COLORREF pen13 = RGB(112, 72, 255);
    const COLORREF green = RGB(0, 255, 0);
    const COLORREF white = RGB(255, 255, 255);
    // The style 7 matches none of the named shapes and runs through the last branch, so an unknown
    // style is expected to give a square.
    for (int style : {int{kPointCross}, int{kPointCircle}, int{kPointSquare}, 7}) {
        SCOPED_TRACE(style);
        Scene scene;
        scene.paint.pointStyle = style;
        // Selecting the second point leaves points 0 and 13 in their own pen colours, so both
        // kinds of colour are probed in one painting.
        scene.paint.selected = 1;
        Surface surface(240, 100);
        PaintPointView(surface.dc, scene.paint);
        const int x0 = scene.X(0), y0 = scene.Y(0);
        const int x13 = scene.X(13), y13 = scene.Y(13);
        const int x1 = scene.X(1), y1 = scene.Y(1);
        EXPECT_EQ(ControlPointPenColour(0), pen0);
        EXPECT_EQ(ControlPointPenColour(13), pen13);
        if (style == kPointCross) {
            EXPECT_EQ(surface.At(x0 + 3, y0), pen0);
            EXPECT_EQ(surface.At(x0 - 5, y0), pen0);
            EXPECT_EQ(surface.At(x0, y0 - 4), pen0);
            // The arms lie on the point's own row and column, so a pixel off both still shows the
            // picture.
            EXPECT_EQ(surface.At(x0 + 3, y0 + 3), kGrey) << "a cross has no box";
            EXPECT_EQ(surface.At(x13, y13 + 4), pen13);
            EXPECT_EQ(surface.At(x1 - 3, y1), green);
        } else if (style == kPointCircle) {
            // Everything drawn stays inside the 4 x 4 box.
            EXPECT_GT(CountIn(surface, x0 - 2, y0 - 2, x0 + 2, y0 + 2, pen0), 0);
            // Equal counts in the 12 x 12 area and the 4 x 4 box mean that no pen pixel lies
            // outside the box.
            EXPECT_EQ(CountIn(surface, x0 - 6, y0 - 6, x0 + 6, y0 + 6, pen0),
                      CountIn(surface, x0 - 2, y0 - 2, x0 + 2, y0 + 2, pen0));
            EXPECT_GT(CountIn(surface, x13 - 2, y13 - 2, x13 + 2, y13 + 2, pen13), 0);
            EXPECT_GT(CountIn(surface, x1 - 2, y1 - 2, x1 + 2, y1 + 2, green), 0);
            EXPECT_EQ(surface.At(x0 + 3, y0), kGrey);
        } else {
            // The square's border and its white inside.
            EXPECT_EQ(surface.At(x0 - 2, y0 - 2), pen0);
            // The square covers offsets -2 to +1 in both directions. Its border is at -2 and +1,
            // the white inside at -1 and 0, and offset +2 is picture again.
            EXPECT_EQ(surface.At(x0 + 1, y0 + 1), pen0);
            EXPECT_EQ(surface.At(x0 - 1, y0 - 1), white);
            EXPECT_EQ(surface.At(x0, y0), white);
            EXPECT_EQ(surface.At(x0 + 2, y0), kGrey);
            EXPECT_EQ(surface.At(x13 - 2, y13), pen13);
            EXPECT_EQ(surface.At(x1 - 2, y1), green);
        }
    }
}

TEST(PointViewPaint, HiddenPointsAreNotDrawn)
{
    Scene scene;
    scene.paint.showPoints = false;
    scene.paint.pointStyle = kPointSquare;
    Surface surface(240, 100);
    PaintPointView(surface.dc, scene.paint);
    // This is the corner where a visible square would have its border.
    EXPECT_EQ(surface.At(scene.X(0) - 2, scene.Y(0) - 2), kGrey);
}

TEST(PointViewPaint, NumbersAreBlendedOverThePicture)
{
    Scene scene;
    // The markers are off so that they cannot cover the label area probed below.
    scene.paint.showPoints = false;
    scene.paint.showNumbers = true;
    Surface surface(240, 100);
    PaintPointView(surface.dc, scene.paint);
    // Dark red at alpha 60 over grey: 128 * 195 / 255 + 78 * 60 / 255 and
    // 128 * 195 / 255; the white digits are brighter.
    int background = 0, digits = 0;
    const int x = scene.X(0), y = scene.Y(0);
    for (int py = y; py < y + 10; ++py) {
        for (int px = x; px < x + 6; ++px) {
            const COLORREF c = surface.At(px, py);
            // The sums come to about 97.9 + 18.4 = 116 for red and 98 for green and blue; the
            // margin of 2 absorbs rounding in the blend.
            if (std::abs(GetRValue(c) - 116) <= 2 && std::abs(GetGValue(c) - 98) <= 2 &&
                std::abs(GetBValue(c) - 98) <= 2) {
                ++background;
            } else if (GetGValue(c) > 110) {
                ++digits;
            }
        }
    }
    EXPECT_GT(background, 10);
    EXPECT_GT(digits, 0);
    // The label begins at the point itself, so the pixel diagonally above it keeps the plain
    // picture colour.
    EXPECT_EQ(surface.At(x - 1, y - 1), kGrey);
}

TEST(PointViewPaint, EmptyClientPaintsNothing)
{
    Scene scene;
    // Only the client width becomes zero; the image, the points and the mapping stay usable, so
    // the empty client alone has to stop the painting.
    scene.paint.clientWidth = 0;
    Surface surface(20, 20);
    PaintPointView(surface.dc, scene.paint);
    EXPECT_EQ(surface.At(5, 5), RGB(0, 0, 0));
}

} // namespace
