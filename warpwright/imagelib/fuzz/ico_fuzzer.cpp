// Fuzz target of the ICO decoder; the first byte past the header picks the image.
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

// The size the chosen image's header claims, so that huge images are skipped.
bool ReasonableSize(const uint8_t* data, size_t size, int frame)
{
    const size_t entry = 6 + static_cast<size_t>(frame) * 16;
    if (size < entry + 16)
        return true;
    const size_t offset = static_cast<size_t>(ReadLe(data + entry + 12, 4));
    if (offset > size || size - offset < 12)
        return true;
    const long long w = static_cast<int32_t>(ReadLe(data + offset + 4, 4));
    const long long h = static_cast<int32_t>(ReadLe(data + offset + 8, 4));
    return llabs(w) * llabs(h) / 2 <= kMaxFuzzPixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int frame = size > 6 ? data[6] % 4 : 0;
    if (!ReasonableSize(data, size, frame))
        return 0;
    uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (size)
        memcpy(copy, data, size);
    CRasterImage image;
    image.SetFrame(frame);
    if (image.Decode(copy, static_cast<DWORD>(size), RASTER_FORMAT_ICO)) {
        unsigned sum = 0;
        for (long y = 0; y < static_cast<long>(image.GetHeight()); ++y)
            for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x)
                sum += image.GetPixelColor(x, y).rgbRed + image.AlphaGet(x, y);
        g_sink = sum;
        BYTE* out = nullptr;
        long outSize = 0;
        if (image.Encode(out, outSize, RASTER_FORMAT_ICO))
            free(out);
    }
    free(copy);
    return 0;
}
