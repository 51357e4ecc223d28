// The records that the morph engine exchanges with the main frame, the worker
// and the advance control bar: images in engine pixel format, control point
// pairs and the settings block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win_types.h"

// Engine pixel format: 4 bytes per pixel, byte 0 unused, then red, green, blue;
// rows top-down; pixel index = row * width + column.
constexpr int kMorphBytesPerPixel = 4;
constexpr int kMorphRed = 1;
constexpr int kMorphGreen = 2;
constexpr int kMorphBlue = 3;

struct MorphImageBuffer {
    int32_t width = 0;
    int32_t height = 0;
    COLORREF background = 0;  // written where a warp looks outside the image
    std::vector<BYTE> pixels;  // width * height * 4 bytes

    // True when the pixels cover width x height.
    bool IsComplete() const
    {
        return width > 0 && height > 0 &&
               pixels.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * kMorphBytesPerPixel;
    }
};

struct MorphPoint {
    float x;
    float y;
};

// Lists, the history and the project file all hold this many points per list.
constexpr int kMorphMaxPoints = 1000;

struct ControlPointPairs {
    MorphPoint source[kMorphMaxPoints];
    MorphPoint target[kMorphMaxPoints];
    int32_t count;  // the smaller of the two lists' lengths
};

// Curves are sampled at every frame position 0..100.
constexpr int kMorphPositions = 101;

// 306 words, in the order the advance control bar fills them.
struct MorphSettingsBlock {
    int32_t mode;  // 1 = transparence (cross-fade), 0 = blend
    float distortion[kMorphPositions];  // percent, by frame position
    float transparence[kMorphPositions];
    float blend[kMorphPositions];
    int32_t blendType;  // MorphBlendType
    float softEdge;  // percent of the image's height or width
};
static_assert(sizeof(MorphSettingsBlock) == 306 * 4, "the settings block is 306 words");

enum MorphSettingsMode : int32_t {
    kMorphModeBlend = 0,
    kMorphModeTransparence = 1,
};

enum MorphBlendType : int32_t {
    kBlendTopToBottom = 0,  // "From Top to Bottom"
    kBlendBottomToUp = 1,  // "From Bottom to Up"
    kBlendLeftToRight = 2,  // "From Left to Right"
    kBlendRightToLeft = 3,  // "From Right to Left"
    kBlendRandom = 4,  // "Random"
};

enum MorphRenderMode : int32_t {
    kRenderSourceWarp = 0,  // "Source Warp"
    kRenderTargetWarp = 1,  // "Target Warp"
    kRenderMorphMerge = 2,  // "Morph Merge"
};
