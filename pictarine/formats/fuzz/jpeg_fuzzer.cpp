// libFuzzer target for the JPEG class: header read, then a decode with the
// settings picked from the input's length, into a fitted target with progress.
#include "formats/jpeg.h"

#include "forms/exceptions.h"
#include "forms/streams.h"
#include "testsupport/fuzz_jpeg_probe.h"

#include <cstddef>
#include <cstdint>

namespace {

// Keeps iterations fast: larger images decode at one eighth; huge claimed
// sizes go on to the decoder, which must refuse what the data cannot fill,
// except arithmetic-coded ones, whose densest coding has no useful bound.
constexpr int64_t kMaxFullPixels = int64_t(1) << 20;
constexpr uint64_t kMaxArithmeticPixels = uint64_t(1) << 24;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (testsupport::ArithmeticJpegLargerThan(Data, Size, kMaxArithmeticPixels))
        return 0;
    TMemoryStream stream;
    if (Size > 0)
        stream.WriteBuffer(Data, static_cast<int64_t>(Size));
    stream.SetPosition(0);
    try {
        TJpegPicture jpeg;
        jpeg.LoadFromStream(stream);
        const int64_t pixels = int64_t(jpeg.Width()) * jpeg.Height();
        if (pixels > kMaxFullPixels)
            jpeg.SetScale(TJPEGScale::jsEighth);
        const unsigned options = static_cast<unsigned>(Size % 8);
        jpeg.PixelFormat = options & 1 ? TJPEGPixelFormat::jf8Bit : TJPEGPixelFormat::jf24Bit;
        jpeg.ProgressiveDisplay = options & 2;
        jpeg.Grayscale = options & 4;
        TBitmap target;
        jpeg.TargetBitmap = &target;
        jpeg.MaxWidth = 64;
        jpeg.MaxHeight = 48;
        int reports = 0;
        jpeg.OnProgress = [&](TObject*, int32_t, const TRect&) { return ++reports < 50; };
        jpeg.DIBNeeded();
        jpeg.Width();
    } catch (const Exception&) {
        // A clear error is the expected outcome for a bad file.
    }
    return 0;
}
