// Drawing GIF frames on 24-bit memory bitmaps under Wine, pixels read back:
// placement in the screen, scaling, transparency, tiling, and MaskBlt
// against the AND/OR fallback.
#include "gif_draw_win.h"
#include "gif_palettes_win.h"
#include "gif/gif_picture.h"
#include "gif/gif_unit.h"

#include "gif_file_builder.h"
#include "picture_from_bytes.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/clipboard_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using gif_test::GifBytes;
using gif_test::LoadPicture;

namespace {

// The fill colour is set before the size, so that the pixels SetSize creates start out red. Red is
// what the tests below expect wherever nothing was drawn.
std::unique_ptr<TBitmap> Red(int32_t W, int32_t H)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetFillColor(clRed);
    b->SetSize(W, H);
    return b;
}

uint32_t Rgb(TBitmap& B, int x, int y)
{
    B.Canvas(); // the device side draws into the same pixels
    const auto* row = static_cast<const uint8_t*>(B.ScanLine(y));
    return uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
}

// Entry i of the builder's tables is (i, 255 - i, 3i).
uint32_t Entry(int i)
{
    // Packed as 0xRRGGBB like the result of Rgb, so Entry(3) is (3, 252, 9) or 0x03FC09. The
    // products stay within a byte up to i = 85.
    return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(3 * i);
}

// A 4 x 3 screen; frame 0 covers it, index 2 transparent.
const std::vector<uint8_t> kPx{0, 1, 2, 3, 2, 2, 1, 0, 3, 1, 2, 0};

TEST(GifDrawing, TableOfPlacements)
{
    struct Row {
        const char* Label;
        TRect Rect;
        bool Transparent, Tile;
        int32_t W, H; // the target bitmap
        // The expected colour at a target pixel: -1 red (untouched), else the index drawn there.
        std::function<int(int, int)> Expect;
    };
    auto at = [](int x, int y) { return int(kPx[size_t(y * 4 + x)]); };
    const Row rows[] = {
        {"scale 1, opaque", {0, 0, 4, 3}, false, false, 5, 4,
         [&](int x, int y) { return x < 4 && y < 3 ? at(x, y) : -1; }},
        {"scale 1, transparent", {0, 0, 4, 3}, true, false, 5, 4,
         [&](int x, int y) { return x < 4 && y < 3 && at(x, y) != 2 ? at(x, y) : -1; }},
        {"scale 2 at an offset, transparent", {2, 1, 10, 7}, true, false, 12, 8,
         [&](int x, int y) {
             if (x < 2 || y < 1 || x >= 10 || y >= 7)
                 return -1;
             // Two target pixels share one source pixel in both directions: (5, 4) gives (1, 1),
             // which holds index 2 and stays red, while (8, 1) gives (3, 0) with index 3.
             const int v = at((x - 2) / 2, (y - 1) / 2);
             return v == 2 ? -1 : v;
         }},
        {"tiled, transparent", {0, 0, 9, 7}, true, true, 9, 7,
         [&](int x, int y) {
             // Tiles keep the frame's own size and are cut off at the edge of the rectangle: the
             // target pixel (8, 6) shows (0, 0) of the third tile across and third down.
             const int v = at(x % 4, y % 3);
             return v == 2 ? -1 : v;
         }},
        {"tiled, opaque", {0, 0, 9, 7}, false, true, 9, 7, [&](int x, int y) { return at(x % 4, y % 3); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        // Bit 0 of the flags switches transparency on, and 2 is the transparent index. The picture
        // is loaded anew for each row, so nothing a frame keeps from one drawing can affect the
        // next.
        auto p = LoadPicture(GifBytes().Header(4, 3).Gce(0x01, 0, 2).Frame(0, 0, 4, 3, kPx).Trailer().B);
        auto target = Red(r.W, r.H);
        p->Images()->Items(0)->Draw(*target->Canvas(), r.Rect, r.Transparent, r.Tile);
        int bad = 0;
        for (int y = 0; y < r.H; ++y)
            for (int x = 0; x < r.W; ++x) {
                const int e = r.Expect(x, y);
                const uint32_t want = e < 0 ? 0xFF0000u : Entry(e);
                // Counts every mismatch but reports just the first four; a wrong placement would
                // otherwise flood the output.
                if (Rgb(*target, x, y) != want && ++bad < 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << Rgb(*target, x, y) << " not "
                                  << want;
            }
        EXPECT_EQ(bad, 0);
    }
}

TEST(GifDrawing, AFrameLandsInItsPartOfTheScreen)
{
    // A 2 x 2 frame at (1, 1) of a 4 x 3 screen, drawn into 8 x 6: it covers 2..6 x 2..6.
    auto p = LoadPicture(GifBytes().Header(4, 3).Frame(1, 1, 2, 2, {0, 1, 3, 0}).Trailer().B);
    auto target = Red(8, 6);
    // The scale is taken from the screen, 8 / 4 and 6 / 3, not from the frame. Target pixel (3, 4)
    // thus maps to screen pixel (1, 2), which is frame pixel (0, 1) with index 3.
    p->Images()->Items(0)->Draw(*target->Canvas(), TRect{0, 0, 8, 6}, false, false);
    EXPECT_EQ(Rgb(*target, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(*target, 2, 2), Entry(0));
    EXPECT_EQ(Rgb(*target, 4, 2), Entry(1));
    EXPECT_EQ(Rgb(*target, 5, 5), Entry(0));
    EXPECT_EQ(Rgb(*target, 3, 4), Entry(3));
    EXPECT_EQ(Rgb(*target, 6, 5), 0xFF0000u);
}

TEST(GifDrawing, MaskBltAndTheFallbackAgreeAtScaleOne)
{
    auto p = LoadPicture(GifBytes().Header(4, 3).Gce(0x01, 0, 2).Frame(0, 0, 4, 3, kPx).Trailer().B);
    TGifSubImage* f = p->Images()->Items(0);
    TBitmap* source = f->GetBitmap();
    HBITMAP mask = f->Mask();
    ASSERT_NE(mask, nullptr);
    auto a = Red(4, 3), b = Red(4, 3);
    for (auto [target, useMaskBlt] : {std::pair{a.get(), true}, {b.get(), false}}) {
        HDC maskDC = CreateCompatibleDC(target->Canvas()->Handle());
        HGDIOBJ old = SelectObject(maskDC, mask);
        MaskedStretchBlt(target->Canvas()->Handle(), 0, 0, 4, 3, source->Canvas()->Handle(), 0, 0, 4, 3, maskDC, 0, 0,
                         useMaskBlt);
        // The mask must leave this device context before the next pass, because GDI lets a bitmap
        // be selected into one device context at a time. The mask itself is the frame's and is not
        // deleted here.
        SelectObject(maskDC, old);
        DeleteDC(maskDC);
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Rgb(*a, x, y), Rgb(*b, x, y)) << x << "," << y;
            // Equality alone would also hold if both ways drew nothing or made the same mistake,
            // so the pixels are checked against the expected colours too.
            EXPECT_EQ(Rgb(*a, x, y), kPx[size_t(y * 4 + x)] == 2 ? 0xFF0000u : Entry(kPx[size_t(y * 4 + x)]));
        }
}

TEST(GifDrawing, PictureDrawShowsFrameZero)
{
    auto p = LoadPicture(GifBytes().Header(4, 3).Gce(0x01, 10, 2).Frame(0, 0, 4, 3, kPx).Frame(0, 0, 4, 3, kPx).Trailer().B);
    auto target = Red(4, 3);
    p->Draw(*target->Canvas(), TRect{0, 0, 4, 3});
    // Only frame 0 has a graphic control extension. Frame 1 has the same pixels but no transparent
    // index, so if it were drawn, this pixel would show entry 2 instead of red.
    EXPECT_EQ(Rgb(*target, 2, 0), 0xFF0000u) << "transparent by the default options";
    EXPECT_EQ(Rgb(*target, 1, 0), Entry(1));
}

} // namespace

namespace {

// The clipboard (Wine's, on the test's display) holds a bitmap of the
// screen and the whole file; "GIF Image" reads back every frame.
TEST(GifClipboard, BothFormatsAndEveryFrameBack)
{
    StartGifUnit();
    ASSERT_NE(GIFClipboardFormat(), 0);
    auto p = LoadPicture(GifBytes().Header(4, 3).Gce(0x01, 10, 2).Frame(0, 0, 4, 3, kPx).Comment("x").Frame(1, 1, 2, 2, {0, 1, 3, 0}).Trailer().B);
    Clipboard()->Assign(*p);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(IsClipboardFormatAvailable(GIFClipboardFormat()));
    // The clipboard has to be open while data is taken from it, so the test opens it around both
    // loads and closes it before the comparisons, whose failure may end the test.
    ASSERT_TRUE(OpenClipboard(nullptr));
    TGifPicture back;
    back.LoadFromClipboardFormat(GIFClipboardFormat(), nullptr, nullptr);
    TGifPicture fromBitmap;
    fromBitmap.LoadFromClipboardFormat(CF_BITMAP, nullptr, nullptr);
    CloseClipboard();
    ASSERT_EQ(back.Images()->Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        TGifSubImage* a = p->Images()->Items(i);
        TGifSubImage* b = back.Images()->Items(i);
        EXPECT_EQ(a->BoundsRect(), b->BoundsRect());
        ASSERT_EQ(a->DataSize(), b->DataSize());
        EXPECT_EQ(std::memcmp(a->Data(), b->Data(), size_t(a->DataSize())), 0);
    }
    EXPECT_EQ(fromBitmap.Width(), 4);
    EXPECT_THROW(fromBitmap.LoadFromClipboardFormat(CF_TEXT, nullptr, nullptr), GIFException);
    StopGifUnit();
}

} // namespace

namespace {

TEST(GifPalettes, PictureAndFramePalettes)
{
    {
        SCOPED_TRACE("a global table: its entries");
        auto p = LoadPicture(GifBytes().Header(3, 2, 3).Frame(0, 0, 3, 2, {0, 1, 2, 3, 4, 5}).Trailer().B);
        HPALETTE pal = p->GetPalette();
        ASSERT_NE(pal, nullptr);
        PALETTEENTRY e[16] = {};
        // Asks for 16 entries, so a palette larger than the table's 8 would be noticed. Entry 5 of
        // the builder's table is (5, 250, 15).
        EXPECT_EQ(GetPaletteEntries(pal, 0, 16, e), 8u);
        EXPECT_EQ(e[5].peRed, 5);
        EXPECT_EQ(e[5].peGreen, 250);
        // The same handle comes back, so the picture holds on to the palette and the test does not
        // delete it.
        EXPECT_EQ(p->GetPalette(), pal) << "kept";
    }
    {
        SCOPED_TRACE("a local table only: frame 0's");
        auto p = LoadPicture(GifBytes().Header(3, 2, 0).Frame(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}, 2, 2).Trailer().B);
        HPALETTE pal = p->GetPalette();
        ASSERT_NE(pal, nullptr);
        EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
    }
    {
        SCOPED_TRACE("no table at all: the nested request is refused");
        auto p = LoadPicture(GifBytes().Header(3, 2, 0).Frame(0, 0, 3, 2, {0, 1, 0, 1, 0, 1}).Trailer().B);
        try {
            p->GetPalette();
            ADD_FAILURE();
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "No global or local color table defined");
        }
    }
    {
        SCOPED_TRACE("dithering: the 6 x 6 x 6 cube");
        // The setting outlives this block, so it is on just for this load and palette request and
        // is switched off again before the check.
        GifSettings().AutoDitherAllowed = true;
        auto p = LoadPicture(GifBytes().Header(3, 2).Frame(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}).Trailer().B);
        HPALETTE pal = p->GetPalette();
        GifSettings().AutoDitherAllowed = false;
        EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 216u);
    }
}

} // namespace

namespace {

TEST(GifPalettes, TablesFromPalettesAndDIBs)
{
    TGifPicture p;
    TGifGlobalColorMap* m = p.GlobalColorMap();
    HPALETTE cube = CreateCubePalette();
    m->TakePalette(cube);
    // The palette can go right away, since TakePalette has copied the colours; the entries are
    // read after this.
    DeleteObject(cube);
    ASSERT_EQ(m->Count(), 216);
    EXPECT_EQ(m->Entry(215).Red, 255);
    // The cube has six levels per channel in steps of 51. 43 is 1 * 36 + 1 * 6 + 1, level 1 in all
    // three channels, and 215 is level 5 in all three.
    EXPECT_EQ(m->Entry(43).Green, 51);
    HPALETTE made = m->MakePalette();
    EXPECT_EQ(GetPaletteEntries(made, 0, 0, nullptr), 216u);
    DeleteObject(made);
    // The colour table of the DIB selected into a device context.
    TBitmap dib;
    dib.SetPixelFormat(pf8bit);
    std::vector<RGBQUAD> table(256);
    // RGBQUAD lists blue first, so entry i is blue i, green 255 - i and red 7. Mixing up the order
    // would swap the values expected for entry 9 below.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = RGBQUAD{uint8_t(i), uint8_t(255 - i), 7, 0};
    dib.SetColorTable(table);
    dib.SetSize(2, 2);
    m->TakeDIBColors(dib.Canvas()->Handle());
    ASSERT_EQ(m->Count(), 256);
    EXPECT_EQ(m->Entry(9).Blue, 9);
    EXPECT_EQ(m->Entry(9).Red, 7);
    TGifPicture empty;
    // A map without entries gives no palette, so there is no handle to delete.
    EXPECT_EQ(empty.GlobalColorMap()->MakePalette(), nullptr);
}

} // namespace
