// Fisheye and twist: each destination pixel samples a real-valued source
// point bilinearly, wrapping around the source's edges.
//
// Every stored intermediate is a float; each statement is evaluated in
// double and then stored, and the trigonometry is our own (warp_math.h), so
// all builds give the same pixels.
#include "effects/warp_effects.h"

#include "effects/clamp.h"
#include "effects_internal.h"
#include "warp_math.h"

#include <cfloat>
#include <cmath>
#include <memory>

// The results must not depend on the x87 unit's extra precision.
static_assert(FLT_EVAL_METHOD == 0, "build with SSE floating point (-msse2 -mfpmath=sse on i686)");

using effects_detail::ReportProgress;

namespace effects_detail {

namespace {

// The two columns (or rows) of a sample and their weights.
struct AxisSample {
    int32_t First, Second;
    float FirstWeight, SecondWeight;
};

// Trunc, weights and wrap along one axis of Count pixels. Points far
// outside the image (near the fisheye's turning radius they reach any float)
// take the integer part as a double, exact for every float, so they wrap
// like any other instead of overflowing a 32-bit integer.
AxisSample AxisWrapped(float S, int32_t Count)
{
    constexpr float kIntegerRange = 1073741824.0f; // 2^30
    AxisSample a;
    int64_t first;
    if (S >= 0) {
        double whole;
        if (S < kIntegerRange) {
            const int32_t i = static_cast<int32_t>(S);
            whole = i;
            first = i < Count ? i : i % Count;
        } else {
            whole = std::trunc(static_cast<double>(S));
            first = static_cast<int64_t>(std::fmod(whole, Count));
        }
        const float fraction = static_cast<float>(S - whole);
        a.FirstWeight = static_cast<float>(1.0 - fraction);
        a.SecondWeight = fraction;
    } else {
        // (Count - 1) - (-whole mod Count): with Trunc this is the column
        // left of the point. Points between -1 and 0 (whole = 0) take the
        // same rule, which gives columns Count - 1 and 0; wrapping them only
        // when the integer part is below 0 would sample columns 0 and 1 and
        // leave a seam of wrong pixels along the wrap.
        double whole;
        if (S > -kIntegerRange) {
            const int32_t i = static_cast<int32_t>(S);
            whole = i;
            first = (Count - 1) - (-i < Count ? -i : -i % Count);
        } else {
            whole = std::trunc(static_cast<double>(S));
            first = (Count - 1) - static_cast<int64_t>(std::fmod(-whole, Count));
        }
        const float g = static_cast<float>(whole - S);
        a.FirstWeight = g;
        a.SecondWeight = static_cast<float>(1.0 - g);
    }
    a.First = static_cast<int32_t>(first);
    a.Second = a.First + 1 == Count ? 0 : a.First + 1;
    return a;
}

// The same, with the common case inline: a point inside the image, left of
// its last column, needs no wrap.
inline AxisSample Axis(float S, int32_t Count)
{
    if (S >= 0 && static_cast<double>(S) < Count - 1) {
        const int32_t i = static_cast<int32_t>(S);
        const float fraction = static_cast<float>(S - static_cast<double>(i));
        return {i, i + 1, static_cast<float>(1.0 - fraction), fraction};
    }
    return AxisWrapped(S, Count);
}

// The four source pixels of a sample and their weights. A weight is the
// product of a column and a row weight, both floats, so it is exact as a
// double, and a channel value times it rounds exactly as the value times
// one weight and then the other would.
struct SamplePoint {
    const uint8_t* TopLeft;
    const uint8_t* TopRight;
    const uint8_t* BottomLeft;
    const uint8_t* BottomRight;
    double TopLeftWeight, TopRightWeight, BottomLeftWeight, BottomRightWeight;
};

// The point (X, Y), which must be finite.
inline SamplePoint Locate(const std::vector<const uint8_t*>& Rows, int32_t Width, float X, float Y)
{
    const AxisSample col = Axis(X, Width);
    const AxisSample row = Axis(Y, static_cast<int32_t>(Rows.size()));
    const uint8_t* top = Rows[row.First];
    const uint8_t* bottom = Rows[row.Second];
    const double left = col.FirstWeight, right = col.SecondWeight;
    const double upper = row.FirstWeight, lower = row.SecondWeight;
    return {top + 3 * col.First, top + 3 * col.Second, bottom + 3 * col.First, bottom + 3 * col.Second,
            left * upper, right * upper, left * lower, right * lower};
}

// A pixel taken as it is: all weight on it.
inline SamplePoint Itself(const uint8_t* Pixel)
{
    return {Pixel, Pixel, Pixel, Pixel, 1.0, 0.0, 0.0, 0.0};
}

// Round to the nearest integer, ties to even, for 0 <= Value < 2^51: adding
// 2^52 leaves no fraction bits, so the addition itself rounds.
inline int32_t RoundHalfEven(double Value)
{
    constexpr double kShift = 4503599627370496.0; // 2^52
    return static_cast<int32_t>((Value + kShift) - kShift);
}

inline void Blend(const SamplePoint& P, uint8_t* Out)
{
    for (int c = 0; c < 3; ++c) {
        // The weights are not negative, so neither is the sum.
        const double sum = P.TopLeft[c] * P.TopLeftWeight + P.TopRight[c] * P.TopRightWeight +
                           P.BottomLeft[c] * P.BottomLeftWeight + P.BottomRight[c] * P.BottomRightWeight;
        Out[c] = ClampByte(RoundHalfEven(sum));
    }
}

} // namespace

bool SampleWrapped(const std::vector<const uint8_t*>& Rows, int32_t Width, float X, float Y, uint8_t* Out)
{
    if (!std::isfinite(X) || !std::isfinite(Y))
        return false;
    Blend(Locate(Rows, Width, X, Y), Out);
    return true;
}

} // namespace effects_detail

namespace {

// The source as a 24-bit image that Dest does not share; Holder keeps a
// converted copy alive when one was needed.
std::vector<const uint8_t*> SourceRows(const TBitmap& Source, const TBitmap& Dest, std::unique_ptr<TBitmap>& Holder)
{
    const TBitmap* source = &Source;
    if (Source.PixelFormat() != pf24bit || &Source == &Dest) {
        Holder = std::make_unique<TBitmap>();
        Holder->Assign(&Source);
        Holder->SetPixelFormat(pf24bit);
        source = Holder.get();
    }
    std::vector<const uint8_t*> rows(static_cast<size_t>(source->Height()));
    for (int32_t y = 0; y < source->Height(); ++y)
        rows[y] = static_cast<const uint8_t*>(source->ScanLine(y));
    return rows;
}

// The source points of one destination row, filled by a warp's row map. A
// pixel without a source point (Valid 0) shows the source pixel at its own
// place.
struct RowPoints {
    explicit RowPoints(int32_t Width) : X(Width), Y(Width), Valid(Width, 1), Distances(Width), Angles(Width) {}
    std::vector<float> X, Y;
    std::vector<uint8_t> Valid;
    std::vector<float> Distances, Angles; // a row map's own working space
};

// Runs MapRow(y, points) for every destination row, which sets the row's
// source points, and samples the source there. The row is sampled in two
// passes: first every pixel's four source pixels and weights, then the
// blending, which asks for the source pixels a few points ahead so that
// their reads overlap (the twist reads the source almost at random).
template <class MapRow>
void Warp(const TBitmap& Source, TBitmap& Dest, const TFilterProgressEvent& OnProgress, MapRow mapRow)
{
    using effects_detail::SamplePoint;
    if (Source.Empty())
        return;
    std::unique_ptr<TBitmap> holder;
    const auto source = SourceRows(Source, Dest, holder);
    const int32_t width = Source.Width();
    // The destination is a picture of the source's size.
    if (Dest.Width() != width || Dest.Height() != Source.Height())
        Dest.Assign(&Source);
    auto dest = effects_detail::Rows24(Dest);
    constexpr int32_t kAhead = 16;
    const int32_t last = static_cast<int32_t>(dest.size()) - 1;
    // Rows split across the cores, each thread with its own points.
    effects_detail::SplitRowsEach(dest, static_cast<size_t>(width) * 3, 0, last, OnProgress, nullptr, 1, [&] {
        return [&, points = RowPoints(width),
                samples = std::vector<SamplePoint>(static_cast<size_t>(width))](int32_t first, int32_t end) mutable {
            for (int32_t y = first; y < end; ++y) {
                mapRow(y, points);
                for (int32_t x = 0; x < width; ++x) {
                    const float sx = points.X[x], sy = points.Y[x];
                    samples[x] = points.Valid[x] && std::isfinite(sx) && std::isfinite(sy)
                                     ? effects_detail::Locate(source, width, sx, sy)
                                     : effects_detail::Itself(source[y] + 3 * x);
                }
                uint8_t* out = dest[y];
                for (int32_t x = 0; x < width; ++x, out += 3) {
                    if (x + kAhead < width) {
                        __builtin_prefetch(samples[x + kAhead].TopLeft);
                        __builtin_prefetch(samples[x + kAhead].BottomLeft);
                    }
                    effects_detail::Blend(samples[x], out);
                }
            }
        };
    });
}

} // namespace

// Calls Single(x, dx) or Pair(x, m, dx) for the columns of a row, where
// dx = x - Centre and column m = Mirror - x lies as far the other side, so
// that a warp works out what the two share once. Points are stored apart,
// so the order of the calls does not matter.
template <class SingleFn, class PairFn>
void MirroredColumns(int32_t Width, float Centre, int32_t Mirror, SingleFn single, PairFn pair)
{
    for (int32_t x = 0; x < Width; ++x) {
        const int32_t m = Mirror - x;
        if (m < x)
            break;
        const float dx = static_cast<float>(x - double(Centre));
        if (m == x || m >= Width) {
            single(x, dx);
        } else if (static_cast<float>(m - double(Centre)) == -dx) {
            pair(x, m, dx);
        } else { // a width beyond float's integers: no exact mirror
            single(x, dx);
            single(m, static_cast<float>(m - double(Centre)));
        }
    }
}

void ApplyFisheye(const TBitmap& Source, TBitmap& Dest, long double Amount, const TFilterProgressEvent& OnProgress)
{
    const int32_t width = Source.Width();
    const float cx = static_cast<float>(width / 2.0);
    const float cy = static_cast<float>(Source.Height() / 2.0);
    // The destination has the source's width (Warp makes it so).
    const float radius = static_cast<float>(width * static_cast<double>(Amount));
    const double halfRadius = double(radius) / 2.0;
    Warp(Source, Dest, OnProgress, [=](int32_t y, RowPoints& points) {
        const float dy = static_cast<float>(y - double(cy));
        const double dy2 = double(dy) * dy;
        // The point of a pixel at (dx, dy) from the centre is the centre plus
        // (dx, dy) times f / r. A pixel at (-dx, dy) has the same r and f, and
        // -dx f / r is exactly the negated dx f / r.
        auto point = [&](int32_t x, int32_t m, float dx) {
            const float r = static_cast<float>(std::sqrt(double(dx) * dx + dy2));
            points.Valid[x] = points.Valid[m] = 1;
            if (r == 0 || radius == 0) {
                // The centre, and with no lens radius the limit of every point.
                points.X[x] = points.X[m] = cx;
                points.Y[x] = points.Y[m] = cy;
                return;
            }
            const double side = 1.0 - double(r) / radius;
            if (side == 0) {
                points.Valid[x] = points.Valid[m] = 0; // on the turning radius itself: no source point
                return;
            }
            const float f = static_cast<float>((1.0 / side - 1.0) * halfRadius);
            const double across = double(dx) * f / r;
            points.X[m] = static_cast<float>(-across + cx);
            points.X[x] = static_cast<float>(across + cx); // last: m may be x
            points.Y[x] = points.Y[m] = static_cast<float>(double(dy) * f / r + cy);
        };
        MirroredColumns(width, cx, width, [&](int32_t x, float dx) { point(x, x, dx); }, point);
    });
}

void ApplyTwist(const TBitmap& Source, TBitmap& Dest, int32_t Level, const TFilterProgressEvent& OnProgress)
{
    using effects_detail::kHalfPi;
    using effects_detail::kPi;
    const int32_t width = Source.Width();
    const float cx = static_cast<float>((width - 1) / 2.0);
    const float cy = static_cast<float>((Source.Height() - 1) / 2.0);
    const double level = Level < 1 ? 1 : Level; // 0 would divide by zero
    Warp(Source, Dest, OnProgress, [&](int32_t y, RowPoints& points) {
        // The row's distances and angles, worked out before the turns: short
        // loops let the processor overlap the long series of neighbouring pixels.
        std::vector<float>& distances = points.Distances;
        std::vector<float>& angles = points.Angles;
        const float dy = static_cast<float>(y - double(cy));
        const double dy2 = double(dy) * dy;
        // The angle of (dx, dy), given the arc tangent Atan of dy / dx.
        auto angle = [&](float dx, double atan) {
            if (dx == 0)
                return static_cast<float>(dy > 0 ? kHalfPi : -kHalfPi);
            const float theta = static_cast<float>(atan);
            return dx < 0 ? static_cast<float>(theta + kPi) : theta;
        };
        auto distance = [&](float dx) { return static_cast<float>(std::sqrt(double(dx) * dx + dy2)); };
        auto atanOf = [&](float dx) { return dx == 0 ? 0.0 : effects_detail::WarpAtan(double(dy) / dx); };
        // The pixel at (-dx, dy) has the same distance, and the arc tangent
        // of -(dy / dx) is the negated one (both are +0 when dy is 0).
        MirroredColumns(
            width, cx, width - 1,
            [&](int32_t x, float dx) {
                distances[x] = distance(dx);
                angles[x] = angle(dx, atanOf(dx));
            },
            [&](int32_t x, int32_t m, float dx) {
                distances[x] = distances[m] = distance(dx);
                const double atan = atanOf(dx);
                angles[x] = angle(dx, atan);
                angles[m] = angle(-dx, atan == 0 ? atan : -atan);
            });
        for (int32_t x = 0; x < width; ++x) {
            const float r = distances[x];
            if (r == 0) {
                points.X[x] = cx;
                points.Y[x] = cy;
                continue;
            }
            const float phi = static_cast<float>(angles[x] - r / level + kHalfPi);
            double sin, cos;
            effects_detail::WarpSinCos(phi, sin, cos);
            points.X[x] = static_cast<float>(cx + r * cos);
            points.Y[x] = static_cast<float>(cy + r * sin);
        }
    });
}
