// The maker thread's visiting order.
#include "thumbnails/make_order.h"

bool RunMakeLoop(int32_t Count, int32_t& Done, const TMakeLoopHooks& Hooks)
{
    if (Count <= 0)
        return true;
    int32_t doneUpTo = -1; // every record up to here was passed
    // A range set with an earlier, longer listing can point past the records:
    // such a start falls back to the first record not yet passed.
    auto startAt = [&](int32_t First) { return First >= 0 && First < Count ? First : doneUpTo + 1; };
    TVisibleRange range = Hooks.Range();
    int32_t lastSeenFirst = range.First;
    int32_t i = startAt(range.First);
    for (;;) {
        range = Hooks.Range();
        if (range.First != lastSeenFirst) {
            // The user scrolled: the new screen comes first.
            lastSeenFirst = range.First;
            i = startAt(range.First);
        }
        if (Hooks.NeedsMaking(i)) {
            ++Done;
            if (!Hooks.Make(i, Done))
                return false;
        }
        if (Hooks.Terminated())
            return false;
        if (i - 1 == doneUpTo)
            doneUpTo = i;
        if (doneUpTo == Count - 1)
            return true;
        ++i;
        if (i > range.Last || i >= Count)
            i = doneUpTo + 1;
    }
}
