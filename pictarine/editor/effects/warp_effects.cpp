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
AxisSample Axis(float S, int32_t Count)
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

// Round to the nearest integer, ties to even, for 0 <= Value < 2^31.
int32_t RoundHalfEven(double Value)
{
    int32_t i = static_cast<int32_t>(Value);
    const double fraction = Value - i;
    if (fraction > 0.5 || (fraction == 0.5 && (i & 1)))
        ++i;
    return i;
}

} // namespace

bool SampleWrapped(const std::vector<const uint8_t*>& Rows, int32_t Width, float X, float Y, uint8_t* Out)
{
    if (!std::isfinite(X) || !std::isfinite(Y))
        return false;
    const AxisSample col = Axis(X, Width);
    const AxisSample row = Axis(Y, static_cast<int32_t>(Rows.size()));
    const uint8_t* p00 = Rows[row.First] + 3 * col.First;
    const uint8_t* p10 = Rows[row.First] + 3 * col.Second;
    const uint8_t* p01 = Rows[row.Second] + 3 * col.First;
    const uint8_t* p11 = Rows[row.Second] + 3 * col.Second;
    for (int c = 0; c < 3; ++c) {
        const double sum = p00[c] * double(col.FirstWeight) * row.FirstWeight +
                           p10[c] * double(col.SecondWeight) * row.FirstWeight +
                           p01[c] * double(col.FirstWeight) * row.SecondWeight +
                           p11[c] * double(col.SecondWeight) * row.SecondWeight;
        Out[c] = ClampByte(RoundHalfEven(sum));
    }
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

// Runs Map(x, y, sx, sy) for every destination pixel, which sets the source
// point or answers false for a pixel without one (it then shows the source
// pixel at its own place), and samples the source there.
template <class Map>
void Warp(const TBitmap& Source, TBitmap& Dest, const TFilterProgressEvent& OnProgress, Map map)
{
    if (Source.Empty())
        return;
    std::unique_ptr<TBitmap> holder;
    const auto source = SourceRows(Source, Dest, holder);
    const int32_t width = Source.Width();
    // The destination is a picture of the source's size.
    if (Dest.Width() != width || Dest.Height() != Source.Height())
        Dest.Assign(&Source);
    auto dest = effects_detail::Rows24(Dest);
    const int32_t last = static_cast<int32_t>(dest.size()) - 1;
    for (int32_t y = 0; y <= last; ++y) {
        uint8_t* out = dest[y];
        for (int32_t x = 0; x < width; ++x, out += 3) {
            float sx, sy;
            if (!map(x, y, sx, sy) || !effects_detail::SampleWrapped(source, width, sx, sy, out)) {
                const uint8_t* same = source[y] + 3 * x;
                out[0] = same[0];
                out[1] = same[1];
                out[2] = same[2];
            }
        }
        if (!ReportProgress(OnProgress, y, last))
            return;
    }
}

} // namespace

void ApplyFisheye(const TBitmap& Source, TBitmap& Dest, long double Amount, const TFilterProgressEvent& OnProgress)
{
    const float cx = static_cast<float>(Source.Width() / 2.0);
    const float cy = static_cast<float>(Source.Height() / 2.0);
    // The destination has the source's width (Warp makes it so).
    const float radius = static_cast<float>(Source.Width() * static_cast<double>(Amount));
    Warp(Source, Dest, OnProgress, [=](int32_t x, int32_t y, float& sx, float& sy) {
        const float dx = static_cast<float>(x - double(cx));
        const float dy = static_cast<float>(y - double(cy));
        const float r = static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy));
        if (r == 0 || radius == 0) {
            // The centre, and with no lens radius the limit of every point.
            sx = cx;
            sy = cy;
            return true;
        }
        const double side = 1.0 - double(r) / radius;
        if (side == 0)
            return false; // on the turning radius itself: no source point
        const float f = static_cast<float>((1.0 / side - 1.0) * (double(radius) / 2.0));
        sx = static_cast<float>(double(dx) * f / r + cx);
        sy = static_cast<float>(double(dy) * f / r + cy);
        return true;
    });
}

void ApplyTwist(const TBitmap& Source, TBitmap& Dest, int32_t Level, const TFilterProgressEvent& OnProgress)
{
    using effects_detail::kHalfPi;
    using effects_detail::kPi;
    const float cx = static_cast<float>((Source.Width() - 1) / 2.0);
    const float cy = static_cast<float>((Source.Height() - 1) / 2.0);
    const double level = Level < 1 ? 1 : Level; // 0 would divide by zero
    Warp(Source, Dest, OnProgress, [=](int32_t x, int32_t y, float& sx, float& sy) {
        const float dx = static_cast<float>(x - double(cx));
        const float dy = static_cast<float>(y - double(cy));
        const float r = static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy));
        if (r == 0) {
            sx = cx;
            sy = cy;
            return true;
        }
        float theta;
        if (dx == 0) {
            theta = static_cast<float>(dy > 0 ? kHalfPi : -kHalfPi);
        } else {
            theta = static_cast<float>(effects_detail::WarpAtan(double(dy) / dx));
            if (dx < 0)
                theta = static_cast<float>(theta + kPi);
        }
        const float phi = static_cast<float>(theta - r / level + kHalfPi);
        double sin, cos;
        effects_detail::WarpSinCos(phi, sin, cos);
        sx = static_cast<float>(cx + r * cos);
        sy = static_cast<float>(cy + r * sin);
        return true;
    });
}
