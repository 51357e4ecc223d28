// One render pass of a warp over a range of output rows: the pure work that
// the engine splits across threads. Rows of different calls never touch the
// same bytes as long as the ranges start at multiples of four.
#pragma once

#include <cstdint>

#include "morph/mba_warp.h"
#include "morph/morph_types.h"

enum class MorphPass { Coarse = 0, Medium = 1, Fine = 2 };

struct WarpRowsJob {
    MorphPass pass = MorphPass::Fine;
    const CSplineRowSampler* sampler = nullptr;  // the warp, for rows of `width` pixels
    const BYTE* record = nullptr;  // the image warped; null reads as all background
    int recordWidth = 0;
    int recordHeight = 0;
    BYTE background[3] = {0, 0, 0};  // red, green, blue
    BYTE* out = nullptr;  // the warp buffer, `width` pixels a row
    int width = 0;
};

// Makes rows [first, end) of the pass. Within a group of four rows a row may
// copy an earlier row of its group, so a range that starts inside a group
// needs that group's earlier rows made by this pass.
void WarpRows(const WarpRowsJob& job, int first, int end);
