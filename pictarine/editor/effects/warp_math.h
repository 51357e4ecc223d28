// Arc tangent, sine and cosine for the warps, computed with nothing but
// IEEE double additions, multiplications and divisions, so that every build
// gives the same bits (the C libraries of mingw and glibc differ in the last
// bit now and then, which can move a value across a float rounding step).
// Accurate to a few units in the last place of a double.
#pragma once

namespace effects_detail {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

double WarpAtan(double X);
double WarpSin(double X);
double WarpCos(double X);
// Both at once, sharing the argument reduction. Not finite beyond a million
// radians (far more than any twist of an image needs).
void WarpSinCos(double X, double& Sin, double& Cos);

} // namespace effects_detail
