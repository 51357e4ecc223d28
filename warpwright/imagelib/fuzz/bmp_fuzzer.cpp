// Fuzz target of the BMP decoder (also the reader of packed DIBs).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "raster_image.h"

namespace {

const long long kMaxFuzzPixels = 1 << 20;
volatile unsigned g_sink; // keeps the pixel reads from being optimised away

long long ReadLe(const uint8_t* p, int bytes)
{
    long long v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The size the header claims, so that huge images are skipped quickly.
bool ReasonableSize(const uint8_t* data, size_t size)
{
    size_t at = (size >= 2 && data[0] == 'B' && data[1] == 'M') ? 14 : 0;
    if (size < at + 12)
        return true; // too short to claim anything: the decoder refuses it
    if (ReadLe(data + at, 4) == 12)
        return ReadLe(data + at + 4, 2) * ReadLe(data + at + 6, 2) <= kMaxFuzzPixels;
    if (size < at + 12)
        return true;
    long long w = static_cast<int32_t>(ReadLe(data + at + 4, 4));
    long long h = static_cast<int32_t>(ReadLe(data + at + 8, 4));
    return llabs(w) * llabs(h) <= kMaxFuzzPixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!ReasonableSize(data, size))
        return 0;
    // A copy of exactly the input's size, so that any read past it is caught.
    uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (size)
        memcpy(copy, data, size);
    CRasterImage image;
    if (image.Decode(copy, static_cast<DWORD>(size), RASTER_FORMAT_BMP)) {
        // Touch every pixel of what claims to be valid.
        unsigned sum = 0;
        for (long y = 0; y < static_cast<long>(image.GetHeight()); ++y)
            for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x)
                sum += image.GetPixelColor(x, y).rgbRed;
        g_sink = sum;
        BYTE* out = nullptr;
        long outSize = 0;
        if (image.Encode(out, outSize, RASTER_FORMAT_BMP))
            free(out);
    }
    free(copy);
    return 0;
}
