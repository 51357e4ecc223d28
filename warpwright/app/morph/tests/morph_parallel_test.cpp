// The passes and blends split across cores give the frame of one core byte
// for byte, also when a cancel stops a pass in the middle of the frame.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "morph/morph_engine.h"
#include "morph_test_support.h"
#include "parallel/parallel_rows.h"

namespace {

std::unique_ptr<ControlPointPairs> ScatteredPairs(int count, int w, int h)
{
    auto pairs = NoPoints();
    std::mt19937 rng(57);
    std::uniform_real_distribution<float> px(0.0f, w - 1.0f);
    std::uniform_real_distribution<float> py(0.0f, h - 1.0f);
    for (int i = 0; i < count; ++i) {
        pairs->source[i] = {px(rng), py(rng)};
        pairs->target[i] = {px(rng), py(rng)};
    }
    pairs->count = count;
    return pairs;
}

struct Buffers {
    std::vector<BYTE> source, target, morph;
    bool operator==(const Buffers& o) const { return source == o.source && target == o.target && morph == o.morph; }
};

// Renders the frame with the given thread limit; the buffers after each pass,
// or after the pass that a cancel at poll CancelAt stopped.
std::vector<Buffers> Render(int Limit, int Mode, const MorphSettingsBlock& Settings, int CancelAt = -1)
{
    parallel_rows::SetThreadLimit(Limit);
    const int w = 203;
    const int h = 301; // more rows than a band, and no multiple of four
    const MorphImageBuffer a = PatternRecord(w, h, 0);
    const MorphImageBuffer b = PatternRecord(w, h, 90);
    const auto pairs = ScatteredPairs(40, w, h);
    CMorphEngine e(w, h);
    e.SetSettings(Settings);
    e.Prepare(&a, &b, *pairs, 100, 40, Mode);
    e.FitWarps();
    std::vector<Buffers> out;
    CNeverCancel never;
    CCancelAt cancelAt(CancelAt);
    ICancelPoll& cancel = CancelAt >= 0 ? static_cast<ICancelPoll&>(cancelAt) : never;
    for (int pass = 0; pass < 3; ++pass) {
        const bool done = pass == 0 ? e.RenderCoarse(cancel) : pass == 1 ? e.RenderMedium(cancel) : e.RenderFine(cancel);
        out.push_back({e.SourceWarpBuffer().pixels, e.TargetWarpBuffer().pixels, e.MorphBuffer().pixels});
        if (!done)
            break;
    }
    parallel_rows::SetThreadLimit(0);
    return out;
}

} // namespace

TEST(MorphParallel, EveryPassAndBlendEqualsTheOneCoreFrame)
{
    struct Case {
        int mode;
        MorphSettingsBlock settings;
        const char* name;
    };
    const Case cases[] = {
        {kRenderMorphMerge, FlatSettings(kMorphModeTransparence, 60, 35, 0, 0, 0), "transparence"},
        {kRenderMorphMerge, FlatSettings(kMorphModeBlend, 60, 0, 45, kBlendTopToBottom, 20), "top to bottom"},
        {kRenderMorphMerge, FlatSettings(kMorphModeBlend, 60, 0, 45, kBlendRightToLeft, 30), "right to left"},
        {kRenderMorphMerge, FlatSettings(kMorphModeBlend, 60, 0, 45, kBlendRandom, 0), "random"},
        {kRenderSourceWarp, FlatSettings(kMorphModeTransparence, 60, 35, 0, 0, 0), "source warp"},
        {kRenderTargetWarp, FlatSettings(kMorphModeTransparence, 60, 35, 0, 0, 0), "target warp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Buffers> one = Render(1, c.mode, c.settings);
        const std::vector<Buffers> all = Render(0, c.mode, c.settings);
        ASSERT_EQ(one.size(), 3u);
        ASSERT_EQ(all.size(), 3u);
        for (size_t pass = 0; pass < 3; ++pass)
            EXPECT_TRUE(one[pass] == all[pass]) << "pass " << pass;
    }
}

TEST(MorphParallel, ACancelInTheMiddleLeavesWhatOneCoreLeaves)
{
    const MorphSettingsBlock s = FlatSettings(kMorphModeTransparence, 60, 35, 0, 0, 0);
    // Polls: 301 a warp pass; merge runs the source then the target warp.
    for (int at : {0, 1, 130, 257, 301 + 199, 2 * 301 + 3, 4 * 301 + 300, 5 * 301 + 150}) {
        SCOPED_TRACE(at);
        const std::vector<Buffers> one = Render(1, kRenderMorphMerge, s, at);
        const std::vector<Buffers> all = Render(0, kRenderMorphMerge, s, at);
        ASSERT_EQ(one.size(), all.size());
        EXPECT_TRUE(one.back() == all.back());
    }
}
