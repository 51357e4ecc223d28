// The PCX reader: header, palette, then the pixel data decoded a line at a
// time into the rows top-down, each handed to the target and the progress
// report.
#include "formats/pcx_reader.h"

#include "formats/graphic_compression.h"
#include "forms/bitmap_rows.h"
#include "forms/byte_reader.h"
#include "forms/streams.h"

#include "forms/exceptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char* const sNotPCX = "Not a PCX or SCR file.";
const char* const sWrongFormat = "PCX: wrong pixel format";

// The decoded lines of the pixel data, one at a time, from the stream's
// position on: at most DataSize bytes are read, in pieces.
class TPcxLines {
public:
    TPcxLines(TStream& Stream, int64_t DataSize, bool RunLength, size_t LineSize, bool Planar)
        : FStream(Stream), FLeft(DataSize), FRunLength(RunLength), FPlanar(Planar), FLine(LineSize),
          FPiece(kPieceBytes)
    {
    }

    const uint8_t* Next()
    {
        uint8_t* out = FLine.data();
        uint8_t* const end = out + FLine.size();
        while (out < end) {
            if (FRepeat > 0) {
                const size_t n = std::min<size_t>(FRepeat, size_t(end - out));
                std::memset(out, FValue, n);
                out += n;
                FRepeat -= n;
                continue;
            }
            if (FAt == FEnd && !Fill())
                break;
            if (!FRunLength) {
                const size_t n = std::min<size_t>(FEnd - FAt, size_t(end - out));
                std::memcpy(out, FAt, n);
                out += n;
                FAt += n;
                continue;
            }
            const uint8_t b = *FAt++;
            if (b < 0xC0) {
                *out++ = b;
                continue;
            }
            if (FAt == FEnd && !Fill())
                break; // a count with no value after it ends the data
            FValue = *FAt++;
            FRepeat = b & 0x3F;
        }
        if (out < end) {
            // The rest of the line is zero; a line of several planes that
            // the data end inside is zero whole, as its planes would mix into
            // colours of neither the picture nor the blank rows.
            if (FPlanar)
                out = FLine.data();
            std::memset(out, 0, size_t(end - out));
            FRepeat = 0;
        }
        return FLine.data();
    }

private:
    bool Fill()
    {
        if (FLeft <= 0)
            return false;
        const int64_t n = std::min<int64_t>(FLeft, int64_t(kPieceBytes));
        FStream.ReadBuffer(FPiece.data(), n);
        FLeft -= n;
        FAt = FPiece.data();
        FEnd = FAt + n;
        return true;
    }

    TStream& FStream;
    int64_t FLeft;
    bool FRunLength;
    bool FPlanar;
    std::vector<uint8_t> FLine;
    static constexpr size_t kPieceBytes = 65536;
    std::vector<uint8_t> FPiece;
    const uint8_t* FAt = nullptr;
    const uint8_t* FEnd = nullptr;
    size_t FRepeat = 0; // bytes of the current run still to come
    uint8_t FValue = 0;
};

// Whether the pixel data from the stream's position on fill Decoded bytes
// within their first Limit bytes (as run-length data when RunLength).
bool DataEndWithin(TStream& Stream, int64_t Limit, bool RunLength, uint64_t Decoded)
{
    if (!RunLength)
        return uint64_t(std::max<int64_t>(Limit, 0)) >= Decoded;
    std::vector<uint8_t> piece(65536);
    uint64_t made = 0;
    bool count = false; // the last byte was a run's count, its value comes next
    while (made < Decoded || count) {
        if (Limit <= 0)
            return false;
        const int64_t n = std::min<int64_t>(Limit, int64_t(piece.size()));
        Stream.ReadBuffer(piece.data(), n);
        Limit -= n;
        for (int64_t i = 0; i < n && (made < Decoded || count); ++i) {
            if (count) {
                count = false;
            } else if (piece[size_t(i)] >= 0xC0) {
                made += piece[size_t(i)] & 0x3F;
                count = true;
            } else {
                ++made;
            }
        }
    }
    return true;
}

} // namespace

const RGBQUAD StandardColors16[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0}, {128, 0, 0, 0},   {128, 0, 128, 0},
    {128, 128, 0, 0},   {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 255, 0}, {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

void TPCXGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    const int64_t streamSize = Stream.Size();
    Stream.SetPosition(0);
    uint8_t h[128];
    const TByteReader header(h);
    Stream.ReadBuffer(h, sizeof h);
    if (h[0] != 10 && h[0] != 0xCD)
        throw Exception(sNotPCX);
    const int version = h[1];
    const bool runLength = h[2] == 1;
    const int bits = h[3];
    const int planes = h[65];
    const int32_t bytesPerLine = header.u16le(66);
    const int paletteInfo = header.u16le(68);
    const int32_t width = int32_t(header.u16le(8)) - header.u16le(4) + 1;
    const int32_t height = int32_t(header.u16le(10)) - header.u16le(6) + 1;

    TPixelFormat format;
    if (bits == 1 && planes >= 1 && planes <= 4)
        format = planes == 1 ? pf1bit : pf4bit; // several 1-bit planes make 16 colours
    else if (bits == 4 && planes == 1)
        format = pf4bit;
    else if (bits == 8 && planes == 1)
        format = pf8bit;
    else if (bits == 8 && planes == 3)
        format = pf24bit;
    else
        throw Exception(sWrongFormat);
    if (width <= 0 || height <= 0 || int64_t(bytesPerLine) * 8 < int64_t(width) * bits)
        throw Exception(sNotPCX);

    int64_t dataSize = streamSize - 128;
    std::vector<RGBQUAD> palette;
    if (format == pf1bit) {
        palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    } else if (format == pf4bit) {
        palette.resize(16);
        for (int i = 0; i < 16; ++i) {
            if (version == 3) {
                palette[size_t(i)] = StandardColors16[i];
            } else if (paletteInfo == 2) {
                palette[size_t(i)] = {uint8_t(i * 16), uint8_t(i * 16), uint8_t(i * 16), 0};
            } else {
                const uint8_t* e = h + 16 + 3 * i;
                palette[size_t(i)] = {e[2], e[1], e[0], 0};
            }
        }
    } else if (format == pf8bit) {
        // The trailing palette: a marker byte 12 and 768 bytes, when the file
        // is long enough to hold them after its header.
        uint8_t tail[769];
        bool found = false;
        if (streamSize >= 128 + 769) {
            Stream.SetPosition(streamSize - 769);
            Stream.ReadBuffer(tail, sizeof tail);
            found = tail[0] == 12;
            // A file cut short may hold the marker's value in its pixel data:
            // the palette is the file's only when the pixel data end before it.
            if (found) {
                Stream.SetPosition(128);
                found = DataEndWithin(Stream, dataSize - 769, runLength, uint64_t(bytesPerLine) * uint64_t(height));
            }
        }
        palette.resize(256);
        if (found) {
            dataSize -= 769;
            for (int i = 0; i < 256; ++i)
                palette[size_t(i)] = {tail[1 + 3 * i + 2], tail[1 + 3 * i + 1], tail[1 + 3 * i], 0};
        } else {
            if (paletteInfo != 2)
                ReaderBeep(); // no colours stored: shown in grey
            for (int i = 0; i < 256; ++i)
                palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        }
        Stream.SetPosition(128);
    }

    const int64_t lineSize = int64_t(planes) * bytesPerLine;
    const uint64_t decodedSize = uint64_t(lineSize) * uint64_t(height);
    if (decodedSize > TBitmap::MaxImageBytes)
        throw Exception(sNotPCX);
    // The data must be able to fill every line: as they are, or in runs of 63.
    const uint64_t available = static_cast<uint64_t>(std::max<int64_t>(dataSize, 0));
    if ((runLength ? TPCXRLE::MaxOutput(available) : available) < decodedSize)
        throw EReadError();

    SetPixelFormat(format);
    if (!palette.empty())
        SetColorTable(palette);
    SetSize(width, height);
    // The pixel data is read a piece at a time and decoded a line at a time,
    // so no copy of the whole file or of the decoded image is made. Runs go
    // on across lines, as when the whole image is decoded at once; lines the
    // data does not reach stay zero.
    TPcxLines lines(Stream, std::max<int64_t>(dataSize, 0), runLength, static_cast<size_t>(lineSize), planes > 1);
    std::unique_ptr<TTargetRowSink> sink = SetupTarget(width, height, +1);
    std::vector<uint8_t> bgr(sink ? size_t(width) * 3 : 0);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = lines.Next();
        auto* out = static_cast<uint8_t*>(ScanLine(y));
        if (format == pf1bit) {
            std::memcpy(out, in, size_t(width + 7) / 8);
        } else if (format == pf4bit && bits == 4) {
            std::memcpy(out, in, size_t(width + 1) / 2);
        } else if (format == pf4bit) {
            // Plane p gives bit p of each pixel's colour index.
            std::memset(out, 0, size_t(width + 1) / 2);
            for (int32_t x = 0; x < width; ++x) {
                int index = 0;
                for (int p = 0; p < planes; ++p)
                    index |= ((in[size_t(p) * bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
                out[x >> 1] |= uint8_t((x & 1) ? index : index << 4);
            }
        } else if (format == pf8bit) {
            std::memcpy(out, in, size_t(width));
        } else {
            const uint8_t* r = in;
            const uint8_t* g = in + bytesPerLine;
            const uint8_t* b = in + 2 * size_t(bytesPerLine);
            for (int32_t x = 0; x < width; ++x, out += 3) {
                out[0] = b[x];
                out[1] = g[x];
                out[2] = r[x];
            }
        }
        if (sink) {
            BitmapRowToBgr(*this, y, bgr.data());
            sink->AddRow(bgr.data(), y);
        }
        if (OnProgress && !ReportProgress(static_cast<int32_t>(int64_t(y) * 100 / height), y - 1, y - 1))
            return;
    }
}
