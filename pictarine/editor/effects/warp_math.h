// Arc tangent, sine and cosine for the warps, computed with nothing but
// IEEE double additions, multiplications and divisions, so that every build
// gives the same bits (the C libraries of mingw and glibc differ in the last
// bit now and then, which can move a value across a float rounding step).
// Accurate to a few units in the last place of a double.
//
// Inline, since the warps call them for every pixel. The module builds them
// without fused multiply-add and with SSE arithmetic (see CMakeLists.txt).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace effects_detail {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

namespace warp_math {

// Taylor coefficients (-1)^k / (2k + 1) of the arc tangent.
constexpr double kAtanSeries[] = {1.0, -0.3333333333333333, 0.2, -0.14285714285714285, 0.1111111111111111,
                                  -0.09090909090909091, 0.07692307692307693, -0.06666666666666667,
                                  0.058823529411764705, -0.05263157894736842, 0.047619047619047616};
// (-1)^k / (2k + 1)! and (-1)^k / (2k)!.
constexpr double kSinSeries[] = {1.0, -0.16666666666666666, 0.008333333333333333, -0.0001984126984126984,
                                 2.7557319223985893e-06, -2.505210838544172e-08, 1.6059043836821613e-10,
                                 -7.647163731819816e-13, 2.8114572543455206e-15, -8.22063524662433e-18};
constexpr double kCosSeries[] = {1.0, -0.5, 0.041666666666666664, -0.001388888888888889, 2.48015873015873e-05,
                                 -2.755731922398589e-07, 2.08767569878681e-09, -1.1470745597729725e-11,
                                 4.779477332387385e-14, -1.5619206968586225e-16, 4.110317623312165e-19};

// Horner's rule from the highest coefficient.
template <size_t N>
inline double Series(const double (&Coefficients)[N], double X2)
{
    double sum = Coefficients[N - 1];
    for (size_t k = N - 1; k-- > 0;)
        sum = sum * X2 + Coefficients[k];
    return sum;
}

// Pi/2 in three parts: the first two have 33 significant bits, so k times
// them is exact for |k| < 2^20 (angles up to about 1.6 million radians).
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;

// X reduced to Y in -pi/4..pi/4 and the quarter turns X = Y + Quadrant * pi/2.
inline double Reduce(double X, int& Quadrant)
{
    if (!(std::fabs(X) < 1e6)) { // beyond the exact range of the split (and not finite)
        Quadrant = 0;
        return NAN;
    }
    // Any integer near X / (pi/2) will do; rounding half away from zero
    // needs no library call.
    const double t = X * kTwoOverPi;
    const int32_t n = static_cast<int32_t>(t + std::copysign(0.5, t));
    const double k = n;
    Quadrant = n & 3;
    return ((X - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

} // namespace warp_math

inline double WarpAtan(double X)
{
    using namespace warp_math;
    if (std::isnan(X))
        return X;
    const bool negative = X < 0;
    double t = negative ? -X : X;
    const bool inverted = t > 1;
    if (inverted)
        t = 1 / t;
    // atan(t) = j pi/12 + atan((t - c) / (1 + t c)) with c = tan(j pi/12), the
    // nearest of four such points, leaves an argument below tan(pi/24).
    static constexpr double kPoints[4] = {0.0, 0.2679491924311227, 0.5773502691896257, 1.0};
    static constexpr double kAngles[4] = {0.0, 0.2617993877991494, 0.5235987755982988, 0.7853981633974483};
    const int j = (t >= 0.13165249758739583) + (t >= 0.41421356237309503) + (t >= 0.7673269879789604);
    const double u = (t - kPoints[j]) / (1 + t * kPoints[j]);
    double angle = kAngles[j] + u * Series(kAtanSeries, u * u);
    if (inverted)
        angle = kHalfPi - angle;
    return negative ? -angle : angle;
}

// Sine and cosine at once, sharing the argument reduction. Not finite beyond
// a million radians (far more than any twist of an image needs).
inline void WarpSinCos(double X, double& Sin, double& Cos)
{
    using namespace warp_math;
    int quadrant;
    const double y = Reduce(X, quadrant);
    // Quadrant 0: (sin, cos); 1: (cos, -sin); 2: (-sin, -cos); 3: (-cos, sin),
    // chosen by index: the quadrant of a twisted point is all but random.
    const double values[2] = {y * Series(kSinSeries, y * y), Series(kCosSeries, y * y)};
    static constexpr double kSigns[2] = {1.0, -1.0};
    const int swap = quadrant & 1;
    Sin = values[swap] * kSigns[quadrant >> 1];
    Cos = values[swap ^ 1] * kSigns[((quadrant + 1) >> 1) & 1];
}

inline double WarpSin(double X)
{
    double sin, cos;
    WarpSinCos(X, sin, cos);
    return sin;
}

inline double WarpCos(double X)
{
    double sin, cos;
    WarpSinCos(X, sin, cos);
    return cos;
}

} // namespace effects_detail
