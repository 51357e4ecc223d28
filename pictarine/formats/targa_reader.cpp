// The Targa reader: header, colour map, then rows uncompressed or run-length
// encoded, in file order, each handed to the target and the progress report.
#include "formats/targa_reader.h"

#include "formats/graphic_compression.h"
#include "byte_source.h"
#include "forms/bitmap_rows.h"
#include "forms/byte_reader.h"

#include "forms/exceptions.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const char* const sInvalidTarga = "Targa: invalid image";

// Run-length data read through a window that always holds the next row's
// worst case (every pixel a packet of its own), so that each row is one call
// of the decoder; a packet may go on into the next row.
class TargaRuns {
public:
    TargaRuns(TStream& Stream, int PixelSize, int64_t BytesPerRow)
        : FStream(Stream), FPixelSize(PixelSize),
          FWindow(static_cast<size_t>(std::max<int64_t>(2 * BytesPerRow + 8, 65536)))
    {
    }

    // Decodes Count bytes into Dest; what the data do not reach stays as it was.
    void Row(uint8_t* Dest, int64_t Count)
    {
        if (FEnd - FAt < 2 * Count + 8 && !FStreamEnded) {
            std::memmove(FWindow.data(), FWindow.data() + FAt, static_cast<size_t>(FEnd - FAt));
            FEnd -= FAt;
            FAt = 0;
            while (FEnd < int64_t(FWindow.size())) {
                const int64_t n = FStream.Read(FWindow.data() + FEnd, int64_t(FWindow.size()) - FEnd);
                if (n <= 0) {
                    FStreamEnded = true;
                    break;
                }
                FEnd += n;
            }
        }
        FAt += DecodeTargaRLE(FWindow.data() + FAt, static_cast<int32_t>(FEnd - FAt), Dest,
                              static_cast<int32_t>(Count), FPixelSize, &FCarry);
    }

private:
    TStream& FStream;
    int FPixelSize;
    std::vector<uint8_t> FWindow;
    int64_t FAt = 0;
    int64_t FEnd = 0;
    bool FStreamEnded = false;
    TTargaPacket FCarry;
};

} // namespace

void TTargaGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    uint8_t h[18];
    const TByteReader header(h);
    Stream.ReadBuffer(h, sizeof h);
    const int idLength = h[0];
    const int colorMapType = h[1];
    const int imageType = h[2];
    const int colorMapStart = header.u16le(3);
    const int colorMapLength = header.u16le(5);
    const int colorMapEntrySize = h[7];
    const int32_t width = header.u16le(12);
    const int32_t height = header.u16le(14);
    const int pixelSize = h[16];
    const bool topDown = (h[17] & 0x20) != 0;

    std::string id(static_cast<size_t>(idLength), '\0');
    if (idLength > 0)
        Stream.ReadBuffer(id.data(), idLength);
    ImageID = id;

    const int kind = imageType & 7; // 1 colour-mapped, 2 true-colour, 3 grey
    const bool runLength = (imageType & 8) != 0;
    if ((imageType & ~8) < 1 || (imageType & ~8) > 3 || width == 0 || height == 0)
        throw Exception(sInvalidTarga); // nothing to show: type 0 and unknown types
    TPixelFormat format;
    switch (pixelSize) {
    case 8: format = pf8bit; break;
    case 15:
    case 16: format = pf15bit; break;
    case 24: format = pf24bit; break;
    case 32: format = pf32bit; break;
    default: throw Exception(sInvalidTarga);
    }
    // Indices and grey levels are bytes; wider ones would not be shown right.
    if ((kind == 1 || kind == 3) != (pixelSize == 8))
        throw Exception(sInvalidTarga);

    std::vector<RGBQUAD> palette;
    const int entryBytes = (colorMapEntrySize + 7) / 8;
    if (kind == 3) {
        palette.resize(256);
        for (int i = 0; i < 256; ++i)
            palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        if (colorMapType == 1)
            Stream.Seek(int64_t(colorMapLength) * entryBytes, soCurrent);
    } else if (colorMapType == 1) {
        if (kind == 1 && entryBytes != 2 && entryBytes != 3 && entryBytes != 4)
            throw Exception(sInvalidTarga);
        std::vector<uint8_t> map(size_t(colorMapLength) * entryBytes);
        if (!map.empty())
            Stream.ReadBuffer(map.data(), int64_t(map.size()));
        if (kind == 1) {
            // The map's first entry is index ColorMapStart.
            palette.resize(256);
            for (int i = 0; i < colorMapLength && colorMapStart + i < 256; ++i) {
                const uint8_t* e = map.data() + size_t(i) * entryBytes;
                RGBQUAD& q = palette[size_t(colorMapStart + i)];
                if (entryBytes >= 3) {
                    q = {e[0], e[1], e[2], 0};
                } else {
                    const uint16_t v = TByteReader(map).u16le(size_t(i) * entryBytes);
                    q = {uint8_t((v & 31) * 8), uint8_t(((v & 0x3E0) >> 5) * 8), uint8_t(((v & 0x7C00) >> 10) * 8), 0};
                }
            }
        }
    } else if (kind == 1) {
        throw Exception(sInvalidTarga); // indices without a map
    }

    // What is left must fill the picture: raw rows, or runs of 128 pixels.
    const int pixelBytes = (pixelSize + 7) / 8;
    const int64_t bytesPerRow = int64_t(pixelBytes) * width;
    const uint64_t left = static_cast<uint64_t>(std::max<int64_t>(Stream.Size() - Stream.Position(), 0));
    if ((runLength ? TargaRLEMaxOutput(left, pixelSize) : left) < uint64_t(bytesPerRow) * uint64_t(height))
        throw Exception(sInvalidTarga);

    SetPixelFormat(format);
    if (!palette.empty())
        SetColorTable(palette);
    SetSize(width, height);
    std::unique_ptr<TTargetRowSink> sink = SetupTarget(width, height, topDown ? +1 : -1);
    std::vector<uint8_t> bgr(sink ? size_t(width) * 3 : 0);

    std::optional<TByteSource> source;
    std::optional<TargaRuns> runs;
    if (runLength)
        runs.emplace(Stream, pixelSize, bytesPerRow);
    else
        source.emplace(Stream);
    for (int32_t i = 0; i < height; ++i) {
        const int32_t row = topDown ? i : height - 1 - i;
        auto* out = static_cast<uint8_t*>(ScanLine(row));
        if (!runLength) {
            if (source->Read(out, bytesPerRow) < bytesPerRow)
                throw Exception(sInvalidTarga);
        } else {
            runs->Row(out, bytesPerRow);
        }
        if (sink) {
            BitmapRowToBgr(*this, row, bgr.data());
            sink->AddRow(bgr.data(), i);
        }
        if (OnProgress) {
            const int32_t percent = static_cast<int32_t>(int64_t(i) * 100 / height);
            if (!ReportProgress(topDown ? percent : -percent, i - 1, i - 1))
                return;
        }
    }
}
