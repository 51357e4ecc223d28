// The basic SWF records that tags embed: RGB(A) colour, MATRIX and RECT.
#pragma once

#include <cstdint>

class CSwfBuffer;

class CSwfColor {
public:
    CSwfColor(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255,
              bool hasAlpha = true);

    // Red, green, blue bytes, then alpha when has-alpha.
    void Write(CSwfBuffer& buffer) const;

    int32_t red, green, blue, alpha;
    bool hasAlpha;
};

// Scales and skews are 16.16 fixed point, translations in twips.
class CSwfMatrix {
public:
    // The empty matrix: no scale, no rotation, no translation field values.
    CSwfMatrix();
    CSwfMatrix(bool hasScale, int32_t scaleX, int32_t scaleY, bool hasRotate,
               int32_t rotateSkew0, int32_t rotateSkew1, int32_t translateX,
               int32_t translateY);

    void Write(CSwfBuffer& buffer) const;

private:
    bool m_hasScale = false;
    int m_scaleBits = 0;
    int32_t m_scaleX = 0, m_scaleY = 0;
    bool m_hasRotate = false;
    int m_rotateBits = 0;
    int32_t m_rotateSkew0 = 0, m_rotateSkew1 = 0;
    int m_translateBits = 0;
    int32_t m_translateX = 0, m_translateY = 0;
    bool m_empty = true;
};

// Twips. Written as x min, x max, y min, y max.
class CSwfRect {
public:
    CSwfRect(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

    void Write(CSwfBuffer& buffer) const;

    int32_t xMin, xMax, yMin, yMax;
};
