// SWF fill and line styles and the counted arrays that hold them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf_records.h"

class CSwfBuffer;

class CSwfFillStyle {
public:
    virtual ~CSwfFillStyle() = default;
    virtual void Write(CSwfBuffer& buffer) const = 0;
};

class CSwfSolidFill : public CSwfFillStyle {
public:
    explicit CSwfSolidFill(const CSwfColor& color);
    void Write(CSwfBuffer& buffer) const override;

private:
    CSwfColor m_color;  // written with alpha
};

struct CSwfGradientRecord {
    uint8_t ratio;
    CSwfColor color;  // RGBA in DefineShape3
};

class CSwfGradientFill : public CSwfFillStyle {
public:
    CSwfGradientFill(bool radial, std::unique_ptr<CSwfMatrix> matrix,
                     std::vector<CSwfGradientRecord> records);
    void Write(CSwfBuffer& buffer) const override;

private:
    bool m_radial;
    std::unique_ptr<CSwfMatrix> m_matrix;  // owned
    std::vector<CSwfGradientRecord> m_records;
};

class CSwfBitmapFill : public CSwfFillStyle {
public:
    // Clipped unless `repeating`; pellow only uses clipped fills.
    CSwfBitmapFill(uint16_t bitmapId, std::unique_ptr<CSwfMatrix> matrix, bool repeating = false);
    void Write(CSwfBuffer& buffer) const override;

private:
    uint16_t m_bitmapId;
    std::unique_ptr<CSwfMatrix> m_matrix;  // owned
    bool m_repeating;
};

class CSwfLineStyle {
public:
    CSwfLineStyle(uint16_t widthTwips, const CSwfColor& color);
    void Write(CSwfBuffer& buffer) const;

private:
    uint16_t m_widthTwips;
    CSwfColor m_color;  // written with alpha
};

// Count as UI8 below 255, else 0xFF and a UI16 count; then the styles.
template <class Style>
class CSwfStyleArray {
public:
    // Returns the style's 1-based index, as style-change records refer to it.
    int Add(std::unique_ptr<Style> style)
    {
        m_styles.push_back(std::move(style));
        return static_cast<int>(m_styles.size());
    }

    int Count() const { return static_cast<int>(m_styles.size()); }

    void Write(CSwfBuffer& buffer) const;

private:
    std::vector<std::unique_ptr<Style>> m_styles;
};

using CSwfFillStyleArray = CSwfStyleArray<CSwfFillStyle>;
using CSwfLineStyleArray = CSwfStyleArray<CSwfLineStyle>;
