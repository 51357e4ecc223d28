// Fuzz target of the ICO decoder; the first byte past the header picks the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "imagelib/raster_image.h"

namespace {

// Larger results are legal but make each run slow; only smaller ones are read and encoded again.
const long long kMaxFuzzPixels = 1 << 20;
volatile unsigned g_sink; // keeps the pixel reads from being optimised away

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int frame = size > 6 ? data[6] % 4 : 0;
    uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (size)
        memcpy(copy, data, size);
    CRasterImage image;
    image.SetFrame(frame);
    // Huge claimed sizes go to the decoder too: it must refuse those its bytes cannot fill.
    if (image.Decode(copy, static_cast<DWORD>(size), RASTER_FORMAT_ICO) &&
        static_cast<long long>(image.GetWidth()) * image.GetHeight() <= kMaxFuzzPixels) {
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
