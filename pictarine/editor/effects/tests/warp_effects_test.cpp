// Fisheye and twist: the wrapped bilinear sampling by hand, the named
// points of each warp, a reference computed from the formulas with the C
// library's long double functions, and the trigonometry's accuracy.
#include "effects/functions.h"
#include "effects_internal.h"
#include "effects_test_support.h"
#include "warp_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>

namespace {

std::vector<const uint8_t*> RowsOf(const TBitmap& Bmp)
{
    std::vector<const uint8_t*> rows;
    for (int32_t y = 0; y < Bmp.Height(); ++y)
        rows.push_back(static_cast<const uint8_t*>(Bmp.ScanLine(y)));
    return rows;
}

TEST(WrappedSampling, WeightsWrapAndRounding)
{
    auto bmp = GreyBitmap({{10, 50, 90, 200}, {20, 20, 20, 20}});
    const auto rows = RowsOf(*bmp);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float X, Y;
        int Expected;
    };
    // Ties go to the even integer: 2.5 -> 2, 3.5 -> 4.
    auto tie = GreyBitmap({{2, 3, 3, 4}});
    uint8_t out[3];
    ASSERT_TRUE(effects_detail::SampleWrapped(RowsOf(*tie), 4, 0.5f, 0.0f, out));
    EXPECT_EQ(out[0], 2);
    ASSERT_TRUE(effects_detail::SampleWrapped(RowsOf(*tie), 4, 2.5f, 0.0f, out));
    EXPECT_EQ(out[0], 4);
    const Case checked[] = {
        {0.0f, 0.0f, 10},
        {0.25f, 0.0f, 20},   // 0.75 * 10 + 0.25 * 50
        {0.5f, 0.0f, 30},
        {2.5f, 0.0f, 145},
        {3.5f, 0.0f, 105},   // columns 3 and 0 (column 4 counts as 0)
        {4.0f, 0.0f, 10},    // 4 mod 4
        {9.25f, 0.0f, 60},   // 9 mod 4 = 1: 0.75 * 50 + 0.25 * 90
        {-1.5f, 0.0f, 145},  // Trunc -1 -> column (4 - 1) - 1 = 2; weights 0.5 on 2 and 3
        {-1.25f, 0.0f, 172}, // g = 0.25 on column 2, 0.75 on 3: 172.5, tie to even
        {-4.0f, 0.0f, 10},   // column 3 with weight 0, column 0 with weight 1
        {-0.25f, 0.0f, 58},  // columns 3 and 0 (not 0 and 1): 0.25 * 200 + 0.75 * 10 = 57.5
        {1e9f, 0.0f, 10},    // far outside: 1e9 mod 4 = 0, no integer overflow
        {-1e9f, 0.0f, 10},
        {3e38f, 0.0f, 10},
        {0.0f, 0.5f, 15},    // rows 0 and 1
        {0.0f, 1.5f, 15},    // rows 1 and 0 (row 2 counts as 0)
        {0.0f, -0.5f, 15},
    };
    for (const Case& c : checked) {
        SCOPED_TRACE(std::to_string(c.X) + ", " + std::to_string(c.Y));
        ASSERT_TRUE(effects_detail::SampleWrapped(rows, 4, c.X, c.Y, out));
        EXPECT_EQ(out[0], c.Expected);
    }
    EXPECT_FALSE(effects_detail::SampleWrapped(rows, 4, inf, 0.0f, out));
    EXPECT_FALSE(effects_detail::SampleWrapped(rows, 4, 0.0f, -inf, out));
    EXPECT_FALSE(effects_detail::SampleWrapped(rows, 4, std::nanf(""), 0.0f, out));
}

// The named points: the centre samples itself; at level 100 (amount 0.66) on
// 100 by 100, R = 66, and distance 33 maps to itself.
TEST(ApplyFisheye, FixedPoints)
{
    auto source = PatternBitmap(100, 100, 51);
    TBitmap dest;
    dest.Assign(source.get());
    ApplyFisheye(*source, dest, 0.66L, nullptr);
    for (auto p : {std::pair<int, int>{50, 50}, {83, 50}, {17, 50}, {50, 83}, {50, 17}})
        EXPECT_EQ(PixelAt(dest, p.first, p.second), PixelAt(*source, p.first, p.second)) << p.first << "," << p.second;
}

TEST(ApplyFisheye, OnTheTurningRadiusShowsTheSourcePixel)
{
    // 20 by 20, amount 0.5: R = 10, centre (10, 10); (10, 0) and (0, 10) lie at r = R.
    auto source = PatternBitmap(20, 20, 52);
    TBitmap dest;
    dest.Assign(source.get());
    Fill(dest, {1, 2, 3});
    ApplyFisheye(*source, dest, 0.5L, nullptr);
    EXPECT_EQ(PixelAt(dest, 10, 0), PixelAt(*source, 10, 0));
    EXPECT_EQ(PixelAt(dest, 0, 10), PixelAt(*source, 0, 10));
}

TEST(ApplyFisheye, EveryAmountRunsToTheEnd)
{
    // Near the turning radius the source points lie far beyond any integer
    // range; the sanitizer build checks that nothing overflows.
    auto source = PatternBitmap(61, 47, 53);
    for (long double amount = 0.0L; amount < 2.0L; amount += 0.0625L) {
        TBitmap dest;
        dest.Assign(source.get());
        int calls = 0;
        ApplyFisheye(*source, dest, amount, [&](int32_t) { return ++calls > 0; });
        EXPECT_EQ(calls, 47) << double(amount);
    }
}

TEST(ApplyTwist, CentreKeepsItsColourAndAFlatTwistIsAQuarterTurn)
{
    auto source = PatternBitmap(9, 9, 54);
    for (int32_t level : {1, 10, 0, -4}) {
        TBitmap dest;
        dest.Assign(source.get());
        ApplyTwist(*source, dest, level, nullptr);
        EXPECT_EQ(PixelAt(dest, 4, 4), PixelAt(*source, 4, 4)) << level;
    }
    // With a huge level the twist vanishes and the quarter turn remains:
    // (x, y) takes the source pixel (cx - dy, cy + dx) = (8 - y, x).
    TBitmap dest;
    dest.Assign(source.get());
    ApplyTwist(*source, dest, INT32_MAX, nullptr);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(PixelAt(dest, x, y), PixelAt(*source, 8 - y, x)) << x << "," << y;
}

TEST(ApplyTwist, ASourceOtherThan24BitsAndTheSameBitmapAsBoth)
{
    auto source = PatternBitmap(9, 9, 55);
    TBitmap expected;
    expected.Assign(source.get());
    ApplyTwist(*source, expected, 5, nullptr);
    // Reading and writing one bitmap reads the picture as it was.
    TBitmap same;
    same.Assign(source.get());
    ApplyTwist(same, same, 5, nullptr);
    EXPECT_EQ(Pixels(same), Pixels(expected));
    // A 32-bit source gives the same pixels.
    TBitmap wide;
    wide.Assign(source.get());
    wide.SetPixelFormat(pf32bit);
    TBitmap dest;
    ApplyTwist(wide, dest, 5, nullptr);
    EXPECT_EQ(Pixels(dest), Pixels(expected));
}

// The formulas evaluated independently: every statement in long double with
// the C library's functions, stored to float; sampling written from the rule.
namespace reference {

int Sample(const TBitmap& Src, float X, float Y, int C)
{
    const int w = Src.Width(), h = Src.Height();
    auto axis = [](float s, int n, int& i0, int& i1, float& w0, float& w1) {
        const long double whole = std::trunc((long double)s);
        if (s >= 0) {
            const float f = (float)(s - whole);
            w0 = (float)(1.0L - f);
            w1 = f;
            i0 = (int)std::fmod(whole, (long double)n);
        } else {
            const float g = (float)(whole - s);
            w0 = g;
            w1 = (float)(1.0L - g);
            i0 = (n - 1) - (int)std::fmod(-whole, (long double)n);
        }
        i1 = i0 + 1 == n ? 0 : i0 + 1;
    };
    int c0, c1, r0, r1;
    float cw0, cw1, rw0, rw1;
    axis(X, w, c0, c1, cw0, cw1);
    axis(Y, h, r0, r1, rw0, rw1);
    auto p = [&](int x, int y) { return (long double)Channel(PixelAt(Src, x, y), C); };
    const long double sum = p(c0, r0) * cw0 * rw0 + p(c1, r0) * cw1 * rw0 + p(c0, r1) * cw0 * rw1 +
                            p(c1, r1) * cw1 * rw1;
    return (int)std::nearbyint(sum);
}

std::vector<Bgr> Fisheye(const TBitmap& Src, long double Amount)
{
    std::vector<Bgr> out;
    const float cx = (float)(Src.Width() / 2.0L), cy = (float)(Src.Height() / 2.0L);
    const float R = (float)(Src.Width() * Amount);
    for (int y = 0; y < Src.Height(); ++y)
        for (int x = 0; x < Src.Width(); ++x) {
            const float dx = (float)(x - (long double)cx), dy = (float)(y - (long double)cy);
            const float r = (float)std::sqrt((long double)dx * dx + (long double)dy * dy);
            float sx = cx, sy = cy;
            if (r != 0) {
                const float f = (float)((1.0L / (1.0L - (long double)r / R) - 1.0L) * ((long double)R / 2.0L));
                sx = (float)((long double)dx * f / r + cx);
                sy = (float)((long double)dy * f / r + cy);
            }
            out.push_back({(uint8_t)Sample(Src, sx, sy, 0), (uint8_t)Sample(Src, sx, sy, 1),
                           (uint8_t)Sample(Src, sx, sy, 2)});
        }
    return out;
}

std::vector<Bgr> Twist(const TBitmap& Src, int Level)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<Bgr> out;
    const float cx = (float)((Src.Width() - 1) / 2.0L), cy = (float)((Src.Height() - 1) / 2.0L);
    for (int y = 0; y < Src.Height(); ++y)
        for (int x = 0; x < Src.Width(); ++x) {
            const float dx = (float)(x - (long double)cx), dy = (float)(y - (long double)cy);
            const float r = (float)std::sqrt((long double)dx * dx + (long double)dy * dy);
            float sx = cx, sy = cy;
            if (r != 0) {
                float theta;
                if (dx == 0) {
                    theta = (float)(dy > 0 ? pi / 2 : -pi / 2);
                } else {
                    theta = (float)std::atan((long double)dy / dx);
                    if (dx < 0)
                        theta = (float)(theta + pi);
                }
                const float phi = (float)(theta - (long double)r / Level + pi / 2);
                sx = (float)(cx + r * std::cos((long double)phi));
                sy = (float)(cy + r * std::sin((long double)phi));
            }
            out.push_back({(uint8_t)Sample(Src, sx, sy, 0), (uint8_t)Sample(Src, sx, sy, 1),
                           (uint8_t)Sample(Src, sx, sy, 2)});
        }
    return out;
}

} // namespace reference

// Rounding may differ between double and long double evaluation in rare
// cases (a value on a float rounding step): allow 0.1 % of the pixels to
// differ, and none of them by more than one step in any channel.
void ExpectNearlyAll(const std::vector<Bgr>& Got, const std::vector<Bgr>& Want)
{
    ASSERT_EQ(Got.size(), Want.size());
    size_t differing = 0;
    for (size_t i = 0; i < Got.size(); ++i) {
        differing += !(Got[i] == Want[i]);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(Channel(Got[i], c)) - int(Channel(Want[i], c))), 1)
                << "pixel " << i << ", channel " << c;
    }
    EXPECT_LE(differing, Got.size() / 1000) << differing << " of " << Got.size() << " pixels differ";
}

TEST(ApplyFisheye, MatchesTheFormulas)
{
    auto source = PatternBitmap(96, 64, 56);
    for (long double amount : {0.66L, 0.66L + 0.007L * 90, 1.353L, 0.3L}) {
        SCOPED_TRACE(double(amount));
        TBitmap dest;
        dest.Assign(source.get());
        ApplyFisheye(*source, dest, amount, nullptr);
        ExpectNearlyAll(Pixels(dest), reference::Fisheye(*source, amount));
    }
}

TEST(ApplyTwist, MatchesTheFormulas)
{
    auto source = PatternBitmap(95, 64, 57);
    for (int level : {1, 10, 37, 100}) {
        SCOPED_TRACE(level);
        TBitmap dest;
        dest.Assign(source.get());
        ApplyTwist(*source, dest, level, nullptr);
        ExpectNearlyAll(Pixels(dest), reference::Twist(*source, level));
    }
}

TEST(WarpMath, AgreesWithTheCLibrary)
{
    for (double x = -40.0; x <= 40.0; x += 0.0137) {
        ASSERT_NEAR(effects_detail::WarpAtan(x), (double)std::atan((long double)x), 4e-16) << x;
        ASSERT_NEAR(effects_detail::WarpSin(x), (double)std::sin((long double)x), 4e-16) << x;
        ASSERT_NEAR(effects_detail::WarpCos(x), (double)std::cos((long double)x), 4e-16) << x;
    }
    for (double x : {1e3, -2.5e3, 1e4 + 0.3, 65535.0}) {
        EXPECT_NEAR(effects_detail::WarpSin(x), (double)std::sin((long double)x), 1e-13) << x;
        EXPECT_NEAR(effects_detail::WarpCos(x), (double)std::cos((long double)x), 1e-13) << x;
    }
    EXPECT_EQ(effects_detail::WarpAtan(0.0), 0.0);
    EXPECT_NEAR(effects_detail::WarpAtan(1e300), effects_detail::kHalfPi, 1e-16);
    EXPECT_NEAR(effects_detail::WarpAtan(-1e300), -effects_detail::kHalfPi, 1e-16);
}

} // namespace

namespace {

// Writes fisheye and twist results to warp_pixels.bin in the working
// folder; a later step compares the files of the native and Windows builds,
// which must be equal byte for byte.
TEST(WarpEffects, WritePixelsForTheCrossBuildComparison)
{
    auto source = PatternBitmap(160, 120, 58);
    std::FILE* out = std::fopen("warp_pixels.bin", "wb");
    ASSERT_NE(out, nullptr);
    auto write = [&](const TBitmap& b) {
        for (const Bgr& p : Pixels(b))
            std::fwrite(&p, 1, 3, out);
    };
    for (int level : {1, 100}) {
        const long double amount = (100 - level) * 0.007L + 0.66L; // as the fisheye dialog computes it
        TBitmap dest;
        dest.Assign(source.get());
        ApplyFisheye(*source, dest, amount, nullptr);
        write(dest);
    }
    for (int level : {1, 10, 100}) {
        TBitmap dest;
        dest.Assign(source.get());
        ApplyTwist(*source, dest, level, nullptr);
        write(dest);
    }
    EXPECT_EQ(std::fclose(out), 0);
}

} // namespace
