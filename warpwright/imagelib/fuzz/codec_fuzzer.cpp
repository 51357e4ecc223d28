// Fuzz target of one decoder, chosen at build time by FUZZ_FORMAT; the last
// byte of the input picks the frame of multi-image formats. What decodes is
// read in full and encoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "imagelib/raster_image.h"
#include "testsupport/fuzz_jpeg_probe.h"
#include "testsupport/fuzz_tiff_probe.h"

namespace {

volatile unsigned g_sink; // keeps the pixel reads from being optimised away

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Huge claimed sizes go on to the decoder, which must refuse what the
    // bytes cannot fill; only codings without a useful bound are skipped when
    // large, to keep iterations fast.
    if ((FUZZ_FORMAT == RASTER_FORMAT_JPEG && testsupport::ArithmeticJpegLargerThan(data, size, 1u << 22)) ||
        (FUZZ_FORMAT == RASTER_FORMAT_TIFF && testsupport::UnboundedTiffLargerThan(data, size, 1u << 22)))
        return 0;
    // A copy of exactly the input's size, so that any read past it is caught.
    uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (size)
        memcpy(copy, data, size);
    CRasterImage image;
    image.SetFrame(size > 0 ? data[size - 1] % 3 : 0);
    // Large results are legal but make each run slow; only smaller ones are read and encoded again.
    if (image.Decode(copy, static_cast<DWORD>(size), FUZZ_FORMAT) &&
        static_cast<unsigned long long>(image.GetWidth()) * image.GetHeight() <= (1u << 20)) {
        unsigned sum = 0;
        for (long y = 0; y < static_cast<long>(image.GetHeight()); ++y)
            for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x)
                sum += image.GetPixelColor(x, y).rgbRed + image.AlphaGet(x, y);
        g_sink = sum;
        BYTE* out = nullptr;
        long outSize = 0;
        if (image.Encode(out, outSize, FUZZ_FORMAT))
            free(out);
    }
    free(copy);
    return 0;
}
