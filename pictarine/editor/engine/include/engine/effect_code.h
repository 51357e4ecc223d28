// The editor's effect codes and the values each effect keeps: what a request
// stores, what a run reads.
#pragma once

#include <cstdint>

enum class TEffectCode : uint8_t {
    ecBrightnessContrast = 0,
    ecFisheye = 1,
    ecSharpen = 2,
    ecSmooth = 3,
    ecSaturation = 4,
    ecThreshold = 5,
    ecSolarize = 6,
    ecNoise = 7,
    ecMosaic = 8,
    ecGrid3D = 9,
    ecEmboss = 10,
    ecSketch = 11,
    ecSplash = 12,
    ecMotionBlur = 13,
    ecTwist = 14,
    ecMinimum = 15,
    ecMedian = 16,
    ecMaximum = 17,
    ecColorNegative = 18,
    ecCrayon = 19,
};
constexpr int kEffectCodeCount = 20;

// One group per effect, in the widths they are kept in. Solarize, sketch and
// crayon keep nothing.
struct TEffectParams {
    struct {
        int32_t Brightness = 0;
        int32_t Contrast = 0;
        uint8_t Channel = 0; // 0 all, 1 red, 2 green, 3 blue
    } BrightnessContrast;
    long double FisheyeAmount = 0; // extended precision, as the dialog computes it
    uint8_t SharpenMode = 0;       // 0..2 levels 1..3, 3 vertical, 4 horizontal
    uint8_t SmoothLevel = 0;       // index 0..2 = levels 1..3
    int32_t SaturationAmount = 0;
    int32_t ThresholdLevel = 0;
    struct {
        int32_t Level = 0;
        bool Color = false;
    } Noise;
    struct {
        int32_t BlockWidth = 0;
        int32_t BlockHeight = 0;
    } Mosaic;
    struct {
        int32_t CellWidth = 0;
        int32_t CellHeight = 0;
    } Grid3D;
    struct {
        uint8_t Depth = 0;
        uint8_t Direction = 0; // index 0..7, up-left then clockwise
    } Emboss;
    int32_t SplashRadius = 0;
    struct {
        uint8_t Level = 0;
        uint8_t Direction = 0; // index 0..7 as for emboss
    } MotionBlur;
    int32_t TwistLevel = 0;
    int32_t MinimumSize = 0;
    int32_t MedianSize = 0;
    int32_t MaximumSize = 0;
    struct {
        int32_t Red = 0;
        int32_t Green = 0;
        int32_t Blue = 0;
        bool Negative = false;
    } ColorNegative;
};

// What one run does: an effect and its values.
struct TEffectJob {
    TEffectCode Code = TEffectCode::ecBrightnessContrast;
    TEffectParams Params;
};
