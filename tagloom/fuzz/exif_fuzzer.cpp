// Feeds arbitrary bytes to the EXIF reader as a JPEG file.
#include "tagloom/exif_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader keeps at most one 64 KB segment; larger inputs add nothing.
    if (size > 70000)
        return 0;
    tagloom::MemorySource source(data, size);
    tagloom::BuiltinStrings strings;
    tagloom::ExifData exif;
    const int status = tagloom::ReadExif(source, strings, exif);
    // The bound the client reads up to never exceeds the arrays it gets.
    if (exif.makerCount < 0 || static_cast<size_t>(exif.makerCount) > exif.makerNames.size())
        __builtin_trap();
    (void)status;
    return 0;
}
