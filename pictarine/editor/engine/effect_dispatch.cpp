// The effect codes' table: each code with its routine and arguments.
#include "engine/effect_dispatch.h"

#include "effects/functions.h"

#include "forms/bitmap.h"

namespace {

// Brightness/contrast per channel choice: which of red, green, blue take the
// brightness as offset and the contrast; another channel runs nothing.
bool ChannelMask(uint8_t Channel, bool& Red, bool& Green, bool& Blue)
{
    // Channel 2, for example, sets only Green, so RunEffect passes the brightness and contrast for
    // green and zeros for red and blue. The default case leaves the three flags unwritten, so the
    // result must be tested before they are used.
    switch (Channel) {
    case 0: Red = Green = Blue = true; return true;
    case 1: Red = true; Green = Blue = false; return true;
    case 2: Green = true; Red = Blue = false; return true;
    case 3: Blue = true; Red = Green = false; return true;
    default: return false;
    }
}

// Fisheye and twist read one bitmap and write another: the copy is written,
// then becomes the bitmap, also when the routine was stopped.
template <class Warp>
void RunThroughCopy(TBitmap& Bitmap, Warp&& Run)
{
    // A warped pixel may sample any row of the source, so writing in place would read pixels that
    // are already warped. Starting from a full copy gives the destination the source's size and
    // leaves the original pixels in rows that a stopped run never reaches.
    TBitmap copy;
    copy.Assign(&Bitmap);
    Run(static_cast<const TBitmap&>(Bitmap), copy);
    // Until this point Bitmap is only read, so an exception from Run leaves it as it was.
    Bitmap.Assign(&copy);
}

} // namespace

// RunEffect calls the routines only through this table, so a caller can replace single entries. An
// entry that RunEffect starts to use must be filled here too.
TEffectRoutines DefaultEffectRoutines()
{
    TEffectRoutines r;
    r.AdjustColorChannels = ::AdjustColorChannels;
    r.ApplySaturation = ::ApplySaturation;
    r.ApplyThreshold = ::ApplyThreshold;
    r.ApplySolarize = ::ApplySolarize;
    r.AddNoise = ::AddNoise;
    r.ApplySmooth = ::ApplySmooth;
    r.ApplySharpen = ::ApplySharpen;
    r.SharpenDirectional = ::SharpenDirectional;
    r.RankFilter = ::RankFilter;
    r.ApplyEmboss = ::ApplyEmboss;
    r.ApplyMotionBlur = ::ApplyMotionBlur;
    r.ApplyMosaic = ::ApplyMosaic;
    r.Apply3DGrid = ::Apply3DGrid;
    r.ApplySketch = ::ApplySketch;
    r.ApplySplash = ::ApplySplash;
    r.ApplyFisheye = ::ApplyFisheye;
    r.ApplyTwist = ::ApplyTwist;
    return r;
}

// The code selects both the routine and the parameter fields that are read. A choice outside the
// ranges tested below returns with the bitmap untouched and reports nothing to the caller.
void RunEffect(const TEffectJob& Job, TBitmap& Bitmap, const TEffectRoutines& R, const TFilterProgressEvent& P)
{
    // The 3D grid's fixed lighting of its cell edges.
    constexpr uint8_t kGridLight = 64, kGridShadow = 64;
    const TEffectParams& v = Job.Params;
    switch (Job.Code) {
    case TEffectCode::ecBrightnessContrast: {
        bool red = false, green = false, blue = false;
        if (!ChannelMask(v.BrightnessContrast.Channel, red, green, blue))
            return;
        const int32_t b = v.BrightnessContrast.Brightness, c = v.BrightnessContrast.Contrast;
        // With channel 1, brightness 20 and contrast 10 the six numbers are 20, 0, 0, 10, 0, 0.
        // The false takes the place where the colour negative effect passes its Negative setting.
        R.AdjustColorChannels(Bitmap, red ? b : 0, green ? b : 0, blue ? b : 0, red ? c : 0, green ? c : 0,
                              blue ? c : 0, false, P);
        return;
    }
    case TEffectCode::ecFisheye:
        // With the default routine an amount of 0 does not mean no change: the lens radius becomes
        // 0 and every pixel samples the centre.
        RunThroughCopy(Bitmap, [&](const TBitmap& s, TBitmap& d) { R.ApplyFisheye(s, d, v.FisheyeAmount, P); });
        return;
    case TEffectCode::ecSharpen:
        // Modes 0 to 2 become levels 1 to 3, modes 3 and 4 select a direction instead, and 5 or
        // more does nothing.
        if (v.SharpenMode <= 2)
            R.ApplySharpen(Bitmap, v.SharpenMode + 1, P);
        else if (v.SharpenMode == 3)
            R.SharpenDirectional(Bitmap, sdVertical, P);
        else if (v.SharpenMode == 4)
            R.SharpenDirectional(Bitmap, sdHorizontal, P);
        return;
    case TEffectCode::ecSmooth:
        if (v.SmoothLevel <= 2)
            R.ApplySmooth(Bitmap, v.SmoothLevel + 1, P);
        return;
    case TEffectCode::ecSaturation: R.ApplySaturation(Bitmap, v.SaturationAmount, P); return;
    case TEffectCode::ecThreshold: R.ApplyThreshold(Bitmap, v.ThresholdLevel, P); return;
    case TEffectCode::ecSolarize: R.ApplySolarize(Bitmap, P); return;
    case TEffectCode::ecNoise: R.AddNoise(Bitmap, v.Noise.Level, v.Noise.Color, P); return;
    case TEffectCode::ecMosaic: R.ApplyMosaic(Bitmap, v.Mosaic.BlockWidth, v.Mosaic.BlockHeight, P); return;
    case TEffectCode::ecGrid3D:
        R.Apply3DGrid(Bitmap, v.Grid3D.CellWidth, v.Grid3D.CellHeight, kGridLight, kGridShadow, P);
        return;
    case TEffectCode::ecEmboss:
        // Directions count from 0 in the job but from 1 in the routine, so 7 is passed as 8 and 8
        // is ignored. The cast is needed because the addition yields an int.
        if (v.Emboss.Direction <= 7)
            R.ApplyEmboss(Bitmap, v.Emboss.Depth, static_cast<uint8_t>(v.Emboss.Direction + 1), P);
        return;
    case TEffectCode::ecSketch: R.ApplySketch(Bitmap, false, P); return;
    case TEffectCode::ecSplash: R.ApplySplash(Bitmap, v.SplashRadius, P); return;
    case TEffectCode::ecMotionBlur:
        if (v.MotionBlur.Direction <= 7)
            R.ApplyMotionBlur(Bitmap, v.MotionBlur.Level, static_cast<uint8_t>(v.MotionBlur.Direction + 1), P);
        return;
    case TEffectCode::ecTwist:
        // The default routine treats a level below 1 as 1, so no range is tested here.
        RunThroughCopy(Bitmap, [&](const TBitmap& s, TBitmap& d) { R.ApplyTwist(s, d, v.TwistLevel, P); });
        return;
    // Minimum, median and maximum share one routine, each passing its own size for both size
    // arguments.
    case TEffectCode::ecMinimum: R.RankFilter(Bitmap, v.MinimumSize, v.MinimumSize, rmMinimum, P); return;
    case TEffectCode::ecMedian: R.RankFilter(Bitmap, v.MedianSize, v.MedianSize, rmMedian, P); return;
    case TEffectCode::ecMaximum: R.RankFilter(Bitmap, v.MaximumSize, v.MaximumSize, rmMaximum, P); return;
    case TEffectCode::ecColorNegative:
        R.AdjustColorChannels(Bitmap, v.ColorNegative.Red, v.ColorNegative.Green, v.ColorNegative.Blue, 0, 0, 0,
                              v.ColorNegative.Negative, P);
        return;
    case TEffectCode::ecCrayon: R.ApplySketch(Bitmap, true, P); return;
    }
}
