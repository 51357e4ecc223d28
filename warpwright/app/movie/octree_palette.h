// Octree colour quantiser: the colours of an image sorted into a tree by
// their bits from the most significant down, with the deepest branches
// merged while there are more leaves than colours allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "win_types.h"

class COctreePalette {
public:
    // At most 256 colours and 8 colour bits; larger values are taken as these.
    static constexpr int kMaxColours = 256;
    static constexpr int kMaxColourBits = 8;

    COctreePalette(int colourLimit, int bitsPerChannel);
    ~COctreePalette();
    COctreePalette(const COctreePalette&) = delete;
    COctreePalette& operator=(const COctreePalette&) = delete;

    // Adds every pixel of a packed DIB (header, palette, bottom-up rows padded
    // to 4 bytes) of `sizeBytes`: its colour for 24 bits, its palette colour
    // for 1, 4 and 8 bits. False for other depths, compressed DIBs or a block
    // too small for what its header describes.
    bool AddImage(const void* packedDib, size_t sizeBytes);
    void AddColour(BYTE red, BYTE green, BYTE blue);

    // Fills palette[0 .. GetColourCount() - 1], leaves depth first and
    // children in index order, each the mean of its pixels as (blue, green,
    // red, 0). The buffer holds 256 entries.
    void GetPalette(RGBQUAD* palette) const;
    int GetColourCount() const { return leafCount; }

private:
    struct Node;
    Node* NewNode(int level);
    void ReduceOne();

    std::unique_ptr<Node> root;   // owns the whole tree
    int leafCount = 0;
    Node* reducible[kMaxColourBits + 1] = {}; // per level, borrowed from the tree
    int maxColours;
    int colourBits;
};

// The index of the palette entry nearest to (red, green, blue) by squared
// distance: the first of equally near ones; 0 when count is below 1.
int NearestColour(BYTE red, BYTE green, BYTE blue, const RGBQUAD* palette, int count);
