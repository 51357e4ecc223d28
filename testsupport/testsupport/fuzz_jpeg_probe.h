// A header probe for the JPEG fuzz targets: arithmetic coding is the one
// JPEG coding whose densest encoding has no useful bound, so the targets skip
// its large frames, which are legal but would make every run slow. Every
// other claimed size goes on to the decoder, which must refuse what its bytes
// cannot fill.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testsupport {

// Whether the bytes hold an arithmetic-coded JPEG frame of more than MaxPixels.
inline bool ArithmeticJpegLargerThan(const uint8_t* Data, size_t Size, uint64_t MaxPixels)
{
    for (size_t i = 2; i + 9 <= Size;) {
        if (Data[i] != 0xFF) {
            ++i;
            continue;
        }
        const uint8_t marker = Data[i + 1];
        if (marker == 0xDA)
            return false; // the first scan: no frame header seen
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const bool arithmetic = marker >= 0xC9;
            const uint64_t height = uint64_t(Data[i + 5]) << 8 | Data[i + 6];
            const uint64_t width = uint64_t(Data[i + 7]) << 8 | Data[i + 8];
            return arithmetic && width * height > MaxPixels;
        }
        i += 2 + (size_t(Data[i + 2]) << 8 | Data[i + 3]);
    }
    return false;
}

} // namespace testsupport
