// Test helpers for the readers: the oracle folder, a small TIFF writer for
// hand-made files, and bitmap pixel access.
#pragma once

#include "formats/image_readers.h"
#include "forms/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reader_test {

// A file in the folder that make_tiff_oracles.sh filled.
std::string OracleFile(const std::string& Name);

// Blue, green, red of every pixel of a bitmap of any format, row by row.
std::vector<uint8_t> BitmapBgr(const TBitmap& Bmp);

// Points a reader's fitted delivery at Target, within a Box x Box box, the
// image's own size going to W and H.
inline void FitInto(TTargetFields& Reader, TBitmap& Target, int32_t Box, int32_t& W, int32_t& H)
{
    Reader.TargetBitmap = &Target;
    Reader.MaxWidth = Box;
    Reader.MaxHeight = Box;
    Reader.SourceWidth = &W;
    Reader.SourceHeight = &H;
}

// A little- or big-endian TIFF with one directory, built entry by entry.
// Values that fit in four bytes are stored in the entry, others after the
// directory; image data are appended and their offsets returned.
class TiffBuilder {
public:
    explicit TiffBuilder(bool BigEndian = false) : FBig(BigEndian) {}
    // Appends bytes to the file's data area; returns their offset.
    uint32_t AddData(const std::vector<uint8_t>& Bytes);
    // Type 3 SHORT or 4 LONG (or any other type with raw 4-byte values).
    void Add(uint16_t Tag, uint16_t Type, std::vector<uint32_t> Values);
    std::vector<uint8_t> Build() const;
    uint16_t Version = 42;

private:
    struct Entry {
        uint16_t Tag, Type;
        std::vector<uint32_t> Values;
    };
    void Put16(std::vector<uint8_t>& B, size_t At, uint16_t V) const;
    void Put32(std::vector<uint8_t>& B, size_t At, uint32_t V) const;
    bool FBig;
    std::vector<uint8_t> FData;
    std::vector<Entry> FEntries;
};

// A plain uncompressed 8-bit RGB or grey TIFF of W x H with the given pixels
// in one strip (the usual tags).
std::vector<uint8_t> SimpleTiff(int32_t W, int32_t H, int Samples, const std::vector<uint8_t>& Pixels,
                                bool BigEndian = false);

} // namespace reader_test
