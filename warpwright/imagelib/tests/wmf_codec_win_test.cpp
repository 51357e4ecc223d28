// Metafiles recorded with GDI's own metafile calls, loaded by the codec and
// compared with the same shapes drawn directly into a bitmap.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"

namespace {

using Bytes = std::vector<BYTE>;

struct Shape {
    RECT rect;
    COLORREF colour;
};

// Filled rectangles without outlines, inside a 120 x 80 picture.
const Shape kShapes[] = {
    {{0, 0, 120, 80}, RGB(250, 250, 250)},
    {{10, 8, 70, 50}, RGB(200, 30, 40)},
    {{50, 30, 110, 72}, RGB(20, 160, 60)},
    {{30, 55, 45, 75}, RGB(10, 20, 220)},
};
const long kWidth = 120, kHeight = 80;

void DrawShapes(HDC dc)
{
    SelectObject(dc, GetStockObject(NULL_PEN));
    for (const Shape& s : kShapes) {
        HBRUSH brush = CreateSolidBrush(s.colour);
        HGDIOBJ old = SelectObject(dc, brush);
        // With no pen, Rectangle fills up to but not including right and bottom; +1 covers them.
        Rectangle(dc, s.rect.left, s.rect.top, s.rect.right + 1, s.rect.bottom + 1);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

// The colour the shapes give at (x, y), y from the top.
COLORREF Expected(long x, long y)
{
    COLORREF c = RGB(255, 255, 255);
    for (const Shape& s : kShapes)
        if (x >= s.rect.left && x < s.rect.right && y >= s.rect.top && y < s.rect.bottom)
            c = s.colour;
    return c;
}

// True when (x, y) is at least margin pixels from every shape's edge.
bool AwayFromEdges(long x, long y, long margin)
{
    for (const Shape& s : kShapes) {
        const long edges[4] = {x - s.rect.left, s.rect.right - x, y - s.rect.top, s.rect.bottom - y};
        for (long e : edges)
            if (labs(e) < margin)
                return false;
    }
    return true;
}

COLORREF ColourOf(const CRasterImage& image, long x, long yFromTop)
{
    const RGBQUAD q = image.GetPixelColor(x, static_cast<long>(image.GetHeight()) - 1 - yFromTop);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Compares the image, scaled to the picture's size, with the shapes away from their edges.
void ExpectShapes(const CRasterImage& image)
{
    ASSERT_TRUE(image.IsValid());
    const double fx = static_cast<double>(image.GetWidth()) / kWidth;
    const double fy = static_cast<double>(image.GetHeight()) / kHeight;
    int checked = 0;
    for (long y = 0; y < kHeight; ++y) {
        for (long x = 0; x < kWidth; ++x) {
            if (!AwayFromEdges(x, y, 2))
                continue;
            const long ix = static_cast<long>((x + 0.5) * fx);
            const long iy = static_cast<long>((y + 0.5) * fy);
            ASSERT_EQ(ColourOf(image, ix, iy), Expected(x, y)) << "at " << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 4000);
}

Bytes EnhancedMetafile()
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    DrawShapes(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    Bytes bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(emf);
    return bytes;
}

Bytes WindowsMetafile()
{
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kWidth, kHeight, nullptr);
    DrawShapes(dc);
    HMETAFILE wmf = CloseMetaFile(dc);
    Bytes bytes(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(wmf);
    return bytes;
}

void Put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}

// The placeable header before a Windows metafile: box in the metafile's units.
Bytes Placeable(const Bytes& wmf, int left, int top, int right, int bottom, unsigned inch)
{
    Bytes b(22 + wmf.size(), 0);
    std::copy(wmf.begin(), wmf.end(), b.begin() + 22);
    b[0] = 0xD7;
    b[1] = 0xCD;
    b[2] = 0xC6;
    b[3] = 0x9A;
    Put16(b, 6, static_cast<unsigned>(left));
    Put16(b, 8, static_cast<unsigned>(top));
    Put16(b, 10, static_cast<unsigned>(right));
    Put16(b, 12, static_cast<unsigned>(bottom));
    Put16(b, 14, inch);
    unsigned sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= b[2 * i] | (b[2 * i + 1] << 8);
    Put16(b, 20, sum);
    return b;
}

bool Load(CRasterImage& image, Bytes bytes)
{
    bytes.push_back(0);
    return image.Decode(bytes.data(), static_cast<DWORD>(bytes.size() - 1), RASTER_FORMAT_WMF);
}

TEST(Metafile, EnhancedMetafileShowsItsShapes)
{
    CRasterImage image;
    ASSERT_TRUE(Load(image, EnhancedMetafile())) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), static_cast<DWORD>(kWidth + 1));
    EXPECT_EQ(image.GetHeight(), static_cast<DWORD>(kHeight + 1));
    EXPECT_EQ(image.GetBpp(), 24);
    ExpectShapes(image);
}

TEST(Metafile, PlaceableMetafileShowsItsShapes)
{
    const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int d = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return d;
    }();
    CRasterImage image;
    ASSERT_TRUE(Load(image, Placeable(WindowsMetafile(), 0, 0, kWidth, kHeight, static_cast<unsigned>(dpi))))
        << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), static_cast<DWORD>(kWidth));
    EXPECT_EQ(image.GetHeight(), static_cast<DWORD>(kHeight));
    ExpectShapes(image);
    // Twice the units per inch: half the size, the same picture.
    ASSERT_TRUE(Load(image, Placeable(WindowsMetafile(), 0, 0, kWidth, kHeight, static_cast<unsigned>(dpi * 2))));
    EXPECT_EQ(image.GetWidth(), static_cast<DWORD>(kWidth / 2));
}

TEST(Metafile, BareWindowsMetafileLoads)
{
    CRasterImage image;
    ASSERT_TRUE(Load(image, WindowsMetafile())) << image.GetLastError();
    EXPECT_GT(image.GetWidth(), 0u);
}

TEST(Metafile, SizesAndRefusals)
{
    const Bytes wmf = WindowsMetafile();
    CRasterImage image;
    // 10000 x 5000 pixels become 4000 x 2000.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(Load(image, Placeable(wmf, 0, 0, 10000, 5000, static_cast<unsigned>(dpi)))) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 4000u);
    EXPECT_EQ(image.GetHeight(), 2000u);
    // A box with no area ends at once.
    EXPECT_FALSE(Load(image, Placeable(wmf, 5, 5, 5, 5, 96)));
    EXPECT_STREQ(image.GetLastError(), "empty WMF");
    // Units per inch 0: not placeable, and not an enhanced metafile either.
    EXPECT_FALSE(Load(image, Placeable(wmf, 0, 0, 100, 100, 0)));
    EXPECT_STREQ(image.GetLastError(), "corrupted WMF");
    EXPECT_FALSE(Load(image, Bytes(100, 0x42)));
    EXPECT_STREQ(image.GetLastError(), "corrupted WMF");
    // A placeable header that claims more metafile than there is.
    Bytes cut = Placeable(wmf, 0, 0, 100, 100, 96);
    cut.resize(60);
    EXPECT_FALSE(Load(image, cut));
    EXPECT_STREQ(image.GetLastError(), "corrupted WMF");
    BYTE* buffer = nullptr;
    long size = 0;
    EXPECT_FALSE(image.Encode(buffer, size, RASTER_FORMAT_WMF));
    EXPECT_STREQ(image.GetLastError(), "Save WMF not supported");
}

} // namespace
