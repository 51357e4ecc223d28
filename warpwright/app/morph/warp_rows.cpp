// The rows of a warp pass: the computed pixels looked up in the record
// through the warp, the others copied from pixels this pass already made.
#include "morph/warp_rows.h"

#include <cstring>
#include <vector>

namespace {

// The columns a pass computes in row y, as x0, x0 + step, ...; false for none.
bool ComputedColumns(MorphPass pass, int y, int* x0, int* step)
{
    switch (pass) {
    case MorphPass::Coarse:  // x and y multiples of 4
        *x0 = 0;
        *step = 4;
        return y % 4 == 0;
    case MorphPass::Medium:  // x and y even, not both multiples of 4
        if (y % 2 != 0)
            return false;
        *x0 = y % 4 == 0 ? 2 : 0;
        *step = y % 4 == 0 ? 4 : 2;
        return true;
    default:  // fine: x or y odd
        *x0 = y % 2 == 0 ? 1 : 0;
        *step = y % 2 == 0 ? 2 : 1;
        return true;
    }
}

}  // namespace

void WarpRows(const WarpRowsJob& job, int first, int end)
{
    const int width = job.width;
    const size_t rowBytes = static_cast<size_t>(width) * kMorphBytesPerPixel;
    BYTE* pixels = job.out;
    auto at = [pixels, width](int x, int y) {
        return pixels + (static_cast<size_t>(y) * width + x) * kMorphBytesPerPixel;
    };
    const float widthF = static_cast<float>(job.record != nullptr ? job.recordWidth : 0);
    const float heightF = static_cast<float>(job.record != nullptr ? job.recordHeight : 0);

    // One pair of row buffers a thread, grown once, not one a call.
    thread_local std::vector<float> xs;
    thread_local std::vector<float> ys;
    for (int y = first; y < end; ++y) {
        int x0 = 0;
        int step = 1;
        if (ComputedColumns(job.pass, y, &x0, &step)) {
            const int computed = job.sampler->EvalRow(y, x0, step, &xs, &ys);
            for (int i = 0; i < computed; ++i) {
                BYTE* p = at(x0 + i * step, y);
                const float sx = xs[i];
                const float sy = ys[i];
                if (sx >= 0.0f && sx < widthF && sy >= 0.0f && sy < heightF) {
                    // An integer index: a single-precision sum could round up to the
                    // next row, past the record's end on its last row.
                    const size_t index =
                        static_cast<size_t>(static_cast<int>(sy)) * job.recordWidth + static_cast<int>(sx);
                    std::memcpy(p, job.record + index * kMorphBytesPerPixel, kMorphBytesPerPixel);
                } else {
                    p[kMorphRed] = job.background[0];
                    p[kMorphGreen] = job.background[1];
                    p[kMorphBlue] = job.background[2];
                }
            }
        }

        // Copies from pixels this pass has already computed: a whole row where
        // every pixel copies the row above's anchors, else within the row.
        // Both stay inside the row's group of four.
        switch (job.pass) {
        case MorphPass::Coarse:
            if (y % 4 != 0) {
                std::memcpy(at(0, y), at(0, y & ~3), rowBytes);
            } else {
                for (int x = 0; x < width; ++x)
                    if (x % 4 != 0)
                        std::memcpy(at(x, y), at(x & ~3, y), kMorphBytesPerPixel);
            }
            break;
        case MorphPass::Medium:
            if (y % 2 != 0) {
                std::memcpy(at(0, y), at(0, y - 1), rowBytes);
            } else {
                for (int x = 1; x < width; x += 2)
                    std::memcpy(at(x, y), at(x - 1, y), kMorphBytesPerPixel);
            }
            break;
        case MorphPass::Fine:
            break;
        }
    }
}
