// The image view's arithmetic: progress bands, the fitted rectangle, the
// actual-size view rectangle with its resize rules, panning and the strips a
// pan uncovers.
#include "imageview/view_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the corners as (Left,Top)-(Right,Bottom) for failure messages: the edges 0, 50, 300, 150
// read (0,50)-(300,150).
std::string Text(const TRect& R)
{
    return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + ")-(" + std::to_string(R.Right) + ","
        + std::to_string(R.Bottom) + ")";
}

// TViewRect has no operator== of its own, so both views are copied into TRects and compared whole.
// A mismatch is recorded without stopping, and the calling loop goes on to its next case.
void ExpectView(const TViewRect& Got, const TViewRect& Expected)
{
    EXPECT_EQ(Rect(Got.Left, Got.Top, Got.Right, Got.Bottom),
              Rect(Expected.Left, Expected.Top, Expected.Right, Expected.Bottom))
        << Text(Rect(Got.Left, Got.Top, Got.Right, Got.Bottom));
}

TEST(ProgressBands, RowsOfEachReport)
{
    // First = max(0, H x (P - 1) div 100 - 1), End = H x P div 100 for P >= 0;
    // First = max(0, H x (P + 99) div 100 - 1), End = H x (P + 101) div 100
    // below 0; worked out by hand.
    const struct {
        // With 7 rows at 50 percent, First is 7 x 49 div 100 - 1 = 2 and End is 7 x 50 div 100 =
        // 3. At -99, End is 7 x 2 div 100 = 0, so the band is empty. 250 and -250 give the bands
        // of 100 and -100, because Percent is clamped before the arithmetic.
        int32_t Height, Percent, First, End;
    } cases[] = {
        {1, 1, 0, 0},     {1, 50, 0, 0},   {1, 100, 0, 1},  {1, -1, 0, 1},   {1, -99, 0, 0},
        {7, 1, 0, 0},     {7, 50, 2, 3},   {7, 100, 5, 7},  {7, -1, 5, 7},   {7, -99, 0, 0},
        {7, -100, 0, 0},  {7, 0, 0, 0},    {400, 1, 0, 4},  {400, 50, 195, 200}, {400, -1, 391, 400},
        {400, -50, 195, 204}, {400, -100, 0, 4}, {1000, 100, 989, 1000},
        // Out of range reports stay inside the image.
        {7, 250, 5, 7},   {7, -250, 0, 0}, {0, 50, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("H=" + std::to_string(c.Height) + " P=" + std::to_string(c.Percent));
        const TBandRows band = ProgressBandRows(c.Height, c.Percent);
        EXPECT_EQ(band.First, c.First);
        EXPECT_EQ(band.End, c.End);
    }
}

TEST(ProgressBands, ReportsAtEveryPercentCoverEveryRow)
{
    // Below 100 rows some reports bring no new row, above 100 some bring more than one; 99, 100
    // and 101 lie around the change.
    for (int32_t height : {1, 7, 99, 100, 101, 480, 4000}) {
        for (int sign : {1, -1}) {
            SCOPED_TRACE(std::to_string(height) + (sign > 0 ? " top-down" : " bottom-up"));
            std::string covered(static_cast<size_t>(height), '.');
            // Percent 0 is left out because its band is empty at every height: End is 0.
            for (int32_t p = 1; p <= 100; ++p) {
                const TBandRows band = ProgressBandRows(height, sign * p);
                // The band limits index the string below, so a failed check has to leave the test
                // at once: a negative row would turn into a huge size_t.
                ASSERT_GE(band.First, 0);
                ASSERT_LE(band.End, height);
                for (int32_t y = band.First; y < band.End; ++y)
                    covered[static_cast<size_t>(y)] = '#';
            }
            // Bottom-up reports end at -100 with the top rows, so the last
            // report shows the band at the top.
            EXPECT_EQ(covered.find('.'), std::string::npos);
        }
    }
}

TEST(FittedRect, FittedSizeCentredAndNeverEnlarged)
{
    const struct {
        int32_t W, H, BoxW, BoxH;
        // For 200 x 600 the height decides: the width is 200 x 200 / 600 = 66, Left is (300 - 66)
        // / 2 = 117 and Right is 117 + 66 = 183.
        TRect Expected;
    } cases[] = {
        {100, 50, 300, 200, Rect(100, 75, 200, 125)},   // smaller: own size, centred
        {600, 400, 300, 200, Rect(0, 0, 300, 200)},     // 50 %
        {600, 200, 300, 200, Rect(0, 50, 300, 150)},    // width decides
        {200, 600, 300, 200, Rect(117, 0, 183, 200)},   // 33 %: 66 x 200
        {1, 1000, 300, 200, Rect(149, 0, 150, 200)},    // 0 wide becomes 1
        {0, 0, 300, 200, TRect{}},
        {600, 400, 0, 200, TRect{}},                    // no area: nothing to fit into
        {600, 400, 300, 0, TRect{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " in " + std::to_string(c.BoxW) + "x"
                     + std::to_string(c.BoxH));
        const TRect r = FittedRect(c.W, c.H, c.BoxW, c.BoxH);
        EXPECT_EQ(r, c.Expected) << Text(r);
    }
}

TEST(ViewLayout, SmallerImagesAreCentredLargerOnesStayInside)
{
    // Right and Bottom of Before have no effect, since LayoutAxis derives each end from the start
    // and the box. The odd case gives (101 - 300) / 2 = -99, truncated toward zero, which leaves
    // 99 columns free on the left and 100 on the right. In "grows at the edge", 600 + 400 passes
    // 900, so Left becomes 900 - 400 = 500.
    const struct {
        const char* Name;
        TViewRect Before;
        int32_t ImageW, ImageH, BoxW, BoxH;
        bool Reset;
        TViewRect After;
    } cases[] = {
        {"smaller, even difference", {}, 100, 50, 300, 200, true, {-100, -75, 200, 125}},
        {"smaller, odd difference", {}, 101, 51, 300, 200, true, {-99, -74, 201, 126}},
        {"same size", {}, 300, 200, 300, 200, true, {0, 0, 300, 200}},
        {"larger, reset", {50, 60, 350, 260}, 900, 700, 300, 200, true, {0, 0, 300, 200}},
        {"larger, kept", {50, 60, 350, 260}, 900, 700, 300, 200, false, {50, 60, 350, 260}},
        {"wide and short", {40, 0, 340, 200}, 900, 100, 300, 200, false, {40, -50, 340, 150}},
        // The box shrinks: the view keeps its top-left corner.
        {"shrinks", {600, 500, 900, 700}, 900, 700, 200, 100, false, {600, 500, 800, 600}},
        // The box grows past the image's right and bottom edges: the edges
        // stay at the box's edges.
        {"grows at the edge", {600, 500, 900, 700}, 900, 700, 400, 300, false, {500, 400, 900, 700}},
        {"grows inside", {100, 100, 400, 300}, 900, 700, 400, 300, false, {100, 100, 500, 400}},
        {"grows past the image", {600, 500, 900, 700}, 900, 700, 1000, 800, false, {-50, -50, 950, 750}},
        {"negative start of a larger image", {-20, -30, 280, 170}, 900, 700, 300, 200, false, {0, 0, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // LayoutView changes the view in place, so it works on a copy of the const case.
        TViewRect v = c.Before;
        LayoutView(v, c.ImageW, c.ImageH, c.BoxW, c.BoxH, c.Reset);
        ExpectView(v, c.After);
    }
}

TEST(ViewLayout, ThePictureSitsAtMinusTheViewStart)
{
    // Centring gives Left = (100 - 300) / 2 = -100 and Top = (50 - 200) / 2 = -75, which Origin
    // negates.
    TViewRect v;
    LayoutView(v, 100, 50, 300, 200, true);
    EXPECT_EQ(v.Origin().X, 100);
    EXPECT_EQ(v.Origin().Y, 75);
}

TEST(Panning, MovesOnlyWhereTheImageIsLargerAndStopsAtTheEdges)
{
    // A view 300 wide on a 900 wide image can start at 600 at most, so from 100 a request of 5000
    // moves it by 500. The size of the view is the same before and after each move.
    const struct {
        const char* Name;
        TViewRect Before;
        int32_t ImageW, ImageH, Dx, Dy;
        TPoint Moved;
        TViewRect After;
    } cases[] = {
        {"inside", {100, 100, 400, 300}, 900, 700, 50, -30, {50, -30}, {150, 70, 450, 270}},
        {"past the left and top", {100, 100, 400, 300}, 900, 700, -500, -500, {-100, -100}, {0, 0, 300, 200}},
        {"past the right and bottom", {100, 100, 400, 300}, 900, 700, 5000, 5000, {500, 400}, {600, 500, 900, 700}},
        {"smaller image does not move", {-100, -75, 200, 125}, 100, 50, 40, 40, {0, 0}, {-100, -75, 200, 125}},
        {"only the larger axis", {0, -50, 300, 150}, 900, 100, 40, 40, {40, 0}, {40, -50, 340, 150}},
        {"at the edge already", {600, 500, 900, 700}, 900, 700, 1, 1, {0, 0}, {600, 500, 900, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TViewRect v = c.Before;
        const TPoint moved = PanView(v, c.ImageW, c.ImageH, c.Dx, c.Dy);
        // The result must be the move made, not the one asked for, because ExposedStrips and
        // ScrollViewBox take their shift from it.
        EXPECT_EQ(moved.X, c.Moved.X);
        EXPECT_EQ(moved.Y, c.Moved.Y);
        ExpectView(v, c.After);
    }
}

TEST(Panning, StripsUncoveredByAMove)
{
    // For (-7, 9) the rows start at 200 - 9 = 191 and the columns end at 7; both keep their full
    // length, so they overlap in the bottom-left corner. A move of 500 is cut to the box's 300 or
    // 200, which keeps the strips inside it.
    const struct {
        TPoint Moved;
        TRect Rows, Columns;
    } cases[] = {
        {{0, 0}, TRect{}, TRect{}},
        {{10, 0}, TRect{}, Rect(290, 0, 300, 200)},
        {{-10, 0}, TRect{}, Rect(0, 0, 10, 200)},
        {{0, 20}, Rect(0, 180, 300, 200), TRect{}},
        {{0, -20}, Rect(0, 0, 300, 20), TRect{}},
        {{-7, 9}, Rect(0, 191, 300, 200), Rect(0, 0, 7, 200)},
        {{500, -500}, Rect(0, 0, 300, 200), Rect(0, 0, 300, 200)}, // more than the box: all of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Moved.X) + "," + std::to_string(c.Moved.Y));
        const TExposedStrips s = ExposedStrips(300, 200, c.Moved);
        // An axis that did not move must give an all-zero rectangle, not just one without area, as
        // the comparison takes in all four edges.
        EXPECT_EQ(s.Rows, c.Rows) << Text(s.Rows);
        EXPECT_EQ(s.Columns, c.Columns) << Text(s.Columns);
    }
}

} // namespace
