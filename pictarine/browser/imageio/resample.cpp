// Box shrinking by a power of two and area-averaging resampling of 24-bit
// bitmaps, in integer arithmetic over one row of sums.
#include "imageio/resample.h"

#include "formats/fit_box.h"
#include "forms/bitmap.h"

#include <algorithm>
#include <vector>

namespace {

const char* const kShrinkStage = "SmallInt";
const char* const kResampleStage = "SmallOpt";

// Source itself when it is 24-bit and not Dest (which is emptied first),
// else a 24-bit copy in Holder.
const TBitmap& As24BitSource(const TBitmap& Source, const TBitmap& Dest, TBitmap& Holder)
{
    if (Source.PixelFormat() == pf24bit && &Source != &Dest)
        return Source;
    Holder.Assign(&Source);
    Holder.SetPixelFormat(pf24bit);
    return Holder;
}

int ShiftOf(uint8_t Factor)
{
    switch (Factor) {
    case 2: return 2;
    case 4: return 4;
    case 8: return 6;
    case 16: return 8;
    case 32: return 10;
    default: return -1;
    }
}

} // namespace

void ShrinkByFactor(TBitmap& Bitmap, uint8_t Factor, const TResampleProgressEvent& OnProgress)
{
    const int shift = ShiftOf(Factor);
    if (shift < 0)
        return;
    const int32_t w = Bitmap.Width();
    const int32_t h = Bitmap.Height();
    int32_t nw = w / Factor;
    int32_t nh = h / Factor;
    if (nw == 0 && nh == 0)
        return;
    if (Bitmap.PixelFormat() != pf24bit)
        Bitmap.SetPixelFormat(pf24bit);
    // A side shorter than the factor makes one block of the pixels it has.
    const int32_t blockW = nw == 0 ? w : Factor;
    const int32_t blockH = nh == 0 ? h : Factor;
    nw = std::max(nw, 1);
    nh = std::max(nh, 1);
    const bool whole = blockW == Factor && blockH == Factor;
    const uint32_t count = static_cast<uint32_t>(blockW) * static_cast<uint32_t>(blockH);

    TBitmap small;
    small.SetPixelFormat(pf24bit);
    small.SetSize(nw, nh);
    std::vector<uint32_t> sums(static_cast<size_t>(nw) * 3, 0);
    const int32_t usedRows = nh * blockH;
    for (int32_t y = 0; y < h; ++y) {
        if (y < usedRows) {
            const auto* src = static_cast<const uint8_t*>(Bitmap.ScanLine(y));
            uint32_t* s = sums.data();
            for (int32_t x = 0; x < nw; ++x, s += 3) {
                const uint8_t* p = src + static_cast<size_t>(x) * Factor * 3;
                for (int32_t k = 0; k < blockW; ++k, p += 3) {
                    s[0] += p[0];
                    s[1] += p[1];
                    s[2] += p[2];
                }
            }
            if (y % blockH == blockH - 1) {
                auto* dst = static_cast<uint8_t*>(small.ScanLine(y / blockH));
                for (size_t i = 0; i < sums.size(); ++i)
                    dst[i] = static_cast<uint8_t>(whole ? sums[i] >> shift : sums[i] / count);
                std::fill(sums.begin(), sums.end(), 0u);
            }
        }
        if (OnProgress && !OnProgress(kShrinkStage, static_cast<int32_t>(int64_t(y) * 100 / h)))
            break;
    }
    Bitmap.Assign(&small);
}

void ResampleArea(const TBitmap& Source, TBitmap& Dest, int32_t NewWidth, int32_t NewHeight, TColor BackColor,
                  const TResampleProgressEvent& OnProgress)
{
    TBitmap holder;
    const TBitmap& src = As24BitSource(Source, Dest, holder);
    const int32_t w = src.Width();
    const int32_t h = src.Height();
    Dest.SetSize(0, 0);
    // Nothing to average into, or nothing to average: no picture rather than
    // a division by zero.
    if (NewWidth <= 0 || NewHeight <= 0 || w <= 0 || h <= 0)
        return;
    if (w <= NewWidth && h <= NewHeight) {
        Dest.Assign(&src);
        if (OnProgress)
            OnProgress(kResampleStage, 100);
        return;
    }
    // The decoders' rule, so that a picture fitted while it is decoded and
    // one resampled afterwards come out the same.
    const TWeightTable wx = ResampleAxisWeights(w, NewWidth);
    const TWeightTable wy = ResampleAxisWeights(h, NewHeight);

    // Always the caller's colour: a reused destination must not show the
    // fill of an earlier use where a stop leaves rows unwritten.
    Dest.SetFillColor(BackColor);
    Dest.SetPixelFormat(pf24bit);
    Dest.SetSize(NewWidth, NewHeight);

    std::vector<uint64_t> sums(static_cast<size_t>(w) * 3, 0);
    uint64_t rowTotal = 0;
    int32_t r = 0;
    for (int32_t y = 0; y < h; ++y) {
        const auto* p = static_cast<const uint8_t*>(src.ScanLine(y));
        const uint64_t ky = static_cast<uint64_t>(wy[static_cast<size_t>(y)]);
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i] += p[i] * ky;
        rowTotal += ky;
        if (ky != 1024 || y == h - 1) {
            if (r < NewHeight) {
                auto* dst = static_cast<uint8_t*>(Dest.ScanLine(r));
                uint64_t a0 = 0, a1 = 0, a2 = 0, colTotal = 0;
                int32_t c = 0;
                const uint64_t* s = sums.data();
                for (int32_t x = 0; x < w; ++x, s += 3) {
                    const uint64_t kx = static_cast<uint64_t>(wx[static_cast<size_t>(x)]);
                    a0 += kx * s[0];
                    a1 += kx * s[1];
                    a2 += kx * s[2];
                    colTotal += kx;
                    if (kx == 1024 && x != w - 1)
                        continue;
                    const uint64_t div = colTotal * rowTotal;
                    if (c < NewWidth && div != 0) {
                        dst[3 * c + 0] = static_cast<uint8_t>(a0 / div);
                        dst[3 * c + 1] = static_cast<uint8_t>(a1 / div);
                        dst[3 * c + 2] = static_cast<uint8_t>(a2 / div);
                    }
                    ++c;
                    const uint64_t rest = 1024 - kx;
                    a0 = rest * s[0];
                    a1 = rest * s[1];
                    a2 = rest * s[2];
                    colTotal = rest;
                }
            }
            ++r;
            // The rest of row y starts the next destination row.
            const uint64_t rest = 1024 - ky;
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] = p[i] * rest;
            rowTotal = rest;
        }
        if (OnProgress && !OnProgress(kResampleStage, static_cast<int32_t>(int64_t(y + 1) * 100 / h)))
            break;
    }
}
