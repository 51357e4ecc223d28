// Byte-built GIF files for the tests: each block appended by name, the pixel
// data coded by the test's own plain LZW.
#pragma once

#include "lzw_test_codes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gif_test {

struct GifBytes {
    std::vector<uint8_t> B;

    GifBytes& Raw(std::initializer_list<uint8_t> bytes)
    {
        B.insert(B.end(), bytes);
        return *this;
    }
    GifBytes& Str(const std::string& s)
    {
        B.insert(B.end(), s.begin(), s.end());
        return *this;
    }
    GifBytes& U16(uint16_t v) { return Raw({uint8_t(v), uint8_t(v >> 8)}); }
    // Signature and screen descriptor; a global table of 2^(bits) grey-ish entries when bits > 0.
    GifBytes& Header(uint16_t w, uint16_t h, int bits = 2, const char* sig = "GIF89a", uint8_t background = 0,
                     uint8_t aspect = 0)
    {
        Str(sig).U16(w).U16(h);
        Raw({uint8_t(bits > 0 ? 0x80 | ((bits - 1) << 4) | (bits - 1) : 0), background, aspect});
        if (bits > 0)
            Table(1 << bits);
        return *this;
    }
    // Entry i is (i, 255 - i, i * 3).
    GifBytes& Table(int n)
    {
        for (int i = 0; i < n; ++i)
            Raw({uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
        return *this;
    }
    GifBytes& Gce(uint8_t packed, uint16_t delay, uint8_t transparent)
    {
        Raw({0x21, 0xF9, 4, packed}).U16(delay);
        return Raw({transparent, 0});
    }
    GifBytes& Comment(const std::string& text)
    {
        Raw({0x21, 0xFE, uint8_t(text.size())}).Str(text);
        return Raw({0});
    }
    GifBytes& Loop(const char* id11, uint16_t loops)
    {
        Raw({0x21, 0xFF, 11}).Str(std::string(id11, 11));
        Raw({3, 1}).U16(loops);
        return Raw({0});
    }
    // An image descriptor and its pixels (row order as stored); localBits > 0
    // adds a local table.
    GifBytes& Frame(uint16_t x, uint16_t y, uint16_t w, uint16_t h, const std::vector<uint8_t>& px, int minCode = 2,
                    int localBits = 0, bool interlaced = false)
    {
        Raw({0x2C}).U16(x).U16(y).U16(w).U16(h);
        Raw({uint8_t((localBits > 0 ? 0x80 | (localBits - 1) : 0) | (interlaced ? 0x40 : 0))});
        if (localBits > 0)
            Table(1 << localBits);
        const auto data = lzw_test::ReferenceLZW(px, minCode);
        B.insert(B.end(), data.begin(), data.end());
        return *this;
    }
    GifBytes& Trailer() { return Raw({0x3B}); }
};

} // namespace gif_test
