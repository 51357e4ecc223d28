// Reading helpers shared by every byte source, and the in-memory source.
#include "tagloom/byte_source.h"

#include <algorithm>
#include <cstring>

namespace tagloom {

bool ByteSource::skip(uint32_t distanceBytes)
{
    // Sources that cannot seek (WinInet under Wine) move forward by reading.
    uint8_t scratch[4096];
    while (distanceBytes > 0) {
        const size_t want = std::min<size_t>(distanceBytes, sizeof scratch);
        const size_t got = ReadFully(*this, scratch, want);
        if (got != want)
            return false;
        distanceBytes -= static_cast<uint32_t>(got);
    }
    return true;
}

size_t ReadFully(ByteSource& source, void* buffer, size_t sizeBytes)
{
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < sizeBytes) {
        const size_t got = source.read(out + done, sizeBytes - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

size_t MemorySource::read(void* buffer, size_t sizeBytes)
{
    const size_t n = std::min(sizeBytes, size_ - pos_);
    if (n > 0)
        std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
}

bool MemorySource::skip(uint32_t distanceBytes)
{
    if (distanceBytes > size_ - pos_)
        return false;
    pos_ += distanceBytes;
    return true;
}

} // namespace tagloom
