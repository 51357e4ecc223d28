// The point pairs the morph benchmarks read: one pair a line, "sx sy tx ty",
// as bench/morph_vs_imagemagick.sh writes them.
#pragma once

#include <cstring>
#include <fstream>
#include <memory>

#include "morph/morph_engine.h"

inline std::unique_ptr<ControlPointPairs> ReadMorphPointPairs(const char* path)
{
    auto pairs = std::make_unique<ControlPointPairs>();
    std::memset(pairs.get(), 0, sizeof(ControlPointPairs));
    std::ifstream points(path);
    float sx, sy, tx, ty;
    while (pairs->count < kMorphMaxPoints && points >> sx >> sy >> tx >> ty) {
        pairs->source[pairs->count] = {sx, sy};
        pairs->target[pairs->count] = {tx, ty};
        ++pairs->count;
    }
    return pairs;
}
