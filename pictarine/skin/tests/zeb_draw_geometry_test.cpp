// The drawing helpers' arithmetic: the pieces of a button frame and of a
// bar, tiles, points in rectangles and the active-title-bar decision.
#include "skin/zeb_draw_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

std::ostream& operator<<(std::ostream& os, const TRect& r)
{
    return os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}
std::ostream& operator<<(std::ostream& os, const TzebPiece& p)
{
    return os << p.Source << "->" << p.Target << (p.Masked ? " masked" : "");
}

namespace {

TEST(NinePart, AButtonFrameIntoALargerRectangle)
{
    // A 74 x 21 frame (a third of DeepBlue's buttons) into 80 x 27: the
    // right pieces start one column past the middle, the left and right
    // edges take different rows, the centre and bottom edge overlap by one.
    const std::vector<TzebPiece> want = {
        {Rect(0, 0, 37, 10), Rect(0, 0, 37, 10), false},     // top-left
        {Rect(0, 12, 37, 21), Rect(0, 18, 37, 27), false},   // bottom-left
        {Rect(0, 10, 37, 11), Rect(0, 10, 37, 18), true},    // left edge
        {Rect(38, 0, 74, 10), Rect(44, 0, 80, 10), false},   // top-right
        {Rect(38, 12, 74, 21), Rect(44, 18, 80, 27), false}, // bottom-right
        {Rect(38, 11, 74, 12), Rect(44, 10, 80, 18), true},  // right edge
        {Rect(37, 0, 38, 10), Rect(37, 0, 44, 10), true},    // top edge
        {Rect(37, 10, 38, 11), Rect(37, 10, 44, 17), true},  // centre
        {Rect(37, 11, 38, 21), Rect(36, 17, 44, 27), true},  // bottom edge
    };
    EXPECT_EQ(NinePartPieces(74, 21, Rect(0, 0, 80, 27), false), want);

    // Transparent masks the corners too; a rectangle elsewhere moves them all.
    std::vector<TzebPiece> moved = want;
    for (TzebPiece& p : moved) {
        p.Masked = true;
        p.Target = Rect(p.Target.Left + 5, p.Target.Top + 7, p.Target.Right + 5, p.Target.Bottom + 7);
    }
    EXPECT_EQ(NinePartPieces(74, 21, Rect(5, 7, 85, 34), true), moved);
}

TEST(NinePart, ATargetSmallerThanTheSourceCropsTheCornersToItsQuarters)
{
    // 20 x 10: quarters of 10 x 5, the bottom ones a row less; the top edge
    // and the centre have no room where the corners meet.
    const std::vector<TzebPiece> want = {
        {Rect(0, 0, 10, 5), Rect(0, 0, 10, 5), false},
        {Rect(0, 17, 10, 21), Rect(0, 6, 10, 10), false}, // its bottom rows
        {Rect(0, 10, 37, 11), Rect(0, 5, 10, 6), true},
        {Rect(64, 0, 74, 5), Rect(10, 0, 20, 5), false},  // its right columns
        {Rect(64, 17, 74, 21), Rect(10, 6, 20, 10), false},
        {Rect(38, 11, 74, 12), Rect(10, 5, 20, 6), true},
        {Rect(37, 11, 38, 21), Rect(9, 5, 10, 10), true},
    };
    EXPECT_EQ(NinePartPieces(74, 21, Rect(0, 0, 20, 10), false), want);
}

TEST(NinePart, EveryPixelOfTheTargetIsDrawnAndNoneOutside)
{
    // Odd and even sources (an even height leaves the left edge and the
    // centre without a source row unless the row beside the cut is taken)
    // into targets from 1 x 1 to larger than the source.
    const int sources[][2] = {{74, 21}, {77, 27}, {84, 23}, {18, 21}, {74, 20}, {75, 20}, {6, 6}, {3, 3}, {2, 2}, {1, 1}};
    for (const auto& s : sources) {
        for (int w = 1; w <= 90; w += 7) {
            for (int h = 1; h <= 30; ++h) {
                SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " into " << w << "x" << h);
                const TRect r = Rect(3, 4, 3 + w, 4 + h);
                std::vector<int> drawn(static_cast<size_t>(w * h), 0);
                for (const TzebPiece& p : NinePartPieces(s[0], s[1], r, false)) {
                    ASSERT_FALSE(p.Source.IsEmpty());
                    ASSERT_GE(p.Source.Left, 0);
                    ASSERT_GE(p.Source.Top, 0);
                    ASSERT_LE(p.Source.Right, s[0]);
                    ASSERT_LE(p.Source.Bottom, s[1]);
                    ASSERT_GE(p.Target.Left, r.Left) << p;
                    ASSERT_GE(p.Target.Top, r.Top) << p;
                    ASSERT_LE(p.Target.Right, r.Right) << p;
                    ASSERT_LE(p.Target.Bottom, r.Bottom) << p;
                    for (int y = p.Target.Top; y < p.Target.Bottom; ++y)
                        for (int x = p.Target.Left; x < p.Target.Right; ++x)
                            drawn[static_cast<size_t>((y - r.Top) * w + (x - r.Left))] = 1;
                }
                int holes = 0;
                for (int d : drawn)
                    holes += d == 0;
                EXPECT_EQ(holes, 0);
            }
        }
    }
}

TEST(NinePart, AnEvenHeightStretchesTheRowBesideTheCut)
{
    // 74 x 20: the top corners take rows 0..9, the bottom ones 11..19; the
    // left edge and the centre take row 10.
    const std::vector<TzebPiece> pieces = NinePartPieces(74, 20, Rect(0, 0, 80, 27), false);
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(pieces[2], (TzebPiece{Rect(0, 10, 37, 11), Rect(0, 10, 37, 18), true}));
    EXPECT_EQ(pieces[7], (TzebPiece{Rect(37, 10, 38, 11), Rect(37, 10, 44, 17), true}));
}

TEST(NinePart, NothingForAnEmptyBitmapOrRectangle)
{
    EXPECT_TRUE(NinePartPieces(0, 21, Rect(0, 0, 80, 27), false).empty());
    EXPECT_TRUE(NinePartPieces(74, 0, Rect(0, 0, 80, 27), false).empty());
    EXPECT_TRUE(NinePartPieces(74, 21, Rect(0, 0, 0, 27), false).empty());
    EXPECT_TRUE(NinePartPieces(74, 21, Rect(10, 10, 0, 0), false).empty());
}

TEST(ThreePart, EndsUnscaledAndMaskedTheMiddleStretchedBetween)
{
    struct Case {
        const char* what;
        TRect r;
        std::vector<TzebPiece> want;
    } cases[] = {
        {"wide", Rect(2, 3, 40, 20),
         {{Rect(0, 0, 6, 17), Rect(2, 3, 8, 20), true},
          {Rect(12, 0, 18, 17), Rect(34, 3, 40, 20), true},
          {Rect(6, 0, 12, 17), Rect(8, 3, 34, 20), false}}},
        // Frames of 6 keep their own height in a lower rectangle.
        {"low", Rect(0, 0, 20, 5),
         {{Rect(0, 0, 6, 17), Rect(0, 0, 6, 17), true},
          {Rect(12, 0, 18, 17), Rect(14, 0, 20, 17), true},
          {Rect(6, 0, 12, 17), Rect(6, 0, 14, 5), false}}},
        // Exactly two frames wide: the ends touch, no middle.
        {"two frames", Rect(0, 0, 12, 17),
         {{Rect(0, 0, 6, 17), Rect(0, 0, 6, 17), true}, {Rect(12, 0, 18, 17), Rect(6, 0, 12, 17), true}}},
        // Narrower: the ends overlap, no middle.
        {"narrower", Rect(0, 0, 8, 17),
         {{Rect(0, 0, 6, 17), Rect(0, 0, 6, 17), true}, {Rect(12, 0, 18, 17), Rect(2, 0, 8, 17), true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ThreePartPieces(18, 17, c.r), c.want);
    }
    // A strip of 20 has frames of 6, the last ends at 18.
    EXPECT_EQ(ThreePartPieces(20, 17, Rect(0, 0, 30, 17))[1].Source, Rect(12, 0, 18, 17));
    EXPECT_TRUE(ThreePartPieces(2, 17, Rect(0, 0, 30, 17)).empty());
    EXPECT_TRUE(ThreePartPieces(18, 0, Rect(0, 0, 30, 17)).empty());
}

TEST(Tiles, CoverTheRectanglePlusOnePictureFromTheOrigin)
{
    struct Case {
        int w, h;
        TRect r;
        int columns, rows;
    } cases[] = {
        {8, 8, Rect(0, 0, 100, 60), 14, 9},  // 108 and 68 covered
        {8, 8, Rect(0, 0, 96, 64), 13, 9},   // 104 and 72: exactly
        {8, 8, Rect(50, 50, 54, 54), 2, 2},  // the rectangle's size counts, not where it lies
        {1, 1, Rect(0, 0, 3, 2), 4, 3},
        {8, 8, Rect(0, 0, 0, 0), 1, 1},
        {0, 8, Rect(0, 0, 100, 60), 0, 0},   // an empty picture: nothing, and no end-less loop
        {8, 0, Rect(0, 0, 100, 60), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " over " << c.r);
        const TzebTiles t = TileCount(c.w, c.h, c.r);
        EXPECT_EQ(t.Columns, c.columns);
        EXPECT_EQ(t.Rows, c.rows);
    }
}

TEST(InRectTest, TheRightAndBottomEdgesAreInside)
{
    const TRect r = Rect(10, 20, 30, 40);
    struct Case {
        int x, y;
        bool in;
    } cases[] = {
        {10, 20, true}, {30, 40, true}, {30, 20, true}, {10, 40, true}, {20, 30, true},
        {9, 20, false}, {31, 20, false}, {10, 19, false}, {10, 41, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InRect(Point(c.x, c.y), r), c.in) << c.x << "," << c.y;
}

TEST(FormActive, TheDecisionTable)
{
    // main, MDI frame, form given, form is main, form active, application
    // active, form is the frame's active MDI child -> active.
    struct Case {
        TzebFormActivity a;
        bool active;
    } cases[] = {
        // No main form: the form's own flag.
        {{false, false, true, false, true, false, false}, true},
        {{false, false, true, false, false, true, false}, false},
        {{false, false, false, false, false, true, false}, false},
        // The MDI frame that is this form, even with the application inactive.
        {{true, true, true, true, false, false, false}, true},
        // The application inactive.
        {{true, false, true, false, true, false, false}, false},
        {{true, false, true, true, true, false, false}, false},
        // No form, or the main form.
        {{true, false, false, false, false, true, false}, true},
        {{true, false, true, true, false, true, false}, true},
        // Under an MDI frame: the active child or the form's flag.
        {{true, true, true, false, false, true, false}, false},
        {{true, true, true, false, false, true, true}, true},
        {{true, true, true, false, true, true, false}, true},
        // Otherwise the form's flag.
        {{true, false, true, false, false, true, true}, false},
        {{true, false, true, false, true, true, false}, true},
    };
    int i = 0;
    for (const Case& c : cases)
        EXPECT_EQ(IsFormActive(c.a), c.active) << "case " << i++;
}

} // namespace
