// What the effect dialogs drive: the editor window's requests, one per effect
// with that effect's values, its apply and cancel, and the handler it calls
// when a run has ended. The editor window answers through an adapter
// (editor_tool_target_win.cpp); tests put a recorder of their own in its place.
#pragma once

#include "forms/graphic.h"

#include <cstdint>

class TToolTarget {
public:
    virtual ~TToolTarget() = default;

    // ---- requests
    virtual void BrightnessContrast(int32_t Brightness, int32_t Contrast, uint8_t Channel) = 0;
    virtual void Fisheye(long double Amount) = 0;
    virtual void Sharpen(uint8_t Mode) = 0;
    virtual void Smooth(uint8_t Level) = 0;
    virtual void Saturation(int32_t Amount) = 0;
    virtual void Threshold(int32_t Level) = 0;
    virtual void Solarize() = 0;
    virtual void Noise(int32_t Level, bool Color) = 0;
    virtual void Mosaic(int32_t BlockWidth, int32_t BlockHeight) = 0;
    virtual void Grid3D(int32_t CellWidth, int32_t CellHeight) = 0;
    virtual void Emboss(uint8_t Depth, uint8_t Direction) = 0;
    virtual void Sketch() = 0;
    virtual void Splash(int32_t Radius) = 0;
    virtual void MotionBlur(uint8_t Level, uint8_t Direction) = 0;
    virtual void Twist(int32_t Level) = 0;
    virtual void Minimum(int32_t Size) = 0;
    virtual void Median(int32_t Size) = 0;
    virtual void Maximum(int32_t Size) = 0;
    virtual void ColorNegative(int32_t Red, int32_t Green, int32_t Blue, bool Negative) = 0;
    virtual void Crayon() = 0;
    // Grey noise of half the level.
    virtual void FilmGrain(int32_t Level) = 0;

    // ---- the preview
    virtual void ApplyEffect() = 0;
    virtual void CancelEffect() = 0;
    // Called when a run has ended for good; an empty handler clears it.
    virtual void SetOnToolProcessed(TNotifyEvent Handler) = 0;
};
