// Multilevel B-spline approximation of scattered points: the smooth map that
// sends a pixel of the morph frame to the place in an image whose colour it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One lattice node: a displacement in units of its level's spacing.
struct MbaNode {
    float x;
    float y;
};

// A point in pixels (or, inside the fit, in lattice units).
struct MbaPoint {
    float x;
    float y;
};

// The coefficient store of one image holds every level end to end: 4,000,000
// bytes. The work lattice holds the level being fitted.
constexpr int kMbaStoreNodes = 500000;
constexpr int kMbaWorkNodes = 300000;

// Cell index and the four basis values of one coordinate in lattice units.
struct MbaAxis {
    int cell;
    float b[4];
};

// Storage for fits: the store of one image, and the work lattice that a fit
// uses while it runs (one per engine, so fits on different engines never share it).
using MbaStore = std::vector<MbaNode>;

// The uniform cubic B-spline basis as single-precision coefficients of
// (t^3, t^2, t, 1), row k for B_k.
extern const float kMbaBasis[4][4];

// Horner evaluation of one basis polynomial of `count` coefficients.
float EvalBasis(const float* coefficients, int count, float t);

// One level of approximation on an e x e lattice; positions and values in the
// level's lattice units. Writes every node of `lattice` (e * e nodes).
void FitLevel(const MbaPoint* positions, const MbaPoint* values, int count, int e, MbaNode* lattice);

// One level at pixel (x, y) with spacing d: (x + d * Sx, y + d * Sy).
void EvalLevel(int e, const MbaNode* lattice, float x, float y, int d, float* outX, float* outY);

// The whole fit over a square domain of side `domain` pixels (>= 1). Positions
// and values are in pixels. `store` must hold kMbaStoreNodes nodes and `work`
// kMbaWorkNodes. Returns the finest lattice side reached.
int FitMultilevelSpline(const MbaPoint* positions, const MbaPoint* values, int count, int domain,
                        MbaStore& store, MbaStore& work);

// The fitted map at pixel (x, y); baseSpacing = domain / (side - 3).
void EvalSpline(int side, const MbaStore& store, float x, float y, int baseSpacing, float* outX, float* outY);

// The map along one row of pixels, for the render passes: each level's
// column basis is computed once per column and its row basis once per row,
// and the levels are summed for a whole row at a time, four columns side by
// side where the processor allows, each in the order EvalSpline sums one, so
// the results equal EvalSpline's bit for bit.
class CSplineRowSampler {
public:
    CSplineRowSampler(int side, const MbaStore& store, int baseSpacing, int width);

    // Positions for the columns x0, x0 + step, ... below the width, at row y.
    // Returns how many columns were evaluated.
    // Reads the sampler only, so threads may share one.
    int EvalRow(int y, int x0, int step, std::vector<float>* outX, std::vector<float>* outY) const;

private:
    struct Level {
        int side;
        int start;
        int spacing;
    };

    // Adds one level's displacement at `count` columns x0, x0 + step, ...
    void AddLevel(std::size_t level, const MbaAxis& row, int x0, int step, int count, float* outX, float* outY) const;

    const MbaStore& store;
    int domain;
    int width;
    std::vector<Level> levels;
    std::vector<int> cells;  // per level, the cell of every column
    std::vector<float> basis;  // per level, the four basis values of every column, value by value
};

// Side of the next level: 4, 5, 7, 11, 19, 35, 67, 131, 259, 515, ...
constexpr int MbaNextSide(int e) { return 2 * e - 3; }
