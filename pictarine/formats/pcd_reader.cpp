// The Photo CD reader: the mark and orientation, then the base image's row
// pairs (two luma rows and their two half-width chroma rows), the chroma
// interpolated across and down, converted to RGB and placed by orientation.
#include "formats/pcd_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Loads a Photo CD picture at one of three sizes. The mark, orientation and stream length are
// checked before the bitmap is sized; then the row pairs are read one ahead, because the second
// row of a pair blends its chroma with the next pair's. Each pixel is converted to BGR and written
// straight to its turned position. OnProgress can stop the load between pairs, which leaves the
// rows done so far in the bitmap.
const char* const sWrongFormat = "PCD: wrong image format.";
const char* const sSizeNotSupported = "PCD: image size currently not supported";

// Clamped before the cast, because converting an out-of-range double to a byte is undefined.
uint8_t ToByte(double V) { return static_cast<uint8_t>(std::clamp(std::nearbyint(V), 0.0, 255.0)); }

} // namespace

void TPCDGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    // File offsets are counted from here, so the picture may begin in the middle of a stream.
    StartPosition = Stream.Position();
    char mark[7];
    Stream.SetPosition(StartPosition + 0x800);
    Stream.ReadBuffer(mark, sizeof mark);
    if (std::memcmp(mark, "PCD_IPI", 7) != 0)
        throw Exception(sWrongFormat);
    uint8_t orientationByte;
    Stream.SetPosition(StartPosition + 0x2F84B);
    Stream.ReadBuffer(&orientationByte, 1);
    const int orientation = orientationByte & 3;

    int32_t columns, rows;
    int64_t offset;
    switch (Resolution) {
    case 0: columns = 192, rows = 128, offset = 0x2000; break;
    case 1: columns = 384, rows = 256, offset = 0xB800; break;
    case 2: columns = 768, rows = 512, offset = 0x30000; break;
    default: throw Exception(sSizeNotSupported);
    }
    // The row pairs of the chosen resolution must all be in the file.
    if (Stream.Size() - StartPosition < offset + int64_t(rows) / 2 * 3 * columns)
        throw EReadError();
    SetPixelFormat(pf24bit);
    // A quarter turn either way swaps width and height.
    const bool upright = orientation == 1 || orientation == 3;
    if (upright)
        SetSize(rows, columns);
    else
        SetSize(columns, rows);

    // One row pair: luma of both rows, then C1 and C2 at half width.
    const size_t c = size_t(columns);
    // Two luma rows of c bytes and two chroma rows of c / 2: 2304 bytes at 768 columns.
    const size_t pairBytes = 3 * c;
    std::vector<uint8_t> pair(pairBytes), nextPair(pairBytes);
    // A chroma row with one more sample equal to its last.
    std::vector<int> c1(c / 2 + 1), c2(c / 2 + 1), n1(c / 2 + 1), n2(c / 2 + 1);
    // The repeated sample serves the last odd column: at x = 767, h is 383 and the blend reads
    // entry 384.
    auto extend = [&](const uint8_t* From, std::vector<int>& To) {
        for (size_t i = 0; i < c / 2; ++i)
            To[i] = From[i];
        To[c / 2] = From[c / 2 - 1];
    };

    // Orientation 1 sends the top left pixel to the bottom left, a counterclockwise quarter turn;
    // 3 sends it to the top right, a clockwise one; 2 is a half turn.
    auto place = [&](int32_t x, int32_t y, const uint8_t* Bgr) {
        int32_t col = x, row = y;
        switch (orientation) {
        case 1: col = y, row = columns - 1 - x; break;
        case 2: col = columns - 1 - x, row = rows - 1 - y; break;
        case 3: col = rows - 1 - y, row = x; break;
        default: break;
        }
        std::memcpy(static_cast<uint8_t*>(ScanLine(row)) + 3 * size_t(col), Bgr, 3);
    };

    Stream.SetPosition(StartPosition + offset);
    Stream.ReadBuffer(pair.data(), int64_t(pairBytes));
    const int32_t pairs = rows / 2;
    for (int32_t p = 0; p < pairs; ++p) {
        // The last pair has no successor and stands in for it, so its second row blends with its
        // own chroma and nothing is read past the picture.
        if (p + 1 < pairs)
            Stream.ReadBuffer(nextPair.data(), int64_t(pairBytes));
        else
            nextPair = pair;
        extend(pair.data() + 2 * c, c1);
        extend(pair.data() + 2 * c + c / 2, c2);
        extend(nextPair.data() + 2 * c, n1);
        extend(nextPair.data() + 2 * c + c / 2, n2);
        for (int second = 0; second < 2; ++second) {
            const uint8_t* luma = pair.data() + size_t(second) * c;
            for (int32_t x = 0; x < columns; ++x) {
                const size_t h = size_t(x) / 2;
                const bool odd = x & 1;
                // Even columns of the first row take a sample as it is; odd columns and second
                // rows take the mean of their neighbours. With 100 and 110 here and 120 and 130 in
                // the next pair, the odd pixel of the second row gets 460 >> 2 = 115.
                auto chroma = [&](const std::vector<int>& C, const std::vector<int>& N) {
                    if (!second)
                        return odd ? (C[h] + C[h + 1]) >> 1 : C[h];
                    return odd ? (C[h] + C[h + 1] + N[h] + N[h + 1]) >> 2 : (C[h] + N[h]) >> 1;
                };
                // Chroma of 156 and 137 is neutral: all three channels then equal the scaled luma,
                // so luma 100 gives grey 136.
                const double y = 1.3584 * luma[x];
                const double u = chroma(c1, n1) - 156; // C1
                const double v = chroma(c2, n2) - 137; // C2
                const uint8_t bgr[3] = {ToByte(y + 2.2179 * u), ToByte(y - 0.9271435 * v - 0.4302726 * u),
                                        ToByte(y + 1.8215 * v)};
                place(x, 2 * p + second, bgr);
            }
        }
        // The pair read ahead becomes the current one, so each is read from the stream once.
        std::swap(pair, nextPair);
        if (OnProgress) {
            const int32_t done = 2 * (p + 1);
            const int32_t percent = done * 100 / rows;
            // LastRow moves only with a report, so the next band also covers pairs that passed
            // without one.
            if (percent != LastPercent) {
                LastPercent = percent;
                if (!OnProgress(this, percent, TRect{0, LastRow, columns, done})) {
                    Aborted = true;
                    return;
                }
                LastRow = done;
            }
        }
    }
}
