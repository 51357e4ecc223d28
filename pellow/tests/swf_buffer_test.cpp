// CSwfBuffer bit packing, tag headers and chunks, and the basic records.
#include "swf_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "swf_file_bytes.h"
#include "swf_records.h"

namespace {

using Bytes = std::vector<uint8_t>;
using swftest::FileBytes;

// Pins the bytes that CSwfBuffer and the rectangle, matrix and colour records produce, using
// expected values worked out by hand. Most tests walk a table of cases, build fresh buffers for
// each case and name the case through SCOPED_TRACE, so one failure does not affect the next. Plain
// output is compared through Bytes(). Tests with chunks go through FileBytes, because chunk
// payloads join the buffer's own bytes when it is written to a file. Misuse must end in
// CSwfFormatError, and a failed device write in a false result.
struct BitsCase {
    const char* label;
    std::vector<std::pair<uint32_t, int>> writes;  // (value, count)
    Bytes expected;                                // after Align
};

TEST(SwfBuffer, WriteBitsPacksMostSignificantFirst)
{
    const BitsCase cases[] = {
        // 101 + 00001
        {"3 then 5 bits", {{5, 3}, {1, 5}}, {0xA1}},
        // A count of 32 must not shift by 32.
        {"32 bits", {{0xFFFFFFFF, 32}}, {0xFF, 0xFF, 0xFF, 0xFF}},
        // 1 + 1000...0001: the 32-bit value straddles five bytes.
        {"32 bits unaligned", {{1, 1}, {0x80000001, 32}}, {0xC0, 0x00, 0x00, 0x00, 0x80}},
        {"count 0 writes nothing", {{0xABC, 0}, {3, 2}}, {0xC0}},
        // Only the low 4 bits of 0x1FF: 1111, padded.
        {"bits above count ignored", {{0x1FF, 4}}, {0xF0}},
        // 1 + 11111111 + padding.
        {"byte after one bit", {{1, 1}, {0xFF, 8}}, {0xFF, 0x80}},
        {"nothing", {}, {}},
    };
    for (const BitsCase& c : cases) {
        SCOPED_TRACE(c.label);
        CSwfBuffer buffer;
        for (auto [value, count] : c.writes)
            buffer.WriteBits(value, count);
        // Align fills the open byte with zero bits: 3 in 2 bits becomes 11000000, which is 0xC0.
        // When no bits are pending it must add no byte, as the empty and the aligned 32-bit cases
        // show.
        buffer.Align();
        EXPECT_EQ(buffer.Bytes(), c.expected);
    }
}

TEST(SwfBuffer, IntegersAreLittleEndian)
{
    CSwfBuffer buffer;
    buffer.WriteU8(0x1AB);  // low byte only
    buffer.WriteU16(0x1234);
    buffer.WriteU32(0x89ABCDEF);
    EXPECT_EQ(buffer.Bytes(), (Bytes{0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89}));
}

TEST(SwfBuffer, BitsFor)
{
    struct Case {
        uint32_t value;
        // Added to the bits the value itself needs, 1 where room for a sign is wanted. 11000 lies
        // between 2^13 and 2^14, so it needs 14 bits and the result is 15; 0 needs none, so only
        // the extra counts.
        int extra;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0},       {0, 1, 1},          {1, 0, 1},           {1, 1, 2},
        {255, 1, 9},     {256, 1, 10},       {11000, 1, 15},      {65535, 1, 17},
        {65536, 1, 18},  {0xFFFFFFFF, 0, 32}, {0x80000000, 1, 32}, // capped at 32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " + " << c.extra);
        EXPECT_EQ(BitsFor(c.value, c.extra), c.expected);
    }
    // The result has to be unsigned, because 2^31 does not fit in int32_t and negating INT32_MIN
    // there would overflow.
    EXPECT_EQ(Magnitude(INT32_MIN), 0x80000000u);
    EXPECT_EQ(Magnitude(-5), 5u);
}

TEST(SwfBuffer, TagHeaderShortAndLongForm)
{
    struct Case {
        int code;
        size_t bodyBytes;
        Bytes header;
    };
    // The low six bits of the 16-bit header hold the length, and 63 in them announces a 32-bit
    // length instead. Bodies of 62 and 63 bytes therefore sit on either side of the switch.
    const Case cases[] = {
        {1, 0, {0x40, 0x00}},                          // ShowFrame: 1 * 64
        {2, 62, {0xBE, 0x00}},                         // 2 * 64 + 62 = 190
        {2, 63, {0xBF, 0x00, 0x3F, 0x00, 0x00, 0x00}}, // 2 * 64 + 63, then UI32 63
        {21, 300, {0x7F, 0x05, 0x2C, 0x01, 0x00, 0x00}}, // 21 * 64 + 63 = 0x57F; 300 = 0x12C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", " << c.bodyBytes << " bytes");
        CSwfBuffer body;
        for (size_t i = 0; i < c.bodyBytes; ++i)
            body.WriteU8(static_cast<uint8_t>(i));
        CSwfBuffer buffer;
        // The header call also appends the body, so the expected bytes are the header followed by
        // the body. GetSize is evaluated before the call, while the body still holds everything.
        buffer.WriteTagHeader(c.code, body.GetSize(), &body);
        Bytes expected = c.header;
        for (size_t i = 0; i < c.bodyBytes; ++i)
            expected.push_back(static_cast<uint8_t>(i));
        EXPECT_EQ(buffer.Bytes(), expected);
    }
}

TEST(SwfBuffer, ChunksAreWrittenAtTheirPositions)
{
    Bytes big(1000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    const uint8_t small[] = {0xEE, 0xDD};

    CSwfBuffer buffer;
    // A chunk's position is the number of bytes written before it: 0 here, 2 for the big chunk and
    // 3 for the last one.
    buffer.AddChunk(small, 1);  // before any byte
    buffer.WriteU8(1);
    buffer.WriteU8(2);
    buffer.AddChunk(big.data(), big.size());
    buffer.AddChunk(small, 0);  // empty chunk: nothing
    buffer.WriteU8(3);
    buffer.AddChunk(small + 1, 1);  // after the last byte

    Bytes expected = {0xEE, 1, 2};
    expected.insert(expected.end(), big.begin(), big.end());
    expected.push_back(3);
    expected.push_back(0xDD);
    // The size includes chunk payloads: 3 bytes of the buffer's own plus 1 + 1000 + 0 + 1 gives
    // 1005.
    EXPECT_EQ(buffer.GetSize(), expected.size());
    EXPECT_EQ(FileBytes(buffer), expected);
}

TEST(SwfBuffer, AppendMovesChunksAlong)
{
    const uint8_t payload[] = {0xC1, 0xC2, 0xC3};
    CSwfBuffer inner;
    inner.WriteU8(0xB0);
    inner.AddChunk(payload, sizeof payload);
    inner.WriteU8(0xB1);

    CSwfBuffer outer;
    outer.WriteU8(0xA0);
    outer.WriteU8(0xA1);
    // The chunk sits after 1 byte of the inner buffer. In the outer one it must follow 2 bytes,
    // the 2-byte header and that same byte, so its position becomes 5.
    outer.WriteTagHeader(3, inner.GetSize(), &inner);  // 3 * 64 + 5 = 0xC5

    EXPECT_EQ(FileBytes(outer), (Bytes{0xA0, 0xA1, 0xC5, 0x00, 0xB0, 0xC1, 0xC2, 0xC3, 0xB1}));
    // The chunk now belongs to the outer buffer only.
    EXPECT_EQ(inner.GetSize(), 2u);
}

TEST(SwfRecords, RectOfTheStage)
{
    CSwfBuffer buffer;
    // The third and fourth arguments are x max and y max, but the record stores both x values
    // before the y values.
    CSwfRect(0, 0, 11000, 8000).Write(buffer);
    // NBits 15 (11000 < 2^14, plus sign): 01111, then x min 0, x max
    // 11000 = 010101011111000, y min 0, y max 8000 = 001111101000000,
    // 65 bits padded to 9 bytes.
    EXPECT_EQ(buffer.Bytes(), (Bytes{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}));
}

TEST(SwfRecords, Matrix)
{
    struct Case {
        const char* label;
        CSwfMatrix matrix;
        Bytes expected;
    };
    // A default matrix spends no bits on translation: 0, 0, 00000 pads to one zero byte. One built
    // from values spends a bit per axis even for 0, hence the 00001, 0, 0 endings.
    const Case cases[] = {
        {"empty", CSwfMatrix(), {0x00}},
        // 1 (scale) 10010 (18 bits: 65536 needs 17 plus sign) 010000000000000000 x2,
        // 0 (no rotate), 00001, 0, 0.
        {"scale 1.0", CSwfMatrix(true, 0x10000, 0x10000, false, 0, 0, 0, 0),
         {0xC9, 0x00, 0x00, 0x40, 0x00, 0x01, 0x00}},
        // 0, 0, 00110 (6 bits), 010100 (20), 101100 (-20).
        {"translate", CSwfMatrix(false, 0, 0, false, 0, 0, 20, -20), {0x0C, 0xA5, 0x80}},
        // 0, 1, 00010, 01 (1), 11 (-1), 00001, 0, 0.
        {"rotate", CSwfMatrix(false, 0, 0, true, 1, -1, 0, 0), {0x44, 0xE1, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CSwfBuffer buffer;
        c.matrix.Write(buffer);
        EXPECT_EQ(buffer.Bytes(), c.expected);
    }
}

TEST(SwfRecords, Color)
{
    CSwfBuffer buffer;
    CSwfColor(1, 2, 3, 4).Write(buffer);
    // With the last argument false the alpha value 8 is dropped, so this colour takes three bytes.
    CSwfColor(5, 6, 7, 8, false).Write(buffer);
    EXPECT_EQ(buffer.Bytes(), (Bytes{1, 2, 3, 4, 5, 6, 7}));
}

// What the format cannot hold, or a buffer used out of order, is refused in
// every build, never written wrong.
TEST(SwfBuffer, MisuseIsRefused)
{
    struct Case {
        const char* label;
        void (*misuse)();
    };
    const Case cases[] = {
        {"33-bit field", [] { CSwfBuffer().WriteBits(1, 33); }},
        {"negative field", [] { CSwfBuffer().WriteBits(1, -1); }},
        {"chunk inside a byte",
         [] {
             static const uint8_t data[1] = {0};
             CSwfBuffer b;
             // Chunk positions count whole bytes, so three pending bits leave no valid place for
             // one.
             b.WriteBits(1, 3);
             b.AddChunk(data, 1);
         }},
        {"append inside a byte",
         [] {
             CSwfBuffer a, b;
             a.WriteBits(1, 3);
             a.Append(b);
         }},
        {"append of a buffer inside a byte",
         [] {
             CSwfBuffer a, b;
             b.WriteBits(1, 3);
             a.Append(b);
         }},
        {"overwrite past the end",
         [] {
             CSwfBuffer a, b;
             // Two bytes written at offset 1 would end at 3, one past the end.
             a.WriteU16(0);
             b.WriteU16(0);
             a.Overwrite(1, b);
         }},
        {"overwrite far past the end",
         [] {
             CSwfBuffer a, b;
             b.WriteU8(0);
             // Offset plus size wraps round to 0 here, so a bounds check on the plain sum would
             // let this through.
             a.Overwrite(static_cast<size_t>(-1), b);
         }},
        {"rectangle beyond 31 bits",
         [] {
             CSwfBuffer b;
             // The magnitude 2^31 needs 32 bits before any sign, while the 5-bit width field
             // reaches only 31.
             CSwfRect(INT32_MIN, 0, 0, 0).Write(b);
         }},
        {"matrix beyond 31 bits",
         [] {
             CSwfBuffer b;
             CSwfMatrix(false, 0, 0, false, 0, 0, INT32_MIN, 0).Write(b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_THROW(c.misuse(), CSwfFormatError);
    }
}

#ifdef __linux__
// A file that takes no bytes: the buffer says so.
TEST(SwfBuffer, WriteToAFullDeviceFails)
{
    FILE* full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    // Without buffering the device's error reaches the write itself; otherwise it might not appear
    // until fclose.
    std::setvbuf(full, nullptr, _IONBF, 0);
    static const uint8_t chunk[3] = {1, 2, 3};
    CSwfBuffer buffer;
    buffer.WriteU8(7);
    buffer.AddChunk(chunk, sizeof chunk);
    EXPECT_FALSE(buffer.WriteToFile(full));
    std::fclose(full);
}
#endif

}  // namespace
