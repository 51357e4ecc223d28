// Reads one input GIF of the animation: header, tables and blocks in file
// order, each field checked where it is read.
#include "gif_source.h"

#include <cstring>

namespace rookwell {

namespace {

// Block introducers and labels.
const uint8_t kExtension = 0x21;       // '!'
const uint8_t kImageDescriptor = 0x2C; // ','
const uint8_t kTrailer = 0x3B;         // ';'
const uint8_t kGraphicControl = 0xF9;

// The byte reader: never reads past the end, and remembers when it ran short.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Short() const { return m_short; }
    size_t Position() const { return m_pos; }
    size_t Left() const { return m_size - m_pos; }
    const uint8_t* Here() const { return m_data + m_pos; }

    uint8_t u8()
    {
        if (m_pos >= m_size) {
            m_short = true;
            return 0;
        }
        return m_data[m_pos++];
    }
    uint16_t u16le()
    {
        const uint8_t lo = u8();
        return static_cast<uint16_t>(lo | u8() << 8);
    }
    bool Skip(size_t n)
    {
        if (n > Left()) {
            m_pos = m_size;
            m_short = true;
            return false;
        }
        m_pos += n;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_short = false;
};

// Walks a chain of data sub-blocks up to and past its zero terminator.
bool SkipSubBlocks(ByteReader& in)
{
    for (;;) {
        const uint8_t length = in.u8();
        if (in.Short())
            return false;
        if (length == 0)
            return true;
        if (!in.Skip(length))
            return false;
    }
}

bool Fail(std::string& error, const char* text)
{
    error = text;
    return false;
}

} // namespace

int64_t LzwPixelCount(const std::vector<uint8_t>& codedData, uint8_t minCodeSize, uint64_t enough)
{
    if (minCodeSize < 2 || minCodeSize > 8)
        return -1;
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    const int kTableSize = 4096;
    // Length of the string each code stands for; literals are 1 long.
    static_assert(kTableSize == 4096, "GIF codes have at most 12 bits");
    std::vector<uint32_t> length(kTableSize, 1);

    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    uint64_t pixels = 0;

    uint32_t bits = 0;
    int bitCount = 0;
    size_t pos = 0;
    size_t blockLeft = 0;
    for (;;) {
        // Gather the bits of the next code from the sub-blocks.
        while (bitCount < codeSize) {
            if (blockLeft == 0) {
                if (pos >= codedData.size() || codedData[pos] == 0)
                    return static_cast<int64_t>(pixels); // the data ends without an end code
                blockLeft = codedData[pos++];
                if (blockLeft > codedData.size() - pos)
                    return -1;
            }
            bits |= static_cast<uint32_t>(codedData[pos++]) << bitCount;
            bitCount += 8;
            --blockLeft;
        }
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;

        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            return static_cast<int64_t>(pixels);
        if (previous < 0) {
            if (code > clear)
                return -1; // only literals exist right after a clear
            pixels += 1;
        } else if (code < next) {
            pixels += length[code];
            if (next < kTableSize)
                length[next++] = length[previous] + 1;
        } else if (code == next && next < kTableSize) {
            // The string being defined: the previous one and its first byte.
            length[next] = length[previous] + 1;
            pixels += length[next++];
        } else {
            return -1;
        }
        previous = code;
        if (next == (1 << codeSize) && codeSize < 12)
            ++codeSize;
        if (pixels >= enough)
            return static_cast<int64_t>(pixels);
    }
}

bool ReadGifSource(const uint8_t* bytes, size_t size, GifSourceFrame& frame, std::string& error)
{
    frame = GifSourceFrame();
    if (size > kMaxInputBytes)
        return Fail(error, "file too large");
    ByteReader in(bytes, size);

    // Header: "GIF87a" or "GIF89a".
    if (size < 6 || std::memcmp(bytes, "GIF8", 4) != 0 || (bytes[4] != '7' && bytes[4] != '9') || bytes[5] != 'a')
        return Fail(error, "not a GIF file");
    in.Skip(6);

    // Logical screen descriptor; the global table follows when bit 7 is set.
    in.u16le(); // screen width: the movie's screen is made from the frames
    in.u16le(); // screen height
    const uint8_t screenPacked = in.u8();
    in.u8(); // background index
    in.u8(); // aspect ratio
    if (in.Short())
        return Fail(error, "screen descriptor truncated");
    const uint8_t* globalTable = nullptr;
    uint8_t globalBits = 0;
    if (screenPacked & 0x80) {
        globalBits = static_cast<uint8_t>((screenPacked & 7) + 1);
        globalTable = in.Here();
        if (!in.Skip(3u << globalBits))
            return Fail(error, "global colour table truncated");
    }

    for (;;) {
        const uint8_t introducer = in.u8();
        if (in.Short())
            return Fail(error, "file ends before an image");
        if (introducer == kTrailer)
            return Fail(error, "file holds no image");
        if (introducer == kExtension) {
            const uint8_t label = in.u8();
            if (label == kGraphicControl) {
                // Block size 4: packed, delay, transparent index; then the chain.
                const uint8_t blockSize = in.u8();
                if (blockSize == 4) {
                    const uint8_t packed = in.u8();
                    frame.delayCs = in.u16le();
                    frame.transparentIndex = in.u8();
                    frame.transparent = (packed & 1) != 0;
                } else if (!in.Skip(blockSize)) {
                    return Fail(error, "graphic control extension truncated");
                }
            }
            if (!SkipSubBlocks(in))
                return Fail(error, "extension truncated");
            continue;
        }
        if (introducer != kImageDescriptor)
            return Fail(error, "unknown block");

        // Image descriptor: left, top, width, height, packed.
        frame.left = in.u16le();
        frame.top = in.u16le();
        frame.width = in.u16le();
        frame.height = in.u16le();
        const uint8_t packed = in.u8();
        if (in.Short())
            return Fail(error, "image descriptor truncated");
        if (frame.width == 0 || frame.height == 0)
            return Fail(error, "image has no pixels");
        frame.interlaced = (packed & 0x40) != 0;
        if (packed & 0x80) {
            frame.tableBits = static_cast<uint8_t>((packed & 7) + 1);
            const uint8_t* local = in.Here();
            if (!in.Skip(3u << frame.tableBits))
                return Fail(error, "local colour table truncated");
            frame.table.assign(local, local + (3u << frame.tableBits));
        } else if (globalTable) {
            frame.tableBits = globalBits;
            frame.table.assign(globalTable, globalTable + (3u << globalBits));
        } else {
            return Fail(error, "image has no colour table");
        }
        if (frame.transparent && frame.transparentIndex >= (1u << frame.tableBits))
            frame.transparent = false; // an index outside the table marks nothing

        frame.minCodeSize = in.u8();
        if (in.Short())
            return Fail(error, "image data truncated");
        if (frame.minCodeSize < 2 || frame.minCodeSize > 8)
            return Fail(error, "bad LZW code size");
        const size_t start = in.Position();
        if (!SkipSubBlocks(in))
            return Fail(error, "image data truncated");
        frame.codedData.assign(bytes + start, bytes + in.Position());

        // The copied data must paint the whole frame, or the movie would show
        // a frame the input never had.
        const uint64_t pixels = uint64_t(frame.width) * frame.height;
        const int64_t decoded = LzwPixelCount(frame.codedData, frame.minCodeSize, pixels);
        if (decoded < 0)
            return Fail(error, "corrupt image data");
        if (static_cast<uint64_t>(decoded) < pixels)
            return Fail(error, "image data ends before the picture is filled");
        return true;
    }
}

} // namespace rookwell
