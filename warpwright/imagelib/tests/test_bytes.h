// Builders of small BMP and ICO files, byte by byte, for the codec tests.
#pragma once

#include <vector>

#include "imagelib/raster_image.h"

namespace testbytes {

using Bytes = std::vector<BYTE>;

inline void Put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}

inline void Put32(Bytes& b, unsigned long v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A 40-byte BITMAPINFOHEADER.
inline Bytes InfoHeader(long width, long height, unsigned bits, unsigned compression, unsigned colours = 0)
{
    Bytes b;
    Put32(b, 40);
    Put32(b, static_cast<unsigned long>(width));
    Put32(b, static_cast<unsigned long>(height));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, compression);
    Put32(b, 0);    // image size: may be 0 when uncompressed
    Put32(b, 3780); // 96 DPI
    Put32(b, 3780);
    Put32(b, colours);
    Put32(b, 0);
    return b;
}

// "BM", sizes, then the given header, palette and pixels with bfOffBits at the pixels.
inline Bytes WithFileHeader(const Bytes& headerAndPalette, const Bytes& pixels)
{
    Bytes b = {'B', 'M'};
    Put32(b, 14 + headerAndPalette.size() + pixels.size());
    Put32(b, 0);
    Put32(b, 14 + headerAndPalette.size());
    b.insert(b.end(), headerAndPalette.begin(), headerAndPalette.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

inline Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A grey palette of n entries: index i is grey i.
inline Bytes GreyPalette(unsigned n)
{
    Bytes b;
    for (unsigned i = 0; i < n; ++i) {
        b.push_back(static_cast<BYTE>(i));
        b.push_back(static_cast<BYTE>(i));
        b.push_back(static_cast<BYTE>(i));
        b.push_back(0);
    }
    return b;
}

inline bool DecodeBytes(CRasterImage& image, const Bytes& data, DWORD type = RASTER_FORMAT_BMP)
{
    static BYTE none = 0; // an empty file is still a buffer, not a null pointer
    BYTE* bytes = data.empty() ? &none : const_cast<BYTE*>(data.data());
    return image.Decode(bytes, static_cast<DWORD>(data.size()), type);
}

} // namespace testbytes
