// The point operations: brightness/contrast with colour offsets and negative,
// saturation, threshold, solarize and noise.
#include "effects/color_effects.h"

#include "effects/clamp.h"
#include "effects_internal.h"

#include <mutex>

using effects_detail::ReportProgress;
using effects_detail::Rows24;
using effects_detail::SplitRows;

namespace {

// Applies a per-channel lookup table (blue, green, red) to every pixel.
void MapChannels(std::vector<uint8_t*>& Rows, int32_t Width, const uint8_t (&Table)[3][256],
                 const TFilterProgressEvent& OnProgress)
{
    const int32_t last = static_cast<int32_t>(Rows.size()) - 1;
    // A pixel's new value depends only on its own bytes, so rows can be handled in any order and
    // on several threads.
    SplitRows(Rows, static_cast<size_t>(Width) * 3, 0, last, OnProgress, nullptr, 1, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            uint8_t* p = Rows[y];
            for (int32_t x = 0; x < Width; ++x, p += 3) {
                p[0] = Table[0][p[0]];
                p[1] = Table[1][p[1]];
                p[2] = Table[2][p[2]];
            }
        }
    });
}

} // namespace

void AdjustColorChannels(TBitmap& Bitmap, int32_t OffsetRed, int32_t OffsetGreen, int32_t OffsetBlue,
                         int32_t ContrastRed, int32_t ContrastGreen, int32_t ContrastBlue, bool Negative,
                         const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    const int32_t width = Bitmap.Width();

    // Per channel in byte order: blue, green, red.
    // Whole-number sums: any order of adding gives the same.
    uint64_t sums[3] = {0, 0, 0};
    std::mutex adding;
    parallel_rows::ForSlices(0, static_cast<int32_t>(rows.size()), 1, [&](int32_t first, int32_t end) {
        // Each slice adds into its own sums and takes the lock once at its end, so threads do not
        // contend for it at each pixel.
        uint64_t part[3] = {0, 0, 0};
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* p = rows[y];
            for (int32_t x = 0; x < width; ++x, p += 3) {
                part[0] += p[0];
                part[1] += p[1];
                part[2] += p[2];
            }
        }
        std::lock_guard<std::mutex> lock(adding);
        for (int c = 0; c < 3; ++c)
            sums[c] += part[c];
    });
    const uint64_t pixels = uint64_t(width) * rows.size();
    // The arguments come as red, green, blue and are turned round here to match the bytes of a
    // pixel and the order of sums.
    const int64_t offsets[3] = {OffsetBlue, OffsetGreen, OffsetRed};
    const int64_t contrasts[3] = {ContrastBlue, ContrastGreen, ContrastRed};

    // The result depends only on the channel's value: one table per channel.
    // 64-bit arithmetic so that out-of-range arguments cannot overflow.
    uint8_t table[3][256];
    for (int c = 0; c < 3; ++c) {
        // The factor is a percentage, with 100 meaning no change. Positive contrast is squared to
        // act more strongly: 50 gives 150, then 225. Negative contrast stays linear, so -50 gives
        // 50, and -100 gives 0, which flattens the channel to its mean.
        int64_t k = contrasts[c] + 100;
        if (k > 100)
            k = k * k / 100;
        const int64_t mean = static_cast<int64_t>(sums[c] / pixels);
        for (int v = 0; v < 256; ++v) {
            // Values are spread around the channel's mean, then shifted. With a mean of 100, a
            // factor of 225 and an offset of 10, 120 becomes 45 + 100 + 10 = 155.
            int64_t out = (v - mean) * k / 100 + mean + offsets[c];
            out = out > 254 ? 254 : out < 0 ? 0 : out; // 254, not 255: the editor's rule
            // The inversion follows the clamp to 0..254, so a negative ranges over 1..255.
            table[c][v] = static_cast<uint8_t>(Negative ? 255 - out : out);
        }
    }
    // Pixels are changed only now, after the means have been taken from the untouched image.
    MapChannels(rows, width, table, OnProgress);
}

void ApplySaturation(TBitmap& Bitmap, int32_t Amount, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    // A negative amount acts as 0, which turns the image grey.
    if (Amount < 0)
        Amount = 0;
    uint8_t third[256];
    uint16_t scaled[256]; // 16-bit entries: larger products wrap, as the stored table does
    // Each channel is divided by 3 before adding, so the grey is at most 85 * 3 = 255 and can
    // index the second table. The fractions are lost separately: 2, 2, 2 gives a grey of 0.
    for (int v = 0; v < 256; ++v) {
        third[v] = static_cast<uint8_t>(v / 3);
        scaled[v] = static_cast<uint16_t>(int64_t(v) * Amount / 100);
    }
    const int32_t width = Bitmap.Width();
    const int32_t last = static_cast<int32_t>(rows.size()) - 1;
    SplitRows(rows, static_cast<size_t>(width) * 3, 0, last, OnProgress, nullptr, 1, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            uint8_t* p = rows[y];
            for (int32_t x = 0; x < width; ++x, p += 3) {
                const int32_t grey = third[p[0]] + third[p[1]] + third[p[2]];
                // Moves each channel away from the grey or towards it. With an amount of 150, the
                // bytes 90, 120, 150 have a grey of 120 and a base of 120 - 180 = -60, which gives
                // 75, 120 and 165. An amount of 100 makes the base 0 and changes nothing.
                const int32_t base = grey - scaled[grey];
                p[0] = ClampByte(base + scaled[p[0]]);
                p[1] = ClampByte(base + scaled[p[1]]);
                p[2] = ClampByte(base + scaled[p[2]]);
            }
        }
    });
}

void ApplyThreshold(TBitmap& Bitmap, int32_t Level, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    // At 0 no average lies below the level and the image turns white; at 255 only pure white stays
    // white.
    const int32_t level = ClampRange(Level, 0, 255);
    const int32_t width = Bitmap.Width();
    const int32_t last = static_cast<int32_t>(rows.size()) - 1;
    SplitRows(rows, static_cast<size_t>(width) * 3, 0, last, OnProgress, nullptr, 1, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            uint8_t* p = rows[y];
            for (int32_t x = 0; x < width; ++x, p += 3) {
                // The average is rounded down before it is compared: 100, 120 and 130 give 116,
                // which is black at level 117 and white at 116.
                const uint8_t v = (p[0] + p[1] + p[2]) / 3 < level ? 0 : 255;
                p[0] = p[1] = p[2] = v;
            }
        }
    });
}

void ApplySolarize(TBitmap& Bitmap, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    uint8_t table[3][256];
    // Values up to 128 stay and brighter ones are mirrored, so 129 becomes 126 and 255 becomes 0.
    // The channels share one curve.
    for (int v = 0; v < 256; ++v)
        table[0][v] = table[1][v] = table[2][v] = static_cast<uint8_t>(v > 128 ? 255 - v : v);
    MapChannels(rows, Bitmap.Width(), table, OnProgress);
}

void AddNoise(TBitmap& Bitmap, int32_t Level, bool Color, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    // Subtracting half the level centres the noise on zero: at level 20 a draw of 0 darkens by 10.
    const int32_t half = Level >> 1;
    const int32_t width = Bitmap.Width();
    const int32_t last = static_cast<int32_t>(rows.size()) - 1;
    // Rows are taken one after another, not split across threads, so the draws reach the pixels in
    // a fixed order.
    for (int32_t y = 0; y <= last; ++y) {
        {
            // Closed at the end of the row, before progress is reported.
            effects_detail::RandomSession random;
            uint8_t* p = rows[y];
            for (int32_t x = 0; x < width; ++x, p += 3) {
                if (Color) {
                    for (int c = 0; c < 3; ++c) // blue, green, red: the order of the draws
                        p[c] = ClampByte(p[c] + random.Next(Level) - half);
                } else {
                    // One draw serves the three channels, so the pixel gets lighter or darker by
                    // equal steps unless a channel reaches its limit.
                    const int32_t n = random.Next(Level) - half;
                    p[0] = ClampByte(p[0] + n);
                    p[1] = ClampByte(p[1] + n);
                    p[2] = ClampByte(p[2] + n);
                }
            }
        }
        // Rows finished before a stop keep their noise; there is no undo here.
        if (!ReportProgress(OnProgress, y, last))
            return;
    }
}
