// Growable byte buffer with an MSB-first bit writer, as SWF records need.
#include "swf_buffer.h"

#include <cstring>

void SwfCheck(bool holds, const char* what)
{
    if (!holds)
        throw CSwfFormatError(what);
}

// Shifting until nothing is left counts the significant bits: 5 becomes zero after three shifts,
// so BitsFor(5, 1) is 4.
int BitsFor(uint32_t magnitude, int extra)
{
    int bits = 0;
    while (bits < 32 && (uint64_t{magnitude} >> bits) != 0)
        ++bits;
    bits += extra;
    return bits > 32 ? 32 : bits;
}

uint32_t Magnitude(int32_t value)
{
    return value < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(value))
                     : static_cast<uint32_t>(value);
}

CSwfBuffer::CSwfBuffer()
{
    m_bytes.reserve(1024);
}

// Bits never written stay zero, so an early flush pads the low end of the byte. Resetting
// m_freeBits to 8 marks the byte boundary that Align, AddChunk and Append test for.
void CSwfBuffer::FlushByte()
{
    m_bytes.push_back(m_currentByte);
    m_currentByte = 0;
    m_freeBits = 8;
}

void CSwfBuffer::WriteBits(uint32_t value, int count)
{
    SwfCheck(count >= 0 && count <= 32, "SWF: a bit field of more than 32 bits");
    // 64-bit masks: a count of 32 must not shift a 32-bit value by 32.
    uint64_t bits = value & ((uint64_t{1} << count) - 1);
    int left = count;
    while (left > 0) {
        // With 5 bits free, WriteBits(0x41, 8) puts the top five bits, 01000, into the current
        // byte and flushes it, then puts the remaining 001 at the top of the next, leaving 5 free
        // again.
        if (m_freeBits >= left) {
            m_currentByte |= static_cast<uint8_t>(bits << (m_freeBits - left));
            m_freeBits -= left;
            left = 0;
            if (m_freeBits == 0)
                FlushByte();
        } else {
            int take = m_freeBits;
            m_currentByte |= static_cast<uint8_t>(bits >> (left - take));
            left -= take;
            bits &= (uint64_t{1} << left) - 1;
            FlushByte();
        }
    }
}

void CSwfBuffer::Align()
{
    if (m_freeBits < 8)
        FlushByte();
}

void CSwfBuffer::WriteU8(uint32_t value)
{
    WriteBits(value & 0xFF, 8);
}

void CSwfBuffer::WriteU16(uint32_t value)
{
    // Low byte first, although bits within a byte go high first: 0x1234 is stored as 34 12.
    WriteU8(value);
    WriteU8(value >> 8);
}

void CSwfBuffer::WriteU32(uint32_t value)
{
    WriteU16(value);
    WriteU16(value >> 16);
}

void CSwfBuffer::WriteString(const char* text, bool terminate)
{
    for (; *text; ++text)
        WriteU8(static_cast<uint8_t>(*text));
    if (terminate)
        WriteU8(0);
}

void CSwfBuffer::AddChunk(const uint8_t* data, size_t length)
{
    SwfCheck(m_freeBits == 8, "SWF: data placed inside a byte");
    // Positions never decrease, because m_bytes only grows; WriteToFile relies on that order.
    m_chunks.push_back({m_bytes.size(), data, length});
}

uint64_t CSwfBuffer::GetSize() const
{
    uint64_t size = m_bytes.size();
    for (const Chunk& chunk : m_chunks)
        size += chunk.length;
    return size;
}

void CSwfBuffer::Append(CSwfBuffer& other)
{
    SwfCheck(m_freeBits == 8 && other.m_freeBits == 8, "SWF: buffers joined inside a byte");
    size_t base = m_bytes.size();
    m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
    for (const Chunk& chunk : other.m_chunks)
        m_chunks.push_back({base + chunk.position, chunk.data, chunk.length});
    other.m_chunks.clear();
}

void CSwfBuffer::WriteTagHeader(int code, uint64_t length, CSwfBuffer* body)
{
    const uint32_t kLongForm = 63;
    // 63 in the low six bits announces the long form, so a length of exactly 63 needs it too: code
    // 2 gives 133 for length 5, but 191 and a UI32 for length 63.
    uint32_t shortLength = length < kLongForm ? static_cast<uint32_t>(length) : kLongForm;
    WriteU16(static_cast<uint32_t>(code) * 64 + shortLength);
    if (shortLength == kLongForm) {
        // A body beyond UI32 cannot be described; the movie refuses to write
        // such a file (kMaxSwfFileBytes), so the clamp is never saved.
        WriteU32(length > kMaxSwfFileBytes ? 0xFFFFFFFFu : static_cast<uint32_t>(length));
    }
    if (body)
        Append(*body);
}

void CSwfBuffer::Overwrite(size_t offset, const CSwfBuffer& from)
{
    // Subtracting after the first comparison avoids the wrap that offset plus size could have.
    SwfCheck(offset <= m_bytes.size() && from.m_bytes.size() <= m_bytes.size() - offset,
             "SWF: bytes replaced beyond the end of the buffer");
    if (!from.m_bytes.empty())
        std::memcpy(&m_bytes[offset], from.m_bytes.data(), from.m_bytes.size());
}

bool CSwfBuffer::WriteToFile(FILE* file) const
{
    auto write = [file](const void* data, size_t length) {
        return length == 0 || std::fwrite(data, 1, length, file) == length;
    };
    size_t cursor = 0;
    // Chunk data takes no room in m_bytes, so the cursor moves only to the chunk's position. With
    // 10 bytes and two chunks at 4, the output is bytes 0 to 3, both chunks in order, then bytes 4
    // to 9.
    for (const Chunk& chunk : m_chunks) {
        if (chunk.position > cursor && !write(&m_bytes[cursor], chunk.position - cursor))
            return false;
        if (!write(chunk.data, chunk.length))
            return false;
        cursor = chunk.position;
    }
    return m_bytes.size() <= cursor || write(&m_bytes[cursor], m_bytes.size() - cursor);
}
