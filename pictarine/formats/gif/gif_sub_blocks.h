// Data sub-blocks (a length byte of 1 to 255, that many bytes, a zero length
// at the end) and the byte helpers the GIF blocks read and write with; and
// TGifWriter, a write-only stream that cuts what it is given into sub-blocks.
#pragma once

#include "gif/gif_errors.h"

#include "forms/streams.h"
#include "forms/string_list.h"

#include <cstdint>

void WriteByte(TStream& Stream, uint8_t Value);
// The next byte, or -1 at the end of the stream.
int ReadByte(TStream& Stream);
// Reads exactly Size bytes; fewer raise "Premature end of data".
void ReadExact(TStream& Stream, void* Buffer, int64_t Size);
// Each string cut into sub-blocks of at most 255 bytes, then one zero byte.
void WriteTextBlocks(TStream& Stream, const TStrings& Strings);
// Clears the list; one string per sub-block until a zero length or the end.
void ReadTextBlocks(TStream& Stream, TStrings& Strings);
// Skips sub-blocks up to and including the zero length (or the end).
void SkipSubBlocks(TStream& Stream);

// A write-only adapter: reading and seeking raise "Invalid stream operation".
class TGifStream : public TStream {
public:
    explicit TGifStream(TStream& Target) : FStream(Target) {}
    const char* ClassName() const override { return "TGifStream"; }

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;

    TGifWarningHandler OnWarning;

protected:
    TStream& FStream;              // not owned
    uint8_t FBuffer[256] = {};     // [0] is the length, [1..255] the data
    int32_t FBufferCount = 1;      // bytes used, the length byte included
};

// Emits a sub-block of 255 each time 255 bytes are held, and what is left as
// a last, shorter one when destroyed; never the zero terminator.
class TGifWriter : public TGifStream {
public:
    using TGifStream::TGifStream;
    ~TGifWriter() override;
    const char* ClassName() const override { return "TGifWriter"; }

    int64_t Write(const void* Buffer, int64_t Count) override;
    void WriteByteFast(uint8_t Value)
    {
        FBuffer[FBufferCount++] = Value;
        if (FBufferCount == 256)
            FlushBlock();
    }
    bool HasPending() const { return FBufferCount > 1; }
    void Flush();

private:
    void FlushBlock();
};
