// The fewest bytes of entropy-coded data that can fill a JPEG's picture, from
// its header as libjpeg read it. Checked before the picture is allocated.
#pragma once

#include "decodebounds/densest.h"

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <cstdint>

namespace decode_bounds {

inline uint64_t JpegFewestBytes(const jpeg_decompress_struct& D)
{
    // The full-resolution component has the most blocks.
    uint64_t blocks = 0;
    for (int c = 0; c < D.num_components; ++c)
        blocks = std::max<uint64_t>(blocks, uint64_t(D.comp_info[c].width_in_blocks) * D.comp_info[c].height_in_blocks);
    return JpegFewestBytes(blocks, D.arith_code != FALSE);
}

} // namespace decode_bounds
