// The rank filters: maximum, median and minimum over a rectangular window.
//
// The window of a pixel depends on its column alone horizontally and on its
// row alone vertically, and both bounds only grow as the pixel moves right
// or down. So maximum and minimum are separable (a monotone queue along each
// row, then the extreme over the window's rows), and the median slides a
// per-channel histogram along each row, adding and removing whole columns;
// both give exactly what sorting each window would. The median counts only
// the pixels inside the image (see MedianFilter).
#include "effects/neighbourhood_filters.h"

#include "effects_internal.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

using effects_detail::ReportProgress;
using effects_detail::Rows24;

namespace {

// First and last index of the window around Index along an axis of Count
// pixels: Size / 2 back and the rest forward, moved inward at the start and
// cut short at the end.
struct Span {
    int32_t First, Last;
};
Span WindowSpan(int32_t Index, int64_t Size, int32_t Count)
{
    const int64_t first = std::max<int64_t>(Index - Size / 2, 0);
    return {static_cast<int32_t>(first), static_cast<int32_t>(std::min<int64_t>(first + Size, Count - 1))};
}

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

// Maximum (Larger) or minimum: the horizontal pass runs on each input row
// when the first window needs it, before that row is overwritten; each
// output row then takes the extreme of its window's rows of that pass.
template <bool Larger>
void ExtremeFilter(std::vector<uint8_t*>& Rows, int32_t Width, int64_t SizeX, int64_t SizeY,
                   const TFilterProgressEvent& OnProgress)
{
    auto better = [](uint8_t a, uint8_t b) { return Larger ? a > b : a < b; };
    const int32_t height = static_cast<int32_t>(Rows.size());
    const size_t rowBytes = static_cast<size_t>(Width) * 3;
    std::vector<uint8_t> across(rowBytes * height);
    std::vector<uint8_t> extreme(rowBytes);
    std::vector<int32_t> queue(static_cast<size_t>(Width) + 1);
    int32_t ready = -1;
    const int32_t last = height - 1;
    for (int32_t y = 0; y <= last; ++y) {
        const Span window = WindowSpan(y, SizeY, height);
        while (ready < window.Last) {
            ++ready;
            SlideExtreme(Rows[ready], 3, across.data() + rowBytes * ready, 3, Width, SizeX, queue, better);
        }
        uint8_t* acc = extreme.data();
        std::memcpy(acc, across.data() + rowBytes * window.First, rowBytes);
        for (int32_t r = window.First + 1; r <= window.Last; ++r) {
            const uint8_t* row = across.data() + rowBytes * r;
            for (size_t i = 0; i < rowBytes; ++i)
                acc[i] = Larger ? std::max(acc[i], row[i]) : std::min(acc[i], row[i]);
        }
        std::memcpy(Rows[y], acc, rowBytes);
        if (!ReportProgress(OnProgress, y, last))
            return;
    }
}

// One channel's histograms of the windows of two neighbouring rows at once,
// each with a cursor at its lower middle value. The two windows share all
// their rows but at most one at either end, so the shared rows are counted
// once (in Shared) and the others in the row's own histogram; Below[k]
// counts the entries of window k under Cursor[k].
class MedianPair {
public:
    // Delta +1 adds a value, -1 removes it.
    template <int Delta>
    void Both(uint8_t V)
    {
        Shared[V] += Delta;
        Below[0] += (V < Cursor[0]) * Delta;
        Below[1] += (V < Cursor[1]) * Delta;
    }
    template <int Delta>
    void One(int K, uint8_t V)
    {
        Own[K][V] += Delta;
        Below[K] += (V < Cursor[K]) * Delta;
    }

    // The mean of the two middle entries of window K's sorted Total entries
    // (shifted down), or its one entry: the lower middle is entry Total div 2 - 1.
    uint8_t Median(int K, int32_t Total)
    {
        const int32_t* own = Own[K];
        auto count = [&](int32_t v) { return Shared[v] + own[v]; };
        int32_t& cursor = Cursor[K];
        int32_t& below = Below[K];
        const int32_t rank = Total >= 2 ? Total / 2 - 1 : 0;
        while (below > rank)
            below -= count(--cursor);
        while (below + count(cursor) <= rank)
            below += count(cursor++);
        const int32_t lower = cursor;
        if (Total < 2)
            return static_cast<uint8_t>(lower);
        int32_t upper = lower;
        if (below + count(lower) <= rank + 1)
            while (count(++upper) == 0) {
            }
        return static_cast<uint8_t>((lower + upper) >> 1);
    }

private:
    int32_t Shared[256] = {};
    int32_t Own[2][256] = {};
    int32_t Cursor[2] = {};
    int32_t Below[2] = {};
};

// The median of the window's real pixels. (Counting the pixels beyond the
// right and bottom edges as zeros, as a buffer of full-window size would,
// darkens those edges and blackens the corners; inside the image every
// window is full and nothing differs.) Rows are done two at a time; the
// second is held back until the first has been reported, so a stop leaves
// it as it was.
void MedianFilter(TBitmap& Bitmap, std::vector<uint8_t*>& Rows, int64_t SizeX, int64_t SizeY,
                  const TFilterProgressEvent& OnProgress)
{
    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(Rows.size());
    effects_detail::Snapshot in(Bitmap);
    const int32_t last = height - 1;
    std::vector<uint8_t> second(static_cast<size_t>(width) * 3);
    for (int32_t y = 0; y <= last; y += 2) {
        const bool two = y < last;
        const Span a = WindowSpan(y, SizeY, height);
        const Span b = two ? WindowSpan(y + 1, SizeY, height) : a;
        // Rows of both windows, of the first only and of the second only
        // (b starts at most one row after a, and ends no earlier).
        const Span both{b.First, a.Last}, first{a.First, b.First - 1}, next{a.Last + 1, two ? b.Last : a.Last};
        MedianPair histograms[3];
        // Adds or removes column x of the windows' rows.
        auto column = [&](int32_t x, auto delta) {
            constexpr int D = decltype(delta)::value;
            for (int32_t r = both.First; r <= both.Last; ++r) {
                const uint8_t* p = in.Rows[r] + 3 * x;
                histograms[0].Both<D>(p[0]);
                histograms[1].Both<D>(p[1]);
                histograms[2].Both<D>(p[2]);
            }
            for (int32_t r = first.First; r <= first.Last; ++r) {
                const uint8_t* p = in.Rows[r] + 3 * x;
                for (int c = 0; c < 3; ++c)
                    histograms[c].One<D>(0, p[c]);
            }
            for (int32_t r = next.First; r <= next.Last; ++r) {
                const uint8_t* p = in.Rows[r] + 3 * x;
                for (int c = 0; c < 3; ++c)
                    histograms[c].One<D>(1, p[c]);
            }
        };
        const int32_t rowsA = a.Last - a.First + 1, rowsB = b.Last - b.First + 1;
        int32_t added = -1;
        int32_t kept = 0; // the first column still in the histograms
        uint8_t* outA = Rows[y];
        uint8_t* outB = second.data();
        for (int32_t x = 0; x < width; ++x, outA += 3, outB += 3) {
            const Span span = WindowSpan(x, SizeX, width);
            while (added < span.Last)
                column(++added, std::integral_constant<int, 1>());
            while (kept < span.First)
                column(kept++, std::integral_constant<int, -1>());
            const int32_t columns = span.Last - span.First + 1;
            for (int c = 0; c < 3; ++c)
                outA[c] = histograms[c].Median(0, rowsA * columns);
            if (two)
                for (int c = 0; c < 3; ++c)
                    outB[c] = histograms[c].Median(1, rowsB * columns);
        }
        if (!ReportProgress(OnProgress, y, last))
            return;
        if (two) {
            std::memcpy(Rows[y + 1], second.data(), second.size());
            if (!ReportProgress(OnProgress, y + 1, last))
                return;
        }
    }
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
        ExtremeFilter<true>(rows, width, sizeX, sizeY, OnProgress);
        break;
    case rmMinimum:
        ExtremeFilter<false>(rows, width, sizeX, sizeY, OnProgress);
        break;
    case rmMedian:
        MedianFilter(Bitmap, rows, sizeX, sizeY, OnProgress);
        break;
    default:
        // Any other mode leaves every pixel as it was; progress still runs.
        for (int32_t y = 0; y < height; ++y)
            if (!ReportProgress(OnProgress, y, height - 1))
                return;
        break;
    }
}
