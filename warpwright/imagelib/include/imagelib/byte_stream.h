// The byte-stream interface of all image input and output, over C stdio files
// and growable memory buffers.
#pragma once

#include <cstddef>
#include <cstdio>

#include "imagelib/imagelib_export.h"
#include "win_types.h"

class IMAGELIB_EXPORT CByteStream {
public:
    CByteStream() {}
    CByteStream(const CByteStream&) {}
    CByteStream& operator=(const CByteStream&) { return *this; }
    virtual ~CByteStream() {}

    virtual bool Close() = 0;
    // Returns the number of whole elements read.
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    // origin: 0 from the start, 1 from the current position, 2 from the end.
    virtual bool Seek(long offset, int origin) = 0;
    virtual long Tell() = 0;
    virtual long Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    virtual long Error() = 0;
    virtual bool PutC(BYTE c);
    // The next byte, or -1 at the end.
    virtual long GetC() = 0;
};

class IMAGELIB_EXPORT CFileStream : public CByteStream {
public:
    // A stream handed in is never closed by this object.
    explicit CFileStream(FILE* stream = nullptr);
    // A copy shares the stream but never owns it, so it is closed only once.
    CFileStream(const CFileStream& other);
    CFileStream& operator=(const CFileStream& other);
    ~CFileStream() override;

    bool Open(const char* path, const char* mode);
#ifdef _WIN32
    bool Open(const wchar_t* path, const wchar_t* mode);
#endif

    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(long offset, int origin) override;
    long Tell() override;
    long Size() override;
    bool Flush() override;
    bool Eof() override;
    long Error() override;
    bool PutC(BYTE c) override;
    long GetC() override;

protected:
    FILE* stream;       // owned only when closeStream is set
    bool closeStream;
};

class IMAGELIB_EXPORT CMemoryStream : public CByteStream {
public:
    // Wraps the caller's buffer as data of that size; the caller keeps it
    // unless a write has to grow it, after which the stream owns a copy.
    explicit CMemoryStream(BYTE* buffer = nullptr, DWORD size = 0);
    // A copy shares the buffer but never owns it, so it is freed only once.
    CMemoryStream(const CMemoryStream& other);
    CMemoryStream& operator=(const CMemoryStream& other);
    ~CMemoryStream() override;

    bool Open();
    // Hands the buffer to the caller, who frees it with free().
    BYTE* GetBuffer();

    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(long offset, int origin) override;
    long Tell() override;
    long Size() override;
    bool Flush() override;
    bool Eof() override;
    long Error() override;
    bool PutC(BYTE c) override;
    long GetC() override;

    // Bytes allocated (grows in 4096-byte steps).
    LONG Capacity() const { return capacity; }

protected:
    // Makes room for bytes; false (buffer unchanged) when that cannot be done.
    bool Alloc(DWORD bytes);
    void Free();

    BYTE* buffer;       // owned only when freeOnClose is set
    LONG size;          // bytes of valid data
    bool freeOnClose;
    LONG position;
    LONG capacity;
};
