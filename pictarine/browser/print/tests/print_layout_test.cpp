// The print preview's geometry on a 600 DPI printer whose printable area is
// 4800 x 6600 pixels, 150 and 200 pixels in from the sheet's edges.
#include "print/print_layout.h"

#include <gtest/gtest.h>

namespace {

// The numbers agree with each other: 4800 + 2 * 150 = 5100 and 6600 + 2 * 200 = 7000, while 4800
// pixels at 600 DPI are 8 inches, about 203 mm.
TPrinterMetrics Printer600()
{
    TPrinterMetrics m;
    m.DpiX = m.DpiY = 600;
    m.PrintableWidth = 4800;
    m.PrintableHeight = 6600;
    m.PrintableWidthMm = 203;
    m.PrintableHeightMm = 279;
    m.OffsetX = 150;
    m.OffsetY = 200;
    m.SheetWidth = 5100;
    m.SheetHeight = 7000;
    return m;
}

// The same printer turned: every pair is swapped, giving a printable area of 6600 x 4800, offsets
// of 200 and 150 and a sheet of 7000 x 5100.
TPrinterMetrics Landscape600()
{
    TPrinterMetrics m = Printer600();
    std::swap(m.DpiX, m.DpiY);
    std::swap(m.PrintableWidth, m.PrintableHeight);
    std::swap(m.PrintableWidthMm, m.PrintableHeightMm);
    std::swap(m.OffsetX, m.OffsetY);
    std::swap(m.SheetWidth, m.SheetHeight);
    return m;
}

// As the dialog prepares one print: the image, fit, centre.
TPrintLayout Prepared(int32_t W, int32_t H, bool Fit)
{
    // Layout is not called here, so the scale is 0 and the preview rectangles are empty until a
    // test lays the result out.
    TPrintLayout l;
    l.SetImage(Printer600(), W, H);
    l.SetBestFit(Fit);
    l.SetPosition(ppCenter);
    return l;
}

} // namespace

TEST(PrintLayout, ScaleIntoBoxTouchesTheBox)
{
    struct Case {
        int32_t W, H, BoxW, BoxH, NewW, NewH;
    };
    // The larger of W / BoxW and H / BoxH divides both sides. For 10 x 5 into 5 x 5 it is 2,
    // giving 5 and 2.5; for 10 x 3 into 4 x 4 it is 2.5, giving 4 and 1.2.
    const Case cases[] = {
        {100, 50, 4800, 6600, 4800, 2400}, // enlarged to the width
        {50, 100, 4800, 6600, 3300, 6600}, // to the height
        {9600, 4800, 4800, 6600, 4800, 2400},
        {10, 5, 5, 5, 5, 2},     // 2.5 rounds to even
        {10, 7, 5, 5, 5, 4},     // 3.5 rounds to even
        {10, 3, 4, 4, 4, 1},     // 1.2
        {10000, 1, 100, 100, 100, 1}, // 0.01 would vanish: 1, and the box's width
        {1, 10000, 100, 100, 1, 100},
        {1, 1, 100, 50, 50, 50},
        {5100, 7000, 510, 700, 510, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " into " + std::to_string(c.BoxW) + "x" +
                     std::to_string(c.BoxH));
        // Starting at -1 makes an output that was never written fail the comparison.
        int32_t w = -1, h = -1;
        ASSERT_TRUE(ScaleIntoBox(c.W, c.H, c.BoxW, c.BoxH, w, h));
        EXPECT_EQ(w, c.NewW);
        EXPECT_EQ(h, c.NewH);
    }
    // Nothing to scale or nowhere to put it: the sizes stay as they were.
    for (const Case& c : {Case{0, 50, 100, 100, 0, 0}, Case{50, 0, 100, 100, 0, 0}, Case{50, 50, 0, 100, 0, 0},
                          Case{50, 50, 100, 0, 0, 0}, Case{50, 50, -20, 100, 0, 0}}) {
        // 7 and 9 play the sizes a caller has set beforehand; SetImage and SetBestFit rely on
        // their surviving a refusal. The last two numbers of these cases are not used.
        int32_t w = 7, h = 9;
        EXPECT_FALSE(ScaleIntoBox(c.W, c.H, c.BoxW, c.BoxH, w, h));
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 9);
    }
}

TEST(PrintLayout, FitFillsThePrintableWidthCentred)
{
    TPrintLayout fit = Prepared(100, 50, true);
    // 100 / 4800 is larger than 50 / 6600, so the width decides and both sides grow 48 times.
    EXPECT_EQ(fit.ImageWidth(), 4800);
    EXPECT_EQ(fit.ImageHeight(), 2400);
    EXPECT_EQ(fit.ImageX(), 150);
    // Centred down the area: (6600 - 2400) / 2 = 2100, plus the offset of 200.
    EXPECT_EQ(fit.ImageY(), 200 + 2100);
    // The printer's origin is the printable corner, so both offsets drop out: the top is 2100 and
    // the bottom 2100 + 2400 = 4500.
    EXPECT_EQ(fit.PrintImageRect(), (TLayoutRect{0, 2100, 4800, 4500}));

    TPrintLayout own = Prepared(100, 50, false);
    EXPECT_EQ(own.ImageWidth(), 100);
    EXPECT_EQ(own.ImageHeight(), 50);
    // (4800 - 100) / 2 = 2350 across and (6600 - 50) / 2 = 3275 down, each plus its offset.
    EXPECT_EQ(own.ImageX(), 150 + 2350);
    EXPECT_EQ(own.ImageY(), 200 + 3275);

    // Fit and back keep the placement.
    own.SetPosition(ppBottomRight);
    own.SetBestFit(true);
    own.SetBestFit(false);
    // The fitted size in between leaves no trace, since SetBestFit starts from the own size and
    // applies the kept code again.
    EXPECT_EQ(own.ImageX(), 4851);
    EXPECT_EQ(own.ImageY(), 6751);
}

TEST(PrintLayout, NinePlacementsTheRightAndBottomOnePixelPastTheEnd)
{
    // 100 x 50 at its own size: centre 2500, 3475; the right end 150 + 4800
    // - 100 + 1, the bottom 200 + 6600 - 50 + 1.
    struct Case {
        int32_t Code, X, Y;
    };
    const Case cases[] = {
        {ppTop, 2500, 200},          {ppBottom, 2500, 6751},   {ppLeft, 150, 3475},
        {ppRight, 4851, 3475},       {ppCenter, 2500, 3475},   {ppTopLeft, 150, 200},
        {ppTopRight, 4851, 200},     {ppBottomLeft, 150, 6751}, {ppBottomRight, 4851, 6751},
    };
    // One layout runs through all the cases, so each placement must come out the same whatever the
    // previous one was.
    TPrintLayout l = Prepared(100, 50, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        l.SetPosition(c.Code);
        EXPECT_EQ(l.PositionCode(), c.Code);
        EXPECT_EQ(l.ImageX(), c.X);
        EXPECT_EQ(l.ImageY(), c.Y);
    }
    // An unknown code leaves the image where it is.
    l.SetPosition(9);
    l.SetPosition(-1);
    // ppBottomRight was the last case of the table, and both ignored calls must leave its code and
    // place alone.
    EXPECT_EQ(l.PositionCode(), ppBottomRight);
    EXPECT_EQ(l.ImageX(), 4851);
}

TEST(PrintLayout, RadioItemsMapToPlacements)
{
    // Written out a second time on purpose: a changed order in the code's own table fails here
    // instead of moving the dialog's choices unnoticed.
    const int32_t expected[] = {ppCenter, ppTop, ppBottom, ppLeft, ppRight,
                                ppTopLeft, ppTopRight, ppBottomLeft, ppBottomRight};
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(PositionOfRadioItem(i), expected[i]) << i;
    // Just outside the nine items at either end.
    EXPECT_EQ(PositionOfRadioItem(-1), -1);
    EXPECT_EQ(PositionOfRadioItem(9), -1);
}

TEST(PrintLayout, PositionTextsInTheThreeUnits)
{
    struct Case {
        int32_t Value, Dpi;
        TPrintUnit Unit;
        const char* Text;
    };
    // 150 pixels at 600 DPI are 0.25 inch, or 6.35 mm; 4851 are 8.085 inches, shown as 8.09.
    // Negative values occur when the image is dragged past the sheet's left or top edge.
    const Case cases[] = {
        {600, 600, TPrintUnit::Pixel, "600"},       {600, 600, TPrintUnit::Millimetre, "25.40"},
        {600, 600, TPrintUnit::Inch, "1.00"},       {300, 600, TPrintUnit::Inch, "0.50"},
        {150, 600, TPrintUnit::Millimetre, "6.35"}, {0, 600, TPrintUnit::Millimetre, "0.00"},
        {-600, 600, TPrintUnit::Millimetre, "-25.40"}, {4851, 600, TPrintUnit::Inch, "8.09"},
        {-5, 300, TPrintUnit::Pixel, "-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintPositionText(c.Value, c.Dpi, c.Unit), c.Text) << c.Value << " at " << c.Dpi;
}

TEST(PrintLayout, PreviewCentresTheSheetAndMarksThePrintableArea)
{
    // 560 x 750 less 50 each way is 510 x 700: the sheet at scale 0.1.
    TPrintLayout l = Prepared(100, 50, true);
    l.SetTitleExtent(1000, 100);
    l.Layout(560, 750);
    EXPECT_DOUBLE_EQ(l.Scale(), 0.1);
    EXPECT_EQ(l.PageRect(), (TLayoutRect{25, 25, 535, 725}));
    // The sheet starts at 25 and the offsets shrink to 15 and 20, so the lines begin at 40 and 45;
    // the area of 480 x 660 puts the others at 520 and 705.
    EXPECT_EQ(l.PrintableLeftLine(), 40);
    EXPECT_EQ(l.PrintableRightLine(), 520);
    EXPECT_EQ(l.PrintableTopLine(), 45);
    EXPECT_EQ(l.PrintableBottomLine(), 705);
    // From 150, 2300 in printer pixels: 15 + 25 = 40 and 230 + 25 = 255, with a size of 480 x 240.
    EXPECT_EQ(l.ImageRect(), (TLayoutRect{40, 255, 520, 495}));
    // The title: centred across the printable area, 20 pixels below its top.
    EXPECT_EQ(l.TitleX(), 150 + 1900);
    EXPECT_EQ(l.TitleY(), 20);
    EXPECT_EQ(l.PrintTitleX(), 1900);
    EXPECT_EQ(l.PrintTitleY(), 20);
    // 2050 * 0.1 = 205 from the sheet's edge. The 20 pixels down shrink to 2 and need the
    // previewed offset of 20 added, since they count from the printable area.
    EXPECT_EQ(l.TitlePreviewX(), 25 + 205);
    EXPECT_EQ(l.TitlePreviewY(), 25 + 2 + 20);
    EXPECT_EQ(l.TitlePreviewWidth(), 100);
    EXPECT_EQ(l.TitlePreviewHeight(), 10);

    // An odd leftover truncates: 561 wide puts the sheet at 25 still.
    l.Layout(561, 751);
    EXPECT_EQ(l.PageRect().Left, 25);
}

TEST(PrintLayout, LandscapeMetricsKeepThePlacement)
{
    TPrintLayout l = Prepared(100, 50, false);
    l.SetPosition(ppBottomRight);
    l.SetImage(Landscape600(), 100, 50); // centred at first
    // The turned area centres at (6600 - 100) / 2 = 3250 and (4800 - 50) / 2 = 2375, plus the
    // swapped offsets.
    EXPECT_EQ(l.ImageX(), 200 + 3250);
    EXPECT_EQ(l.ImageY(), 150 + 2375);
    l.SetBestFit(false); // as the dialog does next
    // SetImage centred the image but kept ppBottomRight as the code, and SetBestFit applies it to
    // the new area.
    EXPECT_EQ(l.ImageX(), 200 + 6600 - 100 + 1);
    EXPECT_EQ(l.ImageY(), 150 + 4800 - 50 + 1);
}

TEST(PrintLayout, DraggingMovesAlongTheUnlockedAxes)
{
    struct Case {
        const char* Label;
        bool LockX, LockY;
        int32_t X, Y; // after a drag of (+10, +20) preview pixels
        bool Moved;
    };
    // At scale 0.1 a preview pixel is 10 printer pixels, so the drag adds 100 across and 200 down
    // to the start at 150, 2300.
    const Case cases[] = {
        {"free", false, false, 150 + 100, 2300 + 200, true},
        {"Lock X", true, false, 150, 2300 + 200, true},
        {"Lock Y", false, true, 150 + 100, 2300, true},
        {"both", true, true, 150, 2300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TPrintLayout l = Prepared(100, 50, true);
        l.Layout(560, 750); // image at (40, 255)-(520, 495)
        l.LockX = c.LockX;
        l.LockY = c.LockY;
        // The middle of the previewed image, well inside its edges.
        ASSERT_TRUE(l.MouseDown(280, 375));
        // Two steps of (+5, +10) show that each move counts from the pointer's last place and not
        // from the press.
        EXPECT_EQ(l.MouseMove(285, 385), c.Moved);
        EXPECT_EQ(l.MouseMove(290, 395), c.Moved);
        EXPECT_EQ(l.ImageX(), c.X);
        EXPECT_EQ(l.ImageY(), c.Y);
        EXPECT_EQ(l.ImageRect().Left, c.LockX ? 40 : 50);
        l.MouseUp();
        // Once the button is up a move changes nothing, however far it goes.
        EXPECT_FALSE(l.MouseMove(400, 400));
        EXPECT_EQ(l.ImageX(), c.X);
    }
}

TEST(PrintLayout, ALockedAxisKeepsItsPrinterPixel)
{
    // An offset of 75 is 7.5 preview pixels at scale 0.1: the preview's
    // rectangle sits at 8, which reads back as 80.
    TPrinterMetrics m = Printer600();
    m.OffsetX = m.OffsetY = 75;
    TPrintLayout l;
    l.SetImage(m, 100, 50);
    l.SetBestFit(true);
    // Puts the image at the offsets themselves, 75 and 75, whose preview position cannot be
    // converted back exactly.
    l.SetPosition(ppTopLeft);
    l.Layout(560, 750);
    l.LockX = true;
    ASSERT_TRUE(l.MouseDown(280, 100));
    ASSERT_TRUE(l.MouseMove(300, 110));
    // Still 75 and not 80: the locked axis was never read back from the preview.
    EXPECT_EQ(l.ImageX(), 75);
    EXPECT_EQ(l.ImageY(), 180); // 8 + 10 preview pixels
    l.LockX = false;
    l.LockY = true;
    // The pointer moved 20 pixels across while X was locked. Only the 10 made since unlocking
    // count: 8 + 10 = 18 preview pixels, or 180.
    ASSERT_TRUE(l.MouseMove(310, 130));
    EXPECT_EQ(l.ImageX(), 180);
    EXPECT_EQ(l.ImageY(), 180);
}

TEST(PrintLayout, DragStartsOnlyStrictlyInsideTheImageAndMayLeaveTheSheet)
{
    TPrintLayout l = Prepared(100, 50, true);
    l.Layout(560, 750);
    EXPECT_FALSE(l.MouseDown(40, 300)); // on the left edge
    // The refused press started no drag, so the move has nothing to shift.
    EXPECT_FALSE(l.MouseMove(100, 300));
    EXPECT_FALSE(l.MouseDown(300, 495)); // on the bottom edge
    EXPECT_FALSE(l.MouseDown(10, 10));   // on the grey
    // One pixel in from the corner at 40, 255 is the first point that counts as inside.
    EXPECT_TRUE(l.OverImage(41, 256));
    ASSERT_TRUE(l.MouseDown(41, 256));
    EXPECT_TRUE(l.MouseMove(-59, 256)); // 100 preview pixels left
    // The left edge goes from 40 to -60, and (-60 - 25) / 0.1 = -850. Y did not move and keeps its
    // printer pixel.
    EXPECT_EQ(l.ImageX(), -850);
    EXPECT_EQ(l.ImageY(), 2300);
}

TEST(PrintLayout, AControlTooSmallForTheSheetShowsNoneAndNeverDrags)
{
    // Less the margin of 50 these sides leave 0, -20 and -50, and ScaleIntoBox refuses all three.
    for (int32_t side : {50, 30, 0}) {
        SCOPED_TRACE(side);
        TPrintLayout l = Prepared(100, 50, true);
        l.Layout(side, side);
        EXPECT_EQ(l.Scale(), 0);
        EXPECT_EQ(l.PageRect().Width(), 0);
        EXPECT_EQ(l.ImageRect().Width(), 0);
        EXPECT_FALSE(l.MouseDown(l.ImageRect().Left, l.ImageRect().Top));
        EXPECT_FALSE(l.MouseMove(side, side));
        // The place in printer pixels does not depend on the preview, so it survives a control
        // without a sheet.
        EXPECT_EQ(l.ImageX(), 150);
        // It grows back to a sheet.
        l.Layout(560, 750);
        EXPECT_DOUBLE_EQ(l.Scale(), 0.1);
    }
}

TEST(PrintLayout, AnEmptyImageStaysEmpty)
{
    TPrintLayout l = Prepared(0, 0, true);
    // ScaleIntoBox refuses a 0 x 0 image, so asking for the fit leaves its size at 0.
    EXPECT_EQ(l.ImageWidth(), 0);
    EXPECT_EQ(l.ImageHeight(), 0);
    EXPECT_EQ(l.ImageX(), 150 + 2400);
    l.Layout(560, 750);
    // The empty rectangle lies exactly at this point, 2550 and 3500 scaled plus 25, yet no point
    // is strictly inside it.
    EXPECT_FALSE(l.MouseDown(280, 375));
}
