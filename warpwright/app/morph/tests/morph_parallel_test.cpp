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

// A frame to render: its size, point pairs, settings and render mode.
struct Job {
    int width = 203;
    int height = 301; // more rows than a slice, and no multiple of four
    int pairs = 40;
    int mode = kRenderMorphMerge;
    MorphSettingsBlock settings = FlatSettings(kMorphModeTransparence, 60, 35, 0, 0, 0);
};

struct Rendered {
    std::vector<Buffers> passes; // the buffers after each pass, or after the one a cancel stopped
    int polls = 0; // cancel polls asked (counted when a cancel is planned)
};

// The records, pairs and engine of a job. One engine renders every thread
// count, as the program's engine renders frame after frame: making one costs
// more than a small frame.
struct Scene {
    explicit Scene(const Job& J)
        : job(J), a(PatternRecord(J.width, J.height, 0)), b(PatternRecord(J.width, J.height, 90)),
          pairs(ScatteredPairs(J.pairs, J.width, J.height)), engine(J.width, J.height)
    {
    }

    // Renders the frame at `Position` on `Threads` threads, with a cancel at
    // poll CancelAt (-1: none).
    Rendered Render(int Threads, int CancelAt = -1, int Position = 40)
    {
        parallel_rows::SetThreadLimit(Threads);
        engine.SetSettings(job.settings);
        engine.Prepare(&a, &b, *pairs, 100, Position, job.mode);
        engine.FitWarps();
        Rendered out;
        CNeverCancel never;
        CCancelAt cancelAt(CancelAt);
        ICancelPoll& cancel = CancelAt >= 0 ? static_cast<ICancelPoll&>(cancelAt) : never;
        for (int pass = 0; pass < 3; ++pass) {
            const bool done = pass == 0   ? engine.RenderCoarse(cancel)
                              : pass == 1 ? engine.RenderMedium(cancel)
                                          : engine.RenderFine(cancel);
            out.passes.push_back(
                {engine.SourceWarpBuffer().pixels, engine.TargetWarpBuffer().pixels, engine.MorphBuffer().pixels});
            if (!done)
                break;
        }
        out.polls = cancelAt.Polls();
        parallel_rows::SetThreadLimit(0);
        return out;
    }

    Job job;
    MorphImageBuffer a, b;
    std::unique_ptr<ControlPointPairs> pairs;
    CMorphEngine engine;
};

Rendered RenderJob(int Threads, const Job& J, int CancelAt = -1)
{
    Scene scene(J);
    return scene.Render(Threads, CancelAt);
}

// Renders the frame with the given thread limit; the buffers after each pass,
// or after the pass that a cancel at poll CancelAt stopped.
std::vector<Buffers> Render(int Limit, int Mode, const MorphSettingsBlock& Settings, int CancelAt = -1)
{
    Job j;
    j.mode = Mode;
    j.settings = Settings;
    return RenderJob(Limit, j, CancelAt).passes;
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

// Frames of one row or one column, fewer rows than threads, and a frame of
// a slice a group of four rows; no, one and a hundred pairs; two, three and eight threads:
// every pass gives the bytes of one thread.
TEST(MorphParallel, EverySizePointCountAndThreadCountGivesTheOneThreadFrame)
{
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1, 37}, {41, 1}, {1, 1}, {23, 5}, {9, 7}, {64, 97}};
    const MorphSettingsBlock wipe = FlatSettings(kMorphModeBlend, 60, 0, 45, kBlendRightToLeft, 30);
    for (const Size& size : sizes) {
        Job j;
        j.width = size.width;
        j.height = size.height;
        Scene scene(j);
        for (int pairs : {0, 1, 100}) {
            for (const MorphSettingsBlock* settings : {static_cast<const MorphSettingsBlock*>(nullptr), &wipe}) {
                scene.pairs = ScatteredPairs(pairs, size.width, size.height);
                scene.job.settings = settings ? *settings : Job().settings;
                const Rendered one = scene.Render(1);
                ASSERT_EQ(one.passes.size(), 3u);
                for (int threads : {2, 3, 8}) {
                    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << ", " << pairs
                                                    << " pairs, " << threads << " threads"
                                                    << (settings ? ", wipe" : ", cross-fade"));
                    const Rendered many = scene.Render(threads);
                    ASSERT_EQ(many.passes.size(), 3u);
                    for (size_t pass = 0; pass < 3; ++pass)
                        EXPECT_TRUE(one.passes[pass] == many.passes[pass]) << "pass " << pass;
                }
            }
        }
    }
}

// A cancel at any row, in any pass and either warp, leaves the buffers that
// one thread leaves, after as many polls: the rows it did not reach keep the
// frame before.
TEST(MorphParallel, ACancelAtAnyRowLeavesWhatOneThreadLeavesOnEveryThreadCount)
{
    struct Case {
        int width, height, pairs;
    };
    for (const Case& c : {Case{64, 97, 100}, Case{23, 5, 1}, Case{1, 37, 0}}) {
        Job j;
        j.width = c.width;
        j.height = c.height;
        j.pairs = c.pairs;
        const int h = c.height;
        Scene scene(j);
        // Polls: h a warp pass; merge runs the source then the target warp.
        for (int at : {0, 3, h - 1, h + h / 2, 2 * h + 5, 4 * h + h - 1, 6 * h - 1}) {
            scene.Render(1, -1, 90);
            const Rendered one = scene.Render(1, at);
            for (int threads : {2, 3, 8}) {
                SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", cancel at poll " << at << ", "
                                                << threads << " threads");
                scene.Render(1, -1, 90);
                const Rendered many = scene.Render(threads, at);
                ASSERT_EQ(one.passes.size(), many.passes.size());
                EXPECT_TRUE(one.passes.back() == many.passes.back());
                EXPECT_EQ(one.polls, many.polls);
            }
        }
    }
}
