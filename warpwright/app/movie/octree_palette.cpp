// The octree quantiser and the nearest palette colour.
#include "octree_palette.h"

#include <algorithm>
#include <cstring>

// Builds a palette of limited size from the colours it is fed. AddColour walks from the root by
// one bit of each channel per level and adds the colour to the sums of the leaf it reaches;
// NewNode supplies missing nodes and lists the inner ones by level. Once leafCount passes
// maxColours, ReduceOne uses those lists to fold children into their parent. AddImage feeds in the
// pixels of a bitmap, and GetPalette divides the sums into mean colours, so it comes after the
// adding. NearestColour stands apart and searches any palette given to it.
struct COctreePalette::Node {
    bool leaf = false;
    uint32_t pixelCount = 0;
    // 64-bit sums: a 32-bit one would overflow on 8.4 million pixels of 255.
    uint64_t redSum = 0, greenSum = 0, blueSum = 0;
    std::unique_ptr<Node> children[8];
    Node* nextReducible = nullptr; // the next node of this level's list, borrowed
};

// The lower bound of 1 bit keeps the root an inner node at the start, and that of 1 colour lets
// merging end at the root.
COctreePalette::COctreePalette(int colourLimit, int bitsPerChannel)
    : maxColours(std::clamp(colourLimit, 1, kMaxColours)), colourBits(std::clamp(bitsPerChannel, 1, kMaxColourBits))
{
    root.reset(NewNode(0));
}

// Defined here because unique_ptr can delete a Node only where the type is complete.
COctreePalette::~COctreePalette() = default;

COctreePalette::Node* COctreePalette::NewNode(int level)
{
    Node* node = new Node;
    if (level == colourBits) {
        node->leaf = true;
        ++leafCount;
    } else {
        // Pushed at the head, so the newest node of a level is merged first. Leaves are on no
        // list.
        node->nextReducible = reducible[level];
        reducible[level] = node;
    }
    return node;
}

void COctreePalette::AddColour(BYTE red, BYTE green, BYTE blue)
{
    Node* node = root.get();
    // The walk stops at the first leaf: below a merged node there is nothing.
    for (int level = 0; !node->leaf; ++level) {
        // Level 0 reads bit 7. For (200, 100, 50) the top bits 1, 0, 0 give child 4, and the next
        // ones 1, 1, 0 give child 6.
        const int bit = 7 - level;
        const int index = ((red >> bit) & 1) << 2 | ((green >> bit) & 1) << 1 | ((blue >> bit) & 1);
        if (!node->children[index])
            node->children[index].reset(NewNode(level + 1));
        node = node->children[index].get();
    }
    ++node->pixelCount;
    node->redSum += red;
    node->greenSum += green;
    node->blueSum += blue;
    // One call may not be enough: merging a node with a single child leaves the count as it was.
    while (leafCount > maxColours)
        ReduceOne();
}

void COctreePalette::ReduceOne()
{
    // The deepest level with a node still to merge; its children are all leaves.
    int level = colourBits - 1;
    while (level > 0 && !reducible[level])
        --level;
    Node* node = reducible[level];
    if (!node)
        return;
    // Unlinked before it becomes a leaf, so that it cannot be merged a second time.
    reducible[level] = node->nextReducible;
    node->nextReducible = nullptr;
    int children = 0;
    for (std::unique_ptr<Node>& child : node->children) {
        if (!child)
            continue;
        node->pixelCount += child->pixelCount;
        node->redSum += child->redSum;
        node->greenSum += child->greenSum;
        node->blueSum += child->blueSum;
        // No list points to a leaf, so freeing the child leaves no dangling pointer.
        child.reset();
        ++children;
    }
    node->leaf = true;
    // Three children become one leaf, a change of -2; an only child changes nothing.
    leafCount += 1 - children;
}

bool COctreePalette::AddImage(const void* packedDib, size_t sizeBytes)
{
    BITMAPINFOHEADER header;
    if (!packedDib || sizeBytes < sizeof header)
        return false;
    // Copied because the block need not be aligned for the structure.
    std::memcpy(&header, packedDib, sizeof header);
    const BYTE* block = static_cast<const BYTE*>(packedDib);
    const int bpp = header.biBitCount;
    if (header.biSize < sizeof header || header.biSize > sizeBytes || header.biCompression != 0 ||
        header.biWidth <= 0 || header.biHeight == 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24))
        return false;
    const uint64_t width = static_cast<uint64_t>(header.biWidth);
    // Widened before the sign change, as the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const uint64_t height = static_cast<uint64_t>(header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight);
    const uint64_t colours = bpp == 24 ? 0 : header.biClrUsed ? header.biClrUsed : 1u << bpp;
    if (colours > 256u)
        return false;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12.
    const uint64_t stride = (width * bpp + 31) / 32 * 4;
    const uint64_t bitsAt = header.biSize + colours * 4;
    if (bitsAt + stride * height > sizeBytes)
        return false;
    const RGBQUAD* palette = reinterpret_cast<const RGBQUAD*>(block + header.biSize);
    for (uint64_t y = 0; y < height; ++y) {
        const BYTE* row = block + bitsAt + y * stride;
        for (uint64_t x = 0; x < width; ++x) {
            if (bpp == 24) {
                AddColour(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                continue;
            }
            const uint64_t bit = x * bpp;
            // The leftmost pixel is in the highest bits: at 4 bits pixel 0 shifts by 4 and pixel 1
            // by 0.
            const int index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
            // An index beyond the table is black, as a display shows it.
            RGBQUAD c{};
            if (static_cast<uint64_t>(index) < colours)
                std::memcpy(&c, palette + index, sizeof c);
            AddColour(c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
    }
    return true;
}

void COctreePalette::GetPalette(RGBQUAD* palette) const
{
    // Depth first, children in index order.
    struct Walk {
        static void Visit(const Node* node, RGBQUAD* palette, int& at)
        {
            if (node->leaf) {
                if (at < kMaxColours && node->pixelCount > 0) {
                    palette[at].rgbBlue = static_cast<BYTE>(node->blueSum / node->pixelCount);
                    palette[at].rgbGreen = static_cast<BYTE>(node->greenSum / node->pixelCount);
                    palette[at].rgbRed = static_cast<BYTE>(node->redSum / node->pixelCount);
                    palette[at].rgbReserved = 0;
                    ++at;
                }
                return;
            }
            for (const std::unique_ptr<Node>& child : node->children)
                if (child)
                    Visit(child.get(), palette, at);
        }
    };
    int at = 0;
    Walk::Visit(root.get(), palette, at);
}

int NearestColour(BYTE red, BYTE green, BYTE blue, const RGBQUAD* palette, int count)
{
    int best = 0;
    long bound = 200000; // above the largest distance, 3 x 255^2 = 195075
    for (int i = 0; i < count; ++i) {
        const long dr = long(red) - palette[i].rgbRed;
        const long dg = long(green) - palette[i].rgbGreen;
        const long db = long(blue) - palette[i].rgbBlue;
        const long d = dr * dr + dg * dg + db * db;
        // Strictly less, so the first of equal distances stays.
        if (d < bound) {
            bound = d;
            best = i;
        }
    }
    return best;
}
