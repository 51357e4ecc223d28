// libFuzzer target for one image reader (READER_HEADER, READER_CLASS): a load
// from the input bytes, into a fitted target when the reader has one, with a
// progress callback that stops after a while. Claimed sizes are not skipped:
// the reader must refuse what its bytes cannot fill.
#include READER_HEADER
#include "formats/pcd_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

// A Photo CD pack's base resolution comes from the last byte (3: none).
template <class Reader> void SetResolution(Reader& R, const uint8_t* Data, size_t Size)
{
    if constexpr (std::is_same_v<Reader, TPCDGraphic>) {
        if (Size > 0)
            R.Resolution = Data[Size - 1] % 4;
    }
}

template <class Reader> void SetTarget(Reader& R, TBitmap& Target, size_t Size)
{
    if constexpr (std::is_base_of_v<TTargetFields, Reader>) {
        if (Size % 2) {
            R.TargetBitmap = &Target;
            R.MaxWidth = 64;
            R.MaxHeight = 48;
            R.ActualSize = Size % 4 == 3;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TMemoryStream stream;
    if (Size > 0)
        stream.WriteBuffer(Data, static_cast<int64_t>(Size));
    stream.SetPosition(0);
    try {
        READER_CLASS reader;
        TBitmap target;
        SetTarget(reader, target, Size);
        SetResolution(reader, Data, Size);
        int reports = 0;
        reader.OnProgress = [&](TObject*, int32_t, const TRect&) { return ++reports < 80; };
        reader.LoadFromStream(stream);
    } catch (const Exception&) {
        // A clear error is the expected outcome for a bad file.
    }
    return 0;
}
