// Shared internals of the effect routines: row access, the progress rule,
// the split of the rows across the cores (split_rows.h), the input snapshot
// of the neighbourhood filters and the generator's per-row session. Only
// this module (and its tests) include it.
#pragma once

#include "effects/filter_progress.h"
#include "split_rows.h"

#include "forms/bitmap.h"
#include "parallel/parallel_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace effects_detail {

// Row starts of a 24-bit bitmap, fetched once so the kernels index rows
// directly. Converts the bitmap to 24 bits when it has another format.
// Empty (no rows) for an empty bitmap: the routines then return at once,
// before any mean or progress division by the pixel count.
std::vector<uint8_t*> Rows24(TBitmap& Bitmap);

// A copy of the input that the filters read while they write the bitmap. A
// bitmap of its own, so that its memory is the block the last copy freed.
struct Snapshot {
    explicit Snapshot(const TBitmap& Source);
    TBitmap Copy;
    std::vector<const uint8_t*> Rows;
    ptrdiff_t Stride = 0; // bytes from one row to the next
};

// The shared progress rule: after finishing loop index I of a loop whose
// last index is Last, report I * 100 div Last; a one-step loop reports 100.
inline bool ReportProgress(const TFilterProgressEvent& OnProgress, int32_t I, int32_t Last)
{
    if (!OnProgress)
        return true;
    return OnProgress(Last > 0 ? static_cast<int32_t>(int64_t(I) * 100 / Last) : 100);
}

// First and last index of a rank filter's window around Index along an axis
// of Count pixels: Size / 2 back and the rest forward, moved inward at the
// start and cut short at the end. Both only grow with Index.
struct Span {
    int32_t First, Last;
};
inline Span WindowSpan(int32_t Index, int64_t Size, int32_t Count)
{
    const int64_t first = Index - Size / 2 > 0 ? Index - Size / 2 : 0;
    const int64_t last = first + Size < Count - 1 ? first + Size : Count - 1;
    return {static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

// The median of the rank filter over the rows of a 24-bit bitmap, for
// window sizes of at least 0 and at most twice the image.
void MedianFilter(TBitmap& Bitmap, std::vector<uint8_t*>& Rows, int64_t SizeX, int64_t SizeY,
                  const TFilterProgressEvent& OnProgress);

// Calls RowFn(up, mid, down, out, rowBytes) for rows 1..H-2 of a 24-bit
// bitmap of at least 3 by 3 pixels; smaller ones are left as they are. The
// rows above, at and below come from a copy of the input; the rows are split
// across the cores (SplitRows), with progress per row.
template <class RowFn>
void ForEachInnerRow(TBitmap& Bitmap, const TFilterProgressEvent& OnProgress, RowFn rowFn)
{
    auto rows = Rows24(Bitmap);
    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(rows.size());
    if (width < 3 || height < 3)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const Snapshot in(Bitmap);
    SplitRows(rows, rowBytes, 1, height - 2, OnProgress, &in.Rows, 1, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y)
            rowFn(in.Rows[y - 1], in.Rows[y], in.Rows[y + 1], rows[y], rowBytes);
    });
}

// Holds the program-wide generator for a run of draws (one row of noise or
// splash), so the lock is taken once per row rather than once per draw.
// Draws through a session continue the generator's one sequence.
class RandomSession {
public:
    RandomSession();
    ~RandomSession();
    RandomSession(const RandomSession&) = delete;
    RandomSession& operator=(const RandomSession&) = delete;
    int32_t Next(int32_t Range);

private:
    uint64_t FState;
};

// Wrapped bilinear sampling of the source point (X, Y) of a 24-bit image,
// as fisheye and twist do it; writes blue, green, red to Out. Answers false,
// writing nothing, when the point is not finite.
bool SampleWrapped(const std::vector<const uint8_t*>& Rows, int32_t Width, float X, float Y, uint8_t* Out);

// Splash with the generator as it stands (ApplySplash reseeds first).
void SplashFromCurrentSeed(TBitmap& Bitmap, int32_t Radius, const TFilterProgressEvent& OnProgress);

} // namespace effects_detail
