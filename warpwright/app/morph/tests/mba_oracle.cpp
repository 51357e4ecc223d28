// Double-precision multilevel B-spline approximation for the tests.
#include "mba_oracle.h"

#include <cmath>

// The default case serves k = 3. The four weights sum to 1: at t = 0.5 they are 1/48, 23/48, 23/48
// and 1/48.
double OracleBasis(int k, double t)
{
    switch (k) {
    case 0: return (1 - t) * (1 - t) * (1 - t) / 6;
    case 1: return (3 * t * t * t - 6 * t * t + 4) / 6;
    case 2: return (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6;
    default: return t * t * t / 6;
    }
}

namespace {

// Displacement (in lattice units) of one level at a point given in lattice units.
OraclePoint LevelSum(const OracleLevel& level, double gx, double gy)
{
    // The 4 x 4 nodes start at the cell's own index, so gx and gy must lie in 0 up to, but not
    // including, side - 3; beyond that, i + 3 would leave the row.
    const int i = static_cast<int>(std::floor(gx));
    const int j = static_cast<int>(std::floor(gy));
    const double s = gx - i;
    const double t = gy - j;
    OraclePoint sum{0, 0};
    for (int l = 0; l < 4; ++l)
        for (int k = 0; k < 4; ++k) {
            const double w = OracleBasis(k, s) * OracleBasis(l, t);
            const OraclePoint& n = level.nodes[(j + l) * level.side + i + k];
            sum.x += w * n.x;
            sum.y += w * n.y;
        }
    return sum;
}

}  // namespace

OraclePoint OracleSpline::Eval(double x, double y) const
{
    OraclePoint out{x, y};
    for (const OracleLevel& level : levels) {
        const OraclePoint s = LevelSum(level, x / level.spacing, y / level.spacing);
        out.x += level.spacing * s.x;
        out.y += level.spacing * s.y;
    }
    return out;
}

OracleSpline OracleFit(const std::vector<OraclePoint>& positions, const std::vector<OraclePoint>& values,
                       int domain, int maxSide)
{
    OracleSpline spline{domain, {}};
    // What is still to be approximated, in pixels: value minus the map so far.
    std::vector<OraclePoint> residual(values.size());
    for (size_t p = 0; p < values.size(); ++p)
        residual[p] = {values[p].x - positions[p].x, values[p].y - positions[p].y};

    // Side stays cells + 3 as the cells double: 4, 5, 7, 11 and so on.
    for (int side = 4, cells = 1;; side = 2 * side - 3, cells *= 2) {
        const int spacing = domain / cells;
        // The first level is fitted without any test, so the spline has at least one level; with
        // no points its nodes are all zero and the map is the identity.
        if (!spline.levels.empty()) {
            bool met = true;
            for (const OraclePoint& r : residual)
                met = met && std::fabs(r.x) <= 1 && std::fabs(r.y) <= 1;
            if (met || side > maxSide || spacing < 1)
                break;
        }

        OracleLevel level{side, spacing, std::vector<OraclePoint>(side * side, {0, 0})};
        std::vector<OraclePoint> delta(side * side, {0, 0});
        std::vector<double> omega(side * side, 0);
        for (size_t p = 0; p < positions.size(); ++p) {
            const double gx = positions[p].x / spacing;
            const double gy = positions[p].y / spacing;
            const int i = static_cast<int>(std::floor(gx));
            const int j = static_cast<int>(std::floor(gy));
            double w[4][4];
            double sum2 = 0;
            for (int l = 0; l < 4; ++l)
                for (int k = 0; k < 4; ++k) {
                    w[l][k] = OracleBasis(k, gx - i) * OracleBasis(l, gy - j);
                    sum2 += w[l][k] * w[l][k];
                }
            for (int l = 0; l < 4; ++l)
                for (int k = 0; k < 4; ++k) {
                    const int n = (j + l) * side + i + k;
                    const double w2 = w[l][k] * w[l][k];
                    // A node's wish for one point is w * r / sum2, with r the residual in cells,
                    // and w2 weights it against the wishes of other points. For a lone point the
                    // weighted nodes add up to r exactly.
                    delta[n].x += w2 * w[l][k] * (residual[p].x / spacing) / sum2;
                    delta[n].y += w2 * w[l][k] * (residual[p].y / spacing) / sum2;
                    omega[n] += w2;
                }
        }
        // Nodes that received no weight keep zero, which avoids 0 / 0. This includes nodes beside
        // a point lying on a lattice line, where the last basis weight is 0.
        for (int n = 0; n < side * side; ++n)
            if (omega[n] != 0)
                level.nodes[n] = {delta[n].x / omega[n], delta[n].y / omega[n]};

        // Only this level's share is subtracted, since earlier levels have already taken theirs.
        // It has to happen before the level is moved into the spline.
        for (size_t p = 0; p < positions.size(); ++p) {
            const OraclePoint s = LevelSum(level, positions[p].x / spacing, positions[p].y / spacing);
            residual[p].x -= spacing * s.x;
            residual[p].y -= spacing * s.y;
        }
        spline.levels.push_back(std::move(level));
    }
    return spline;
}
