// Packed control points, their pen colours and the nearest-point search.
#include "app/control_points.h"

#include <gtest/gtest.h>

namespace {

// x takes the upper 16 bits and y the lower: 300 * 65536 + 200 = 19661000. The row with 65535
// twice checks that unpacking gives 65535 and not -1.
TEST(ControlPoints, Packing)
{
    const struct {
        int x;
        int y;
        uint32_t packed;
    } rows[] = {
        {300, 200, 19661000u}, {0, 0, 0u}, {1, 0, 65536u}, {0, 1, 1u}, {65535, 65535, 0xFFFFFFFFu},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        EXPECT_EQ(PackControlPoint(row.x, row.y), row.packed);
        EXPECT_EQ(ControlPointX(row.packed), row.x);
        EXPECT_EQ(ControlPointY(row.packed), row.y);
    }
}

// The rows fit red = (index / 10 * 24 + 88) mod 256 and green = index % 10 * 24. Index 13 gives
// 112 and 72; index 100 gives 328 - 256 = 72 and 0.
TEST(ControlPoints, PenColours)
{
    const struct {
        int index;
        int red;
        int green;
    } rows[] = {
        {0, 88, 0}, {13, 112, 72}, {100, 72, 0}, {9, 88, 216}, {11, 112, 24}, {999, (99 * 24 + 88) % 256, 216},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const COLORREF colour = ControlPointPenColour(row.index);
        EXPECT_EQ(colour & 0xFF, static_cast<COLORREF>(row.red));
        EXPECT_EQ(colour >> 8 & 0xFF, static_cast<COLORREF>(row.green));
        // There is no mask here, so the check covers the unused top byte as well as blue.
        EXPECT_EQ(colour >> 16, 255u);
    }
    EXPECT_EQ(kSelectedPointPenColour, 0x00FF00u);
}

TEST(ControlPoints, RadiusByZoom)
{
    const struct {
        float zoom;
        int radius;
    } rows[] = {
        {0.5f, 20}, {1.0f, 10}, {3.0f, 3}, {10.0f, 1}, {10.5f, 1}, {64.0f, 1}, {1.0f / 64, 640},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zoom);
        EXPECT_EQ(NearestPointRadius(row.zoom), row.radius);
    }
}

// A point must be strictly closer than the radius, and strictly closer than the best so far to
// replace it, so the lower index wins a tie.
TEST(ControlPoints, NearestPoint)
{
    const PackedControlPoint points[] = {
        PackControlPoint(10, 10), PackControlPoint(20, 10), PackControlPoint(15, 10), PackControlPoint(100, 100),
    };
    const struct {
        const char* label;
        float px;
        float py;
        float zoom;
        int found;
    } rows[] = {
        {"on point 0", 10, 10, 1, 0},
        {"tie between 0 and 2 goes to the first", 12.5f, 10, 1, 0},
        {"nearer to 2", 16, 11, 1, 2},
        {"distance 9 is inside radius 10", 100, 109, 1, 3},
        {"distance 10 is not below radius 10", 100, 110, 1, -1},
        {"zoom 3: radius 3, distance 3 misses", 103, 100, 3, -1},
        {"zoom 3: distance 2 hits", 101, 101, 3, 3},
        {"zoom 0.5: radius 20", 100, 119, 0.5f, 3},
        {"zoom 10.5: radius 1 still finds the exact pixel", 100.5f, 100.4f, 10.5f, 3},
        {"nothing near", 60, 60, 1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(FindNearestControlPoint(points, 4, row.px, row.py, row.zoom), row.found);
    }
    // The position lies exactly on point 0, so only the count of 0 can make this a miss.
    EXPECT_EQ(FindNearestControlPoint(points, 0, 10, 10, 1), -1);
}

} // namespace
