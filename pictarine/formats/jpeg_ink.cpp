// Ink rows to colour, and colour rows to grey levels or dithered indices.
#include "jpeg_ink.h"

#include <algorithm>
#include <climits>

namespace jpeg_ink {

// Converts ink rows to BGR, and BGR rows to palette indices. The quantizer's constructor settles
// the mode: a grey ramp, a colour cube or a caller's palette. Row maps grey pixels directly, but
// dithers the colour modes through two error rows that carry state from one call to the next.
void InkRowToBGR(const uint8_t* Cmyk, int32_t Width, uint8_t* Bgr)
{
    for (int32_t x = 0; x < Width; ++x, Cmyk += 4, Bgr += 3) {
        const unsigned k = Cmyk[3];
        Bgr[0] = static_cast<uint8_t>((Cmyk[2] * k + 127) / 255);
        Bgr[1] = static_cast<uint8_t>((Cmyk[1] * k + 127) / 255);
        Bgr[2] = static_cast<uint8_t>((Cmyk[0] * k + 127) / 255);
    }
}

namespace {

// Level j of n spread evenly over 0..255, rounded, as the library spreads them.
uint8_t LevelValue(int j, int n)
{
    // Needs n of at least 2, or the divisor is 0. With n = 6, level 1 is (255 + 2) / 5 = 51.
    return static_cast<uint8_t>((j * 255 + (n - 1) / 2) / (n - 1));
}

// The luminance weights of JPEG's own colour conversion, in thousandths.
int Luminance(int Blue, int Green, int Red)
{
    // The weights add up to 1000, so white stays 255; the 500 rounds.
    return (Red * 299 + Green * 587 + Blue * 114 + 500) / 1000;
}

} // namespace

TInkQuantizer::TInkQuantizer(bool Grey, int Levels, int32_t Width) : FGrey(Grey), FWidth(Width)
{
    if (Grey) {
        for (int j = 0; j < Levels; ++j) {
            const uint8_t v = LevelValue(j, Levels);
            FPalette.push_back(RGBQUAD{v, v, v, 0});
        }
        return;
    }
    // Finds the largest side whose cube fits: 256 levels give 6, as 216 fits and 343 does not.
    // Anything below 27 gives 2.
    FCubeSide = 2;
    while ((FCubeSide + 1) * (FCubeSide + 1) * (FCubeSide + 1) <= Levels)
        ++FCubeSide;
    // Red outermost and blue innermost is the order Nearest relies on when it computes an index.
    for (int r = 0; r < FCubeSide; ++r)
        for (int g = 0; g < FCubeSide; ++g)
            for (int b = 0; b < FCubeSide; ++b)
                FPalette.push_back(
                    RGBQUAD{LevelValue(b, FCubeSide), LevelValue(g, FCubeSide), LevelValue(r, FCubeSide), 0});
    // The spare pixel at each end lets Row spread errors left and right without testing for the
    // edges.
    FErrors.assign(static_cast<size_t>(Width + 2) * 3, 0);
    FNext = FErrors;
}

TInkQuantizer::TInkQuantizer(const std::vector<RGBQUAD>& Palette, int32_t Width)
    : FWidth(Width), FPalette(Palette)
{
    FErrors.assign(static_cast<size_t>(Width + 2) * 3, 0);
    FNext = FErrors;
}

int TInkQuantizer::Nearest(int Blue, int Green, int Red) const
{
    if (FCubeSide > 0) {
        const int n = FCubeSide - 1;
        // Rounds each channel to its level without a search: with side 6, red 200 gives (1000 +
        // 127) / 255 = 4.
        const int r = (Red * n + 127) / 255, g = (Green * n + 127) / 255, b = (Blue * n + 127) / 255;
        return (r * FCubeSide + g) * FCubeSide + b;
    }
    int best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < FPalette.size(); ++i) {
        const int db = Blue - FPalette[i].rgbBlue, dg = Green - FPalette[i].rgbGreen, dr = Red - FPalette[i].rgbRed;
        const int d = db * db + dg * dg + dr * dr;
        // On a tie the lowest index wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void TInkQuantizer::Restart()
{
    // FNext needs no clearing, as Row clears it before use.
    std::fill(FErrors.begin(), FErrors.end(), 0);
}

void TInkQuantizer::Row(const uint8_t* Bgr, uint8_t* Index)
{
    if (FGrey) {
        const int n = static_cast<int>(FPalette.size()) - 1;
        for (int32_t x = 0; x < FWidth; ++x, Bgr += 3)
            Index[x] = static_cast<uint8_t>((Luminance(Bgr[0], Bgr[1], Bgr[2]) * n + 127) / 255);
        return;
    }
    std::fill(FNext.begin(), FNext.end(), 0);
    for (int32_t x = 0; x < FWidth; ++x, Bgr += 3) {
        int* carried = &FErrors[static_cast<size_t>(x + 1) * 3];
        int want[3];
        // Errors are kept in sixteenths, matching the weights 7, 3, 5 and 1 below. Clamping comes
        // before the new error is taken, so an excess no colour can show is dropped instead of
        // piling up.
        for (int c = 0; c < 3; ++c)
            want[c] = std::clamp(Bgr[c] + carried[c] / 16, 0, 255);
        const int i = Nearest(want[0], want[1], want[2]);
        Index[x] = static_cast<uint8_t>(i);
        const RGBQUAD& got = FPalette[static_cast<size_t>(i)];
        const int error[3] = {want[0] - got.rgbBlue, want[1] - got.rgbGreen, want[2] - got.rgbRed};
        int* right = carried + 3;
        int* below = &FNext[static_cast<size_t>(x + 1) * 3];
        for (int c = 0; c < 3; ++c) {
            right[c] += error[c] * 7;
            below[c - 3] += error[c] * 3;
            below[c] += error[c] * 5;
            below[c + 3] += error[c];
        }
    }
    // The errors gathered for the row below become the current ones.
    FErrors.swap(FNext);
}

} // namespace jpeg_ink
