// Resampling the raster image: nearest neighbour, bilinear, and area
// averaging with integer weights for 24-bit shrinking.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imagelib_private.h"
#include "imagelib/raster_image.h"

namespace {

// Area averaging: every source pixel carries weight 1000, split between the
// output cells it overlaps; sums are 64-bit, so no shrink factor overflows.
void AreaAverage(const CRasterImage& src, CRasterImage& dst, long newx, long newy, float xs, float ys)
{
    const long width = static_cast<long>(src.GetWidth());
    const long height = static_cast<long>(src.GetHeight());
    // The weight that one output cell collects. Shrinking 4 x 4 to 2 x 2 gives 2 * 2 * 1000 =
    // 4000, the sum of four whole pixels. The lower bound of 1 keeps the division valid.
    const int64_t divisor = std::max<int64_t>(static_cast<int64_t>(ys * xs * 1000), 1);
    // One spare cell follows the last one, because a pixel on a column boundary also adds to cell
    // + 1.
    const size_t cells = static_cast<size_t>(newx) * 3 + 3;
    // cur gathers the output row being built; next gathers what already belongs to the row after
    // it.
    std::vector<int64_t> cur(cells, 0), next(cells, 0);
    long outRow = 0;
    bool rowPending = false;

    auto writeCell = [&](const std::vector<int64_t>& acc, long cell, long x) {
        if (x >= newx || outRow >= newy)
            return;
        BYTE* d = dst.GetBits() + static_cast<size_t>(outRow) * dst.GetEffWidth() + x * 3;
        // The divisor was cut to a whole number, so the quotient can come out slightly high and is
        // held at 255.
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<BYTE>(std::min<int64_t>(acc[cell * 3 + k] / divisor, 255));
    };

    // Source row u covers u to u + 1, so it reaches the boundary at ys once u >= ys - 1. With ys =
    // 2.5 the bound is 1.5, and row 2 is the first to cross.
    float rowBound = ys - 1;
    for (long u = 0; u < height; ++u) {
        const bool crossingRow = u >= rowBound;
        // The part of the row beyond the boundary, in thousandths: row 2 against 1.5 gives 500, so
        // half of its weight goes to the next output row.
        const int64_t g = crossingRow ? static_cast<int64_t>((u - rowBound) * 1000) : 0;
        const int64_t curWeight = 1000 - g;
        const BYTE* s = src.GetBits() + static_cast<size_t>(u) * src.GetEffWidth();
        float colBound = xs - 1;
        long cell = 0;
        long written = 0;
        rowPending = true;
        for (long m = 0; m < width; ++m, s += 3) {
            // Columns split the same way as rows; the second test keeps cell + 1 within the
            // accumulators.
            const bool crossingCol = m >= colBound && cell + 1 < static_cast<long>(cells / 3);
            const int64_t f = crossingCol ? static_cast<int64_t>((m - colBound) * 1000) : 0;
            // The pixel is shared between up to four cells. With f = 500 and g = 500 each of them
            // receives a weight of 250.
            const int64_t here[2] = {curWeight * (1000 - f) / 1000, curWeight * f / 1000};
            const int64_t above[2] = {g * (1000 - f) / 1000, g * f / 1000};
            for (int k = 0; k < 3; ++k) {
                cur[cell * 3 + k] += s[k] * here[0];
                next[cell * 3 + k] += s[k] * above[0];
                if (crossingCol) {
                    cur[(cell + 1) * 3 + k] += s[k] * here[1];
                    next[(cell + 1) * 3 + k] += s[k] * above[1];
                }
            }
            if (crossingCol) {
                // A cell is complete only when both its last column and its last row have been
                // added, so it is written before cell moves on.
                if (crossingRow)
                    writeCell(cur, cell, written++);
                ++cell;
                colBound += xs;
            }
        }
        if (crossingRow) {
            // Rounding in colBound can keep the last column boundary from being met; the final
            // cell is then written here.
            if (written < newx)
                writeCell(cur, cell, written);
            // What spilled over becomes the start of the next output row. next must be zeroed
            // after the swap, or the finished row would be added again.
            cur.swap(next);
            std::fill(next.begin(), next.end(), 0);
            ++outRow;
            rowBound += ys;
            rowPending = false;
        }
    }
    if (rowPending && outRow < newy) {
        // The last output row, when no boundary closed it.
        for (long x = 0; x < newx; ++x)
            writeCell(cur, x, x);
    }
}

} // namespace

// Any nonzero mode takes the nearest pixel. Mode 0 averages areas when a 24-bit image shrinks in
// both directions, and interpolates between four neighbours otherwise. The result replaces this
// image.
bool CRasterImage::Resample(long newx, long newy, int mode)
{
    // Negative sizes would become huge ones.
    if (!dib || newx <= 0 || newy <= 0)
        return false;
    const long width = header.biWidth;
    const long height = header.biHeight;
    // The same size counts as success and leaves the image untouched.
    if (newx == width && newy == height)
        return true;
    // Source pixels per output pixel: going from 100 to 40 gives 2.5, going from 50 to 100 gives
    // 0.5.
    const float xs = static_cast<float>(width) / static_cast<float>(newx);
    const float ys = static_cast<float>(height) / static_cast<float>(newy);

    CRasterImage tmp;
    tmp.CopyInfo(*this);
    tmp.header.biXPelsPerMeter = header.biXPelsPerMeter;
    tmp.header.biYPelsPerMeter = header.biYPelsPerMeter;
    if (!tmp.Create(static_cast<DWORD>(newx), static_cast<DWORD>(newy), header.biBitCount,
                    static_cast<long>(info.type)))
        return false;
    tmp.SetPalette(GetPalette(), 256);
    const bool rgb = header.biBitCount == 24;

    // Source column of every output column, computed once.
    std::vector<long> column(static_cast<size_t>(newx));
    // The cast rounds down: width 5 to 2 gives columns 0 and 2. The minimum guards against float
    // rounding that would reach the width itself.
    for (long j = 0; j < newx; ++j)
        column[j] = std::min(static_cast<long>(j * xs), width - 1);

    if (mode != 0) {
        for (long i = 0; i < newy; ++i) {
            tmp.info.progress = info.progress = i * 100 / newy;
            // Stopping only ends the loop; the alpha step and the transfer below still run.
            if (EscapeRequested())
                break;
            const long sy = std::min(static_cast<long>(i * ys), height - 1);
            if (rgb) {
                const BYTE* s = RowOf(sy);
                BYTE* d = tmp.RowOf(i);
                for (long j = 0; j < newx; ++j, d += 3) {
                    const BYTE* p = s + column[j] * 3;
                    d[0] = p[0];
                    d[1] = p[1];
                    d[2] = p[2];
                }
            } else {
                for (long j = 0; j < newx; ++j)
                    tmp.SetPixelColor(j, i, GetPixelColor(column[j], sy));
            }
        }
    } else if (rgb && newx < width && newy < height) {
        AreaAverage(*this, tmp, newx, newy, xs, ys);
    } else {
        for (long i = 0; i < newy; ++i) {
            tmp.info.progress = info.progress = i * 100 / newy;
            if (EscapeRequested())
                break;
            const float fy = i * ys;
            const long iy = std::min(static_cast<long>(fy), height - 1);
            // On the last row the second sample repeats the first, so nothing is read beyond the
            // image.
            const long iy1 = std::min(iy + 1, height - 1);
            const float dy = fy - iy;
            for (long j = 0; j < newx; ++j) {
                const float fx = j * xs;
                const long ix = std::min(static_cast<long>(fx), width - 1);
                const long ix1 = std::min(ix + 1, width - 1);
                // The fraction is the weight of the right neighbour. Enlarging width 2 to 4,
                // output column 1 lies at 0.5 and mixes columns 0 and 1 equally; column 3 lies at
                // 1.5 and uses column 1 twice.
                const float dx = fx - ix;
                RGBQUAD c00, c10, c01, c11;
                if (rgb) {
                    auto at = [&](long x, long y) {
                        const BYTE* p = RowOf(y) + x * 3;
                        RGBQUAD q = {p[0], p[1], p[2], 0};
                        return q;
                    };
                    c00 = at(ix, iy);
                    c10 = at(ix1, iy);
                    c01 = at(ix, iy1);
                    c11 = at(ix1, iy1);
                } else {
                    c00 = GetPixelColor(ix, iy);
                    c10 = GetPixelColor(ix1, iy);
                    c01 = GetPixelColor(ix, iy1);
                    c11 = GetPixelColor(ix1, iy1);
                }
                // Blends vertically on both sides, then horizontally. With dy = 0, dx = 0.25 and
                // values 100 and 200 the result is 125; fractions are cut off.
                auto mix = [&](BYTE a00, BYTE a10, BYTE a01, BYTE a11) {
                    return static_cast<BYTE>((1 - dx) * (a00 * (1 - dy) + a01 * dy) + dx * (a10 * (1 - dy) + a11 * dy));
                };
                RGBQUAD c;
                c.rgbBlue = mix(c00.rgbBlue, c10.rgbBlue, c01.rgbBlue, c11.rgbBlue);
                c.rgbGreen = mix(c00.rgbGreen, c10.rgbGreen, c01.rgbGreen, c11.rgbGreen);
                c.rgbRed = mix(c00.rgbRed, c10.rgbRed, c01.rgbRed, c11.rgbRed);
                c.rgbReserved = 0;
                if (rgb) {
                    BYTE* d = tmp.RowOf(i) + j * 3;
                    d[0] = c.rgbBlue;
                    d[1] = c.rgbGreen;
                    d[2] = c.rgbRed;
                } else {
                    tmp.SetPixelColor(j, i, c);
                }
            }
        }
    }

    // Alpha takes the nearest value in every mode, reusing the column table. Its rows have no
    // padding, so the strides are the plain widths.
    if (alpha) {
        tmp.AlphaCreate();
        if (tmp.alpha) {
            for (long i = 0; i < newy; ++i) {
                const long sy = std::min(static_cast<long>(i * ys), height - 1);
                for (long j = 0; j < newx; ++j)
                    tmp.alpha[static_cast<size_t>(i) * newx + j] = alpha[static_cast<size_t>(sy) * width + column[j]];
            }
        }
    }
    // tmp is what gets handed over, so it must carry the escape state of this image before the
    // transfer.
    tmp.info.escape = info.escape;
    Transfer(tmp);
    return true;
}
