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
        // Converting and writing back also walks every row; big images only slow the run.
        if (!bmp.Empty() && int64_t(bmp.Width()) * bmp.Height() <= (int64_t(1) << 20)) {
            bmp.SetPixelFormat(pf24bit);
            TMemoryStream out;
            bmp.SaveToStream(out);
        }
    } catch (const Exception&) {
    }
    return 0;
}
