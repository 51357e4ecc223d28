// The dither engines.
#include "dither_engines.h"

#include <algorithm>

namespace {

// Picks an index for each pixel and, in the diffusing engines, passes the colour error on to
// pixels not yet visited. A caller makes one Dither or Skip call per pixel and NextLine after each
// row, since position and direction live in the engine and not in the arguments. Stored errors are
// whole multiples that are divided only when their pixel is reached, so small shares add up
// instead of being rounded away one by one.
inline int Clamp(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

} // namespace

int TDitherEngine::Dither(int Red, int Green, int Blue, int& R, int& G, int& B)
{
    const int index = FLookup->Lookup(Red, Green, Blue, R, G, B);
    FColumn += FDirection;
    return index;
}

void TDitherEngine::NextLine()
{
    FDirection = -FDirection;
    // The new row starts at the edge where the last one ended: with width 10, a leftward row
    // begins at column 9.
    FColumn = FDirection > 0 ? 0 : FWidth - 1;
}

// ---- Floyd-Steinberg

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int32_t Width, TColorLookup* Lookup) : TDitherEngine(Width, Lookup)
{
    // The two extra slots take what the edge pixels spread outside the row.
    for (auto& row : FRows)
        row.assign(size_t(Width) + 2, 0);
}

int TFloydSteinbergDitherer::Dither(int Red, int Green, int Blue, int& R, int& G, int& B)
{
    const int colour[3] = {Red, Green, Blue};
    int target[3];
    const int32_t ahead = FSlot + FDirection; // pixel x's incoming error (slot x + 1)
    // Errors are held in sixteenths and 8 is added for rounding: a sum of 24 adds 2 to the colour,
    // while -24 gives -16 / 16 = -1.
    for (int c = 0; c < 3; ++c)
        target[c] = Clamp(colour[c] + (FRows[c][size_t(ahead)] + FError[c] + 8) / 16);
    int chosen[3];
    const int index = FLookup->Lookup(target[0], target[1], target[2], chosen[0], chosen[1], chosen[2]);
    for (int c = 0; c < 3; ++c) {
        // Measured from the clamped target, so whatever the clamp cut off is not passed on.
        const int32_t e = target[c] - chosen[c];
        // The slot behind is final now: the pixel below and behind this one.
        FRows[c][size_t(FSlot)] = FPrevious[c] + 3 * e;
        // An error of 4 leaves 12 below behind, 20 below, 4 below ahead and 28 for the next pixel,
        // together 64 or 16 * 4. The old FBelow must be used here before the next line replaces
        // it.
        FPrevious[c] = FBelow[c] + 5 * e;
        FBelow[c] = e;
        FError[c] = 7 * e;
    }
    FSlot += FDirection;
    R = chosen[0];
    G = chosen[1];
    B = chosen[2];
    FColumn += FDirection;
    return index;
}

void TFloydSteinbergDitherer::Skip()
{
    // Shares already collected for the next row still move on by one slot, but the skipped pixel
    // adds none and the error carried along the row ends here.
    for (int c = 0; c < 3; ++c) {
        FRows[c][size_t(FSlot)] = FPrevious[c];
        FPrevious[c] = FBelow[c];
        FBelow[c] = 0;
        FError[c] = 0;
    }
    FSlot += FDirection;
    FColumn += FDirection;
}

void TFloydSteinbergDitherer::NextLine()
{
    for (int c = 0; c < 3; ++c) {
        // The slot below the row's last pixel is still pending and must be stored before FSlot
        // moves; the share in FBelow would fall outside the row and is dropped.
        FRows[c][size_t(FSlot)] = FPrevious[c];
        FError[c] = FPrevious[c] = FBelow[c] = 0;
    }
    TDitherEngine::NextLine();
    // One slot behind the first pixel: 0 for pixel 0 in slot 1, FWidth + 1 for the last pixel in
    // slot FWidth.
    FSlot = FDirection > 0 ? 0 : FWidth + 1;
}

// ---- kernel engines

TKernelDitherer::TKernelDitherer(int32_t Width, TColorLookup* Lookup, int Rows, int Margin, int Divisor,
                                 std::vector<Weight> Weights)
    : TDitherEngine(Width, Lookup), FMargin(Margin), FDivisor(Divisor), FWeights(std::move(Weights))
{
    // Rows and Margin must cover the largest row and offset among the weights, because Dither
    // writes there without a check.
    for (auto& rows : FRows)
        rows.assign(size_t(Rows), std::vector<int32_t>(size_t(Width) + 2 * size_t(Margin), 0));
}

int TKernelDitherer::Dither(int Red, int Green, int Blue, int& R, int& G, int& B)
{
    const int colour[3] = {Red, Green, Blue};
    const size_t slot = size_t(FColumn + FMargin);
    int target[3];
    for (int c = 0; c < 3; ++c)
        target[c] = Clamp(colour[c] + (FRows[c][0][slot] + FDivisor / 2) / FDivisor);
    int chosen[3];
    const int index = FLookup->Lookup(target[0], target[1], target[2], chosen[0], chosen[1], chosen[2]);
    for (int c = 0; c < 3; ++c) {
        const int32_t e = target[c] - chosen[c];
        if (e == 0)
            continue;
        // Multiplying by the direction mirrors the kernel on leftward rows, so a positive offset
        // still points to unvisited pixels.
        for (const Weight& w : FWeights)
            FRows[c][size_t(w.Row)][size_t(int32_t(slot) + w.Offset * FDirection)] += w.Amount * e;
    }
    R = chosen[0];
    G = chosen[1];
    B = chosen[2];
    FColumn += FDirection;
    return index;
}

void TKernelDitherer::NextLine()
{
    // The finished row is zeroed and then rotated to the end, where it serves as the farthest row
    // ahead. Without the clearing its old errors would come back a few lines later.
    for (auto& rows : FRows) {
        std::fill(rows[0].begin(), rows[0].end(), 0);
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    }
    TDitherEngine::NextLine();
}

// Each weight is row, offset, amount. The amounts add up to the divisor, here 42, so the whole
// error is handed on; a change to one needs a change to the other.
TStuckiDitherer::TStuckiDitherer(int32_t Width, TColorLookup* Lookup)
    : TKernelDitherer(Width, Lookup, 3, 2, 42,
                      {{0, 1, 8}, {0, 2, 4},
                       {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2},
                       {2, -2, 1}, {2, -1, 2}, {2, 0, 4}, {2, 1, 2}, {2, 2, 1}})
{
}

TSierraDitherer::TSierraDitherer(int32_t Width, TColorLookup* Lookup)
    : TKernelDitherer(Width, Lookup, 3, 2, 32,
                      {{0, 1, 5}, {0, 2, 3},
                       {1, -2, 2}, {1, -1, 4}, {1, 0, 5}, {1, 1, 4}, {1, 2, 2},
                       {2, -1, 2}, {2, 0, 3}, {2, 1, 2}})
{
}

TJaJuNiDitherer::TJaJuNiDitherer(int32_t Width, TColorLookup* Lookup)
    : TKernelDitherer(Width, Lookup, 3, 2, 48,
                      {{0, 1, 7}, {0, 2, 5},
                       {1, -2, 3}, {1, -1, 5}, {1, 0, 7}, {1, 1, 5}, {1, 2, 3},
                       {2, -2, 1}, {2, -1, 3}, {2, 0, 5}, {2, 1, 3}, {2, 2, 1}})
{
}

// Offsets up to 3 and a row index of 3 call for the wider margin and the fourth row. The next
// pixel gets nothing directly; the one after it gets 32 / 200.
TSteveArcheDitherer::TSteveArcheDitherer(int32_t Width, TColorLookup* Lookup)
    : TKernelDitherer(Width, Lookup, 4, 3, 200,
                      {{0, 2, 32},
                       {1, -3, 12}, {1, -1, 26}, {1, 1, 30}, {1, 3, 16},
                       {2, -2, 12}, {2, 0, 26}, {2, 2, 12},
                       {3, -3, 5}, {3, -1, 12}, {3, 1, 12}, {3, 3, 5}})
{
}

// No weight goes beyond the next row, so two rows are enough.
TBurkesDitherer::TBurkesDitherer(int32_t Width, TColorLookup* Lookup)
    : TKernelDitherer(Width, Lookup, 2, 2, 32,
                      {{0, 1, 8}, {0, 2, 4}, {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2}})
{
}

std::unique_ptr<TDitherEngine> MakeDitherEngine(int DitherMethod, int32_t Width, TColorLookup* Lookup)
{
    switch (DitherMethod) {
    case 0: return std::make_unique<TDitherEngine>(Width, Lookup);
    case 1: return std::make_unique<TFloydSteinbergDitherer>(Width, Lookup);
    case 2: return std::make_unique<TStuckiDitherer>(Width, Lookup);
    case 3: return std::make_unique<TSierraDitherer>(Width, Lookup);
    case 4: return std::make_unique<TJaJuNiDitherer>(Width, Lookup);
    case 5: return std::make_unique<TSteveArcheDitherer>(Width, Lookup);
    case 6: return std::make_unique<TBurkesDitherer>(Width, Lookup);
    default: return nullptr;
    }
}
