// The warps of the editor: each destination pixel samples a real-valued point
// of the source bilinearly, wrapping around the source's edges. They give the
// same pixels in every build (see warp_math.h).
#pragma once

#include "effects/filter_progress.h"

class TBitmap;

// Magnifies the centre twice; Amount times the width is the radius where the
// lens turns the image over (the editor passes 0.66 to 1.353).
void ApplyFisheye(const TBitmap& Source, TBitmap& Dest, long double Amount, const TFilterProgressEvent& OnProgress);
// Turns the image around its centre by one radian more for every Level
// pixels of distance (Level at least 1), plus a quarter turn.
void ApplyTwist(const TBitmap& Source, TBitmap& Dest, int32_t Level, const TFilterProgressEvent& OnProgress);
