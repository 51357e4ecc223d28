// The advance control bar's curves and choices without its windows: which
// curve the chart edits for each lock, mode and tab, the tab labels, when the
// blend controls show, reading the chart back, the key-point presets,
// inverting, and the settings record the render command reads.
#pragma once

#include <cstdint>
#include <vector>

#include "morph/morph_types.h"

namespace warpwright {

enum CurveKind { kCurveDistortion = 0, kCurveTransparence = 1, kCurveBlend = 2, kCurveKinds = 3 };

struct CurvePoint {
    double x;
    double y;
};

constexpr float kCurveMin = 0.0f;
constexpr float kCurveMax = 100.0f;
constexpr int kDefaultSoftEdge = 20;
constexpr int kSoftEdgeMax = 100;   // the soft slider's range is 0..100

// The curve the chart shows: locked, the distortion curve (and the second
// curve of the mode with it); unlocked, the first tab edits distortion and
// the second the transparence (mode 1) or blend (mode 0) curve.
CurveKind EditedCurve(int lock, int mode, int tab);
// The curve that follows the distortion curve while locked.
CurveKind SecondCurve(int mode);
// "Distortion & Transparence" or "Distortion & Blend" while locked;
// "Distortion" and "Transparence" or "Blend" otherwise.
std::vector<const char*> CurveTabLabels(int lock, int mode);
// The blend-type and soft controls show only while the blend curve is edited.
bool BlendControlsShown(int lock, int mode, int tab);

// The key-point presets of the two pop-up menus.
enum class KeyPreset { Five, Six, Eleven, Line, Loop };
// Five, six and eleven points read the curve at even steps; the line and the
// loop are fixed shapes.
std::vector<CurvePoint> KeyPointPreset(KeyPreset preset, const float curve[kMorphPositions]);

// 100 - y for every point.
void InvertPoints(std::vector<CurvePoint>& points);

// What GetSettings hands to the render command, in this order.
struct AdvanceSettings {
    int32_t mode = kMorphModeTransparence;
    int32_t blendType = kBlendTopToBottom;
    int32_t softEdge = kDefaultSoftEdge;
    float transparence[kMorphPositions];
    float distortion[kMorphPositions];
    float blend[kMorphPositions];
};

// The engine's block: mode, distortion, transparence, blend, blend type,
// soft edge (as a float).
MorphSettingsBlock MakeMorphSettingsBlock(const AdvanceSettings& settings);

// The three curves (percent, by frame position) and the key points each was
// last edited with.
class AdvanceCurves {
public:
    AdvanceCurves();   // every curve the identity, no key points

    const float* Curve(CurveKind kind) const { return curves[kind]; }
    const std::vector<CurvePoint>& KeyPoints(CurveKind kind) const { return keys[kind]; }

    // Takes the chart's samples (their y values, index by index, at most
    // kMorphPositions of them) and key points into the edited curve and,
    // while locked, into the second curve too. Values outside 0..100 and
    // non-numbers are clamped: the engine indexes with them.
    void ReadBack(int lock, int mode, int tab, const std::vector<CurvePoint>& samples,
                  const std::vector<CurvePoint>& keyPoints);

    // While locked, the second curve of the mode takes the distortion curve
    // and its key points, so the two are equal again after the lock or the
    // mode changed.
    void FollowLock(int lock, int mode);

    void FillSettings(AdvanceSettings& settings) const;

private:
    float curves[kCurveKinds][kMorphPositions];
    std::vector<CurvePoint> keys[kCurveKinds];
};

float ClampCurveValue(double value);

} // namespace warpwright
