// The advance control bar's curve logic.
#include "advance/advance_curves.h"

#include <cmath>
#include <cstring>

namespace warpwright {

// Decides which of the three curves the chart edits and keeps their values and key points for
// rendering. The lock, mode and tab select a curve; ReadBack stores the chart's samples in it, and
// FillSettings with MakeMorphSettingsBlock carries the result to the engine. While locked, the
// mode's second curve is a copy of distortion, which both ReadBack and FollowLock maintain. A mode
// other than blend counts as transparence throughout.
CurveKind SecondCurve(int mode)
{
    return mode == kMorphModeBlend ? kCurveBlend : kCurveTransparence;
}

CurveKind EditedCurve(int lock, int mode, int tab)
{
    // The lock wins over the tab, since the locked bar has a single tab for both curves.
    if (lock || tab == 0)
        return kCurveDistortion;
    return SecondCurve(mode);
}

std::vector<const char*> CurveTabLabels(int lock, int mode)
{
    const bool blend = mode == kMorphModeBlend;
    if (lock)
        return {blend ? "Distortion & Blend" : "Distortion & Transparence"};
    return {"Distortion", blend ? "Blend" : "Transparence"};
}

bool BlendControlsShown(int lock, int mode, int tab)
{
    // Locked, the tab number is ignored because the one tab also edits the blend curve.
    return mode == kMorphModeBlend && (lock || tab == 1);
}

std::vector<CurvePoint> KeyPointPreset(KeyPreset preset, const float curve[kMorphPositions])
{
    int step = 0;
    switch (preset) {
    case KeyPreset::Five: step = 25; break;
    case KeyPreset::Six: step = 20; break;
    case KeyPreset::Eleven: step = 10; break;
    case KeyPreset::Line: return {{0, 0}, {25, 25}, {50, 50}, {75, 75}, {100, 100}};
    case KeyPreset::Loop: return {{0, 0}, {25, 55}, {50, 100}, {75, 55}, {100, 0}};
    }
    std::vector<CurvePoint> points;
    // Line and Loop have already returned, so step is not 0 here; a zero step would never end the
    // loop. Five reads x = 0, 25, 50 and so on.
    for (int x = 0; x < kMorphPositions; x += step)
        points.push_back({double(x), double(curve[x])});
    return points;
}

void InvertPoints(std::vector<CurvePoint>& points)
{
    for (CurvePoint& p : points)
        p.y = kCurveMax - p.y;
}

float ClampCurveValue(double value)
{
    // NaN needs its own test: it fails both comparisons and would otherwise be returned unchanged.
    // So -3 and NaN give 0, and 130 gives 100.
    if (std::isnan(value) || value < kCurveMin)
        return kCurveMin;
    return value > kCurveMax ? kCurveMax : float(value);
}

MorphSettingsBlock MakeMorphSettingsBlock(const AdvanceSettings& s)
{
    MorphSettingsBlock block;
    block.mode = s.mode;
    std::memcpy(block.distortion, s.distortion, sizeof block.distortion);
    std::memcpy(block.transparence, s.transparence, sizeof block.transparence);
    std::memcpy(block.blend, s.blend, sizeof block.blend);
    block.blendType = s.blendType;
    block.softEdge = float(s.softEdge);
    return block;
}

AdvanceCurves::AdvanceCurves()
{
    for (auto& curve : curves)
        for (int i = 0; i < kMorphPositions; ++i)
            curve[i] = float(i);
}

void AdvanceCurves::ReadBack(int lock, int mode, int tab, const std::vector<CurvePoint>& samples,
                             const std::vector<CurvePoint>& keyPoints)
{
    const CurveKind edited = EditedCurve(lock, mode, tab);
    float* curve = curves[edited];
    // With fewer samples than positions, the remaining positions keep their earlier values.
    for (size_t i = 0; i < samples.size() && i < size_t(kMorphPositions); ++i)
        curve[i] = ClampCurveValue(samples[i].y);
    keys[edited] = keyPoints;
    // Locked, the edited curve is distortion, so the copy never has the same source and target.
    // The curve of the other mode stays as it was.
    if (lock) {
        const CurveKind second = SecondCurve(mode);
        std::memcpy(curves[second], curve, sizeof curves[second]);
        keys[second] = keyPoints;
    }
}

void AdvanceCurves::FollowLock(int lock, int mode)
{
    if (!lock)
        return;
    // The second curve's own shape and key points are overwritten here, so separate edits made
    // while unlocked are lost.
    const CurveKind second = SecondCurve(mode);
    std::memcpy(curves[second], curves[kCurveDistortion], sizeof curves[second]);
    keys[second] = keys[kCurveDistortion];
}

void AdvanceCurves::FillSettings(AdvanceSettings& s) const
{
    // Only the curves are filled in; mode, blend type and soft edge keep what the caller set.
    std::memcpy(s.transparence, curves[kCurveTransparence], sizeof s.transparence);
    std::memcpy(s.distortion, curves[kCurveDistortion], sizeof s.distortion);
    std::memcpy(s.blend, curves[kCurveBlend], sizeof s.blend);
}

} // namespace warpwright
