// Streams that misbehave on purpose, for the codec tests.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "byte_stream.h"

// A stream whose writes fail after a number of bytes, as on a full disk.
class FullDisk : public CMemoryStream {
public:
    explicit FullDisk(size_t room) : room_(room) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        if (size * count > room_)
            return 0;
        room_ -= size * count;
        return CMemoryStream::Write(buffer, size, count);
    }

private:
    size_t room_;
};

// A stream on a medium that ends at byte `limit`: bytes at or beyond it cannot
// be written, so a write that reaches it is cut short, as a full disk or a
// file-size limit cuts it.
class CutStream : public CMemoryStream {
public:
    explicit CutStream(size_t limit) : limit_(limit) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        const size_t at = position < 0 ? 0 : static_cast<size_t>(position);
        const size_t room = limit_ > at ? limit_ - at : 0;
        if (size == 0 || size * count <= room)
            return CMemoryStream::Write(buffer, size, count);
        return CMemoryStream::Write(buffer, size, room / size);
    }

private:
    size_t limit_;
};

#ifdef __GLIBC__
// A C file with the same end: stdio buffers the bytes, and its write to the
// medium is cut short at the limit, then refused.
class CutFile {
public:
    explicit CutFile(size_t limit) : limit_(limit)
    {
        cookie_io_functions_t io = {nullptr, &CutFile::WriteProc, &CutFile::SeekProc, nullptr};
        file_ = fopencookie(this, "w+", io);
    }
    ~CutFile()
    {
        if (file_)
            fclose(file_);
    }
    CutFile(const CutFile&) = delete;
    CutFile& operator=(const CutFile&) = delete;

    FILE* get() const { return file_; }
    const std::vector<BYTE>& Bytes()
    {
        fflush(file_);
        return data_;
    }

private:
    static ssize_t WriteProc(void* cookie, const char* buffer, size_t n)
    {
        CutFile& self = *static_cast<CutFile*>(cookie);
        const size_t room = self.limit_ > self.position_ ? self.limit_ - self.position_ : 0;
        const size_t take = n < room ? n : room;
        if (take == 0 && n > 0)
            return -1;
        if (self.data_.size() < self.position_ + take)
            self.data_.resize(self.position_ + take);
        memcpy(self.data_.data() + self.position_, buffer, take);
        self.position_ += take;
        return static_cast<ssize_t>(take);
    }
    static int SeekProc(void* cookie, off64_t* offset, int whence)
    {
        CutFile& self = *static_cast<CutFile*>(cookie);
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(self.position_)
                                                  : static_cast<off64_t>(self.data_.size());
        if (base + *offset < 0)
            return -1;
        self.position_ = static_cast<size_t>(base + *offset);
        *offset = static_cast<off64_t>(self.position_);
        return 0;
    }

    size_t limit_;
    size_t position_ = 0;
    std::vector<BYTE> data_;
    FILE* file_ = nullptr;
};
#endif
