// The densest encodings of the compressions that the image readers of
// Pictarine and Warpwright meet: the most a number of packed bytes can give.
// A reader compares the picture its header claims with these before it
// allocates the picture, so that a small file can never make it allocate what
// the file could not fill.
#pragma once

#include <algorithm>
#include <cstdint>

namespace decode_bounds {

// No file comes near this many bytes; keeps the products below in 64 bits.
constexpr uint64_t kMaxPacked = uint64_t(1) << 48;

inline uint64_t Packed(uint64_t Bytes) { return std::min(Bytes, kMaxPacked); }

// A * B, or UINT64_MAX (no bound) when that does not fit.
inline uint64_t Times(uint64_t A, uint64_t B) { return B != 0 && A > UINT64_MAX / B ? UINT64_MAX : A * B; }

// LZW (TIFF, GIF): Bytes hold at most 8 * Bytes / MinCodeBits codes; the
// k-th code after a clear is at most k bytes long (one more than the longest
// string before it), and no string is longer than the 4096-entry table.
inline uint64_t LZW(uint64_t Bytes, unsigned MinCodeBits)
{
    if (MinCodeBits == 0)
        return 0;
    const uint64_t codes = Packed(Bytes) * 8 / MinCodeBits;
    // From 8191 codes on, the table's limit is the smaller bound.
    return codes < 8191 ? codes * (codes + 1) / 2 : codes * 4096;
}

// PackBits (TIFF, Photoshop): a run of 128 bytes in 2.
inline uint64_t PackBits(uint64_t Bytes) { return Packed(Bytes) * 64; }

// PCX: a run of 63 bytes in 2.
inline uint64_t PcxRuns(uint64_t Bytes) { return (Packed(Bytes) * 63 + 1) / 2; }

// Targa: a run of 128 pixels of PixelBytes in a header byte and one pixel.
inline uint64_t TargaRuns(uint64_t Bytes, uint64_t PixelBytes)
{
    return (Packed(Bytes) * 128 * PixelBytes + PixelBytes) / (1 + PixelBytes);
}

// BMP run-length (RLE8, RLE4): a run of 255 pixels in 2 bytes.
inline uint64_t BmpRuns(uint64_t Bytes) { return Packed(Bytes) / 2 * 255; }

// Deflate (TIFF, PNG): a match of 258 bytes in two one-bit codes.
inline uint64_t Deflate(uint64_t Bytes) { return Packed(Bytes) * 1032; }

// JPEG: every 8 x 8 block of the full-resolution component is coded, in a
// sequential scan or the first DC scan of a progressive file, with at least
// one bit of Huffman code; the arithmetic coder's most probable symbol costs
// at least 1/32768 bit (its smallest probability estimate), and an empty
// block is one such decision.
inline uint64_t JpegFewestBytes(uint64_t Blocks, bool Arithmetic)
{
    const uint64_t bitsPerByte = Arithmetic ? uint64_t(8) * 32768 : 8;
    return (Blocks + bitsPerByte - 1) / bitsPerByte;
}

} // namespace decode_bounds
