// Deterministic arc tangent, sine and cosine for the warps.
#include "warp_math.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

// The results must not depend on the x87 unit's extra precision.
static_assert(FLT_EVAL_METHOD == 0, "build with SSE floating point (-msse2 -mfpmath=sse on i686)");

namespace effects_detail {

namespace {

// Taylor coefficients (-1)^k / (2k + 1) of the arc tangent.
const double kAtanSeries[] = {1.0, -0.3333333333333333, 0.2, -0.14285714285714285, 0.1111111111111111,
                              -0.09090909090909091, 0.07692307692307693, -0.06666666666666667,
                              0.058823529411764705, -0.05263157894736842, 0.047619047619047616};
// (-1)^k / (2k + 1)! and (-1)^k / (2k)!.
const double kSinSeries[] = {1.0, -0.16666666666666666, 0.008333333333333333, -0.0001984126984126984,
                             2.7557319223985893e-06, -2.505210838544172e-08, 1.6059043836821613e-10,
                             -7.647163731819816e-13, 2.8114572543455206e-15, -8.22063524662433e-18};
const double kCosSeries[] = {1.0, -0.5, 0.041666666666666664, -0.001388888888888889, 2.48015873015873e-05,
                             -2.755731922398589e-07, 2.08767569878681e-09, -1.1470745597729725e-11,
                             4.779477332387385e-14, -1.5619206968586225e-16, 4.110317623312165e-19};

template <size_t N>
double Series(const double (&Coefficients)[N], double X2)
{
    double sum = 0;
    for (size_t k = N; k-- > 0;)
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
double Reduce(double X, int& Quadrant)
{
    if (!(std::fabs(X) < 1e6)) { // beyond the exact range of the split (and not finite)
        Quadrant = 0;
        return NAN;
    }
    // Any integer near X / (pi/2) will do; rounding half away from zero
    // needs no library call.
    const double t = X * kTwoOverPi;
    const int64_t n = static_cast<int64_t>(t + (t >= 0 ? 0.5 : -0.5));
    const double k = static_cast<double>(n);
    Quadrant = static_cast<int>(n & 3);
    return ((X - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

double SinReduced(double Y) { return Y * Series(kSinSeries, Y * Y); }
double CosReduced(double Y) { return Series(kCosSeries, Y * Y); }

} // namespace

double WarpAtan(double X)
{
    if (std::isnan(X))
        return X;
    const bool negative = X < 0;
    double t = negative ? -X : X;
    const bool inverted = t > 1;
    if (inverted)
        t = 1 / t;
    // atan(t) = j pi/12 + atan((t - c) / (1 + t c)) with c = tan(j pi/12), the
    // nearest of four such points, leaves an argument below tan(pi/24).
    static const double kPoints[4] = {0.0, 0.2679491924311227, 0.5773502691896257, 1.0};
    static const double kAngles[4] = {0.0, 0.2617993877991494, 0.5235987755982988, 0.7853981633974483};
    const int j = t < 0.13165249758739583 ? 0 : t < 0.41421356237309503 ? 1 : t < 0.7673269879789604 ? 2 : 3;
    const double u = (t - kPoints[j]) / (1 + t * kPoints[j]);
    double angle = kAngles[j] + u * Series(kAtanSeries, u * u);
    if (inverted)
        angle = kHalfPi - angle;
    return negative ? -angle : angle;
}

void WarpSinCos(double X, double& Sin, double& Cos)
{
    int quadrant;
    const double y = Reduce(X, quadrant);
    const double sin = SinReduced(y), cos = CosReduced(y);
    switch (quadrant) {
    case 0: Sin = sin, Cos = cos; break;
    case 1: Sin = cos, Cos = -sin; break;
    case 2: Sin = -sin, Cos = -cos; break;
    default: Sin = -cos, Cos = sin; break;
    }
}

double WarpSin(double X)
{
    double sin, cos;
    WarpSinCos(X, sin, cos);
    return sin;
}

double WarpCos(double X)
{
    double sin, cos;
    WarpSinCos(X, sin, cos);
    return cos;
}

} // namespace effects_detail
