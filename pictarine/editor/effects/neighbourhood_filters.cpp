// Smoothing, sharpening, directional sharpening, emboss and motion blur.
#include "effects/neighbourhood_filters.h"

#include "effects/clamp.h"
#include "effects_internal.h"

#include <algorithm>
#include <cstring>

using effects_detail::ForEachInnerRow;
using effects_detail::ReportProgress;
using effects_detail::Rows24;
using effects_detail::SplitRows;

namespace {

// Runs a 3-by-3 kernel over rows 1..H-2 and columns 1..W-2, per channel.
// The kernel gets the centre byte of the rows above, at and below; its
// left and right neighbours are 3 bytes away.
template <class Kernel>
void Filter3x3(TBitmap& Bitmap, const TFilterProgressEvent& OnProgress, Kernel kernel)
{
    ForEachInnerRow(Bitmap, OnProgress,
                    [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, size_t rowBytes) {
                        // Starting one pixel in and stopping one short keeps the kernels' reads at
                        // -3 and +3 inside the row; this loop leaves the first and last columns
                        // unwritten, and does nothing for images of one or two columns.
                        for (size_t i = 3; i < rowBytes - 3; ++i)
                            out[i] = ClampByte(kernel(up + i, mid + i, down + i));
                    });
}

inline int32_t Cross(const uint8_t* up, const uint8_t* mid, const uint8_t* down)
{
    return up[0] + down[0] + mid[-3] + mid[3];
}

// The eight neighbours without the centre, a total weight of 8 that the smoothing divisors count
// on.
inline int32_t Ring(const uint8_t* up, const uint8_t* mid, const uint8_t* down)
{
    return up[-3] + up[0] + up[3] + mid[-3] + mid[3] + down[-3] + down[0] + down[3];
}

} // namespace

// Each level's weights add up to its divisor (24 + 8 = 32, 8 + 8 = 16, then 8 alone), so a flat
// area keeps its value. The sums are never negative, so the shift equals a division.
void ApplySmooth(TBitmap& Bitmap, int32_t Level, const TFilterProgressEvent& OnProgress)
{
    switch (ClampRange(Level, 1, 3)) {
    case 1:
        Filter3x3(Bitmap, OnProgress, [](const uint8_t* u, const uint8_t* m, const uint8_t* d) {
            // A centre of 100 among neighbours of 60 gives (2400 + 480) >> 5 = 90 here, 80 at
            // level 2 and 60 at level 3, where the centre no longer counts.
            return (24 * m[0] + Ring(u, m, d)) >> 5;
        });
        break;
    case 2:
        Filter3x3(Bitmap, OnProgress, [](const uint8_t* u, const uint8_t* m, const uint8_t* d) {
            return (8 * m[0] + Ring(u, m, d)) >> 4;
        });
        break;
    default:
        Filter3x3(Bitmap, OnProgress,
                  [](const uint8_t* u, const uint8_t* m, const uint8_t* d) { return Ring(u, m, d) >> 3; });
        break;
    }
}

// The centre weight less the four neighbours equals the divisor at every level, so flat areas stay
// as they are; a centre of 100 among 90s becomes 110, 120 or 140 for levels 1 to 3.
void ApplySharpen(TBitmap& Bitmap, int32_t Level, const TFilterProgressEvent& OnProgress)
{
    // Division truncates toward zero, as the integer division of the kernels does.
    switch (ClampRange(Level, 1, 3)) {
    case 1:
        Filter3x3(Bitmap, OnProgress, [](const uint8_t* u, const uint8_t* m, const uint8_t* d) {
            return (8 * m[0] - Cross(u, m, d)) / 4;
        });
        break;
    case 2:
        Filter3x3(Bitmap, OnProgress, [](const uint8_t* u, const uint8_t* m, const uint8_t* d) {
            return (6 * m[0] - Cross(u, m, d)) / 2;
        });
        break;
    default:
        Filter3x3(Bitmap, OnProgress,
                  [](const uint8_t* u, const uint8_t* m, const uint8_t* d) { return 5 * m[0] - Cross(u, m, d); });
        break;
    }
}

void SharpenDirectional(TBitmap& Bitmap, uint8_t Direction, const TFilterProgressEvent& OnProgress)
{
    // Horizontal compares a pixel with its left and right neighbours, vertical with those above
    // and below. The weights 3 - 1 - 1 leave flat areas unchanged.
    if (ClampRange(Direction, sdHorizontal, sdVertical) == sdHorizontal)
        Filter3x3(Bitmap, OnProgress,
                  [](const uint8_t*, const uint8_t* m, const uint8_t*) { return 3 * m[0] - m[-3] - m[3]; });
    else
        Filter3x3(Bitmap, OnProgress,
                  [](const uint8_t* u, const uint8_t* m, const uint8_t* d) { return 3 * m[0] - u[0] - d[0]; });
}

namespace {

// Offsets of the emboss samples: none, forward by d, or back by h.
enum EmbossStep : int8_t { esNone, esForward, esBack };
// The steps stay symbolic because their lengths depend on the depth; in the table the plus and
// minus samples step opposite ways on each axis.
struct EmbossSamples {
    EmbossStep PlusX, PlusY, MinusX, MinusY;
};
// Per direction 1..8; the minus sample lies on the side the direction names.
const EmbossSamples kEmbossSamples[8] = {
    {esForward, esForward, esBack, esBack},    // 1 up-left
    {esNone, esForward, esNone, esBack},       // 2 up
    {esBack, esForward, esForward, esBack},    // 3 up-right
    {esBack, esNone, esForward, esNone},       // 4 right
    {esBack, esBack, esForward, esForward},    // 5 down-right
    {esNone, esBack, esNone, esForward},       // 6 down
    {esForward, esBack, esBack, esForward},    // 7 down-left
    {esForward, esNone, esBack, esNone},       // 8 left
};

} // namespace

// Replaces each pixel by the difference of two input samples on opposite sides of it, plus 127, so
// flat areas turn mid-grey. Depth and Direction out of range take the nearest valid value.
void ApplyEmboss(TBitmap& Bitmap, uint8_t Depth, uint8_t Direction, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    const int32_t depth = ClampRange(Depth, 1, 15);
    const EmbossSamples& samples = kEmbossSamples[ClampRange(Direction, 1, 8) - 1];
    // The two parts add up to depth, the distance between the samples along a moving axis: depth 5
    // gives back 2 and forward 3. At depth 1 back is 0, so one sample is the pixel itself.
    const int32_t back = depth >> 1;
    const int32_t forward = depth - back;
    auto offset = [&](EmbossStep step) { return step == esForward ? forward : step == esBack ? -back : 0; };

    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(rows.size());
    // Byte offsets of each column's two samples, clamped to the image.
    std::vector<int32_t> plusColumn(width), minusColumn(width);
    for (int32_t x = 0; x < width; ++x) {
        // With width 10, depth 5 and direction 1, column 8 takes plus from min(11, 9) = 9, byte
        // 27, and minus from column 6, byte 18.
        plusColumn[x] = 3 * ClampRange(x + offset(samples.PlusX), 0, width - 1);
        minusColumn[x] = 3 * ClampRange(x + offset(samples.MinusX), 0, width - 1);
    }
    // Samples lie up to 8 rows away and the output overwrites the bitmap, so they must be read
    // from a copy taken before any row is written. SplitRows also restores rows from it after a
    // stop.
    const effects_detail::Snapshot in(Bitmap);
    const int32_t last = height - 1;
    SplitRows(rows, static_cast<size_t>(width) * 3, 0, last, OnProgress, &in.Rows, 1, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* plus = in.Rows[ClampRange(y + offset(samples.PlusY), 0, last)];
            const uint8_t* minus = in.Rows[ClampRange(y + offset(samples.MinusY), 0, last)];
            uint8_t* out = rows[y];
            for (int32_t x = 0; x < width; ++x, out += 3) {
                const uint8_t* p = plus + plusColumn[x];
                const uint8_t* m = minus + minusColumn[x];
                out[0] = ClampByte(p[0] - m[0] + 127);
                out[1] = ClampByte(p[1] - m[1] + 127);
                out[2] = ClampByte(p[2] - m[2] + 127);
            }
        }
    });
}

namespace {

struct TrailStep {
    int32_t X, Y;
};
// Per direction 1..8: the step from one trail sample to the next.
const TrailStep kTrailSteps[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

} // namespace

// Averages each pixel with up to Level pixels that follow it along the direction. Unlike emboss, a
// Direction outside 1..8 is not clamped: the image is left alone and no progress is reported.
void ApplyMotionBlur(TBitmap& Bitmap, uint8_t Level, uint8_t Direction, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty() || Direction < 1 || Direction > 8)
        return;
    const TrailStep step = kTrailSteps[Direction - 1];
    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(rows.size());
    const effects_detail::Snapshot in(Bitmap);
    // One trail step as a single byte distance, which works because it moves within the snapshot,
    // whose rows lie Stride apart.
    const ptrdiff_t stepBytes = step.Y * in.Stride + step.X * 3;
    const int32_t last = height - 1;
    SplitRows(rows, static_cast<size_t>(width) * 3, 0, last, OnProgress, &in.Rows, 1, [&](int32_t firstRow,
                                                                                           int32_t endRow) {
        for (int32_t y = firstRow; y < endRow; ++y) {
            // Whole steps to the edge along each axis of the trail.
            const int32_t roomY = step.Y < 0 ? y : step.Y > 0 ? last - y : Level;
            uint8_t* out = rows[y];
            const uint8_t* first = in.Rows[y];
            for (int32_t x = 0; x < width; ++x, out += 3, first += 3) {
                // An axis the trail does not move along gets Level as its room, so it never limits
                // the minimum below.
                const int32_t roomX = step.X < 0 ? x : step.X > 0 ? width - 1 - x : Level;
                // The trail is cut at the edge, not clamped: with width 10, direction 4 and Level
                // 5, column 7 has room 2 and averages three pixels. At the edge itself n is 0 and
                // the pixel keeps its value.
                const int32_t n = std::min<int32_t>({roomX, roomY, Level});
                uint32_t b = 0, g = 0, r = 0;
                for (int32_t i = 0; i <= n; ++i) {
                    const uint8_t* p = first + i * stepBytes;
                    b += p[0];
                    g += p[1];
                    r += p[2];
                }
                out[0] = ClampByte(static_cast<int32_t>(b / (n + 1)));
                out[1] = ClampByte(static_cast<int32_t>(g / (n + 1)));
                out[2] = ClampByte(static_cast<int32_t>(r / (n + 1)));
            }
        }
    });
}
