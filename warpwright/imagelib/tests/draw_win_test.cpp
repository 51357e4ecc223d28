// Drawing onto device contexts and exchanging images with Windows bitmaps and
// clipboard memory, read back from DIB sections under Wine.
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"
#include "test_images.h"
#include "testsupport/scratch.h"

namespace {

// A 32-bit top-down DIB section on a memory DC, filled with one colour.
class Canvas {
public:
    Canvas(long width, long height, COLORREF fill) : w(width), h(height)
    {
        // The bitmap is selected into the DC, so drawing on that DC lands in the memory bits
        // points to, where At can read it.
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = w;
        // A negative height makes the rows run from the top down, so row y starts at bits[y * w]
        // with no flip.
        bmi.bmiHeader.biHeight = -h;
        bmi.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel fills one DWORD and rows need no padding, which is why w * h values
        // cover the whole section.
        bmi.bmiHeader.biBitCount = 32;
        memoryDc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(memoryDc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        // The bitmap that was selected before is kept because the destructor has to put it back.
        old = SelectObject(memoryDc, bitmap);
        // A pixel holds red in its third byte and blue in its lowest, the reverse of a COLORREF:
        // RGB(1, 2, 3) is stored as 0x010203.
        for (long i = 0; i < w * h; ++i)
            bits[i] = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    }
    ~Canvas()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(memoryDc, old);
        DeleteObject(bitmap);
        DeleteDC(memoryDc);
    }
    HDC dc() const { return memoryDc; }
    // Colour at (x, y), y from the top, as a COLORREF.
    COLORREF At(long x, long y) const
    {
        // GDI may hold drawing calls in a batch. Without the flush, the memory could be read
        // before they have been carried out.
        GdiFlush();
        const DWORD p = bits[y * w + x];
        return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
    }

private:
    long w, h;
    HDC memoryDc;
    HBITMAP bitmap;
    HGDIOBJ old;
    DWORD* bits = nullptr;
};

COLORREF ColourOf(const CRasterImage& image, long x, long yFromTop)
{
    // Image rows count from the bottom and canvas rows from the top: in an image 5 rows high,
    // yFromTop 0 reads row 4.
    const RGBQUAD q = image.GetPixelColor(x, static_cast<long>(image.GetHeight()) - 1 - yFromTop);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

TEST(Draw, PlainPathAtOwnSize)
{
    // With 7 pixels a row needs padding at each of these depths, and at 1 and 4 bits it also ends
    // inside a byte, so a wrong row stride would show.
    for (long bpp : {1L, 4L, 8L, 24L}) {
        SCOPED_TRACE(bpp);
        CRasterImage image(7, 5, bpp, 0);
        FillPattern(image);
        Canvas canvas(12, 10, RGB(1, 2, 3));
        EXPECT_EQ(image.Draw(canvas.dc(), 2, 3), 1);
        for (long y = 0; y < 10; ++y) {
            for (long x = 0; x < 12; ++x) {
                // A 7 x 5 image at (2, 3) covers columns 2 to 8 and rows 3 to 7. The pixels around
                // it must keep the fill colour.
                const bool inside = x >= 2 && x < 9 && y >= 3 && y < 8;
                ASSERT_EQ(canvas.At(x, y), inside ? ColourOf(image, x - 2, y - 3) : RGB(1, 2, 3)) << x << "," << y;
            }
        }
    }
}

TEST(Draw, Refusals)
{
    CRasterImage image(3, 3, 24, 0);
    Canvas canvas(4, 4, RGB(1, 2, 3));
    // The last two arguments are the drawn width and height. A width of 0 is refused, not taken as
    // a request for the image's own size.
    EXPECT_EQ(image.Draw(canvas.dc(), 0, 0, 0, 3), 0);
    EXPECT_EQ(image.Draw(nullptr, 0, 0), 0);
    image.Enable(false);
    EXPECT_EQ(image.Draw(canvas.dc(), 0, 0), 0);
    // The refused calls must also have left the canvas as it was.
    EXPECT_EQ(canvas.At(0, 0), RGB(1, 2, 3));
    CRasterImage empty;
    EXPECT_EQ(empty.Draw(canvas.dc(), 0, 0), 0);
    EXPECT_EQ(empty.Stretch(canvas.dc(), 0, 0, 2, 2), 0);
}

TEST(Draw, AlphaOverBlack)
{
    CRasterImage image(3, 2, 24, 0);
    image.Clear(255);
    image.AlphaCreate();
    image.AlphaSet(128);
    Canvas canvas(5, 5, RGB(0, 0, 0));
    EXPECT_EQ(image.Draw(canvas.dc(), 1, 1), 1);
    // Alpha 128 gives a = 128 * 256 >> 8 = 128, and white over black becomes 255 * 128 >> 8 = 127,
    // not 128.
    EXPECT_EQ(canvas.At(1, 1), RGB(127, 127, 127));
    EXPECT_EQ(canvas.At(3, 2), RGB(127, 127, 127));
    // Three columns from x = 1 end at column 3, so column 4 is the first one outside.
    EXPECT_EQ(canvas.At(4, 2), RGB(0, 0, 0));
}

TEST(Draw, TransparentIndexAndClipping)
{
    CRasterImage image(4, 4, 8, 0);
    image.SetPaletteIndex(1, 250, 0, 0);
    // Image row x counts from the bottom, so on the canvas this diagonal climbs from bottom left
    // to top right.
    for (long x = 0; x < 4; ++x)
        image.SetPixelIndex(x, x, 1); // a diagonal; the rest is index 0
    image.SetTransIndex(0);
    Canvas canvas(6, 6, RGB(9, 9, 9));
    // Only the left half of the destination is visible.
    IntersectClipRect(canvas.dc(), 0, 0, 3, 6);
    EXPECT_EQ(image.Draw(canvas.dc(), 1, 1), 1);
    for (long y = 0; y < 6; ++y) {
        for (long x = 0; x < 6; ++x) {
            // Drawn at (1, 1), the diagonal passes through (1, 4), (2, 3), (3, 2) and (4, 1). The
            // clip at column 3 leaves the first two.
            const bool diagonal = x >= 1 && x < 5 && y >= 1 && y < 5 && (x - 1) == 3 - (y - 1);
            const bool visible = x < 3;
            EXPECT_EQ(canvas.At(x, y), diagonal && visible ? RGB(250, 0, 0) : RGB(9, 9, 9)) << x << "," << y;
        }
    }
}

TEST(Draw, ClipRectangleAndTheDevicesClippingAfterwards)
{
    CRasterImage image(4, 4, 24, 0);
    image.Clear(200);
    Canvas canvas(6, 6, RGB(0, 0, 0));
    // GetClipRgn copies into a region that must already exist, so an empty one is made first. It
    // returns 0 when the DC has no clip region and 1 when it has one.
    HRGN before = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(canvas.dc(), before), 0); // no clip region
    RECT clip = {0, 0, 2, 6};
    // The two -1 arguments are accepted as a size, unlike the 0 that the refusals test passes.
    EXPECT_EQ(image.Draw(canvas.dc(), 0, 0, -1, -1, &clip), 1);
    // The right edge of a RECT is exclusive: a clip from 0 to 2 lets columns 0 and 1 through.
    EXPECT_EQ(canvas.At(1, 1), RGB(200, 200, 200));
    EXPECT_EQ(canvas.At(2, 1), RGB(0, 0, 0));
    // A clip region left behind by the draw would make this 1 and would cut the next draw at
    // column 2.
    EXPECT_EQ(GetClipRgn(canvas.dc(), before), 0); // still none
    DeleteObject(before);
    // And the whole image draws again afterwards.
    EXPECT_EQ(image.Draw(canvas.dc(), 0, 0), 1);
    EXPECT_EQ(canvas.At(3, 3), RGB(200, 200, 200));
}

TEST(Draw, ComplexClipRegionComesBackWhole)
{
    // Two separate rectangles, as a partly covered window has: after a draw
    // with a clip rectangle the region is the same two rectangles, not their box.
    CRasterImage image(8, 8, 24, 0);
    image.Clear(90);
    image.AlphaCreate();
    // At alpha 255 blending gives back the image's own value, so the colours can be compared
    // exactly although the blending code runs.
    image.AlphaSet(255); // the blending path
    Canvas canvas(8, 8, RGB(0, 0, 0));
    HRGN two = CreateRectRgn(0, 0, 3, 8);
    HRGN right = CreateRectRgn(5, 0, 8, 8);
    // The union replaces the first rectangle in two, leaving columns 0 to 2 and 5 to 7 with a gap
    // at 3 and 4.
    CombineRgn(two, two, right, RGN_OR);
    // The DC takes a copy of the region. The test still owns two, can compare with it later and
    // has to delete it.
    SelectClipRgn(canvas.dc(), two);
    RECT clip = {0, 0, 8, 4};
    EXPECT_EQ(image.Draw(canvas.dc(), 0, 0, -1, -1, &clip), 1);
    // Pixels may change only where the region and the clip rectangle overlap, which is rows 0 to 3
    // of both column groups.
    EXPECT_EQ(canvas.At(1, 1), RGB(90, 90, 90));
    EXPECT_EQ(canvas.At(4, 1), RGB(0, 0, 0)); // between the two rectangles
    EXPECT_EQ(canvas.At(6, 5), RGB(0, 0, 0)); // outside the clip rectangle
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    // This is an assertion because the comparison below means something only if a region was
    // copied into after.
    ASSERT_EQ(GetClipRgn(canvas.dc(), after), 1);
    EXPECT_TRUE(EqualRgn(after, two));
    DeleteObject(after);
    DeleteObject(right);
    DeleteObject(two);
}

TEST(Draw, ViewportOriginOfAScrolledView)
{
    // Logical coordinates throughout: with the origin moved, both paths land
    // at the same device pixels.
    for (bool blend : {false, true}) {
        SCOPED_TRACE(blend);
        CRasterImage image(2, 2, 24, 0);
        image.Clear(150);
        if (blend) {
            image.AlphaCreate();
            image.AlphaSet(255);
        }
        Canvas canvas(6, 6, RGB(0, 0, 0));
        // From here on logical (0, 0) is device pixel (2, 1), while At still reads device pixels.
        SetViewportOrgEx(canvas.dc(), 2, 1, nullptr);
        // The clip is logical too: one column and two rows, which is device column 2, rows 1 and
        // 2.
        RECT clip = {0, 0, 1, 2};
        EXPECT_EQ(image.Draw(canvas.dc(), 0, 0, -1, -1, &clip), 1);
        EXPECT_EQ(canvas.At(2, 1), RGB(150, 150, 150));
        EXPECT_EQ(canvas.At(2, 2), RGB(150, 150, 150));
        EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 0)); // cut by the clip rectangle
        // A path that ignored the origin would have painted this pixel.
        EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    }
}

TEST(Draw, ScaledWithAlphaAndNothingVisible)
{
    CRasterImage image(2, 1, 24, 0);
    image.SetPixelColor(0, 0, RGB(10, 20, 30));
    image.SetPixelColor(1, 0, RGB(40, 50, 60));
    image.AlphaCreate();
    image.AlphaSet(255);
    Canvas canvas(4, 2, RGB(0, 0, 0));
    // A 2 x 1 image drawn at 4 x 2 turns each pixel into a 2 x 2 block: columns 0 and 1 show the
    // first pixel, 2 and 3 the second.
    EXPECT_EQ(image.Draw(canvas.dc(), 0, 0, 4, 2), 1);
    EXPECT_EQ(canvas.At(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(2, 0), RGB(40, 50, 60));
    EXPECT_EQ(image.Draw(canvas.dc(), 100, 100), 1); // outside the device: nothing, no failure
}

TEST(Draw, MaskTransparency)
{
    CRasterImage image(3, 1, 24, 0);
    image.SetPixelColor(0, 0, RGB(255, 0, 255));
    image.SetPixelColor(1, 0, RGB(0, 128, 0));
    image.SetPixelColor(2, 0, RGB(255, 0, 255));
    // A 24-bit pixel has no index. Here 0 merely switches transparency on, and the colour set on
    // the next line selects the pixels; -1 further down switches it off.
    image.SetTransIndex(0);
    image.SetTransColor(RGBQUAD{255, 0, 255, 0});
    Canvas canvas(3, 1, RGB(5, 6, 7));
    EXPECT_EQ(image.Draw2(canvas.dc(), 0, 0), 1);
    EXPECT_EQ(canvas.At(0, 0), RGB(5, 6, 7));
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 128, 0));
    EXPECT_EQ(canvas.At(2, 0), RGB(5, 6, 7));

    image.SetTransIndex(-1);
    // Three pixels drawn 6 wide take two columns each, so column 0 shows the first and column 3
    // the second. With transparency off, the former key colour is drawn like the others.
    Canvas plain(6, 2, RGB(5, 6, 7));
    EXPECT_EQ(image.Draw2(plain.dc(), 0, 0, 6, 2), 1);
    EXPECT_EQ(plain.At(0, 1), RGB(255, 0, 255));
    EXPECT_EQ(plain.At(3, 0), RGB(0, 128, 0));
}

TEST(Draw, StretchAndTile)
{
    CRasterImage image(2, 2, 24, 0);
    FillPattern(image);
    Canvas canvas(4, 4, RGB(0, 0, 0));
    EXPECT_EQ(image.Stretch(canvas.dc(), 0, 0, 4, 4), 1);
    // At twice the size, canvas columns 0 and 1 show image column 0, and columns 2 and 3 show
    // column 1; rows work alike.
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 4; ++x)
            ASSERT_EQ(canvas.At(x, y), ColourOf(image, x / 2, y / 2)) << x << "," << y;
    // A source rectangle: the right column only, doubled.
    Canvas part(2, 2, RGB(0, 0, 0));
    // The last four arguments are the source's left, top, width and height. One column of two rows
    // fills 2 x 2, so only the width is doubled.
    EXPECT_EQ(image.Stretch(part.dc(), 0, 0, 2, 2, 1, 0, 1, 2), 1);
    EXPECT_EQ(part.At(0, 0), ColourOf(image, 1, 0));
    EXPECT_EQ(part.At(1, 1), ColourOf(image, 1, 1));

    Canvas tiles(5, 5, RGB(0, 0, 0));
    RECT all = {0, 0, 5, 5};
    // Five is not a multiple of the tile size 2, so the last column and row show a tile that is
    // cut off: x = 4 repeats image column 0.
    EXPECT_EQ(image.Tile(tiles.dc(), &all), 1);
    for (long y = 0; y < 5; ++y)
        for (long x = 0; x < 5; ++x)
            ASSERT_EQ(tiles.At(x, y), ColourOf(image, x % 2, y % 2)) << x << "," << y;
    EXPECT_EQ(image.Tile(tiles.dc(), nullptr), 0);
}

TEST(Exchange, ClipboardMemoryRoundTrip)
{
    for (long bpp : {1L, 4L, 8L, 24L}) {
        SCOPED_TRACE(bpp);
        CRasterImage image(9, 4, bpp, 0);
        FillPattern(image);
        image.SetXDPI(300);
        HANDLE handle = image.CopyToHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(GlobalSize(handle), image.GetSize());
        CRasterImage back;
        // Set before the import so that a value replaced by it would be noticed.
        back.SetJpegQuality(20);
        ASSERT_TRUE(back.CreateFromHANDLE(handle));
        EXPECT_TRUE(SamePixels(image, back));
        EXPECT_EQ(back.GetXDPI(), 300);
        EXPECT_EQ(back.GetJpegQuality(), 20); // the image's own settings stay
        // Importing leaves the memory with the caller, who has to free it.
        GlobalFree(handle);
    }
}

HGLOBAL GlobalOf(const void* data, size_t size)
{
    // Clipboard memory is movable, so the pointer holds only between GlobalLock and GlobalUnlock.
    // The caller frees the returned handle.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

TEST(Exchange, PackedDibsOfOtherKinds)
{
    // A top-down 32-bit DIB: blue, green, red, unused.
    struct {
        BITMAPINFOHEADER h;
        BYTE pixels[8];
    } topDown = {{40, 1, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 4, 5, 6, 0}};
    HGLOBAL h = GlobalOf(&topDown, sizeof(topDown));
    CRasterImage image;
    ASSERT_TRUE(image.CreateFromHANDLE(h));
    // The fourth byte of each pixel is dropped, and the image is kept at 24 bits.
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_EQ(image.GetPixelColor(0, 1).rgbRed, 3); // first row is the top
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 6);
    GlobalFree(h);

    // Bit fields after the header.
    struct {
        BITMAPINFOHEADER h;
        // The masks give red the top 5 bits, green the middle 6 and blue the low 5. The second
        // WORD of pixels pads the row to 4 bytes.
        DWORD masks[3];
        WORD pixels[2];
    } fields = {{40, 1, 1, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xF800, 0x07E0, 0x001F}, {0xF800, 0}};
    h = GlobalOf(&fields, sizeof(fields));
    ASSERT_TRUE(image.CreateFromHANDLE(h));
    // Five full red bits, 31, are shifted up by 3 to 248 = 0xF8; the low bits are not filled to
    // reach 255.
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 0xF8);
    GlobalFree(h);

    // Claims more rows than the block holds: refused, nothing read past it.
    struct {
        // One 24-bit pixel takes a padded row of 4 bytes, so 1000 rows would need 4000 bytes where
        // 4 follow the header.
        BITMAPINFOHEADER h;
        BYTE pixels[4];
    } tooTall = {{40, 1, 1000, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {1, 2, 3, 0}};
    h = GlobalOf(&tooTall, sizeof(tooTall));
    EXPECT_FALSE(image.CreateFromHANDLE(h));
    // The image still held the picture from the previous import; after a refusal it holds none.
    EXPECT_FALSE(image.IsValid());
    GlobalFree(h);
    EXPECT_FALSE(image.CreateFromHANDLE(nullptr));
}

TEST(Exchange, Bitmaps)
{
    for (long bpp : {1L, 4L, 8L, 24L}) {
        SCOPED_TRACE(bpp);
        CRasterImage image(11, 6, bpp, 0);
        FillPattern(image);
        for (bool withDc : {false, true}) {
            HDC screen = GetDC(nullptr);
            HBITMAP bitmap = image.MakeBitmap(withDc ? screen : nullptr);
            // The bitmap does not depend on the screen DC, which is released before the assertion
            // can leave the test.
            ReleaseDC(nullptr, screen);
            ASSERT_NE(bitmap, nullptr);
            CRasterImage back;
            back.CreateFromHBITMAP(bitmap);
            ASSERT_TRUE(back.IsValid());
            EXPECT_STREQ(back.GetLastError(), "");
            // The screen bitmap is true colour: the colours come back at 24 bits.
            EXPECT_EQ(back.GetBpp(), 24);
            // Colours are compared, not indices, since the image that comes back has no palette.
            for (long y = 0; y < 6; ++y)
                for (long x = 0; x < 11; ++x)
                    ASSERT_TRUE(SameColour(back.GetPixelColor(x, y), image.GetPixelColor(x, y))) << x << "," << y;
            DeleteObject(bitmap);
        }
    }
    CRasterImage image(2, 2, 24, 0);
    image.CreateFromHBITMAP(nullptr);
    EXPECT_FALSE(image.IsValid());
}

TEST(Exchange, WideFileNames)
{
    CRasterImage image(5, 3, 8, 0);
    FillPattern(image);
    // A hex escape runs on as long as hex digits follow. The t and the dot end these two; a letter
    // from a to f there would become part of the character.
    const std::wstring path = (testsupport::ScratchFolder() / L"imagelib \x00e9t\x00e9.bmp").wstring();
    ASSERT_TRUE(image.Save(path.c_str(), RASTER_FORMAT_BMP)) << image.GetLastError();
    ASSERT_TRUE(image.Save(path.c_str(), RASTER_FORMAT_BMP)); // replaces the file
    CRasterImage back;
    ASSERT_TRUE(back.Load(path.c_str(), RASTER_FORMAT_BMP)) << back.GetLastError();
    EXPECT_TRUE(SamePixels(image, back));
    DeleteFileW(path.c_str());
    EXPECT_FALSE(back.Load(path.c_str(), RASTER_FORMAT_BMP));
    EXPECT_STREQ(back.GetLastError(), "Can't open file");
}

TEST(Exchange, ModuleResource)
{
    // A null module means the running test program, so resource 1 of this type must be linked into
    // it.
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(10)); // RT_RCDATA
    ASSERT_NE(resource, nullptr);
    CRasterImage image;
    ASSERT_TRUE(image.LoadResource(resource, RASTER_FORMAT_BMP)) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 255);
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbBlue, 255);
    // The image is valid at this point, and a null resource must still fail with a message of its
    // own.
    EXPECT_FALSE(image.LoadResource(nullptr, RASTER_FORMAT_BMP));
    EXPECT_STREQ(image.GetLastError(), "Unable to load resource!");
}

} // namespace
