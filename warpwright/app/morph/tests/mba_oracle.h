// An independent double-precision multilevel B-spline fit and evaluation,
// written from the algorithm's description, to check the engine's float one.
#pragma once

#include <vector>

struct OraclePoint {
    double x;
    double y;
};

struct OracleLevel {
    int side;
    int spacing;  // pixels per cell
    std::vector<OraclePoint> nodes;  // side * side, row by row
};

struct OracleSpline {
    int domain;
    std::vector<OracleLevel> levels;

    // The map at pixel (x, y): the pixel plus every level's displacement.
    OraclePoint Eval(double x, double y) const;
};

// Cubic B-spline basis B0..B3 in closed form.
double OracleBasis(int k, double t);

// Fits levels until every point is met within one pixel, or until the next
// level would exceed `maxSide` or have a spacing below one pixel.
OracleSpline OracleFit(const std::vector<OraclePoint>& positions, const std::vector<OraclePoint>& values,
                       int domain, int maxSide = 515);
