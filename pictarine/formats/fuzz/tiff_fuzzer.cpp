// libFuzzer target for the TIFF reader: a load into a fitted target with
// progress reporting, which must end in a bitmap or an Exception. Images of
// more than 256K pixels are skipped to keep iterations fast (their size
// limits are tested by the unit tests).
#include "tiff_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <tiffio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Memory {
    const uint8_t* Data;
    uint64_t Size;
    uint64_t At = 0;
};

tmsize_t Read(thandle_t H, void* Buffer, tmsize_t Count)
{
    auto* m = static_cast<Memory*>(H);
    const uint64_t n = std::min<uint64_t>(uint64_t(Count), m->Size - std::min(m->At, m->Size));
    if (n)
        std::memcpy(Buffer, m->Data + m->At, n);
    m->At += n;
    return tmsize_t(n);
}
tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }
toff_t Seek(thandle_t H, toff_t Offset, int Whence)
{
    auto* m = static_cast<Memory*>(H);
    m->At = Whence == SEEK_SET ? Offset : Whence == SEEK_CUR ? m->At + Offset : m->Size + Offset;
    return m->At;
}
int Close(thandle_t) { return 0; }
toff_t Size(thandle_t H) { return static_cast<Memory*>(H)->Size; }
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Whether libtiff sees an image of at most MaxPixels (or no image at all).
bool SmallEnough(const uint8_t* Data, size_t Length)
{
    constexpr uint64_t MaxPixels = uint64_t(1) << 18;
    // The reader takes an unknown byte-order mark as little-endian; so here.
    std::vector<uint8_t> copy(Data, Data + Length);
    if (Length >= 2 && !(copy[0] == copy[1] && (copy[0] == 'I' || copy[0] == 'M')))
        copy[0] = copy[1] = 'I';
    Memory m{copy.data(), Length};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFF* t = TIFFClientOpenExt("fuzz", "rm", &m, Read, Write, Seek, Close, Size, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    if (!t)
        return true;
    uint32_t w = 0, h = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFClose(t);
    return uint64_t(w) * h <= MaxPixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (!SmallEnough(Data, Size))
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
