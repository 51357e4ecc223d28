// File and memory byte streams.
#include "imagelib/byte_stream.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// Alloc adds whole steps of this size to the present capacity, so a run of small writes doesn't
// reallocate each time.
const DWORD kGrowStepBytes = 4096;
}

bool CByteStream::PutC(BYTE c)
{
    return Write(&c, 1, 1) == 1;
}

// ---- CFileStream ----

CFileStream::CFileStream(FILE* file) : stream(file), closeStream(file == nullptr) {}

// Shares the FILE and therefore its position with the other stream, but does not own it: this copy
// won't close it, so it is usable only while the owner keeps the file open.
CFileStream::CFileStream(const CFileStream& other)
    : CByteStream(other), stream(other.stream), closeStream(false)
{
}

CFileStream& CFileStream::operator=(const CFileStream& other)
{
    // Without this test, self-assignment would close an owned file and then go on with the closed
    // pointer.
    if (this != &other) {
        Close();
        stream = other.stream;
        closeStream = false;
    }
    return *this;
}

CFileStream::~CFileStream()
{
    Close();
}

bool CFileStream::Open(const char* path, const char* mode)
{
    // A stream that is already attached is refused, a borrowed one too: Close leaves a borrowed
    // FILE in place, so it still blocks a later Open.
    if (stream)
        return false;
    stream = fopen(path, mode);
    if (!stream)
        return false;
    closeStream = true;
    return true;
}

bool CFileStream::Close()
{
    if (!stream || !closeStream)
        return true;
    const int result = fclose(stream);
    // Cleared even when fclose reports an error, since the FILE is gone either way and the
    // destructor calls Close again.
    stream = nullptr;
    return result == 0;
}

size_t CFileStream::Read(void* buffer, size_t size, size_t count)
{
    return stream ? fread(buffer, size, count, stream) : 0;
}

size_t CFileStream::Write(const void* buffer, size_t size, size_t count)
{
    return stream ? fwrite(buffer, size, count, stream) : 0;
}

bool CFileStream::Seek(long offset, int origin)
{
    return stream && fseek(stream, offset, origin) == 0;
}

long CFileStream::Tell()
{
    return stream ? ftell(stream) : 0;
}

long CFileStream::Size()
{
    // Measures by seeking to the end and back, so the caller's position is kept; a successful seek
    // also clears the end-of-file flag that Eof reads.
    if (!stream)
        return -1;
    const long here = ftell(stream);
    if (here < 0 || fseek(stream, 0, SEEK_END) != 0)
        return -1;
    const long end = ftell(stream);
    fseek(stream, here, SEEK_SET);
    return end;
}

bool CFileStream::Flush()
{
    return stream && fflush(stream) == 0;
}

bool CFileStream::Eof()
{
    // True only after a read has run into the end. The memory stream differs: it reports the end
    // as soon as its position reaches the size.
    return !stream || feof(stream) != 0;
}

long CFileStream::Error()
{
    return stream ? (ferror(stream) != 0 ? 1 : 0) : -1;
}

bool CFileStream::PutC(BYTE c)
{
    return stream && fputc(c, stream) == c;
}

long CFileStream::GetC()
{
    return stream ? getc(stream) : -1;
}

// ---- CMemoryStream ----

CMemoryStream::CMemoryStream(BYTE* data, DWORD bytes)
    : buffer(data), size(static_cast<LONG>(bytes)), freeOnClose(data == nullptr), position(0),
      capacity(static_cast<LONG>(bytes))
{
    // Sizes are signed 32-bit values, so a larger count is cut to INT32_MAX instead of turning
    // negative.
    if (bytes > static_cast<DWORD>(INT32_MAX))
        size = capacity = INT32_MAX;
}

// A view of the same bytes with its own position. It is valid only while the other stream keeps
// that buffer; a write that outgrows the capacity gives this stream its own copy through Alloc.
CMemoryStream::CMemoryStream(const CMemoryStream& other)
    : CByteStream(other), buffer(other.buffer), size(other.size), freeOnClose(false), position(other.position),
      capacity(other.capacity)
{
}

CMemoryStream& CMemoryStream::operator=(const CMemoryStream& other)
{
    if (this != &other) {
        Close();
        buffer = other.buffer;
        size = other.size;
        freeOnClose = false;
        position = other.position;
        capacity = other.capacity;
    }
    return *this;
}

CMemoryStream::~CMemoryStream()
{
    Close();
}

bool CMemoryStream::Open()
{
    if (buffer)
        return false;
    buffer = static_cast<BYTE*>(malloc(1)); // a valid, empty owned buffer
    if (!buffer)
        return false;
    // The capacity is stated as 0 although one byte was allocated, so the first write goes through
    // Alloc and gets a full step.
    size = capacity = position = 0;
    freeOnClose = true;
    return true;
}

BYTE* CMemoryStream::GetBuffer()
{
    // The caller now has to free the buffer. The stream can still use it, and a write that has to
    // grow moves the stream to a new buffer, leaving the caller's pointer on the old one.
    freeOnClose = false;
    return buffer;
}

bool CMemoryStream::Close()
{
    // A buffer that isn't owned is neither freed nor detached: the stream stays readable after
    // Close.
    if (buffer && freeOnClose) {
        free(buffer);
        buffer = nullptr;
        size = 0;
        capacity = 0;
        position = 0;
    }
    return true;
}

void CMemoryStream::Free()
{
    Close();
}

bool CMemoryStream::Alloc(DWORD bytes)
{
    if (capacity >= 0 && static_cast<DWORD>(capacity) >= bytes)
        return true;
    if (bytes > static_cast<DWORD>(INT32_MAX))
        return false;
    const DWORD missing = bytes - static_cast<DWORD>(capacity);
    // The shortfall is rounded up to whole steps in 64 bits, so the sum can't wrap. With a
    // capacity of 100 and 5000 bytes wanted, 4900 are missing, two steps are added and the result
    // is 8292.
    const uint64_t grown = static_cast<uint64_t>(capacity) + (static_cast<uint64_t>(missing) + kGrowStepBytes - 1) /
                                                                 kGrowStepBytes * kGrowStepBytes;
    if (grown > static_cast<uint64_t>(INT32_MAX))
        return false;
    BYTE* grownBuffer;
    if (buffer && freeOnClose) {
        grownBuffer = static_cast<BYTE*>(realloc(buffer, static_cast<size_t>(grown)));
    } else {
        // A caller's buffer was not allocated by us: copy it rather than realloc it.
        grownBuffer = static_cast<BYTE*>(malloc(static_cast<size_t>(grown)));
        if (grownBuffer && buffer && size > 0)
            memcpy(grownBuffer, buffer, static_cast<size_t>(size));
    }
    // A failed realloc leaves the old block intact, so buffer, size and capacity still match after
    // this return.
    if (!grownBuffer)
        return false;
    buffer = grownBuffer;
    capacity = static_cast<LONG>(grown);
    freeOnClose = true;
    return true;
}

size_t CMemoryStream::Read(void* dst, size_t elementSize, size_t count)
{
    if (!buffer || !dst || position > size || elementSize == 0 || count == 0)
        return 0;
    const size_t left = static_cast<size_t>(size - position);
    size_t bytes = left;
    // Dividing avoids overflow in elementSize * count. When too little is left, all of it is
    // copied but only whole elements are counted: with 10 bytes left, 3 elements of 4 bytes return
    // 2 and the position moves to the end.
    if (count <= left / elementSize)
        bytes = elementSize * count;
    memcpy(dst, buffer + position, bytes);
    position += static_cast<LONG>(bytes);
    return bytes / elementSize;
}

size_t CMemoryStream::Write(const void* src, size_t elementSize, size_t count)
{
    if (!buffer || !src || elementSize == 0 || count == 0)
        return 0;
    if (count > static_cast<size_t>(INT32_MAX) / elementSize)
        return 0;
    const size_t bytes = elementSize * count;
    // Keeps position + bytes within INT32_MAX, so the cast and the addition below can't overflow.
    if (bytes > static_cast<size_t>(INT32_MAX - position))
        return 0;
    const LONG end = position + static_cast<LONG>(bytes);
    if (!Alloc(static_cast<DWORD>(end)))
        return 0;
    // A write beyond the end leaves no uninitialised bytes in between.
    if (position > size)
        memset(buffer + size, 0, static_cast<size_t>(position - size));
    memcpy(buffer + position, src, bytes);
    position = end;
    if (position > size)
        size = position;
    return count;
}

bool CMemoryStream::Seek(long offset, int origin)
{
    if (!buffer)
        return false;
    long long base;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = position; break;
    case 2: base = size; break;
    default: return false;
    }
    // Computed in 64 bits before the range test. A target past the end is allowed: reads there
    // return 0, Error reports 1, and a later write fills the gap with zeros.
    const long long target = base + offset;
    if (target < 0 || target > INT32_MAX)
        return false;
    position = static_cast<LONG>(target);
    return true;
}

long CMemoryStream::Tell()
{
    return buffer ? position : -1;
}

long CMemoryStream::Size()
{
    return buffer ? size : -1;
}

bool CMemoryStream::Flush()
{
    return buffer != nullptr;
}

bool CMemoryStream::Eof()
{
    return !buffer || position >= size;
}

long CMemoryStream::Error()
{
    if (!buffer)
        return -1;
    return position > size ? 1 : 0;
}

bool CMemoryStream::PutC(BYTE c)
{
    return Write(&c, 1, 1) == 1;
}

long CMemoryStream::GetC()
{
    if (Eof())
        return -1;
    return buffer[position++];
}

#ifdef _WIN32
bool CFileStream::Open(const wchar_t* path, const wchar_t* mode)
{
    if (stream)
        return false;
    stream = _wfopen(path, mode);
    if (!stream)
        return false;
    closeStream = true;
    return true;
}
#endif
