// Which pixel routine an effect code runs, with which arguments. The routines
// come from a table, so that tests can put recording ones in.
#pragma once

#include "engine/effect_code.h"

#include "effects/filter_progress.h"

#include <cstdint>

class TBitmap;

// The pixel routines an effect run may call, with the signatures of the
// effect library.
struct TEffectRoutines {
    void (*AdjustColorChannels)(TBitmap&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool,
                                const TFilterProgressEvent&);
    void (*ApplySaturation)(TBitmap&, int32_t, const TFilterProgressEvent&);
    void (*ApplyThreshold)(TBitmap&, int32_t, const TFilterProgressEvent&);
    void (*ApplySolarize)(TBitmap&, const TFilterProgressEvent&);
    void (*AddNoise)(TBitmap&, int32_t, bool, const TFilterProgressEvent&);
    void (*ApplySmooth)(TBitmap&, int32_t, const TFilterProgressEvent&);
    void (*ApplySharpen)(TBitmap&, int32_t, const TFilterProgressEvent&);
    void (*SharpenDirectional)(TBitmap&, uint8_t, const TFilterProgressEvent&);
    void (*RankFilter)(TBitmap&, int32_t, int32_t, uint8_t, const TFilterProgressEvent&);
    void (*ApplyEmboss)(TBitmap&, uint8_t, uint8_t, const TFilterProgressEvent&);
    void (*ApplyMotionBlur)(TBitmap&, uint8_t, uint8_t, const TFilterProgressEvent&);
    void (*ApplyMosaic)(TBitmap&, int32_t, int32_t, const TFilterProgressEvent&);
    void (*Apply3DGrid)(TBitmap&, int32_t, int32_t, uint8_t, uint8_t, const TFilterProgressEvent&);
    void (*ApplySketch)(TBitmap&, bool, const TFilterProgressEvent&);
    void (*ApplySplash)(TBitmap&, int32_t, const TFilterProgressEvent&);
    void (*ApplyFisheye)(const TBitmap&, TBitmap&, long double, const TFilterProgressEvent&);
    void (*ApplyTwist)(const TBitmap&, TBitmap&, int32_t, const TFilterProgressEvent&);
};

// The effect library's routines.
TEffectRoutines DefaultEffectRoutines();

// Runs Job on Bitmap in place through Routines. Fisheye and twist write into
// a copy that then becomes the bitmap, also after a stop; a channel, mode or
// direction outside its table runs nothing.
void RunEffect(const TEffectJob& Job, TBitmap& Bitmap, const TEffectRoutines& Routines,
               const TFilterProgressEvent& OnProgress);
