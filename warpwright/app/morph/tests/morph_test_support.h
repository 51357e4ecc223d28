// Images, point sets and cancel polls shared by the engine's tests.
#pragma once

#include <cstring>
#include <memory>

#include "morph/morph_engine.h"

// A record whose every pixel has its own colour: red and green from the
// column and row, blue from both.
inline MorphImageBuffer PatternRecord(int w, int h, int salt = 0)
{
    MorphImageBuffer r;
    r.width = w;
    r.height = h;
    r.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = &r.pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = 0;
            p[1] = static_cast<BYTE>(x * 7 + salt);
            p[2] = static_cast<BYTE>(y * 5 + salt);
            p[3] = static_cast<BYTE>((x ^ y) + salt * 3);
        }
    r.background = RGB(r.pixels[1], r.pixels[2], r.pixels[3]);  // the top-left pixel, as the main frame starts it
    return r;
}

inline MorphImageBuffer SolidRecord(int w, int h, BYTE red, BYTE green, BYTE blue)
{
    MorphImageBuffer r;
    r.width = w;
    r.height = h;
    r.background = RGB(red, green, blue);
    r.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < r.pixels.size(); i += 4) {
        r.pixels[i + 1] = red;
        r.pixels[i + 2] = green;
        r.pixels[i + 3] = blue;
    }
    return r;
}

inline const BYTE* PixelAt(const MorphImageBuffer& b, int x, int y)
{
    return &b.pixels[(static_cast<size_t>(y) * b.width + x) * 4];
}

inline bool SamePixel(const BYTE* a, const BYTE* b) { return std::memcmp(a, b, 4) == 0; }

// All curves flat at the given values.
inline MorphSettingsBlock FlatSettings(int mode, float distortion, float transparence, float blend, int type,
                                       float softEdge)
{
    MorphSettingsBlock s;
    std::memset(&s, 0, sizeof s);
    s.mode = mode;
    for (int i = 0; i < kMorphPositions; ++i) {
        s.distortion[i] = distortion;
        s.transparence[i] = transparence;
        s.blend[i] = blend;
    }
    s.blendType = type;
    s.softEdge = softEdge;
    return s;
}

inline std::unique_ptr<ControlPointPairs> NoPoints()
{
    auto pairs = std::make_unique<ControlPointPairs>();
    std::memset(pairs.get(), 0, sizeof(ControlPointPairs));
    return pairs;
}

// Answers true at poll number `at` (from 0) and counts every poll.
class CCancelAt final : public ICancelPoll {
public:
    explicit CCancelAt(int pollNumber) : at(pollNumber) {}
    bool PollCancel() override { return polls++ == at; }
    int Polls() const { return polls; }

private:
    int at;
    int polls = 0;
};
