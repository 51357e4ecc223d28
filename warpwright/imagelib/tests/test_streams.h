// Streams that misbehave on purpose, for the codec tests.
#pragma once

#include <cstddef>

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
