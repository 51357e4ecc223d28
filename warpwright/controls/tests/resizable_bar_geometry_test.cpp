// The sizing bar's frame as numbers: the non-client deflation, the edges it
// gets from its dock bar and row, the hit strips, the gripper and close
// button, the tracker's direction, the gradient caption and the floating
// frame's corners.
#include "controls/resizable_bar_geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace warpwright::bars;

// A docked bar loses 5 pixels on every side: 10 + 5 = 15 on the left and 310 - 5 = 305 on the
// right. A floating one keeps 5 at the top but loses only 3 on the other sides. A dock value of 0
// is treated as floating.
TEST(ResizableBarGeometry, NonClientDeflation)
{
    // The origin is not zero, so a result given relative to the window instead of in the window's
    // own coordinates would fail.
    const BarRect window{ 10, 20, 310, 120 };
    struct Row {
        unsigned dock;
        BarRect client;
    } rows[] = {
        { kDockBarTop, { 15, 25, 305, 115 } },
        { kDockBarLeft, { 15, 25, 305, 115 } },
        { kDockBarRight, { 15, 25, 305, 115 } },
        { kDockBarBottom, { 15, 25, 305, 115 } },
        // Floating: 2 pixels less on three sides.
        { kDockBarFloat, { 13, 25, 307, 117 } },
        { 0, { 13, 25, 307, 117 } },
    };
    for (const Row& r : rows)
        EXPECT_EQ(DeflateNonClient(window, r.dock), r.client) << std::hex << r.dock;
}

// The outer edge faces away from the side the bar is docked to, so a bar at the top gets its
// bottom edge. Inner edges face neighbours in the same row: one before gives the left or top edge,
// one after the right or bottom edge, depending on the row's direction. A floating bar gets
// neither.
TEST(ResizableBarGeometry, EdgesFromTheDockBarAndTheRow)
{
    struct Row {
        unsigned dock;
        bool before, after;
        unsigned inner, outer;
    } rows[] = {
        { kDockBarTop, false, false, 0, kEdgeBottom },
        { kDockBarBottom, false, false, 0, kEdgeTop },
        { kDockBarLeft, false, false, 0, kEdgeRight },
        { kDockBarRight, false, false, 0, kEdgeLeft },
        { kDockBarTop, true, false, kEdgeLeft, kEdgeBottom },
        { kDockBarBottom, false, true, kEdgeRight, kEdgeTop },
        { kDockBarBottom, true, true, kEdgeLeft | kEdgeRight, kEdgeTop },
        { kDockBarLeft, true, true, kEdgeTop | kEdgeBottom, kEdgeRight },
        { kDockBarRight, false, true, kEdgeBottom, kEdgeLeft },
        { kDockBarFloat, true, true, 0, 0 },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(InnerEdges(r.dock, r.before, r.after), r.inner) << std::hex << r.dock << r.before << r.after;
        EXPECT_EQ(OuterEdge(r.dock), r.outer) << std::hex << r.dock;
    }
}

// Edge strips are 5 pixels thick and exclude their right and bottom coordinates. In a 300 wide
// window the right strip covers x 295 to 299, so 299 hits and 294 is client area.
TEST(ResizableBarGeometry, HitStrips)
{
    const BarRect w{ 0, 0, 300, 100 };
    // The edges of a bar docked at the bottom with neighbours on both sides.
    const unsigned horzEdges = kEdgeTop | kEdgeLeft | kEdgeRight;
    // The edges of a bar docked on the left with a neighbour after it, which lies below.
    const unsigned vertEdges = kEdgeRight | kEdgeBottom;
    // As tall as the other window is wide, because a bar docked at a side has its long outer edge
    // upright.
    const BarRect v{ 0, 0, 100, 300 };
    struct Row {
        const char* name;
        BarRect window;
        unsigned edges, dock;
        BarPoint p;
        int hit;
    } rows[] = {
        { "top edge", w, horzEdges, kDockBarBottom, { 150, 0 }, kHitTop },
        { "top edge, last row", w, horzEdges, kDockBarBottom, { 150, 4 }, kHitTop },
        { "below the top strip", w, horzEdges, kDockBarBottom, { 150, 5 }, kHitClient },
        { "top strip runs into the corner", w, horzEdges, kDockBarBottom, { 2, 2 }, kHitTop },
        { "left edge", w, horzEdges, kDockBarBottom, { 0, 50 }, kHitLeft },
        { "left strip starts 5 down", w, horzEdges, kDockBarBottom, { 2, 5 }, kHitLeft },
        { "left strip stops 5 short", w, horzEdges, kDockBarBottom, { 2, 95 }, kHitClient },
        { "right edge", w, horzEdges, kDockBarBottom, { 299, 50 }, kHitRight },
        { "inside the right strip's reach", w, horzEdges, kDockBarBottom, { 294, 50 }, kHitClient },
        { "no bottom edge", w, horzEdges, kDockBarBottom, { 150, 99 }, kHitClient },
        { "middle", w, horzEdges, kDockBarBottom, { 150, 50 }, kHitClient },
        { "floating has none", w, horzEdges, kDockBarFloat, { 150, 0 }, kHitClient },
        // Docked on the left: the bottom strip is the shortened one.
        { "right edge full length", v, vertEdges, kDockBarLeft, { 97, 299 }, kHitRight },
        { "bottom edge", v, vertEdges, kDockBarLeft, { 50, 297 }, kHitBottom },
        { "bottom strip stops 5 short", v, vertEdges, kDockBarLeft, { 3, 297 }, kHitClient },
        { "no top edge", v, vertEdges, kDockBarLeft, { 50, 1 }, kHitClient },
    };
    // The outer edge's strip runs the full length and the inner ones stop 5 short at both ends, so
    // no corner belongs to two strips. Point (2, 2) is therefore the top edge, and the left edge
    // begins at (2, 5).
    for (const Row& r : rows)
        EXPECT_EQ(HitTestEdges(r.window, r.p, r.edges, r.dock), r.hit) << r.name;
    EXPECT_EQ(EdgeStrip(w, kEdgeLeft, horzEdges, kDockBarBottom), (BarRect{ 0, 5, 5, 95 }));
    // An edge the bar does not have gives an empty rectangle, not a strip that could still be hit.
    EXPECT_EQ(EdgeStrip(w, kEdgeBottom, horzEdges, kDockBarBottom), (BarRect{}));
    // On a bar docked left the right edge is the outer one, so here the bottom strip is shortened:
    // x from 5 to 95 of 100.
    EXPECT_EQ(EdgeStrip(v, kEdgeBottom, vertEdges, kDockBarLeft), (BarRect{ 5, 295, 95, 300 }));
}

// The size change is positive when the bar grows. Growing by a right or bottom edge moves the
// strip the same way, and growing by a left or top edge moves it the opposite way, on whichever
// side the bar is docked.
TEST(ResizableBarGeometry, TrackerSigns)
{
    // The dock bars and edges where the strip moves against the size change.
    struct Row {
        unsigned dock, edge;
        bool against;
    } rows[] = {
        { kDockBarLeft, kEdgeTop, true },     { kDockBarLeft, kEdgeBottom, false },
        { kDockBarLeft, kEdgeRight, false },  { kDockBarRight, kEdgeLeft, true },
        { kDockBarRight, kEdgeTop, true },    { kDockBarRight, kEdgeBottom, false },
        { kDockBarTop, kEdgeLeft, true },     { kDockBarTop, kEdgeRight, false },
        { kDockBarTop, kEdgeBottom, false },  { kDockBarBottom, kEdgeTop, true },
        { kDockBarBottom, kEdgeLeft, true },  { kDockBarBottom, kEdgeRight, false },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TrackerMovesAgainstGrowth(r.dock, r.edge), r.against) << std::hex << r.dock << " " << r.edge;
        // Whichever way: the strip follows the edge, which moves left or up
        // when a left or top edge grows the bar.
        BarRect strip{ 100, 100, 105, 200 };
        // Top and bottom edges have a lying strip and the others an upright one, so the probe is
        // shaped to suit the edge.
        if (r.edge == kEdgeTop || r.edge == kEdgeBottom)
            strip = { 100, 100, 200, 105 };
        // Both parts of the size change are 20, and the edge decides which one applies. For a left
        // edge the strip goes from x 100 to 80, for a right edge to 120.
        BarRect moved = TrackerRect(strip, r.dock, r.edge, { 20, 20 });
        int shift = (r.edge == kEdgeTop || r.edge == kEdgeBottom) ? moved.top - strip.top : moved.left - strip.left;
        int expected = (r.edge == kEdgeLeft || r.edge == kEdgeTop) ? -20 : 20;
        EXPECT_EQ(shift, expected) << std::hex << r.dock << " " << r.edge;
        // The strip may only be shifted. A change of size would mean that just one of its sides
        // had moved.
        EXPECT_EQ(moved.Width(), strip.Width());
        EXPECT_EQ(moved.Height(), strip.Height());
    }
    // An outer edge's strip spans the dock bar, 1 pixel in at both ends.
    EXPECT_EQ(OuterTrackerStrip({ 40, 300, 340, 305 }, { 0, 298, 400, 400 }, kEdgeTop), (BarRect{ 1, 300, 399, 305 }));
    // The thickness, 195 to 200, comes from the edge's strip. The length comes from the dock bar:
    // 0 to 500 becomes 1 to 499.
    EXPECT_EQ(OuterTrackerStrip({ 195, 10, 200, 210 }, { 0, 0, 200, 500 }, kEdgeRight), (BarRect{ 195, 1, 200, 499 }));
}

// Follows one layout through its steps: ReserveGripper takes 12 pixels off the client area and
// places the button there, then GripLines and CaptionBand fill what the button leaves of that
// strip. In the first row the client's left goes from 5 to 17.
TEST(ResizableBarGeometry, GripperCloseButtonLinesAndCaption)
{
    struct Row {
        const char* name;
        unsigned dock;
        BarRect deflated, client;
        BarPoint centre;
        BarRect box;
        std::vector<BarRect> lines;
        BarRect band;
    } rows[] = {
        // Across the top or bottom: the gripper on the left, the button at its top.
        { "bottom", kDockBarBottom, { 5, 5, 295, 95 }, { 17, 5, 295, 95 }, { 9, 10 }, { 4, 5, 15, 16 },
          { { 6, 19, 9, 95 }, { 10, 19, 13, 95 } }, { 4, 19, 15, 95 } },
        // Down a side: the gripper at the top, the button at its right end.
        { "left", kDockBarLeft, { 5, 5, 95, 295 }, { 5, 17, 95, 295 }, { 88, 9 }, { 83, 4, 94, 15 },
          { { 5, 6, 80, 9 }, { 5, 10, 80, 13 } }, { 5, 4, 80, 15 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GripperLayout g = ReserveGripper(r.deflated, r.dock);
        EXPECT_EQ(g.client, r.client);
        EXPECT_EQ(g.closeCentre, r.centre);
        // The box reaches 5 pixels before the centre and 6 after it, as its right and bottom are
        // exclusive. Centre (9, 10) gives 4 to 15 across and 5 to 16 down, 11 pixels each way.
        EXPECT_EQ(g.closeBox, r.box);
        EXPECT_EQ(g.closeBox.Width(), 11);
        EXPECT_EQ(g.closeBox.Height(), 11);
        // The button stays out of the client area and inside the deflated frame's reach.
        EXPECT_TRUE(g.closeBox.right <= g.client.left || g.closeBox.bottom <= g.client.top);
        // Two lines, each 3 pixels thick with 1 between them, start 3 pixels past the button. At
        // the bottom that is y 16 + 3 = 19. Down a side they end 3 before the button, at x 83 - 3
        // = 80.
        EXPECT_EQ(GripLines(g.client, g.closeBox, r.dock), r.lines);
        // The caption band has the same length as the lines but is as thick as the button.
        EXPECT_EQ(CaptionBand(g.client, g.closeBox, r.dock), r.band);
        EXPECT_EQ(r.band.Width() == 11 || r.band.Height() == 11, true);
    }
    // A bar too short for lines gets none.
    EXPECT_TRUE(GripLines({ 17, 5, 100, 18 }, { 4, 5, 15, 16 }, kDockBarTop).empty());
    // The band would have to end at 7 - 3 = 4, left of the client's start at 5, so nothing
    // remains. In the case above, the lines would start at 16 + 3 = 19, past the client's bottom
    // at 18.
    EXPECT_TRUE(CaptionBand({ 5, 17, 20, 100 }, { 7, 4, 18, 15 }, kDockBarRight).IsEmpty());
}

TEST(ResizableBarGeometry, GradientBands)
{
    // Every channel rises from the first colour to the last, which is what lets the loop below
    // demand that no channel ever falls.
    const uint32_t from = 0x00800000, to = 0x00F0C0A0;   // 0x00BBGGRR
    // Left to right across a band 128 wide: 64 bands of 2.
    std::vector<GradientBand> bands = GradientBands({ 10, 4, 138, 15 }, false, from, to);
    // 64 bands make 63 steps between colours, so the first band has exactly the first colour and
    // the last band exactly the last.
    ASSERT_EQ(bands.size(), 64u);
    EXPECT_EQ(bands.front().rect, (BarRect{ 10, 4, 12, 15 }));
    EXPECT_EQ(bands.back().rect, (BarRect{ 136, 4, 138, 15 }));
    EXPECT_EQ(bands.front().colour, from);
    EXPECT_EQ(bands.back().colour, to);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < bands.size(); ++i) {
        colours.insert(bands[i].colour);
        if (i > 0) {
            // Each band starts where the one before it ended, so there is neither a gap nor an
            // overlap.
            EXPECT_EQ(bands[i].rect.left, bands[i - 1].rect.right);
            // Each channel moves one way only.
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_GE((bands[i].colour >> shift) & 0xFF, (bands[i - 1].colour >> shift) & 0xFF);
        }
    }
    // Green climbs 192 over 63 steps, about 3 each time, so no two bands can share a colour.
    EXPECT_EQ(colours.size(), 64u);
    // The middle band: the colours blended linearly (step 32 of 63).
    EXPECT_EQ(bands[32].colour, (0x80u + (0xF0u - 0x80u) * 32 / 63) << 16 | (0xC0u * 32 / 63) << 8 | (0xA0u * 32 / 63));

    // A vertical band runs from the bottom up, and uneven lengths still cover it.
    bands = GradientBands({ 4, 19, 15, 219 }, true, from, to);
    // 200 pixels over 64 bands is 3.125 each, so the bands cannot all be equal. The first lies at
    // the bottom, and each later one must sit directly on top of it.
    ASSERT_EQ(bands.size(), 64u);
    EXPECT_EQ(bands.front().rect.bottom, 219);
    EXPECT_EQ(bands.front().colour, from);
    EXPECT_EQ(bands.back().rect.top, 19);
    EXPECT_EQ(bands.back().colour, to);
    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_EQ(bands[i].rect.bottom, bands[i - 1].rect.top);

    // Shorter than the steps: one band per pixel, still ending in the last colour.
    bands = GradientBands({ 0, 0, 10, 11 }, false, from, to);
    // With 10 pixels there is room for only 10 bands, and the blend has to stretch over these so
    // that the last is still the final colour.
    ASSERT_EQ(bands.size(), 10u);
    EXPECT_EQ(bands.back().colour, to);
    EXPECT_TRUE(GradientBands({ 0, 0, 0, 11 }, false, from, to).empty());
}

// The size is multiplied by 96 and divided by the screen's pixels per inch, then rounded: 60 at
// 120 gives 48, and 85 at 144 gives 56.67, so 57. A resolution of 0 leaves the size as it is.
TEST(ResizableBarGeometry, FontSizesKeepTheirPixels)
{
    struct Row {
        int tenths, ppi, scaled;
    } rows[] = { { 60, 96, 60 }, { 60, 120, 48 }, { 85, 96, 85 }, { 85, 144, 57 }, { 60, 0, 60 } };
    for (const Row& r : rows)
        EXPECT_EQ(ScaledPointSize(r.tenths, r.ppi), r.scaled) << r.tenths << "@" << r.ppi;
}

// Width and height are limited separately, up to the minimum and down to what fits. 1284 by 190
// only loses width and becomes 1270 by 190.
TEST(ResizableBarGeometry, AFloatedBarKeepsItsDockedSizeWithinTheScreen)
{
    const BarSize minimum{ 37, 32 }, fits{ 1270, 980 };
    struct Row {
        const char* name;
        BarSize docked, size;
    } rows[] = {
        { "docked at the bottom of a small frame", { 604, 120 }, { 604, 120 } },
        { "across a maximised frame: as wide as the screen takes", { 1284, 190 }, { 1270, 190 } },
        { "down a side", { 200, 900 }, { 200, 900 } },
        { "down a side taller than the screen", { 200, 1030 }, { 200, 980 } },
        { "a sliver: the minimum", { 20, 10 }, { 37, 32 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(SizeLeavingTheDock(r.docked, minimum, fits), r.size);
    }
}

// The bar grows by as much as the cursor has passed the dragged corner of the frame. From the
// bottom-right corner (300, 250) to (350, 300) is 50 each way, so 180 by 120 becomes 230 by 170.
TEST(ResizableBarGeometry, FloatingCorners)
{
    const BarRect frame{ 100, 100, 300, 250 };
    const BarSize bar{ 180, 120 }, minimum{ 37, 32 };
    struct Row {
        const char* name;
        int hit;
        BarPoint cursor;
        BarSize size;
        bool leftMoved, topMoved;
        // Only compared for a side that moved. The zeros in the other rows are fillers, not
        // expected positions.
        int dragLeft, dragTop;
    } rows[] = {
        { "bottom-right grows", kHitBottomRight, { 350, 300 }, { 230, 170 }, false, false, 0, 0 },
        { "bottom-right never below the minimum", kHitBottomRight, { 0, 0 }, { 37, 32 }, false, false, 0, 0 },
        { "top-left grows", kHitTopLeft, { 80, 90 }, { 200, 130 }, true, true, 80, 90 },
        // The drag rectangle's corner stops where the minimum size leaves it.
        { "top-left stops at the minimum", kHitTopLeft, { 290, 240 }, { 37, 32 }, true, true, 243, 188 },
        { "top-right", kHitTopRight, { 350, 90 }, { 230, 130 }, false, true, 0, 90 },
        { "bottom-left", kHitBottomLeft, { 80, 300 }, { 200, 170 }, true, false, 80, 0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(IsCornerHit(r.hit));
        // When the minimum stops a left or top side, its position follows from the size and not
        // from the cursor. At (290, 240) the width stops at 37, having shrunk by 143, so the left
        // side is at 100 + 143 = 243. The top is at 100 + 88 = 188.
        CornerResult c = FloatingCornerSize({ r.hit, frame, bar, r.cursor, minimum });
        EXPECT_EQ(c.size, r.size);
        EXPECT_EQ(c.leftMoved, r.leftMoved);
        EXPECT_EQ(c.topMoved, r.topMoved);
        if (r.leftMoved) {
            EXPECT_EQ(c.dragLeft, r.dragLeft);
        }
        if (r.topMoved) {
            EXPECT_EQ(c.dragTop, r.dragTop);
        }
    }
    // A plain edge or the client area must not be taken for a corner, since a corner changes both
    // sizes at once.
    for (int hit : { kHitLeft, kHitRight, kHitTop, kHitBottom, kHitClient })
        EXPECT_FALSE(IsCornerHit(hit));
}

} // namespace
