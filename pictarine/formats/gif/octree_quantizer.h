// The octree colour quantizer: pixels go down a tree by one bit of red,
// green and blue per level; while the tree holds more leaves than wanted,
// the deepest reducible node most recently added folds its children into
// itself. The leaves' average colours make the palette.
#pragma once

#include "gif/color_lookup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TColorQuantizer {
public:
    // MaxColors leaves at most, ColorBits levels (1 to 8).
    TColorQuantizer(int32_t MaxColors, int32_t ColorBits);
    ~TColorQuantizer();
    TColorQuantizer(const TColorQuantizer&) = delete;
    TColorQuantizer& operator=(const TColorQuantizer&) = delete;

    // One row of pixels in blue, green, red byte order.
    void AddRow(const uint8_t* BGR, int32_t Width);
    void AddColor(uint8_t Red, uint8_t Green, uint8_t Blue);
    int32_t LeafCount() const { return FLeafCount; }
    // The leaves' averages in depth-first order, children 0 to 7.
    TPaletteColors Palette() const;

private:
    struct Node;
    void Reduce();
    void Collect(const Node* N, TPaletteColors& Out) const;

    std::unique_ptr<Node> FTree;
    int32_t FLeafCount = 0;
    std::vector<Node*> FReducibleNodes[8]; // one list per level, the last pushed at the back
    int32_t FMaxColors;
    int32_t FColorBits;
};

// A palette of Colors entries quantized from the rows the reader gives
// (Height rows of Width pixels, blue, green, red). With ReserveSystemColors
// the palette has 256 entries: the 20 system colours at 0..9 and 246..255
// and 236 quantized entries between. Entries beyond the leaves are black.
TPaletteColors MakeQuantizedPalette(const std::function<const uint8_t*(int32_t Row)>& Reader, int32_t Width,
                                    int32_t Height, int32_t Colors, int32_t ColorBits,
                                    const TPaletteColors* SystemColors);
