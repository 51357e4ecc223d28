// Colour lookups.
#include "gif/color_lookup.h"

#include <cstdlib>
#include <cstring>

// Turns an RGB colour into an index and also returns the colour that index stands for, so a caller
// can work out the error made. The palette lookup remembers its answers in a table that its
// constructor seeds and Lookup fills on demand; the other three compute theirs directly and keep
// nothing between calls.
TFastColorLookup::TFastColorLookup(const TPaletteColors& Palette)
    : FPalette(Palette.begin(), Palette.begin() + long(std::min<size_t>(Palette.size(), 256))),
      FCache(new uint16_t[32768])
{
    // Both bytes become 0xFF, so each slot reads 0xFFFF, unresolved, a value no index reaches with
    // at most 256 entries.
    std::memset(FCache.get(), 0xFF, sizeof(uint16_t) * 32768);
    FColors = int32_t(FPalette.size());
    for (size_t i = 0; i < FPalette.size(); ++i) {
        const int k = Key(FPalette[i].Red, FPalette[i].Green, FPalette[i].Blue);
        // Where palette entries share a key, the first keeps the slot.
        if (FCache[size_t(k)] == 0xFFFF)
            FCache[size_t(k)] = uint16_t(i);
    }
}

int TFastColorLookup::Lookup(int Red, int Green, int Blue, int& R, int& G, int& B)
{
    const int k = Key(Red, Green, Blue);
    int index = FCache[size_t(k)];
    if (index == 0xFFFF) {
        // The nearest entry by the sum of channel differences, the first of
        // equals; every colour of this key gets the same answer from now on.
        int best = 1 << 30;
        index = 0;
        for (size_t i = 0; i < FPalette.size(); ++i) {
            const int d = std::abs(FPalette[i].Red - Red) + std::abs(FPalette[i].Green - Green) +
                          std::abs(FPalette[i].Blue - Blue);
            if (d < best) {
                best = d;
                index = int(i);
            }
        }
        FCache[size_t(k)] = uint16_t(index);
    }
    const TRGBColor& c = FPalette[size_t(index)];
    R = c.Red;
    G = c.Green;
    B = c.Blue;
    return index;
}

int TNetscapeColorLookup::Lookup(int Red, int Green, int Blue, int& R, int& G, int& B)
{
    // Rounds to one of six levels: 100 gives 103 / 51 = 2, returned as 102; 255 gives 5, so the
    // highest index is 215.
    const int r = (Red + 3) / 51, g = (Green + 3) / 51, b = (Blue + 3) / 51;
    R = r * 51;
    G = g * 51;
    B = b * 51;
    return 36 * r + 6 * g + b;
}

int TGrayScaleLookup::Lookup(int Red, int Green, int Blue, int& R, int& G, int& B)
{
    const int grey = (77 * Red + 150 * Green + 29 * Blue) >> 8;
    R = G = B = grey;
    return grey;
}

int TMonochromeLookup::Lookup(int Red, int Green, int Blue, int& R, int& G, int& B)
{
    // The limit is 127 * 256 + 1: grey 127 turns black, grey 128 white.
    if (77 * Red + 150 * Green + 29 * Blue < 32513) {
        R = G = B = 0;
        return 0;
    }
    R = G = B = 255;
    return 1;
}
