// Helper threads that make thumbnails beside the maker thread: it hands them
// records in its visiting order and goes on while one of them is free, so a
// folder's thumbnails are made on several cores and the screen's come first.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class TThumbMakers {
public:
    // Make runs on the helpers, one record each at a time; Before runs on a
    // helper before each record (the maker thread's priority is taken there).
    TThumbMakers(int Helpers, std::function<void(int32_t Index)> Make, std::function<void()> Before);
    // Waits for the records in hand, then ends the helpers.
    ~TThumbMakers();
    TThumbMakers(const TThumbMakers&) = delete;
    TThumbMakers& operator=(const TThumbMakers&) = delete;

    // Hands record Index to a helper, waiting while every helper has one.
    void Hand(int32_t Index);
    // Waits until record Index is no longer in hand.
    void WaitFor(int32_t Index);
    // Waits until no record is in hand.
    void WaitForAll();

private:
    void Run();

    const size_t FHelpers;
    const std::function<void(int32_t)> FMake;
    const std::function<void()> FBefore;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<int32_t> FWaiting; // handed, not yet taken by a helper
    std::set<int32_t> FInHand;    // handed and not yet made
    bool FEnd = false;
    std::vector<std::thread> FThreads;
};

// The helpers a folder's thumbnails are made on: the machine's cores, at most
// four, since each may hold a picture decoded at full size.
int ThumbMakerCount();
