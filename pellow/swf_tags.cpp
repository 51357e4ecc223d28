// The SWF tags pellow writes, and the process-wide character-id counter.
#include "swf_tags.h"


#include "swf_buffer.h"

namespace {

// Tag codes of the SWF format.
constexpr int kTagShowFrame = 1;
constexpr int kTagRemoveObject = 5;
constexpr int kTagDefineBitsJpeg2 = 21;
constexpr int kTagPlaceObject2 = 26;
constexpr int kTagDefineShape3 = 32;

// PlaceObject2 flag bits; pellow never sets clip actions, clip depth, name,
// ratio or colour transform.
constexpr uint32_t kPlaceHasMatrix = 0x04;
constexpr uint32_t kPlaceHasCharacter = 0x02;
constexpr uint32_t kPlaceMove = 0x01;

// DefineBitsJPEG2 data starts with an EOI/SOI pair, which players skip,
// and pellow ends it with one more EOI after the file's own.
constexpr uint8_t kJpegPrefix[] = {0xFF, 0xD9, 0xFF, 0xD8};
constexpr uint8_t kJpegSuffix[] = {0xFF, 0xD9};

// Shared by the bitmap and shape tags, whose ids must not collide within a movie.
uint16_t g_characterId = 0;

void WriteBytes(CSwfBuffer& buffer, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        buffer.WriteU8(bytes[i]);
}

}  // namespace

// Increments first, so the first id after a reset is 1. The counter has 16 bits: the 65536th call
// without a reset would return 0, and ids would repeat from there.
uint16_t NextCharacterId()
{
    return ++g_characterId;
}

// Belongs between movies. A reset while one is being built would give its later tags ids already
// in use.
void ResetCharacterId()
{
    g_characterId = 0;
}

CSwfPlaceObject2::CSwfPlaceObject2(uint16_t depth, uint16_t characterId,
                                   std::unique_ptr<CSwfMatrix> matrix)
    : m_depth(depth), m_characterId(characterId), m_matrix(std::move(matrix))
{
}

void CSwfPlaceObject2::Write(CSwfBuffer& buffer) const
{
    CSwfBuffer body;
    // The flags tell a reader which optional fields follow, so they must test the same conditions
    // as the writes below. With a character and a matrix they are 0x02 | 0x04 = 0x06. The depth
    // has no flag and is written unconditionally.
    uint32_t flags = (m_matrix ? kPlaceHasMatrix : 0) | (m_hasCharacter ? kPlaceHasCharacter : 0) |
                     (m_move ? kPlaceMove : 0);
    body.WriteU8(flags);
    body.WriteU16(m_depth);
    if (m_hasCharacter)
        body.WriteU16(m_characterId);
    if (m_matrix)
        m_matrix->Write(body);
    buffer.WriteTagHeader(kTagPlaceObject2, body.GetSize(), &body);
}

// Takes the id before the depth, the reverse of CSwfPlaceObject2. Both are uint16_t, so swapped
// arguments still compile.
CSwfRemoveObject::CSwfRemoveObject(uint16_t characterId, uint16_t depth)
    : m_characterId(characterId), m_depth(depth)
{
}

void CSwfRemoveObject::Write(CSwfBuffer& buffer) const
{
    CSwfBuffer body;
    body.WriteU16(m_characterId);
    body.WriteU16(m_depth);
    buffer.WriteTagHeader(kTagRemoveObject, body.GetSize(), &body);
}

// The tag has no body, hence length 0 and no buffer.
void CSwfShowFrame::Write(CSwfBuffer& buffer) const
{
    buffer.WriteTagHeader(kTagShowFrame, 0, nullptr);
}

// The id is taken at construction, so ids follow the order in which tags are made, not written.
CSwfDefineBitsJpeg2::CSwfDefineBitsJpeg2(const uint8_t* data, size_t length)
    : m_characterId(NextCharacterId()), m_length(length), m_data(data)
{
}

void CSwfDefineBitsJpeg2::Write(CSwfBuffer& buffer) const
{
    CSwfBuffer body;
    // The body is the 2-byte id, the 4-byte prefix, the JPEG file and the 2-byte suffix, m_length
    // + 8 bytes together.
    body.WriteU16(m_characterId);
    WriteBytes(body, kJpegPrefix, sizeof kJpegPrefix);
    body.AddChunk(m_data, m_length);
    WriteBytes(body, kJpegSuffix, sizeof kJpegSuffix);
    buffer.WriteTagHeader(kTagDefineBitsJpeg2, body.GetSize(), &body);
}

CSwfDefineShape3::CSwfDefineShape3(const CSwfRect& bounds)
    : m_characterId(NextCharacterId()), m_bounds(bounds)
{
}

int CSwfDefineShape3::AddFillStyle(std::unique_ptr<CSwfFillStyle> style)
{
    // Finish moves the arrays into the shape and settles the index widths, so a style added later
    // would not reach it.
    SwfCheck(!m_finished, "SWF: a fill style added to a finished shape");
    return m_fillStyles.Add(std::move(style));
}

int CSwfDefineShape3::AddLineStyle(uint16_t widthTwips, const CSwfColor& color)
{
    SwfCheck(!m_finished, "SWF: a line style added to a finished shape");
    return m_lineStyles.Add(std::make_unique<CSwfLineStyle>(widthTwips, color));
}

// To be called once, after the last style. A second call would replace m_shape and drop the
// records added to it.
void CSwfDefineShape3::Finish()
{
    m_shape =
        std::make_unique<CSwfShapeWithStyle>(std::move(m_fillStyles), std::move(m_lineStyles));
    m_finished = true;
}

void CSwfDefineShape3::AddRecord(std::unique_ptr<CSwfShapeRecord> record)
{
    SwfCheck(m_finished, "SWF: a shape record added before the styles were finished");
    m_shape->AddRecord(std::move(record));
}

void CSwfDefineShape3::Write(CSwfBuffer& buffer) const
{
    CSwfBuffer body;
    body.WriteU16(m_characterId);
    m_bounds.Write(body);
    // The end record of a finished shape must come from the caller through AddRecord. Styles added
    // without a call to Finish are not written.
    if (m_shape) {
        m_shape->Write(body);
    } else {
        // Never finished: an empty but well-formed shape.
        CSwfShapeWithStyle empty({}, {});
        empty.AddRecord(std::make_unique<CSwfEndShapeRecord>());
        empty.Write(body);
    }
    buffer.WriteTagHeader(kTagDefineShape3, body.GetSize(), &body);
}
