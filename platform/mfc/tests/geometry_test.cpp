// CRect, CPoint and CSize: the rectangle set operations and hit tests that the
// bars and views rely on. On Windows every row is also checked against user32.
#include "mfc/geometry.h"

#include <gtest/gtest.h>

namespace {

::testing::AssertionResult SameRect(const RECT& got, const RECT& want)
{
    if (got.left == want.left && got.top == want.top && got.right == want.right && got.bottom == want.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.left << "," << got.top << ")-(" << got.right << ","
                                         << got.bottom << "), want (" << want.left << "," << want.top << ")-("
                                         << want.right << "," << want.bottom << ")";
}

// One pair of operands with the answers for both operations. The flag is kept apart from the
// rectangle because IntersectRect reports overlap through its return value as well as through the
// result it stores.
struct SetRow {
    const char* label;
    RECT a, b;
    RECT intersection;
    bool intersects;
    RECT unionRect;
};

// Right and bottom edges are exclusive, so rectangles that meet at x = 10 have no common point,
// yet their union still spans 0 to 20. An empty intersection is expected as all zeros, not as some
// leftover zero-width rectangle. A rectangle counts as empty when either side has no positive
// length: {5, 5, 5, 9} is 4 high but 0 wide, and {10, 10, 0, 0} has right below left. Union skips
// such an operand, and two of them give zeros.
const SetRow kSetRows[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 15, 20}, {5, 5, 10, 10}, true, {0, 0, 15, 20}},
    {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true, {0, 0, 10, 10}},
    {"touching edges share nothing", {0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, false, {0, 0, 20, 10}},
    {"apart", {0, 0, 5, 5}, {7, 7, 9, 9}, {0, 0, 0, 0}, false, {0, 0, 9, 9}},
    {"negative coordinates", {-20, -10, -5, 5}, {-8, -30, 3, 0}, {-8, -10, -5, 0}, true, {-20, -30, 3, 5}},
    {"empty operand ignored by union", {0, 0, 0, 0}, {3, 3, 6, 6}, {0, 0, 0, 0}, false, {3, 3, 6, 6}},
    {"inverted operand is empty", {10, 10, 0, 0}, {1, 1, 2, 2}, {0, 0, 0, 0}, false, {1, 1, 2, 2}},
    {"both empty", {5, 5, 5, 9}, {1, 1, 1, 1}, {0, 0, 0, 0}, false, {0, 0, 0, 0}},
};

TEST(CRectTest, IntersectionAndUnion)
{
    for (const SetRow& r : kSetRows) {
        SCOPED_TRACE(r.label);
        CRect i;
        EXPECT_EQ(i.IntersectRect(&r.a, &r.b), r.intersects);
        EXPECT_TRUE(SameRect(i, r.intersection));
        CRect u;
        u.UnionRect(&r.a, &r.b);
        EXPECT_TRUE(SameRect(u, r.unionRect));
        // The operator form has to agree with IntersectRect, the empty cases included.
        EXPECT_TRUE(SameRect(CRect(r.a) & r.b, r.intersection));
#ifdef _WIN32
        // The independent oracle: user32 itself.
        RECT wi, wu;
        // user32 stores an empty rectangle when nothing overlaps, so its output can be compared in
        // every row and not just in the overlapping ones.
        EXPECT_EQ(::IntersectRect(&wi, &r.a, &r.b) != 0, r.intersects);
        EXPECT_TRUE(SameRect(i, wi));
        ::UnionRect(&wu, &r.a, &r.b);
        EXPECT_TRUE(SameRect(u, wu));
#endif
    }
}

TEST(CRectTest, PointHitsExcludeRightAndBottomEdges)
{
    // The points inside run from 10 to 29 across and from 20 to 39 down. The rows test both sides
    // of each edge: 29 is in and 30 is out, 10 is in and 9 is out.
    const CRect r(10, 20, 30, 40);
    struct Row {
        POINT p;
        bool inside;
    } rows[] = {
        {{10, 20}, true}, {{29, 39}, true}, {{30, 25}, false}, {{15, 40}, false},
        {{9, 25}, false}, {{15, 19}, false}, {{20, 30}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.p.x << "," << row.p.y);
        EXPECT_EQ(r.PtInRect(row.p), row.inside);
#ifdef _WIN32
        EXPECT_EQ(::PtInRect(&r, row.p) != 0, row.inside);
#endif
    }
}

TEST(CRectTest, ShapingOperations)
{
    struct Row {
        const char* label;
        CRect got;
        RECT want;
    };
    CRect deflated(0, 0, 100, 50);
    // Each side moves in by 1, so the width drops by 2, from 100 to 98.
    deflated.DeflateRect(1, 1);
    CRect sides(0, 0, 100, 50);
    // The arguments go left, top, right, bottom: right becomes 100 - 3 = 97 and bottom 50 - 3 =
    // 47.
    sides.DeflateRect(3, 5, 3, 3);   // a bar's non-client border
    CRect inflated(10, 10, 20, 20);
    inflated.InflateRect(2, 3);
    CRect moved(0, 0, 4, 4);
    moved.OffsetRect(-2, 7);
    // Both axes are inverted, so left swaps with right and top with bottom.
    CRect normal(30, 40, 10, 20);
    normal.NormalizeRect();
    const Row rows[] = {
        {"deflate by 1", deflated, {1, 1, 99, 49}},
        {"deflate four sides", sides, {3, 5, 97, 47}},
        {"inflate", inflated, {8, 7, 22, 23}},
        {"offset", moved, {-2, 7, 2, 11}},
        {"normalize", normal, {10, 20, 30, 40}},
        {"from point and size", CRect(CPoint(5, 6), CSize(10, 20)), {5, 6, 15, 26}},
        {"plus point", CRect(0, 0, 2, 2) + CPoint(3, 4), {3, 4, 5, 6}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_TRUE(SameRect(r.got, r.want));
    }

    // The centre is the mean of opposite edges: (10 + 50) / 2 = 30 and (20 + 80) / 2 = 50.
    const CRect r(10, 20, 50, 80);
    EXPECT_EQ(r.Width(), 40);
    EXPECT_EQ(r.Height(), 60);
    EXPECT_EQ(r.Size(), CSize(40, 60));
    EXPECT_EQ(r.CenterPoint(), CPoint(30, 50));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(50, 80));
    // Empty and null differ: no width is enough for empty, while null needs all four coordinates
    // to be zero.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
    EXPECT_TRUE(CRect().IsRectNull());

    CRect corner(0, 0, 10, 10);
    corner.BottomRight() = CPoint(4, 6);   // the corner is the rectangle's own storage
    EXPECT_TRUE(SameRect(corner, RECT{0, 0, 4, 6}));
}

TEST(CPointSizeTest, Arithmetic)
{
    CPoint p(3, 4);
    p += CSize(1, -6);
    EXPECT_EQ(p, CPoint(4, -2));
    // The difference of two points is a size, whereas a point plus a size is a point again.
    EXPECT_EQ(CPoint(10, 10) - CPoint(4, 3), CSize(6, 7));
    EXPECT_EQ(CPoint(1, 2) + CSize(3, 4), CPoint(4, 6));
    EXPECT_EQ(-CPoint(1, -2), CPoint(-1, 2));
    EXPECT_EQ(CSize(200, 200) - CSize(33, 32), CSize(167, 168));
    EXPECT_NE(CSize(1, 2), CSize(2, 1));
    // p is still (4, -2) from the first step, so this offset brings it back to the origin.
    p.Offset(-4, 2);
    EXPECT_EQ(p, CPoint(0, 0));
}

}   // namespace
