// The SWF tags pellow writes, and the process-wide character-id counter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "swf_records.h"
#include "swf_shape_records.h"
#include "swf_styles.h"

class CSwfBuffer;

// Ids start at 1. Not thread-safe: one movie is built at a time.
uint16_t NextCharacterId();
void ResetCharacterId();

class CSwfTag {
public:
    virtual ~CSwfTag() = default;
    // Builds the body in a fresh buffer, then writes header and body, so
    // out-of-line chunks travel with the tag.
    virtual void Write(CSwfBuffer& buffer) const = 0;
    virtual int IsShowFrame() const { return 0; }
};

class CSwfPlaceObject2 : public CSwfTag {
public:
    // `matrix` may be null.
    CSwfPlaceObject2(uint16_t depth, uint16_t characterId, std::unique_ptr<CSwfMatrix> matrix);

    void SetDepth(uint16_t depth) { m_depth = depth; }
    void Write(CSwfBuffer& buffer) const override;

private:
    bool m_hasCharacter = true;
    bool m_move = false;
    uint16_t m_depth;
    uint16_t m_characterId;
    std::unique_ptr<CSwfMatrix> m_matrix;  // owned, may be null
};

class CSwfRemoveObject : public CSwfTag {
public:
    CSwfRemoveObject(uint16_t characterId, uint16_t depth);

    void SetDepth(uint16_t depth) { m_depth = depth; }
    void Write(CSwfBuffer& buffer) const override;

private:
    uint16_t m_characterId;
    uint16_t m_depth;
};

class CSwfShowFrame : public CSwfTag {
public:
    void Write(CSwfBuffer& buffer) const override;
    int IsShowFrame() const override { return 1; }
};

class CSwfDefineBitsJpeg2 : public CSwfTag {
public:
    // `data` is a whole JPEG file; the caller keeps it alive until the
    // movie is written, since it is written from there.
    CSwfDefineBitsJpeg2(const uint8_t* data, size_t length);

    uint16_t GetCharacterId() const { return m_characterId; }
    void Write(CSwfBuffer& buffer) const override;

private:
    uint16_t m_characterId;
    size_t m_length;
    const uint8_t* m_data;  // not owned
};

class CSwfDefineShape3 : public CSwfTag {
public:
    explicit CSwfDefineShape3(const CSwfRect& bounds);

    uint16_t GetCharacterId() const { return m_characterId; }

    // Return the 1-based index that style-change records use.
    int AddFillStyle(std::unique_ptr<CSwfFillStyle> style);
    int AddLineStyle(uint16_t widthTwips, const CSwfColor& color);
    // Fixes the style arrays; records can be added only afterwards.
    void Finish();
    void AddRecord(std::unique_ptr<CSwfShapeRecord> record);

    void Write(CSwfBuffer& buffer) const override;

private:
    uint16_t m_characterId;
    CSwfRect m_bounds;
    CSwfFillStyleArray m_fillStyles;
    CSwfLineStyleArray m_lineStyles;
    std::unique_ptr<CSwfShapeWithStyle> m_shape;  // owned, set by Finish
    bool m_finished = false;
};
