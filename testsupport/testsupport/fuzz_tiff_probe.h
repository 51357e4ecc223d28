// A header probe for the TIFF fuzz targets: JBIG, WebP and LERC are the TIFF
// compressions whose densest encoding has no useful bound, so the targets
// skip their large images, which are legal but would make every run slow.
// Every other claimed size goes on to the decoder, which must refuse what its
// bytes cannot fill.
#pragma once

#include "decodebounds/tiff_fill.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

namespace detail {

struct FuzzMemory {
    const uint8_t* Data;
    uint64_t Size;
    uint64_t At = 0;
};

inline tmsize_t FuzzRead(thandle_t H, void* Buffer, tmsize_t Count)
{
    auto* m = static_cast<FuzzMemory*>(H);
    const uint64_t n = std::min<uint64_t>(uint64_t(Count), m->Size - std::min(m->At, m->Size));
    if (n)
        std::memcpy(Buffer, m->Data + m->At, n);
    m->At += n;
    return tmsize_t(n);
}
inline tmsize_t FuzzWrite(thandle_t, void*, tmsize_t) { return 0; }
inline toff_t FuzzSeek(thandle_t H, toff_t Offset, int Whence)
{
    auto* m = static_cast<FuzzMemory*>(H);
    m->At = Whence == SEEK_SET ? Offset : Whence == SEEK_CUR ? m->At + Offset : m->Size + Offset;
    return m->At;
}
inline int FuzzClose(thandle_t) { return 0; }
inline toff_t FuzzSize(thandle_t H) { return static_cast<FuzzMemory*>(H)->Size; }
inline int FuzzQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

} // namespace detail

// Whether libtiff sees a first image of more than MaxPixels whose compression
// has no bound. An unknown byte-order mark is read as little-endian, as
// Pictarine's reader does.
inline bool UnboundedTiffLargerThan(const uint8_t* Data, size_t Size, uint64_t MaxPixels)
{
    std::vector<uint8_t> copy(Data, Data + Size);
    if (Size >= 2 && !(copy[0] == copy[1] && (copy[0] == 'I' || copy[0] == 'M')))
        copy[0] = copy[1] = 'I';
    detail::FuzzMemory m{copy.data(), Size};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, detail::FuzzQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, detail::FuzzQuiet, nullptr);
    TIFF* t = TIFFClientOpenExt("fuzz", "rm", &m, detail::FuzzRead, detail::FuzzWrite, detail::FuzzSeek,
                                detail::FuzzClose, detail::FuzzSize, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    if (!t)
        return false;
    uint32_t w = 0, h = 0;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(t);
    return uint64_t(w) * h > MaxPixels && decode_bounds::TiffStrileMost(compression, 1, 1, 1) == UINT64_MAX;
}

} // namespace testsupport
