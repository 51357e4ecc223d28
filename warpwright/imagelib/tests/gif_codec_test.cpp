// The GIF codec: the bytes it writes, frames, extensions, and bad input.
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/byte_stream.h"
#include "codec_bytes.h"
#include "imagelib/raster_image.h"
#include "test_images.h"
#include "test_streams.h"

namespace {

using codecbytes::Bytes;

Bytes Encode(CRasterImage& image) { return codecbytes::EncodeToBytes(image, RASTER_FORMAT_GIF); }

Bytes EncodeMany(std::vector<CRasterImage*> images)
{
    return codecbytes::EncodeManyToBytes(std::move(images), RASTER_FORMAT_GIF);
}

bool Decode(CRasterImage& image, Bytes bytes, long frame = 0)
{
    // The frame is set on the image beforehand because decoding takes no frame argument.
    image.SetFrame(frame);
    return codecbytes::DecodePadded(image, std::move(bytes), RASTER_FORMAT_GIF);
}

// The blocks of a GIF file: '!' + label for extensions, ',' for images, at their offsets.
struct Block {
    char kind;
    // The label stays 0 for images, which have none; at is the offset of the introducer byte.
    BYTE label;
    size_t at;
};

std::vector<Block> Blocks(const Bytes& f)
{
    std::vector<Block> blocks;
    // The signature takes 6 bytes and the screen descriptor 7. If bit 7 of the packed byte is set,
    // a table of 3 << (n + 1) bytes follows, n being the low three bits: 0xE7 gives 3 << 8 = 768.
    size_t p = 13 + ((f[10] & 0x80) ? 3u << ((f[10] & 7) + 1) : 0);
    // Data comes as sub-blocks, a length byte and that many bytes, until a length of 0. The last
    // step passes that 0.
    auto skipSubBlocks = [&]() {
        while (p < f.size() && f[p] != 0)
            p += f[p] + 1u;
        ++p;
    };
    // 0x3B is the trailer that ends the file.
    while (p < f.size() && f[p] != 0x3B) {
        if (f[p] == 0x21) {
            blocks.push_back({'!', f[p + 1], p});
            p += 2;
            skipSubBlocks();
        } else if (f[p] == 0x2C) {
            blocks.push_back({',', 0, p});
            // The image descriptor is 10 bytes long and its packed byte comes last. A local table,
            // if flagged, sits between it and the code size.
            const BYTE packed = f[p + 9];
            p += 10 + ((packed & 0x80) ? 3u << ((packed & 7) + 1) : 0);
            ++p; // minimum code size
            skipSubBlocks();
        } else {
            // After an unknown byte there is no length to skip by, so the walk fails the test and
            // stops.
            ADD_FAILURE() << "unexpected byte " << int(f[p]) << " at " << p;
            break;
        }
    }
    return blocks;
}

unsigned U16(const Bytes& f, size_t at)
{
    // GIF stores 16-bit values low byte first.
    return f[at] | (f[at + 1] << 8);
}

CRasterImage Pattern(DWORD w, DWORD h, long bpp, unsigned seed = 0)
{
    CRasterImage image(w, h, bpp, 0);
    FillPattern(image, seed);
    return image;
}

TEST(Gif, ScreenAndCodeSizeByDepth)
{
    struct Case {
        long bpp;
        BYTE packed;
        // The packed byte's low bits give the table size: 0 means 2 colours, 3 means 16 and 7
        // means 256. The code size equals the depth except at 1 bit, where GIF requires at least
        // 2.
        BYTE minCodeSize;
    } cases[] = {{1, 0x80, 2}, {4, 0xE3, 4}, {8, 0xE7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        CRasterImage image = Pattern(5, 3, c.bpp);
        const Bytes f = Encode(image);
        ASSERT_GT(f.size(), 13u);
        EXPECT_EQ(0, memcmp(f.data(), "GIF89a", 6));
        EXPECT_EQ(f[10], c.packed);
        const std::vector<Block> blocks = Blocks(f);
        // A single image is written as a control block and the image itself.
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].label, 0xF9);
        const size_t image0 = blocks[1].at;
        EXPECT_EQ(f[image0 + 9], 0); // no local table, not interlaced
        EXPECT_EQ(f[image0 + 10], c.minCodeSize);
        // The first code is a clear code of minimum size + 1 bits.
        const unsigned first = (f[image0 + 12] | f[image0 + 13] << 8) & ((1u << (c.minCodeSize + 1)) - 1);
        EXPECT_EQ(first, 1u << c.minCodeSize);
        CRasterImage back;
        ASSERT_TRUE(Decode(back, f));
        EXPECT_TRUE(SamePixels(image, back));
    }
}

TEST(Gif, SignatureAndVersion)
{
    CRasterImage image = Pattern(6, 4, 4);
    Bytes f = Encode(image);
    f[4] = '7'; // GIF87a reads alike
    CRasterImage back;
    ASSERT_TRUE(Decode(back, f));
    EXPECT_TRUE(SamePixels(image, back));
    // With the 7 from before the version now reads 97a, which is refused without an error message.
    f[3] = '9';
    EXPECT_FALSE(Decode(back, f));
    EXPECT_STREQ(back.GetLastError(), "");
}

TEST(Gif, DeepImagesBecomeTiles)
{
    CRasterImage image = Pattern(40, 20, 24);
    const Bytes f = Encode(image);
    ASSERT_FALSE(f.empty());
    // Bit 7 is clear: the file has no global table, and the tiles bring their own.
    EXPECT_EQ(f[10], 0x11);
    std::vector<std::pair<unsigned, unsigned>> sizes;
    for (const Block& b : Blocks(f)) {
        if (b.kind != ',')
            continue;
        // 0x87 flags a local table of 256 entries.
        EXPECT_EQ(f[b.at + 9], 0x87);
        sizes.push_back({U16(f, b.at + 5), U16(f, b.at + 7)});
    }
    // Tiles run left to right, then down: 17 + 17 + 6 = 40 columns and 15 + 5 = 20 rows. A full
    // tile has 17 * 15 = 255 pixels, so its colours fit one table of 256.
    const std::vector<std::pair<unsigned, unsigned>> expected = {{17, 15}, {17, 15}, {6, 15},
                                                                 {17, 5},  {17, 5},  {6, 5}};
    EXPECT_EQ(sizes, expected);
    CRasterImage back;
    ASSERT_TRUE(Decode(back, f, 5));
    EXPECT_EQ(back.GetNumFrames(), 6);
}

TEST(Gif, LongRunsRoundTrip)
{
    // GIF codes are at most 12 bits wide, which allows 4096 of them; the widths lie just below, at
    // and above that number and far beyond it.
    for (DWORD width : {256u, 4095u, 4096u, 4097u, 30000u}) {
        for (long bpp : {1L, 4L, 8L}) {
            SCOPED_TRACE(testing::Message() << width << " pixels at " << bpp << " bits");
            CRasterImage image(width, 2, bpp, 0);
            image.SetGrayPalette();
            // Written top row first, this gives a long run of 1, a run of 0 and another run of 1:
            // at width 256 they are 256, 85 and 171 pixels.
            for (DWORD x = 0; x < width; ++x) {
                image.SetPixelIndex(static_cast<long>(x), 1, 1);
                image.SetPixelIndex(static_cast<long>(x), 0, static_cast<BYTE>(x < width / 3 ? 0 : 1));
            }
            const Bytes f = Encode(image);
            CRasterImage back;
            ASSERT_TRUE(Decode(back, f));
            EXPECT_TRUE(SamePixels(image, back));
        }
    }
}

TEST(Gif, AnimationFramesAndLoop)
{
    CRasterImage a = Pattern(10, 8, 8, 1), b = Pattern(10, 8, 8, 2), c = Pattern(7, 5, 4, 3);
    a.SetFrameDelay(5);
    b.SetFrameDelay(20);
    c.SetFrameDelay(70);
    a.SetTransIndex(3);
    const Bytes f = EncodeMany({&a, &b, &c});
    ASSERT_FALSE(f.empty());
    const std::vector<Block> blocks = Blocks(f);
    // The loop extension comes first, then a control block and an image for each frame: 1 + 2 * 3.
    // Controls are at 1, 3 and 5, images at 2, 4 and 6.
    ASSERT_EQ(blocks.size(), 7u);
    EXPECT_EQ(blocks[0].label, 0xFF);
    // Introducer, label and a length byte come before the 11-byte name. After it follow a
    // sub-block length and an identifier, which puts the loop count at 16.
    EXPECT_EQ(0, memcmp(&f[blocks[0].at + 3], "NETSCAPE2.0", 11));
    EXPECT_EQ(U16(f, blocks[0].at + 16), 0u); // loop for ever
    const unsigned delays[3] = {5, 20, 70};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(blocks[1 + 2 * i].label, 0xF9);
        // The delay follows the control block's introducer, label, length and packed byte.
        EXPECT_EQ(U16(f, blocks[1 + 2 * i].at + 4), delays[i]);
    }
    // Frames with another palette carry their own table.
    EXPECT_EQ(f[blocks[4].at + 9] & 0x80, 0x80);
    EXPECT_EQ(f[blocks[6].at + 9] & 0x80, 0x80);

    CRasterImage* frames[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CRasterImage back;
        ASSERT_TRUE(Decode(back, f, i));
        EXPECT_EQ(back.GetNumFrames(), 3);
        EXPECT_TRUE(SamePixels(*frames[i], back));
        EXPECT_EQ(back.GetFrameDelay(), delays[i]);
        // A control block applies to its own image only.
        EXPECT_EQ(back.GetTransIndex(), i == 0 ? 3 : -1);
    }
    CRasterImage back;
    // Frames count from 0, so 3 is one past the end. The call fails, yet the frame count is filled
    // in and no error is reported.
    EXPECT_FALSE(Decode(back, f, 3));
    EXPECT_EQ(back.GetNumFrames(), 3);
    EXPECT_STREQ(back.GetLastError(), "");
}

TEST(Gif, AnimationErrors)
{
    CRasterImage a = Pattern(4, 4, 8);
    CRasterImage deep = Pattern(4, 4, 24);
    CMemoryStream stream;
    stream.Open();
    // The count is 1 but the first pointer is null, which is reported differently from a null
    // further along.
    CRasterImage* none[1] = {nullptr};
    EXPECT_FALSE(a.Encode(&stream, none, 1, RASTER_FORMAT_GIF));
    EXPECT_STREQ(a.GetLastError(), "multipage GIF, no images!");
    CRasterImage* withNull[2] = {&a, nullptr};
    EXPECT_FALSE(a.Encode(&stream, withNull, 2, RASTER_FORMAT_GIF));
    EXPECT_STREQ(a.GetLastError(), "Bad image pointer");
    // A 24-bit image is written as tiles when alone, but as one of several frames it is refused.
    CRasterImage* withDeep[2] = {&a, &deep};
    EXPECT_FALSE(a.Encode(&stream, withDeep, 2, RASTER_FORMAT_GIF));
    EXPECT_STRNE(a.GetLastError(), "");
    CRasterImage* one[1] = {&a};
    // The cast gives the null pointer a type, so the overload that takes a stream is chosen.
    EXPECT_FALSE(a.Encode(static_cast<CByteStream*>(nullptr), one, 1, RASTER_FORMAT_GIF));
    EXPECT_STRNE(a.GetLastError(), "");
}

TEST(Gif, UnknownApplicationBlocksAreSkipped)
{
    CRasterImage image = Pattern(6, 4, 8);
    const Bytes f = Encode(image);
    // The blocks go in before the first control block, so that one still stands directly before
    // its image.
    const size_t at = Blocks(f)[0].at;
    // An application block with a 5-byte first sub-block, then a comment.
    Bytes ext = {0x21, 0xFF, 0x0B, 'X', 'M', 'P', ' ', 'D', 'a', 't', 'a', 'X', 'M', 'P', 5, 1, 2, 3, 4, 5, 2, 9, 9, 0,
                 0x21, 0xFE, 3, 'a', 'b', 'c', 0};
    Bytes withExt(f.begin(), f.begin() + static_cast<long>(at));
    withExt.insert(withExt.end(), ext.begin(), ext.end());
    withExt.insert(withExt.end(), f.begin() + static_cast<long>(at), f.end());
    CRasterImage back;
    ASSERT_TRUE(Decode(back, withExt));
    EXPECT_TRUE(SamePixels(image, back));
}

TEST(Gif, InterlacedRowsAtEveryHeight)
{
    // Rebuild our own file with the interlace bit set and rows in pass order.
    for (DWORD height = 1; height <= 17; ++height) {
        SCOPED_TRACE(height);
        CRasterImage image = Pattern(5, height, 8, height);
        CRasterImage passOrder(image);
        long row = 0;
        for (int pass = 0; pass < 4; ++pass) {
            // Pass 0 takes rows 0, 8, 16, then 4, 12, then 2, 6, 10, 14, then the odd rows. Short
            // images leave some passes empty, which is why heights from 1 up are tried.
            static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            // y is the row as seen and row its place in the file, both from the top. At height 17
            // the seen row 8 is stored as row 1.
            for (long y = start[pass]; y < static_cast<long>(height); y += step[pass], ++row)
                for (long x = 0; x < 5; ++x)
                    passOrder.SetPixelIndex(x, static_cast<long>(height) - 1 - row,
                                            image.GetPixelIndex(x, static_cast<long>(height) - 1 - y));
        }
        Bytes f = Encode(passOrder);
        // 0x40 is the interlace flag. The pixels are already in pass order, so setting it makes
        // the file consistent.
        f[Blocks(f)[1].at + 9] |= 0x40;
        CRasterImage back;
        ASSERT_TRUE(Decode(back, f));
        EXPECT_TRUE(SamePixels(image, back));
    }
}

TEST(Gif, FramesOnAScreenWithoutGlobalTableAreComposed)
{
    // Screen 4 x 3, no global table; one 2 x 2 frame at (1, 1) with a local table.
    CRasterImage frame = Pattern(2, 2, 1);
    frame.SetPaletteIndex(0, 10, 20, 30);
    frame.SetPaletteIndex(1, 200, 100, 50);
    const Bytes single = Encode(frame);
    const std::vector<Block> blocks = Blocks(single);
    // Width 4, height 3, and a packed byte of 0, which means no global table.
    Bytes f = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 3, 0, 0x00, 0, 0};
    const size_t imageAt = blocks[1].at;
    f.push_back(0x2C);
    f.insert(f.end(), {1, 0, 1, 0, 2, 0, 2, 0, 0x80});
    // Two colours of 3 bytes each follow the 13 header bytes.
    f.insert(f.end(), single.begin() + 13, single.begin() + 19); // the table as a local one
    // Copying starts at the code size and runs through the trailer. The control block is left out.
    f.insert(f.end(), single.begin() + static_cast<long>(imageAt) + 10, single.end());
    CRasterImage back;
    ASSERT_TRUE(Decode(back, f)) << back.GetLastError();
    // Without a global table there is no palette for the whole screen, so the result is 24-bit.
    EXPECT_EQ(back.GetBpp(), 24);
    EXPECT_EQ(back.GetWidth(), 4u);
    EXPECT_EQ(back.GetHeight(), 3u);
    // The frame covers rows 1 and 2 from the top of 3, which are rows 1 and 0 from the bottom, so
    // y is the same in both images.
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 2; ++x)
            EXPECT_TRUE(SameColour(back.GetPixelColor(1 + x, y), frame.GetPixelColor(x, y)));
    EXPECT_TRUE(SameColour(back.GetPixelColor(0, 2), RGBQUAD{0, 0, 0, 0}));
}

TEST(Gif, DoNotDisposeLaysAFrameOverThePreviousOne)
{
    // Two frames with one palette; the second, smaller and offset, asks to be
    // laid over the first (disposal 1) and has a transparent index.
    CRasterImage first(12, 8, 8, 0), second(5, 3, 8, 0);
    first.SetGrayPalette();
    second.SetGrayPalette();
    for (long y = 0; y < 8; ++y)
        for (long x = 0; x < 12; ++x)
            first.SetPixelIndex(x, y, static_cast<BYTE>(10 + x));
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 5; ++x)
            second.SetPixelIndex(x, y, static_cast<BYTE>(x == 2 ? 99 : 200 + y)); // column 2 transparent
    // 99 occurs nowhere else: the first image uses 10 to 21 and the second 200 to 202.
    second.SetTransIndex(99);
    second.SetOffset(4, 2);
    Bytes f = EncodeMany({&first, &second});
    ASSERT_FALSE(f.empty());
    const std::vector<Block> blocks = Blocks(f);
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(f[blocks[4].at + 9] & 0x80, 0); // same palette: no local table
    // Blocks 3 and 4 belong to the second frame. The disposal method starts at bit 2 of the
    // control block's packed byte, at offset 3.
    f[blocks[3].at + 3] = static_cast<BYTE>(f[blocks[3].at + 3] | (1 << 2));

    CRasterImage back;
    ASSERT_TRUE(Decode(back, f, 1));
    ASSERT_EQ(back.GetWidth(), 12u);
    ASSERT_EQ(back.GetHeight(), 8u);
    for (long top = 0; top < 8; ++top) {
        for (long x = 0; x < 12; ++x) {
            // The offset (4, 2) puts the 5 x 3 frame on columns 4 to 8 and rows 2 to 4 from the
            // top. Column 6 is its transparent column, where the first frame shows through.
            const bool inside = x >= 4 && x < 9 && top >= 2 && top < 5 && x != 6;
            // The second frame's row from the top: its bottom-up rows were 0 .. 2.
            const BYTE expected = inside ? static_cast<BYTE>(200 + (2 - (top - 2))) : static_cast<BYTE>(10 + x);
            EXPECT_EQ(back.GetPixelIndex(x, 7 - top), expected) << x << ", " << top;
        }
    }
}

TEST(Gif, WritingChangesNothingAndReportsFailures)
{
    CRasterImage image = Pattern(30, 30, 8);
    image.SetTransIndex(7);
    const CRasterImage before(image);
    const Bytes f = Encode(image);
    EXPECT_TRUE(SamePixels(before, image));
    // The sizes range from no room at all to one byte short of the whole file, so a failure in the
    // very last write has to be reported too.
    for (size_t room : {size_t(0), size_t(10), size_t(100), f.size() - 1}) {
        SCOPED_TRACE(room);
        FullDisk disk(room);
        EXPECT_FALSE(image.Encode(&disk, RASTER_FORMAT_GIF));
        EXPECT_STRNE(image.GetLastError(), "");
    }
    CRasterImage empty;
    EXPECT_TRUE(Encode(empty).empty());
    EXPECT_STRNE(empty.GetLastError(), "");
}

TEST(Gif, TruncatedAndCorruptFilesNeverCrash)
{
    CRasterImage a = Pattern(20, 10, 8, 1), b = Pattern(20, 10, 8, 2);
    const Bytes f = EncodeMany({&a, &b});
    // Each shorter length is tried, with the wanted frame alternating between 0 and 1. Success is
    // allowed when enough data remains, but then the image must be valid.
    for (size_t n = 0; n < f.size(); ++n) {
        CRasterImage back;
        if (Decode(back, Bytes(f.begin(), f.begin() + static_cast<long>(n)), n % 2)) {
            EXPECT_TRUE(back.IsValid());
        }
    }
    // Every byte flipped in turn.
    for (size_t i = 13; i < f.size(); ++i) {
        Bytes bad = f;
        bad[i] ^= 0xA5;
        CRasterImage back;
        // The result is ignored because a changed byte may still decode; what counts is that the
        // call returns.
        Decode(back, bad, 1);
    }
    // A frame of width 0.
    Bytes zero = Encode(a);
    const size_t at = Blocks(zero)[1].at;
    // The width is the 16-bit value at offset 5 of the image descriptor.
    zero[at + 5] = zero[at + 6] = 0;
    CRasterImage back;
    EXPECT_FALSE(Decode(back, zero));
    EXPECT_STRNE(back.GetLastError(), "");
    CRasterImage cancelled;
    cancelled.SetEscape(1);
    // A cancelled decode fails with an empty message, which tells it apart from the bad frame
    // above.
    EXPECT_FALSE(Decode(cancelled, f));
    EXPECT_STREQ(cancelled.GetLastError(), "");
}

} // namespace
