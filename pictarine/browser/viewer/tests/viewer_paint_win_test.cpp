// What the image view shows under Wine: panning at actual size against
// ImageMagick's crops, a centred smaller image, resizing at actual size, and
// the bands of a running load.
#include "viewer_fixture_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace viewer_test;

const uint32_t kBack = ColorToRGB(TViewer::kBackColor);

class ViewerPaint : public ViewerTest {
protected:
    // A left-button drag over the paint box in ten moves.
    void Drag(int X0, int Y0, int X1, int Y1)
    {
        HWND box = viewer->PaintBox()->Handle();
        SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X0, Y0));
        for (int i = 1; i <= 10; ++i)
            SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON,
                         MAKELPARAM(X0 + (X1 - X0) * i / 10, Y0 + (Y1 - Y0) * i / 10));
        SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(X1, Y1));
    }
    // The paint box shows ImageMagick's crop of the panned bitmap.
    void ExpectCrop(const std::string& Crop)
    {
        SCOPED_TRACE(Crop);
        const Pnm crop = ReadPnm(OracleFile("pan.crop" + Crop + ".ppm"));
        ASSERT_GT(crop.Width, 0);
        TBitmap shown;
        Grab(shown);
        EXPECT_EQ(CompareArea(shown, Rect(0, 0, shown.Width(), shown.Height()), crop, 0, 0, kBack), "");
    }
};

TEST_F(ViewerPaint, DragsShowTheCropOfTheViewClampedAtTheEdges)
{
    viewer->SetActualSize(false);
    viewer->LoadFile(OracleFile("pan.bmp"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(viewer->PaintBox()->Cursor(), crHandPoint);
    Drag(200, 150, 100, 100);
    ExpectCrop("300x200+100+50");
    for (int i = 0; i < 3; ++i)
        Drag(299, 199, 0, 0);
    ExpectCrop("300x200+600+500");
    Drag(100, 100, 150, 130);
    ExpectCrop("300x200+550+470");
    for (int i = 0; i < 3; ++i)
        Drag(0, 0, 299, 199);
    ExpectCrop("300x200+0+0");
    // A repaint draws the same through the view rectangle.
    Drag(200, 150, 100, 100);
    viewer->PaintBox()->Invalidate();
    ExpectCrop("300x200+100+50");
}

TEST_F(ViewerPaint, ResizingAtActualSizeKeepsTheCornerAtTheEdges)
{
    viewer->SetActualSize(false);
    viewer->LoadFile(OracleFile("pan.bmp"));
    ASSERT_TRUE(WaitIdle());
    for (int i = 0; i < 3; ++i)
        Drag(299, 199, 0, 0);
    ExpectCrop("300x200+600+500");
    // Growing would put the image's right and bottom edges inside the
    // area: the view moves back so that they stay at the edges.
    SetBoxSize(400, 300);
    ExpectCrop("400x300+500+400");
    EXPECT_FALSE(viewer->Loading());
    // Shrinking keeps the top-left corner.
    SetBoxSize(200, 100);
    ExpectCrop("200x100+500+400");
}

TEST_F(ViewerPaint, ASmallerImageIsCentredAndDoesNotMove)
{
    viewer->SetActualSize(false);
    viewer->LoadFile(OracleFile("small.bmp"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(viewer->PaintBox()->Cursor(), crDefault);
    const Pnm small = ReadPnm(OracleFile("small.ppm"));
    TBitmap shown;
    Grab(shown);
    EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), small, 100, 70, kBack), "");
    Drag(150, 100, 10, 10);
    viewer->PaintBox()->Invalidate();
    Grab(shown);
    EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), small, 100, 70, kBack), "");
}

// Files named outside ASCII and the system's code page load and show as
// their plain-named twins.
TEST_F(ViewerPaint, FilesNamedOutsideAsciiLoadAndShow)
{
    viewer->SetActualSize(false);
    const struct {
        const char* name;
        const char* oracle;
    } cases[] = {
        {"caf\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87.bmp", "small.ppm"}, // "café 图片.bmp"
        {"\xC3\x89t\xC3\xA9 2004.jpg", "small.jpg.ppm"},             // "Été 2004.jpg", djpeg's decode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewer->LoadFile(OracleFile(c.name));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(viewer->CurrentFile(), OracleFile(c.name));
        const Pnm expected = ReadPnm(OracleFile(c.oracle));
        TBitmap shown;
        Grab(shown);
        EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), expected, 100, 70, kBack), "");
    }
}

TEST_F(ViewerPaint, BandsAppearAsTheyArriveAndAPaintMeanwhileDrawsThemAgain)
{
    TGatedLoader loader;
    viewer->SetLoader(loader.Loader());
    const uint32_t color = ColorToRGB(TGatedLoader::ColorOf("a.bmp"));
    // 400 x 300 fitted into 300 x 200: 266 x 200 at (17, 0).
    auto expectRows = [&](int32_t Rows) {
        SCOPED_TRACE("rows " + std::to_string(Rows));
        TBitmap shown;
        Grab(shown);
        TBitmap band;
        band.SetPixelFormat(pf24bit);
        band.SetFillColor(static_cast<TColor>(color));
        band.SetSize(266, Rows);
        EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), &band, 17, 0, kBack), "");
    };
    onProgress = [&](int32_t Percent) {
        expectRows(200 * Percent / 100);
        if (Percent == 50)
            loader.Close();
    };
    viewer->LoadFile("a.bmp");
    ASSERT_TRUE(WaitUntil([&] { return percents.size() == 2; }));
    // The worker writes Image now: a paint leaves the bands out...
    viewer->PaintBox()->Repaint();
    expectRows(0);
    // ...and the next report draws them again with its own.
    loader.Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(percents, (std::vector<int32_t>{25, 50, 75, 100}));
    expectRows(200);
}

TEST_F(ViewerPaint, ReportsBeforeThePictureExistsShowNothingOfTheLastOne)
{
    TGatedLoader loader;
    viewer->SetLoader(loader.Loader());
    viewer->LoadFile("a.bmp");
    ASSERT_TRUE(WaitIdle());
    onProgress = [&](int32_t Percent) {
        if (Percent != 10)
            return;
        TBitmap shown;
        Grab(shown);
        EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), nullptr, 0, 0, kBack), "");
    };
    viewer->LoadFile("late.bmp");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(percents.front(), 25); // a.bmp's first report
    EXPECT_NE(std::find(percents.begin(), percents.end(), 10), percents.end());
}

TEST_F(ViewerPaint, AtActualSizeBandsGoWhereTheViewPutsThePicture)
{
    TGatedLoader loader;
    viewer->SetLoader(loader.Loader());
    viewer->SetActualSize(false);
    const uint32_t color = ColorToRGB(TGatedLoader::ColorOf("a.bmp"));
    onProgress = [&](int32_t Percent) {
        SCOPED_TRACE(Percent);
        TBitmap shown;
        Grab(shown);
        TBitmap band;
        band.SetPixelFormat(pf24bit);
        band.SetFillColor(static_cast<TColor>(color));
        band.SetSize(400, 300 * Percent / 100); // larger than the box: from its top-left corner
        EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), &band, 0, 0, kBack), "");
    };
    viewer->LoadFile("a.bmp");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(percents.size(), 4u);
}

} // namespace
