// Growable byte buffer with an MSB-first bit writer, as SWF records need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

// A record that the SWF format cannot hold, or a writer used out of order.
// Nothing is written for such a movie: Pellow catches it at its entry, as it
// catches every failure, and leaves no file.
class CSwfFormatError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Raises CSwfFormatError with `what` unless `holds`.
void SwfCheck(bool holds, const char* what);

// The SWF file header stores the whole file length in a UI32.
constexpr uint64_t kMaxSwfFileBytes = 0xFFFFFFFFu;

// Bits for a field holding `magnitude`: 0 for 0, else the smallest n with
// magnitude < 2^n; plus `extra` (1 for the sign of signed fields); at most 32.
int BitsFor(uint32_t magnitude, int extra);

// |value| without overflow for INT32_MIN.
uint32_t Magnitude(int32_t value);

class CSwfBuffer {
public:
    CSwfBuffer();

    // Appends the low `count` bits (0..32) of value, most significant first.
    void WriteBits(uint32_t value, int count);
    void Align();
    void WriteU8(uint32_t value);
    void WriteU16(uint32_t value);
    void WriteU32(uint32_t value);
    void WriteString(const char* text, bool terminate);

    // Refers to `length` bytes at `data`, placed at the current (aligned)
    // position when the buffer is written. The data is not copied or owned.
    void AddChunk(const uint8_t* data, size_t length);

    // Complete bytes plus all chunk lengths; 64-bit so that an oversized
    // movie is noticed rather than wrapped.
    uint64_t GetSize() const;

    // Moves `other`'s bytes and chunks to the end of this buffer; both must
    // be byte-aligned, since chunk positions count whole bytes.
    void Append(CSwfBuffer& other);

    // Tag header: UI16 code * 64 + min(length, 63), then UI32 length when the
    // short form cannot hold it; then appends `body` when given.
    void WriteTagHeader(int code, uint64_t length, CSwfBuffer* body);

    // Replaces bytes already written, starting at `offset` (the SWF header
    // is known only once everything after it is written).
    void Overwrite(size_t offset, const CSwfBuffer& from);

    // Writes the bytes with each chunk's data at its position; false when
    // the file did not take them all.
    bool WriteToFile(FILE* file) const;

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    struct Chunk {
        size_t position;      // complete bytes written before the chunk
        const uint8_t* data;  // not owned: the caller keeps it alive
        size_t length;
    };

    void FlushByte();

    std::vector<uint8_t> m_bytes;  // complete bytes only
    int m_freeBits = 8;            // bits still free in m_currentByte
    uint8_t m_currentByte = 0;
    std::vector<Chunk> m_chunks;
};
