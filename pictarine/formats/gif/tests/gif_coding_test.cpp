// The GIF stream coding: sub-blocks, the sub-block writer, the LZW decoder on
// byte-built data (damaged data among it) and both encoders, against a plain
// dictionary LZW written from the format's rules.
#include "gif_encoder.h"
#include "gif_lzw_decoder.h"
#include "gif_sub_blocks.h"

#include "lzw_test_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using lzw_test::CodePacker;
using lzw_test::FrameData;

namespace {

std::vector<uint8_t> Bytes(TMemoryStream& s)
{
    const auto* p = static_cast<const uint8_t*>(s.Memory());
    return std::vector<uint8_t>(p, p + s.Size());
}

void Fill(TMemoryStream& s, const std::vector<uint8_t>& b)
{
    s.Clear();
    if (!b.empty())
        s.WriteBuffer(b.data(), int64_t(b.size()));
    s.SetPosition(0);
}

struct Decoded {
    std::vector<uint8_t> Pixels;
    std::vector<std::string> Warnings;
    int64_t EndPosition = 0;
};

// Runs the decoder over a buffer preset to 0xEE, so a pixel it neither decodes nor sets to Fill0
// shows up in a comparison. EndPosition records where the stream stands afterwards, which is how
// the tests check that the sub-blocks were consumed and no byte beyond them.
Decoded Decode(const std::vector<uint8_t>& Data, int32_t W, int32_t H, bool Interlaced = false, uint8_t Fill0 = 0)
{
    TMemoryStream s;
    Fill(s, Data);
    Decoded d;
    d.Pixels.assign(size_t(W) * size_t(H), 0xEE);
    TGifFrameView f;
    f.Width = W;
    f.Height = H;
    f.Interlaced = Interlaced;
    f.FillValue = Fill0;
    f.Pixels = d.Pixels.data();
    GifDecodePixels(f, s, [&](int, const std::string& m) { d.Warnings.push_back(m); });
    d.EndPosition = s.Position();
    return d;
}

std::vector<uint8_t> Encode(const std::vector<uint8_t>& Pixels, int32_t W, int32_t H, int Bits, int MaxColor,
                            bool Interlaced, TGifEncoding Encoding)
{
    TMemoryStream s;
    TGifFrameView f;
    f.Width = W;
    f.Height = H;
    f.Interlaced = Interlaced;
    f.Pixels = const_cast<uint8_t*>(Pixels.data());
    f.BitsPerPixel = Bits;
    f.MaxColor = MaxColor;
    f.Encoding = Encoding;
    GifEncodePixels(f, s, nullptr);
    return Bytes(s);
}

// ---- sub-blocks

TEST(GifSubBlocks, TextBlocksCutAt255)
{
    struct Row {
        const char* Label;
        std::vector<std::string> Strings;
        std::vector<int> BlockSizes; // the lengths written, the terminator last
    };
    const Row rows[] = {
        {"300 characters", {std::string(300, 'x')}, {255, 45, 0}},
        {"exactly 255", {std::string(255, 'y')}, {255, 0}},
        {"each string starts a block", {"ab", "cde"}, {2, 3, 0}},
        {"an empty string writes nothing", {"", "z"}, {1, 0}},
        {"no strings", {}, {0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        TStringList list;
        for (const auto& t : r.Strings)
            list.Add(t);
        TMemoryStream s;
        WriteTextBlocks(s, list);
        const auto b = Bytes(s);
        std::vector<int> sizes;
        // Steps from one length byte to the next. For 300 characters it reads 255 at 0, 45 at 256
        // and the terminator 0 at 302, which is the last byte.
        for (size_t at = 0; at < b.size(); at += size_t(b[at]) + 1)
            sizes.push_back(b[at]);
        EXPECT_EQ(sizes, r.BlockSizes);
        s.SetPosition(0);
        TStringList back;
        // The old entry must be gone after reading. The texts are then compared joined together,
        // because a string cut at 255 does not have to come back as one entry.
        back.Add("stale");
        ReadTextBlocks(s, back);
        std::vector<std::string> joined;
        for (int i = 0; i < back.Count(); ++i)
            joined.push_back(back[i]);
        std::string all, expected;
        for (auto& t : joined)
            all += t;
        for (auto& t : r.Strings)
            expected += t;
        EXPECT_EQ(all, expected);
        EXPECT_EQ(s.Position(), s.Size());
    }
}

TEST(GifSubBlocks, ReadingStopsAtTheEndAndShortBlocksRaise)
{
    TMemoryStream s;
    TStringList list;
    Fill(s, {3, 'a', 'b', 'c'}); // no terminator: the end of the stream ends the list
    ReadTextBlocks(s, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], "abc");

    Fill(s, {5, 'a', 'b'});
    try {
        ReadTextBlocks(s, list);
        FAIL() << "a short sub-block must raise";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Premature end of data");
    }
    uint8_t buf[4];
    Fill(s, {1, 2});
    EXPECT_THROW(ReadExact(s, buf, 3), GIFException);
    Fill(s, {});
    EXPECT_EQ(ReadByte(s), -1);
}

TEST(GifWriter, CutsSubBlocksAndRefusesReadingAndSeeking)
{
    struct Row {
        int Count;
        std::vector<int> Sizes;
    };
    const Row rows[] = {{0, {}}, {1, {1}}, {254, {254}}, {255, {255}}, {256, {255, 1}}, {600, {255, 255, 90}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Count);
        TMemoryStream target;
        std::vector<uint8_t> data(size_t(r.Count));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i * 7);
        {
            // The writer lives in its own scope because the last partial block reaches the target
            // when it is destroyed. With 256 bytes, the block of 255 is out already and one byte
            // is pending; with 255 nothing is pending.
            TGifWriter w(target);
            // Written in uneven pieces: block borders do not depend on them.
            size_t at = 0;
            // In the 600-byte row the pieces start with 1, 4, 13, 40, 24, 73, 26 and 79 bytes; the
            // last of these spans offsets 181 to 259 and so crosses the first border at 255.
            for (size_t piece = 1; at < data.size(); piece = piece * 3 % 97 + 1) {
                const size_t n = std::min(piece, data.size() - at);
                EXPECT_EQ(w.Write(data.data() + at, int64_t(n)), int64_t(n));
                at += n;
            }
            EXPECT_EQ(w.HasPending(), r.Count % 255 != 0);
        }
        const auto b = Bytes(target);
        std::vector<int> sizes;
        std::vector<uint8_t> payload;
        for (size_t at = 0; at < b.size(); at += size_t(b[at]) + 1) {
            sizes.push_back(b[at]);
            payload.insert(payload.end(), b.begin() + long(at) + 1, b.begin() + long(at) + 1 + b[at]);
        }
        EXPECT_EQ(sizes, r.Sizes); // and no zero terminator
        EXPECT_EQ(payload, data);
    }
    TMemoryStream target;
    TGifWriter w(target);
    uint8_t b;
    for (auto op : {0, 1}) {
        try {
            if (op == 0)
                w.Read(&b, 1);
            else
                w.Seek(0, soBeginning);
            ADD_FAILURE() << "operation " << op << " must raise";
        } catch (const EStreamError& e) {
            EXPECT_STREQ(e.what(), "Invalid stream operation");
        }
    }
}

// ---- decoder

TEST(GifDecoder, ByteBuiltStreams)
{
    struct Row {
        const char* Label;
        int MinCodeSize;
        std::vector<int> Codes;  // packed at the widths a decoder expects
        int32_t W, H;
        uint8_t FillValue;
        std::vector<uint8_t> Expected;
        std::vector<std::string> Warnings;
        // Blocks of 1 byte make codes straddle block borders. In the row that uses them, code 10
        // stands for (1, 7), but one pixel is left in the frame, so the 7 is dropped.
        size_t BlockSize = 255;
    };
    // With a minimum code size of 2, 4 is the clear code, 5 the end code and 6 the first free
    // entry. In the table entry row, 1 then 2 defines 6 as (1, 2), so code 6 yields 1, 2. In the
    // KwKwK row 6 arrives while it is being defined: it is the previous string plus its own first
    // pixel, giving 1, 1. Code 7 at that point lies beyond the free slot, and the rest of the
    // frame gets the fill value.
    const Row rows[] = {
        {"plain literals after a clear", 2, {4, 1, 2, 3, 0, 5}, 4, 1, 0, {1, 2, 3, 0}, {}},
        {"no leading clear decodes as if there were one", 2, {1, 2, 3, 0, 5}, 4, 1, 0, {1, 2, 3, 0}, {}},
        {"repeated leading clears are skipped", 2, {4, 4, 4, 1, 2, 5}, 2, 1, 0, {1, 2}, {}},
        {"a table entry", 2, {4, 1, 2, 6, 5}, 4, 1, 0, {1, 2, 1, 2}, {}},
        {"KwKwK: the code being defined", 2, {4, 1, 6, 5}, 3, 1, 0, {1, 1, 1}, {}},
        {"a code beyond the next free slot is a data error", 2, {4, 1, 7, 1, 5}, 4, 1, 3, {1, 3, 3, 3}, {}},
        {"after a clear the end code ends the frame", 2, {4, 5}, 2, 2, 9, {9, 9, 9, 9}, {}},
        {"after a clear a table code is a data error", 2, {4, 6, 1, 5}, 2, 1, 2, {2, 2}, {}},
        {"the end code early leaves the fill value", 2, {4, 3, 5}, 3, 1, 1, {3, 1, 1}, {}},
        {"codes go on after the frame is full", 2, {4, 1, 2, 3, 3, 3, 3, 5}, 2, 1, 0, {1, 2}, {}},
        {"one-byte sub-blocks carry codes across", 3, {8, 1, 7, 6, 2, 10, 9}, 5, 1, 0, {1, 7, 6, 2, 1}, {}, 1},
        {"codes widen with the table", 2, {4, 0, 1, 2, 3, 0, 1, 2, 5}, 7, 1, 0, {0, 1, 2, 3, 0, 1, 2}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        CodePacker p(r.MinCodeSize);
        for (int c : r.Codes)
            p.Put(c);
        auto data = FrameData(r.MinCodeSize, p.Bytes(), r.BlockSize);
        // A byte of whatever follows the image data. The decoder must stop just before it in every
        // row, also when the end code, a data error or a full frame ends the decoding before the
        // codes run out.
        data.push_back(0x3B); // the next block
        const Decoded d = Decode(data, r.W, r.H, false, r.FillValue);
        EXPECT_EQ(d.Pixels, r.Expected);
        EXPECT_EQ(d.Warnings, r.Warnings);
        EXPECT_EQ(d.EndPosition, int64_t(data.size()) - 1) << "the stream stops after the terminator";
    }
}

TEST(GifDecoder, MinimumCodeSizeOutsideOneToElevenKeepsTheFillValue)
{
    for (int size : {0, 12, 13, 31, 255}) {
        SCOPED_TRACE(size);
        // Two sub-blocks of 3 and 2 bytes, the terminator at index 8 and one byte beyond it. The
        // unusable code size must not stop the decoder from skipping to index 9, where the next
        // block starts.
        std::vector<uint8_t> data{uint8_t(size), 3, 0xFF, 0xFF, 0xFF, 2, 0x12, 0x34, 0, 0x2C};
        const Decoded d = Decode(data, 3, 2, false, 7);
        EXPECT_EQ(d.Pixels, std::vector<uint8_t>(6, 7));
        EXPECT_EQ(d.Warnings, std::vector<std::string>{"Invalid LZW minimum code size"});
        EXPECT_EQ(d.EndPosition, int64_t(data.size()) - 1);
    }
    // Sizes 1 and 11 are valid: 1-bit codes use a 2-bit start width.
    CodePacker p(1);
    for (int c : {2, 1, 0, 1, 3})
        p.Put(c);
    EXPECT_EQ(Decode(FrameData(1, p.Bytes()), 3, 1).Pixels, (std::vector<uint8_t>{1, 0, 1}));
    CodePacker q(11);
    // Here 2048 clears and 2049 ends, and codes take 12 bits from the start. The literal 2047 is
    // 0x7FF, which leaves 0xFF in a one-byte pixel.
    for (int c : {2048, 2047, 5, 2049})
        q.Put(c);
    const Decoded d = Decode(FrameData(11, q.Bytes()), 2, 1);
    EXPECT_EQ(d.Pixels, (std::vector<uint8_t>{0xFF, 5})) << "values above 255 keep their low byte";
}

TEST(GifDecoder, ShortAndTruncatedData)
{
    CodePacker p(2);
    // No end code. The first four codes take 3 bits and the last two take 4, because the next free
    // entry has reached 8 by then; these 20 bits fill 3 bytes with 4 bits over. That is the width
    // of one more code, so pixel 5 is left unchecked below.
    for (int c : {4, 1, 2, 3, 1, 2})
        p.Put(c);
    const auto packed = p.Bytes();
    {
        SCOPED_TRACE("the stream ends inside a sub-block");
        // The length byte promises 10 bytes more than follow. Unlike ReadTextBlocks, the decoder
        // reports this as a warning, and the pixels decoded so far stay.
        std::vector<uint8_t> data{2, uint8_t(packed.size() + 10)};
        data.insert(data.end(), packed.begin(), packed.end());
        const Decoded d = Decode(data, 4, 3, false, 9);
        EXPECT_EQ(std::vector<uint8_t>(d.Pixels.begin(), d.Pixels.begin() + 5), (std::vector<uint8_t>{1, 2, 3, 1, 2}));
        EXPECT_EQ(d.Pixels[6], 9);
        ASSERT_FALSE(d.Warnings.empty());
        EXPECT_EQ(d.Warnings[0], "Premature end of data");
        EXPECT_EQ(d.EndPosition, int64_t(data.size()));
    }
    {
        SCOPED_TRACE("no terminator");
        auto data = FrameData(2, packed, 255, false);
        const Decoded d = Decode(data, 4, 3, false, 9);
        EXPECT_EQ(d.Pixels[4], 2);
        EXPECT_EQ(d.Pixels[11], 9);
        EXPECT_EQ(d.EndPosition, int64_t(data.size()));
    }
    {
        SCOPED_TRACE("only the code size");
        const Decoded d = Decode({2}, 2, 2, false, 4);
        EXPECT_EQ(d.Pixels, std::vector<uint8_t>(4, 4));
    }
    {
        SCOPED_TRACE("nothing at all");
        const Decoded d = Decode({}, 2, 2, false, 4);
        EXPECT_EQ(d.Pixels, std::vector<uint8_t>(4, 4));
        EXPECT_EQ(d.EndPosition, 0);
    }
}

// A file cannot build a prefix cycle: codes beyond the next free slot are
// refused, so the vector that would tie entries 259 and 300 into a loop ends
// cleanly with the pixels before it.
TEST(GifDecoder, PrefixCycleVectorEndsCleanly)
{
    CodePacker p(8);
    std::vector<int> codes{256, 0, 300, 1};
    for (int i = 0; i < 39; ++i)
        codes.push_back(2);
    for (int c : {259, 2, 300, 257})
        codes.push_back(c);
    for (int c : codes)
        p.Put(c);
    // After the clear and the literal 0 the next free slot is 258, so 300 is refused at once.
    // Pixel 1 therefore has the fill value rather than the literal 1 that follows.
    const Decoded d = Decode(FrameData(8, p.Bytes()), 100, 1, false, 0x77);
    EXPECT_EQ(d.Pixels[0], 0);
    EXPECT_EQ(d.Pixels[1], 0x77);
}

TEST(GifDecoder, FullTableKeepsTwelveBitCodesUntilAClear)
{
    // 3838 literals fill the table (258..4095); then code 4095 (entry: the
    // last two literals) and more 12-bit literals, which define nothing.
    CodePacker p(8);
    p.Put(256);
    std::vector<uint8_t> expected;
    // The first literal after a clear defines no entry, so 3839 literals make 3838 entries. Entry
    // 4095 joins literals 3837 and 3838, whose values are 72 and 73.
    for (int i = 0; i < 3839; ++i) {
        p.Put(i % 251);
        expected.push_back(uint8_t(i % 251));
    }
    ASSERT_EQ(p.Width(), 12);
    p.Put(4095);
    expected.push_back(uint8_t(3837 % 251));
    expected.push_back(uint8_t(3838 % 251));
    // Sending 4095 a second time shows that the codes since the table filled up have not replaced
    // its last entry.
    for (int c : {7, 4095, 9}) {
        p.Put(c);
        if (c == 4095) {
            expected.push_back(uint8_t(3837 % 251));
            expected.push_back(uint8_t(3838 % 251));
        } else {
            expected.push_back(uint8_t(c));
        }
    }
    p.Put(257);
    const Decoded d = Decode(FrameData(8, p.Bytes()), int32_t(expected.size()), 1);
    EXPECT_EQ(d.Pixels, expected);
    EXPECT_TRUE(d.Warnings.empty());
}

TEST(GifDecoder, InterlacedRowOrder)
{
    for (int32_t h : {1, 2, 3, 4, 5, 8, 9, 17}) {
        SCOPED_TRACE(h);
        // Row i of the stream holds value i; row y of the picture must hold
        // its place in the order 0, 8, 16 ..., 4, 12 ..., 2, 6 ..., 1, 3 ...
        std::vector<int32_t> order;
        // The four interlace passes as start row and step. For h = 9 the order is 0, 8, 4, 2, 6,
        // 1, 3, 5, 7; for h = 1 the last three passes are empty.
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int32_t y = start; y < h; y += step)
                order.push_back(y);
        CodePacker p(8);
        p.Put(256);
        for (int32_t i = 0; i < h; ++i)
            for (int x = 0; x < 2; ++x) {
                // A clear before each literal keeps the table empty, so the codes stay 9 bits wide
                // and the test depends on row order alone.
                p.Put(256);
                p.Put(i);
            }
        p.Put(257);
        const Decoded d = Decode(FrameData(8, p.Bytes()), 2, h, true);
        for (int32_t i = 0; i < h; ++i)
            EXPECT_EQ(d.Pixels[size_t(order[size_t(i)]) * 2], i);
    }
}

// ---- encoders

std::vector<uint8_t> Content(const std::string& Kind, int32_t W, int32_t H, int Colors, uint32_t Seed)
{
    std::vector<uint8_t> px(size_t(W) * size_t(H));
    std::mt19937 rng(Seed);
    size_t i = 0;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x, ++i) {
            // Every kind keeps its values below Colors, because the encoder raises on an index
            // outside the table.
            if (Kind == "flat")
                px[i] = uint8_t(Colors - 1);
            else if (Kind == "random")
                px[i] = uint8_t(rng() % uint32_t(Colors));
            else if (Kind == "stripes")
                px[i] = uint8_t((x / 3 + y) % Colors);
            else if (Kind == "gradient")
                px[i] = uint8_t(int64_t(x) * Colors / std::max(W, 1));
            else // runs of 1 to 20000
                px[i] = 0;
        }
    // Run lengths go 1, 8, 57, 400, 2801, 19608 and so on, with the colour moving on after each,
    // so short and very long runs meet in one picture. The last run is cut at the end of the
    // pixels.
    if (Kind == "runs") {
        size_t at = 0;
        for (int run = 1, c = 0; at < px.size(); run = run * 7 % 20011 + 1, c = (c + 1) % Colors)
            for (int k = 0; k < run && at < px.size(); ++k)
                px[at++] = uint8_t(c);
    }
    return px;
}

// The smallest number of bits, at least 1, that can hold Colors different indices: 2 gives 1, 3
// and 4 give 2, 256 gives 8.
int BitsFor(int Colors)
{
    int b = 1;
    while ((1 << b) < Colors)
        ++b;
    return b;
}

TEST(GifEncoder, RoundTripsAndMatchesPlainLZW)
{
    const int colorCounts[] = {2, 3, 4, 8, 16, 32, 128, 256};
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {1, 7}, {13, 1}, {2, 2}, {7, 9}, {257, 33}, {640, 480}};
    const char* kinds[] = {"flat", "random", "runs", "stripes", "gradient"};
    uint32_t seed = 1;
    for (int colors : colorCounts)
        for (auto [w, h] : sizes)
            for (const char* kind : kinds)
                for (bool interlaced : {false, true})
                    for (TGifEncoding enc : {EncodeLZW, EncodeRunLength}) {
                        if (w * h > 10000 && (interlaced || (colors != 2 && colors != 16 && colors != 256)))
                            continue; // the large size for three tables only, to keep the run short
                        SCOPED_TRACE(std::to_string(colors) + " colours " + std::to_string(w) + "x" +
                                     std::to_string(h) + " " + kind + (interlaced ? " interlaced" : "") +
                                     (enc == EncodeLZW ? " LZW" : " RLE"));
                        const auto px = Content(kind, w, h, colors, seed++);
                        const int bits = BitsFor(colors);
                        const auto data = Encode(px, w, h, bits, colors, interlaced, enc);
                        // The minimum code size is not written below 2, so two colours, which need
                        // 1 bit, still give 2 here.
                        EXPECT_EQ(data[0], std::max(bits, 2));
                        const Decoded d = Decode(data, w, h, interlaced);
                        ASSERT_EQ(d.Pixels, px);
                        EXPECT_TRUE(d.Warnings.empty());
                        EXPECT_EQ(d.EndPosition, int64_t(data.size()));
                        // The reference is not told the row order of an interlaced frame, and
                        // run-length encoding may pick other codes for the same pixels. The limits
                        // checked on the reference's codes hold for the encoder as well when the
                        // two outputs are equal byte for byte.
                        if (enc == EncodeLZW && !interlaced) {
                            int largest = 0, widest = 0;
                            EXPECT_EQ(data, lzw_test::ReferenceLZW(px, std::max(bits, 2), &largest, &widest));
                            EXPECT_LT(largest, 4095);
                            EXPECT_LE(widest, 12);
                        }
                    }
}

// At 700000 pixels random content offers far more strings than the 3838 free table entries, so
// this covers what happens once the table is full. Interlacing is on in both directions.
TEST(GifEncoder, LargeFramesRoundTrip)
{
    for (TGifEncoding enc : {EncodeLZW, EncodeRunLength})
        for (const char* kind : {"random", "runs", "flat"}) {
            SCOPED_TRACE(std::string(kind) + (enc == EncodeLZW ? " LZW" : " RLE"));
            const auto px = Content(kind, 1000, 700, 256, 99);
            const auto data = Encode(px, 1000, 700, 8, 256, true, enc);
            EXPECT_EQ(Decode(data, 1000, 700, true).Pixels, px);
        }
}

TEST(GifEncoder, ColourOutsideTheTableRaises)
{
    for (TGifEncoding enc : {EncodeLZW, EncodeRunLength}) {
        const std::vector<uint8_t> px{0, 1, 2, 3};
        try {
            // Pixel 3 fits the 2 bits per pixel but not the 3 colours, whose indices end at 2, so
            // the check must use MaxColor.
            Encode(px, 4, 1, 2, 3, false, enc);
            ADD_FAILURE() << "pixel 3 with 3 colours must raise";
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "Color not in color table");
        }
    }
}

TEST(GifEncoder, EmptyFrameWritesClearlessEndOnly)
{
    // No pixels: the code size, the end code, the terminator.
    const auto data = Encode({}, 0, 0, 8, 256, false, EncodeLZW);
    // The end code for size 8 is 257, or 1 0000 0001 in 9 bits. Packed from the low bit up it
    // gives 0x01 and 0x01, hence the block length 2.
    EXPECT_EQ(data, (std::vector<uint8_t>{8, 2, 0x01, 0x01, 0}));
}

TEST(GifEncoder, IntegerSquareRoot)
{
    for (int32_t x : {0, 1, 2, 3, 4, 5, 8, 9, 15, 16, 17, 99, 100, 101, 65535, 65536, 1 << 30, 2147483647}) {
        SCOPED_TRACE(x);
        // 64 bits are needed for the upper bound: for 2147483647 the root is 46340, and 46341
        // squared is 2147488281, beyond int32_t.
        const int64_t r = GifIntegerSqrt(x);
        EXPECT_LE(r * r, x);
        EXPECT_GT((r + 1) * (r + 1), x);
    }
}

} // namespace
