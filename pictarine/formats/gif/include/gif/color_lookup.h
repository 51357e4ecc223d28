// Colour lookups of the reduction: a colour in, a palette index and the
// colour it stands for out. The fast lookup serves any palette from a cache
// keyed by 5 bits per channel; the cube, grey and black-and-white lookups
// compute their answer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct TRGBColor {
    uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TRGBColor& o) const { return Red == o.Red && Green == o.Green && Blue == o.Blue; }
};
using TPaletteColors = std::vector<TRGBColor>;

class TColorLookup {
public:
    virtual ~TColorLookup() = default;
    // Number of palette entries; 0 when the lookup cannot be used.
    int32_t Colors() const { return FColors; }
    virtual int Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) = 0;

protected:
    int32_t FColors = 0;
};

class TFastColorLookup : public TColorLookup {
public:
    // At most 256 entries are used.
    explicit TFastColorLookup(const TPaletteColors& Palette);
    int Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override;
    static int Key(int Red, int Green, int Blue)
    {
        return ((Green & 0xF8) << 2) | (Red >> 3) | ((Blue & 0xF8) << 7);
    }

private:
    TPaletteColors FPalette;
    std::unique_ptr<uint16_t[]> FCache; // 32768 keys; 0xFFFF = not known yet
};

// The 6 x 6 x 6 cube: index 36r + 6g + b of (51r, 51g, 51b).
class TNetscapeColorLookup : public TColorLookup {
public:
    TNetscapeColorLookup() { FColors = 216; }
    int Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override;
};

class TGrayScaleLookup : public TColorLookup {
public:
    TGrayScaleLookup() { FColors = 256; }
    int Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override;
};

class TMonochromeLookup : public TColorLookup {
public:
    TMonochromeLookup() { FColors = 2; }
    int Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override;
};
