// The image object: layout, ownership, pixel and palette access, alpha plane
// and selection mask.
#include "imagelib/raster_image.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "test_images.h"

namespace {

// Checks CRasterImage through its own calls against results worked out apart from it: bytes read
// straight from GetBits or GetDIB, masks drawn as text, and numbers traced by hand. Each test
// builds its own images, so no state passes from one to the next and their order does not matter.
// Row 0 comes first in memory and y grows upwards, which is why the top of a selection box is its
// larger y. Several ownership and far-outside cases have little to compare and rely on a run under
// the sanitizers to show a bad write or a double free.
RGBQUAD Quad(BYTE r, BYTE g, BYTE b, BYTE a = 0)
{
    // RGBQUAD stores blue first. Setting the fields by name lets callers write red, green, blue,
    // while a brace list such as RGBQUAD{1, 2, 3, 0} would mean blue 1 and red 3.
    RGBQUAD q;
    q.rgbRed = r;
    q.rgbGreen = g;
    q.rgbBlue = b;
    q.rgbReserved = a;
    return q;
}

TEST(RasterImage, DefaultsOfAnEmptyImage)
{
    // The single argument is a format type, given back by GetType; no pixel block exists until
    // Create or a sized constructor makes one.
    CRasterImage image(3);
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetType(), 3u);
    EXPECT_EQ(image.GetJpegQuality(), 75);
    EXPECT_EQ(image.AlphaGetMax(), 255);
    EXPECT_EQ(image.GetTransIndex(), -1);
    EXPECT_TRUE(image.IsEnabled());
    EXPECT_EQ(image.GetXDPI(), 72);
    EXPECT_EQ(image.GetBits(), nullptr);
    EXPECT_STREQ(CRasterImage::GetVersion(), "CRasterImage 5.00");
    // Every operation on an empty image is refused quietly.
    EXPECT_FALSE(image.Flip());
    EXPECT_FALSE(image.Mirror());
    EXPECT_FALSE(image.RotateLeft());
    EXPECT_FALSE(image.Rotate(30));
    EXPECT_FALSE(image.Crop(0, 0, 1, 1));
    // The results of these calls are not looked at. What counts is that none of them writes
    // through the missing block, and that no alpha plane or mask appears without pixels to match
    // it.
    image.SetPixelColor(0, 0, RGB(1, 2, 3));
    image.SetPixelIndex(0, 0, 1);
    image.Clear(7);
    image.AlphaCreate();
    image.SelectionCreate();
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_FALSE(image.HasSelection());
}

TEST(RasterImage, CreateNormalisesDepthAndPadsRows)
{
    // A row takes its bits rounded up to whole groups of 32: effWidth = (width * depth + 31) / 32
    // * 4. For 33 pixels of 1 bit that is 64 / 32 * 4 = 8; for 5 pixels of 24 bits it is 151 / 32
    // = 4 groups, so 16 bytes.
    struct Case {
        long bpp;
        DWORD width;
        WORD depth;
        DWORD colours;
        DWORD effWidth;
    };
    // The requested depth becomes 1, 4, 8 or 24: 0 gives 1, 2 gives 4, 5 gives 8 and 16 gives 24,
    // while 32 comes down to 24. A colour count of 0 means that no palette lies between the header
    // and the pixels.
    const Case cases[] = {
        {0, 33, 1, 2, 8},     {1, 33, 1, 2, 8},     {1, 32, 1, 2, 4},     {2, 5, 4, 16, 4},    {4, 9, 4, 16, 8},
        {5, 5, 8, 256, 8},    {8, 4, 8, 256, 4},    {16, 5, 24, 0, 16},   {24, 5, 24, 0, 16},  {32, 1, 24, 0, 4},
        {24, 31, 24, 0, 96},  {8, 31, 8, 256, 32},  {4, 31, 4, 16, 16},   {1, 31, 1, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bpp " << c.bpp << " width " << c.width);
        CRasterImage image(c.width, 3, c.bpp, 0);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetBpp(), c.depth);
        EXPECT_EQ(image.GetNumColors(), c.colours);
        EXPECT_EQ(image.GetEffWidth(), c.effWidth);
        // Header, palette and pixels form one block: 40 bytes, 4 for each colour, then three rows.
        // The first case gives 40 + 8 + 24 = 72.
        EXPECT_EQ(image.GetSize(), 40 + c.colours * 4 + c.effWidth * 3);
        const BITMAPINFOHEADER* block = static_cast<const BITMAPINFOHEADER*>(image.GetDIB());
        EXPECT_EQ(block->biSize, 40u);
        EXPECT_EQ(block->biBitCount, c.depth);
        EXPECT_EQ(block->biSizeImage, c.effWidth * 3);
        // 72 dots per inch are 72 / 0.0254 = 2834.6 per metre, rounded to the nearest whole
        // number.
        EXPECT_EQ(block->biXPelsPerMeter, 2835);
        // A new block is all zeros: palette and pixels.
        const BYTE* p = static_cast<const BYTE*>(image.GetDIB()) + 40;
        // ASSERT rather than EXPECT, so a block with old contents is reported at its first wrong
        // byte and not once for each byte.
        for (DWORD i = 0; i < c.colours * 4 + c.effWidth * 3; ++i)
            ASSERT_EQ(p[i], 0) << i;
    }
}

TEST(RasterImage, CreateRefusesSizesBeyondTheLimits)
{
    struct Case {
        DWORD width, height;
        long bpp;
    };
    // Each side has a limit of its own besides the total: 65536 pixels of 1 bit need only 8192
    // bytes and are still refused. The last pair is refused although each side is 65535, as its
    // pixels would take about 12.9 thousand million bytes, more than a DWORD can count.
    const Case cases[] = {
        {0, 10, 24}, {10, 0, 24}, {0xFFFFFFFFu, 1, 8}, {1, 0x80000000u, 8}, {65536, 1, 1}, {65535, 65535, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Starting from a valid image shows that a refused Create also gives up the old block, so
        // a caller cannot go on with the previous picture.
        CRasterImage image(4, 4, 24, 0);
        EXPECT_EQ(image.Create(c.width, c.height, c.bpp, 0), nullptr);
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(image.GetBits(), nullptr);
    }
}

// Where each pixel lives, computed independently of the accessors.
BYTE PackedIndex(const CRasterImage& image, long x, long y)
{
    // GetEffWidth and not the pixel width is the step between rows, because it includes the
    // padding.
    const BYTE* row = image.GetBits() + y * image.GetEffWidth();
    switch (image.GetBpp()) {
    case 8: return row[x];
    // The even pixel of a pair sits in the high four bits: x = 2 is the high half of row[1] and x
    // = 3 the low half.
    case 4: return static_cast<BYTE>((row[x / 2] >> (x % 2 ? 0 : 4)) & 15);
    // The leftmost pixel of a byte is its highest bit: x = 10 reads row[1] and shifts by 7 - 2 =
    // 5.
    default: return static_cast<BYTE>((row[x / 8] >> (7 - x % 8)) & 1);
    }
}

TEST(RasterImage, PixelIndicesLandInTheDocumentedBits)
{
    for (long bpp : {1L, 4L, 8L}) {
        SCOPED_TRACE(testing::Message() << bpp << " bits");
        // With 13 pixels the last byte is only partly used at 1 and 4 bits (13 and 52 bits), so
        // packing at the end of a row is covered too.
        CRasterImage image(13, 5, bpp, 0);
        // Going one pixel right adds 5 to the value, an odd step, so neighbours differ at each of
        // the three depths. All pixels are written before the first is read, which brings out a
        // write that spoils the other pixels in its byte.
        const int n = 1 << bpp;
        for (long y = 0; y < 5; ++y)
            for (long x = 0; x < 13; ++x)
                image.SetPixelIndex(x, y, static_cast<BYTE>((x * 5 + y) % n));
        for (long y = 0; y < 5; ++y) {
            for (long x = 0; x < 13; ++x) {
                ASSERT_EQ(PackedIndex(image, x, y), (x * 5 + y) % n) << x << "," << y;
                ASSERT_EQ(image.GetPixelIndex(x, y), (x * 5 + y) % n);
            }
        }
        // Row padding stays untouched.
        const DWORD used = (13 * bpp + 7) / 8;
        for (DWORD i = used; i < image.GetEffWidth(); ++i)
            EXPECT_EQ(image.GetBits()[i], 0) << i;
    }
}

TEST(RasterImage, TwentyFourBitPixelsAreBlueGreenRed)
{
    CRasterImage image(2, 2, 24, 0);
    image.SetPixelColor(1, 1, RGB(0x11, 0x22, 0x33));
    // Two pixels take 6 bytes, padded to 8, so pixel (1, 1) starts at byte 8 + 3 = 11.
    const BYTE* p = image.GetBits() + image.GetEffWidth() + 3;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    // Three bytes per pixel leave no room for a fourth value. GetPixelColor fills rgbReserved from
    // the transparent colour, so 0x5A has to come back with a pixel that was set without it.
    RGBQUAD t = Quad(0, 0, 0, 0x5A);
    image.SetTransColor(t);
    const RGBQUAD c = image.GetPixelColor(1, 1);
    EXPECT_EQ(c.rgbRed, 0x11);
    EXPECT_EQ(c.rgbReserved, 0x5A);
    // A 24-bit pixel has no palette index, and the answer is 0 rather than an error.
    EXPECT_EQ(image.GetPixelIndex(1, 1), 0);
}

TEST(RasterImage, OutsideTheImage)
{
    CRasterImage indexed(4, 4, 8, 0);
    indexed.SetPaletteIndex(7, 10, 20, 30, 40);
    // The transparent index is still -1 here, so an outside pixel reads as index 0. Once it is set
    // to 7, outside pixels read as 7 and take their colour from palette entry 7.
    EXPECT_EQ(indexed.GetPixelIndex(-1, 0), 0);
    indexed.SetTransIndex(7);
    EXPECT_EQ(indexed.GetPixelIndex(-1, 0), 7);
    EXPECT_EQ(indexed.GetPixelIndex(0, 4), 7);
    EXPECT_TRUE(SameColour(indexed.GetPixelColor(4, 0), Quad(10, 20, 30)));

    // Four pixels fill 12 bytes exactly. Without padding, a write at x = 4 of row 0 would land in
    // the first pixel of row 1.
    CRasterImage rgb(4, 4, 24, 0);
    rgb.SetTransIndex(7);
    rgb.SetTransColor(Quad(1, 2, 3));
    EXPECT_TRUE(SameColour(rgb.GetPixelColor(-1, -1), Quad(1, 2, 3)));
    // The transparent index 7 counts only for indexed images; at 24 bits the outside is described
    // by the transparent colour alone.
    EXPECT_EQ(rgb.GetPixelIndex(-1, 0), 0);
    rgb.SetPixelColor(4, 0, RGB(9, 9, 9)); // ignored, and no write past the row
    rgb.SetPixelColor(-1, 0, RGB(9, 9, 9));
    EXPECT_TRUE(SameColour(rgb.GetPixelColor(3, 0), Quad(0, 0, 0)));
}

TEST(RasterImage, NearestIndexPrefersTheLowestOfEqualDistances)
{
    // The palette entries not set below stay black, as a new block is all zeros. That makes index
    // 0 the first of many equal matches for the near-black colour at the end.
    CRasterImage image(1, 1, 4, 0);
    image.SetPaletteIndex(3, 255, 0, 0);
    image.SetPaletteIndex(5, 255, 0, 0);
    image.SetPaletteIndex(6, 200, 0, 0);
    image.SetPaletteIndex(8, 100, 0, 0);
    EXPECT_EQ(image.GetNearestIndex(Quad(255, 0, 0)), 3);
    // On an indexed image SetPixelColor stores the nearest palette index, so it has to settle the
    // tie between 3 and 5 as GetNearestIndex does.
    image.SetPixelColor(0, 0, RGB(255, 0, 0));
    EXPECT_EQ(image.GetPixelIndex(0, 0), 3);
    // 150 is as far from 200 as from 100: the lower index (6) wins.
    EXPECT_EQ(image.GetNearestIndex(Quad(150, 0, 0)), 6);
    EXPECT_EQ(image.GetNearestIndex(Quad(0, 0, 1)), 0);
}

TEST(RasterImage, PaletteOperations)
{
    CRasterImage image(2, 1, 4, 0);
    // Sixteen entries spread over 0 to 255 lie 255 / 15 = 17 apart. With 256 entries the step is
    // 1, entry i is grey i, and only then does IsGrayScale agree.
    image.SetGrayPalette();
    for (BYTE i = 0; i < 16; ++i)
        EXPECT_EQ(image.GetPaletteColor(i).rgbGreen, i * 17) << int(i);
    EXPECT_FALSE(image.IsGrayScale()); // steps of 17 are not the identity ramp
    CRasterImage gray(1, 1, 8, 0);
    gray.SetGrayPalette();
    EXPECT_TRUE(gray.IsGrayScale());

    BYTE r[3] = {1, 2, 3};
    image.SetPalette(3, r); // g and b take r
    EXPECT_TRUE(SameColour(image.GetPaletteColor(2), Quad(3, 3, 3)));
    rgb_color triples[2] = {{10, 20, 30}, {40, 50, 60}};
    // An rgb_color has no fourth byte. Putting 99 in the reserved field first shows that the
    // SetPalette call below changes the three colours only.
    image.SetPaletteIndex(1, Quad(0, 0, 0, 99));
    image.SetPalette(triples, 2);
    EXPECT_TRUE(SameColour(image.GetPaletteColor(1), Quad(40, 50, 60)));
    EXPECT_EQ(image.GetPaletteColor(1).rgbReserved, 99); // kept

    // Valid entries of this 4-bit palette run from 0 to 15, so 16 and -1 are the nearest misses on
    // either side.
    BYTE rr, gg, bb;
    EXPECT_TRUE(image.GetRGB(1, &rr, &gg, &bb));
    EXPECT_EQ(bb, 60);
    EXPECT_FALSE(image.GetRGB(16, &rr, &gg, &bb));
    EXPECT_FALSE(image.GetRGB(-1, &rr, &gg, &bb));
    EXPECT_EQ(image.GetPaletteColor(200).rgbRed, 0);
    image.SetPaletteIndex(200, 1, 1, 1); // ignored

    // SwapIndex exchanges the two palette entries and also renumbers the pixels, so the picture
    // looks the same. Pixel 0 showed entry 0, (10, 20, 30); afterwards it holds index 1, where
    // that colour now is.
    image.SetPixelIndex(0, 0, 0);
    image.SetPixelIndex(1, 0, 1);
    image.SwapIndex(0, 1);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 1);
    EXPECT_EQ(image.GetPixelIndex(1, 0), 0);
    EXPECT_TRUE(SameColour(image.GetPaletteColor(0), Quad(40, 50, 60)));
    image.SwapIndex(0, 200); // beyond the palette: refused
    EXPECT_EQ(image.GetPixelIndex(0, 0), 1);
}

TEST(RasterImage, CompareColorsByLuminance)
{
    // Both colours are greys with all three channels in the same order, so the expected signs do
    // not depend on how the luminance weighs red, green and blue.
    const RGBQUAD dark = Quad(10, 10, 10), light = Quad(200, 200, 200);
    EXPECT_EQ(CRasterImage::CompareColors(&light, &dark), 1);
    EXPECT_EQ(CRasterImage::CompareColors(&dark, &light), -1);
    EXPECT_EQ(CRasterImage::CompareColors(&dark, &dark), 0);
}

TEST(RasterImage, ResolutionInPelsPerMeter)
{
    CRasterImage image(1, 1, 24, 0);
    image.SetXDPI(96);
    image.SetYDPI(300);
    BYTE* buffer = nullptr;
    long size = 0;
    // The stored values are read from an encoded BMP. Encode allocates the buffer and the caller
    // releases it with free.
    ASSERT_TRUE(image.Encode(buffer, size, RASTER_FORMAT_BMP));
    LONG x, y;
    // The 14-byte file header comes first, then the info header with the two resolutions at its
    // bytes 24 and 28. Offset 38 is not a multiple of 4, hence memcpy and no cast to a LONG
    // pointer.
    memcpy(&x, buffer + 14 + 24, 4);
    memcpy(&y, buffer + 14 + 28, 4);
    // 96 / 0.0254 = 3779.5 is rounded up to 3780, and 300 / 0.0254 = 11811.02 down to 11811.
    EXPECT_EQ(x, 3780);
    EXPECT_EQ(y, 11811);
    free(buffer);
}

// ---- ownership ----

TEST(RasterImageOwnership, TransferMovesEverythingAndLeavesNothingBehind)
{
    // The target starts with a block and an alpha plane of its own, which Transfer has to let go
    // before it takes over the others.
    CRasterImage target(2, 2, 8, 0);
    target.AlphaCreate();
    // The source lives on the heap so that it can be destroyed before the target is read for the
    // last time.
    CRasterImage* source = new CRasterImage(3, 5, 24, 2);
    FillPattern(*source);
    source->AlphaCreate();
    source->AlphaSet(1, 1, 77);
    source->SelectionCreate();
    source->SetJpegQuality(12);
    const void* block = source->GetDIB();
    target.Transfer(*source);
    // The same address means that the block itself changed hands and no pixels were copied.
    EXPECT_EQ(target.GetDIB(), block);
    EXPECT_EQ(target.GetWidth(), 3u);
    EXPECT_EQ(target.GetJpegQuality(), 12);
    EXPECT_EQ(target.AlphaGet(1, 1), 77);
    EXPECT_TRUE(target.HasSelection());
    EXPECT_FALSE(source->IsValid());
    EXPECT_FALSE(source->HasAlpha());
    EXPECT_FALSE(source->HasSelection());
    source->AlphaCreate(); // must not touch the buffers it gave away
    delete source;
    // Had the source kept a pointer to the plane, its destructor would have freed it and this read
    // would touch released memory.
    EXPECT_EQ(target.AlphaGet(1, 1), 77);
}

TEST(RasterImageOwnership, CopiesAreIndependent)
{
    CRasterImage a(5, 4, 4, 0);
    FillPattern(a);
    a.AlphaCreate();
    a.AlphaSet(2, 2, 9);
    a.SelectionCreate();
    CRasterImage b(a);
    ASSERT_TRUE(SamePixels(a, b));
    // Equal pixels at different addresses: the changes made to b below must not show in a.
    EXPECT_NE(a.GetDIB(), b.GetDIB());
    EXPECT_TRUE(b.HasSelection());
    b.SetPixelIndex(0, 0, static_cast<BYTE>(a.GetPixelIndex(0, 0) + 1));
    b.AlphaSet(2, 2, 10);
    EXPECT_FALSE(SamePixels(a, b));
    EXPECT_EQ(a.AlphaGet(2, 2), 9);

    // With all three flags false the copy still gets the size and the palette, but blank pixels
    // and neither an alpha plane nor a mask.
    CRasterImage noPixels(a, false, false, false);
    EXPECT_TRUE(SameColour(noPixels.GetPaletteColor(3), a.GetPaletteColor(3)));
    EXPECT_EQ(noPixels.GetPixelIndex(1, 0), 0);
    EXPECT_FALSE(noPixels.HasAlpha());
    EXPECT_FALSE(noPixels.HasSelection());

    CRasterImage empty;
    CRasterImage c(a);
    c = empty; // an empty source gives an empty copy
    EXPECT_FALSE(c.IsValid());
    // An assignment that released the old buffers before copying would have nothing left to copy
    // when both sides are one object.
    CRasterImage& alias = a;
    a = alias; // assigning to itself changes nothing
    EXPECT_TRUE(a.IsValid());
}

// Creating over an existing image, of its own size or another, gives the
// same blank image as a fresh object: no old pixels, alpha or selection.
TEST(RasterImageOwnership, RecreatingGivesABlankImage)
{
    const struct {
        DWORD width, height;
        long bpp;
    } before = {6, 5, 24};
    const struct {
        const char* what;
        DWORD width, height;
        long bpp;
    } cases[] = {
        {"same size and depth", 6, 5, 24},
        {"same bytes, other shape", 1, 25, 16}, // 16 becomes 24: 100 pixel bytes either way
        {"smaller", 2, 3, 24},
        {"larger, indexed", 40, 30, 8},
    };
    // In the first two cases the new block is as large as the old one, so keeping the old memory
    // without clearing it would pass a check of size alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRasterImage image(before.width, before.height, before.bpp, 0);
        FillPattern(image, 3);
        image.AlphaCreate();
        image.AlphaSet(1, 1, 200);
        image.SelectionCreate();
        ASSERT_NE(image.Create(c.width, c.height, c.bpp, 0), nullptr);
        CRasterImage fresh(c.width, c.height, c.bpp, 0);
        EXPECT_TRUE(SamePixels(image, fresh));
        // Compares the whole block byte for byte, so the header and palette must match a fresh
        // image as well as the pixels.
        EXPECT_EQ(memcmp(image.GetDIB(), fresh.GetDIB(), fresh.GetSize()), 0);
        EXPECT_FALSE(image.HasAlpha());
        EXPECT_FALSE(image.HasSelection());
    }
    CRasterImage refused(before.width, before.height, before.bpp, 0);
    EXPECT_EQ(refused.Create(0, 5, 24, 0), nullptr);
    EXPECT_FALSE(refused.IsValid());
}

// A ghost shares the owner's buffers; destroying it or rebuilding it must
// leave the owner's buffers alone (ASan reports any double free).
class GhostProbe : public CRasterImage {
public:
    // Makes the inherited Ghost callable from the tests. The ghost holds pointers into the other
    // image, so that image has to outlive it.
    void GhostOf(CRasterImage* from) { Ghost(from); }
};

TEST(RasterImageOwnership, GhostNeverFreesItsOwnersBuffers)
{
    CRasterImage owner(4, 4, 24, 0);
    owner.AlphaCreate();
    owner.SelectionCreate();
    {
        // The inner scope destroys the ghost while the owner is still alive, so the checks at the
        // end of the test see what its destructor left behind.
        GhostProbe ghost;
        ghost.GhostOf(&owner);
        EXPECT_EQ(ghost.GetDIB(), owner.GetDIB());
        // Deleting through a ghost may only drop its own view of the plane and the mask; the owner
        // is asked for both at the end.
        ghost.AlphaDelete();
        ghost.SelectionDelete();
    }
    {
        GhostProbe ghost;
        ghost.GhostOf(&owner);
        ASSERT_NE(ghost.Create(2, 2, 8, 0), nullptr); // now owns a block of its own
        EXPECT_NE(ghost.GetDIB(), owner.GetDIB());
        CRasterImage copy(ghost); // a copy of a ghost owns its buffers
        EXPECT_TRUE(copy.IsValid());
    }
    {
        // Even at the owner's own size the ghost takes a block of its own.
        owner.SetPixelColor(1, 2, RGB(10, 20, 30));
        GhostProbe ghost;
        ghost.GhostOf(&owner);
        ASSERT_NE(ghost.Create(4, 4, 24, 0), nullptr);
        EXPECT_NE(ghost.GetDIB(), owner.GetDIB());
        // Create clears its block, so this pixel would be black if the ghost had built its new
        // image in the owner's memory.
        EXPECT_TRUE(SameColour(owner.GetPixelColor(1, 2), Quad(10, 20, 30)));
    }
    EXPECT_TRUE(owner.HasAlpha());
    EXPECT_TRUE(owner.HasSelection());
    // A write and a read back use the plane itself, where HasAlpha alone would not notice that it
    // had been freed.
    owner.AlphaSet(3, 3, 5);
    EXPECT_EQ(owner.AlphaGet(3, 3), 5);
}

// ---- alpha plane ----

TEST(RasterImageAlpha, PlaneOperations)
{
    CRasterImage image(3, 2, 24, 0);
    // Without a plane AlphaGet answers 0, the same value as a fully transparent pixel; HasAlpha
    // tells the two apart.
    EXPECT_EQ(image.AlphaGet(0, 0), 0);
    image.AlphaCreate();
    EXPECT_EQ(image.GetColorType(), 4);
    // With one argument AlphaSet fills the whole plane. Inverting then gives 255 - 200 = 55
    // everywhere except at (2, 1), where it gives 255 - 10 = 245.
    image.AlphaSet(200);
    image.AlphaSet(2, 1, 10);
    image.AlphaSet(3, 1, 10); // outside: ignored
    image.AlphaInvert();
    EXPECT_EQ(image.AlphaGet(0, 0), 55);
    EXPECT_EQ(image.AlphaGet(2, 1), 245);

    CRasterImage split;
    // AlphaSplit turns the plane into an 8-bit image with the alpha values as indices and a grey
    // palette, so index and red are both 245.
    ASSERT_TRUE(image.AlphaSplit(&split));
    EXPECT_EQ(split.GetBpp(), 8);
    EXPECT_EQ(split.GetPixelIndex(2, 1), 245);
    EXPECT_EQ(split.GetPixelColor(2, 1).rgbRed, 245);
    EXPECT_FALSE(image.AlphaSplit(&image));
    EXPECT_FALSE(image.AlphaSplit(nullptr));

    CRasterImage other(3, 2, 8, 0);
    EXPECT_TRUE(other.AlphaCopy(image));
    EXPECT_EQ(other.AlphaGet(2, 1), 245);
    // The plane of the source has 3 * 2 = 6 values and this image needs 15, so comparing widths
    // alone would let the copy run past the end.
    CRasterImage taller(3, 5, 24, 0);
    EXPECT_FALSE(taller.AlphaCopy(image)); // same width, other height
    EXPECT_FALSE(taller.HasAlpha());
    image.AlphaDelete();
    EXPECT_EQ(image.GetColorType(), 2);
}

TEST(RasterImageAlpha, StripFlattensOntoTheBackground)
{
    struct Case {
        BYTE alpha;
        BYTE alphaMax;
        BYTE pixel;
        BYTE background;
        BYTE expected;
    };
    // (background (255 - a) + pixel a) / 255 with a = alpha alphaMax / 255.
    const Case cases[] = {
        {0, 255, 10, 255, 255}, {255, 255, 10, 255, 10}, {128, 255, 0, 255, 127},
        {255, 128, 200, 0, 100}, {100, 100, 255, 0, 39},
    };
    // Both divisions drop the fraction. For alpha 100 and maximum 100, a = 10000 / 255 = 39 and
    // the pixel becomes 255 * 39 / 255 = 39; for alpha 255 and maximum 128, a = 128 and 200 * 128
    // / 255 gives 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.alpha) << " " << int(c.alphaMax));
        CRasterImage image(2, 2, 24, 0);
        image.Clear(c.pixel);
        image.AlphaCreate();
        image.AlphaSet(c.alpha);
        image.AlphaSetMax(c.alphaMax);
        // The transparent colour doubles as the background that AlphaStrip blends onto, so it must
        // be set before the call.
        image.SetTransColor(Quad(c.background, c.background, c.background));
        image.AlphaStrip();
        EXPECT_FALSE(image.HasAlpha());
        EXPECT_EQ(image.GetPixelColor(1, 1).rgbGreen, c.expected);
    }

    // An indexed image becomes a 24-bit one.
    CRasterImage indexed(2, 1, 8, 0);
    // Blended colours need not be in the palette, hence the change to 24 bits. Pixel 0 has alpha 0
    // and takes the white background, pixel 1 has alpha 255 and keeps its palette colour.
    indexed.SetPaletteIndex(1, 200, 100, 0);
    indexed.SetPixelIndex(1, 0, 1);
    indexed.AlphaCreate();
    indexed.AlphaSet(255);
    indexed.AlphaSet(0, 0, 0);
    indexed.SetTransColor(Quad(255, 255, 255));
    indexed.AlphaStrip();
    EXPECT_EQ(indexed.GetBpp(), 24);
    EXPECT_FALSE(indexed.HasAlpha());
    EXPECT_TRUE(SameColour(indexed.GetPixelColor(0, 0), Quad(255, 255, 255)));
    EXPECT_TRUE(SameColour(indexed.GetPixelColor(1, 0), Quad(200, 100, 0)));
}

// ---- selection ----

std::string MaskArt(const CRasterImage& image)
{
    std::string art;
    // Drawn from the highest y down, so the text looks like the picture. The casts matter:
    // GetHeight is unsigned, and an unsigned y would never fall below 0 to end the loop.
    for (long y = static_cast<long>(image.GetHeight()) - 1; y >= 0; --y) {
        for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x)
            art += image.IsInsideSelection(x, y) ? '#' : '.';
        art += '\n';
    }
    return art;
}

TEST(RasterImageSelection, RectangleAndBox)
{
    CRasterImage image(100, 50, 8, 0);
    EXPECT_TRUE(image.IsInsideSelection(5, 5)); // no mask: everything
    image.SelectionDelete();
    RECT box;
    // With no mask the box is inside out: left is the width and right is 0, bottom is the height
    // and top is 0. Any shape added later can then only pull the sides to its own edges.
    image.GetSelectionBox(box);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 0);
    EXPECT_EQ(box.bottom, 50);
    // The right and upper edges are not part of the rectangle: x runs from 10 to 19 and y from 10
    // to 29. The box reports the same limits with the larger y, 30, as its top.
    image.SelectionAddRect(RECT{10, 10, 20, 30});
    for (long y = 0; y < 50; ++y)
        for (long x = 0; x < 100; ++x)
            ASSERT_EQ(image.IsInsideSelection(x, y), x >= 10 && x < 20 && y >= 10 && y < 30) << x << "," << y;
    image.GetSelectionBox(box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 30);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 10);
    // The two y values may come in either order. After clamping, 45 to 500 leaves rows 45 to 49
    // and -50 to 2 leaves columns 0 and 1.
    image.SelectionAddRect(RECT{-50, 500, 2, 45}); // clamped to the image
    EXPECT_TRUE(image.IsInsideSelection(0, 49));
    EXPECT_FALSE(image.IsInsideSelection(0, 44));
    EXPECT_FALSE(image.IsInsideSelection(-1, 49));
    image.SelectionInvert();
    EXPECT_TRUE(image.IsInsideSelection(0, 44));
}

TEST(RasterImageSelection, FreshMaskStartsWithAnEmptyBox)
{
    // No SelectionDelete comes first here, so adding the rectangle has to make the mask and set up
    // the box by itself. A box starting from zeros would keep left and bottom at 0 instead of 10
    // and 12.
    CRasterImage image(20, 20, 24, 0);
    image.SelectionAddRect(RECT{10, 12, 15, 14});
    RECT box;
    image.GetSelectionBox(box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 12);
}

TEST(RasterImageSelection, Ellipse)
{
    CRasterImage image(9, 7, 8, 0);
    // In column 4, d = 3: rows 1 and 2 pass 0 < y, and rows 3 to 5 pass y < 6. In column 2, d =
    // 2.24: the lower limit is again 0 but the upper one is 5, so row 5 stays empty there.
    image.SelectionAddEllipse(RECT{1, 0, 8, 6});
    // Centre (4, 3), radii 3: d = 3 sqrt(1 - ((x - 4) / 3)^2) per column;
    // rows 0..2 take truncate(3 - d) < y, rows 3..5 take y < truncate(3 + d).
    EXPECT_EQ(MaskArt(image), ".........\n"
                              "....#....\n"
                              "..#####..\n"
                              "..#####..\n"
                              "..#####..\n"
                              "..#####..\n"
                              ".........\n");
    CRasterImage flat(9, 7, 8, 0);
    flat.SelectionAddEllipse(RECT{1, 3, 8, 3}); // zero height: mask made, nothing selected
    EXPECT_TRUE(flat.HasSelection());
    EXPECT_EQ(MaskArt(flat).find('#'), std::string::npos);
}

TEST(RasterImageSelection, EllipsesOutsideTheImageStayInsideTheMask)
{
    // Centres above, below, left and right of the image, and huge ones: the
    // sanitizers catch any write outside the mask.
    const RECT cases[] = {{0, 20, 8, 40},          {0, -40, 8, -20},      {-30, 0, -10, 6},
                          {20, 0, 40, 6},          {-5, -5, 14, 12},      {-2000000000, -2000000000, 2000000000, 2000000000},
                          {4, 100, 5, 2}};
    // The huge case is 4000000000 wide, more than a signed 32-bit number holds, and the last one
    // has its top and bottom in reverse order. Only the existence of a mask is checked, as the
    // shapes themselves are not the point.
    for (const RECT& r : cases) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        CRasterImage image(9, 7, 8, 0);
        image.SelectionAddEllipse(r);
        EXPECT_TRUE(image.HasSelection());
    }
    CRasterImage image(9, 7, 8, 0);
    image.SelectionAddEllipse(RECT{-5, -5, 14, 12}); // covers the image
    EXPECT_EQ(MaskArt(image).find('.'), std::string::npos);
}

TEST(RasterImageSelection, PolygonsWithStraightEdgesAndSubPolygons)
{
    CRasterImage image(10, 8, 8, 0);
    // A square with vertical and horizontal edges, then after the separator
    // a triangle.
    POINT points[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {-1, 0}, {6, 1}, {9, 1}, {9, 4}};
    image.SelectionAddPolygon(points, 8);
    // Edges belong to a polygon on every side, unlike those of SelectionAddRect: the square from 1
    // to 4 covers four columns and four rows.
    EXPECT_EQ(MaskArt(image), "..........\n"
                              "..........\n"
                              "..........\n"
                              ".####....#\n"
                              ".####...##\n"
                              ".####..###\n"
                              ".####.####\n"
                              "..........\n");
    // The box leaves one pixel around the shapes where the image has room. Filled rows 1 to 4
    // would give 1 and 5 and become 0 and 6; on the right it ends at the image width, 10.
    RECT box;
    image.GetSelectionBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 0);
    EXPECT_EQ(box.top, 6);
}

TEST(RasterImageSelection, PolygonsFarOutsideTheImage)
{
    CRasterImage image(10, 8, 8, 0);
    POINT huge[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000}};
    // Edges this long overflow 32-bit products, and nearly all of their course lies outside the
    // mask. This call and the next two have no result to compare; they must only return without a
    // bad access.
    image.SelectionAddPolygon(huge, 3);
    POINT tooFew[] = {{1, 1}, {2, 2}};
    image.SelectionAddPolygon(tooFew, 2);
    image.SelectionAddPolygon(nullptr, 5);
    // Three equal points are enough in number but enclose no area; the polygon comes down to its
    // edge, the single pixel (3, 3).
    POINT point[] = {{3, 3}, {3, 3}, {3, 3}};
    CRasterImage dot(10, 8, 8, 0);
    dot.SelectionAddPolygon(point, 3);
    EXPECT_TRUE(dot.IsInsideSelection(3, 3));
    EXPECT_FALSE(dot.IsInsideSelection(4, 3));
}

} // namespace
