// Small GIF files built byte by byte for rookwell's tests and its fuzz corpus.
#pragma once

#include <cstdint>
#include <vector>

namespace rookwelltest {

// LZW data of literal codes only, at the code sizes the decoder expects: a
// clear code first and whenever the table fills, the end code last. Returned
// as data sub-blocks with their terminator.
inline std::vector<uint8_t> LiteralLzw(const std::vector<uint8_t>& indices, uint8_t minCodeSize)
{
    const int clear = 1 << minCodeSize;
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    int count = 0;
    int size = minCodeSize + 1;
    auto put = [&](int code) {
        bits |= static_cast<uint32_t>(code) << count;
        count += size;
        while (count >= 8) {
            packed.push_back(static_cast<uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int next = clear + 2;
    bool first = true;
    put(clear);
    for (uint8_t index : indices) {
        put(index);
        if (!first) {
            // The decoder adds an entry for every code after the first.
            if (next < 4096)
                ++next;
            if (next == (1 << size) && size < 12)
                ++size;
            if (next == 4096) {
                put(clear);
                size = minCodeSize + 1;
                next = clear + 2;
                first = true;
                continue;
            }
        }
        first = false;
    }
    put(clear + 1);
    if (count > 0)
        packed.push_back(static_cast<uint8_t>(bits & 0xFF));
    std::vector<uint8_t> blocks;
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - at);
        blocks.push_back(static_cast<uint8_t>(n));
        blocks.insert(blocks.end(), packed.begin() + at, packed.begin() + at + n);
    }
    blocks.push_back(0);
    return blocks;
}

// The parts of a one-image GIF that the tests vary.
struct GifParts {
    uint16_t width = 2, height = 2;
    bool globalTable = true;
    bool localTable = false;
    uint8_t tableBits = 2;        // 4 entries
    bool graphicControl = true;
    bool transparent = false;
    uint8_t transparentIndex = 0;
    uint16_t delayCs = 7;
    bool interlaced = false;
    uint8_t minCodeSize = 2;
    std::vector<uint8_t> indices{0, 1, 2, 3};
};

inline void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Table entry i is (i * 10, i * 20, 255 - i), and a local table differs from
// a global one in its blue.
inline void PutTable(std::vector<uint8_t>& out, uint8_t bits, bool local)
{
    for (int i = 0; i < (1 << bits); ++i) {
        out.push_back(static_cast<uint8_t>(i * 10));
        out.push_back(static_cast<uint8_t>(i * 20));
        out.push_back(static_cast<uint8_t>(local ? i : 255 - i));
    }
}

inline std::vector<uint8_t> MakeGif(const GifParts& p)
{
    std::vector<uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, p.width);
    Put16(out, p.height);
    out.push_back(p.globalTable ? static_cast<uint8_t>(0x80 | (p.tableBits - 1)) : 0);
    out.push_back(0); // background
    out.push_back(0); // aspect
    if (p.globalTable)
        PutTable(out, p.tableBits, false);
    if (p.graphicControl) {
        out.insert(out.end(), {0x21, 0xF9, 0x04, static_cast<uint8_t>(p.transparent ? 1 : 0)});
        Put16(out, p.delayCs);
        out.push_back(p.transparentIndex);
        out.push_back(0);
    }
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, p.width);
    Put16(out, p.height);
    out.push_back(static_cast<uint8_t>((p.localTable ? 0x80 | (p.tableBits - 1) : 0) | (p.interlaced ? 0x40 : 0)));
    if (p.localTable)
        PutTable(out, p.tableBits, true);
    out.push_back(p.minCodeSize);
    const std::vector<uint8_t> data = LiteralLzw(p.indices, p.minCodeSize);
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(0x3B);
    return out;
}

} // namespace rookwelltest
