// The pieces of rookwell's GIF89a movie: a header without a global table,
// the looping extension, one frame per input with the input's table as its
// local table and its coded data unchanged, and the trailer.
#pragma once

#include <cstdint>
#include <vector>

#include "gif_source.h"

namespace rookwell {

// Offset of the screen width and height in the header, which are known only
// once every frame has been read.
const size_t kScreenSizeOffset = 6;

void AppendMovieHeader(std::vector<uint8_t>& out, bool loopForever);
void AppendMovieFrame(std::vector<uint8_t>& out, const GifSourceFrame& frame, uint16_t delayCs);
void AppendMovieTrailer(std::vector<uint8_t>& out);
// The 4 bytes of the screen size, for the header's kScreenSizeOffset.
void ScreenSizeBytes(uint16_t width, uint16_t height, uint8_t bytes[4]);

} // namespace rookwell
