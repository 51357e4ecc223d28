// The readers' sample converters: rows of RGB, RGBA, CMYK and CIE L*a*b*
// samples (chunky or planar, 8 or 16 bits) into blue, green, red bytes, the
// byte-order swaps and the TIFF horizontal predictor.
#pragma once

#include <cstdint>

// ---- row converters. Each writes Pixels pixels of 8-bit samples in blue,
// green, red (, alpha) order. Stride is the number of samples of one source
// pixel (at least the converter's own: extra samples after them are
// skipped); 16-bit samples are little-endian words whose high byte counts.

// One 16-bit sample per pixel to its high byte.
void Convert16To8(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride = 1);
// The first 8-bit sample of each pixel (a grey image with extra samples).
void ConvertFirstSample8(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride);
// C, M, Y, K of 8 or 16 bits.
void ConvertCMYK(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride = 4);
void ConvertCMYKPlanar(const uint8_t* C, const uint8_t* M, const uint8_t* Y, const uint8_t* K, uint8_t* Dest,
                       int32_t Pixels, int BitsPerSample);
// CIE L*a*b* of 8 bits (a and b signed).
void ConvertLab(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride = 3);
void ConvertLabPlanar(const uint8_t* L, const uint8_t* A, const uint8_t* B, uint8_t* Dest, int32_t Pixels);
// R, G, B of 8 or 16 bits.
void ConvertRGB(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride = 3);
void ConvertRGBPlanar(const uint8_t* R, const uint8_t* G, const uint8_t* B, uint8_t* Dest, int32_t Pixels,
                      int BitsPerSample);
// R, G, B, A of 8 or 16 bits to blue, green, red, alpha.
void ConvertRGBA(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride = 4);

// a * b / c at 64-bit width, rounded to the nearest, halves away from zero;
// -1 when c is 0.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c);
// One pixel's CIE L*a*b* (8-bit L, signed a and b) in blue, green, red.
void LabToBgr(uint8_t L, int8_t A, int8_t B, uint8_t Bgr[3]);

// ---- byte order (Count at least 1)
void SwapShort(uint16_t* Values, int32_t Count);
void SwapLong(uint32_t* Values, int32_t Count);
uint32_t SwapLong(uint32_t Value);

// The TIFF horizontal difference predictor for 8-bit samples: with
// SamplesPerPixel N, P[i + N] += P[i] for i = 0 .. N * Count - 1, wrapping.
// The caller passes Count = row width - 1.
void ApplyHorizontalPredictor(uint8_t* Row, int32_t Count, int SamplesPerPixel);
