// The RLA reader: header, the table of row offsets, then each row's channels,
// each a length and run-length bytes.
#include "formats/rla_reader.h"

#include "formats/graphic_compression.h"
#include "forms/byte_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <cstdlib>

namespace {

const char* const sNotRGB = "RLA: image must be RGB(A).";

} // namespace

void TRLAGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    const int64_t start = Stream.Position();
    uint8_t h[740];
    const TByteReader header(h);
    Stream.ReadBuffer(h, sizeof h);
    const int32_t left = int16_t(header.u16be(8));
    const int32_t right = int16_t(header.u16be(10));
    const int32_t bottom = int16_t(header.u16be(12));
    const int32_t top = int16_t(header.u16be(14));
    const int channels = int16_t(header.u16be(20));
    const int mattes = int16_t(header.u16be(22));
    const int32_t width = right - left + 1;
    const int32_t height = std::abs(bottom - top) + 1;
    if ((channels != 3 && channels != 4) || width <= 0)
        throw Exception(sNotRGB);
    const bool bottomUp = bottom - top < 0;
    const bool matte = mattes > 0;

    const int64_t fileSize = Stream.Size();
    if (fileSize - Stream.Position() < int64_t(height) * 4)
        throw EReadError();
    std::vector<uint8_t> offsets(size_t(height) * 4);
    Stream.ReadBuffer(offsets.data(), int64_t(offsets.size()));
    // Every row must have room after its offset (rows may share bytes) for its
    // channels, each a length and runs of 128 bytes.
    const int64_t channelsRead = matte ? channels + 1 : 3;
    for (int32_t y = 0; y < height; ++y) {
        const int64_t room = fileSize - (start + TByteReader(offsets).u32be(4 * size_t(y)));
        if (room < 2 * channelsRead ||
            TRLADecoder::MaxOutput(uint64_t(room - 2 * channelsRead)) < uint64_t(channelsRead) * uint64_t(width))
            throw EReadError();
    }

    SetPixelFormat(matte ? pf32bit : pf24bit);
    SetSize(width, height);

    TRLADecoder decoder;
    std::vector<uint8_t> packed(size_t(width) * 2);
    std::vector<uint8_t> planes(size_t(width) * 4);
    // The next channel of the row into Plane; a channel longer than the buffer
    // is read as far as it holds and the rest passed over.
    auto readChannel = [&](uint8_t* Plane) {
        uint8_t lengthBytes[2];
        Stream.ReadBuffer(lengthBytes, 2);
        const int32_t length = TByteReader(lengthBytes).u16be(0);
        const int32_t n = std::min<int32_t>(length, int32_t(packed.size()));
        Stream.ReadBuffer(packed.data(), n);
        if (length > n)
            Stream.Seek(length - n, soCurrent);
        const uint8_t* src = packed.data();
        std::fill(Plane, Plane + width, uint8_t(0));
        decoder.Decode(src, Plane, n, width);
    };

    const int bytes = matte ? 4 : 3;
    for (int32_t y = 0; y < height; ++y) {
        Stream.SetPosition(start + TByteReader(offsets).u32be(4 * size_t(y)));
        for (int c = 0; c < 3; ++c)
            readChannel(planes.data() + size_t(c) * width);
        if (matte) {
            for (int c = 3; c < channels; ++c) // colour channels this reader does not show
                readChannel(planes.data() + 3 * size_t(width));
            readChannel(planes.data() + 3 * size_t(width));
        }
        auto* out = static_cast<uint8_t*>(ScanLine(bottomUp ? height - 1 - y : y));
        for (int32_t x = 0; x < width; ++x, out += bytes) {
            out[0] = planes[2 * size_t(width) + size_t(x)];
            out[1] = planes[size_t(width) + size_t(x)];
            out[2] = planes[size_t(x)];
            if (matte)
                out[3] = planes[3 * size_t(width) + size_t(x)];
        }
        if (OnProgress && !ReportProgress(static_cast<int32_t>(int64_t(y) * 100 / height), y, y))
            return;
    }
}
