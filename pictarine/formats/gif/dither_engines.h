// The dither engines of the reduction. Each walks its rows alternately left
// to right and right to left (Column moves by Direction after each pixel,
// NextLine turns round), clamps the target colour to 0..255 per channel,
// asks the lookup and spreads the error by its weights. Errors are integers
// and divisions truncate toward zero.
#pragma once

#include "gif/color_lookup.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDitherEngine {
public:
    // The plain engine: the nearest colour of each pixel, no diffusion.
    TDitherEngine(int32_t Width, TColorLookup* Lookup) : FWidth(Width), FLookup(Lookup) {}
    virtual ~TDitherEngine() = default;
    virtual int Dither(int Red, int Green, int Blue, int& R, int& G, int& B);
    virtual void NextLine();
    // Passes over one pixel without output: no error of its own is spread.
    virtual void Skip() { FColumn += FDirection; }

    int32_t Direction() const { return FDirection; }
    int32_t Column() const { return FColumn; }
    int32_t Width() const { return FWidth; }

protected:
    int32_t FDirection = 1;
    int32_t FColumn = 0;
    int32_t FWidth;
    TColorLookup* FLookup; // not owned
};

// Floyd-Steinberg: 7/16 to the next pixel, 3, 5 and 1/16 to the pixels below
// behind, below and below ahead. One row per channel of Width + 2 slots, in
// which pixel x's incoming error sits at slot x + 1; the error row for the
// next line is finished one pixel behind, carried in Previous and Below.
class TFloydSteinbergDitherer : public TDitherEngine {
public:
    TFloydSteinbergDitherer(int32_t Width, TColorLookup* Lookup);
    int Dither(int Red, int Green, int Blue, int& R, int& G, int& B) override;
    void NextLine() override;
    void Skip() override;

private:
    std::vector<int32_t> FRows[3];
    int32_t FSlot = 0;
    int32_t FError[3] = {}, FPrevious[3] = {}, FBelow[3] = {};
};

// An engine that spreads each error over a fixed kernel of the current and
// following rows (Stucki, Sierra, Jarvis-Judice-Ninke, Stevenson-Arce,
// Burkes). Offsets count in the scan direction: +1 is the next pixel to be
// visited.
class TKernelDitherer : public TDitherEngine {
public:
    struct Weight {
        int Row, Offset, Amount;
    };
    TKernelDitherer(int32_t Width, TColorLookup* Lookup, int Rows, int Margin, int Divisor,
                    std::vector<Weight> Weights);
    int Dither(int Red, int Green, int Blue, int& R, int& G, int& B) override;
    void NextLine() override;

private:
    int FMargin, FDivisor;
    std::vector<Weight> FWeights;
    std::vector<std::vector<int32_t>> FRows[3]; // per channel: the current row first
};

class TStuckiDitherer : public TKernelDitherer {
public:
    TStuckiDitherer(int32_t Width, TColorLookup* Lookup);
};
class TSierraDitherer : public TKernelDitherer {
public:
    TSierraDitherer(int32_t Width, TColorLookup* Lookup);
};
class TJaJuNiDitherer : public TKernelDitherer {
public:
    TJaJuNiDitherer(int32_t Width, TColorLookup* Lookup);
};
class TSteveArcheDitherer : public TKernelDitherer {
public:
    TSteveArcheDitherer(int32_t Width, TColorLookup* Lookup);
};
class TBurkesDitherer : public TKernelDitherer {
public:
    TBurkesDitherer(int32_t Width, TColorLookup* Lookup);
};

// The engine for a dither method code (0 nearest, 1 Floyd-Steinberg,
// 2 Stucki, 3 Sierra, 4 Jarvis-Judice-Ninke, 5 Stevenson-Arce, 6 Burkes), or
// none for any other code.
std::unique_ptr<TDitherEngine> MakeDitherEngine(int DitherMethod, int32_t Width, TColorLookup* Lookup);
