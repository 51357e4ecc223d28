// The octree quantizer. Sums are 64-bit: one leaf can collect every pixel of
// a large picture.
#include "octree_quantizer.h"

#include <algorithm>

// Builds a palette of averaged colours from a stream of pixels. MakeQuantizedPalette feeds rows
// through AddRow to AddColor, which walks from the root to a leaf, adds the pixel to its sums and
// then calls Reduce until the leaf count fits FMaxColors. Nodes are owned by their parent's
// Children, while FReducibleNodes holds bare pointers to the inner nodes, so a node has to leave
// its list before it turns into a leaf. Palette then walks the finished tree through Collect.
struct TColorQuantizer::Node {
    bool IsLeaf = false;
    int64_t PixelCount = 0;
    int64_t RedSum = 0, GreenSum = 0, BlueSum = 0;
    std::unique_ptr<Node> Children[8];
};

TColorQuantizer::TColorQuantizer(int32_t MaxColors, int32_t ColorBits)
    : FMaxColors(std::max(MaxColors, 1)), FColorBits(std::clamp(ColorBits, 1, 8))
{
}

TColorQuantizer::~TColorQuantizer() = default;

void TColorQuantizer::AddColor(uint8_t Red, uint8_t Green, uint8_t Blue)
{
    std::unique_ptr<Node>* slot = &FTree;
    for (int level = 0;; ++level) {
        if (!*slot) {
            *slot = std::make_unique<Node>();
            if (level == FColorBits) {
                (*slot)->IsLeaf = true;
                ++FLeafCount;
            } else {
                FReducibleNodes[level].push_back(slot->get());
            }
        }
        Node* n = slot->get();
        // A folded node is a leaf above the bottom level, so later colours of its branch stop here
        // and join its average.
        if (n->IsLeaf) {
            ++n->PixelCount;
            n->RedSum += Red;
            n->GreenSum += Green;
            n->BlueSum += Blue;
            break;
        }
        // Level 0 takes the top bit. For (200, 100, 50) the bits are 1, 0, 0, child 4; at level 1
        // they are 1, 1, 0, child 6.
        const int shift = 7 - level;
        const int child = ((Red >> shift) & 1) << 2 | ((Green >> shift) & 1) << 1 | ((Blue >> shift) & 1);
        slot = &n->Children[child];
    }
    // Folding waits until the walk is over, because it destroys nodes. One pass may not lower the
    // count, hence the loop.
    while (FLeafCount > FMaxColors)
        Reduce();
}

void TColorQuantizer::AddRow(const uint8_t* BGR, int32_t Width)
{
    for (int32_t x = 0; x < Width; ++x, BGR += 3)
        AddColor(BGR[2], BGR[1], BGR[0]);
}

void TColorQuantizer::Reduce()
{
    // Taking the deepest filled level first means that all children of the chosen node are leaves,
    // so no list still points at a node that is reset below.
    int level = FColorBits - 1;
    while (level > 0 && FReducibleNodes[level].empty())
        --level;
    if (FReducibleNodes[level].empty())
        return; // nothing left to fold (a single leaf)
    Node* n = FReducibleNodes[level].back();
    FReducibleNodes[level].pop_back();
    int children = 0;
    for (auto& c : n->Children) {
        if (!c)
            continue;
        n->PixelCount += c->PixelCount;
        n->RedSum += c->RedSum;
        n->GreenSum += c->GreenSum;
        n->BlueSum += c->BlueSum;
        c.reset();
        ++children;
    }
    n->IsLeaf = true;
    // The children go and their parent becomes a leaf: four children lower the count by 3, a
    // single child by 0.
    FLeafCount -= children - 1;
}

void TColorQuantizer::Collect(const Node* N, TPaletteColors& Out) const
{
    if (!N)
        return;
    if (N->IsLeaf) {
        if (N->PixelCount == 0)
            Out.push_back(TRGBColor{});
        else
            Out.push_back(TRGBColor{uint8_t(N->RedSum / N->PixelCount), uint8_t(N->GreenSum / N->PixelCount),
                                    uint8_t(N->BlueSum / N->PixelCount)});
        return;
    }
    for (const auto& c : N->Children)
        Collect(c.get(), Out);
}

TPaletteColors TColorQuantizer::Palette() const
{
    TPaletteColors out;
    Collect(FTree.get(), out);
    return out;
}

TPaletteColors MakeQuantizedPalette(const std::function<const uint8_t*(int32_t Row)>& Reader, int32_t Width,
                                    int32_t Height, int32_t Colors, int32_t ColorBits,
                                    const TPaletteColors* SystemColors)
{
    const bool reserve = SystemColors != nullptr;
    const int32_t total = reserve ? 256 : std::clamp(Colors, 1, 256);
    const int32_t quantized = reserve ? 236 : total;
    TColorQuantizer q(quantized, ColorBits);
    for (int32_t y = 0; y < Height; ++y)
        q.AddRow(Reader(y), Width);
    TPaletteColors leaves = q.Palette();
    leaves.resize(size_t(quantized)); // entries beyond the leaves stay black
    if (!reserve)
        return leaves;
    TPaletteColors out(256);
    for (size_t i = 0; i < 10 && i < SystemColors->size(); ++i)
        out[i] = (*SystemColors)[i];
    // With 20 system colours, entries 10 to 19 go to 246..255; a shorter list leaves this end
    // black.
    for (size_t i = 0; i < 10 && SystemColors->size() >= 20; ++i)
        out[246 + i] = (*SystemColors)[SystemColors->size() - 10 + i];
    // 10 + 236 = 246, so the quantized block ends just before the upper system colours.
    std::copy(leaves.begin(), leaves.end(), out.begin() + 10);
    return out;
}
