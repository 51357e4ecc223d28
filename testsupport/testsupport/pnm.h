// PNM and PAM images as the oracle tools (ImageMagick, netpbm, djpeg) write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// 8-bit samples, rows from the top, no padding: 1 channel (grey), 3 (red,
// green, blue) or, from a PAM, up to 4 (the fourth is alpha).
struct Pnm {
    int32_t Width = 0, Height = 0, Channels = 0;
    std::vector<uint8_t> Px;
    uint8_t At(int32_t x, int32_t y, int c) const { return Px[(size_t(y) * Width + x) * Channels + c]; }
    uint8_t& At(int32_t x, int32_t y, int c) { return Px[(size_t(y) * Width + x) * Channels + c]; }
};

// A binary PGM (P5), PPM (P6) or PAM (P7) of maxval 255, comments allowed;
// throws std::runtime_error naming the file for anything else or a short file.
Pnm ReadPnm(const std::filesystem::path& path);

// A binary PGM (1 channel) or PPM (3 channels) of maxval 255.
std::vector<uint8_t> EncodePnm(const Pnm& image);

} // namespace testsupport
