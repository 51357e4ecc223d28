// The ordered split of an effect's rows: threads take groups of rows from a
// shared counter, no further than a window ahead of the reports; the calling
// thread reports the rows made, in order, between its own groups.
#include "split_rows.h"

#include "effects_internal.h"

#include "parallel/parallel_rows.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace effects_detail {

namespace {

class OrderedRows {
public:
    OrderedRows(std::vector<uint8_t*>& Rows, size_t RowBytes, int32_t First, int32_t Last,
                const TFilterProgressEvent& OnProgress, const std::vector<const uint8_t*>* Originals, int32_t Align,
                const std::function<RowRange()>& MakeWork)
        : FRows(Rows), FRowBytes(RowBytes), FFirst(First), FLast(Last), FOnProgress(OnProgress),
          FOriginals(Originals), FAlign(std::max<int32_t>(Align, 1)), FMakeWork(MakeWork)
    {
        const int64_t count = int64_t(Last) - First + 1;
        FGroups = static_cast<int32_t>((count + FAlign - 1) / FAlign);
        FThreads = std::min(std::max(parallel_rows::Threads(), 1), FGroups);
        FWindow = FThreads * kGroupsAheadPerThread;
        FDone.assign(static_cast<size_t>(FGroups), 0);
        if (!FOriginals)
            FSaved.resize(static_cast<size_t>(std::min(FWindow, FGroups)) * FAlign * FRowBytes);
    }

    bool Run()
    {
        FCaller = std::this_thread::get_id();
        // One loop a thread; a split that cannot have the team runs one loop
        // on this thread, which then makes and reports every group itself.
        parallel_rows::ForSlices(0, FThreads, 1, [this](int32_t, int32_t) { Loop(); });
        if (!FStopped)
            return true;
        // Every group taken is made by now; put back the rows after the stop.
        const int32_t made = std::min<int32_t>(FLast, FFirst + FNext * FAlign - 1);
        for (int32_t y = FStopRow + 1; y <= made; ++y)
            std::memcpy(FRows[y], FOriginals ? (*FOriginals)[y] : Saved(y), FRowBytes);
        return false;
    }

private:
    int32_t GroupStart(int32_t Group) const { return FFirst + Group * FAlign; }
    int32_t GroupEnd(int32_t Group) const { return std::min<int32_t>(FLast + 1, GroupStart(Group) + FAlign); }

    // The copy of row Y taken before its group was made. A group's slot is
    // used again only by the group a window later, which is taken only once
    // this group is reported: its copy is kept while a stop may need it.
    uint8_t* Saved(int32_t Y)
    {
        const int32_t group = (Y - FFirst) / FAlign;
        const size_t row = static_cast<size_t>(group % FWindow) * FAlign + (Y - GroupStart(group));
        return FSaved.data() + row * FRowBytes;
    }

    bool Ended() const { return FStopped || FFailed; }

    void Loop()
    {
        const bool caller = std::this_thread::get_id() == FCaller;
        RowRange work; // made with the thread's first group
        std::unique_lock<std::mutex> lock(FLock);
        try {
            for (;;) {
                if (caller)
                    ReportMade(lock);
                if (Ended())
                    break;
                const bool none = FNext >= FGroups;
                if (none && !caller)
                    break;
                if (none || FNext >= FReported + FWindow) {
                    if (caller) {
                        if (FReported == FGroups)
                            break;
                        FMadeInOrder.wait(lock, [&] { return Ended() || FDone[FReported]; });
                    } else {
                        FWindowMoved.wait(lock, [&] { return Ended() || FNext < FReported + FWindow; });
                    }
                    continue;
                }
                const int32_t group = FNext++;
                lock.unlock();
                const int32_t start = GroupStart(group), end = GroupEnd(group);
                if (!FOriginals)
                    for (int32_t y = start; y < end; ++y)
                        std::memcpy(Saved(y), FRows[y], FRowBytes);
                if (!work)
                    work = FMakeWork();
                work(start, end);
                lock.lock();
                FDone[group] = 1;
                if (group == FReported)
                    FMadeInOrder.notify_one();
            }
        } catch (...) {
            if (!lock.owns_lock())
                lock.lock();
            FFailed = true;
            FMadeInOrder.notify_all();
            FWindowMoved.notify_all();
            throw;
        }
    }

    // On the calling thread: reports every row made in order since the last
    // report, the lock released while the callback runs.
    void ReportMade(std::unique_lock<std::mutex>& Lock)
    {
        const int32_t from = FReported;
        while (!FStopped && FReported < FGroups && FDone[FReported]) {
            const int32_t start = GroupStart(FReported), end = GroupEnd(FReported);
            for (int32_t y = start; y < end; ++y) {
                Lock.unlock();
                const bool goOn = ReportProgress(FOnProgress, y, FLast);
                Lock.lock();
                if (!goOn) {
                    FStopped = true;
                    FStopRow = y;
                    break;
                }
            }
            if (!FStopped)
                ++FReported;
        }
        if (FReported != from || FStopped)
            FWindowMoved.notify_all();
    }

    std::vector<uint8_t*>& FRows;
    const size_t FRowBytes;
    const int32_t FFirst, FLast;
    const TFilterProgressEvent& FOnProgress;
    const std::vector<const uint8_t*>* const FOriginals;
    const int32_t FAlign;
    const std::function<RowRange()>& FMakeWork;
    int32_t FGroups = 0;
    int32_t FThreads = 1;
    int32_t FWindow = 1;
    std::vector<uint8_t> FSaved; // FWindow slots of FAlign rows
    std::thread::id FCaller;

    std::mutex FLock; // guards what follows
    std::condition_variable FMadeInOrder; // the caller waits for the next group to report
    std::condition_variable FWindowMoved; // the others wait for reports to let them on
    std::vector<uint8_t> FDone;
    int32_t FNext = 0;     // the next group to take
    int32_t FReported = 0; // groups reported whole
    bool FStopped = false;
    int32_t FStopRow = 0; // the row whose report answered false
    bool FFailed = false;
};

} // namespace

bool SplitRowsEach(std::vector<uint8_t*>& Rows, size_t RowBytes, int32_t First, int32_t Last,
                   const TFilterProgressEvent& OnProgress, const std::vector<const uint8_t*>* Originals,
                   int32_t Align, const std::function<RowRange()>& MakeWork)
{
    if (Last < First)
        return true;
    if (!OnProgress) {
        parallel_rows::ForSlices(First, Last + 1, Align,
                                 [&](int32_t Start, int32_t End) { MakeWork()(Start, End); });
        return true;
    }
    return OrderedRows(Rows, RowBytes, First, Last, OnProgress, Originals, Align, MakeWork).Run();
}

bool SplitRows(std::vector<uint8_t*>& Rows, size_t RowBytes, int32_t First, int32_t Last,
               const TFilterProgressEvent& OnProgress, const std::vector<const uint8_t*>* Originals, int32_t Align,
               const RowRange& Work)
{
    return SplitRowsEach(Rows, RowBytes, First, Last, OnProgress, Originals, Align, [&] { return Work; });
}

} // namespace effects_detail
