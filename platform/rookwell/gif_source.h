// rookwell's reader of one input GIF: the first image of the file with its
// colour table and its coded data, kept as the file holds them so that the
// movie carries the data unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rookwell {

// Limits of one input. A file beyond kMaxInputBytes is refused before it is
// read; the movie frames are copied, never decoded, so no picture is ever
// allocated from a claimed size.
const uint64_t kMaxInputBytes = 64ull << 20;

struct GifSourceFrame {
    uint16_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    uint8_t tableBits = 0;          // the table holds 2^tableBits entries (1..8)
    std::vector<uint8_t> table;     // red, green, blue per entry
    bool transparent = false;
    uint8_t transparentIndex = 0;
    uint16_t delayCs = 0;           // the input's own delay, in hundredths
    uint8_t minCodeSize = 0;        // the LZW minimum code size byte
    std::vector<uint8_t> codedData; // the data sub-blocks, terminator included
};

// Reads the first image of a GIF87a or GIF89a file held in `bytes`. The
// image's own table is used, else the file's global one; the coded data must
// be well formed and fill the whole image. False with a message naming the
// fault otherwise.
bool ReadGifSource(const uint8_t* bytes, size_t size, GifSourceFrame& frame, std::string& error);

// The number of pixels the LZW code stream in `codedData` (sub-blocks,
// terminator included) decodes to, stopping once `enough` is reached; -1 when
// a code is out of place. Only lengths are tracked, so nothing is allocated
// from the stream's claims.
int64_t LzwPixelCount(const std::vector<uint8_t>& codedData, uint8_t minCodeSize, uint64_t enough);

} // namespace rookwell
