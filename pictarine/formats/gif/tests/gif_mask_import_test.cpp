// Transparency imported from a mask: masked pixels become one new black
// entry named transparent; the rest keep their colours; what was rendered
// before is dropped.
#include "gif/gif_extensions.h"
#include "gif/gif_picture.h"

#include "gif_file_builder.h"
#include "picture_from_bytes.h"

#include "forms/bitmap.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

using gif_test::GifBytes;
using gif_test::LoadPicture;

namespace {

// A 3 x 2 frame over a local table of 4 entries, using 0, 1 and 3.
const std::vector<uint8_t> kPx{0, 1, 3, 3, 1, 0};
// Builds the frame anew for each caller, since ImportMask changes it in place. With WithControl, a
// control block precedes the frame: 0x04 means disposal 1 with the transparency bit clear, so the
// frame starts opaque in both forms.
std::unique_ptr<TGifPicture> Frame(bool WithControl = false)
{
    GifBytes g;
    // Zero bits means no global table, so the frame's colours can come only from its local one.
    g.Header(3, 2, 0);
    if (WithControl)
        g.Gce(0x04, 42, 0);
    return LoadPicture(g.Frame(0, 0, 3, 2, kPx, 2, 2).Trailer().B);
}

// Lists the colour of each pixel row by row, (x, y) at y * Width + x. Colours are compared rather
// than indices because an import may renumber the table when it drops unused entries.
std::vector<TColor> Colours(TGifSubImage* F)
{
    std::vector<TColor> out;
    for (int y = 0; y < F->Height; ++y)
        for (int x = 0; x < F->Width; ++x)
            out.push_back(F->ColorMap()->Colors(F->Pixels(x, y)));
    return out;
}

} // namespace

TEST(GifMaskImport, MaskedPixelsBecomeTheNewTransparentEntry)
{
    struct Case {
        const char* Name;
        bool WithControl;
    } cases[] = {{"without a control block", false}, {"keeping the control block's delay", true}};
    for (const Case& c : cases) {
        auto p = Frame(c.WithControl);
        TGifSubImage* f = p->Images()->Items(0);
        const std::vector<TColor> before = Colours(f);
        // Rendering first fills the cache; without it the later check that the cached bitmap is
        // gone would pass for nothing.
        f->GetBitmap();
        ASSERT_NE(f->CachedBitmap(), nullptr);
        // The stride is 4 for a width of 3, so the last byte of each row is padding. Any non-zero
        // value masks, hence the 9: pixels (1, 0) and (0, 1) are hit.
        const uint8_t mask[] = {0, 1, 0, 0, /* row 2 */ 9, 0, 0, 0};
        ASSERT_TRUE(f->ImportMask(mask, 4)) << c.Name;
        TGifGraphicControlExtension* gce = f->GraphicControlExtension();
        ASSERT_NE(gce, nullptr) << c.Name;
        EXPECT_TRUE(f->Transparent()) << c.Name;
        EXPECT_TRUE(gce->Transparent()) << c.Name;
        const int t = gce->TransparentColorIndex();
        // Entries 0, 1 and 3 are in use and entry 2 is not. Dropping it leaves three, and black is
        // appended as entry 3, which makes a count of 4.
        EXPECT_EQ(t, f->ColorMap()->Count() - 1) << c.Name;
        EXPECT_EQ(f->ColorMap()->Count(), 4) << c.Name; // three used entries and black
        EXPECT_EQ(f->ColorMap()->Colors(t), clBlack) << c.Name;
        EXPECT_EQ(f->Pixels(1, 0), t) << c.Name;
        EXPECT_EQ(f->Pixels(0, 1), t) << c.Name;
        const std::vector<TColor> after = Colours(f);
        // In row order the masked pixels are 1 and 3, so these four are the ones that must keep
        // their colours.
        for (size_t i : {0u, 2u, 4u, 5u})
            EXPECT_EQ(after[i], before[i]) << c.Name << " pixel " << i;
        EXPECT_EQ(f->CachedBitmap(), nullptr) << c.Name;
        if (c.WithControl) {
            EXPECT_EQ(gce->Delay(), 42);
        }
        int controls = 0;
        // Each successful dynamic_cast adds 1. A total of 1 means that an existing control block
        // was reused, or a single new one made, and never two side by side.
        for (int32_t i = 0; i < f->Extensions()->Count(); ++i)
            controls += dynamic_cast<TGifGraphicControlExtension*>(f->Extensions()->Items(i)) != nullptr;
        EXPECT_EQ(controls, 1) << c.Name;
        // The rendered mask now follows the new transparency.
        f->GetBitmap();
        ASSERT_FALSE(f->MaskBits().empty());
        // Bits run from the left, highest first: pixel 1 of the top row is 0x80 >> 1 = 0x40, and
        // pixel 0 of the second row is 0x80. The second row is reached through the stride, since
        // rows may be padded.
        EXPECT_EQ(f->MaskBits()[0], 0x40);
        EXPECT_EQ(f->MaskBits()[size_t(f->MaskStrideBytes())], 0x80);
    }
}

TEST(GifMaskImport, NothingMaskedOrNoRoomLeavesTheFrameOpaque)
{
    // A 16 x 16 frame has exactly 256 pixels, so giving each its own index uses up the largest
    // table a GIF allows and leaves no entry for transparency.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[size_t(i)] = uint8_t(i);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        // Serves both as the mask's stride and to tell the two cases apart below.
        int32_t Width;
    } cases[] = {
        {"an empty mask", GifBytes().Header(3, 2, 0).Frame(0, 0, 3, 2, kPx, 2, 2).Trailer().B, 3},
        {"every one of 256 entries in use", GifBytes().Header(16, 16, 0).Frame(0, 0, 16, 16, all, 8, 8).Trailer().B,
         16},
    };
    for (const Case& c : cases) {
        auto p = LoadPicture(c.Bytes);
        TGifSubImage* f = p->Images()->Items(0);
        const std::vector<TColor> before = Colours(f);
        std::vector<uint8_t> mask(size_t(f->Width) * f->Height, 0);
        // Only the full table gets a masked pixel, so that case fails for lack of room, while the
        // other has nothing to import.
        if (c.Width == 16)
            mask[5] = 1;
        const int32_t count = f->ColorMap()->Count();
        EXPECT_FALSE(f->ImportMask(mask.data(), c.Width)) << c.Name;
        EXPECT_FALSE(f->Transparent()) << c.Name;
        EXPECT_EQ(f->GraphicControlExtension(), nullptr) << c.Name;
        EXPECT_EQ(Colours(f), before) << c.Name;
        // The count may shrink, since unused entries can be dropped even when the import gives up,
        // but it may not grow. The colours shown are checked separately above.
        EXPECT_LE(f->ColorMap()->Count(), count) << c.Name;
    }
}

#ifdef _WIN32
TEST(GifMaskImport, FromAMonochromeBitmap)
{
    auto p = Frame();
    TGifSubImage* f = p->Images()->Items(0);
    // Rows of 16 bits; white (1) is transparent.
    const uint8_t bits[] = {0x20, 0x00, /* row 2 */ 0x80, 0x00};
    HBITMAP mask = CreateBitmap(3, 2, 1, 1, bits);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(f->ImportMaskBitmap(mask));
    // The test still owns the bitmap after the import and deletes it before the pixels are read.
    DeleteObject(mask);
    const int t = f->GraphicControlExtension()->TransparentColorIndex();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(f->Pixels(x, y) == t, (x == 2 && y == 0) || (x == 0 && y == 1)) << x << "," << y;
}
#endif

TEST(GifMaskImport, TransparentBitmapsGiveTheirBottomLeftColourAsTransparency)
{
    for (bool transparent : {false, true}) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetFillColor(clBlue);
        b.SetSize(3, 2);
        // Red in the middle of the top row; blue, the bottom-left colour, elsewhere.
        auto* top = static_cast<uint8_t*>(b.ScanLine(0));
        // 24-bit pixels are stored blue, green, red, so pixel 1 takes bytes 3 to 5 and the 255
        // goes to its red byte.
        top[3] = 0, top[4] = 0, top[5] = 255;
        b.SetTransparent(transparent);
        TGifPicture p;
        TGifSubImage* f = p.Images()->Items(p.Add(&b));
        EXPECT_EQ(f->Transparent(), transparent);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const bool clear = transparent && !(x == 1 && y == 0);
                // Transparent() is asked first because an opaque frame may have no control
                // extension to read an index from.
                const bool isT = f->Transparent() && f->Pixels(x, y) == f->GraphicControlExtension()->TransparentColorIndex();
                EXPECT_EQ(isT, clear) << transparent << " " << x << "," << y;
            }
        EXPECT_EQ(f->ColorMap()->Colors(f->Pixels(1, 0)), clRed);
    }
}

TEST(GifMaskImport, TransparentBitmapsWithAGivenColourMaskThatColour)
{
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetFillColor(clBlue);
    b.SetSize(3, 2);
    // Index of red in the default table, set in the middle of the top row.
    TBitmap probe;
    probe.SetPixelFormat(pf8bit);
    probe.SetFillColor(clRed);
    probe.SetSize(1, 1);
    // An 8-bit bitmap stores table indices, not colours. The one-pixel probe filled with red
    // yields red's index, so the test does not depend on where the default table keeps it.
    static_cast<uint8_t*>(b.ScanLine(0))[1] = static_cast<const uint8_t*>(static_cast<const TBitmap&>(probe).ScanLine(0))[0];
    b.SetTransparent(true);
    // The bottom-left pixel is blue, so if the given colour were ignored, the five blue pixels
    // would turn transparent and the red one would not.
    b.SetTransparentColor(clRed);
    TGifPicture p;
    TGifSubImage* f = p.Images()->Items(p.Add(&b));
    ASSERT_TRUE(f->Transparent());
    const uint8_t t = f->GraphicControlExtension()->TransparentColorIndex();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(f->Pixels(x, y) == t, x == 1 && y == 0) << x << "," << y;
            if (f->Pixels(x, y) != t) {
                EXPECT_EQ(f->ColorMap()->Colors(f->Pixels(x, y)), clBlue) << x << "," << y;
            }
        }
}
