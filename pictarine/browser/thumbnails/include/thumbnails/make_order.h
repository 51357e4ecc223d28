// The order in which the maker thread visits the records: the cells on
// screen first, then on from the first record not yet passed. The screen
// range is read again at every step, so a scroll during the work puts the
// new screen first.
#pragma once

#include <cstdint>
#include <functional>

struct TVisibleRange {
    int32_t First = 0;
    int32_t Last = -1;
};

struct TMakeLoopHooks {
    // The screen range as the browser last set it; it may be stale (beyond
    // the records) or change between calls.
    std::function<TVisibleRange()> Range;
    // Record Index still lacks its thumbnail.
    std::function<bool(int32_t Index)> NeedsMaking;
    // Makes record Index; Done already counts this attempt. False stops the loop.
    std::function<bool(int32_t Index, int32_t Done)> Make;
    // Asked after each step: true stops the loop.
    std::function<bool()> Terminated;
};

// Walks Count records; Done starts as the number of thumbnails that are
// already good and grows by one per attempt, so failures tried again on the
// sequential pass count twice. Returns false when stopped early.
bool RunMakeLoop(int32_t Count, int32_t& Done, const TMakeLoopHooks& Hooks);
