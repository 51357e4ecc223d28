// The basic SWF records that tags embed: RGB(A) colour, MATRIX and RECT.
#include "swf_records.h"

#include <algorithm>

#include "swf_buffer.h"

namespace {

// Width of the NBits fields in front of MATRIX and RECT values.
constexpr int kBitCountBits = 5;
// Largest count a 5-bit NBits field holds; callers keep values below 2^30.
constexpr int kMaxFieldBits = 31;

// Both values share one width, set by the larger magnitude plus a sign bit: for 65536 and -3 that
// is 17 + 1 = 18.
int SignedBitsFor(int32_t a, int32_t b)
{
    return BitsFor(std::max(Magnitude(a), Magnitude(b)), 1);
}

}  // namespace

CSwfColor::CSwfColor(int32_t red, int32_t green, int32_t blue, int32_t alpha, bool hasAlpha)
    : red(red), green(green), blue(blue), alpha(alpha), hasAlpha(hasAlpha)
{
}

void CSwfColor::Write(CSwfBuffer& buffer) const
{
    buffer.WriteU8(static_cast<uint32_t>(red));
    buffer.WriteU8(static_cast<uint32_t>(green));
    buffer.WriteU8(static_cast<uint32_t>(blue));
    if (hasAlpha)
        buffer.WriteU8(static_cast<uint32_t>(alpha));
}

CSwfMatrix::CSwfMatrix() = default;

// Widths are fixed here from the values, so Write can emit them ahead of the fields. A pair of
// zeros still gets width 1, for its sign.
CSwfMatrix::CSwfMatrix(bool hasScale, int32_t scaleX, int32_t scaleY, bool hasRotate,
                       int32_t rotateSkew0, int32_t rotateSkew1, int32_t translateX,
                       int32_t translateY)
    : m_hasScale(hasScale),
      m_scaleBits(SignedBitsFor(scaleX, scaleY)),
      m_scaleX(scaleX),
      m_scaleY(scaleY),
      m_hasRotate(hasRotate),
      m_rotateBits(SignedBitsFor(rotateSkew0, rotateSkew1)),
      m_rotateSkew0(rotateSkew0),
      m_rotateSkew1(rotateSkew1),
      m_translateBits(SignedBitsFor(translateX, translateY)),
      m_translateX(translateX),
      m_translateY(translateY),
      m_empty(false)
{
}

void CSwfMatrix::Write(CSwfBuffer& buffer) const
{
    if (m_empty) {
        // No scale, no rotation, zero translate bits: one zero byte.
        buffer.WriteU8(0);
        return;
    }
    buffer.WriteBits(m_hasScale, 1);
    // BitsFor can return 32, which five bits would store as 0; the check stops that. It covers the
    // scale and rotation widths even when their flags are off.
    SwfCheck(m_scaleBits <= kMaxFieldBits && m_rotateBits <= kMaxFieldBits &&
                 m_translateBits <= kMaxFieldBits,
             "SWF: a matrix value too large for its field");
    if (m_hasScale) {
        buffer.WriteBits(static_cast<uint32_t>(m_scaleBits), kBitCountBits);
        // The cast keeps two's complement, and WriteBits cuts it to the field width: -3 in 3 bits
        // is 101.
        buffer.WriteBits(static_cast<uint32_t>(m_scaleX), m_scaleBits);
        buffer.WriteBits(static_cast<uint32_t>(m_scaleY), m_scaleBits);
    }
    buffer.WriteBits(m_hasRotate, 1);
    if (m_hasRotate) {
        buffer.WriteBits(static_cast<uint32_t>(m_rotateBits), kBitCountBits);
        buffer.WriteBits(static_cast<uint32_t>(m_rotateSkew0), m_rotateBits);
        buffer.WriteBits(static_cast<uint32_t>(m_rotateSkew1), m_rotateBits);
    }
    // Translation has no presence flag, so its width and values always follow. With both scales
    // 0xA0000, no rotation and zero translation, the record takes 1 + 5 + 42 + 1 + 5 + 2 = 56
    // bits, seven bytes.
    buffer.WriteBits(static_cast<uint32_t>(m_translateBits), kBitCountBits);
    buffer.WriteBits(static_cast<uint32_t>(m_translateX), m_translateBits);
    buffer.WriteBits(static_cast<uint32_t>(m_translateY), m_translateBits);
    buffer.Align();
}

CSwfRect::CSwfRect(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
    : xMin(xMin), xMax(xMax), yMin(yMin), yMax(yMax)
{
}

void CSwfRect::Write(CSwfBuffer& buffer) const
{
    // One width serves all four values. A rectangle from 0, 0 to 11000, 8000 needs 14 + 1 bits
    // each, so 5 + 4 * 15 = 65 bits fill nine bytes; the fixed 21-byte header in WriteMovie
    // depends on that size.
    int bits = BitsFor(std::max({Magnitude(xMin), Magnitude(xMax), Magnitude(yMin),
                                 Magnitude(yMax)}),
                       1);
    SwfCheck(bits <= kMaxFieldBits, "SWF: a rectangle too large for its fields");
    buffer.WriteBits(static_cast<uint32_t>(bits), kBitCountBits);
    buffer.WriteBits(static_cast<uint32_t>(xMin), bits);
    buffer.WriteBits(static_cast<uint32_t>(xMax), bits);
    buffer.WriteBits(static_cast<uint32_t>(yMin), bits);
    buffer.WriteBits(static_cast<uint32_t>(yMax), bits);
    buffer.Align();
}
