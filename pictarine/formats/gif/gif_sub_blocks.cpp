// Data sub-blocks and the sub-block writer.
#include "gif_sub_blocks.h"

#include <algorithm>
#include <cstring>

// Reads and writes the length-prefixed blocks that carry GIF data. The text helpers turn string
// lists into blocks and back, while TGifWriter collects bytes in FBuffer behind a reserved length
// byte and sends a block whenever it is full. Flush sends the remainder, and the caller writes the
// closing zero.
void WriteByte(TStream& Stream, uint8_t Value)
{
    Stream.WriteBuffer(&Value, 1);
}

int ReadByte(TStream& Stream)
{
    uint8_t b = 0;
    return Stream.Read(&b, 1) == 1 ? b : -1;
}

void ReadExact(TStream& Stream, void* Buffer, int64_t Size)
{
    if (Stream.Read(Buffer, Size) != Size)
        GifError(gif_text::PrematureEOF);
}

void WriteTextBlocks(TStream& Stream, const TStrings& Strings)
{
    for (int32_t i = 0; i < Strings.Count(); ++i) {
        const std::string& s = Strings[i];
        // 600 characters give blocks of 255, 255 and 90. An empty string writes nothing, since a
        // zero length would end the list early.
        for (size_t at = 0; at < s.size(); at += 255) {
            const uint8_t n = static_cast<uint8_t>(std::min<size_t>(255, s.size() - at));
            WriteByte(Stream, n);
            Stream.WriteBuffer(s.data() + at, n);
        }
    }
    WriteByte(Stream, 0);
}

void ReadTextBlocks(TStream& Stream, TStrings& Strings)
{
    Strings.Clear();
    for (int n = ReadByte(Stream); n > 0; n = ReadByte(Stream)) {
        std::string s(static_cast<size_t>(n), '\0');
        ReadExact(Stream, s.data(), n);
        Strings.Add(s);
    }
}

void SkipSubBlocks(TStream& Stream)
{
    const int64_t size = Stream.Size();
    for (int n = ReadByte(Stream); n > 0; n = ReadByte(Stream)) {
        const int64_t at = Stream.Position();
        // Held to the stream's size, so a cut-off block leaves the position at the end, where
        // ReadByte gives -1 and the loop stops.
        Stream.Seek(std::min<int64_t>(at + n, size), soBeginning);
    }
}

int64_t TGifStream::Read(void*, int64_t)
{
    throw EStreamError(gif_text::BadStreamOp);
}

int64_t TGifStream::Write(const void*, int64_t)
{
    throw EStreamError(gif_text::BadStreamOp);
}

int64_t TGifStream::Seek(int64_t, TSeekOrigin)
{
    throw EStreamError(gif_text::BadStreamOp);
}

TGifWriter::~TGifWriter()
{
    try {
        Flush();
    } catch (...) {
        // A destructor cannot report; Flush is called explicitly on the normal path.
    }
}

int64_t TGifWriter::Write(const void* Buffer, int64_t Count)
{
    const auto* p = static_cast<const uint8_t*>(Buffer);
    int64_t left = Count;
    while (left > 0) {
        // Takes what still fits: 300 bytes into an empty writer send one block of 255 and leave 45
        // waiting.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(left, 256 - FBufferCount));
        std::memcpy(FBuffer + FBufferCount, p, static_cast<size_t>(n));
        FBufferCount += n;
        p += n;
        left -= n;
        if (FBufferCount == 256)
            FlushBlock();
    }
    return Count;
}

void TGifWriter::FlushBlock()
{
    FBuffer[0] = static_cast<uint8_t>(FBufferCount - 1);
    // Reset before the write, so that if it raises, the destructor's Flush does not send the same
    // block again.
    FBufferCount = 1;
    FStream.WriteBuffer(FBuffer, FBuffer[0] + 1);
}

void TGifWriter::Flush()
{
    // An empty buffer must not go out: its length byte would be 0, which readers take as the end.
    if (HasPending())
        FlushBlock();
}
