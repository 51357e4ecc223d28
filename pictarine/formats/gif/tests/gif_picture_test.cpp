// The GIF picture as its users see it: rendered frames and their masks,
// the picture of the whole screen, copies of pictures and frames, adding
// frames, and the registration with the picture-format registry.
#include "gif/gif_picture.h"
#include "gif/gif_unit.h"

#include "gif_file_builder.h"
#include "picture_from_bytes.h"

#include "forms/picture.h"
#include "forms/string_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <functional>

using gif_test::GifBytes;
using gif_test::LoadPicture;

namespace {

// Reads one byte per pixel, so it gives a colour index only while the bitmap is pf8bit. Going
// through ScanLine keeps it independent of row order and padding.
uint8_t At(TBitmap* b, int x, int y)
{
    return static_cast<const uint8_t*>(b->ScanLine(y))[x];
}

// Renders one frame that uses the screen's table and one with its own, and checks that the bitmap
// keeps the frame's indices unchanged and takes its palette from whichever table EffectiveColorMap
// picks.
TEST(GifRendering, PlainBitmapHoldsThePixelStoreOverTheActiveTable)
{
    const std::vector<uint8_t> px{0, 1, 2, 3, 3, 2};
    // The trailing 2 gives the second frame a local table of four entries; the first frame leaves
    // it out and falls back on the screen's table.
    auto p = LoadPicture(GifBytes().Header(3, 2).Frame(0, 0, 3, 2, px).Frame(0, 0, 3, 2, px, 2, 2).Trailer().B);
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        TGifSubImage* frame = p->Images()->Items(f);
        TBitmap* b = frame->GetBitmap();
        ASSERT_EQ(b->PixelFormat(), pf8bit);
        ASSERT_EQ(b->Width(), 3);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(At(b, i % 3, i / 3), px[size_t(i)]);
        TGifColorMap* map = frame->EffectiveColorMap();
        // The pixels use indices 0 to 3, so four entries are enough. The assertion stops the test
        // before the loop could index a shorter table.
        ASSERT_GE(b->ColorTable().size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(b->ColorTable()[size_t(i)].rgbRed, map->Entry(i).Red);
            EXPECT_EQ(b->ColorTable()[size_t(i)].rgbBlue, map->Entry(i).Blue);
        }
        EXPECT_EQ(frame->GetBitmap(), b) << "made once";
        EXPECT_TRUE(frame->MaskBits().empty());
    }
}

TEST(GifRendering, MasksMarkTransparentPixelsFromBitSeven)
{
    // The widths sit on both sides of the byte and 16-bit word edges, where a slip in bit or
    // stride arithmetic would show.
    for (int w : {1, 7, 8, 9, 16, 17}) {
        SCOPED_TRACE(w);
        std::vector<uint8_t> px(size_t(w) * 2);
        for (int x = 0; x < w; ++x) {
            px[size_t(x)] = x % 3 == 0 ? 2 : 1;     // row 0: every third pixel transparent
            px[size_t(w + x)] = x == w - 1 ? 2 : 0; // row 1: the last one
        }
        auto p = LoadPicture(GifBytes().Header(uint16_t(w), 2).Gce(0x01, 0, 2).Frame(0, 0, uint16_t(w), 2, px).Trailer().B);
        TGifSubImage* f = p->Images()->Items(0);
        // The returned bitmap is not needed here; the call has the frame rendered before its mask
        // is read.
        f->GetBitmap();
        // Mask rows are padded to whole 16-bit words: widths 1 to 16 give 2 bytes, and width 17
        // gives (17 + 15) / 16 * 2 = 4.
        const int stride = (w + 15) / 16 * 2;
        EXPECT_EQ(f->MaskStrideBytes(), stride);
        ASSERT_EQ(f->MaskBits().size(), size_t(stride) * 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < stride * 8; ++x) {
                // The leftmost pixel is the highest bit of its byte: x = 9 is byte 1, bit 7 - 1 =
                // 6. The loop runs to stride * 8, so the padding bits are checked to be clear as
                // well.
                const bool bit = (f->MaskBits()[size_t(y * stride + x / 8)] >> (7 - x % 8)) & 1;
                // The test of x < w comes first because px has no padding: past the row's end, y *
                // w + x would land in the next row or beyond the vector.
                const bool want = x < w && px[size_t(y * w + x)] == 2;
                EXPECT_EQ(bit, want) << x << "," << y;
            }
    }
    // Transparent, but no pixel uses the index: no mask.
    auto p = LoadPicture(GifBytes().Header(3, 2).Gce(0x01, 0, 3).Frame(0, 0, 3, 2, {0, 1, 2, 0, 1, 2}).Trailer().B);
    p->Images()->Items(0)->GetBitmap();
    EXPECT_TRUE(p->Images()->Items(0)->MaskBits().empty());
}

// Dithering walks every other row from the right; the mask bits must land
// on the pixels all the same, in the row's first bytes, not its padding.
TEST(GifRendering, DitheredMasksFollowThePixelsInBothDirections)
{
    // Set before loading, since the loaded picture is expected to report Dithering() at once.
    GifSettings().AutoDitherAllowed = true;
    for (int w : {1, 7, 8, 9, 16, 17}) {
        SCOPED_TRACE(w);
        const int h = 4;
        // The last column is transparent in each row, so a set bit sits right beside the padding.
        // At width 17 that pixel, x = 16, is the only one in mask byte 2. Four rows give two in
        // each walking direction.
        std::vector<uint8_t> px(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[size_t(y * w + x)] = (x + y) % 3 == 0 || x == w - 1 ? 2 : uint8_t((x + y) % 2);
        auto p = LoadPicture(GifBytes().Header(uint16_t(w), uint16_t(h)).Gce(0x01, 0, 2).Frame(0, 0, uint16_t(w), uint16_t(h), px).Trailer().B);
        ASSERT_TRUE(p->Dithering());
        TGifSubImage* f = p->Images()->Items(0);
        TBitmap* b = f->GetBitmap();
        const int stride = (w + 15) / 16 * 2;
        ASSERT_EQ(f->MaskBits().size(), size_t(stride) * h);
        // No transparent pixel has been seen yet for this width. Pixel (0, 0) is one, as (0 + 0) %
        // 3 is 0, so its index becomes the reference for the rest.
        int fill = -1;
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const uint8_t*>(b->ScanLine(y));
            for (int x = 0; x < stride * 8; ++x) {
                const bool bit = (f->MaskBits()[size_t(y * stride + x / 8)] >> (7 - x % 8)) & 1;
                const bool want = x < w && px[size_t(y * w + x)] == 2;
                EXPECT_EQ(bit, want) << x << "," << y;
                // A wanted bit implies x < w, so row[x] stays within the real pixels although the
                // loop also covers the mask's padding.
                if (want) { // transparent pixels all keep one index
                    if (fill < 0)
                        fill = row[x];
                    EXPECT_EQ(row[x], fill) << x << "," << y;
                }
            }
        }
    }
    // The setting is shared by the whole program, so it is put back for tests that compare a
    // bitmap with the frame's own colour table.
    GifSettings().AutoDitherAllowed = false;
}

// A cube index is red * 36 + green * 6 + blue, with levels 0 to 5 in steps of 51. The test checks
// the palette against this, then the indices chosen for transparent and exactly matching pixels.
TEST(GifRendering, DitheredBitmapUsesTheCube)
{
    GifSettings().AutoDitherAllowed = true;
    // Entries 0..3 of the builder's table are (i, 255 - i, 3i): near, not on, the cube.
    const std::vector<uint8_t> px{0, 1, 2, 3, 3, 2, 1, 0};
    auto p = LoadPicture(GifBytes().Header(4, 2).Gce(0x01, 0, 3).Frame(0, 0, 4, 2, px).Trailer().B);
    ASSERT_TRUE(p->Dithering());
    TGifSubImage* f = p->Images()->Items(0);
    TBitmap* b = f->GetBitmap();
    GifSettings().AutoDitherAllowed = false;
    ASSERT_EQ(b->ColorTable().size(), 216u);
    // 215 is 5 * 36 + 5 * 6 + 5, the top level on each channel, and 5 * 51 = 255.
    EXPECT_EQ(b->ColorTable()[215].rgbRed, 255);
    EXPECT_EQ(b->ColorTable()[43].rgbGreen, 51) << "index 36 + 6 + 1";
    // Entry 3 is (3, 252, 9): transparent pixels keep its cube index, 6 * 5 = 30.
    EXPECT_EQ(At(b, 3, 0), 30);
    // This is px[4], entry 3 again, but on the second row. Its index must be the same as on the
    // first row, whatever the dithering carried over from other pixels.
    EXPECT_EQ(At(b, 0, 1), 30);
    // Entry 0 is (0, 255, 0): exact on the cube, index 30 too, without error.
    EXPECT_EQ(At(b, 0, 0), 30);
    EXPECT_FALSE(f->MaskBits().empty());
}

TEST(GifPicture, FrameBitmapShowsFrameZeroOnTheScreen)
{
    struct Row {
        const char* Label;
        bool Global;
        uint8_t Background;
        uint32_t OutsideBGR; // blue, green, red of a pixel outside the frame
    };
    // The builder's entry 2 is (2, 253, 6), which packs as blue 06, green FD, red 02. The second
    // row has no global table to take a background from, so white is expected instead.
    const Row rows[] = {{"global table: its background entry", true, 2, 0x06FD02},
                        {"no global table: white", false, 0, 0xFFFFFF}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        GifBytes g;
        // The 2 by 2 frame at (1, 1) covers columns and rows 1 to 2 of a 5 by 4 screen, leaving a
        // border on each side. Without a global table the frame brings its own, so its pixels have
        // colours in both rows.
        g.Header(5, 4, r.Global ? 2 : 0, "GIF89a", r.Background).Frame(1, 1, 2, 2, {0, 1, 2, 3}, 2, r.Global ? 0 : 2).Trailer();
        auto p = LoadPicture(g.B);
        TBitmap* b = p->FrameBitmap();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->Width(), 5);
        ASSERT_EQ(b->Height(), 4);
        // Converting to 24 bits lets the test compare colours, not palette indices. Rows are
        // fetched afresh in the lambda, after the conversion.
        b->SetPixelFormat(pf24bit);
        auto bgr = [&](int x, int y) {
            const auto* row = static_cast<const uint8_t*>(b->ScanLine(y));
            // A 24-bit row stores blue, green, red in that order, so the first byte goes to the
            // top: entry 3 becomes 0x09FC03.
            return uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
        };
        EXPECT_EQ(bgr(0, 0), r.OutsideBGR);
        EXPECT_EQ(bgr(4, 3), r.OutsideBGR);
        // Pixel (2, 2) is entry 3: (3, 252, 9).
        EXPECT_EQ(bgr(2, 2), 0x09FC03u);
        TBitmap copy;
        // A bitmap can take a picture directly. Width 5, not the frame's 2, shows that it receives
        // the whole screen.
        copy.Assign(p.get());
        EXPECT_EQ(copy.Width(), 5);
    }
    // A picture without frames has no bitmap to show and returns null, so callers have to test the
    // result.
    TGifPicture empty;
    EXPECT_EQ(empty.FrameBitmap(), nullptr);
}

TEST(GifPicture, AssignCopiesFramesAndOptionsButNotEverything)
{
    // The loop block and the control block come before the first frame and count as its two
    // extensions; the comment comes after it and so precedes the second. Flags 0x05 include bit 0,
    // which makes index 1 transparent.
    auto src = LoadPicture(GifBytes().Header(3, 2).Loop("NETSCAPE2.0", 2).Gce(0x05, 30, 1).Frame(0, 0, 3, 2, {0, 1, 2, 0, 1, 2})
                        .Comment("c").Frame(1, 0, 2, 1, {3, 3}, 2, 2).Trailer().B);
    src->PaintOptions = 0x0123;
    src->ReductionMethod = ReduceGray256;
    src->DitherMethod = DitherBurkes;
    src->QuantizeBits = 3;
    src->Encoding = EncodeRunLength;
    src->SpeedPercent = 300;
    src->PaintBackground = clRed;
    int warnings = 0;
    src->OnWarning = [&](TObject*, int, const std::string&) { ++warnings; };
    src->OnProgress = [](TObject*, TProgressStage, uint8_t, bool, const TRect&, const std::string&) {};
    TGifPicture dst;
    dst.Assign(src.get());
    ASSERT_EQ(dst.Images()->Count(), 2);
    EXPECT_EQ(dst.PaintOptions, 0x0123);
    EXPECT_EQ(dst.ReductionMethod, ReduceGray256);
    EXPECT_EQ(dst.DitherMethod, DitherBurkes);
    EXPECT_EQ(dst.PaintBackground, clRed);
    // These three stay at 8, LZW and 100 although the source was set to 3, run length and 300:
    // Assign does not carry them over.
    EXPECT_EQ(dst.QuantizeBits, 8);
    EXPECT_EQ(dst.Encoding, EncodeLZW);
    EXPECT_EQ(dst.SpeedPercent, 100);
    EXPECT_FALSE(dst.OnWarning) << "no handler is left behind";
    EXPECT_FALSE(dst.OnProgress);
    EXPECT_EQ(dst.Width(), 3);
    TGifSubImage* f0 = dst.Images()->Items(0);
    ASSERT_NE(f0->GraphicControlExtension(), nullptr);
    EXPECT_EQ(f0->GraphicControlExtension()->Delay(), 30);
    EXPECT_TRUE(f0->Transparent());
    EXPECT_EQ(f0->Extensions()->Count(), 2);
    TGifSubImage* f1 = dst.Images()->Items(1);
    EXPECT_EQ(f1->Left, 1);
    EXPECT_EQ(f1->ColorMap()->Count(), 4);
    EXPECT_EQ(f1->Data()[1], 3);
    // The copied frame must own separate pixel storage, so that editing or freeing one picture
    // leaves the other intact.
    EXPECT_NE(f1->Data(), src->Images()->Items(1)->Data());
    // Saving both with one coding gives the same file.
    dst.Encoding = src->Encoding;
    TMemoryStream a, b;
    src->SaveToStream(a);
    dst.SaveToStream(b);
    // Equal sizes are asserted first, because memcmp reads a.Size() bytes from both streams.
    ASSERT_EQ(a.Size(), b.Size());
    EXPECT_EQ(std::memcmp(a.Memory(), b.Memory(), size_t(a.Size())), 0);
}

TEST(GifPicture, AddTakesFramesAndRefusesOtherObjects)
{
    TGifPicture p;
    // Add keeps this very object and does not copy it, as the pointer comparison below shows, so
    // the test does not delete the frame. Bitmaps are different: they are converted and stay with
    // the caller.
    auto* f = new TGifSubImage(&p);
    EXPECT_EQ(p.Add(f), 0);
    EXPECT_EQ(p.Images()->Items(0), f);
    TStringList notAGraphic;
    try {
        p.Add(&notAGraphic);
        ADD_FAILURE();
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Object type not supported for operation");
    }
    // The refused object must leave the list as it was, with just the first frame.
    EXPECT_EQ(p.Images()->Count(), 1);
}

// Between StartGifUnit and StopGifUnit the extension resolves to the picture class, with or
// without the dot and in either case. After the stop the lookup gives null again.
TEST(GifUnit, RegistersGifAfterTheReaders)
{
    StartGifUnit();
    TGraphicClass c = TPicture::GraphicClassForExtension(".GIF");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->Name, "TGifPicture");
    EXPECT_EQ(TPicture::DescriptionForExtension("gif"), "GIF Image");
    StopGifUnit();
    EXPECT_EQ(TPicture::GraphicClassForExtension("gif"), nullptr);
}

// ---- frames from bitmaps

std::unique_ptr<TBitmap> Bitmap(TPixelFormat Format, int32_t W, int32_t H,
                                const std::function<uint32_t(int32_t, int32_t)>& Value)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(Format);
    if (Format == pf1bit || Format == pf4bit || Format == pf8bit) {
        std::vector<RGBQUAD> table;
        // RGBQUAD lists blue first, so entry i is red i, green 255 - i, blue 3i, the same ramp as
        // the GIF builder's table. Blue wraps above entry 85: 86 * 3 = 258 is stored as 2.
        for (int i = 0; i < (1 << TBitmap::BitsPerPixel(Format)); ++i)
            table.push_back(RGBQUAD{uint8_t(i * 3), uint8_t(255 - i), uint8_t(i), 0});
        b->SetColorTable(table);
    }
    b->SetSize(W, H);
    for (int32_t y = 0; y < H; ++y) {
        auto* row = static_cast<uint8_t*>(b->ScanLine(y));
        // The 1-bit and 4-bit branches below OR pixels into shared bytes, so the row has to start
        // at zero.
        std::memset(row, 0, size_t(b->StrideBytes()));
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t v = Value(x, y);
            // Packed pixels fill a byte from its high end: at 1 bit, x = 0 is 0x80; at 4 bits,
            // values 10 and 5 side by side make 0xA5.
            if (Format == pf1bit)
                row[x / 8] = uint8_t(row[x / 8] | (v & 1) << (7 - x % 8));
            else if (Format == pf4bit)
                row[x / 2] = uint8_t(row[x / 2] | (x % 2 ? v & 15 : (v & 15) << 4));
            else if (Format == pf8bit)
                row[x] = uint8_t(v);
            else {
                // Value gives 0xBBGGRR, with red lowest, so 0xFF0000 is pure blue. This branch
                // writes three bytes per pixel and therefore suits only pf24bit.
                row[x * 3] = uint8_t(v >> 16);
                row[x * 3 + 1] = uint8_t(v >> 8);
                row[x * 3 + 2] = uint8_t(v);
            }
        }
    }
    return b;
}

// Width 13 leaves a partly used last byte at 1 and 4 bits, so unpacking is tested at the row's end
// too.
TEST(GifFrameImport, IndexedBitmapsGiveTheirRowsAndTables)
{
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit}) {
        const int bits = TBitmap::BitsPerPixel(f);
        SCOPED_TRACE(bits);
        // The modulo keeps the value within the format's range: at 4 bits, pixel (2, 1) gives 17 %
        // 16 = 1.
        auto value = [&](int32_t x, int32_t y) { return uint32_t(x * 7 + y * 3) % (1u << bits); };
        auto src = Bitmap(f, 13, 5, value);
        TGifPicture p;
        const int32_t i = p.Add(src.get());
        TGifSubImage* frame = p.Images()->Items(i);
        ASSERT_EQ(frame->Width, 13);
        ASSERT_EQ(frame->Height, 5);
        // The whole source table is taken, not just the entries in use: at 8 bits the largest
        // pixel value is 12 * 7 + 4 * 3 = 96, yet 256 entries are expected.
        EXPECT_EQ(frame->ColorMap()->Count(), 1 << bits);
        EXPECT_EQ(frame->ColorMap()->Entry(1).Blue, 3);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 13; ++x)
                ASSERT_EQ(frame->Pixels(x, y), value(x, y)) << x << "," << y;
        // The picture started empty, so its screen width comes from the added frame.
        EXPECT_EQ(p.Width(), 13);
    }
}

TEST(GifFrameImport, TrueColourBitmapsAreReducedOrTakenExactly)
{
    auto threeHundred = [](int32_t x, int32_t y) { return uint32_t(x + y * 20) * 0x010101u; };
    {
        SCOPED_TRACE("the default: the 216-colour cube");
        auto src = Bitmap(pf24bit, 20, 15, threeHundred);
        TGifPicture p;
        p.Add(src.get());
        TGifSubImage* f = p.Images()->Items(0);
        EXPECT_EQ(f->ColorMap()->Count(), 216);
        EXPECT_EQ(src->PixelFormat(), pf24bit) << "the caller's bitmap is untouched";
        // Grey (v, v, v) is the cube's nearest grey.
        const TGifColor c = f->ColorMap()->Entry(f->Pixels(19, 14));
        const int v = (19 + 14 * 20) % 256, level = (v + 3) / 51 * 51;
        EXPECT_EQ(c.Red, level);
    }
    {
        SCOPED_TRACE("no reduction, 300 colours: overflow, nothing half made");
        // Multiplying by 0x0301 keeps the 300 values distinct, since the largest, 299 * 769 =
        // 229931, still fits in 24 bits. That is more than the 256 entries a GIF table can hold.
        auto src = Bitmap(pf24bit, 20, 15, [](int32_t x, int32_t y) { return uint32_t(x + y * 20) * 0x0301u; });
        TGifPicture p;
        p.ReductionMethod = ReduceNone;
        try {
            p.Add(src.get());
            ADD_FAILURE();
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "Color table overflow");
        }
        EXPECT_EQ(p.Images()->Count(), 0);
    }
    {
        SCOPED_TRACE("no reduction, few colours: exact");
        // The choice is made in order: pixel (5, 5) gives (1 + 5) % 3 = 0 and so 0x123456, while
        // (0, 1) fails that test and, with an odd sum, gets 0xFF0000.
        auto few = [](int32_t x, int32_t y) { return (x / 4 + y) % 3 == 0 ? 0x123456u : (x + y) % 2 ? 0xFF0000u : 0x00FF80u; };
        auto src = Bitmap(pf24bit, 17, 9, few);
        TGifPicture p;
        p.ReductionMethod = ReduceNone;
        p.Add(src.get());
        TGifSubImage* f = p.Images()->Items(0);
        EXPECT_EQ(f->ColorMap()->Count(), 3);
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 17; ++x) {
                const TGifColor c = f->ColorMap()->Entry(f->Pixels(x, y));
                // Repacked with red in the low byte to match the values that few returns.
                // Comparing colours leaves the import free to number its table entries in any
                // order.
                ASSERT_EQ(uint32_t(c.Red) | uint32_t(c.Green) << 8 | uint32_t(c.Blue) << 16, few(x, y)) << x << "," << y;
            }
        // Written and read back, the picture keeps its pixels.
        TMemoryStream s;
        p.SaveToStream(s);
        // Saving leaves the position at the end of the stream, so it is moved back before loading.
        s.SetPosition(0);
        TGifPicture back;
        back.LoadFromStream(s);
        EXPECT_EQ(back.Images()->Items(0)->Pixels(5, 5), f->Pixels(5, 5));
    }
}

// Workers load pictures of their own at once; the module keeps no state of
// its own that two loads share.
TEST(GifPicture, TwoWorkersLoadAtOnce)
{
    const auto a = GifBytes().Header(40, 30, 8).Loop("NETSCAPE2.0", 0).Gce(0x04, 5, 0)
                       .Frame(0, 0, 40, 30, std::vector<uint8_t>(1200, 7), 8).Trailer().B;
    const auto b = GifBytes().Header(3, 2).Comment("b").Frame(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}).Trailer().B;
    std::atomic<int> failures{0};
    // Both threads run this one lambda. They share only the atomic counter and the input bytes,
    // which they just read. Asking for FrameBitmap brings rendering into the concurrent work as
    // well as loading.
    auto work = [&](const std::vector<uint8_t>& bytes, int32_t width) {
        for (int i = 0; i < 50; ++i) {
            auto p = LoadPicture(bytes);
            if (p->Width() != width || !p->FrameBitmap() || p->Images()->Count() != 1)
                ++failures;
        }
    };
    std::thread t1(work, std::cref(a), 40), t2(work, std::cref(b), 3);
    // Both threads refer to locals of this test, so they must finish before the counter is read
    // and those locals go away.
    t1.join();
    t2.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(GifPicture, WriteDataOptimisesWhenAsked)
{
    const auto bytes = GifBytes().Header(3, 2).Comment("dropped on optimised writes").Frame(0, 0, 3, 2, {0, 1, 2, 0, 1, 2}).Trailer().B;
    for (bool optimize : {false, true}) {
        SCOPED_TRACE(optimize);
        GifSettings().OptimizeOnWrite = optimize;
        auto p = LoadPicture(bytes);
        TMemoryStream s;
        p->WriteData(s);
        // Switched off as soon as the data is written, so the read-back runs with the normal
        // setting and the count reflects what the stream holds.
        GifSettings().OptimizeOnWrite = false;
        s.SetPosition(0);
        TGifPicture back;
        back.LoadFromStream(s);
        // The comment is the file's only extension and belongs to the frame after it, so the count
        // is 1 on a plain write and 0 on an optimised one.
        EXPECT_EQ(back.Images()->Items(0)->Extensions()->Count(), optimize ? 0 : 1);
    }
}

} // namespace
