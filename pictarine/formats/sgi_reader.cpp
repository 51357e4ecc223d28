// The SGI reader: header, the run-length offset tables, then the rows from
// the bottom of the file, each channel row read from its own place.
#include "formats/sgi_reader.h"

#include "forms/byte_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const sNotSGI = "Not a valid sgi, bw or rgb(a) image.";

} // namespace

// Row counts in file order, so row 0 is the bottom of the picture. Dest gets FWidth bytes, one per
// sample, even for two-byte channels. The method works on FStream, FStartPosition, FDecoder and
// FBuffer, so LoadFromStream must have set them up before the first call.
void TSGIGraphic::ReadChannelRow(int32_t Row, int Channel, uint8_t* Dest)
{
    // Packed data may end before the row is full; the samples that the decoder does not reach then
    // read as 0 rather than as leftovers of the row before.
    std::memset(Dest, 0, size_t(FWidth));
    if (FDecoder) {
        // The tables list all rows of channel 0, then all of channel 1, and so on: with 10 rows,
        // row 3 of channel 2 is entry 23.
        const size_t i = size_t(Row) + size_t(Channel) * size_t(FHeight);
        FStream->SetPosition(FStartPosition + FRowStarts[i]);
        // A row longer than the buffer is read only as far as it holds.
        const auto n = static_cast<int32_t>(std::min<size_t>(FRowSizes[i], FBuffer.size()));
        FStream->ReadBuffer(FBuffer.data(), n);
        const uint8_t* src = FBuffer.data();
        FDecoder->Decode(src, Dest, n, FWidth);
    } else {
        const int64_t rowBytes = int64_t(FWidth) * FBytesPerChannel;
        // Verbatim channels are whole planes after the 512-byte header. In a 4 x 10 image of
        // one-byte samples, row 2 of channel 1 starts at 512 + (10 + 2) * 4 = 560.
        FStream->SetPosition(FStartPosition + 512 + (int64_t(Channel) * FHeight + Row) * rowBytes);
        if (FBytesPerChannel == 1) {
            FStream->ReadBuffer(Dest, rowBytes);
        } else {
            FBuffer.resize(size_t(rowBytes));
            FStream->ReadBuffer(FBuffer.data(), rowBytes);
            for (int32_t x = 0; x < FWidth; ++x)
                Dest[x] = FBuffer[2 * size_t(x)]; // big-endian: the high byte first
        }
    }
}

void TSGIGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    FStream = &Stream;
    // Offsets in the file count from its own first byte, so an image that begins in the middle of
    // a stream needs this added to every position.
    FStartPosition = Stream.Position();
    uint8_t h[512];
    const TByteReader header(h);
    Stream.ReadBuffer(h, sizeof h);
    if (header.u16be(0) != 474)
        throw Exception(sNotSGI);
    const int storage = h[2];
    FBytesPerChannel = h[3];
    FWidth = header.u16be(6);
    FHeight = header.u16be(8);
    const int channels = std::max<int>(header.u16be(10), 1); // images of fewer dimensions say 0
    if ((storage != 0 && storage != 1) || (FBytesPerChannel != 1 && FBytesPerChannel != 2) || FWidth == 0 ||
        FHeight == 0)
        throw Exception(sNotSGI);

    // ReadChannelRow takes the run-length path whenever a decoder exists, so one left from an
    // earlier load must go before a verbatim image is read.
    FDecoder.reset();
    FBuffer.assign(size_t(3) * FBytesPerChannel * size_t(FWidth), 0);
    if (storage == 1) {
        // This counts the channels the file declares, not just those shown, because the table of
        // sizes begins only after the starts of every channel.
        const size_t count = size_t(FHeight) * size_t(channels);
        // Each row has a four-byte start and a four-byte size. The check comes before the
        // allocation: 65535 rows of 65535 channels would ask for about 34 GB.
        if (int64_t(count) * 8 > Stream.Size() - Stream.Position())
            throw EReadError();
        std::vector<uint8_t> tables(count * 8);
        Stream.ReadBuffer(tables.data(), int64_t(tables.size()));
        FRowStarts.resize(count);
        FRowSizes.resize(count);
        for (size_t i = 0; i < count; ++i) {
            FRowStarts[i] = TByteReader(tables).u32be(4 * i);
            FRowSizes[i] = TByteReader(tables).u32be(4 * (count + i));
        }
        FDecoder = std::make_unique<TSGIRLE>();
        FDecoder->SampleSize = FBytesPerChannel;
    }

    // Every channel row that is shown must be one the file can fill: verbatim
    // rows where they are stored, run-length rows from their own bytes (rows
    // may share them) at 127 samples a run.
    const int used = channels == 3 || channels == 4 ? channels : 1;
    const int64_t fileSize = Stream.Size();
    if (FDecoder) {
        for (size_t i = 0; i < size_t(used) * size_t(FHeight); ++i) {
            const int64_t at = FStartPosition + FRowStarts[i];
            // A start beyond the end of the file counts as 0 bytes. Two bytes give at most 127
            // samples, so a row 200 wide with a size entry of 2 is refused.
            const uint64_t bytes = std::min<uint64_t>({FRowSizes[i], FBuffer.size(),
                                                       uint64_t(std::max<int64_t>(fileSize - at, 0))});
            if (FDecoder->MaxOutput(bytes) < uint64_t(FWidth))
                throw EReadError();
        }
    } else if (fileSize - FStartPosition - 512 < int64_t(used) * FHeight * FWidth * FBytesPerChannel) {
        throw EReadError();
    }

    if (channels == 3 || channels == 4) {
        SetPixelFormat(channels == 3 ? pf24bit : pf32bit);
    } else {
        // Entry i is the grey of level i, so the samples can be copied into the rows as palette
        // indices. Images of two channels, or of more than four, also come here and show channel 0
        // alone.
        std::vector<RGBQUAD> grey(256);
        for (int i = 0; i < 256; ++i)
            grey[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        SetPixelFormat(pf8bit);
        SetColorTable(grey);
    }
    SetSize(FWidth, FHeight);

    // Channels are stored apart, so one row of each is gathered here side by side before the
    // pixels can be interleaved.
    std::vector<uint8_t> planes(size_t(used) * size_t(FWidth));
    for (int32_t y = 0; y < FHeight; ++y) {
        for (int c = 0; c < used; ++c)
            ReadChannelRow(y, c, planes.data() + size_t(c) * size_t(FWidth));
        auto* out = static_cast<uint8_t*>(ScanLine(FHeight - 1 - y));
        if (used == 1) {
            std::memcpy(out, planes.data(), size_t(FWidth));
        } else {
            for (int32_t x = 0; x < FWidth; ++x, out += used)
                for (int c = 0; c < used; ++c) {
                    // Blue, green, red (, alpha) from channels 2, 1, 0 (, 3).
                    const int from = c < 3 ? 2 - c : 3;
                    // With a width of 4, the blue byte of pixel 1 comes from channel 2, at
                    // planes[2 * 4 + 1] = planes[9].
                    out[c] = planes[size_t(from) * size_t(FWidth) + size_t(x)];
                }
        }
        if (OnProgress) {
            const auto percent = static_cast<int32_t>(int64_t(y) * 100 / FHeight);
            const int32_t bottom = used > 1 ? y - 1 : y;
            if (!ReportProgress(percent, bottom, bottom))
                return;
        }
    }
}
