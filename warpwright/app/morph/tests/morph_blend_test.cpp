// The mix of the two warped images: cross-fade, the four wipes with their soft
// band, the random dissolve; which buffers each render mode touches; cancel.
#include <cstdlib>

#include <gtest/gtest.h>

#include "morph/morph_engine.h"
#include "morph_test_support.h"

namespace {

const BYTE kS[3] = {200, 100, 40};
const BYTE kT[3] = {0, 250, 100};

// An engine whose warps are the identity (no points), so the warp buffers
// hold the two solid records and the morph buffer shows the blend alone.
struct SolidFrame {
    MorphImageBuffer source;
    MorphImageBuffer target;
    std::unique_ptr<ControlPointPairs> pairs = NoPoints();
    CMorphEngine engine;
    CNeverCancel never;

    SolidFrame(int w, int h)
        : source(SolidRecord(w, h, kS[0], kS[1], kS[2])), target(SolidRecord(w, h, kT[0], kT[1], kT[2])),
          engine(w, h)
    {
    }

    void Render(const MorphSettingsBlock& settings, int position = 50)
    {
        engine.SetSettings(settings);
        engine.Prepare(&source, &target, *pairs, 100, position, kRenderMorphMerge);
        engine.FitWarps();
        ASSERT_TRUE(engine.RenderCoarse(never) && engine.RenderMedium(never) && engine.RenderFine(never));
    }

    // The share of the target (0..100) at a pixel, checked against the exact mix.
    void ExpectMix(int x, int y, int a) const
    {
        const BYTE* p = PixelAt(engine.MorphBuffer(), x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(p[1 + c], (kT[c] * a + kS[c] * (100 - a)) / 100) << "at " << x << "," << y << " channel " << c;
    }
};

}  // namespace

TEST(MorphBlend, TransparenceCrossFadesByTheCurve)
{
    const struct {
        float curve;
        int g;
    } cases[] = {{0, 0}, {100, 100}, {50, 50}, {37, 37}, {37.9f, 37}, {150, 100}, {-3, 0}};
    SolidFrame f(10, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curve);
        MorphSettingsBlock s = FlatSettings(kMorphModeTransparence, 0, 0, 0, 0, 0);
        s.transparence[63] = c.curve;
        f.Render(s, 63);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                f.ExpectMix(x, y, c.g);
    }
}

// The target spreads from the named edge; `a` is the target's share at the
// coordinate r counted from that edge (100 = target, 0 = source).
TEST(MorphBlend, WipesSpreadTheTargetFromTheirEdgeWithASoftBand)
{
    struct Row {
        int r;
        int a;
    };
    struct Case {
        float percent;
        float softEdge;
        int width;
        int height;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // band of 20 around 50: full target to 40, then 100 - 5 per pixel down to 0 at 60
        {50, 20, 100, 100, {{0, 100}, {39, 100}, {40, 100}, {45, 75}, {50, 50}, {55, 25}, {60, 0}, {61, 0}, {99, 0}}},
        // a hard wipe mixes only the line where r * 100 = L
        {50, 0, 100, 100, {{49, 100}, {50, 50}, {51, 0}}},
        // at 0 the soft band already reaches into the first h pixels
        {0, 20, 100, 100, {{0, 50}, {5, 25}, {10, 0}, {11, 0}}},
        {100, 0, 100, 100, {{0, 100}, {99, 100}}},
        // an odd band of 7: steps of 300 / 7 truncated
        {37, 7, 100, 100, {{33, 100}, {34, 92}, {37, 50}, {40, 8}, {41, 0}}},
        // curve values outside 0..100 are held at the ends
        {250, 0, 100, 100, {{99, 100}}},
        {-5, 0, 100, 100, {{0, 50}, {1, 0}}},
        // a non-square frame: a band of 6 on a width of 60
        {50, 10, 60, 120, {{26, 100}, {27, 100}, {30, 50}, {33, 0}, {34, 0}}},
    };
    for (const Case& c : cases) {
        for (int type : {kBlendTopToBottom, kBlendBottomToUp, kBlendLeftToRight, kBlendRightToLeft}) {
            const bool vertical = type == kBlendTopToBottom || type == kBlendBottomToUp;
            if (c.width != c.height && vertical)
                continue;  // the non-square rows are worked out for the width
            SCOPED_TRACE(::testing::Message() << "type " << type << ", P " << c.percent << ", s " << c.softEdge);
            SolidFrame f(c.width, c.height);
            MorphSettingsBlock s = FlatSettings(kMorphModeBlend, 0, 0, 0, type, c.softEdge);
            s.blend[50] = c.percent;
            f.Render(s);
            for (const Row& row : c.rows) {
                for (int across : {0, 7}) {
                    switch (type) {
                    case kBlendTopToBottom: f.ExpectMix(across, row.r, row.a); break;
                    case kBlendBottomToUp: f.ExpectMix(across, c.height - 1 - row.r, row.a); break;
                    case kBlendLeftToRight: f.ExpectMix(row.r, across, row.a); break;
                    default: f.ExpectMix(c.width - 1 - row.r, across, row.a); break;
                    }
                }
            }
        }
    }
}

TEST(MorphBlend, RandomDissolveTakesTheTargetBelowThePercent)
{
    const int w = 256;
    const int h = 256;
    SolidFrame f(w, h);
    const std::vector<uint8_t>& table = f.engine.DissolveTable();
    for (int percent : {0, 30, 50, 100}) {
        SCOPED_TRACE(percent);
        MorphSettingsBlock s = FlatSettings(kMorphModeBlend, 0, 0, 0, kBlendRandom, 0);
        s.blend[50] = static_cast<float>(percent);
        f.Render(s);
        int targets = 0;
        for (int i = 0; i < w * h; ++i) {
            const bool target = PixelAt(f.engine.MorphBuffer(), i % w, i / w)[2] == kT[1];
            // 100 shows the target everywhere, even where the table holds 100.
            ASSERT_EQ(target, percent == 100 || table[i] < percent) << i;
            targets += target;
        }
        EXPECT_NEAR(targets, w * h * percent / 100.0, w * h * 0.01);
    }
}

TEST(MorphBlend, DissolveTableIsUniformAndFixedPerSize)
{
    CMorphEngine a(256, 256);
    CMorphEngine b(256, 256);
    const std::vector<uint8_t>& table = a.DissolveTable();
    ASSERT_EQ(table.size(), 256u * 256);
    EXPECT_EQ(table, b.DissolveTable());
    int counts[101] = {};
    double sum = 0;
    for (uint8_t v : table) {
        ASSERT_LE(v, 100);
        ++counts[v];
        sum += v;
    }
    EXPECT_NEAR(sum / table.size(), 49.5, 0.5);
    for (int v = 0; v < 100; ++v)
        EXPECT_NEAR(counts[v], table.size() / 100.0, table.size() / 100.0 * 0.2) << v;
}

#ifdef _WIN32
// The table is the pattern the C library's rand() gives without a seed.
TEST(MorphBlend, DissolveTableFollowsTheCLibraryGenerator)
{
    CMorphEngine e(64, 48);
    std::srand(1);
    for (uint8_t v : e.DissolveTable())
        ASSERT_EQ(v, std::rand() * 100 / 32767);
}
#endif

// Render modes 0 and 1 leave the morph buffer and the other warp alone; an
// unknown mode renders nothing.
TEST(MorphRender, ModesTouchOnlyTheirOwnBuffers)
{
    const int w = 24;
    const int h = 16;
    MorphImageBuffer a = PatternRecord(w, h, 0);
    MorphImageBuffer b = PatternRecord(w, h, 77);
    auto pairs = NoPoints();
    CMorphEngine e(w, h);
    CNeverCancel never;
    e.SetSettings(FlatSettings(kMorphModeTransparence, 0, 50, 0, 0, 0));
    auto render = [&](const MorphImageBuffer& image, int mode) {
        e.Prepare(&image, &image, *pairs, 100, 50, mode);
        e.FitWarps();
        return e.RenderCoarse(never) && e.RenderMedium(never) && e.RenderFine(never);
    };
    const struct {
        int mode;
        bool source;
        bool target;
    } cases[] = {{kRenderSourceWarp, true, false}, {kRenderTargetWarp, false, true}, {7, false, false}, {-1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(render(a, kRenderMorphMerge));
        const MorphImageBuffer morph = e.MorphBuffer();
        ASSERT_TRUE(render(b, c.mode));
        EXPECT_EQ(e.MorphBuffer().pixels, morph.pixels);
        EXPECT_EQ(e.SourceWarpBuffer().pixels, (c.source ? b : a).pixels);
        EXPECT_EQ(e.TargetWarpBuffer().pixels, (c.target ? b : a).pixels);
    }
}

// A cancel seen at the poll before row k stops the pass there: earlier rows
// hold the new frame, rows from k on keep the previous one, and the blend does
// not run.
TEST(MorphRender, CancelStopsBeforeTheRowItIsSeenAt)
{
    const int w = 20;
    const int h = 18;
    MorphImageBuffer a = PatternRecord(w, h, 0);
    MorphImageBuffer b = PatternRecord(w, h, 40);
    auto pairs = NoPoints();
    CNeverCancel never;
    struct Case {
        int mode;
        int pass;  // 0 coarse, 1 medium, 2 fine
        int cancelAtPoll;
        int row;  // first row left alone in the interrupted warp
        bool sourceInterrupted;
    };
    const Case cases[] = {
        {kRenderSourceWarp, 0, 5, 5, true},   {kRenderSourceWarp, 0, 0, 0, true},
        {kRenderTargetWarp, 0, 17, 17, false}, {kRenderMorphMerge, 0, 3, 3, true},
        {kRenderMorphMerge, 0, h + 6, 6, false}, {kRenderSourceWarp, 1, 9, 9, true},
        {kRenderMorphMerge, 2, h + 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", pass " << c.pass << ", poll " << c.cancelAtPoll);
        CMorphEngine e(w, h);
        e.SetSettings(FlatSettings(kMorphModeTransparence, 0, 30, 0, 0, 0));
        e.Prepare(&a, &a, *pairs, 100, 50, kRenderMorphMerge);
        e.FitWarps();
        ASSERT_TRUE(e.RenderCoarse(never) && e.RenderMedium(never) && e.RenderFine(never));

        e.Prepare(&b, &b, *pairs, 100, 50, c.mode);
        e.FitWarps();
        CCancelAt cancel(c.cancelAtPoll);
        for (int p = 0; p < c.pass; ++p) {
            CNeverCancel none;
            ASSERT_TRUE(p == 0 ? e.RenderCoarse(none) : e.RenderMedium(none));
        }
        const MorphImageBuffer before = e.MorphBuffer();
        const MorphImageBuffer sourceBefore = e.SourceWarpBuffer();
        const MorphImageBuffer targetBefore = e.TargetWarpBuffer();
        const bool done = c.pass == 0 ? e.RenderCoarse(cancel) : c.pass == 1 ? e.RenderMedium(cancel)
                                                                              : e.RenderFine(cancel);
        EXPECT_FALSE(done);
        EXPECT_EQ(cancel.Polls(), c.cancelAtPoll + 1);
        EXPECT_EQ(e.MorphBuffer().pixels, before.pixels);

        const MorphImageBuffer& interrupted = c.sourceInterrupted ? e.SourceWarpBuffer() : e.TargetWarpBuffer();
        const MorphImageBuffer& old = c.sourceInterrupted ? sourceBefore : targetBefore;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (y >= c.row) {
                    ASSERT_TRUE(SamePixel(PixelAt(interrupted, x, y), PixelAt(old, x, y))) << x << "," << y;
                } else if (c.pass == 0) {
                    // the identity warp's coarse pass: each pixel is b at its 4 x 4 anchor
                    ASSERT_TRUE(SamePixel(PixelAt(interrupted, x, y), PixelAt(b, x & ~3, y & ~3))) << x << "," << y;
                }
            }
        if (!c.sourceInterrupted && c.mode == kRenderMorphMerge && c.pass == 0) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_TRUE(SamePixel(PixelAt(e.SourceWarpBuffer(), x, y), PixelAt(b, x & ~3, y & ~3)));
        }
    }
}
