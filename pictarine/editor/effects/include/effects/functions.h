// The editor's image-function library: every pixel routine, the clamps and
// the program-wide random generator.
#pragma once

#include "effects/artistic_effects.h"
#include "effects/clamp.h"
#include "effects/color_effects.h"
#include "effects/filter_progress.h"
#include "effects/neighbourhood_filters.h"
#include "effects/program_random.h"
#include "effects/warp_effects.h"
