// A small SWF reader for the tests, written from the file format on its own
// so that it can check what pellow writes: header, tags and the records
// inside PlaceObject2, RemoveObject and DefineShape3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace swftest {

// MSB-first bit reader over a byte range; remembers when it ran short.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Bits cross byte boundaries freely. A read that runs out throws away the bits it had gathered
    // and returns 0. The position then stays at the end and m_short stays set, so callers may read
    // on and test Short() once at a later point.
    uint32_t Bits(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            size_t byte = m_bitPos / 8;
            if (byte >= m_size) {
                m_short = true;
                return 0;
            }
            int bit = (m_data[byte] >> (7 - m_bitPos % 8)) & 1;
            value = (value << 1) | static_cast<uint32_t>(bit);
            ++m_bitPos;
        }
        return value;
    }
    int32_t Signed(int count)
    {
        uint32_t value = Bits(count);
        // Copies the sign bit into the upper bits: with count 5, 11101 is 29 and becomes -3. A
        // width of 0 gives 0, and width 32 is kept out because shifting a 32-bit value by 32 is
        // undefined.
        if (count > 0 && count < 32 && (value >> (count - 1)) & 1)
            value |= ~uint32_t{0} << count;
        return static_cast<int32_t>(value);
    }
    // Rounds up to a byte boundary: bit 13 goes to 16, while 16 stays.
    void Align() { m_bitPos = (m_bitPos + 7) / 8 * 8; }
    uint32_t U8() { Align(); return Bits(8); }
    // The low byte is read in a statement of its own, as the operands of | have no fixed order of
    // evaluation.
    uint32_t U16() { uint32_t lo = U8(); return lo | (U8() << 8); }
    uint32_t U32() { uint32_t lo = U16(); return lo | (U16() << 16); }
    // A byte that is only partly read counts as consumed.
    size_t BytePos() const { return (m_bitPos + 7) / 8; }
    bool Short() const { return m_short; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_bitPos = 0;
    bool m_short = false;
};

// Gives 0 when the two bytes don't fit, which looks the same as a stored 0.
inline uint16_t LeU16(const std::vector<uint8_t>& bytes, size_t at)
{
    return at + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)) : 0;
}

struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

inline Rect ReadRect(BitReader& r)
{
    Rect rect;
    // One five-bit width serves all four fields. With 15 it takes 5 + 4 * 15 = 65 bits, which
    // Align rounds up to 9 bytes.
    int bits = static_cast<int>(r.Bits(5));
    rect.xMin = r.Signed(bits);
    rect.xMax = r.Signed(bits);
    rect.yMin = r.Signed(bits);
    rect.yMax = r.Signed(bits);
    r.Align();
    return rect;
}

struct Matrix {
    bool hasScale = false, hasRotate = false;
    // Scales are 16.16 fixed point, so 0x10000 is 1.0 and a matrix without a scale part reads as
    // unscaled.
    int32_t scaleX = 0x10000, scaleY = 0x10000, skew0 = 0, skew1 = 0;
    int32_t translateX = 0, translateY = 0;
};

// Scale, rotation and translation each carry their own five-bit width. The first two are optional
// behind a flag bit, but the translation's width is present even when it is 0.
inline Matrix ReadMatrix(BitReader& r)
{
    Matrix m;
    r.Align();
    m.hasScale = r.Bits(1) != 0;
    if (m.hasScale) {
        int bits = static_cast<int>(r.Bits(5));
        m.scaleX = r.Signed(bits);
        m.scaleY = r.Signed(bits);
    }
    m.hasRotate = r.Bits(1) != 0;
    if (m.hasRotate) {
        int bits = static_cast<int>(r.Bits(5));
        m.skew0 = r.Signed(bits);
        m.skew1 = r.Signed(bits);
    }
    int bits = static_cast<int>(r.Bits(5));
    m.translateX = r.Signed(bits);
    m.translateY = r.Signed(bits);
    r.Align();
    return m;
}

struct Tag {
    int code = -1;
    size_t offset = 0;  // of the tag header in the file
    std::vector<uint8_t> body;
};

struct File {
    std::string signature;
    int version = 0;
    uint32_t fileLength = 0;
    Rect frameSize;
    int rateFraction = 0, rateInteger = 0;
    int frameCount = 0;
    std::vector<Tag> tags;  // up to and including the End tag
};

// Parses a whole file; an empty result text means success.
inline std::string ParseFile(const std::vector<uint8_t>& bytes, File& out)
{
    // Tags are appended to out without clearing it, so a fresh File is needed. Header values are
    // stored without being judged, and after an error out keeps what was read up to then.
    if (bytes.size() < 21)
        return "shorter than a header";
    BitReader r(bytes.data(), bytes.size());
    out.signature.assign(bytes.begin(), bytes.begin() + 3);
    // The signature was copied straight from the vector, so the reader still has to step over it.
    for (int i = 0; i < 3; ++i)
        r.U8();
    out.version = static_cast<int>(r.U8());
    out.fileLength = r.U32();
    out.frameSize = ReadRect(r);
    out.rateFraction = static_cast<int>(r.U8());
    out.rateInteger = static_cast<int>(r.U8());
    out.frameCount = static_cast<int>(r.U16());
    // From here on plain byte offsets are used. If the header ran short, the reader stands at the
    // end and the first check in the loop reports it.
    size_t pos = r.BytePos();
    for (;;) {
        if (pos + 2 > bytes.size())
            return "tag header past the end at " + std::to_string(pos);
        Tag tag;
        tag.offset = pos;
        uint32_t codeAndLength = bytes[pos] | (bytes[pos + 1] << 8);
        pos += 2;
        // The upper ten bits are the code, the lower six the length: bytes 43 02 give 0x0243, code
        // 9 and length 3.
        tag.code = static_cast<int>(codeAndLength >> 6);
        uint64_t length = codeAndLength & 0x3F;
        // 0x3F is no length but the mark that a 32-bit length follows.
        if (length == 0x3F) {
            if (pos + 4 > bytes.size())
                return "long tag length past the end";
            length = bytes[pos] | (bytes[pos + 1] << 8) | (bytes[pos + 2] << 16) |
                     (uint64_t{bytes[pos + 3]} << 24);
            pos += 4;
        }
        // pos is no greater than the size here, so the subtraction can't wrap, whereas pos +
        // length could where size_t has 32 bits.
        if (length > bytes.size() - pos)
            return "tag body past the end at " + std::to_string(tag.offset);
        tag.body.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                        bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += static_cast<size_t>(length);
        out.tags.push_back(std::move(tag));
        // Tested after the push, so the End tag is kept and a successful parse has at least one
        // tag.
        if (out.tags.back().code == 0)
            break;
    }
    if (pos != bytes.size())
        return "bytes after the End tag";
    return "";
}

struct PlaceObject2 {
    int flags = 0, depth = 0, characterId = -1;
    bool hasMatrix = false;
    Matrix matrix;
};

inline PlaceObject2 ReadPlaceObject2(const std::vector<uint8_t>& body)
{
    BitReader r(body.data(), body.size());
    PlaceObject2 p;
    p.flags = static_cast<int>(r.U8());
    p.depth = static_cast<int>(r.U16());
    // Optional fields follow in this fixed order. Without its flag characterId stays -1, which
    // can't be mistaken for a stored id of 0. Reading stops after the matrix.
    if (p.flags & 0x02)
        p.characterId = static_cast<int>(r.U16());
    p.hasMatrix = (p.flags & 0x04) != 0;
    if (p.hasMatrix)
        p.matrix = ReadMatrix(r);
    return p;
}

struct FillStyle {
    int type = -1;
    uint32_t rgba = 0;  // solid fills
    int bitmapId = -1;  // bitmap fills
    Matrix matrix;      // bitmap and gradient fills
};

struct LineStyle {
    int width = 0;
    uint32_t rgba = 0;
};

struct ShapeRecord {
    enum Kind { kStyleChange, kStraightEdge, kCurvedEdge, kEnd } kind = kEnd;
    bool moveTo = false;
    int32_t x = 0, y = 0;    // move target, or edge deltas
    // -1 means the record didn't set this style; 0 is a stored index.
    int fill0 = -1, fill1 = -1, line = -1;
    int edgeBits = 0;        // NBits of an edge as stored + 2
};

struct Shape3 {
    int characterId = -1;
    Rect bounds;
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    int fillBits = 0, lineBits = 0;
    std::vector<ShapeRecord> records;
};

inline uint32_t ReadRgba(BitReader& r)
{
    uint32_t v = 0;
    // The first byte ends up on top: FF 80 00 40 becomes 0xFF800040.
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | r.U8();
    return v;
}

inline int ReadCount(BitReader& r)
{
    int count = static_cast<int>(r.U8());
    // 0xFF is an escape to a 16-bit count, so 255 styles also need the long form.
    return count == 0xFF ? static_cast<int>(r.U16()) : count;
}

// Reads the shape records of a SHAPEWITHSTYLE after its style arrays.
inline std::string ReadShapeRecords(BitReader& r, Shape3& shape)
{
    shape.fillBits = static_cast<int>(r.Bits(4));
    shape.lineBits = static_cast<int>(r.Bits(4));
    for (;;) {
        // Catches a record cut short in the previous round, and any shortage left over from the
        // style arrays, since the flag never clears.
        if (r.Short())
            return "shape records run past the body";
        ShapeRecord rec;
        if (r.Bits(1) == 0) {
            uint32_t flags = r.Bits(5);
            if (flags == 0) {
                rec.kind = ShapeRecord::kEnd;
                shape.records.push_back(rec);
                r.Align();
                // Past the end Bits gives zeros, which look just like an end record; only Short()
                // tells the two apart.
                return r.Short() ? "end record past the body" : "";
            }
            // New styles would bring new arrays and new index widths in mid-stream, so reading
            // can't go on without parsing them.
            if (flags & 0x10)
                return "new styles are not expected";
            rec.kind = ShapeRecord::kStyleChange;
            if (flags & 0x01) {
                int bits = static_cast<int>(r.Bits(5));
                rec.moveTo = true;
                rec.x = r.Signed(bits);
                rec.y = r.Signed(bits);
            }
            if (flags & 0x02)
                rec.fill0 = static_cast<int>(r.Bits(shape.fillBits));
            if (flags & 0x04)
                rec.fill1 = static_cast<int>(r.Bits(shape.fillBits));
            if (flags & 0x08)
                rec.line = static_cast<int>(r.Bits(shape.lineBits));
        } else if (r.Bits(1) == 1) {
            rec.kind = ShapeRecord::kStraightEdge;
            rec.edgeBits = static_cast<int>(r.Bits(4)) + 2;
            // A set bit means both deltas are stored. Otherwise one more bit picks vertical (1) or
            // horizontal (0), and the delta not stored stays 0.
            if (r.Bits(1)) {
                rec.x = r.Signed(rec.edgeBits);
                rec.y = r.Signed(rec.edgeBits);
            } else if (r.Bits(1)) {
                rec.y = r.Signed(rec.edgeBits);
            } else {
                rec.x = r.Signed(rec.edgeBits);
            }
        } else {
            return "curved edges are not expected";
        }
        shape.records.push_back(rec);
    }
}

// Parses a DefineShape3 body; an empty result text means success, which
// includes ending exactly at the body's end.
inline std::string ReadDefineShape3(const std::vector<uint8_t>& body, Shape3& shape)
{
    BitReader r(body.data(), body.size());
    shape.characterId = static_cast<int>(r.U16());
    shape.bounds = ReadRect(r);
    int fillCount = ReadCount(r);
    for (int i = 0; i < fillCount; ++i) {
        FillStyle fill;
        fill.type = static_cast<int>(r.U8());
        if (fill.type == 0x00) {
            fill.rgba = ReadRgba(r);
        } else if (fill.type == 0x10 || fill.type == 0x12) {
            fill.matrix = ReadMatrix(r);
            int stops = static_cast<int>(r.U8());
            // Stops are read only to move past them, five bytes each: a ratio and a colour.
            for (int s = 0; s < stops; ++s) {
                r.U8();
                ReadRgba(r);
            }
        } else if (fill.type >= 0x40 && fill.type <= 0x43) {
            fill.bitmapId = static_cast<int>(r.U16());
            fill.matrix = ReadMatrix(r);
        } else {
            // The length of an unknown fill can't be told, so nothing after it could be located.
            return "unknown fill type " + std::to_string(fill.type);
        }
        shape.fills.push_back(fill);
    }
    int lineCount = ReadCount(r);
    for (int i = 0; i < lineCount; ++i) {
        LineStyle line;
        line.width = static_cast<int>(r.U16());
        line.rgba = ReadRgba(r);
        shape.lines.push_back(line);
    }
    r.Align();
    std::string error = ReadShapeRecords(r, shape);
    if (!error.empty())
        return error;
    // Bytes left over mean the records and the tag's length disagree.
    if (r.BytePos() != body.size())
        return "shape ends at byte " + std::to_string(r.BytePos()) + " of " +
               std::to_string(body.size());
    return "";
}

}  // namespace swftest
