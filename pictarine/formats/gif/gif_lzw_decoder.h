// The GIF frame decoder: variable-length LZW codes from data sub-blocks into
// a frame's pixel store, in interlaced row order when the frame says so.
#pragma once

#include "gif/gif_errors.h"
#include "gif/gif_frame_view.h"

#include "forms/streams.h"

// Fills Frame.Pixels with Frame.FillValue, then with the pixels of the LZW
// data at the stream's position (the minimum code size byte, sub-blocks, the
// zero terminator), leaving the stream just after the terminator. Damaged or
// short data are warnings and leave the rest at the fill value; a prefix cycle
// raises "Circular decoder table entry".
void GifDecodePixels(TGifFrameView& Frame, TStream& Stream, const TGifWarningHandler& Warning);
