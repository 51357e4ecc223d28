// Fuzz target of the BMP decoder (also the reader of packed DIBs).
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
    // A copy of exactly the input's size, so that any read past it is caught.
    uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (size)
        memcpy(copy, data, size);
    CRasterImage image;
    // Huge claimed sizes go to the decoder too: it must refuse those its bytes cannot fill.
    if (image.Decode(copy, static_cast<DWORD>(size), RASTER_FORMAT_BMP) &&
        static_cast<long long>(image.GetWidth()) * image.GetHeight() <= kMaxFuzzPixels) {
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
