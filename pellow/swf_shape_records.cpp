// SWF shape records (style change, straight edge, end) and SHAPEWITHSTYLE.
#include "swf_shape_records.h"

#include <algorithm>

#include "swf_buffer.h"

namespace {

// Widths in bits of the fields that announce how wide the values after them are. Five bits can
// announce up to 31 for a move, four bits up to 15 for a style index, and four bits up to 15 + 2 =
// 17 for an edge.
constexpr int kMoveBitsBits = 5;
constexpr int kEdgeBitsBits = 4;
constexpr int kStyleBitsBits = 4;
// The edge NBits field stores bits - 2, so every edge uses at least 2 bits.
constexpr int kMinEdgeBits = 2;
constexpr int kEndShapeBits = 6;

}  // namespace

// Both deltas share one width, so the larger magnitude decides it. BitsFor gets 1 for signed
// values like these and 0 for the unsigned style counts.
void CSwfStyleChangeRecord::SetMoveTo(int32_t deltaX, int32_t deltaY)
{
    m_hasMoveTo = true;
    m_moveDeltaX = deltaX;
    m_moveDeltaY = deltaY;
    m_moveBits = BitsFor(std::max(Magnitude(deltaX), Magnitude(deltaY)), 1);
}

void CSwfStyleChangeRecord::SetFillStyle0(int index)
{
    m_hasFillStyle0 = true;
    m_fillStyle0 = index;
}

void CSwfStyleChangeRecord::SetFillStyle1(int index)
{
    m_hasFillStyle1 = true;
    m_fillStyle1 = index;
}

void CSwfStyleChangeRecord::SetLineStyle(int index)
{
    m_hasLineStyle = true;
    m_lineStyle = index;
}

// Needs at least one setter called first: with no flag set the record is six zero bits, the same
// as an end record, and a reader would stop there.
void CSwfStyleChangeRecord::Write(CSwfBuffer& buffer) const
{
    buffer.WriteBits(0, 1);  // non-edge record
    buffer.WriteBits(0, 1);  // no new styles
    buffer.WriteBits(m_hasLineStyle, 1);
    buffer.WriteBits(m_hasFillStyle1, 1);
    buffer.WriteBits(m_hasFillStyle0, 1);
    buffer.WriteBits(m_hasMoveTo, 1);
    // The values follow in the reverse order of their flags: move, fill 0, fill 1, line.
    if (m_hasMoveTo) {
        buffer.WriteBits(static_cast<uint32_t>(m_moveBits), kMoveBitsBits);
        buffer.WriteBits(static_cast<uint32_t>(m_moveDeltaX), m_moveBits);
        buffer.WriteBits(static_cast<uint32_t>(m_moveDeltaY), m_moveBits);
    }
    // The index widths come from CSwfShapeWithStyle::AddRecord and are 0 until the record has
    // passed through it.
    if (m_hasFillStyle0)
        buffer.WriteBits(static_cast<uint32_t>(m_fillStyle0), m_fillBits);
    if (m_hasFillStyle1)
        buffer.WriteBits(static_cast<uint32_t>(m_fillStyle1), m_fillBits);
    if (m_hasLineStyle)
        buffer.WriteBits(static_cast<uint32_t>(m_lineStyle), m_lineBits);
}

CSwfStraightEdgeRecord::CSwfStraightEdgeRecord(int32_t deltaX, int32_t deltaY)
    : m_deltaX(deltaX),
      m_deltaY(deltaY),
      m_bits(std::max(BitsFor(std::max(Magnitude(deltaX), Magnitude(deltaY)), 1), kMinEdgeBits))
{
    // A magnitude of 65535 takes 16 bits and a sign, 17 in all, stored as 15, the largest value
    // the 4-bit field holds.
    SwfCheck(Magnitude(deltaX) <= kMaxEdgeTwips && Magnitude(deltaY) <= kMaxEdgeTwips,
             "SWF: an edge too long for one record");
}

void CSwfStraightEdgeRecord::Write(CSwfBuffer& buffer) const
{
    // An edge along one axis drops the zero delta and spends one bit on naming the axis. An edge
    // of length zero counts as vertical with a delta of 0.
    bool general = m_deltaX != 0 && m_deltaY != 0;
    bool vertical = m_deltaX == 0;
    buffer.WriteBits(1, 1);  // edge record
    buffer.WriteBits(1, 1);  // straight
    buffer.WriteBits(static_cast<uint32_t>(m_bits - kMinEdgeBits), kEdgeBitsBits);
    buffer.WriteBits(general, 1);
    if (general) {
        buffer.WriteBits(static_cast<uint32_t>(m_deltaX), m_bits);
        buffer.WriteBits(static_cast<uint32_t>(m_deltaY), m_bits);
    } else {
        buffer.WriteBits(vertical, 1);
        buffer.WriteBits(static_cast<uint32_t>(vertical ? m_deltaY : m_deltaX), m_bits);
    }
}

void CSwfEndShapeRecord::Write(CSwfBuffer& buffer) const
{
    buffer.WriteBits(0, kEndShapeBits);
    buffer.Align();
}

std::vector<std::unique_ptr<CSwfShapeRecord>> MakeStraightEdges(int64_t deltaX, int64_t deltaY)
{
    int64_t longest = std::max(deltaX < 0 ? -deltaX : deltaX, deltaY < 0 ? -deltaY : deltaY);
    // Rounds up, and gives one piece for a zero-length edge. For 100001 this is 165535 / 65535 = 2
    // pieces, which the loop makes 50000 and 50001 long.
    int64_t pieces = std::max<int64_t>(1, (longest + kMaxEdgeTwips - 1) / kMaxEdgeTwips);
    std::vector<std::unique_ptr<CSwfShapeRecord>> edges;
    // Piece k ends at delta * (k + 1) / pieces: each step is at most
    // ceil(|delta| / pieces) <= kMaxEdgeTwips and the steps add up exactly.
    int64_t doneX = 0, doneY = 0;
    for (int64_t k = 1; k <= pieces; ++k) {
        int64_t toX = deltaX * k / pieces;
        int64_t toY = deltaY * k / pieces;
        edges.push_back(std::make_unique<CSwfStraightEdgeRecord>(
            static_cast<int32_t>(toX - doneX), static_cast<int32_t>(toY - doneY)));
        doneX = toX;
        doneY = toY;
    }
    return edges;
}

// The counts are read from the members, as the parameters have been moved from by then. This
// relies on the arrays being declared before the widths in the class. The width covers the count
// itself, not count - 1, because indexes are 1-based.
CSwfShapeWithStyle::CSwfShapeWithStyle(CSwfFillStyleArray fillStyles,
                                       CSwfLineStyleArray lineStyles)
    : m_fillStyles(std::move(fillStyles)),
      m_lineStyles(std::move(lineStyles)),
      m_fillBits(BitsFor(static_cast<uint32_t>(m_fillStyles.Count()), 0)),
      m_lineBits(BitsFor(static_cast<uint32_t>(m_lineStyles.Count()), 0))
{
}

// Hands the index widths to the record, which must not be null.
void CSwfShapeWithStyle::AddRecord(std::unique_ptr<CSwfShapeRecord> record)
{
    record->SetFillBits(m_fillBits);
    record->SetLineBits(m_lineBits);
    m_records.push_back(std::move(record));
}

void CSwfShapeWithStyle::Write(CSwfBuffer& buffer) const
{
    m_fillStyles.Write(buffer);
    m_lineStyles.Write(buffer);
    buffer.WriteBits(static_cast<uint32_t>(m_fillBits), kStyleBitsBits);
    buffer.WriteBits(static_cast<uint32_t>(m_lineBits), kStyleBitsBits);
    // No end record is added here, so the caller must have added one last.
    for (const auto& record : m_records)
        record->Write(buffer);
    buffer.Align();
}
