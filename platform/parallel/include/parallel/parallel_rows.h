// Splits a range of rows into slices and runs them on every core at once:
// the calling thread and a team of threads made once for the process and
// kept waiting between splits.
//
//     parallel_rows::ForSlices(0, height, 1, [&](int32_t first, int32_t end) {
//         for (int32_t y = first; y < end; ++y)
//             FilterRow(y);                   // touches row y only
//     });
//
// The work of one slice must not depend on another's: every row is done
// exactly once, in no particular order. The calling thread always makes the
// first slice, so a slice may wait for work the caller does in its own. A
// split made while another runs (from another thread, or from inside a slice)
// runs on its caller's thread alone, so splits never wait for each other.
#pragma once

#include <cstdint>
#include <functional>

namespace parallel_rows {

// The threads a split uses: the machine's cores, or the limit when one is set
// (at most 64, whatever the limit).
int Threads();
// Limit 1 runs every split on its caller's thread (the one-core result that
// the tests compare with); 0 lifts the limit. A limit above the machine's
// cores is kept as it is, so that tests may run more threads than it has.
void SetThreadLimit(int Limit);

// Calls Work(First', End') for slices that cover [First, End) once; slice
// starts other than First are First plus a multiple of Align (at least 1).
// Returns when every slice is done. An exception from a slice is passed on
// after all slices ended.
void ForSlices(int32_t First, int32_t End, int32_t Align, const std::function<void(int32_t, int32_t)>& Work);

} // namespace parallel_rows
