// SWF tags, styles and shape records, against bytes worked out from the
// file format by hand.
#include "swf_tags.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "swf_buffer.h"
#include "swf_file_bytes.h"
#include "swf_test_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;
using swftest::FileBytes;

// Checks tags, styles and shape records, mostly against exact bytes. Where the split or layout is
// easier to judge by meaning, the output is read back with the swftest reader. TagBytes writes one
// tag into a fresh buffer and returns the file form, so a JPEG payload held as a chunk is
// included. Character ids come from one shared counter: tests that expect a given id reset it
// first, and those that use up ids reset it again at the end. A shape is built in a fixed order:
// styles, Finish, then records.
Bytes TagBytes(const CSwfTag& tag)
{
    CSwfBuffer buffer;
    tag.Write(buffer);
    return FileBytes(buffer);
}

TEST(SwfTags, DisplayListTags)
{
    struct Case {
        const char* label;
        std::unique_ptr<CSwfTag> tag;
        Bytes expected;
        // Stays 0 unless a case sets it, and only the ShowFrame case does.
        int isShowFrame = 0;
    };
    // Argument order follows each record's layout: RemoveObject takes the id and then the depth,
    // PlaceObject2 the depth and then the id.
    Case cases[] = {
        {"ShowFrame", std::make_unique<CSwfShowFrame>(), {0x40, 0x00}, 1},
        // 5 * 64 + 4 = 0x144; UI16 id 4, UI16 depth 2.
        {"RemoveObject", std::make_unique<CSwfRemoveObject>(4, 2),
         {0x44, 0x01, 0x04, 0x00, 0x02, 0x00}},
        // 26 * 64 + 5 = 0x685; flags: has character; depth 7; id 0x0102.
        {"PlaceObject2", std::make_unique<CSwfPlaceObject2>(7, 0x0102, nullptr),
         {0x85, 0x06, 0x02, 0x07, 0x00, 0x02, 0x01}},
        // 26 * 64 + 8; flags: has matrix and character; matrix translate
        // (20, -20) = 0C A5 80 as in the record tests.
        {"PlaceObject2 with matrix",
         std::make_unique<CSwfPlaceObject2>(1, 3,
                                            std::make_unique<CSwfMatrix>(false, 0, 0, false, 0, 0,
                                                                         20, -20)),
         {0x88, 0x06, 0x06, 0x01, 0x00, 0x03, 0x00, 0x0C, 0xA5, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TagBytes(*c.tag), c.expected);
        EXPECT_EQ(c.tag->IsShowFrame(), c.isShowFrame);
    }
}

TEST(SwfTags, DefineBitsJpeg2WrapsTheFileAsIs)
{
    struct Case {
        // The tag adds 8 bytes around the image: 2 for the id, 4 in front and 2 behind. At 55 the
        // body reaches 63 and needs the long header; 54 would still fit the short one.
        size_t jpegBytes;
        Bytes header;
    };
    const Case cases[] = {
        // Body 2 + 4 + 3 + 2 = 11: 21 * 64 + 11 = 0x54B.
        {3, {0x4B, 0x05}},
        // Body 2 + 4 + 55 + 2 = 63: long form 0x57F, UI32 63.
        {55, {0x7F, 0x05, 0x3F, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jpegBytes << " bytes");
        Bytes jpeg(c.jpegBytes);
        // The values run from 0x80 to at most 0xB6, so 0xFF, 0xD8 and 0xD9 in the output can only
        // come from the tag's own markers.
        for (size_t i = 0; i < jpeg.size(); ++i)
            jpeg[i] = static_cast<uint8_t>(0x80 + i);
        // Reset for each case, because the constructor takes the next id and the expected body
        // starts with id 1.
        ResetCharacterId();
        CSwfDefineBitsJpeg2 tag(jpeg.data(), jpeg.size());
        EXPECT_EQ(tag.GetCharacterId(), 1);

        Bytes expected = c.header;
        // The id in little-endian order, then a JPEG end-of-image and start-of-image pair placed
        // ahead of the untouched image bytes.
        expected.insert(expected.end(), {0x01, 0x00, 0xFF, 0xD9, 0xFF, 0xD8});
        expected.insert(expected.end(), jpeg.begin(), jpeg.end());
        expected.insert(expected.end(), {0xFF, 0xD9});
        EXPECT_EQ(TagBytes(tag), expected);
    }
    ResetCharacterId();
}

TEST(SwfTags, CharacterIdsCountFromOneAfterReset)
{
    ResetCharacterId();
    EXPECT_EQ(NextCharacterId(), 1);
    EXPECT_EQ(NextCharacterId(), 2);
    ResetCharacterId();
    // Building a shape draws from the same counter as NextCharacterId, so the first shape after a
    // reset gets 1.
    EXPECT_EQ(CSwfDefineShape3(CSwfRect(0, 0, 1, 1)).GetCharacterId(), 1);
    ResetCharacterId();
}

// Shapes used out of order and edges the record cannot hold are refused in
// every build.
TEST(SwfTags, ShapeMisuseIsRefused)
{
    CSwfDefineShape3 early(CSwfRect(0, 0, 20, 20));
    // Records hold style indexes whose bit width depends on the number of styles, so they are
    // accepted only after Finish has closed the style lists.
    EXPECT_THROW(early.AddRecord(std::make_unique<CSwfEndShapeRecord>()), CSwfFormatError);
    CSwfDefineShape3 finished(CSwfRect(0, 0, 20, 20));
    finished.Finish();
    // Another style after Finish could change those widths, so both lists are closed by then.
    EXPECT_THROW(finished.AddFillStyle(std::make_unique<CSwfSolidFill>(CSwfColor(1, 2, 3))), CSwfFormatError);
    EXPECT_THROW(finished.AddLineStyle(20, CSwfColor(1, 2, 3)), CSwfFormatError);
    // The constructor itself refuses the edge, before any Write. The limit is the same in both
    // directions.
    EXPECT_THROW(CSwfStraightEdgeRecord(kMaxEdgeTwips + 1, 0), CSwfFormatError);
    EXPECT_THROW(CSwfStraightEdgeRecord(0, -kMaxEdgeTwips - 1), CSwfFormatError);
    ResetCharacterId();
}

TEST(SwfShapeRecords, StraightEdges)
{
    struct Case {
        int32_t dx, dy;
        Bytes expected;  // the record alone, padded
    };
    // The 4-bit width field stores the bit count less 2, so widths run from 2 to 17. The width is
    // that of the larger magnitude plus a sign bit and serves both deltas: for (3, -4), 4 needs 3
    // bits, plus one makes 4.
    const Case cases[] = {
        // Vertical, 9 bits: 1 1 0111 0 1, then 221 = 011011101.
        {0, 221, {0xDD, 0x6E, 0x80}},
        // Horizontal, 2 bits: 1 1 0000 0 0, then -1 = 11.
        {-1, 0, {0xC0, 0xC0}},
        // General, 4 bits: 1 1 0010 1, then 3 = 0011, -4 = 1100.
        {3, -4, {0xCA, 0x78}},
        // The longest edge that fits: 17 bits, stored as 15 = 1111.
        {65535, 0, {0xFC, 0x7F, 0xFF, 0x80}},
        // -65535 in 17 bits is 10000000000000001.
        {-65535, 0, {0xFC, 0x80, 0x00, 0x80}},
        // A zero edge still uses the 2-bit minimum (stored as 0, not -1).
        {0, 0, {0xC1, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.dx << ", " << c.dy << ")");
        CSwfBuffer buffer;
        CSwfStraightEdgeRecord(c.dx, c.dy).Write(buffer);
        // An edge record ends in the middle of a byte, so the test has to pad it before comparing
        // whole bytes.
        buffer.Align();
        EXPECT_EQ(buffer.Bytes(), c.expected);
    }
}

// Long edges must become several records that each fit the 4-bit NBits
// field and add up to the whole edge; read back with the test reader.
TEST(SwfShapeRecords, LongEdgesAreSplit)
{
    struct Case {
        int64_t dx, dy;
        // The longer axis divided by 65535, rounded up, and at least 1: 200000 gives 4, 131071
        // gives 3 because two pieces reach only 131070, and a zero edge still gives one record.
        size_t pieces;
    };
    const Case cases[] = {
        {65535, 0, 1},      {65536, 0, 2},       {100001, 0, 2},  // 5000 px + 1 twip
        {0, -100001, 2},    {-131071, 0, 3},     {200000, -70000, 4},
        {1, 1, 1},          {0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.dx << ", " << c.dy << ")");
        CSwfShapeWithStyle shape({}, {});
        auto edges = MakeStraightEdges(c.dx, c.dy);
        EXPECT_EQ(edges.size(), c.pieces);
        for (auto& edge : edges)
            shape.AddRecord(std::move(edge));
        shape.AddRecord(std::make_unique<CSwfEndShapeRecord>());
        CSwfBuffer buffer;
        shape.Write(buffer);

        swftest::BitReader reader(buffer.Bytes().data(), buffer.Bytes().size());
        // Both style counts are consumed here so that ReadShapeRecords starts right behind them.
        reader.U8();  // no fill styles
        reader.U8();  // no line styles
        swftest::Shape3 parsed;
        ASSERT_EQ(swftest::ReadShapeRecords(reader, parsed), "");
        // The reader must stop exactly at the last byte, which rules out stray output after the
        // end record.
        EXPECT_EQ(reader.BytePos(), buffer.Bytes().size());
        // One more than the pieces, for the end record. This has to be an ASSERT, since the loop
        // below indexes the records by piece.
        ASSERT_EQ(parsed.records.size(), c.pieces + 1);
        int64_t sumX = 0, sumY = 0;
        for (size_t i = 0; i < c.pieces; ++i) {
            const swftest::ShapeRecord& edge = parsed.records[i];
            EXPECT_EQ(edge.kind, swftest::ShapeRecord::kStraightEdge);
            // 17 is the widest edge the field can describe, 15 + 2.
            EXPECT_LE(edge.edgeBits, 17);
            sumX += edge.x;
            sumY += edge.y;
        }
        EXPECT_EQ(sumX, c.dx);
        EXPECT_EQ(sumY, c.dy);
        EXPECT_EQ(parsed.records.back().kind, swftest::ShapeRecord::kEnd);
    }
}

TEST(SwfShapeRecords, StyleChange)
{
    CSwfStyleChangeRecord change;
    change.SetMoveTo(5, -3);
    change.SetFillStyle1(2);
    change.SetLineStyle(1);
    // Standing alone, the record has to be told how wide its index fields are: 2 bits for fill
    // index 2, 1 bit for line index 1. The shape test below sets no widths and still reads its
    // indexes back.
    change.SetFillBits(2);
    change.SetLineBits(1);
    CSwfBuffer buffer;
    change.Write(buffer);
    buffer.Align();
    // 0, flags 0 (new styles) 1 (line) 1 (fill 1) 0 (fill 0) 1 (move);
    // move bits 4 = 00100, 5 = 0101, -3 = 1101; fill 1 = 10; line = 1.
    // 0011010010001011101101 -> 00110100 10001011 10110100
    EXPECT_EQ(buffer.Bytes(), (Bytes{0x34, 0x8B, 0xB4}));
}

TEST(SwfStyles, FillStyles)
{
    struct Case {
        const char* label;
        std::unique_ptr<CSwfFillStyle> style;
        Bytes expected;
    };
    // The second stop's colour has alpha switched off, yet its 8 must still appear, because
    // gradient stops are written as full RGBA. Both gradient cases share this list.
    std::vector<CSwfGradientRecord> stops = {{0, CSwfColor(1, 2, 3, 4)},
                                             {255, CSwfColor(5, 6, 7, 8, false)}};
    // The radial case passes no matrix and must give the same single zero byte as an empty one.
    Case cases[] = {
        {"solid", std::make_unique<CSwfSolidFill>(CSwfColor(1, 2, 3, 4, false)),
         {0x00, 1, 2, 3, 4}},  // alpha is always written here
        {"clipped bitmap", std::make_unique<CSwfBitmapFill>(0x1234, std::make_unique<CSwfMatrix>()),
         {0x41, 0x34, 0x12, 0x00}},
        {"repeating bitmap",
         std::make_unique<CSwfBitmapFill>(7, std::make_unique<CSwfMatrix>(), true),
         {0x40, 0x07, 0x00, 0x00}},
        // Type, empty matrix, UI8 count, then ratio and RGBA per stop.
        {"linear gradient",
         std::make_unique<CSwfGradientFill>(false, std::make_unique<CSwfMatrix>(), stops),
         {0x10, 0x00, 0x02, 0, 1, 2, 3, 4, 255, 5, 6, 7, 8}},
        {"radial gradient", std::make_unique<CSwfGradientFill>(true, nullptr, stops),
         {0x12, 0x00, 0x02, 0, 1, 2, 3, 4, 255, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CSwfBuffer buffer;
        c.style->Write(buffer);
        EXPECT_EQ(buffer.Bytes(), c.expected);
    }
}

TEST(SwfStyles, ArrayCountEscapesFrom255)
{
    struct Case {
        int count;
        Bytes prefix;
    };
    // One byte holds counts up to 254. The value 255 is the escape, so a count of 255 needs it
    // too, followed by the count as UI16: 300 = 0x12C becomes FF 2C 01.
    const Case cases[] = {{0, {0x00}}, {254, {0xFE}}, {255, {0xFF, 0xFF, 0x00}},
                          {300, {0xFF, 0x2C, 0x01}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CSwfLineStyleArray lines;
        // Add returns the new style's index, which counts from 1.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(lines.Add(std::make_unique<CSwfLineStyle>(20, CSwfColor(0, 0, 0))), i + 1);
        CSwfBuffer buffer;
        lines.Write(buffer);
        const Bytes& bytes = buffer.Bytes();
        // Each line style takes 6 bytes, a 2-byte width and 4 bytes of RGBA. The ASSERT also keeps
        // the prefix copy below within the buffer.
        ASSERT_EQ(bytes.size(), c.prefix.size() + 6u * static_cast<size_t>(c.count));
        Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.prefix.size()));
        EXPECT_EQ(prefix, c.prefix);
    }
}

TEST(SwfTags, DefineShape3StyleBits)
{
    struct Case {
        int fills, lines;
        int fillBits, lineBits;
    };
    // The width must hold the highest index, which equals the count: 3 fills fit in 2 bits, 4 need
    // 3, and an empty list needs none.
    const Case cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 2, 1}, {3, 0, 2, 0}, {4, 2, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fills << " fills, " << c.lines << " lines");
        ResetCharacterId();
        CSwfDefineShape3 shape(CSwfRect(0, 0, 100, 50));
        for (int i = 0; i < c.fills; ++i) {
            auto fill = std::make_unique<CSwfSolidFill>(CSwfColor(i, 0, 0));
            EXPECT_EQ(shape.AddFillStyle(std::move(fill)), i + 1);
        }
        for (int i = 0; i < c.lines; ++i)
            EXPECT_EQ(shape.AddLineStyle(20, CSwfColor(0, 0, 0)), i + 1);
        // Has to come after the last style and before the first record.
        shape.Finish();
        auto change = std::make_unique<CSwfStyleChangeRecord>();
        // Selecting the last style uses the highest index, the one that needs the full width. With
        // no styles it is 0 in a field of zero bits.
        change->SetFillStyle1(c.fills);
        change->SetLineStyle(c.lines);
        shape.AddRecord(std::move(change));
        shape.AddRecord(std::make_unique<CSwfEndShapeRecord>());

        CSwfBuffer buffer;
        shape.Write(buffer);
        swftest::BitReader header(buffer.Bytes().data(), buffer.Bytes().size());
        uint32_t codeAndLength = header.U16();
        EXPECT_EQ(codeAndLength >> 6, 32u);
        // Skipping 2 bytes relies on the short header form. The largest case, 4 fills and 2 lines,
        // stays below 63 bytes; a longer body would start after 6.
        Bytes body(buffer.Bytes().begin() + 2, buffer.Bytes().end());
        ASSERT_EQ(codeAndLength & 0x3F, body.size());

        swftest::Shape3 parsed;
        ASSERT_EQ(swftest::ReadDefineShape3(body, parsed), "");
        EXPECT_EQ(parsed.characterId, 1);
        EXPECT_EQ(parsed.bounds.xMax, 100);
        EXPECT_EQ(parsed.bounds.yMax, 50);
        EXPECT_EQ(parsed.fillBits, c.fillBits);
        EXPECT_EQ(parsed.lineBits, c.lineBits);
        // The style change and the end record.
        ASSERT_EQ(parsed.records.size(), 2u);
        EXPECT_EQ(parsed.records[0].fill1, c.fills);
        EXPECT_EQ(parsed.records[0].line, c.lines);
    }
    ResetCharacterId();
}

}  // namespace
