// The readers' sample converters, byte-order swaps and TIFF predictor.
#include "formats/sample_converters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns rows of RGB, CMYK and Lab samples into 8-bit pixels stored blue, green, red, with alpha
// fourth where there is one. The interleaved and planar forms share the same per-pixel helpers and
// differ only in how they step through the source. 16-bit samples are taken low byte first, so
// data in the other order must go through SwapShort beforehand. Nothing is kept between calls, and
// the caller provides buffers large enough for the pixel count.
inline uint8_t High(const uint8_t* Sample16) { return Sample16[1]; }

inline uint8_t Sample(const uint8_t* Pixel, int Index, int BitsPerSample)
{
    return BitsPerSample == 16 ? High(Pixel + 2 * Index) : Pixel[Index];
}

inline uint8_t ClampToByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Combines ink and black as Ink + K - Ink * K / full scale, then inverts the sum into light. With
// 8 bits, ink 128 and K 64 give 128 - 32 + 64 = 160, so the channel is 95. Full K gives 0 whatever
// the ink. 16-bit values are reduced to a byte only after the sum.
uint8_t InkToChannel(uint32_t Ink, uint32_t K, int BitsPerSample)
{
    int32_t value;
    if (BitsPerSample == 16)
        value = (static_cast<int32_t>(Ink) - MulDivRound(static_cast<int32_t>(Ink), static_cast<int32_t>(K), 65535) +
                 static_cast<int32_t>(K)) >> 8;
    else
        value = static_cast<int32_t>(Ink) - MulDivRound(static_cast<int32_t>(Ink), static_cast<int32_t>(K), 255) +
                static_cast<int32_t>(K);
    return ClampToByte(255 - value);
}

// Keeps all 16 bits, unlike Sample, so that InkToChannel multiplies at full precision.
inline uint32_t Ink(const uint8_t* P, int Index, int BitsPerSample)
{
    return BitsPerSample == 16 ? static_cast<uint32_t>(P[2 * Index] | (P[2 * Index + 1] << 8)) : P[Index];
}

} // namespace

// Computes a * b / c with a 64-bit product and returns -1 when c is zero. Rounding is done on
// magnitudes and the sign put back after: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t num = static_cast<int64_t>(a) * b;
    const int64_t den = c;
    const bool negative = (num < 0) != (den < 0);
    const uint64_t n = static_cast<uint64_t>(num < 0 ? -num : num);
    const uint64_t d = static_cast<uint64_t>(den < 0 ? -den : den);
    const uint64_t q = (n + d / 2) / d; // halves away from zero
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q));
}

void Convert16To8(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride)
{
    // Stride counts samples, not bytes: with Stride 2, pixel 3 starts at byte 12 and its high byte
    // is byte 13.
    for (int32_t x = 0; x < Pixels; ++x)
        Dest[x] = High(Source + 2 * static_cast<size_t>(x) * Stride);
}

void ConvertFirstSample8(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride)
{
    for (int32_t x = 0; x < Pixels; ++x)
        Dest[x] = Source[static_cast<size_t>(x) * Stride];
}

void ConvertCMYK(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride)
{
    // The step is in bytes, so samples after the fourth are passed over: five 16-bit samples make
    // a step of 10.
    const size_t step = static_cast<size_t>(Stride) * (BitsPerSample == 16 ? 2 : 1);
    for (int32_t x = 0; x < Pixels; ++x, Source += step, Dest += 3) {
        const uint32_t k = Ink(Source, 3, BitsPerSample);
        Dest[2] = InkToChannel(Ink(Source, 0, BitsPerSample), k, BitsPerSample);
        Dest[1] = InkToChannel(Ink(Source, 1, BitsPerSample), k, BitsPerSample);
        Dest[0] = InkToChannel(Ink(Source, 2, BitsPerSample), k, BitsPerSample);
    }
}

// Expects 0 to mean no ink. The Photoshop reader's stored values are the other way round, so it
// inverts its planes before calling this.
void ConvertCMYKPlanar(const uint8_t* C, const uint8_t* M, const uint8_t* Y, const uint8_t* K, uint8_t* Dest,
                       int32_t Pixels, int BitsPerSample)
{
    for (int32_t x = 0; x < Pixels; ++x, Dest += 3) {
        const uint32_t k = Ink(K, x, BitsPerSample);
        Dest[2] = InkToChannel(Ink(C, x, BitsPerSample), k, BitsPerSample);
        Dest[1] = InkToChannel(Ink(M, x, BitsPerSample), k, BitsPerSample);
        Dest[0] = InkToChannel(Ink(Y, x, BitsPerSample), k, BitsPerSample);
    }
}

// Lbyte covers lightness 0 to 100 as 0 to 255, while A and B are signed around zero.
void LabToBgr(uint8_t Lbyte, int8_t A, int8_t B, uint8_t Bgr[3])
{
    const double L = Lbyte / 2.55;
    const double a = A;
    const double b = B;
    const double fy = (L + 16.0) / 116.0;
    double X, Y, Z;
    // Dark colours use straight lines instead of cubes. The two meet at this limit, where Y is
    // about 0.00886 either way, so no step shows in a gradient.
    if (L >= 7.9996) {
        X = std::pow(a / 500.0 + fy, 3);
        Y = fy * fy * fy;
        Z = std::pow(fy - b / 200.0, 3);
    } else {
        Y = L / 903.3;
        X = a / 3893.5 + Y;
        Z = Y - b / 1557.4;
    }
    auto channel = [](double v) {
        // Colours outside the RGB range give values below 0 or above 1, so clamping must come
        // before the cast to a byte.
        const double r = std::nearbyint(255.0 * v); // halves to even
        return static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
    };
    // White checks the rows: L 100 with a and b zero makes X, Y and Z 1, and each sum is then
    // 0.999 or 1.000, which rounds to 255.
    Bgr[2] = channel(2.998 * X - 1.458 * Y - 0.541 * Z);
    Bgr[1] = channel(-0.952 * X + 1.893 * Y + 0.059 * Z);
    Bgr[0] = channel(0.099 * X - 0.198 * Y + 1.099 * Z);
}

void ConvertLab(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride)
{
    // The casts only reread the bits as signed, so 0xF0 is -16. Values stored with an offset of
    // 128 must have it removed first, as the Photoshop reader does for its planes.
    for (int32_t x = 0; x < Pixels; ++x, Source += Stride, Dest += 3)
        LabToBgr(Source[0], static_cast<int8_t>(Source[1]), static_cast<int8_t>(Source[2]), Dest);
}

void ConvertLabPlanar(const uint8_t* L, const uint8_t* A, const uint8_t* B, uint8_t* Dest, int32_t Pixels)
{
    for (int32_t x = 0; x < Pixels; ++x, Dest += 3)
        LabToBgr(L[x], static_cast<int8_t>(A[x]), static_cast<int8_t>(B[x]), Dest);
}

void ConvertRGB(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride)
{
    const size_t step = static_cast<size_t>(Stride) * (BitsPerSample == 16 ? 2 : 1);
    for (int32_t x = 0; x < Pixels; ++x, Source += step, Dest += 3) {
        Dest[0] = Sample(Source, 2, BitsPerSample);
        Dest[1] = Sample(Source, 1, BitsPerSample);
        Dest[2] = Sample(Source, 0, BitsPerSample);
    }
}

void ConvertRGBPlanar(const uint8_t* R, const uint8_t* G, const uint8_t* B, uint8_t* Dest, int32_t Pixels,
                      int BitsPerSample)
{
    for (int32_t x = 0; x < Pixels; ++x, Dest += 3) {
        Dest[0] = Sample(B, x, BitsPerSample);
        Dest[1] = Sample(G, x, BitsPerSample);
        Dest[2] = Sample(R, x, BitsPerSample);
    }
}

void ConvertRGBA(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride)
{
    const size_t step = static_cast<size_t>(Stride) * (BitsPerSample == 16 ? 2 : 1);
    for (int32_t x = 0; x < Pixels; ++x, Source += step, Dest += 4) {
        Dest[0] = Sample(Source, 2, BitsPerSample);
        Dest[1] = Sample(Source, 1, BitsPerSample);
        Dest[2] = Sample(Source, 0, BitsPerSample);
        // Alpha is copied without multiplying the colours by it; each source pixel needs at least
        // four samples.
        Dest[3] = Sample(Source, 3, BitsPerSample);
    }
}

void SwapShort(uint16_t* Values, int32_t Count)
{
    for (int32_t i = 0; i < Count; ++i)
        Values[i] = static_cast<uint16_t>((Values[i] >> 8) | (Values[i] << 8));
}

void SwapLong(uint32_t* Values, int32_t Count)
{
    for (int32_t i = 0; i < Count; ++i)
        Values[i] = SwapLong(Values[i]);
}

uint32_t SwapLong(uint32_t Value)
{
    // Each byte moves to its mirrored place: 0x11223344 becomes 0x44332211. A second swap restores
    // the value.
    return (Value >> 24) | ((Value >> 8) & 0xFF00u) | ((Value << 8) & 0xFF0000u) | (Value << 24);
}

// Count is the number of pixels after the first, which is stored whole, so Row must hold Count + 1
// pixels.
void ApplyHorizontalPredictor(uint8_t* Row, int32_t Count, int SamplesPerPixel)
{
    const int32_t n = SamplesPerPixel;
    // Must run left to right, since each sum needs the already restored sample one pixel back.
    // Sums wrap at 256: 250 + 10 gives 4.
    for (int32_t i = 0; i < n * Count; ++i)
        Row[i + n] = static_cast<uint8_t>(Row[i + n] + Row[i]);
}
