// The Photoshop reader: header and sections, then the merged image row by
// row. The channels are stored one after another, so each bitmap row reads
// its row of every channel it uses from that channel's place in the file.
#include "formats/psd_reader.h"

#include "formats/graphic_compression.h"
#include "forms/bitmap_rows.h"
#include "forms/byte_reader.h"
#include "forms/streams.h"

#include "forms/exceptions.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const sNotPSD = "Not a valid psd file.";

uint32_t ReadBE32(TStream& S)
{
    uint8_t b[4];
    S.ReadBuffer(b, 4);
    return TByteReader(b).u32be(0);
}

} // namespace

void TPSDGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    uint8_t h[26];
    const TByteReader header(h);
    Stream.ReadBuffer(h, sizeof h);
    if (std::memcmp(h, "8BPS", 4) != 0)
        throw Exception(sNotPSD);
    const int channels = header.u16be(12);
    const uint32_t rows = header.u32be(14);
    const uint32_t columns = header.u32be(18);
    const int depth = header.u16be(22);
    const int mode = header.u16be(24);

    TPixelFormat format;
    int needChannels = 1;
    switch (mode) {
    case 0: format = pf1bit; break;
    case 1:
    case 2:
    case 8: format = pf8bit; break;
    case 3:
    case 9: format = pf24bit; needChannels = 3; break;
    case 4: format = pf24bit; needChannels = 4; break;
    default: throw Exception(sNotPSD); // multichannel and unknown modes: nothing to show
    }
    const bool depthOK = mode == 0 ? depth == 1 : (depth == 8 || depth == 16) && !(mode == 2 && depth != 8);
    if (!depthOK || channels < needChannels || rows == 0 || columns == 0 || rows > 0x7FFFFFFF ||
        columns > 0x7FFFFFFF)
        throw Exception(sNotPSD);
    const auto width = static_cast<int32_t>(columns);
    const auto height = static_cast<int32_t>(rows);

    // Colour mode data: an indexed image's colour table comes first.
    const uint32_t modeDataLength = ReadBE32(Stream);
    const int64_t afterModeData = Stream.Position() + modeDataLength;
    if (mode == 2) {
        std::memset(ColorTable, 0, sizeof ColorTable);
        Stream.ReadBuffer(ColorTable, std::min<uint32_t>(modeDataLength, sizeof ColorTable));
    }
    Stream.SetPosition(afterModeData);

    std::vector<RGBQUAD> palette;
    if (format == pf1bit) {
        palette = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    } else if (format == pf8bit) {
        palette.resize(256);
        for (int i = 0; i < 256; ++i)
            palette[size_t(i)] = mode == 2 ? RGBQUAD{ColorTable[512 + i], ColorTable[256 + i], ColorTable[i], 0}
                                           : RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }

    // Image resources, then layer and mask information, skipped.
    for (int section = 0; section < 2; ++section) {
        const uint32_t length = ReadBE32(Stream);
        Stream.Seek(length, soCurrent);
    }
    uint8_t compressionBytes[2];
    Stream.ReadBuffer(compressionBytes, 2);
    const int compression = TByteReader(compressionBytes).u16be(0);
    if (compression != 0 && compression != 1)
        throw Exception(sNotPSD); // ZIP data cannot be shown

    // Where each used channel's next row starts; with PackBits, the stored
    // size of every channel row comes from the table before the data. Every
    // row that is shown must be one its bytes can fill (PackBits: runs of 128).
    TBitmap::ImageBytes(width, height, format); // the size limit first: the sums below stay small
    const int used = needChannels;
    const int64_t rowBytes = depth == 1 ? (int64_t(width) + 7) / 8 : int64_t(width) * (depth / 8);
    const int64_t fileSize = Stream.Size();
    std::vector<uint8_t> table;
    std::vector<int64_t> next(static_cast<size_t>(used));
    if (compression == 1) {
        const int64_t count = int64_t(channels) * height;
        if (count * 2 > fileSize - Stream.Position())
            throw EReadError();
        table.resize(size_t(count) * 2);
        Stream.ReadBuffer(table.data(), int64_t(table.size()));
        int64_t at = Stream.Position();
        for (int c = 0; c < used; ++c) {
            next[size_t(c)] = at;
            for (int32_t y = 0; y < height; ++y) {
                const int64_t stored = TByteReader(table).u16be(2 * (size_t(c) * height + size_t(y)));
                const int64_t held = std::clamp<int64_t>(fileSize - at, 0, stored);
                if (TPackbitsRLE::MaxOutput(uint64_t(held)) < uint64_t(rowBytes))
                    throw EReadError();
                at += stored;
            }
        }
    } else {
        if (fileSize - Stream.Position() < int64_t(used) * height * rowBytes)
            throw EReadError();
        for (int c = 0; c < used; ++c)
            next[size_t(c)] = Stream.Position() + int64_t(c) * height * rowBytes;
    }

    SetPixelFormat(format);
    if (!palette.empty())
        SetColorTable(palette);
    SetSize(width, height);

    std::unique_ptr<TTargetRowSink> sink = SetupTarget(width, height, +1);
    std::vector<uint8_t> bgr(sink ? size_t(width) * 3 : 0);
    std::vector<uint8_t> packed;
    std::vector<uint8_t> stored(static_cast<size_t>(rowBytes));
    std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(used), std::vector<uint8_t>(static_cast<size_t>(width)));
    TPackbitsRLE rle;

    // Channel c of row y as 8-bit samples (1-bit rows as they are) in planes[c].
    auto readChannelRow = [&](int c, int32_t y) {
        Stream.SetPosition(next[size_t(c)]);
        if (compression == 1) {
            packed.resize(TByteReader(table).u16be(2 * (size_t(c) * height + size_t(y))));
            next[size_t(c)] += int64_t(packed.size());
            if (!packed.empty())
                Stream.ReadBuffer(packed.data(), int64_t(packed.size()));
            std::fill(stored.begin(), stored.end(), uint8_t(0));
            const uint8_t* src = packed.data();
            rle.Decode(src, stored.data(), int32_t(packed.size()), int32_t(stored.size()));
        } else {
            Stream.ReadBuffer(stored.data(), int64_t(stored.size()));
            next[size_t(c)] += rowBytes;
        }
        uint8_t* out = planes[size_t(c)].data();
        if (depth == 16)
            for (int32_t x = 0; x < width; ++x)
                out[x] = stored[2 * size_t(x)]; // big-endian: the high byte first
        else
            std::memcpy(out, stored.data(), std::min(stored.size(), planes[size_t(c)].size()));
    };

    for (int32_t y = 0; y < height; ++y) {
        for (int c = 0; c < used; ++c)
            readChannelRow(c, y);
        auto* out = static_cast<uint8_t*>(ScanLine(y));
        switch (mode) {
        case 0: std::memcpy(out, planes[0].data(), size_t(rowBytes)); break;
        case 1:
        case 2:
        case 8: std::memcpy(out, planes[0].data(), size_t(width)); break;
        case 3: ConvertRGBPlanar(planes[0].data(), planes[1].data(), planes[2].data(), out, width, 8); break;
        case 4:
            // Ink amounts are stored inverted.
            for (auto& p : planes)
                for (uint8_t& v : p)
                    v = uint8_t(255 - v);
            ConvertCMYKPlanar(planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(), out, width, 8);
            break;
        case 9:
            for (int c = 1; c < 3; ++c)
                for (uint8_t& v : planes[size_t(c)])
                    v = uint8_t(v - 128); // a and b become signed
            ConvertLabPlanar(planes[0].data(), planes[1].data(), planes[2].data(), out, width);
            break;
        }
        if (sink) {
            BitmapRowToBgr(*this, y, bgr.data());
            sink->AddRow(bgr.data(), y);
        }
        if (OnProgress && !ReportProgress(static_cast<int32_t>(int64_t(y) * 100 / height), y - 1, y - 1))
            return;
    }
}
