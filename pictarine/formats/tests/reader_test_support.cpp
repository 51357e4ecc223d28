// Test helpers for the readers.
#include "reader_test_support.h"

#include "formats/image_readers.h"

#include "forms/bitmap_rows.h"

#include <algorithm>

namespace reader_test {

// Turns bitmaps into plain byte vectors and assembles small TIFF files in memory, so tests can
// compare pixels and feed readers without fixtures. TiffBuilder collects image data and directory
// entries separately. AddData must come first, because the offset it returns is the value a later
// Add stores. Build leaves the builder unchanged and lays out header, data, directory and then the
// values too long for their entry.
std::string OracleFile(const std::string& Name) { return std::string(TIFF_ORACLE_DIR) + "/" + Name; }

std::vector<uint8_t> BitmapBgr(const TBitmap& Bmp)
{
    std::vector<uint8_t> out(size_t(Bmp.Width()) * Bmp.Height() * 3);
    for (int32_t y = 0; y < Bmp.Height(); ++y)
        BitmapRowToBgr(Bmp, y, out.data() + size_t(y) * Bmp.Width() * 3);
    return out;
}

uint32_t TiffBuilder::AddData(const std::vector<uint8_t>& Bytes)
{
    // The 8 stands for the header that Build puts before the data. The first call returns 8; if it
    // added 5 bytes, a zero pads them to 6 and the next call returns 14.
    const auto at = static_cast<uint32_t>(8 + FData.size());
    for (uint8_t v : Bytes)
        FData.push_back(v);
    if (FData.size() % 2)
        FData.push_back(0);
    return at;
}

void TiffBuilder::Add(uint16_t Tag, uint16_t Type, std::vector<uint32_t> Values)
{
    FEntries.push_back({Tag, Type, std::move(Values)});
    // TIFF wants ascending tags, so callers may add in any order; entries with equal tags keep the
    // order they were added in.
    std::stable_sort(FEntries.begin(), FEntries.end(), [](const Entry& a, const Entry& b) { return a.Tag < b.Tag; });
}

void TiffBuilder::Put16(std::vector<uint8_t>& B, size_t At, uint16_t V) const
{
    B[At] = static_cast<uint8_t>(FBig ? V >> 8 : V);
    B[At + 1] = static_cast<uint8_t>(FBig ? V : V >> 8);
}

void TiffBuilder::Put32(std::vector<uint8_t>& B, size_t At, uint32_t V) const
{
    for (int i = 0; i < 4; ++i)
        B[At + i] = static_cast<uint8_t>(V >> (FBig ? 24 - 8 * i : 8 * i));
}

std::vector<uint8_t> TiffBuilder::Build() const
{
    std::vector<uint8_t> b(8);
    b[0] = b[1] = FBig ? 'M' : 'I';
    Put16(b, 2, Version);
    for (uint8_t v : FData) // (a plain loop: GCC 12 warns wrongly about insert here)
        b.push_back(v);
    const auto ifd = static_cast<uint32_t>(b.size());
    Put32(b, 4, ifd);
    const size_t n = FEntries.size();
    // Two bytes of count, 12 per entry and four for the next directory's offset, which stay zero
    // and so end the chain.
    b.resize(b.size() + 2 + 12 * n + 4);
    Put16(b, ifd, static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = FEntries[i];
        const size_t at = ifd + 2 + 12 * i;
        const int size = e.Type == 3 ? 2 : e.Type == 1 ? 1 : 4;
        Put16(b, at, e.Tag);
        Put16(b, at + 2, e.Type);
        Put32(b, at + 4, static_cast<uint32_t>(e.Values.size()));
        std::vector<uint8_t> values(e.Values.size() * size);
        for (size_t k = 0; k < e.Values.size(); ++k) {
            if (size == 1)
                values[k] = static_cast<uint8_t>(e.Values[k]);
            else if (size == 2)
                Put16(values, 2 * k, static_cast<uint16_t>(e.Values[k]));
            else
                Put32(values, 4 * k, e.Values[k]);
        }
        // Short values sit at the start of the field in file byte order: a big-endian SHORT 8
        // becomes 00 08 00 00.
        if (values.size() <= 4) {
            std::copy(values.begin(), values.end(), b.begin() + static_cast<long>(at + 8));
        } else {
            const auto where = static_cast<uint32_t>(b.size());
            for (uint8_t v : values)
                b.push_back(v);
            Put32(b, at + 8, where);
        }
    }
    return b;
}

std::vector<uint8_t> SimpleTiff(int32_t W, int32_t H, int Samples, const std::vector<uint8_t>& Pixels,
                                bool BigEndian)
{
    TiffBuilder t(BigEndian);
    const uint32_t data = t.AddData(Pixels);
    t.Add(256, 4, {uint32_t(W)});
    t.Add(257, 4, {uint32_t(H)});
    // Three SHORTs take 6 bytes, so RGB depths land after the directory, while the single grey
    // depth stays in its entry.
    t.Add(258, 3, std::vector<uint32_t>(size_t(Samples), 8));
    t.Add(259, 3, {1});
    t.Add(262, 3, {Samples == 1 ? 1u : 2u});
    t.Add(273, 4, {data});
    t.Add(277, 3, {uint32_t(Samples)});
    t.Add(278, 4, {uint32_t(H)});
    t.Add(279, 4, {uint32_t(Pixels.size())});
    return t.Build();
}

} // namespace reader_test
