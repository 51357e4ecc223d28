// The frames of a loaded GIF picture as the image view's player sees them.
#pragma once

#include "viewer/gif_frames.h"

#include <memory>

class TGifPicture;

// Takes the picture into its ownership. The background colour is the global
// table's background entry, white without a global table.
std::unique_ptr<TGifFrameSource> MakeGifFrameSource(std::unique_ptr<TGifPicture> Picture);
