// Multilevel B-spline approximation: the fit of each level to what the coarser
// levels left over, and the evaluation of the sum of all levels at a pixel.
// Single precision throughout, in a fixed order of operations, so that every
// build computes the same warp bit for bit.
#include "morph/mba_warp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Fits a smooth displacement field to matched points and evaluates it at pixels.
// FitMultilevelSpline halves the lattice spacing level by level, hands FitLevel whatever
// displacement is still left at the points, and appends each finished lattice to the store.
// EvalSpline and CSplineRowSampler then walk the same levels through ForEachLevel, coarse to fine,
// and add the summed displacement to the pixel. They need the side that the fit returned and a
// base spacing that matches it, because the store itself does not record where its levels end.
const float kMbaBasis[4][4] = {
    {-0.16666667f, 0.5f, -0.5f, 0.16666667f},  // (1 - t)^3 / 6
    {0.5f, -1.0f, 0.0f, 0.6666667f},
    {-0.5f, 0.5f, 0.5f, 0.16666667f},
    {0.16666667f, 0.0f, 0.0f, 0.0f},
};

// Computes ((c0 * t + c1) * t + c2) * t + c3 for four coefficients, highest power first. It reads
// the first coefficient unconditionally, so count must be at least 1. Regrouping the terms would
// change the rounding and so the warp.
float EvalBasis(const float* coefficients, int count, float t)
{
    float r = coefficients[0];
    for (int i = 1; i < count; ++i)
        r = r * t + coefficients[i];
    return r;
}

namespace {

using Axis = MbaAxis;

// Splits a lattice coordinate into its cell and the fraction within it: 2.25 gives cell 2 and
// fraction 0.25. The cast truncates towards zero, which equals the floor only for g >= 0, so
// callers clamp first. The four basis values sum to 1 up to rounding.
Axis AxisOf(float g)
{
    Axis a;
    a.cell = static_cast<int>(g);
    const float s = g - static_cast<float>(a.cell);
    for (int k = 0; k < 4; ++k)
        a.b[k] = EvalBasis(kMbaBasis[k], 4, s);
    return a;
}

// Positions must lie in [0, domain) or their 4 x 4 nodes leave the lattice;
// points from elsewhere (a project file, a curve outside 0..100) are pulled
// onto the domain's edge. NaN goes to 0.
float ClampToDomain(float v, int domain)
{
    // Written as a negated comparison so that NaN, which fails every comparison, takes this branch
    // together with the negatives.
    if (!(v >= 0.0f))
        return 0.0f;
    // The domain's edge itself is already outside: on a lattice of side 5 the coordinate 2 would
    // select cell 2 and need nodes 2..5, one past the last. The float just below the edge gives
    // cell 1 and nodes 1..4.
    const float top = static_cast<float>(domain);
    if (v >= top)
        return std::nextafter(top, 0.0f);
    return v;
}

// Weighted sum of the 4 x 4 nodes that act on a point, rows outer.
void SumNodes(const Axis& col, const Axis& row, int e, const MbaNode* lattice, float* sx, float* sy)
{
    float ax = 0.0f;
    float ay = 0.0f;
    for (int l = 0; l < 4; ++l) {
        // Nodes are stored row by row: with e = 7, column cell 2 and row cell 1, the four lines
        // start at nodes 9, 16, 23 and 30.
        const MbaNode* line = lattice + (row.cell + l) * e + col.cell;
        for (int k = 0; k < 4; ++k) {
            const float w = row.b[l] * col.b[k];
            ax += w * line[k].x;
            ay += w * line[k].y;
        }
    }
    *sx = ax;
    *sy = ay;
}

}  // namespace

// Solves each point alone, then averages where points share nodes. A point asks each of its 16
// nodes for phi = w * d / sumW2, which by itself reproduces its displacement d exactly, up to
// rounding. A node wanted by several points takes the mean of their phi values weighted by w
// squared, so close points are only approximated and the rest is left to finer levels.
void FitLevel(const MbaPoint* positions, const MbaPoint* values, int count, int e, MbaNode* lattice)
{
    const int nodes = e * e;
    // Only the 4 x 4 nodes around each point get a value, the others stay
    // zero: the sums live in buffers kept zero between fits (one pair a
    // thread), so a fine level costs its points, not its nodes.
    thread_local std::vector<MbaNode> delta;
    thread_local std::vector<float> omega;
    thread_local std::vector<int> touched;
    // The buffers only grow. A smaller lattice uses the front part of a larger buffer, which works
    // because nodes are addressed by flat index and each fit leaves the buffers zeroed.
    if (delta.size() < static_cast<size_t>(nodes)) {
        delta.assign(nodes, MbaNode{0.0f, 0.0f});
        omega.assign(nodes, 0.0f);
    }
    touched.clear();
    touched.reserve(static_cast<size_t>(count) * 16); // nothing below may throw and leave a sum behind

    for (int p = 0; p < count; ++p) {
        const float x = positions[p].x;
        const float y = positions[p].y;
        const Axis col = AxisOf(x);
        const Axis row = AxisOf(y);

        float w[4][4];
        float sumW2 = 0.0f;
        for (int l = 0; l < 4; ++l)
            for (int k = 0; k < 4; ++k) {
                w[l][k] = row.b[l] * col.b[k];
                sumW2 += w[l][k] * w[l][k];
            }

        // The lattice stores displacements, not target positions, so a point whose value equals
        // its position asks for zero.
        const float dx = values[p].x - x;
        const float dy = values[p].y - y;
        for (int l = 0; l < 4; ++l)
            for (int k = 0; k < 4; ++k) {
                const int n = (row.cell + l) * e + col.cell + k;
                const float wk = w[l][k];
                const float w2 = wk * wk;
                // Example for a point exactly on a node: the basis is 1/6, 2/3, 1/6, 0 on both
                // axes, so sumW2 is 0.25, the centre weight is 4/9 and the centre node is asked
                // for about 1.78 * dx.
                const float phiX = wk * dx / sumW2;
                const float phiY = wk * dy / sumW2;
                delta[n].x += w2 * phiX;
                delta[n].y += w2 * phiY;
                omega[n] += w2;
                touched.push_back(n);
            }
    }

    std::fill(lattice, lattice + nodes, MbaNode{0.0f, 0.0f});
    // A node may be listed many times, once per point that reaches it; each visit writes the same
    // quotient. A weight of exactly zero, as in the fourth basis value at fraction 0, leaves omega
    // at zero, and the test keeps 0 / 0 out of the lattice.
    for (const int n : touched)
        if (omega[n] != 0.0f)
            lattice[n] = MbaNode{delta[n].x / omega[n], delta[n].y / omega[n]};
    // Clearing has to wait for a second loop: done inside the first, a repeated node would find
    // its sums already gone. It restores the all-zero state that the next fit on this thread
    // relies on.
    for (const int n : touched) {
        delta[n] = MbaNode{0.0f, 0.0f};
        omega[n] = 0.0f;
    }
}

// Works on one lattice without clamping, so x and y must already lie inside the domain. The
// lattice holds displacements in units of d, hence the multiplication on the way out.
void EvalLevel(int e, const MbaNode* lattice, float x, float y, int d, float* outX, float* outY)
{
    const float spacing = static_cast<float>(d);
    const Axis col = AxisOf(x / spacing);
    const Axis row = AxisOf(y / spacing);
    float sx;
    float sy;
    SumNodes(col, row, e, lattice, &sx, &sy);
    *outX = x + spacing * sx;
    *outY = y + spacing * sy;
}

// Keeps pos fixed to the points while val shrinks towards it, so val - pos is the displacement
// still unexplained. Without points the first level comes out all zero and the result is the
// identity with side 4.
int FitMultilevelSpline(const MbaPoint* positions, const MbaPoint* values, int count, int domain,
                        MbaStore& store, MbaStore& work)
{
    if (domain < 1)
        domain = 1;
    if (count < 0)
        count = 0;
    std::memset(work.data(), 0, sizeof(MbaNode) * work.size());

    // Dividing by twice the domain prepares for the doubling at the start of each level. In a
    // domain of 256, pixel 64 becomes 0.125, then 0.25 at spacing 256 and 0.5 at spacing 128, each
    // time the pixel divided by the spacing.
    const float scale = static_cast<float>(2 * domain);
    std::vector<MbaPoint> pos(count);
    std::vector<MbaPoint> val(count);
    for (int p = 0; p < count; ++p) {
        pos[p] = MbaPoint{ClampToDomain(positions[p].x, domain) / scale,
                          ClampToDomain(positions[p].y, domain) / scale};
        val[p] = MbaPoint{values[p].x / scale, values[p].y / scale};
    }

    int e = 0;
    int d = 0;
    int start = 0;
    for (bool first = true;; first = false) {
        if (!first) {
            // Coordinates are in units of d here, so 1 / d is one pixel: fitting ends once each
            // point is within a pixel on both axes. A NaN value fails the comparison and drives
            // the fit to its last permitted level.
            const float tolerance = 1.0f / static_cast<float>(d);
            bool met = true;
            for (int p = 0; p < count && met; ++p)
                met = std::fabs(pos[p].x - val[p].x) <= tolerance && std::fabs(pos[p].y - val[p].y) <= tolerance;
            if (met)
                break;
        }

        // Two points at one place with different values never meet the test:
        // stop at the last level that fits both lattices and still has a
        // spacing of at least one pixel.
        const int next = first ? 4 : MbaNextSide(e);
        const long long nextNodes = static_cast<long long>(next) * next;
        // With stores of the declared sizes, side 515 is the finest possible: its 265,225 nodes
        // fit the work lattice, while 1027 would need over a million. A domain of 256 stops at
        // side 259, since 256 / 512 is 0.
        if (!first && (nextNodes > static_cast<long long>(work.size()) ||
                       start + nextNodes > static_cast<long long>(store.size()) || domain / (next - 3) < 1))
            break;

        for (int p = 0; p < count; ++p) {
            pos[p].x *= 2.0f;
            pos[p].y *= 2.0f;
            val[p].x *= 2.0f;
            val[p].y *= 2.0f;
        }
        e = next;
        d = domain / (e - 3);

        FitLevel(pos.data(), val.data(), count, e, work.data());

        const float spacing = static_cast<float>(d);
        for (int p = 0; p < count; ++p) {
            float ox;
            float oy;
            EvalLevel(e, work.data(), spacing * pos[p].x, spacing * pos[p].y, d, &ox, &oy);
            // Subtracts this level's displacement from val. With pos 1, val 1.5 and a fitted
            // displacement of 0.375, ox / spacing is 1.375 and val becomes 1.125, leaving 0.125
            // for the next level.
            val[p].x = val[p].x - ox / spacing + pos[p].x;
            val[p].y = val[p].y - oy / spacing + pos[p].y;
        }

        // Levels lie end to end at offsets 0, 16, 41, 90 and so on. Nodes beyond the last level
        // keep what an earlier fit wrote, so readers must stop at the returned side.
        std::memcpy(store.data() + start, work.data(), sizeof(MbaNode) * static_cast<size_t>(e * e));
        start += e * e;
    }
    return e;
}

// The levels that EvalSpline visits, with their store offsets and spacings.
template <typename Visit>
void ForEachLevel(int side, const MbaStore& store, int domain, Visit visit)
{
    int start = 0;
    int d = domain;
    // Repeats the fit's sequence of sides and offsets. A domain below 1 visits nothing, and the
    // size test keeps a side too large for the store from reading past its end.
    for (int e = 4; e <= side && d >= 1 && start + e * e <= static_cast<int>(store.size()); e = MbaNextSide(e)) {
        visit(e, start, d);
        start += e * e;
        d = domain / (MbaNextSide(e) - 3);
    }
}

void EvalSpline(int side, const MbaStore& store, float x, float y, int baseSpacing, float* outX, float* outY)
{
    // Recovers the domain from the finest level: spacing 2 at side 131 gives 2 * 128 = 256.
    const int domain = baseSpacing * (side - 3);
    // Only the lattice lookup is clamped; the displacement is added to the original x and y, so a
    // pixel outside the domain moves as the nearest edge does.
    const float gx = domain >= 1 ? ClampToDomain(x, domain) : 0.0f;
    const float gy = domain >= 1 ? ClampToDomain(y, domain) : 0.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    ForEachLevel(side, store, domain, [&](int e, int start, int d) {
        const float spacing = static_cast<float>(d);
        const Axis col = AxisOf(gx / spacing);
        const Axis row = AxisOf(gy / spacing);
        float sx;
        float sy;
        SumNodes(col, row, e, store.data() + start, &sx, &sy);
        ox += spacing * sx;
        oy += spacing * sy;
    });
    *outX = ox + x;
    *outY = oy + y;
}

// Keeps a reference to the store, which must outlive the sampler and must not be refitted while it
// is in use. A domain below 1 leaves no levels, and EvalRow then returns the pixels' own
// positions.
CSplineRowSampler::CSplineRowSampler(int side, const MbaStore& lattice, int baseSpacing, int rowWidth)
    : store(lattice), domain(baseSpacing * (side - 3)), width(rowWidth)
{
    if (domain < 1)
        return;
    ForEachLevel(side, lattice, domain, [&](int e, int start, int d) { levels.push_back(Level{e, start, d}); });
    const size_t w = static_cast<size_t>(rowWidth);
    cells.resize(levels.size() * w);
    basis.resize(levels.size() * 4 * w);
    for (size_t l = 0; l < levels.size(); ++l) {
        const float spacing = static_cast<float>(levels[l].spacing);
        for (int x = 0; x < rowWidth; ++x) {
            const Axis a = AxisOf(ClampToDomain(static_cast<float>(x), domain) / spacing);
            cells[l * w + x] = a.cell;
            // Each basis value has a run of its own across the columns, so neighbouring columns
            // load as one vector. With width 100, level 1, k = 2 and column 7 the index is 607.
            for (int k = 0; k < 4; ++k)
                basis[(l * 4 + k) * w + x] = a.b[k];
        }
    }
}

void CSplineRowSampler::AddLevel(size_t l, const Axis& row, int x0, int step, int count, float* ox, float* oy) const
{
    const Level& level = levels[l];
    const int e = level.side;
    const float spacing = static_cast<float>(level.spacing);
    const MbaNode* nodes = store.data() + level.start;
    const int* cellOf = cells.data() + l * width;
    const float* columnBasis[4];
    for (int k = 0; k < 4; ++k)
        columnBasis[k] = basis.data() + (l * 4 + k) * width;

    int i = 0;
#if defined(__SSE2__)
    // Four columns at a time, each lane summing its 16 terms in EvalSpline's
    // order (rows outer, weights row basis times column basis), so that every
    // lane rounds as the one-column sum does. Columns in one cell share their
    // nodes; otherwise each lane fetches its own.
    const MbaNode* rowNodes = nodes + row.cell * e;
    const __m128 spacing4 = _mm_set1_ps(spacing);
    __m128 rowBasis[4];
    for (int r = 0; r < 4; ++r)
        rowBasis[r] = _mm_set1_ps(row.b[r]);
    for (; i + 4 <= count; i += 4) {
        const int x = x0 + i * step;
        __m128 b[4];
        for (int k = 0; k < 4; ++k) {
            const float* c = columnBasis[k] + x;
            b[k] = step == 1 ? _mm_loadu_ps(c) : _mm_setr_ps(c[0], c[step], c[2 * step], c[3 * step]);
        }
        const int c0 = cellOf[x];
        const int c3 = cellOf[x + 3 * step];
        __m128 ax = _mm_setzero_ps();
        __m128 ay = _mm_setzero_ps();
        // Cells never decrease from left to right, so equal outer cells mean the two middle
        // columns share that cell too.
        if (c0 == c3) {
            for (int r = 0; r < 4; ++r) {
                const MbaNode* line = rowNodes + r * e + c0;
                for (int k = 0; k < 4; ++k) {
                    const __m128 w = _mm_mul_ps(rowBasis[r], b[k]);
                    ax = _mm_add_ps(ax, _mm_mul_ps(w, _mm_set1_ps(line[k].x)));
                    ay = _mm_add_ps(ay, _mm_mul_ps(w, _mm_set1_ps(line[k].y)));
                }
            }
        } else {
            const int c1 = cellOf[x + step];
            const int c2 = cellOf[x + 2 * step];
            for (int r = 0; r < 4; ++r) {
                const MbaNode* line = rowNodes + r * e;
                for (int k = 0; k < 4; ++k) {
                    const __m128 w = _mm_mul_ps(rowBasis[r], b[k]);
                    const MbaNode& n0 = line[c0 + k];
                    const MbaNode& n1 = line[c1 + k];
                    const MbaNode& n2 = line[c2 + k];
                    const MbaNode& n3 = line[c3 + k];
                    ax = _mm_add_ps(ax, _mm_mul_ps(w, _mm_setr_ps(n0.x, n1.x, n2.x, n3.x)));
                    ay = _mm_add_ps(ay, _mm_mul_ps(w, _mm_setr_ps(n0.y, n1.y, n2.y, n3.y)));
                }
            }
        }
        _mm_storeu_ps(ox + i, _mm_add_ps(_mm_loadu_ps(ox + i), _mm_mul_ps(spacing4, ax)));
        _mm_storeu_ps(oy + i, _mm_add_ps(_mm_loadu_ps(oy + i), _mm_mul_ps(spacing4, ay)));
    }
#endif
    // Finishes what the vector loop left, such as the last 2 of 10 columns, or does the whole row
    // where SSE2 is not available.
    for (; i < count; ++i) {
        const int x = x0 + i * step;
        Axis col;
        col.cell = cellOf[x];
        for (int k = 0; k < 4; ++k)
            col.b[k] = columnBasis[k][x];
        float sx;
        float sy;
        SumNodes(col, row, e, nodes, &sx, &sy);
        ox[i] += spacing * sx;
        oy[i] += spacing * sy;
    }
}

int CSplineRowSampler::EvalRow(int y, int x0, int step, std::vector<float>* outX, std::vector<float>* outY) const
{
    // Width 10, x0 = 1 and step 4 give 3 columns: 1, 5 and 9. The test for x0 is needed because
    // integer division truncates: x0 = 10 would give -1 / 4 = 0 and count one column. The step
    // must be positive.
    const int count = x0 < width ? (width - 1 - x0) / step + 1 : 0;
    // Zeroing matters as much as the size, since AddLevel adds to what is already there.
    outX->assign(count, 0.0f);
    outY->assign(count, 0.0f);
    float* ox = outX->data();
    float* oy = outY->data();
    const float gy = domain >= 1 ? ClampToDomain(static_cast<float>(y), domain) : 0.0f;
    for (size_t l = 0; l < levels.size(); ++l)
        AddLevel(l, AxisOf(gy / static_cast<float>(levels[l].spacing)), x0, step, count, ox, oy);
    // The pixel position goes in last, after all levels, as in EvalSpline; starting the sums from
    // it would round differently.
    for (int i = 0; i < count; ++i) {
        ox[i] = ox[i] + static_cast<float>(x0 + i * step);
        oy[i] = oy[i] + static_cast<float>(y);
    }
    return count;
}
