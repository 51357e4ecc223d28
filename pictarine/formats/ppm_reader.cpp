// The portable pixmap reader: a character tokenizer over the buffer, then
// the rows top-down with progress.
#include "formats/ppm_reader.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <algorithm>
#include <cstring>

namespace {

// Decodes the six portable bitmap, grey and pixmap kinds, P1 to P6, text or raw, into a bitmap.
// LoadFromStream points FStream at the input and marks the buffer as used up. From then on header
// numbers, text samples and raw bytes are all taken through NextChar, so they share one position
// in FBuffer. The size checks come before the bitmap is set up, and the rows follow in file order.
const char* const sNotPPM = "Not a valid ppm file.";
const char* const sReadError = "PPM: Stream read error.";

// Sizes and maximum values beyond these are no image a bitmap can hold.
constexpr uint32_t MaxNumber = 0x7FFFFFFF;

} // namespace

char TPPMGraphic::NextChar()
{
    // An empty buffer is refilled with whatever one read gives, which may be less than its full
    // size. The end of the stream throws, so the loops that skip text need no end test of their
    // own.
    if (FBufferIndex >= FBufferSize) {
        const int64_t n = FStream->Read(FBuffer, sizeof FBuffer);
        if (n <= 0)
            throw Exception(sReadError);
        FBufferSize = static_cast<int>(n);
        FBufferIndex = 0;
    }
    return FBuffer[FBufferIndex++];
}

// Skips to the first digit, passing over comments from # to the line end, and also consumes the
// one character after the last digit. That leaves raw pixel data starting right at the next
// character.
uint32_t TPPMGraphic::ReadNumber()
{
    char c = NextChar();
    while (c < '0' || c > '9') {
        if (c == '#')
            while (c != '\n' && c != '\r')
                c = NextChar();
        c = NextChar();
    }
    uint64_t value = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + uint64_t(c - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however many digits follow,
        // and the later casts to int32_t hold. 2147483648 is already refused.
        if (value > MaxNumber)
            throw Exception(sNotPPM);
        c = NextChar();
    }
    return static_cast<uint32_t>(value);
}

// Takes a single digit and nothing after it, so "101" without spaces gives three bits. ReadNumber
// would read it as one number.
int TPPMGraphic::ReadBit()
{
    for (;;) {
        char c = NextChar();
        if (c == '#')
            while (c != '\n' && c != '\r')
                c = NextChar();
        else if (c == '0' || c == '1')
            return c - '0';
    }
}

void TPPMGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    FStream = &Stream;
    // Index equal to size means nothing is buffered, so the first NextChar reads from the stream.
    FBufferIndex = FBufferSize = sizeof FBuffer;

    if (NextChar() != 'P')
        throw Exception(sNotPPM);
    const char type = NextChar();
    if (type < '1' || type > '6')
        throw Exception(sNotPPM); // other kinds (PAM, floating point) hold nothing we can show
    const bool bitmap = type == '1' || type == '4';
    const bool colour = type == '3' || type == '6';
    const bool text = type <= '3';
    const uint32_t width = ReadNumber();
    const uint32_t height = ReadNumber();
    const uint32_t maxValue = bitmap ? 1 : ReadNumber();
    if (width == 0 || height == 0 || maxValue == 0)
        throw Exception(sNotPPM);

    TBitmap::ImageBytes(int32_t(width), int32_t(height), bitmap ? pf1bit : colour ? pf24bit : pf8bit); // the size limit
    // The fewest bytes the pixels can take: a character per text bit, a
    // digit and its separator per text sample, the raw rows as they are.
    const uint64_t samples = uint64_t(width) * height * (colour ? 3 : 1);
    uint64_t fewest;
    if (type == '1')
        fewest = uint64_t(width) * height;
    else if (text)
        fewest = 2 * samples;
    else if (bitmap)
        fewest = (uint64_t(width) + 7) / 8 * height;
    else
        fewest = samples * (maxValue > 255 ? 2 : 1);
    // The stream's position is already past the bytes waiting in FBuffer, so these are added to
    // what the stream still holds.
    const int64_t buffered = FBufferSize - FBufferIndex;
    if (uint64_t(buffered + std::max<int64_t>(Stream.Size() - Stream.Position(), 0)) < fewest)
        throw Exception(sReadError);

    if (bitmap) {
        SetPixelFormat(pf1bit);
        // A set bit means black in this format, so index 0 is white and index 1 black, and the
        // bits can be stored as read.
        SetColorTable({{255, 255, 255, 0}, {0, 0, 0, 0}});
    } else if (colour) {
        SetPixelFormat(pf24bit);
    } else {
        std::vector<RGBQUAD> grey(256);
        for (int i = 0; i < 256; ++i)
            grey[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        SetPixelFormat(pf8bit);
        SetColorTable(grey);
    }
    SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(height);
    const int channels = colour ? 3 : 1;
    const bool wide = maxValue > 255;

    // One sample as the bitmap keeps it.
    auto sample = [&]() -> uint8_t {
        uint32_t v;
        if (text) {
            v = ReadNumber();
        } else if (wide) {
            // The high byte comes first. The casts to uint8_t keep bytes from 128 up from turning
            // negative where char is signed.
            const auto hi = static_cast<uint8_t>(NextChar());
            v = uint32_t(hi) << 8 | static_cast<uint8_t>(NextChar());
        } else {
            return static_cast<uint8_t>(NextChar());
        }
        // Scales to 0..255, with v capped at maxValue so the result fits a byte: 512 of 1023 gives
        // 130560 / 1023 = 127. The product is 64-bit because maxValue can be near 2^31.
        if (wide)
            return static_cast<uint8_t>(uint64_t(std::min(v, maxValue)) * 255 / maxValue);
        return static_cast<uint8_t>(v);
    };

    for (int32_t y = 0; y < h; ++y) {
        auto* out = static_cast<uint8_t*>(ScanLine(y));
        if (type == '1') {
            // The bits are ORed in below, so the row must start at zero. Pixel 10 goes to byte 1,
            // shifted left by 5.
            std::memset(out, 0, size_t(w + 7) / 8);
            for (int32_t x = 0; x < w; ++x)
                out[x >> 3] |= uint8_t(ReadBit() << (7 - (x & 7)));
        } else if (type == '4') {
            for (int32_t i = 0; i < (w + 7) / 8; ++i)
                out[i] = static_cast<uint8_t>(NextChar());
        } else {
            for (int32_t x = 0; x < w; ++x) {
                if (channels == 1) {
                    out[x] = sample();
                } else {
                    // The file gives red, green, blue and the bitmap keeps blue first. Separate
                    // statements fix the order of the reads.
                    out[3 * x + 2] = sample();
                    out[3 * x + 1] = sample();
                    out[3 * x + 0] = sample();
                }
            }
        }
        // A false return from ReportProgress ends the load early, with the rows below y not
        // decoded.
        if (OnProgress && !ReportProgress(static_cast<int32_t>(int64_t(y) * 100 / h), y, y))
            return;
    }
}
