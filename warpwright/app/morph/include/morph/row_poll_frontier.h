// The cancel poll of a pass whose rows are split across threads: rows are
// polled once each and in order, whichever thread needs a row first, so the
// pass stops where one thread would have stopped, at the first row whose poll
// answers yes, and every row above it is still made.
#pragma once

#include <atomic>
#include <mutex>

#include "morph/cancel_poll.h"

class CRowPollFrontier {
public:
    CRowPollFrontier(ICancelPoll& cancel, int rows) : poll(cancel), end(rows) {}

    CRowPollFrontier(const CRowPollFrontier&) = delete;
    CRowPollFrontier& operator=(const CRowPollFrontier&) = delete;

    // Polls the rows below `row` that no thread has polled yet, stopping at
    // the first that answers yes. Returns how far rows may be made: `row`, or
    // the stop row when that lies below it. Any thread may call it.
    int Reach(int row);

    // True when a poll answered yes.
    bool Stopped() const { return stopped.load(std::memory_order_acquire); }

private:
    ICancelPoll& poll;
    const int end;
    std::mutex lock;  // one poll at a time, in row order
    std::atomic<int> polled{0};  // rows below this were polled and answered no
    std::atomic<bool> stopped{false};
};
