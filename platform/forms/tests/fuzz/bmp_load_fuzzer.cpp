// Fuzz target: TBitmap's BMP reader on arbitrary bytes must raise or load,
// never read or write out of bounds.
#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream;
    stream.Write(data, static_cast<int64_t>(size));
    stream.SetPosition(0);
    TBitmap bmp;
    try {
        bmp.LoadFromStream(stream);
        if (!bmp.Empty()) {
            bmp.SetPixelFormat(pf24bit);
            TMemoryStream out;
            bmp.SaveToStream(out);
        }
    } catch (const Exception&) {
    }
    return 0;
}
