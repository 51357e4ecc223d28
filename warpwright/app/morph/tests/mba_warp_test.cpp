// The multilevel B-spline warp: its basis, the level capacity and spacing
// limits, and the fit and evaluation against a double-precision oracle.
#include "morph/mba_warp.h"

#include <cmath>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "mba_oracle.h"

namespace {

struct Fit {
    MbaStore store = MbaStore(kMbaStoreNodes, MbaNode{0, 0});
    MbaStore work = MbaStore(kMbaWorkNodes, MbaNode{0, 0});
    int side = 0;
    int domain = 0;

    Fit(const std::vector<MbaPoint>& positions, const std::vector<MbaPoint>& values, int d) : domain(d)
    {
        side = FitMultilevelSpline(positions.data(), values.data(), static_cast<int>(positions.size()), domain,
                                   store, work);
    }

    MbaPoint Eval(float x, float y) const
    {
        MbaPoint out;
        EvalSpline(side, store, x, y, domain / (side - 3), &out.x, &out.y);
        return out;
    }
};

std::vector<OraclePoint> ToOracle(const std::vector<MbaPoint>& points)
{
    std::vector<OraclePoint> out;
    for (const MbaPoint& p : points)
        out.push_back({p.x, p.y});
    return out;
}

// Random control points inside a w x h image, at least 6 px apart (closer
// points with unrelated values need more levels than the lattices hold), with
// values moved by up to `spread` pixels.
void RandomPoints(unsigned seed, int count, int w, int h, float spread, std::vector<MbaPoint>* positions,
                  std::vector<MbaPoint>* values)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> px(0.0f, static_cast<float>(w - 1));
    std::uniform_real_distribution<float> py(0.0f, static_cast<float>(h - 1));
    std::uniform_real_distribution<float> move(-spread, spread);
    while (static_cast<int>(positions->size()) < count) {
        const MbaPoint p{std::floor(px(rng)), std::floor(py(rng))};
        bool apart = true;
        for (const MbaPoint& q : *positions)
            apart = apart && std::fabs(p.x - q.x) + std::fabs(p.y - q.y) >= 6;
        if (!apart)
            continue;
        positions->push_back(p);
        values->push_back({p.x + move(rng), p.y + move(rng)});
    }
}

}  // namespace

TEST(MbaBasis, MatchesTheClosedFormAndSumsToOne)
{
    for (float t : {0.0f, 0.125f, 0.25f, 0.5f, 0.7f, 0.999f}) {
        SCOPED_TRACE(t);
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            const float b = EvalBasis(kMbaBasis[k], 4, t);
            EXPECT_NEAR(b, OracleBasis(k, t), 1e-7);
            sum += b;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6);
    }
    // On a lattice line the weights are 1/6, 2/3, 1/6, 0.
    EXPECT_EQ(EvalBasis(kMbaBasis[0], 4, 0.0f), 0.16666667f);
    EXPECT_EQ(EvalBasis(kMbaBasis[1], 4, 0.0f), 0.6666667f);
    EXPECT_EQ(EvalBasis(kMbaBasis[2], 4, 0.0f), 0.16666667f);
    EXPECT_EQ(EvalBasis(kMbaBasis[3], 4, 0.0f), 0.0f);
}

TEST(MbaFit, NoPointsGiveTheIdentity)
{
    Fit fit({}, {}, 512);
    EXPECT_EQ(fit.side, 4);
    for (float x : {0.0f, 17.0f, 300.0f, 511.0f}) {
        const MbaPoint p = fit.Eval(x, 511.0f - x);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, 511.0f - x);
    }
}

TEST(MbaFit, OnePointIsMetByTheFirstLevel)
{
    struct Case {
        MbaPoint position;
        MbaPoint value;
        int domain;
    };
    const Case cases[] = {
        {{10, 20}, {40, 5}, 64},
        {{300, 200}, {250.5f, 260.25f}, 512},
        {{0, 0}, {100, 100}, 1024},
        {{1023, 767}, {1000, 700}, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        Fit fit({c.position}, {c.value}, c.domain);
        EXPECT_EQ(fit.side, 4);
        const MbaPoint p = fit.Eval(c.position.x, c.position.y);
        EXPECT_NEAR(p.x, c.value.x, 1e-3);
        EXPECT_NEAR(p.y, c.value.y, 1e-3);
    }
}

// Two points at one place with different values can never both be met: the
// fit must stop at the last level that fits the lattices and keeps a spacing
// of at least one pixel, and evaluation must stay inside the store.
TEST(MbaFit, ConflictingPointsStopAtTheCapacityOrSpacingLimit)
{
    struct Case {
        int domain;
        int side;
    };
    const Case cases[] = {{1, 4}, {2, 5}, {8, 11}, {64, 67}, {512, 515}, {1024, 515}, {65536, 515}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        const float at = static_cast<float>(c.domain) / 2;
        const float far = static_cast<float>(c.domain) + 100;
        Fit fit({{at, at}, {at, at}}, {{-100, -100}, {far, far}}, c.domain);
        EXPECT_EQ(fit.side, c.side);
        const MbaPoint p = fit.Eval(at, at);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST(MbaFit, PositionsOffTheDomainAreHeldOnItsEdge)
{
    const float nan = std::nanf("");
    const std::vector<MbaPoint> positions = {{-50, 10}, {10, 1e9f}, {nan, 3}, {600, -1}, {1e30f, -1e30f}};
    const std::vector<MbaPoint> values = {{0, 0}, {5, 5}, {1, 1}, {511, 0}, {100, 100}};
    Fit fit(positions, values, 512);
    EXPECT_GE(fit.side, 4);
    EXPECT_LE(fit.side, 515);
    const MbaPoint p = fit.Eval(100, 100);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// The float fit against the double oracle: same number of levels, nodes within
// 1e-4 (relative above 1), maps within a hundredth of a pixel, and every point
// met within one pixel when the fit ended below the capacity.
TEST(MbaFit, AgreesWithTheDoublePrecisionOracle)
{
    struct Case {
        unsigned seed;
        int count;
        int width;
        int height;
        float spread;
    };
    const Case cases[] = {
        {1, 10, 640, 480, 40}, {2, 50, 512, 512, 20},  {3, 100, 640, 480, 60},
        {4, 300, 1024, 768, 30}, {5, 1000, 1024, 768, 10}, {6, 7, 100, 60, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed << ", " << c.count << " points");
        std::vector<MbaPoint> positions;
        std::vector<MbaPoint> values;
        RandomPoints(c.seed, c.count, c.width, c.height, c.spread, &positions, &values);
        const int domain = c.width > 512 ? 1024 : (c.width > 128 ? 512 : 128);
        Fit fit(positions, values, domain);
        const OracleSpline oracle = OracleFit(ToOracle(positions), ToOracle(values), domain);

        ASSERT_EQ(fit.side, oracle.levels.back().side);
        EXPECT_LE(fit.side, 515);

        // Node by node, level by level through the store's layout.
        int start = 0;
        double worstNode = 0;
        for (const OracleLevel& level : oracle.levels) {
            for (int n = 0; n < level.side * level.side; ++n) {
                const MbaNode& got = fit.store[start + n];
                const OraclePoint& want = level.nodes[n];
                worstNode = std::max({worstNode, std::fabs(got.x - want.x) / std::max(1.0, std::fabs(want.x)),
                                      std::fabs(got.y - want.y) / std::max(1.0, std::fabs(want.y))});
            }
            start += level.side * level.side;
        }
        EXPECT_LT(worstNode, 1e-4);

        // Below the last level the fit stopped because every point was met.
        for (size_t p = 0; p < positions.size() && fit.side < 515; ++p) {
            const MbaPoint got = fit.Eval(positions[p].x, positions[p].y);
            EXPECT_LE(std::fabs(got.x - values[p].x), 1.001f) << "point " << p;
            EXPECT_LE(std::fabs(got.y - values[p].y), 1.001f) << "point " << p;
        }
        double worstMap = 0;
        for (int y = 0; y < c.height; y += 7)
            for (int x = 0; x < c.width; x += 5) {
                const MbaPoint got = fit.Eval(static_cast<float>(x), static_cast<float>(y));
                const OraclePoint want = oracle.Eval(x, y);
                worstMap = std::max({worstMap, std::fabs(got.x - want.x), std::fabs(got.y - want.y)});
            }
        EXPECT_LT(worstMap, 0.01);
    }
}

// Level sides 4, 5, 7, ..., 515 with spacings 1024 down to 2: ten levels take
// 355,753 nodes, the last one 265,225; a level of side 1027 fits neither lattice.
TEST(MbaFit, TenLevelsFitTheStoreAndTheWorkLattice)
{
    int total = 0;
    int side = 4;
    int levels = 0;
    for (; side <= 515; side = MbaNextSide(side), ++levels)
        total += side * side;
    EXPECT_EQ(levels, 10);
    EXPECT_EQ(total, 355753);
    EXPECT_LE(total, kMbaStoreNodes);
    EXPECT_LE(515 * 515, kMbaWorkNodes);
    EXPECT_GT(side * side, kMbaWorkNodes);
    EXPECT_GT(total + side * side, kMbaStoreNodes);
}

namespace {

// One level as the algorithm states it: a sum and a weight for every node of
// the lattice, each node then its sum over its weight, or zero.
std::vector<MbaNode> DenseLevel(const std::vector<MbaPoint>& positions, const std::vector<MbaPoint>& values, int e)
{
    std::vector<MbaNode> delta(static_cast<size_t>(e) * e, MbaNode{0.0f, 0.0f});
    std::vector<float> omega(delta.size(), 0.0f);
    for (size_t p = 0; p < positions.size(); ++p) {
        const float x = positions[p].x, y = positions[p].y;
        const int cx = static_cast<int>(x), cy = static_cast<int>(y);
        float bx[4], by[4];
        for (int k = 0; k < 4; ++k) {
            bx[k] = EvalBasis(kMbaBasis[k], 4, x - static_cast<float>(cx));
            by[k] = EvalBasis(kMbaBasis[k], 4, y - static_cast<float>(cy));
        }
        float w[4][4];
        float sumW2 = 0.0f;
        for (int l = 0; l < 4; ++l)
            for (int k = 0; k < 4; ++k) {
                w[l][k] = by[l] * bx[k];
                sumW2 += w[l][k] * w[l][k];
            }
        const float dx = values[p].x - x, dy = values[p].y - y;
        for (int l = 0; l < 4; ++l)
            for (int k = 0; k < 4; ++k) {
                const size_t n = static_cast<size_t>(cy + l) * e + cx + k;
                const float wk = w[l][k], w2 = wk * wk;
                const float phiX = wk * dx / sumW2, phiY = wk * dy / sumW2;
                delta[n].x += w2 * phiX;
                delta[n].y += w2 * phiY;
                omega[n] += w2;
            }
    }
    std::vector<MbaNode> lattice(delta.size());
    for (size_t n = 0; n < lattice.size(); ++n)
        lattice[n] = omega[n] != 0.0f ? MbaNode{delta[n].x / omega[n], delta[n].y / omega[n]} : MbaNode{0.0f, 0.0f};
    return lattice;
}

}  // namespace

// A level touches only the nodes around its points; every other node is
// zero, whatever an earlier, larger or smaller level left behind.
TEST(MbaFit, ALevelEqualsTheDenseSumsBitForBit)
{
    struct Case {
        int e;
        int count;
        unsigned seed;
    };
    const Case cases[] = {{4, 1, 1}, {67, 100, 2}, {515, 100, 3}, {10, 40, 4}, {131, 7, 5}, {4, 0, 6}, {35, 500, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        std::vector<MbaPoint> positions, values;
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<float> at(0.0f, static_cast<float>(c.e - 3) - 0.001f);
        std::uniform_real_distribution<float> move(-3.0f, 3.0f);
        for (int p = 0; p < c.count; ++p) {
            const MbaPoint q{at(rng), at(rng)};
            positions.push_back(q);
            values.push_back({q.x + move(rng), q.y + move(rng)});
        }
        if (c.count > 1) { // two points in one cell share nodes
            positions[1] = {std::floor(positions[0].x), positions[0].y};
            values[1] = {values[0].y, values[0].x};
        }
        std::vector<MbaNode> lattice(static_cast<size_t>(c.e) * c.e, MbaNode{7.0f, 7.0f});
        FitLevel(positions.data(), values.data(), c.count, c.e, lattice.data());
        const std::vector<MbaNode> dense = DenseLevel(positions, values, c.e);
        for (size_t n = 0; n < lattice.size(); ++n)
            ASSERT_TRUE(std::memcmp(&lattice[n], &dense[n], sizeof(MbaNode)) == 0) << "node " << n;
    }
}

// The row sampler of the render passes gives EvalSpline's positions bit for
// bit, for every set of columns a pass computes, on fits whose finest
// spacings are two pixels and one, across widths that leave a remainder
// after groups of four columns and a width below four.
TEST(MbaRowSampler, EqualsTheSplineAtEveryComputedColumnBitForBit)
{
    struct Case {
        int width, height, domain, count;
        float spread;
        unsigned seed;
        int minSide; // the fit must reach this far for the case to mean anything
    };
    const Case cases[] = {
        {1024, 768, 1024, 100, 40, 21, 515}, // finest spacing 2
        {61, 47, 64, 30, 9, 22, 67},          // finest spacing 1
        {1003, 211, 1024, 60, 25, 23, 259},
        {3, 5, 8, 1, 2, 24, 4},
        {1, 9, 16, 1, 3, 25, 4},
        {7, 2, 8, 0, 0, 26, 4},
    };
    struct Columns {
        int x0, step;
    };
    const Columns columns[] = {{0, 4}, {2, 4}, {0, 2}, {1, 2}, {0, 1}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " in " << c.domain);
        std::vector<MbaPoint> positions, values;
        RandomPoints(c.seed, c.count, c.width, c.height, c.spread, &positions, &values);
        if (c.count > 1) { // a point beside another, pulled the other way: the fit goes to its last level
            positions[1] = {positions[0].x + (positions[0].x > 0 ? -1.0f : 1.0f), positions[0].y};
            values[0] = {positions[0].x, positions[0].y + c.spread};
            values[1] = {positions[1].x, positions[1].y - c.spread};
        }
        const Fit fit(positions, values, c.domain);
        ASSERT_GE(fit.side, c.minSide);
        const CSplineRowSampler sampler(fit.side, fit.store, c.domain / (fit.side - 3), c.width);
        std::vector<float> xs, ys;
        for (int y : {0, 1, 2, 3, c.height / 2 + 1, c.height - 1}) {
            for (const Columns& col : columns) {
                const int count = sampler.EvalRow(y, col.x0, col.step, &xs, &ys);
                ASSERT_EQ(count, col.x0 < c.width ? (c.width - 1 - col.x0) / col.step + 1 : 0);
                for (int i = 0; i < count; ++i) {
                    const int x = col.x0 + i * col.step;
                    const MbaPoint want = fit.Eval(static_cast<float>(x), static_cast<float>(y));
                    ASSERT_TRUE(std::memcmp(&xs[i], &want.x, sizeof(float)) == 0 &&
                                std::memcmp(&ys[i], &want.y, sizeof(float)) == 0)
                        << "row " << y << " column " << x << ": " << xs[i] << "," << ys[i] << " against " << want.x
                        << "," << want.y;
                }
            }
        }
    }
}
