// The rank filters: maximum, median and minimum over a rectangular window.
//
// The window of a pixel depends on its column alone horizontally and on its
// row alone vertically, and both bounds only grow as the pixel moves right
// or down. So maximum and minimum are separable (the extreme over the
// window's rows, then a monotone queue along the row), and the median slides
// histograms along the rows and down the columns (median_filter.cpp); both
// give exactly what sorting each window would.
//
// The median counts only the window's pixels inside the image. (Counting
// the pixels beyond the right and bottom edges as zeros, as a buffer of
// full-window size would, darkens those edges and blackens the corners;
// inside the image every window is full and nothing differs.)
#include "effects/neighbourhood_filters.h"

#include "effects_internal.h"

#include <algorithm>
#include <cstring>

using effects_detail::ReportProgress;
using effects_detail::Rows24;
using effects_detail::Span;
using effects_detail::WindowSpan;

namespace {

// Sizes below 0 are taken as 0 (a one-pixel window); sizes beyond twice the
// image give the same windows as twice the image, and keep sums in range.
int64_t EffectiveSize(int32_t Size, int32_t Count)
{
    return std::min<int64_t>(std::max<int32_t>(Size, 0), int64_t(Count) * 2);
}

// Sliding-window extreme along one line of Count pixels of 3 channels:
// Out[i] = the extreme of In[First(i)..Last(i)] per channel, where both
// bounds never decrease. Better(a, b) is true when a beats b.
template <class Better>
void SlideExtreme(const uint8_t* In, ptrdiff_t InStep, uint8_t* Out, ptrdiff_t OutStep, int32_t Count,
                  int64_t Size, std::vector<int32_t>& Queue, Better better)
{
    for (int c = 0; c < 3; ++c) {
        // Queue holds indices whose values decrease in rank: the front is the extreme.
        size_t head = 0, tail = 0;
        int32_t added = -1;
        for (int32_t i = 0; i < Count; ++i) {
            const Span span = WindowSpan(i, Size, Count);
            while (added < span.Last) {
                ++added;
                const uint8_t v = In[added * InStep + c];
                while (tail > head && !better(In[Queue[tail - 1] * InStep + c], v))
                    --tail;
                Queue[tail++] = added;
            }
            while (Queue[head] < span.First)
                ++head;
            Out[i * OutStep + c] = In[Queue[head] * InStep + c];
        }
    }
}

// Maximum (Larger) or minimum. Each output row takes the extreme of its
// window's rows of the input, then slides the extreme along that one row:
// every row is made from the input alone, so the rows split across the
// cores and a stop is seen after any row.
template <bool Larger>
void ExtremeFilter(const TBitmap& Bitmap, std::vector<uint8_t*>& Rows, int32_t Width, int64_t SizeX, int64_t SizeY,
                   const TFilterProgressEvent& OnProgress)
{
    auto better = [](uint8_t a, uint8_t b) { return Larger ? a > b : a < b; };
    const int32_t height = static_cast<int32_t>(Rows.size());
    const size_t rowBytes = static_cast<size_t>(Width) * 3;
    const effects_detail::Snapshot in(Bitmap);
    effects_detail::SplitRowsEach(Rows, rowBytes, 0, height - 1, OnProgress, &in.Rows, 1, [&] {
        return [&, down = std::vector<uint8_t>(rowBytes),
                queue = std::vector<int32_t>(static_cast<size_t>(Width) + 1)](int32_t first, int32_t end) mutable {
            for (int32_t y = first; y < end; ++y) {
                const Span window = WindowSpan(y, SizeY, height);
                uint8_t* acc = down.data();
                std::memcpy(acc, in.Rows[window.First], rowBytes);
                for (int32_t r = window.First + 1; r <= window.Last; ++r) {
                    const uint8_t* row = in.Rows[r];
                    for (size_t i = 0; i < rowBytes; ++i)
                        acc[i] = Larger ? std::max(acc[i], row[i]) : std::min(acc[i], row[i]);
                }
                SlideExtreme(acc, 3, Rows[y], 3, Width, SizeX, queue, better);
            }
        };
    });
}

} // namespace

void RankFilter(TBitmap& Bitmap, int32_t SizeX, int32_t SizeY, uint8_t Mode, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(rows.size());
    const int64_t sizeX = EffectiveSize(SizeX, width);
    const int64_t sizeY = EffectiveSize(SizeY, height);
    switch (Mode) {
    case rmMaximum:
        ExtremeFilter<true>(Bitmap, rows, width, sizeX, sizeY, OnProgress);
        break;
    case rmMinimum:
        ExtremeFilter<false>(Bitmap, rows, width, sizeX, sizeY, OnProgress);
        break;
    case rmMedian:
        effects_detail::MedianFilter(Bitmap, rows, sizeX, sizeY, OnProgress);
        break;
    default:
        // Any other mode leaves every pixel as it was; progress still runs.
        for (int32_t y = 0; y < height; ++y)
            if (!ReportProgress(OnProgress, y, height - 1))
                return;
        break;
    }
}
