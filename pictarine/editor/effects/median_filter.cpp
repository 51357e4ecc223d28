// The median of the rank filter: histograms slid along the rows.
//
// Rows are done a few at a time. Their windows share most of their rows,
// which are counted once; each window also counts its other rows, and keeps
// a cursor at its last median with the number of its entries under it.
// Moving right adds the column entering the windows and removes the one
// leaving them; each cursor then moves from the previous median, which is
// usually close by. The result is exactly that of sorting each window.
//
// Windows of few rows are done two rows at a time, comparing each value
// counted with both cursors. Taller windows are done four rows at a time:
// whether a value lies under each cursor is kept in a table, one 16-bit
// field per window, so one addition per value moves all four windows'
// counts under their cursors.
#include "effects_internal.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace effects_detail {

namespace {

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

// Windows of few rows: two rows at a time, each value compared with both
// cursors as it is counted. Rows Y and, when Two, Y + 1 into OutA and OutB.
void MedianPairRows(const Snapshot& in, int32_t width, int32_t height, int64_t SizeX, int64_t SizeY, int32_t y,
                    bool two, uint8_t* outA, uint8_t* outB)
{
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
    for (int32_t x = 0; x < width; ++x) {
        const Span span = WindowSpan(x, SizeX, width);
        while (added < span.Last)
            column(++added, std::integral_constant<int, 1>());
        while (kept < span.First)
            column(kept++, std::integral_constant<int, -1>());
        const int32_t columns = span.Last - span.First + 1;
        for (int c = 0; c < 3; ++c)
            outA[3 * x + c] = histograms[c].Median(0, rowsA * columns);
        if (two)
            for (int c = 0; c < 3; ++c)
                outB[3 * x + c] = histograms[c].Median(1, rowsB * columns);
    }
}

// The pairs of rows split across the cores; the rows are reported one by one.
void MedianInPairs(TBitmap& Bitmap, std::vector<uint8_t*>& Rows, int64_t SizeX, int64_t SizeY,
                   const TFilterProgressEvent& OnProgress)
{
    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(Rows.size());
    const Snapshot in(Bitmap);
    SplitRows(Rows, static_cast<size_t>(width) * 3, 0, height - 1, OnProgress, &in.Rows, 2,
              [&](int32_t first, int32_t end) {
                  for (int32_t y = first; y < end; y += 2) {
                      const bool two = y + 1 < end;
                      MedianPairRows(in, width, height, SizeX, SizeY, y, two, Rows[y], two ? Rows[y + 1] : nullptr);
                  }
              });
}

// Rows done at once for windows of more than kManyRows rows: the rows all
// their windows share are counted once; each row adds the rows of its
// window the others do not have, which outweigh the shared ones in short
// windows.
constexpr int32_t kRowsAtOnce = 4;
constexpr int64_t kManyRows = 16;

// The fields of the under-the-cursor table hold at most this many entries
// between two readings.
constexpr int32_t kFieldLimit = 0xFFFF;

// Rows of the windows that not all of them have: at most kRowsAtOnce - 1
// before the shared ones and as many after.
constexpr int32_t kOwnRows = 2 * (kRowsAtOnce - 1);

// One channel's histograms of the windows of up to kRowsAtOnce neighbouring
// rows: the rows all windows share in Shared, each other row in a histogram
// of its own, which the windows holding that row add to their counts.
struct WindowGroup {
    int32_t Shared[256];
    int32_t OwnRow[kOwnRows][256];
    // Field k of Under[v] (bits 16 k and up) is 1 when v is under Cursor[k].
    uint64_t Under[256];
    int32_t Cursor[kRowsAtOnce]; // window k's last lower middle value
    int32_t Below[kRowsAtOnce];  // window k's entries under its cursor
    const int32_t* Own[kRowsAtOnce][kOwnRows]; // window k's own rows' histograms
    int32_t OwnCount[kRowsAtOnce];

    static uint64_t Field(int K) { return uint64_t(1) << (16 * K); }

    // Moves window K's cursor to Value, keeping the table in step.
    void MoveCursor(int K, int32_t Value)
    {
        const uint64_t bit = Field(K);
        for (int32_t v = Cursor[K]; v < Value; ++v)
            Under[v] |= bit;
        for (int32_t v = Value; v < Cursor[K]; ++v)
            Under[v] &= ~bit;
        Cursor[K] = Value;
    }

    // The mean of the two middle entries of window K's sorted Total entries
    // (shifted down), or its one entry: the lower middle is entry Total div 2 - 1.
    uint8_t Median(int K, int32_t Total)
    {
        const int32_t* const* own = Own[K];
        const int32_t owns = OwnCount[K];
        auto count = [&](int32_t v) {
            int32_t n = Shared[v];
            for (int32_t j = 0; j < owns; ++j)
                n += own[j][v];
            return n;
        };
        int32_t cursor = Cursor[K];
        int32_t& below = Below[K];
        const int32_t rank = Total >= 2 ? Total / 2 - 1 : 0;
        while (below > rank)
            below -= count(--cursor);
        while (below + count(cursor) <= rank)
            below += count(cursor++);
        if (cursor != Cursor[K])
            MoveCursor(K, cursor);
        const int32_t lower = cursor;
        if (Total < 2)
            return static_cast<uint8_t>(lower);
        int32_t upper = lower;
        if (below + count(lower) <= rank + 1)
            while (count(++upper) == 0) {
            }
        return static_cast<uint8_t>((lower + upper) >> 1);
    }
};

// The medians of rows Y .. Y + Count - 1 into Out (Count rows of the whole
// width, 3 bytes a pixel).
void MedianRows(const Snapshot& In, int32_t Width, int32_t Height, int64_t SizeX, int64_t SizeY, int32_t Y,
                int32_t Count, WindowGroup* Groups, uint8_t* Out)
{
    Span windows[kRowsAtOnce];
    for (int32_t k = 0; k < Count; ++k)
        windows[k] = WindowSpan(Y + k, SizeY, Height);
    // The windows' first and last rows never decrease from one to the next,
    // so the rows all of them have run from the last one's first to the
    // first one's last; the others lie before and after those.
    Span shared{windows[Count - 1].First, windows[0].Last};
    if (shared.First > shared.Last)
        shared = {windows[Count - 1].First, windows[Count - 1].First - 1};
    struct OwnRow {
        int32_t Row;
        uint64_t Windows; // Field(k) for each window k holding the row
    };
    OwnRow owns[kOwnRows];
    int32_t ownCount = 0;
    for (int32_t r = windows[0].First; r <= windows[Count - 1].Last; ++r) {
        if (r >= shared.First && r <= shared.Last)
            continue;
        uint64_t holders = 0;
        for (int32_t k = 0; k < Count; ++k)
            if (r >= windows[k].First && r <= windows[k].Last)
                holders |= WindowGroup::Field(k);
        owns[ownCount++] = {r, holders};
    }
    for (int c = 0; c < 3; ++c) {
        WindowGroup& g = Groups[c];
        std::memset(static_cast<void*>(&g), 0, sizeof(g));
        for (int32_t j = 0; j < ownCount; ++j)
            for (int32_t k = 0; k < Count; ++k)
                if (owns[j].Windows & WindowGroup::Field(k))
                    g.Own[k][g.OwnCount[k]++] = g.OwnRow[j];
    }

    // Adds (Delta 1) or removes (-1) column X of the windows' rows.
    auto column = [&](int32_t X, auto delta) {
        constexpr int D = decltype(delta)::value;
        const size_t at = 3 * static_cast<size_t>(X);
        WindowGroup& g0 = Groups[0];
        WindowGroup& g1 = Groups[1];
        WindowGroup& g2 = Groups[2];
        // The three channels in turn: three independent chains of updates
        // where neighbouring values fall into the same count. The shared rows
        // go in runs short enough for the table's fields.
        for (int32_t from = shared.First; from <= shared.Last; from += kFieldLimit) {
            const int32_t to = std::min(shared.Last, from + kFieldLimit - 1);
            uint64_t under0 = 0, under1 = 0, under2 = 0;
            for (int32_t r = from; r <= to; ++r) {
                const uint8_t* p = In.Rows[r] + at;
                g0.Shared[p[0]] += D;
                under0 += g0.Under[p[0]];
                g1.Shared[p[1]] += D;
                under1 += g1.Under[p[1]];
                g2.Shared[p[2]] += D;
                under2 += g2.Under[p[2]];
            }
            for (int32_t k = 0; k < Count; ++k) {
                const int shift = 16 * k;
                g0.Below[k] += D * static_cast<int32_t>((under0 >> shift) & 0xFFFF);
                g1.Below[k] += D * static_cast<int32_t>((under1 >> shift) & 0xFFFF);
                g2.Below[k] += D * static_cast<int32_t>((under2 >> shift) & 0xFFFF);
            }
        }
        uint64_t under0 = 0, under1 = 0, under2 = 0;
        for (int32_t j = 0; j < ownCount; ++j) {
            const uint8_t* p = In.Rows[owns[j].Row] + at;
            const uint64_t holders = owns[j].Windows;
            g0.OwnRow[j][p[0]] += D;
            under0 += g0.Under[p[0]] & holders;
            g1.OwnRow[j][p[1]] += D;
            under1 += g1.Under[p[1]] & holders;
            g2.OwnRow[j][p[2]] += D;
            under2 += g2.Under[p[2]] & holders;
        }
        for (int32_t k = 0; k < Count; ++k) {
            const int shift = 16 * k;
            g0.Below[k] += D * static_cast<int32_t>((under0 >> shift) & 0xFFFF);
            g1.Below[k] += D * static_cast<int32_t>((under1 >> shift) & 0xFFFF);
            g2.Below[k] += D * static_cast<int32_t>((under2 >> shift) & 0xFFFF);
        }
    };

    // Adds column Entering and removes column Leaving in one pass over the rows.
    auto swap = [&](int32_t Entering, int32_t Leaving) {
        const size_t enter = 3 * static_cast<size_t>(Entering), leave = 3 * static_cast<size_t>(Leaving);
        WindowGroup& g0 = Groups[0];
        WindowGroup& g1 = Groups[1];
        WindowGroup& g2 = Groups[2];
        // Counts in and out apart: a field of their difference could borrow.
        auto field = [](uint64_t Fields, int K) { return static_cast<int32_t>((Fields >> (16 * K)) & 0xFFFF); };
        auto settle = [&](uint64_t Add0, uint64_t Add1, uint64_t Add2, uint64_t Sub0, uint64_t Sub1, uint64_t Sub2) {
            for (int32_t k = 0; k < Count; ++k) {
                g0.Below[k] += field(Add0, k) - field(Sub0, k);
                g1.Below[k] += field(Add1, k) - field(Sub1, k);
                g2.Below[k] += field(Add2, k) - field(Sub2, k);
            }
        };
        for (int32_t from = shared.First; from <= shared.Last; from += kFieldLimit) {
            const int32_t to = std::min(shared.Last, from + kFieldLimit - 1);
            uint64_t add0 = 0, add1 = 0, add2 = 0, sub0 = 0, sub1 = 0, sub2 = 0;
            for (int32_t r = from; r <= to; ++r) {
                const uint8_t* row = In.Rows[r];
                const uint8_t* a = row + enter;
                const uint8_t* o = row + leave;
                g0.Shared[a[0]] += 1;
                add0 += g0.Under[a[0]];
                g1.Shared[a[1]] += 1;
                add1 += g1.Under[a[1]];
                g2.Shared[a[2]] += 1;
                add2 += g2.Under[a[2]];
                g0.Shared[o[0]] -= 1;
                sub0 += g0.Under[o[0]];
                g1.Shared[o[1]] -= 1;
                sub1 += g1.Under[o[1]];
                g2.Shared[o[2]] -= 1;
                sub2 += g2.Under[o[2]];
            }
            settle(add0, add1, add2, sub0, sub1, sub2);
        }
        uint64_t add0 = 0, add1 = 0, add2 = 0, sub0 = 0, sub1 = 0, sub2 = 0;
        for (int32_t j = 0; j < ownCount; ++j) {
            const uint8_t* row = In.Rows[owns[j].Row];
            const uint8_t* a = row + enter;
            const uint8_t* o = row + leave;
            const uint64_t holders = owns[j].Windows;
            g0.OwnRow[j][a[0]] += 1;
            add0 += g0.Under[a[0]] & holders;
            g1.OwnRow[j][a[1]] += 1;
            add1 += g1.Under[a[1]] & holders;
            g2.OwnRow[j][a[2]] += 1;
            add2 += g2.Under[a[2]] & holders;
            g0.OwnRow[j][o[0]] -= 1;
            sub0 += g0.Under[o[0]] & holders;
            g1.OwnRow[j][o[1]] -= 1;
            sub1 += g1.Under[o[1]] & holders;
            g2.OwnRow[j][o[2]] -= 1;
            sub2 += g2.Under[o[2]] & holders;
        }
        settle(add0, add1, add2, sub0, sub1, sub2);
    };

    const size_t rowBytes = static_cast<size_t>(Width) * 3;
    int32_t added = -1;
    int32_t kept = 0; // the first column still in the histograms
    for (int32_t x = 0; x < Width; ++x) {
        const Span span = WindowSpan(x, SizeX, Width);
        if (added + 1 == span.Last && kept + 1 == span.First) {
            // The usual step: one column in, one out.
            swap(++added, kept++);
        } else {
            while (added < span.Last)
                column(++added, std::integral_constant<int, 1>());
            while (kept < span.First)
                column(kept++, std::integral_constant<int, -1>());
        }
        const int32_t columns = span.Last - span.First + 1;
        for (int32_t k = 0; k < Count; ++k) {
            const int32_t total = (windows[k].Last - windows[k].First + 1) * columns;
            uint8_t* out = Out + rowBytes * k + 3 * static_cast<size_t>(x);
            for (int c = 0; c < 3; ++c)
                out[c] = Groups[c].Median(k, total);
        }
    }
}

// Windows of many rows, four rows at a time, the fours split across the cores.
void MedianInFours(TBitmap& Bitmap, std::vector<uint8_t*>& Rows, int64_t SizeX, int64_t SizeY,
                   const TFilterProgressEvent& OnProgress)
{
    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(Rows.size());
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const Snapshot in(Bitmap);
    SplitRowsEach(Rows, rowBytes, 0, height - 1, OnProgress, &in.Rows, kRowsAtOnce, [&] {
        return [&, groups = std::vector<WindowGroup>(3),
                done = std::vector<uint8_t>(rowBytes * kRowsAtOnce)](int32_t first, int32_t end) mutable {
            for (int32_t y = first; y < end; y += kRowsAtOnce) {
                const int32_t count = std::min(kRowsAtOnce, end - y);
                MedianRows(in, width, height, SizeX, SizeY, y, count, groups.data(), done.data());
                for (int32_t k = 0; k < count; ++k)
                    std::memcpy(Rows[y + k], done.data() + rowBytes * k, rowBytes);
            }
        };
    });
}

} // namespace

void MedianFilter(TBitmap& Bitmap, std::vector<uint8_t*>& Rows, int64_t SizeX, int64_t SizeY,
                  const TFilterProgressEvent& OnProgress)
{
    if (SizeY >= kManyRows)
        MedianInFours(Bitmap, Rows, SizeX, SizeY, OnProgress);
    else
        MedianInPairs(Bitmap, Rows, SizeX, SizeY, OnProgress);
}

} // namespace effects_detail
