// Whether the strips or tiles of a TIFF directory can fill their picture: the
// bytes each one holds in the file, at its compression's densest encoding,
// against what it decodes to. Checked before the picture is allocated.
#pragma once

#include "decodebounds/densest.h"

#include <tiffio.h>

#include <cstdint>

namespace decode_bounds {

// The most Bytes of one strip or tile can decode to under Compression, or
// UINT64_MAX when the compression has no useful bound. LineBytes is a stored
// row, PixelBytes a decoded pixel.
inline uint64_t TiffStrileMost(uint16_t Compression, uint64_t Bytes, uint64_t LineBytes, uint64_t PixelBytes)
{
    const uint64_t p = Packed(Bytes);
    switch (Compression) {
    case COMPRESSION_NONE: return p;
    case COMPRESSION_LZW: return LZW(p, 9);
    case COMPRESSION_PACKBITS: return PackBits(p);
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return Deflate(p);
    case COMPRESSION_PIXARLOG: return Deflate(p) * 2; // 16-bit values, decoded up to 32-bit floats
    case COMPRESSION_OJPEG:
    case COMPRESSION_JPEG: return Times(p * 8 * 64, PixelBytes); // a bit per 8 x 8 block at least
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return Times(p * 8, LineBytes); // a row in one bit (a 2-D "same as above")
    case COMPRESSION_NEXT: return Times(p, LineBytes);     // a row in one byte
    case COMPRESSION_THUNDERSCAN: return p * 32;          // 63 four-bit pixels in a byte
    case COMPRESSION_SGILOG:
    case COMPRESSION_SGILOG24: return p * 256;            // runs of 129 per byte plane, floats out
    case COMPRESSION_LZMA: return p * (uint64_t(1) << 14);
    case COMPRESSION_ZSTD: return p * (uint64_t(1) << 15); // a block of 128 KB as one byte repeated
    default: return UINT64_MAX; // JBIG, WebP, LERC: a plain area costs next to nothing
    }
}

// Whether every strip or tile of the current directory can be filled from
// the bytes the file holds for it (file offsets within FileSize).
inline bool TiffCanFill(TIFF* T, uint64_t FileSize)
{
    uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG;
    uint32_t height = 0, rowsPerStrip = 0;
    TIFFGetFieldDefaulted(T, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(T, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(T, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(T, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(T, TIFFTAG_IMAGELENGTH, &height);
    if (TiffStrileMost(compression, 1, 1, 1) == UINT64_MAX)
        return true;
    const uint64_t lineBytes = static_cast<uint64_t>(TIFFScanlineSize64(T));
    const bool separate = planar == PLANARCONFIG_SEPARATE && samples > 1;
    const uint64_t pixelBytes = std::max<uint64_t>((uint64_t(bits) * (separate ? 1 : samples) + 7) / 8, 1);
    const bool tiled = TIFFIsTiled(T) != 0;
    const uint32_t count = tiled ? TIFFNumberOfTiles(T) : TIFFNumberOfStrips(T);
    const uint32_t perPlane = separate && !tiled ? std::max<uint32_t>(count / samples, 1) : count;
    TIFFGetFieldDefaulted(T, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::max<uint32_t>(std::min(rowsPerStrip, height), 1);
    const uint64_t tileBytes = tiled ? static_cast<uint64_t>(TIFFTileSize64(T)) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t decoded = tileBytes;
        if (!tiled) {
            const uint64_t top = uint64_t(i % perPlane) * rowsPerStrip;
            const uint32_t rows = top >= height ? 0 : static_cast<uint32_t>(std::min<uint64_t>(rowsPerStrip, height - top));
            decoded = static_cast<uint64_t>(TIFFVStripSize64(T, rows));
        }
        int err = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(T, i, &err);
        const uint64_t stored = TIFFGetStrileByteCountWithErr(T, i, &err);
        if (err)
            return false;
        // Old-style JPEG may keep its data anywhere in the file.
        const uint64_t held = compression == COMPRESSION_OJPEG ? FileSize
                              : offset >= FileSize         ? 0
                                                           : std::min(stored, FileSize - offset);
        if (TiffStrileMost(compression, held, lineBytes, pixelBytes) < decoded)
            return false;
    }
    return true;
}

} // namespace decode_bounds
