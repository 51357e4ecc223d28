// Encoding to and decoding from byte vectors, for the codec tests.
#pragma once

#include <cstdlib>
#include <vector>

#include "imagelib/byte_stream.h"
#include "imagelib/raster_image.h"

namespace codecbytes {

using Bytes = std::vector<BYTE>;

// The file image writes as type; empty when the encoder refuses.
inline Bytes EncodeToBytes(CRasterImage& image, DWORD type)
{
    BYTE* buffer = nullptr;
    long size = 0;
    if (!image.Encode(buffer, size, type))
        return Bytes();
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// One file of several images (frames or pages); empty when the encoder refuses.
inline Bytes EncodeManyToBytes(std::vector<CRasterImage*> images, DWORD type)
{
    CMemoryStream stream;
    stream.Open();
    if (!images[0]->Encode(&stream, images.data(), static_cast<int>(images.size()), type))
        return Bytes();
    const long size = stream.Size();
    BYTE* buffer = stream.GetBuffer();
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// Decodes bytes as type. A null buffer is refused, so even an empty file gets
// a byte of room; the size says what counts.
inline bool DecodePadded(CRasterImage& image, Bytes bytes, DWORD type)
{
    bytes.push_back(0);
    return image.Decode(bytes.data(), static_cast<DWORD>(bytes.size() - 1), type);
}

} // namespace codecbytes
