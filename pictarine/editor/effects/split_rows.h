// Splitting an effect's rows across the cores while keeping the progress and
// stop rule of a row-by-row loop. Only this module (and its tests) include it.
#pragma once

#include "effects/filter_progress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace effects_detail {

// How many groups of rows (see SplitRows) each thread may be ahead of the
// last one reported: enough that the threads seldom wait for the reports,
// few enough that the rows a stop throws away stay a handful a thread.
constexpr int32_t kGroupsAheadPerThread = 8;

// Runs Work(First', End') over the rows First..Last of a loop, split across
// the cores, and keeps the progress and stop rule of a row-by-row loop.
//
// The rows go out in groups of Align rows (the last one shorter), taken in
// order by every thread as it comes free; a group's rows are those Work gets
// at once. Each row is reported (ReportProgress with Last) on the calling
// thread, in order, as soon as it and all before it are made: the calling
// thread makes groups too and reports between them. When a report answers
// false, no thread starts another group, and the rows after the reported one
// that were made meanwhile are put back as they were: from Originals (the
// rows as they were before the routine, when it keeps them) or from the
// copies of the rows in flight taken before each group; the answer is then
// false. Loop index y writes Rows[y] alone.
//
// Without a callback the rows are simply split (parallel_rows::ForSlices).
using RowRange = std::function<void(int32_t First, int32_t End)>;
bool SplitRows(std::vector<uint8_t*>& Rows, size_t RowBytes, int32_t First, int32_t Last,
               const TFilterProgressEvent& OnProgress, const std::vector<const uint8_t*>* Originals, int32_t Align,
               const RowRange& Work);

// The same for row ranges that need working space of their own: each thread
// taking part (each slice, without a callback) calls MakeWork once and runs
// its groups through the row range it returns, which keeps its space from
// one group to the next instead of making it again for every group.
bool SplitRowsEach(std::vector<uint8_t*>& Rows, size_t RowBytes, int32_t First, int32_t Last,
                   const TFilterProgressEvent& OnProgress, const std::vector<const uint8_t*>* Originals,
                   int32_t Align, const std::function<RowRange()>& MakeWork);

} // namespace effects_detail
