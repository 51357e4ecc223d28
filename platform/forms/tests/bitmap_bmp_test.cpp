// BMP streaming of TBitmap: round trips of every pixel format, files laid out
// by hand after the documented headers, and bad files that must fail cleanly.
#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/streams.h"

#include <gtest/gtest.h>

#include "testsupport/largest_allocation.h"

#include <cstring>
#include <vector>

namespace {

// A little-endian byte writer for hand-made files.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(uint32_t x)
    {
        v.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    Bytes& u16(uint32_t x) { return u8(x).u8(x >> 8); }
    Bytes& u32(uint32_t x) { return u16(x).u16(x >> 16); }
    Bytes& raw(std::initializer_list<uint8_t> b)
    {
        v.insert(v.end(), b);
        return *this;
    }
};

// File header and a 40-byte info header; the caller appends the rest.
Bytes InfoBmp(int32_t w, int32_t h, int bits, uint32_t compression, uint32_t colors, uint32_t offBits,
              uint32_t sizeImage = 0)
{
    Bytes b;
    b.u16(0x4D42).u32(0).u16(0).u16(0).u32(offBits);
    b.u32(40).u32(static_cast<uint32_t>(w)).u32(static_cast<uint32_t>(h)).u16(1).u16(bits).u32(compression);
    b.u32(sizeImage).u32(0).u32(0).u32(colors).u32(0);
    return b;
}

void Load(TBitmap& bmp, const std::vector<uint8_t>& bytes)
{
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SetPosition(0);
    bmp.LoadFromStream(s);
}

std::vector<uint8_t> Row24(const TBitmap& bmp, int32_t y)
{
    TBitmap c;
    c.Assign(&bmp);
    c.SetPixelFormat(pf24bit);
    const auto* r = static_cast<const uint8_t*>(c.ScanLine(y));
    return std::vector<uint8_t>(r, r + 3 * c.Width());
}

} // namespace

TEST(BitmapBmp, EveryFormatSurvivesSaveAndLoad)
{
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(TBitmap::BitsPerPixel(f));
        TBitmap a;
        a.SetPixelFormat(f);
        a.SetSize(7, 3);
        // Distinct bytes everywhere in the pixels (padding is not compared).
        const size_t rowBytes = (7 * static_cast<size_t>(TBitmap::BitsPerPixel(f)) + 7) / 8;
        for (int32_t y = 0; y < 3; ++y) {
            auto* row = static_cast<uint8_t*>(a.ScanLine(y));
            for (size_t i = 0; i < rowBytes; ++i)
                row[i] = static_cast<uint8_t>(37 * y + 11 * i + 5);
        }
        if (f == pf32bit)
            for (int32_t y = 0; y < 3; ++y)
                for (int x = 0; x < 7; ++x)
                    static_cast<uint8_t*>(a.ScanLine(y))[4 * x + 3] = 0;
        TMemoryStream s;
        a.SaveToStream(s);
        s.SetPosition(0);
        TBitmap b;
        b.LoadFromStream(s);
        EXPECT_EQ(b.PixelFormat(), f);
        ASSERT_EQ(b.Width(), 7);
        ASSERT_EQ(b.Height(), 3);
        EXPECT_EQ(b.ColorTable().size(), a.ColorTable().size());
        for (int32_t y = 0; y < 3; ++y) {
            EXPECT_EQ(std::memcmp(a.ScanLine(y), b.ScanLine(y), rowBytes), 0) << "row " << y;
            EXPECT_EQ(Row24(a, y), Row24(b, y));
        }
    }
}

TEST(BitmapBmp, BottomUpAndTopDownFilesGiveTheSameRows)
{
    // 2 x 2, 24 bits: top row blue, white; bottom row red, green. Rows of 8 bytes.
    const std::initializer_list<uint8_t> top = {255, 0, 0, 255, 255, 255, 0, 0};
    const std::initializer_list<uint8_t> bottom = {0, 0, 255, 0, 255, 0, 0, 0};
    Bytes up = InfoBmp(2, 2, 24, BI_RGB, 0, 54);
    up.raw(bottom).raw(top);
    Bytes down = InfoBmp(2, -2, 24, BI_RGB, 0, 54);
    down.raw(top).raw(bottom);
    for (const Bytes* file : {&up, &down}) {
        TBitmap bmp;
        Load(bmp, file->v);
        EXPECT_EQ(bmp.PixelFormat(), pf24bit);
        EXPECT_EQ(Row24(bmp, 0), (std::vector<uint8_t>{255, 0, 0, 255, 255, 255}));
        EXPECT_EQ(Row24(bmp, 1), (std::vector<uint8_t>{0, 0, 255, 0, 255, 0}));
    }
}

TEST(BitmapBmp, Os2CoreHeaderWithThreeByteColours)
{
    Bytes b;
    b.u16(0x4D42).u32(0).u32(0).u32(14 + 12 + 6);
    b.u32(12).u16(3).u16(1).u16(1).u16(1); // 3 x 1, 1 bit
    b.raw({0, 0, 0, 10, 20, 30});          // black; blue 10, green 20, red 30
    b.raw({0xA0, 0, 0, 0});                // pixels 1, 0, 1
    TBitmap bmp;
    Load(bmp, b.v);
    EXPECT_EQ(bmp.PixelFormat(), pf1bit);
    EXPECT_EQ(Row24(bmp, 0), (std::vector<uint8_t>{10, 20, 30, 0, 0, 0, 10, 20, 30}));
}

TEST(BitmapBmp, RunLengthEightAndFourBits)
{
    // RLE8 4 x 2, colours black, red, green. Bottom row: a run of 3 red, a
    // run of 1 green, end of line. Top row: an absolute run green, red, green
    // (padded to a word), end of bitmap.
    Bytes r8 = InfoBmp(4, 2, 8, BI_RLE8, 3, 14 + 40 + 12);
    r8.raw({0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0}); // black, red, green
    r8.raw({3, 1, 1, 2, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1});
    TBitmap a;
    Load(a, r8.v);
    EXPECT_EQ(a.PixelFormat(), pf8bit);
    EXPECT_EQ(Row24(a, 1), (std::vector<uint8_t>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 0}));
    // The top row's last pixel was never written: index 0.
    EXPECT_EQ(Row24(a, 0), (std::vector<uint8_t>{0, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0}));

    // RLE4 5 x 1: run of 5 alternating nibbles 1,2,1,2,1; end of bitmap.
    Bytes r4 = InfoBmp(5, 1, 4, BI_RLE4, 3, 14 + 40 + 12);
    r4.raw({0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0});
    r4.raw({5, 0x12, 0, 1});
    TBitmap b;
    Load(b, r4.v);
    EXPECT_EQ(b.PixelFormat(), pf4bit);
    EXPECT_EQ(Row24(b, 0),
              (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255}));
}

TEST(BitmapBmp, BitFieldsMapToTheMatchingFormatOrAreExpanded)
{
    struct Case {
        int Bits;
        uint32_t R, G, B;
        std::initializer_list<uint8_t> Pixel;
        TPixelFormat Format;
        std::vector<uint8_t> Bgr;
    };
    const Case cases[] = {
        {16, 0xF800, 0x07E0, 0x001F, {0x00, 0xF8, 0, 0}, pf16bit, {0, 0, 255}},
        {16, 0x7C00, 0x03E0, 0x001F, {0x1F, 0x00, 0, 0}, pf15bit, {255, 0, 0}},
        // 4-4-4: 0x0F00 is full red.
        {16, 0x0F00, 0x00F0, 0x000F, {0x00, 0x0F, 0, 0}, pf24bit, {0, 0, 255}},
        // Red in the low byte: 0x000000FF.
        {32, 0x000000FF, 0x0000FF00, 0x00FF0000, {0x80, 0x00, 0x00, 0x00}, pf32bit, {0, 0, 0x80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bits);
        Bytes b = InfoBmp(1, 1, c.Bits, BI_BITFIELDS, 0, 14 + 40 + 12);
        b.u32(c.R).u32(c.G).u32(c.B).raw(c.Pixel);
        TBitmap bmp;
        Load(bmp, b.v);
        EXPECT_EQ(bmp.PixelFormat(), c.Format);
        EXPECT_EQ(Row24(bmp, 0), c.Bgr);
    }
}

TEST(BitmapBmp, EmptyStreamGivesAnEmptyBitmapAndEmptyBitmapWritesNothing)
{
    TBitmap bmp;
    bmp.SetSize(2, 2);
    TMemoryStream s;
    bmp.LoadFromStream(s);
    EXPECT_TRUE(bmp.Empty());
    bmp.SaveToStream(s);
    EXPECT_EQ(s.Size(), 0);
}

TEST(BitmapBmp, BadFilesRaiseAndLeaveTheBitmapAsItWas)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
    };
    std::vector<Case> cases;
    cases.push_back({"not BM", {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    cases.push_back({"cut in the file header", {'B', 'M', 0, 0}});
    {
        Bytes b = InfoBmp(2, 2, 24, BI_RGB, 0, 54);
        b.v.resize(30);
        cases.push_back({"cut in the info header", b.v});
    }
    {
        Bytes b;
        b.u16(0x4D42).u32(0).u32(0).u32(54).u32(200);
        cases.push_back({"header size 200", b.v});
    }
    {
        // A 64-byte OS/2 2.x header: compression 3 is Huffman there, not bit fields.
        Bytes b;
        b.u16(0x4D42).u32(0).u32(0).u32(14 + 64);
        b.u32(64).u32(8).u32(1).u16(1).u16(1).u32(3);
        b.v.resize(14 + 64 + 8, 0);
        cases.push_back({"OS/2 Huffman", b.v});
    }
    cases.push_back({"width 0", InfoBmp(0, 2, 24, BI_RGB, 0, 54).v});
    cases.push_back({"width negative", InfoBmp(-5, 2, 24, BI_RGB, 0, 54).v});
    cases.push_back({"height 0", InfoBmp(2, 0, 24, BI_RGB, 0, 54).v});
    cases.push_back({"bit count 7", InfoBmp(2, 2, 7, BI_RGB, 0, 54).v});
    cases.push_back({"RLE8 at 24 bits", InfoBmp(2, 2, 24, BI_RLE8, 0, 54).v});
    cases.push_back({"JPEG compression", InfoBmp(2, 2, 24, 4, 0, 54).v});
    cases.push_back({"top-down RLE", InfoBmp(2, -2, 8, BI_RLE8, 2, 62).v});
    {
        Bytes b = InfoBmp(2, 2, 8, BI_RGB, 2, 62);
        b.raw({0, 0, 0, 0});
        cases.push_back({"cut in the colour table", b.v});
    }
    {
        Bytes b = InfoBmp(4, 4, 24, BI_RGB, 0, 54);
        b.raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        cases.push_back({"cut in the pixels", b.v});
    }
    // 50-odd bytes announcing gigabytes: refused before allocating.
    cases.push_back({"30000 x 30000 x 24", InfoBmp(30000, 30000, 24, BI_RGB, 0, 54).v});
    cases.push_back({"2^31-1 wide", InfoBmp(INT32_MAX, 1, 32, BI_RGB, 0, 54).v});
    cases.push_back({"height INT32_MIN", InfoBmp(1, INT32_MIN, 24, BI_RGB, 0, 54).v});
    cases.push_back({"RLE8 huge", InfoBmp(60000, 60000, 8, BI_RLE8, 2, 62).v});
    {
        Bytes b = InfoBmp(1, 1, 16, BI_BITFIELDS, 0, 66);
        b.u32(0x0F0F).u32(0x00F0).u32(0x000F).raw({0, 0, 0, 0});
        cases.push_back({"scattered mask", b.v});
    }
    {
        Bytes b = InfoBmp(2, 2, 8, BI_RGB, 2, 0x7FFFFFFF);
        b.raw({0, 0, 0, 0, 255, 255, 255, 0});
        cases.push_back({"pixel offset past the end", b.v});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bmp;
        bmp.SetPixelFormat(pf8bit);
        bmp.SetSize(3, 1);
        static_cast<uint8_t*>(bmp.ScanLine(0))[0] = 42;
        EXPECT_THROW(Load(bmp, c.File), Exception);
        EXPECT_EQ(bmp.Width(), 3);
        EXPECT_EQ(bmp.PixelFormat(), pf8bit);
        EXPECT_EQ(static_cast<uint8_t*>(bmp.ScanLine(0))[0], 42);
    }
}

TEST(BitmapBmp, HostileRunLengthDataStaysInsideTheImage)
{
    // Runs past the row end, deltas past the image, absolute runs cut short.
    const std::vector<std::vector<uint8_t>> streams = {
        {255, 1, 255, 1, 0, 0, 255, 1},
        {0, 2, 255, 255, 5, 1},
        {0, 2, 1, 0, 0, 2, 0, 1, 10, 1},
        {0, 200, 1, 2, 3},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7},
    };
    for (int bits : {4, 8}) {
        for (const auto& data : streams) {
            Bytes b = InfoBmp(3, 2, bits, bits == 8 ? BI_RLE8 : BI_RLE4, 2, 14 + 40 + 8);
            b.raw({0, 0, 0, 0, 255, 255, 255, 0});
            b.v.insert(b.v.end(), data.begin(), data.end());
            TBitmap bmp;
            EXPECT_NO_THROW(Load(bmp, b.v));
            EXPECT_EQ(bmp.Width(), 3);
            EXPECT_EQ(bmp.Height(), 2);
        }
        // One byte cannot fill the picture (a run takes two): refused.
        Bytes b = InfoBmp(3, 2, bits, bits == 8 ? BI_RLE8 : BI_RLE4, 2, 14 + 40 + 8);
        b.raw({0, 0, 0, 0, 255, 255, 255, 0});
        b.v.push_back(0);
        TBitmap bmp;
        EXPECT_THROW(Load(bmp, b.v), EReadError);
        EXPECT_TRUE(bmp.Empty());
    }
}

TEST(BitmapBmp, RunLengthDataThatCannotFillThePictureAreRefusedBeforeAllocating)
{
    // 30000 x 30000 at 8 bits (900 MB) from the end-of-bitmap code alone;
    // runs of 255 pixels in 2 bytes would need 7 MB.
    Bytes b = InfoBmp(30000, 30000, 8, BI_RLE8, 2, 14 + 40 + 8);
    b.raw({0, 0, 0, 0, 255, 255, 255, 0, 0, 1});
    TBitmap bmp;
    testsupport::ResetLargestAllocation();
    EXPECT_THROW(Load(bmp, b.v), EReadError);
    EXPECT_LT(testsupport::LargestAllocation(), size_t(16) << 20);
}

TEST(BitmapBmp, LoadsFromTheStreamPositionAndHonoursThePixelOffset)
{
    // 4 junk bytes before the file; 2 bytes gap between table and pixels.
    Bytes b;
    b.raw({9, 9, 9, 9});
    Bytes f = InfoBmp(1, 1, 8, BI_RGB, 2, 14 + 40 + 8 + 2);
    f.raw({0, 0, 0, 0, 1, 2, 3, 0}).raw({0xEE, 0xEE}).raw({1, 0, 0, 0});
    b.v.insert(b.v.end(), f.v.begin(), f.v.end());
    TMemoryStream s;
    s.Write(b.v.data(), static_cast<int64_t>(b.v.size()));
    s.SetPosition(4);
    TBitmap bmp;
    bmp.LoadFromStream(s);
    EXPECT_EQ(Row24(bmp, 0), (std::vector<uint8_t>{1, 2, 3}));
}
