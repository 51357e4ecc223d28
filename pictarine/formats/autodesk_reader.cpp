// The Autodesk reader: header, palette, rows.
#include "formats/autodesk_reader.h"

#include "forms/byte_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

namespace {

const char* const sNotOldStyle = "Cannot load image. Only old style Autodesk images are supported.";

} // namespace

void TAutodeskGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    uint8_t h[32];
    const TByteReader header(h);
    // The signature is read alone, so a foreign file is refused before the remaining 30 header
    // bytes are needed.
    Stream.ReadBuffer(h, 2);
    if (header.u16le(0) != 0x9119)
        throw Exception(sNotOldStyle);
    Stream.ReadBuffer(h + 2, 30);
    const int32_t width = header.u16le(2);
    const int32_t height = header.u16le(4);
    if (width == 0 || height == 0)
        throw Exception(sNotOldStyle);

    // Triples are stored red first, RGBQUAD blue first, hence the reversed indexes. Multiplying by
    // 4 turns 63 into 252.
    uint8_t rgb[768];
    Stream.ReadBuffer(rgb, sizeof rgb);
    std::vector<RGBQUAD> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = {uint8_t(rgb[3 * i + 2] * 4), uint8_t(rgb[3 * i + 1] * 4), uint8_t(rgb[3 * i] * 4), 0};
    // Checked before SetSize, so a short file cannot claim a huge bitmap. The product needs 64
    // bits: 65535 x 65535 exceeds int32_t.
    if (Stream.Size() - Stream.Position() < int64_t(width) * height)
        throw EReadError(); // rows the file cannot hold
    SetPixelFormat(pf8bit);
    SetColorTable(palette);
    SetSize(width, height);

    for (int32_t y = 0; y < height; ++y) {
        Stream.ReadBuffer(ScanLine(y), width);
        // A false from ReportProgress ends the load without an exception, keeping the rows read so
        // far.
        if (OnProgress && !ReportProgress(static_cast<int32_t>(int64_t(y) * 100 / height), y, y))
            return;
    }
}
