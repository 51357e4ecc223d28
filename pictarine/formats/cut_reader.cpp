// The CUT reader: the size, the companion palette, then the rows decoded one
// after another from the rest of the stream.
#include "formats/cut_reader.h"

#include "formats/graphic_compression.h"
#include "forms/byte_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"
#include "forms/sysutils.h"

#include <cstring>

namespace {

const char* const sNotCUT = "Not a valid cut file.";

// Entries of a Dr. Halo palette file: the highest index at offset 12 of the
// first 512-byte block, entries of three 16-bit values from offset 40, an
// entry that would start past offset 506 going to the next block.
void ReadPaletteFile(const std::string& Name, std::vector<RGBQUAD>& Palette)
{
    TFileStream file(Name, fmOpenRead | fmShareDenyNone);
    const int64_t size = std::min<int64_t>(file.Size(), 512 * 64);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(size, 0)));
    if (!bytes.empty())
        file.ReadBuffer(bytes.data(), int64_t(bytes.size()));
    if (bytes.size() < 14)
        return;
    const int entries = std::min(int(TByteReader(bytes).u16le(12)) + 1, 256);
    size_t block = 0, at = 40;
    for (int i = 0; i < entries; ++i, at += 6) {
        if (at > 506) {
            ++block;
            at = 0;
        }
        const size_t p = block * 512 + at;
        if (p + 6 > bytes.size())
            return; // a short file: the rest stays grey
        Palette[size_t(i)] = {bytes[p + 4], bytes[p + 2], bytes[p], 0};
    }
}

} // namespace

void TCUTGraphic::LoadFromFile(const std::string& FileName)
{
    PaletteFileName = ChangeFileExt(FileName, ".pal");
    TReaderGraphic::LoadFromFile(FileName);
}

void TCUTGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    uint8_t h[6];
    const TByteReader header(h);
    Stream.ReadBuffer(h, sizeof h);
    const int32_t width = header.u16le(0);
    const int32_t height = header.u16le(2);
    if (width == 0 || height == 0)
        throw Exception(sNotCUT);

    std::vector<RGBQUAD> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    if (!PaletteFileName.empty() && FileExists(PaletteFileName)) {
        try {
            ReadPaletteFile(PaletteFileName, palette);
        } catch (const EStreamError&) {
            // A palette that cannot be read leaves the image grey.
        }
    }
    // Every row must be reachable: its length, then runs of 127 bytes.
    const int64_t rest = std::max<int64_t>(Stream.Size() - Stream.Position(), 0);
    if (TCUTRLE::MaxRowsOutput(uint64_t(rest), uint64_t(height)) < uint64_t(width) * uint64_t(height))
        throw EReadError();
    SetPixelFormat(pf8bit);
    SetColorTable(palette);
    SetSize(width, height);
    for (int32_t y = 0; y < height; ++y)
        std::memset(ScanLine(y), 0, size_t(width));

    std::vector<uint8_t> data(static_cast<size_t>(rest));
    if (!data.empty())
        Stream.ReadBuffer(data.data(), rest);
    TCUTRLE decoder;
    const uint8_t* src = data.data();
    const uint8_t* const end = data.data() + data.size();
    for (int32_t y = 0; y < height; ++y) {
        decoder.Decode(src, static_cast<uint8_t*>(ScanLine(y)), static_cast<int32_t>(std::min<int64_t>(end - src, INT32_MAX)),
                       width);
        if (OnProgress && !ReportProgress(static_cast<int32_t>(int64_t(y) * 100 / height), y, y))
            return;
    }
}
