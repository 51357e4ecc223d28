// SWF fill and line styles and the counted arrays that hold them.
#include "swf_styles.h"

#include "swf_buffer.h"

namespace {

// FILLSTYLE type bytes.
constexpr uint8_t kSolidFill = 0x00;
constexpr uint8_t kLinearGradientFill = 0x10;
constexpr uint8_t kRadialGradientFill = 0x12;
constexpr uint8_t kRepeatingBitmapFill = 0x40;
constexpr uint8_t kClippedBitmapFill = 0x41;

// Style counts of 255 and more take the escape byte and a UI16.
constexpr int kCountEscape = 0xFF;

// Works on a copy, so the caller's colour keeps its own flag. DefineShape3 reads RGBA colours, and
// one written without its alpha byte would shift everything after it.
CSwfColor WithAlpha(CSwfColor color)
{
    color.hasAlpha = true;
    return color;
}

}  // namespace

CSwfSolidFill::CSwfSolidFill(const CSwfColor& color) : m_color(WithAlpha(color)) {}

void CSwfSolidFill::Write(CSwfBuffer& buffer) const
{
    buffer.WriteU8(kSolidFill);
    m_color.Write(buffer);
}

CSwfGradientFill::CSwfGradientFill(bool radial, std::unique_ptr<CSwfMatrix> matrix,
                                   std::vector<CSwfGradientRecord> records)
    : m_radial(radial), m_matrix(std::move(matrix)), m_records(std::move(records))
{
    for (CSwfGradientRecord& record : m_records)
        record.color.hasAlpha = true;
}

void CSwfGradientFill::Write(CSwfBuffer& buffer) const
{
    buffer.WriteU8(m_radial ? kRadialGradientFill : kLinearGradientFill);
    // A fill has no flag for a left-out matrix, so a null one is written as a default CSwfMatrix.
    if (m_matrix)
        m_matrix->Write(buffer);
    else
        CSwfMatrix().Write(buffer);
    // The count is a single byte with no escape form, unlike that of the style arrays.
    buffer.WriteU8(static_cast<uint32_t>(m_records.size()));
    for (const CSwfGradientRecord& record : m_records) {
        buffer.WriteU8(record.ratio);
        record.color.Write(buffer);
    }
}

CSwfBitmapFill::CSwfBitmapFill(uint16_t bitmapId, std::unique_ptr<CSwfMatrix> matrix,
                               bool repeating)
    : m_bitmapId(bitmapId), m_matrix(std::move(matrix)), m_repeating(repeating)
{
}

// The id must be that of a bitmap character defined in the same movie.
void CSwfBitmapFill::Write(CSwfBuffer& buffer) const
{
    buffer.WriteU8(m_repeating ? kRepeatingBitmapFill : kClippedBitmapFill);
    buffer.WriteU16(m_bitmapId);
    if (m_matrix)
        m_matrix->Write(buffer);
    else
        CSwfMatrix().Write(buffer);
}

CSwfLineStyle::CSwfLineStyle(uint16_t widthTwips, const CSwfColor& color)
    : m_widthTwips(widthTwips), m_color(WithAlpha(color))
{
}

void CSwfLineStyle::Write(CSwfBuffer& buffer) const
{
    buffer.WriteU16(m_widthTwips);
    m_color.Write(buffer);
}

template <class Style>
void CSwfStyleArray<Style>::Write(CSwfBuffer& buffer) const
{
    uint32_t count = static_cast<uint32_t>(m_styles.size());
    // 254 goes out as one byte. 255 already takes the long form, 0xFF and then 255 as UI16, since
    // a lone 0xFF would be read as the escape. The UI16 limits an array to 65535 styles.
    if (count < kCountEscape) {
        buffer.WriteU8(count);
    } else {
        buffer.WriteU8(kCountEscape);
        buffer.WriteU16(count);
    }
    for (const auto& style : m_styles)
        style->Write(buffer);
}

// Write is defined in this source file, so other files can link to it just for the types
// instantiated here. A new style type needs its own line.
template class CSwfStyleArray<CSwfFillStyle>;
template class CSwfStyleArray<CSwfLineStyle>;
