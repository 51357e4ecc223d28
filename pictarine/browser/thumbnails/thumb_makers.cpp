// The thumbnail maker's helpers: a queue no longer than the helpers.
#include "thumbnails/thumb_makers.h"

#include <algorithm>

// Makes thumbnails on a fixed set of helper threads. Hand enters an index in both FInHand and
// FWaiting; Run takes it from FWaiting, makes it without the lock and only then erases it from
// FInHand, which therefore covers waiting and running work alike. Hand blocks while that set is as
// large as the number of helpers.
TThumbMakers::TThumbMakers(int Helpers, std::function<void(int32_t)> Make, std::function<void()> Before)
    : FHelpers(static_cast<size_t>(std::max(Helpers, 1))), FMake(std::move(Make)), FBefore(std::move(Before))
{
    for (size_t i = 0; i < FHelpers; ++i)
        FThreads.emplace_back([this] { Run(); });
}

TThumbMakers::~TThumbMakers()
{
    WaitForAll();
    {
        std::lock_guard<std::mutex> lock(FLock);
        // Set under the lock, so no helper can miss it between its test and its sleep.
        FEnd = true;
    }
    FChanged.notify_all();
    for (std::thread& t : FThreads)
        t.join();
}

void TThumbMakers::Hand(int32_t Index)
{
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FInHand.size() < FHelpers; });
    FInHand.insert(Index);
    FWaiting.push_back(Index);
    // Helpers and waiting callers share FChanged, so waking just one could wake the wrong one.
    FChanged.notify_all();
}

void TThumbMakers::WaitFor(int32_t Index)
{
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FInHand.count(Index) == 0; });
}

void TThumbMakers::WaitForAll()
{
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FInHand.empty(); });
}

void TThumbMakers::Run()
{
    for (;;) {
        int32_t index;
        {
            std::unique_lock<std::mutex> lock(FLock);
            FChanged.wait(lock, [&] { return FEnd || !FWaiting.empty(); });
            if (FWaiting.empty())
                return;
            index = FWaiting.front();
            FWaiting.pop_front();
        }
        if (FBefore)
            FBefore();
        try {
            FMake(index);
        } catch (...) {
            // The record stays without its thumbnail, as a failed load leaves it.
        }
        {
            std::lock_guard<std::mutex> lock(FLock);
            // Reached after a failed make too, or WaitFor would never return.
            FInHand.erase(index);
        }
        FChanged.notify_all();
    }
}

int ThumbMakerCount()
{
    // hardware_concurrency may return 0 when the count is unknown.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}
