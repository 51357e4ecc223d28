// Polling a pass's rows in order from several threads.
#include "morph/row_poll_frontier.h"

#include <algorithm>

// The arriving thread polls all rows still open below its target, under the lock, so polls never
// overlap. After a stop the count stays at the refused row.
int CRowPollFrontier::Reach(int row)
{
    row = std::min(row, end);
    if (polled.load(std::memory_order_acquire) >= row)
        return row;
    std::lock_guard<std::mutex> hold(lock);
    int next = polled.load(std::memory_order_relaxed);
    while (next < row && !stopped.load(std::memory_order_relaxed)) {
        if (poll.PollCancel()) {
            stopped.store(true, std::memory_order_release);
            break;
        }
        ++next;
        polled.store(next, std::memory_order_release);
    }
    return std::min(row, next);
}
