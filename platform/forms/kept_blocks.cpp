// The kept blocks: a short list of freed large blocks, best fit first.
#include "kept_blocks.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace kept_blocks {

namespace {

struct Kept {
    uint8_t* Data;
    size_t Capacity;
};

// Decoders on worker threads and the interface thread share the list. Both
// live to the process's end, so that pictures destroyed late still find them.
std::mutex& Lock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// Oldest first.
std::vector<Kept>& List()
{
    static auto* list = new std::vector<Kept>;
    return *list;
}

size_t gKeptBytes = 0;

// Large blocks come in whole 64 KB steps, so that pictures of nearly the same
// size share them.
size_t Rounded(size_t Bytes)
{
    constexpr size_t step = size_t(64) << 10;
    return Bytes >= kKeptMinBytes && Bytes <= SIZE_MAX - step ? (Bytes + step - 1) / step * step : Bytes;
}

// A kept block serves a request of at least three quarters of its size: a
// small picture does not hold a large block from a large one.
bool Fits(size_t Capacity, size_t Bytes)
{
    return Capacity >= Bytes && Capacity - Bytes <= Capacity / 4;
}

} // namespace

uint8_t* Take(size_t Bytes, size_t& Capacity)
{
    Capacity = 0;
    if (Bytes == 0)
        Bytes = 1;
    if (Bytes >= kKeptMinBytes) {
        std::lock_guard<std::mutex> lock(Lock());
        std::vector<Kept>& list = List();
        size_t best = list.size();
        for (size_t i = 0; i < list.size(); ++i)
            if (Fits(list[i].Capacity, Bytes) && (best == list.size() || list[i].Capacity < list[best].Capacity))
                best = i;
        if (best != list.size()) {
            const Kept found = list[best];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(best));
            gKeptBytes -= found.Capacity;
            Capacity = found.Capacity;
            return found.Data;
        }
    }
    const size_t size = Rounded(Bytes);
    auto* data = static_cast<uint8_t*>(std::malloc(size));
    if (!data && KeptBytes() > 0) {
        ReleaseAll();
        data = static_cast<uint8_t*>(std::malloc(size));
    }
    if (data)
        Capacity = size;
    return data;
}

void Give(uint8_t* Block, size_t Capacity)
{
    if (!Block)
        return;
    if (Capacity < kKeptMinBytes || Capacity > kKeptMaxBytes) {
        std::free(Block);
        return;
    }
    std::vector<uint8_t*> dropped;
    {
        std::lock_guard<std::mutex> lock(Lock());
        std::vector<Kept>& list = List();
        list.push_back({Block, Capacity});
        gKeptBytes += Capacity;
        size_t drop = 0;
        while (gKeptBytes > kKeptMaxBytes) {
            gKeptBytes -= list[drop].Capacity;
            dropped.push_back(list[drop].Data);
            ++drop;
        }
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    // Outside the lock: giving pages back to the system takes a while.
    for (uint8_t* data : dropped)
        std::free(data);
}

void ReleaseAll()
{
    std::vector<Kept> list;
    {
        std::lock_guard<std::mutex> lock(Lock());
        list.swap(List());
        gKeptBytes = 0;
    }
    for (const Kept& k : list)
        std::free(k.Data);
}

size_t KeptBytes()
{
    std::lock_guard<std::mutex> lock(Lock());
    return gKeptBytes;
}

} // namespace kept_blocks
