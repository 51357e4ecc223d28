// libFuzzer target for the TIFF reader: a load into a fitted target with
// progress reporting, which must end in a bitmap or an Exception. Huge
// claimed sizes reach the reader, which must refuse what the strips cannot
// fill; only images of more than 256K pixels in a compression without a
// useful bound are skipped, to keep iterations fast.
#include "formats/tiff_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include "testsupport/fuzz_tiff_probe.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (testsupport::UnboundedTiffLargerThan(Data, Size, uint64_t(1) << 18))
        return 0;
    TMemoryStream stream;
    if (Size > 0)
        stream.WriteBuffer(Data, static_cast<int64_t>(Size));
    stream.SetPosition(0);
    try {
        TTIFFGraphic reader;
        TBitmap target;
        int32_t width = 0, height = 0;
        reader.TargetBitmap = &target;
        reader.MaxWidth = 40;
        reader.MaxHeight = 30;
        reader.SourceWidth = &width;
        reader.SourceHeight = &height;
        reader.ActualSize = Size % 5 == 0;
        reader.OnProgress = [](TObject*, int32_t Percent, const TRect&) { return Percent < 90; };
        reader.LoadFromStream(stream);
    } catch (const Exception&) {
        // Bad files are reported with a text.
    }
    return 0;
}
