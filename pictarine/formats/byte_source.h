// A buffered byte source over a stream, for the readers that take a pixel or
// a byte at a time.
#pragma once

#include "forms/streams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Reads a stream forward through a 64 KB buffer, so that readers taking a
// pixel or a byte at a time do not call the stream for each.
class TByteSource {
public:
    explicit TByteSource(TStream& Stream) : FStream(Stream), FBuffer(65536) {}
    // Up to Count bytes into Dest; returns how many there were.
    int64_t Read(uint8_t* Dest, int64_t Count)
    {
        int64_t done = 0;
        while (done < Count) {
            if (FPos == FEnd && !Fill())
                break;
            const int64_t n = std::min<int64_t>(Count - done, FEnd - FPos);
            std::memcpy(Dest + done, FBuffer.data() + FPos, static_cast<size_t>(n));
            FPos += n;
            done += n;
        }
        return done;
    }
    // The next byte, or -1 at the end of the stream.
    int Byte()
    {
        if (FPos == FEnd && !Fill())
            return -1;
        return FBuffer[static_cast<size_t>(FPos++)];
    }

private:
    bool Fill()
    {
        FPos = 0;
        FEnd = FStream.Read(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
        if (FEnd < 0)
            FEnd = 0;
        return FEnd > 0;
    }
    TStream& FStream;
    std::vector<uint8_t> FBuffer;
    int64_t FPos = 0;
    int64_t FEnd = 0;
};
