// Frames made from graphics that are not bitmaps, under Wine: icons with
// their own mask, metafiles with what they leave unpainted, graphics that
// only paint themselves, and pictures.
#include "gif/gif_extensions.h"
#include "gif/gif_picture.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/icon_win.h"
#include "forms/metafile_win.h"
#include "forms/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Colours of the 6 x 6 x 6 cube, which the default reduction keeps as they are.
constexpr uint32_t kRed = 0xFF0000, kTeal = 0x336699, kYellow = 0xFFFF00;

// What the frame shows at (x, y): its colour, or -1 where it is transparent.
int64_t Shown(TGifSubImage* F, int32_t X, int32_t Y)
{
    // Transparency goes by palette index, not by colour: a pixel with the same colour under
    // another index still counts as shown. The pointer is tested first because an opaque frame may
    // have no control extension at all.
    const uint8_t i = F->Pixels(X, Y);
    const TGifGraphicControlExtension* g = F->GraphicControlExtension();
    if (g && g->Transparent() && g->TransparentColorIndex() == i)
        return -1;
    // Red and blue swap places so the result can be compared with constants written as 0xRRGGBB.
    // Teal arrives as 0x996633: 0x33 moves up to the red byte, 0x66 stays, 0x99 comes down, giving
    // 0x336699. The result is 64 bits wide so that -1 can never equal a colour.
    const TColor c = F->ColorMap()->Colors(i); // 0x00BBGGRR
    return int64_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
}

// A 5 x 3 icon: colours from Pixels, see-through where Mask is 1.
HICON MakeIcon(const std::vector<uint32_t>& Pixels, const std::vector<uint8_t>& Mask)
{
    BITMAPINFO bi{};
    // The negative height makes the section top-down, so the first row in memory is y = 0, as in
    // the test arrays.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, -3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* row = static_cast<uint8_t*>(bits);
    for (int y = 0; y < 3; ++y, row += 16) // 15 bytes padded to 16
        for (int x = 0; x < 5; ++x) {
            // A masked pixel must be black in the colour bitmap: an icon is drawn by ANDing its
            // mask and then XORing its colours, so any other value would alter the background
            // instead of leaving it.
            const uint32_t c = Mask[size_t(y * 5 + x)] ? 0 : Pixels[size_t(y * 5 + x)];
            row[x * 3] = uint8_t(c);
            row[x * 3 + 1] = uint8_t(c >> 8);
            row[x * 3 + 2] = uint8_t(c >> 16);
        }
    // CreateBitmap wants rows aligned to 16 bits, hence two bytes for five pixels, with the
    // leftmost pixel in the highest bit. A mask row of 1, 0, 0, 0, 1 becomes 0x80 | 0x08 = 0x88.
    uint8_t maskBits[3 * 2] = {};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            if (Mask[size_t(y * 5 + x)])
                maskBits[y * 2] |= uint8_t(0x80 >> x);
    HBITMAP mask = CreateBitmap(5, 3, 1, 1, maskBits);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect makes its own copies of both bitmaps, so they are released here and only
    // the icon goes to the caller.
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

TEST(GifGraphicImport, IconGivesItsColoursAndItsMaskAsTransparency)
{
    const std::vector<uint32_t> px{kRed, kRed, kTeal, kTeal, kYellow, //
                                   kTeal, kRed, kYellow, kRed, kTeal, //
                                   kYellow, kYellow, kTeal, kRed, kRed};
    const std::vector<uint8_t> mask{1, 0, 0, 0, 1, //
                                    0, 0, 1, 0, 0, //
                                    1, 0, 0, 0, 0};
    TIcon icon;
    icon.SetHandle(MakeIcon(px, mask));
    ASSERT_EQ(icon.Width(), 5);
    TGifPicture p;
    p.Assign(&icon);
    ASSERT_EQ(p.Images()->Count(), 1);
    EXPECT_EQ(p.Width(), 5);
    EXPECT_EQ(p.Height(), 3);
    TGifSubImage* f = p.Images()->Items(0);
    // Corners, middle and edges are all masked somewhere, so a mask read upside down or mirrored
    // would fail here.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Shown(f, x, y), mask[size_t(y * 5 + x)] ? -1 : int64_t(px[size_t(y * 5 + x)])) << x << "," << y;
    // Drawn with transparency, the see-through pixels keep what was below.
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetFillColor(clBlue);
    target.SetSize(5, 3);
    f->Draw(*target.Canvas(), TRect{0, 0, 5, 3}, true, false);
    // Pixel (0, 0) is masked and its icon colour is black, so blue here proves that nothing was
    // painted over it.
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clBlue);
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(1, 0)), 0x0000FFu); // red, as 0x00BBGGRR
}

TEST(GifGraphicImport, MetafileLeavesWhatItDoesNotPaintTransparent)
{
    // The left half painted, the right half left alone.
    HDC screen = GetDC(nullptr);
    // The frame rectangle of a metafile is given in hundredths of a millimetre, while FillRect
    // works in pixels, so the screen's pixels per millimetre are needed. On a screen of 1920
    // pixels over 480 mm, 10 mm gives w = 40 and h = 20, and the painted half ends at x = 20.
    const int px = GetDeviceCaps(screen, HORZRES), mm = GetDeviceCaps(screen, HORZSIZE);
    ReleaseDC(nullptr, screen);
    const RECT frame{0, 0, 1000, 500}; // 10 x 5 mm
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    const int w = MulDiv(10, px, mm), h = w / 2;
    HBRUSH teal = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
    const RECT left{0, 0, w / 2, h};
    FillRect(dc, &left, teal);
    DeleteObject(teal);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // The first call, with no buffer, only returns the size needed; the second fills the vector.
    // The bytes then outlive the handle deleted below.
    std::vector<uint8_t> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, UINT(bytes.size()), bytes.data());
    DeleteEnhMetaFile(emf);
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    s.SetPosition(0);
    TMetafile m;
    m.LoadFromStream(s);

    TGifPicture p;
    p.Assign(&m);
    ASSERT_EQ(p.Images()->Count(), 1);
    TGifSubImage* f = p.Images()->Items(0);
    ASSERT_EQ(f->Width, m.Width());
    ASSERT_EQ(f->Height, m.Height());
    const int32_t cy = f->Height / 2;
    // Sampling at a quarter and three quarters of the width keeps clear of the middle edge, where
    // rounding between millimetres and pixels could move the boundary by a pixel.
    EXPECT_EQ(Shown(f, f->Width / 4, cy), int64_t(kTeal));
    EXPECT_EQ(Shown(f, 3 * f->Width / 4, cy), -1);
    EXPECT_EQ(Shown(f, f->Width - 1, f->Height - 1), -1);
}

// A graphic that can only paint itself: assigning it to a bitmap fails.
class PaintOnly : public TGraphic {
public:
    const char* ClassName() const override { return "PaintOnly"; }
    void Draw(TCanvas& C, const TRect& R) override
    {
        C.Brush()->SetColor(TColor(0x0000FF)); // red
        // FillRect leaves out the right edge, so in a 3 x 2 graphic columns 0 and 1 turn red and
        // the next call paints column 2 yellow.
        C.FillRect(TRect{R.Left, R.Top, R.Left + 2, R.Bottom});
        C.Brush()->SetColor(TColor(0x00FFFF)); // yellow
        C.FillRect(TRect{R.Left + 2, R.Top, R.Right, R.Bottom});
    }
    bool GetEmpty() const override { return false; }
    // The size is fixed at 3 x 2, and the setters below ignore what they are given, so the
    // importer has to work with these numbers.
    int32_t GetWidth() const override { return 3; }
    int32_t GetHeight() const override { return 2; }
    void SetWidth(int32_t) override {}
    void SetHeight(int32_t) override {}
    void LoadFromStream(TStream&) override {}
    void SaveToStream(TStream&) override {}
    void LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE) override {}
    void SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&) override {}
};

TEST(GifGraphicImport, GraphicsThatCannotBeAssignedArePainted)
{
    PaintOnly g;
    TGifPicture p;
    p.Assign(&g);
    ASSERT_EQ(p.Images()->Count(), 1);
    TGifSubImage* f = p.Images()->Items(0);
    ASSERT_EQ(f->Width, 3);
    // Two colours split at a column show that Draw ran over the full area: red reaches the second
    // row and yellow the last column.
    EXPECT_EQ(Shown(f, 0, 0), int64_t(kRed));
    EXPECT_EQ(Shown(f, 1, 1), int64_t(kRed));
    EXPECT_EQ(Shown(f, 2, 0), int64_t(kYellow));
    EXPECT_EQ(f->GraphicControlExtension(), nullptr); // opaque
}

TEST(GifGraphicImport, PictureGivesItsGraphic)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetFillColor(TColor(0x996633)); // teal as 0x00BBGGRR
    b.SetSize(4, 2);
    TPicture picture;
    picture.SetGraphic(&b);
    TGifPicture p;
    p.Assign(&picture);
    ASSERT_EQ(p.Images()->Count(), 1);
    EXPECT_EQ(Shown(p.Images()->Items(0), 3, 1), int64_t(kTeal));
    // A picture holding no graphic has to leave the frame empty, not raise. The frame is built
    // without an owning picture, so the import may not rely on one.
    TPicture none;
    TGifSubImage frame(nullptr);
    frame.Assign(&none);
    EXPECT_TRUE(frame.IsEmpty());
}

} // namespace
