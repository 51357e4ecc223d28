// SWF shape records (style change, straight edge, end) and SHAPEWITHSTYLE.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf_styles.h"

class CSwfBuffer;

// A straight edge's NBits field is 4 bits holding bits - 2, so a delta
// needs at most 17 signed bits: its magnitude must stay within 65535 twips.
constexpr int32_t kMaxEdgeTwips = 65535;

class CSwfShapeRecord {
public:
    virtual ~CSwfShapeRecord() = default;
    virtual void Write(CSwfBuffer& buffer) const = 0;
    virtual void SetFillBits(int bits) { m_fillBits = bits; }
    virtual void SetLineBits(int bits) { m_lineBits = bits; }

protected:
    int m_fillBits = 0;
    int m_lineBits = 0;
};

class CSwfStyleChangeRecord : public CSwfShapeRecord {
public:
    void SetMoveTo(int32_t deltaX, int32_t deltaY);
    void SetFillStyle0(int index);
    void SetFillStyle1(int index);
    void SetLineStyle(int index);

    void Write(CSwfBuffer& buffer) const override;

private:
    bool m_hasLineStyle = false;
    bool m_hasFillStyle1 = false;
    bool m_hasFillStyle0 = false;
    bool m_hasMoveTo = false;
    int32_t m_moveDeltaX = 0, m_moveDeltaY = 0;
    int m_fillStyle0 = 0, m_fillStyle1 = 0, m_lineStyle = 0;
    int m_moveBits = 0;
};

class CSwfStraightEdgeRecord : public CSwfShapeRecord {
public:
    // Both deltas must be within kMaxEdgeTwips; see MakeStraightEdges.
    CSwfStraightEdgeRecord(int32_t deltaX, int32_t deltaY);
    void Write(CSwfBuffer& buffer) const override;

private:
    int32_t m_deltaX, m_deltaY;
    int m_bits;
};

class CSwfEndShapeRecord : public CSwfShapeRecord {
public:
    void Write(CSwfBuffer& buffer) const override;
};

// One edge of any length as straight-edge records that each fit the format:
// equal pieces of at most kMaxEdgeTwips whose deltas add up exactly.
std::vector<std::unique_ptr<CSwfShapeRecord>> MakeStraightEdges(int64_t deltaX, int64_t deltaY);

class CSwfShapeWithStyle {
public:
    CSwfShapeWithStyle(CSwfFillStyleArray fillStyles, CSwfLineStyleArray lineStyles);

    int FillBits() const { return m_fillBits; }
    int LineBits() const { return m_lineBits; }

    void AddRecord(std::unique_ptr<CSwfShapeRecord> record);
    void Write(CSwfBuffer& buffer) const;

private:
    CSwfFillStyleArray m_fillStyles;
    CSwfLineStyleArray m_lineStyles;
    int m_fillBits;
    int m_lineBits;
    std::vector<std::unique_ptr<CSwfShapeRecord>> m_records;
};
