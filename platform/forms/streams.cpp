// The stream base and the memory stream.
#include "forms/streams.h"

#include "forms/exceptions.h"
#include "kept_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// Memory streams grow in steps so that many small writes stay cheap.
constexpr int64_t kMemoryGrowStep = 8192;

} // namespace

// Finds the size by seeking to the end and then restores the position, so the stream must be
// seekable.
int64_t TStream::Size()
{
    const int64_t pos = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t)
{
    throw EStreamError("Stream size cannot be changed");
}

// All or nothing: a short read throws, though the stream may have advanced by then. A zero Count
// never reaches Read.
void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
    if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count))
        throw EReadError();
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count))
        throw EWriteError();
}

// A Count of zero means the whole source from its start; otherwise copying begins at the source's
// current position. Returns the number of bytes copied.
int64_t TStream::CopyFrom(TStream& Source, int64_t Count)
{
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    if (Count < 0)
        throw EReadError();
    constexpr int64_t kChunk = 61440;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(std::min(Count, kChunk)) + 1]);
    int64_t left = Count;
    while (left > 0) {
        // 150000 bytes go as 61440, 61440 and 27120.
        const int64_t n = std::min(left, kChunk);
        Source.ReadBuffer(buffer.get(), n);
        WriteBuffer(buffer.get(), n);
        left -= n;
    }
    return Count;
}

// Give suits small blocks from realloc as well as those from Take, since both come from the malloc
// heap; it frees the small ones at once.
TMemoryStream::~TMemoryStream()
{
    kept_blocks::Give(FMemory, static_cast<size_t>(FCapacity));
}

// Only grows, never shrinks. When memory runs out it throws with the old block and its capacity
// intact, so the content survives.
void TMemoryStream::Reserve(int64_t NewCapacity)
{
    if (NewCapacity <= FCapacity)
        return;
    if (static_cast<uint64_t>(NewCapacity) > std::numeric_limits<size_t>::max())
        throw EStreamError("Out of memory while expanding memory stream");
    if (static_cast<size_t>(NewCapacity) < kept_blocks::kKeptMinBytes) {
        // A failed realloc leaves FMemory valid, so the result is tested before it replaces the
        // pointer.
        void* grown = std::realloc(FMemory, static_cast<size_t>(NewCapacity));
        if (!grown)
            throw EStreamError("Out of memory while expanding memory stream");
        FMemory = static_cast<uint8_t*>(grown);
        FCapacity = NewCapacity;
        return;
    }
    // Large streams (a whole picture file) take kept blocks, and grow by half
    // at a time so that a stream written in small pieces is not copied over
    // and over.
    const int64_t wanted = std::max(NewCapacity, FCapacity + FCapacity / 2);
    size_t capacity = 0;
    uint8_t* grown = kept_blocks::Take(static_cast<size_t>(wanted), capacity);
    // When the extra half cannot be had, the exact request may still succeed.
    if (!grown)
        grown = kept_blocks::Take(static_cast<size_t>(NewCapacity), capacity);
    if (!grown)
        throw EStreamError("Out of memory while expanding memory stream");
    // FMemory can be null while FSize is zero, and only the bytes in use need copying.
    if (FSize > 0)
        std::memcpy(grown, FMemory, static_cast<size_t>(FSize));
    // The old block may go only after the copy above, because Give can free it or offer it to
    // another thread.
    kept_blocks::Give(FMemory, static_cast<size_t>(FCapacity));
    FMemory = grown;
    // The block may be larger than requested; recording its real size uses the surplus and lets
    // Give account for it correctly.
    FCapacity = static_cast<int64_t>(capacity);
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0)
        throw EStreamError("Invalid stream size");
    // Rounds up to a whole step: 10000 bytes reserve 16384.
    if (NewSize > FCapacity)
        Reserve((NewSize + kMemoryGrowStep - 1) / kMemoryGrowStep * kMemoryGrowStep);
    // New capacity has unspecified content, and shrinking leaves old bytes behind, so growth must
    // clear the range. This also fills the gap when Write starts past the end.
    if (NewSize > FSize)
        std::memset(FMemory + FSize, 0, static_cast<size_t>(NewSize - FSize));
    FSize = NewSize;
    // Shrinking pulls the position back to the new end; the block itself is kept.
    if (FPosition > FSize)
        FPosition = FSize;
}

void TMemoryStream::Clear()
{
    kept_blocks::Give(FMemory, static_cast<size_t>(FCapacity));
    FMemory = nullptr;
    FSize = FCapacity = FPosition = 0;
}

// Returns fewer bytes than asked near the end and zero at or past it, which ReadBuffer turns into
// an error.
int64_t TMemoryStream::Read(void* Buffer, int64_t Count)
{
    if (Count <= 0 || FPosition >= FSize)
        return 0;
    const int64_t n = std::min(Count, FSize - FPosition);
    std::memcpy(Buffer, FMemory + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    // Checked by subtraction, since computing the sum first could overflow.
    if (Count > std::numeric_limits<int64_t>::max() - FPosition)
        throw EWriteError();
    const int64_t end = FPosition + Count;
    if (end > FSize)
        SetSize(end);
    std::memcpy(FMemory + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    int64_t base = 0;
    switch (Origin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = FPosition; break;
    case soEnd: base = FSize; break;
    }
    // The base is never negative, so only a positive offset can overflow; the second test refuses
    // positions before the start.
    if ((Offset > 0 && base > std::numeric_limits<int64_t>::max() - Offset) || base + Offset < 0)
        throw EStreamError("Invalid stream position");
    // A position past the end is allowed; the next write fills the gap with zeros.
    FPosition = base + Offset;
    return FPosition;
}

// Replaces the content with the whole source, wherever its position was, and leaves this stream at
// its start.
void TMemoryStream::LoadFromStream(TStream& Stream)
{
    Stream.SetPosition(0);
    const int64_t count = Stream.Size();
    SetSize(count);
    FPosition = 0;
    if (count != 0)
        Stream.ReadBuffer(FMemory, count);
}

// Writes the whole content regardless of FPosition, which does not move.
void TMemoryStream::SaveToStream(TStream& Stream)
{
    if (FSize != 0)
        Stream.WriteBuffer(FMemory, FSize);
}

void TMemoryStream::LoadFromFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
}
