// Test-side LZW helpers written from the format's rules, independent of the
// module: a code packer that widens codes as a decoder's table grows, and a
// plain dictionary LZW encoder that gives the bytes any encoder following
// the same rules (clear first, clear when the next code would be 4095) must
// produce.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lzw_test {

// Packs codes LSB first, each as wide as a decoder expects at that point.
class CodePacker {
public:
    explicit CodePacker(int MinCodeSize) : m_min(MinCodeSize) { Reset(); }

    void Reset()
    {
        m_width = m_min + 1;
        m_next = (1 << m_min) + 2;
        m_first = true;
    }
    // Puts a code at the current width; Define tells whether the decoder adds
    // an entry for it (every code but a clear, the end code and the first
    // code after a clear).
    void Put(int Code)
    {
        PutBits(Code, m_width);
        const int clear = 1 << m_min;
        if (Code == clear) {
            Reset();
            return;
        }
        if (Code == clear + 1)
            return;
        if (m_first) {
            m_first = false;
            return;
        }
        if (m_next < 4096) {
            ++m_next;
            if (m_next >= (1 << m_width) && m_width < 12)
                ++m_width;
        }
    }
    void PutBits(uint32_t Value, int Width)
    {
        m_bits |= uint64_t(Value) << m_count;
        m_count += Width;
        while (m_count >= 8) {
            m_bytes.push_back(uint8_t(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> b = m_bytes;
        if (m_count > 0)
            b.push_back(uint8_t(m_bits));
        return b;
    }
    int Width() const { return m_width; }

private:
    int m_min;
    int m_width = 0;
    int m_next = 0;
    bool m_first = true;
    uint64_t m_bits = 0;
    int m_count = 0;
    std::vector<uint8_t> m_bytes;
};

// The code size byte, the data in sub-blocks of BlockSize, the terminator.
inline std::vector<uint8_t> FrameData(int MinCodeSize, const std::vector<uint8_t>& Packed, size_t BlockSize = 255,
                                      bool Terminator = true)
{
    std::vector<uint8_t> out{uint8_t(MinCodeSize)};
    for (size_t at = 0; at < Packed.size(); at += BlockSize) {
        const size_t n = std::min(BlockSize, Packed.size() - at);
        out.push_back(uint8_t(n));
        out.insert(out.end(), Packed.begin() + long(at), Packed.begin() + long(at + n));
    }
    if (Terminator)
        out.push_back(0);
    return out;
}

// Plain LZW by the rules: clear code first; a new string gets the next code
// unless that would be 4095, in which case the table is cleared; the code
// width grows when the next code no longer fits. Returns the frame data
// (code size byte, 255-byte sub-blocks, terminator) and the largest code sent.
inline std::vector<uint8_t> ReferenceLZW(const std::vector<uint8_t>& Pixels, int MinCodeSize, int* LargestCode = nullptr,
                                         int* WidestCode = nullptr)
{
    const int clear = 1 << MinCodeSize;
    std::unordered_map<uint32_t, int> table; // (prefix << 8 | pixel) -> code
    int next = clear + 2, width = MinCodeSize + 1, largest = 0, widest = 0;
    uint64_t bits = 0;
    int count = 0;
    std::vector<uint8_t> bytes;
    auto out = [&](int code) {
        largest = std::max(largest, code);
        widest = std::max(widest, width);
        bits |= uint64_t(code) << count;
        count += width;
        while (count >= 8) {
            bytes.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
        if (next > (1 << width) - 1 && width < 12)
            ++width;
    };
    auto doClear = [&] {
        out(clear);
        table.clear();
        next = clear + 2;
        width = MinCodeSize + 1;
    };
    doClear();
    if (!Pixels.empty()) {
        int prefix = Pixels[0];
        for (size_t i = 1; i < Pixels.size(); ++i) {
            const int c = Pixels[i];
            const uint32_t key = uint32_t(prefix) << 8 | uint32_t(c);
            auto it = table.find(key);
            if (it != table.end()) {
                prefix = it->second;
                continue;
            }
            out(prefix);
            prefix = c;
            if (next >= 4095)
                doClear();
            else
                table[key] = next++;
        }
        out(prefix);
    }
    out(clear + 1);
    if (count > 0)
        bytes.push_back(uint8_t(bits));
    if (LargestCode)
        *LargestCode = largest;
    if (WidestCode)
        *WidestCode = widest;
    return FrameData(MinCodeSize, bytes);
}

} // namespace lzw_test
