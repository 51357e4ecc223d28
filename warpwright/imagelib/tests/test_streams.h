// Streams that misbehave on purpose, for the codec tests.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "imagelib/byte_stream.h"

// A stream whose writes fail after a number of bytes, as on a full disk.
class FullDisk : public CMemoryStream {
public:
    explicit FullDisk(size_t bytes) : room(bytes) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        if (size * count > room)
            return 0;
        room -= size * count;
        return CMemoryStream::Write(buffer, size, count);
    }

private:
    size_t room;
};

// A stream on a medium that ends at byte `limit`: bytes at or beyond it cannot
// be written, so a write that reaches it is cut short, as a full disk or a
// file-size limit cuts it.
class CutStream : public CMemoryStream {
public:
    explicit CutStream(size_t end) : limit(end) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        const size_t at = position < 0 ? 0 : static_cast<size_t>(position);
        const size_t room = limit > at ? limit - at : 0;
        if (size == 0 || size * count <= room)
            return CMemoryStream::Write(buffer, size, count);
        return CMemoryStream::Write(buffer, size, room / size);
    }

private:
    size_t limit;
};

#ifdef __GLIBC__
// A C file with the same end: stdio buffers the bytes, and its write to the
// medium is cut short at the limit, then refused.
class CutFile {
public:
    explicit CutFile(size_t end) : limit(end)
    {
        cookie_io_functions_t io = {nullptr, &CutFile::WriteProc, &CutFile::SeekProc, nullptr};
        file = fopencookie(this, "w+", io);
    }
    ~CutFile()
    {
        if (file)
            fclose(file);
    }
    CutFile(const CutFile&) = delete;
    CutFile& operator=(const CutFile&) = delete;

    FILE* get() const { return file; }
    const std::vector<BYTE>& Bytes()
    {
        fflush(file);
        return data;
    }

private:
    static ssize_t WriteProc(void* cookie, const char* buffer, size_t n)
    {
        CutFile& self = *static_cast<CutFile*>(cookie);
        const size_t room = self.limit > self.position ? self.limit - self.position : 0;
        const size_t take = n < room ? n : room;
        if (take == 0 && n > 0)
            return -1;
        if (self.data.size() < self.position + take)
            self.data.resize(self.position + take);
        memcpy(self.data.data() + self.position, buffer, take);
        self.position += take;
        return static_cast<ssize_t>(take);
    }
    static int SeekProc(void* cookie, off64_t* offset, int whence)
    {
        CutFile& self = *static_cast<CutFile*>(cookie);
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(self.position)
                                                  : static_cast<off64_t>(self.data.size());
        if (base + *offset < 0)
            return -1;
        self.position = static_cast<size_t>(base + *offset);
        *offset = static_cast<off64_t>(self.position);
        return 0;
    }

    size_t limit;
    size_t position = 0;
    std::vector<BYTE> data;
    FILE* file = nullptr;
};
#endif
