// The team: worker threads that take slices of the current split from a
// shared counter, the caller taking them too.
#include "parallel/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace parallel_rows {

namespace {

constexpr int kMaxThreads = 64;

std::atomic<int> gLimit{0};

int Cores()
{
    static const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads);
    return cores;
}

class Team {
public:
    // Lives to the process's end: its threads wait on it until then.
    static Team& Instance()
    {
        static Team* team = new Team;
        return *team;
    }

    // False when another split holds the team.
    bool TryRun(int Slices, int Threads, const std::function<void(int)>& Slice)
    {
        std::unique_lock<std::mutex> busy(FBusy, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        Grow(Threads - 1);
        {
            std::lock_guard<std::mutex> lock(FLock);
            FSlice = &Slice;
            FSlices = Slices;
            FNext.store(1); // the first slice is the caller's
            FDone = 0;
            FError = nullptr;
            FHelpers = Threads - 1;
            ++FGeneration;
        }
        FWake.notify_all();
        Work(0);
        std::unique_lock<std::mutex> lock(FLock);
        FFinished.wait(lock, [&] { return FDone == FSlices && FActive == 0; });
        FSlice = nullptr;
        if (FError)
            std::rethrow_exception(FError);
        return true;
    }

private:
    Team() = default;

    void Grow(int Helpers)
    {
        while (static_cast<int>(FThreads.size()) < Helpers) {
            const int index = static_cast<int>(FThreads.size());
            FThreads.emplace_back([this, index] { Loop(index); });
            FThreads.back().detach();
        }
    }

    // Makes slice First (when not -1), then takes slices until none is left.
    void Work(int First = -1)
    {
        int done = 0;
        for (int i = First >= 0 ? First : FNext.fetch_add(1); i < FSlices; i = FNext.fetch_add(1)) {
            try {
                (*FSlice)(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(FLock);
                if (!FError)
                    FError = std::current_exception();
            }
            ++done;
        }
        if (done) {
            std::lock_guard<std::mutex> lock(FLock);
            FDone += done;
        }
    }

    void Loop(int Index)
    {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(FLock);
                FWake.wait(lock, [&] { return FGeneration != seen; });
                seen = FGeneration;
                // Only as many helpers as the split asked for join it.
                if (Index >= FHelpers || !FSlice)
                    continue;
                ++FActive;
            }
            Work();
            {
                std::lock_guard<std::mutex> lock(FLock);
                --FActive;
            }
            FFinished.notify_all();
        }
    }

    std::mutex FBusy; // held by the split that uses the team
    std::mutex FLock; // guards what follows
    std::condition_variable FWake;
    std::condition_variable FFinished;
    std::vector<std::thread> FThreads;
    const std::function<void(int)>* FSlice = nullptr;
    int FSlices = 0;
    std::atomic<int> FNext{0};
    int FDone = 0;
    int FActive = 0;
    int FHelpers = 0;
    uint64_t FGeneration = 0;
    std::exception_ptr FError;
};

thread_local bool tInsideSplit = false;

} // namespace

int Threads()
{
    const int limit = gLimit.load();
    return limit > 0 ? std::min(limit, kMaxThreads) : Cores();
}

void SetThreadLimit(int Limit)
{
    gLimit.store(std::max(Limit, 0));
}

void ForSlices(int32_t First, int32_t End, int32_t Align, const std::function<void(int32_t, int32_t)>& Work)
{
    if (End <= First)
        return;
    Align = std::max<int32_t>(Align, 1);
    const int64_t count = int64_t(End) - First;
    const int threads = Threads();
    // A few slices a thread, so that a thread slowed by others' work on a
    // shared machine does not hold up the end.
    const int64_t groups = (count + Align - 1) / Align;
    const int64_t wanted = std::min<int64_t>(groups, int64_t(threads) * 4);
    if (threads <= 1 || wanted <= 1 || tInsideSplit) {
        Work(First, End);
        return;
    }
    const int64_t groupsPerSlice = (groups + wanted - 1) / wanted;
    const int slices = static_cast<int>((groups + groupsPerSlice - 1) / groupsPerSlice);
    const std::function<void(int)> slice = [&](int I) {
        const int64_t first = First + int64_t(I) * groupsPerSlice * Align;
        const int64_t end = std::min<int64_t>(End, first + groupsPerSlice * Align);
        const bool outer = tInsideSplit;
        tInsideSplit = true;
        try {
            Work(static_cast<int32_t>(first), static_cast<int32_t>(end));
        } catch (...) {
            tInsideSplit = outer;
            throw;
        }
        tInsideSplit = outer;
    };
    if (!Team::Instance().TryRun(slices, std::min(threads, slices), slice))
        Work(First, End);
}

} // namespace parallel_rows
