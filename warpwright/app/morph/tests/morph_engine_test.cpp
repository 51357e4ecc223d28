// CMorphEngine: domain size, morph points, the three passes, the blends and
// cancellation, with a double-precision oracle for the rendered warps.
#include "morph/morph_engine.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "mba_oracle.h"
#include "morph_test_support.h"

namespace {

// Random pairs inside a w x h image, target points moved by up to `spread`.
std::unique_ptr<ControlPointPairs> RandomPairs(unsigned seed, int count, int w, int h, float spread)
{
    auto pairs = NoPoints();
    // The fixed seed makes a failing case repeatable. The standard fixes the numbers mt19937 gives
    // but not how the distributions use them, so another standard library may draw other points
    // from the same seed.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> px(0, w - 1);
    std::uniform_int_distribution<int> py(0, h - 1);
    std::uniform_real_distribution<float> move(-spread, spread);
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(px(rng));
        const float y = static_cast<float>(py(rng));
        pairs->source[i] = {x, y};
        // A braced list is evaluated left to right, so the x move is always drawn before the y
        // move. The clamp keeps the moved point on the image: with w = 37, x = 35 and a move of 6
        // give 41, which is held at 36.
        pairs->target[i] = {std::clamp(x + move(rng), 0.0f, w - 1.0f), std::clamp(y + move(rng), 0.0f, h - 1.0f)};
    }
    pairs->count = count;
    return pairs;
}

// One frame set up and fitted, ready for its passes.
struct Frame {
    // Prepare gets the addresses of these two records, and the passes read them later: some tests
    // change a pixel or the background after construction and expect to see it in the frame. The
    // records must therefore stay in place for as long as the engine renders.
    MorphImageBuffer source;
    MorphImageBuffer target;
    std::unique_ptr<ControlPointPairs> pairs;
    std::unique_ptr<CMorphEngine> engine;
    CNeverCancel never;

    // The different pattern arguments, 0 and 101, give the two images different content, so a warp
    // that reads the wrong record shows up as a mismatch.
    Frame(int w, int h, std::unique_ptr<ControlPointPairs> p, const MorphSettingsBlock& settings, int position,
          int renderMode)
        : source(PatternRecord(w, h, 0)), target(PatternRecord(w, h, 101)), pairs(std::move(p)),
          engine(std::make_unique<CMorphEngine>(w, h))
    {
        Setup(settings, position, renderMode);
    }

    // The order matters: Prepare works out the morph points from the distortion curve at the given
    // position, so the settings must be in place first, and FitWarps then needs those points.
    void Setup(const MorphSettingsBlock& settings, int position, int renderMode)
    {
        engine->SetSettings(settings);
        engine->Prepare(&source, &target, *pairs, 100, position, renderMode);
        engine->FitWarps();
    }

    bool RenderAll()
    {
        // The && chain keeps the passes in order and stops at the first that returns false, as the
        // finer passes build on the pixels the coarser ones left.
        return engine->RenderCoarse(never) && engine->RenderMedium(never) && engine->RenderFine(never);
    }
};

// The warp of one image evaluated at every pixel, sampled as the passes sample.
MorphImageBuffer ComputeEveryPixel(const CMorphEngine& e, const MorphImageBuffer& record, bool sourceSide)
{
    const int side = sourceSide ? e.SourceLatticeSize() : e.TargetLatticeSize();
    const MbaStore& store = sourceSide ? e.SourceStore() : e.TargetStore();
    MorphImageBuffer out = SolidRecord(e.Width(), e.Height(), 0, 0, 0);
    for (int y = 0; y < e.Height(); ++y)
        for (int x = 0; x < e.Width(); ++x) {
            float sx;
            float sy;
            // A lattice has three more nodes per side than it has intervals, so the spacing is the
            // domain over side - 3. For 259 nodes at domain 256 that is 1 px.
            EvalSpline(side, store, static_cast<float>(x), static_cast<float>(y), e.DomainSize() / (side - 3), &sx, &sy);
            BYTE* p = &out.pixels[(static_cast<size_t>(y) * e.Width() + x) * 4];
            // The range is tested on the float values, before the cast. A cast truncates toward
            // zero, so -0.5 would turn into column 0 and pass a test made afterwards. A NaN fails
            // the comparisons too and ends up as background.
            if (sx >= 0 && sx < record.width && sy >= 0 && sy < record.height) {
                std::memcpy(p, PixelAt(record, static_cast<int>(sx), static_cast<int>(sy)), 4);
            } else {
                p[1] = GetRValue(record.background);
                p[2] = GetGValue(record.background);
                p[3] = GetBValue(record.background);
            }
        }
    return out;
}

std::vector<OraclePoint> OraclePoints(const MorphPoint* points, int count)
{
    std::vector<OraclePoint> out;
    for (int i = 0; i < count; ++i)
        out.push_back({points[i].x, points[i].y});
    return out;
}

}  // namespace

TEST(MorphDomainSize, IsTheNextPowerOfTwoOfTheLargerSide)
{
    struct Case {
        int width;
        int height;
        int domain;
    };
    // A side that is already a power of two is kept (512), and one pixel more doubles the domain
    // (513 gives 1024). Beyond 65536 the larger side comes back as it is, so 65537 is not rounded
    // up, and an empty image gives 0.
    const Case cases[] = {
        {1, 1, 1},       {2, 1, 2},         {3, 2, 4},         {512, 100, 512},   {100, 513, 1024},
        {640, 480, 1024}, {1024, 768, 1024}, {65536, 3, 65536}, {65537, 1, 65537}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(MorphDomainSize(c.width, c.height), c.domain);
    }
    CMorphEngine e513(513, 20);
    EXPECT_EQ(e513.DomainSize(), 1024);
}

TEST(MorphSettingsBlock, HasTheDocumentedWordLayout)
{
    // Each curve has 101 samples, one for each position 0..100. After the one-word mode the curves
    // start at words 1, 102 and 203, and blendType follows at 304. With softEdge at word 305 the
    // block has 306 words, or 1224 bytes.
    EXPECT_EQ(sizeof(MorphSettingsBlock), 1224u);
    EXPECT_EQ(offsetof(MorphSettingsBlock, mode), 0u);
    EXPECT_EQ(offsetof(MorphSettingsBlock, distortion), 4u);
    EXPECT_EQ(offsetof(MorphSettingsBlock, transparence), 102u * 4);
    EXPECT_EQ(offsetof(MorphSettingsBlock, blend), 203u * 4);
    EXPECT_EQ(offsetof(MorphSettingsBlock, blendType), 304u * 4);
    EXPECT_EQ(offsetof(MorphSettingsBlock, softEdge), 305u * 4);
    // 1000 points of two 4-byte floats fill 8000 bytes, so the target array starts there and the
    // count follows both arrays at 16000.
    EXPECT_EQ(offsetof(ControlPointPairs, target), 8000u);
    EXPECT_EQ(offsetof(ControlPointPairs, count), 16000u);
}

TEST(MorphEngine, RefusesSizesOutOfRange)
{
    // The last size is refused for its area, not for a side near 65536: 10000 x 10000 is 100
    // million pixels, or 400 million bytes for each buffer at 4 bytes a pixel.
    const int sizes[][2] = {{0, 10}, {10, 0}, {-1, 5}, {65536, 1}, {1, 70000}, {10000, 10000}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(::testing::Message() << s[0] << " x " << s[1]);
        EXPECT_THROW(CMorphEngine(s[0], s[1]), std::invalid_argument);
    }
}

TEST(MorphEngine, StartsWithClearedBuffers)
{
    CMorphEngine e(9, 7);
    for (const MorphImageBuffer* b : {&e.SourceWarpBuffer(), &e.TargetWarpBuffer(), &e.MorphBuffer()}) {
        ASSERT_EQ(b->pixels.size(), 9u * 7 * 4);
        for (BYTE v : b->pixels)
            ASSERT_EQ(v, 0);
    }
}

// morph point = ((100 - d) * source + d * target) / 100, d clamped to 0..100.
TEST(MorphEngine, InterpolatesMorphPointsAlongTheDistortionCurve)
{
    struct Case {
        float distortion;
        double weight;  // of the target
    };
    // The NaN case needs its own handling in the engine: NaN compares false with everything, so a
    // plain clamp would hand it on and spoil each morph point. It has to count as 0, which leaves
    // the points at the source.
    const Case cases[] = {{0, 0}, {25, 0.25}, {50, 0.5}, {100, 1}, {-20, 0}, {150, 1}, {std::nanf(""), 0}};
    auto pairs = NoPoints();
    pairs->source[0] = {10, 20};
    pairs->target[0] = {90, 60};
    pairs->source[1] = {639, 0};
    pairs->target[1] = {0, 479};
    pairs->source[2] = {123.5f, 77.25f};
    pairs->target[2] = {100, 400};
    pairs->count = 3;
    MorphImageBuffer source = SolidRecord(640, 480, 1, 2, 3);
    CMorphEngine e(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distortion);
        // Only the sample at the frame position counts.
        MorphSettingsBlock s = FlatSettings(kMorphModeBlend, 77, 0, 0, 0, 0);
        s.distortion[37] = c.distortion;
        e.SetSettings(s);
        // The morph points can be read right after Prepare, with no fit or pass in between.
        e.Prepare(&source, &source, *pairs, 100, 37, kRenderMorphMerge);
        for (int i = 0; i < 3; ++i) {
            const MorphPoint& m = e.GetMorphPoints()[i];
            // For distortion 25 the first pair gives x = 0.75 * 10 + 0.25 * 90 = 30 and y = 0.75 *
            // 20 + 0.25 * 60 = 30.
            EXPECT_NEAR(m.x, (1 - c.weight) * pairs->source[i].x + c.weight * pairs->target[i].x, 1e-3);
            EXPECT_NEAR(m.y, (1 - c.weight) * pairs->source[i].y + c.weight * pairs->target[i].y, 1e-3);
        }
    }
}

TEST(MorphEngine, HoldsPointCountAndPositionInRange)
{
    const struct {
        int count;
        int position;
        int wantCount;
        int wantPosition;
    } cases[] = {{3, 50, 3, 50}, {1500, 101, 1000, 100}, {-3, -7, 0, 0}, {1000, 0, 1000, 0}};
    MorphImageBuffer source = SolidRecord(32, 32, 1, 2, 3);
    // All 1000 slots are filled, so the engine finds real points whichever count it settles on,
    // including the 1500 that is cut to 1000.
    auto pairs = RandomPairs(9, kMorphMaxPoints, 32, 32, 5);
    CMorphEngine e(32, 32);
    CNeverCancel never;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        pairs->count = c.count;
        e.Prepare(&source, &source, *pairs, 100, c.position, kRenderMorphMerge);
        EXPECT_EQ(e.PointCount(), c.wantCount);
        EXPECT_EQ(e.Position(), c.wantPosition);
        // Fitting and rendering show that the held count is the one put to use: a raw 1500 would
        // read past the arrays, and -3 has to behave like a frame without points.
        e.FitWarps();
        EXPECT_TRUE(e.RenderCoarse(never));
    }
}

// Coarse: every pixel is its 4 x 4 anchor. Medium: every pixel is its 2 x 2
// anchor, and the 4 x 4 anchors are kept. Fine: every pixel is computed and the
// 2 x 2 anchors are kept; the result equals computing every pixel.
TEST(MorphEngine, PassesRefineFromFourByFourToEveryPixel)
{
    for (int mode : {kRenderSourceWarp, kRenderTargetWarp, kRenderMorphMerge}) {
        // 37 x 29 leaves a remainder of 1 against 4 on both axes, so the last coarse block of each
        // row and column is cut to a single pixel. 64 x 48 divides evenly and covers the plain
        // case.
        for (const auto& size : {std::pair<int, int>{37, 29}, std::pair<int, int>{64, 48}}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", " << size.first << " x " << size.second);
            const int w = size.first;
            const int h = size.second;
            Frame f(w, h, RandomPairs(mode + 3, 12, w, h, 6), FlatSettings(kMorphModeTransparence, 50, 50, 0, 0, 0),
                    50, mode);
            // This is a reference to the engine's own buffer, so it shows each pass as it
            // finishes. The states to compare against later have to be copied, as afterCoarse and
            // afterMedium are.
            const MorphImageBuffer& out = mode == kRenderTargetWarp ? f.engine->TargetWarpBuffer()
                                                                    : f.engine->SourceWarpBuffer();
            ASSERT_TRUE(f.engine->RenderCoarse(f.never));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_TRUE(SamePixel(PixelAt(out, x, y), PixelAt(out, x & ~3, y & ~3))) << x << "," << y;
            const MorphImageBuffer afterCoarse = out;

            ASSERT_TRUE(f.engine->RenderMedium(f.never));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    ASSERT_TRUE(SamePixel(PixelAt(out, x, y), PixelAt(out, x & ~1, y & ~1))) << x << "," << y;
                    if (x % 4 == 0 && y % 4 == 0) {
                        ASSERT_TRUE(SamePixel(PixelAt(out, x, y), PixelAt(afterCoarse, x, y))) << x << "," << y;
                    }
                }
            const MorphImageBuffer afterMedium = out;

            ASSERT_TRUE(f.engine->RenderFine(f.never));
            // The reference evaluates the same fitted store in the same precision as the passes,
            // so the pixels must agree exactly; the oracle test below needs a tolerance because
            // its fit is separate.
            const MorphImageBuffer reference =
                ComputeEveryPixel(*f.engine, mode == kRenderTargetWarp ? f.target : f.source, mode != kRenderTargetWarp);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    ASSERT_TRUE(SamePixel(PixelAt(out, x, y), PixelAt(reference, x, y))) << x << "," << y;
                    if (x % 2 == 0 && y % 2 == 0) {
                        ASSERT_TRUE(SamePixel(PixelAt(out, x, y), PixelAt(afterMedium, x, y))) << x << "," << y;
                    }
                }
        }
    }
}

// Both warps against the double-precision oracle's warps, pixel by pixel. A
// position within 0.02 px of a pixel edge may fall on either side of it.
TEST(MorphEngine, WarpsMatchTheDoublePrecisionOracle)
{
    struct Case {
        unsigned seed;
        int count;
        int width;
        int height;
        float spread;
        float distortion;
    };
    // The distortion ends are covered too. At 100 the morph points coincide with the target
    // points, so the target warp has nothing to move; at 0 the same holds for the source warp.
    const Case cases[] = {
        {11, 10, 160, 120, 20, 50}, {12, 100, 320, 240, 15, 30}, {13, 40, 200, 200, 40, 100}, {14, 3, 90, 70, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
        Frame f(c.width, c.height, RandomPairs(c.seed, c.count, c.width, c.height, c.spread),
                FlatSettings(kMorphModeTransparence, c.distortion, 50, 0, 0, 0), 20, kRenderMorphMerge);
        ASSERT_TRUE(f.RenderAll());
        // The oracle starts from the engine's own morph points, so rounding in their interpolation
        // is not counted as an error of the warp.
        const std::vector<OraclePoint> morph = OraclePoints(f.engine->GetMorphPoints(), c.count);
        for (bool sourceSide : {true, false}) {
            const MorphImageBuffer& record = sourceSide ? f.source : f.target;
            const MorphImageBuffer& got = sourceSide ? f.engine->SourceWarpBuffer() : f.engine->TargetWarpBuffer();
            // The fit runs backwards, from morph points to the points of the original image.
            // Evaluating it at an output pixel therefore says where in the record to read the
            // colour, and no output pixel is left without a value.
            const OracleSpline oracle = OracleFit(
                morph, OraclePoints(sourceSide ? f.pairs->source : f.pairs->target, c.count), f.engine->DomainSize());
            const BYTE background[4] = {0, GetRValue(record.background), GetGValue(record.background),
                                        GetBValue(record.background)};
            auto sampleMatches = [&](const BYTE* p, int col, int row) {
                if (col < 0 || col >= c.width || row < 0 || row >= c.height)
                    return std::memcmp(p + 1, background + 1, 3) == 0;
                return SamePixel(p, PixelAt(record, col, row));
            };
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const OraclePoint s = oracle.Eval(x, y);
                    const BYTE* p = PixelAt(got, x, y);
                    bool matches = false;
                    // The four corners of a 0.04 px square are tried. With s.x = 10.01 they give
                    // columns 9 and 10, and either is accepted. floor is needed here because a
                    // cast would turn -0.01 into column 0 instead of a place outside the image.
                    for (double ex : {-0.02, 0.02})
                        for (double ey : {-0.02, 0.02})
                            matches = matches || sampleMatches(p, static_cast<int>(std::floor(s.x + ex)),
                                                               static_cast<int>(std::floor(s.y + ey)));
                    ASSERT_TRUE(matches) << (sourceSide ? "source " : "target ") << x << "," << y;
                }
        }
    }
}

TEST(MorphEngine, NoPointsCopyTheImagesUnchanged)
{
    Frame f(33, 21, NoPoints(), FlatSettings(kMorphModeTransparence, 50, 0, 0, 0, 0), 50, kRenderMorphMerge);
    ASSERT_TRUE(f.RenderAll());
    EXPECT_EQ(f.engine->SourceWarpBuffer().pixels, f.source.pixels);
    EXPECT_EQ(f.engine->TargetWarpBuffer().pixels, f.target.pixels);
}

// Points that ask every pixel for the colour 40 px to its right (the source
// points lie beyond the image): the right strip of the frame looks outside
// the image and takes the background colour.
TEST(MorphEngine, LookupsOutsideTheImagePaintTheBackground)
{
    const int w = 120;
    const int h = 80;
    auto pairs = NoPoints();
    int n = 0;
    for (int y = 0; y < h; y += 10)
        for (int x = 0; x < w; x += 10) {
            // At distortion 100 the morph points are the target points, so the source warp at x
            // looks up x + 40. The last column of points, at 110, asks for 150 in an image 120 px
            // wide.
            pairs->source[n] = {static_cast<float>(x) + 40, static_cast<float>(y)};
            pairs->target[n] = {static_cast<float>(x), static_cast<float>(y)};
            ++n;
        }
    pairs->count = n;
    Frame f(w, h, std::move(pairs), FlatSettings(kMorphModeTransparence, 100, 0, 0, 0, 0), 50, kRenderSourceWarp);
    f.source.background = RGB(12, 34, 56);
    ASSERT_TRUE(f.RenderAll());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const BYTE* p = PixelAt(f.engine->SourceWarpBuffer(), x, y);
            const bool background = p[1] == 12 && p[2] == 34 && p[3] == 56;
            // The lookup leaves the image at about x = 80. The spline meets that shift only
            // approximately between the points and past the last ones, so columns 70 to 89 are
            // left unchecked.
            if (x >= w - 30) {
                ASSERT_TRUE(background) << x << "," << y;
            } else if (x < w - 50) {
                ASSERT_FALSE(background) << x << "," << y;
            }
        }
    }
}

// A warp that lands a hair left of the right edge on the last row must read
// the record's last pixel: in single precision 640 * 479 + 639.99 rounds up to
// 640 * 480, one pixel past the record.
TEST(MorphEngine, SamplesNearTheRightEdgeOfTheLastRowStayInTheRecord)
{
    const int w = 640;
    const int h = 480;
    auto pairs = NoPoints();
    // Near 307200 neighbouring floats are 1/32 apart, so 640 * 479 + 639.99 = 307199.99 lies
    // closer to 307200 than to 307199.96875. An index formed in one float sum would land past the
    // end; the column and row have to be truncated separately first.
    pairs->source[0] = {639.99f, 479.5f};
    pairs->target[0] = {639, 479};
    pairs->count = 1;
    Frame f(w, h, std::move(pairs), FlatSettings(kMorphModeTransparence, 100, 0, 0, 0, 0), 50, kRenderSourceWarp);
    float sx;
    float sy;
    EvalSpline(f.engine->SourceLatticeSize(), f.engine->SourceStore(), 639, 479,
               f.engine->DomainSize() / (f.engine->SourceLatticeSize() - 3), &sx, &sy);
    // These checks guard the setup: if the fit missed the right edge, the pixel comparison at the
    // end would pass without ever testing the rounding.
    ASSERT_GT(sx, 639.97f);
    ASSERT_LT(sx, 640.0f);
    ASSERT_GT(sy, 479.0f);
    // The record's last pixel gets a colour of its own after the frame is set up but before it
    // renders, so the passes have to fetch it from the live record.
    BYTE* last = &f.source.pixels[(static_cast<size_t>(w) * h - 1) * 4];
    last[1] = 1;
    last[2] = 2;
    last[3] = 3;
    ASSERT_TRUE(f.RenderAll());
    EXPECT_TRUE(SamePixel(PixelAt(f.engine->SourceWarpBuffer(), 639, 479), last));
}

// Two identical source points with different targets cannot both be met: the
// fit stops at its capacity and the frame still renders.
TEST(MorphEngine, ConflictingPointsStillRender)
{
    auto pairs = NoPoints();
    // Distortion 0 puts both morph points at (100, 100), and the target warp is asked to send that
    // one place to (10, 10) and to (200, 150). No refinement can separate them, so only the
    // capacity limit ends the fit.
    pairs->source[0] = pairs->source[1] = {100, 100};
    pairs->target[0] = {10, 10};
    pairs->target[1] = {200, 150};
    pairs->count = 2;
    Frame f(256, 192, std::move(pairs), FlatSettings(kMorphModeTransparence, 0, 50, 0, 0, 0), 50, kRenderMorphMerge);
    EXPECT_EQ(f.engine->TargetLatticeSize(), 259);  // spacing 1 px at domain 256
    EXPECT_TRUE(f.RenderAll());
}

TEST(MorphEngine, MissingOrShortRecordsReadAsBackground)
{
    Frame f(16, 12, NoPoints(), FlatSettings(kMorphModeTransparence, 0, 50, 0, 0, 0), 50, kRenderMorphMerge);
    // Ten bytes still hold the first two pixels of a record that needs 16 * 12 * 4 = 768. The
    // checks below expect background there as well, so a short record is ignored as a whole, not
    // read as far as it goes.
    f.target.pixels.resize(10);
    f.target.background = RGB(9, 8, 7);
    f.engine->Prepare(nullptr, &f.target, *f.pairs, 100, 50, kRenderMorphMerge);
    ASSERT_TRUE(f.RenderAll());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const BYTE* s = PixelAt(f.engine->SourceWarpBuffer(), x, y);
            const BYTE* t = PixelAt(f.engine->TargetWarpBuffer(), x, y);
            // A null record has no background colour to offer, so its warp is black. The bytes
            // cannot be negative, so a sum of 0 means that all three are 0.
            ASSERT_EQ(s[1] + s[2] + s[3], 0);
            ASSERT_EQ(t[1], 9);
            ASSERT_EQ(t[3], 7);
        }
}
