// The image preview in a real window: loading, the placement of the picture
// probed pixel by pixel through the reflected colour message, and the
// palette answers.
#include "controls/image_preview_static_win.h"

#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Exercises the image preview as a child of a real parent window. A picture is loaded or handed
// over, then the parent is sent the colour message a static control sends before painting, which
// comes back to the preview and makes it draw into the given device context. That context belongs
// to a memory canvas, so the placement can be read pixel by pixel. The canvas starts black and the
// preview's ground is white, which separates untouched pixels from painted ones. The parent serves
// the whole suite and must outlive the preview created for each test.
constexpr UINT kPreviewId = 1301;
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);
// Client area 122 x 82: the picture box inside the 1-pixel edge is 120 x 80.
constexpr int kClientW = 122, kClientH = 82;

std::string DataFile(const char* name)
{
    // CONTROLS_TEST_DATA comes from the build and names the folder with the sample pictures.
    return std::string(CONTROLS_TEST_DATA) + "/" + name;
}

// A 32-bit canvas, black to begin with, that the preview paints into.
class Canvas {
public:
    Canvas()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kClientW;
        // A negative height makes the bitmap top-down, with row 0 at the top.
        info.bmiHeader.biHeight = -kClientH;
        info.bmiHeader.biPlanes = 1;
        // 32 bits per pixel keep colours exact, so probes can compare for equality.
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = ::CreateCompatibleDC(nullptr);
        // The bitmap that was in the context is remembered because a bitmap still selected into a
        // context cannot be deleted; the destructor selects it back first, then frees the context
        // and the bitmap.
        old_ = ::SelectObject(dc_, bitmap_);
        RECT all{0, 0, kClientW, kClientH};
        ::FillRect(dc_, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ~Canvas()
    {
        ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
        ::DeleteObject(bitmap_);
    }
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }

private:
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

class ImagePreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the window is created and destroyed at set times in the suite
        // and not during static initialisation.
        host = new CWnd;
        host->CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "previews",
                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 300, 200, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        delete host;
        host = nullptr;
    }
    void SetUp() override
    {
        // A failed CreateEx is caught here, since the suite's setup does not look at its result.
        ASSERT_NE(host->m_hWnd, nullptr);
        // The style has no border, so the client area equals the rectangle. The checks below
        // matter because all probe coordinates assume 122 x 82.
        ASSERT_TRUE(preview.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + kClientW, 10 + kClientH), host,
                                   kPreviewId));
        CRect client;
        preview.GetClientRect(&client);
        ASSERT_EQ(client.Width(), kClientW);
        ASSERT_EQ(client.Height(), kClientH);
    }
    void TearDown() override
    {
        preview.DestroyWindow();
        // MFC makes temporary CWnd objects for handles it does not know and normally drops them in
        // idle time, which these tests do not reach.
        CWnd::DeleteTempMap();
    }
    // Asks the parent for the preview's colour, as the static does before it
    // paints; the parent hands the question back to the preview.
    LRESULT AskColour(const Canvas& canvas)
    {
        // The word parameter carries the context to paint into and the long parameter the control
        // that asks, by which the parent knows where to send the question back.
        return ::SendMessage(host->m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas.Dc()),
                             reinterpret_cast<LPARAM>(preview.m_hWnd));
    }

    static CWnd* host;
    CImagePreviewStatic preview;
};

CWnd* ImagePreviewTest::host = nullptr;

void WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed assertion leaves only this helper, not the calling test, which then goes on without
    // the file.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST_F(ImagePreviewTest, RefusesWhatItCannotRead)
{
    EXPECT_EQ(preview.LoadPicture(""), 0);
    EXPECT_EQ(preview.LoadPicture(nullptr), 0);
    EXPECT_EQ(preview.LoadPicture(testsupport::ScratchPath("no-such-file.bmp").c_str()), 0);
    EXPECT_EQ(preview.GetWidth(), 0u);
    EXPECT_EQ(preview.GetHeight(), 0u);
}

TEST_F(ImagePreviewTest, AnUnknownExtensionDropsTheShownPicture)
{
    ASSERT_EQ(preview.LoadPicture(DataFile("wide_red.bmp").c_str()), 1);
    const std::string text = testsupport::ScratchPath("notes.xyz");
    WriteFile(text, "not a picture");
    EXPECT_EQ(preview.LoadPicture(text.c_str()), 0);
    EXPECT_EQ(preview.GetWidth(), 0u);
    Canvas canvas;
    AskColour(canvas);
    // (61, 41) is the middle of the client area and would be red if the old picture were still
    // shown.
    EXPECT_EQ(canvas.At(61, 41), kWhite);
}

TEST_F(ImagePreviewTest, AnEmptyPathKeepsTheShownPicture)
{
    ASSERT_EQ(preview.LoadPicture(DataFile("tall_blue.png").c_str()), 1);
    EXPECT_EQ(preview.LoadPicture(""), 0);
    // Unlike a file that cannot be used, an empty path is refused before the present picture is
    // given up, so the width stays 20.
    EXPECT_EQ(preview.GetWidth(), 20u);
}

TEST_F(ImagePreviewTest, AFileThatDoesNotDecodeKeepsNothing)
{
    ASSERT_EQ(preview.LoadPicture(DataFile("wide_red.bmp").c_str()), 1);
    const std::string broken = testsupport::ScratchPath("broken.png");
    // The extension and the first bytes name a known format, so the failure comes in decoding and
    // not in the choice of format.
    WriteFile(broken, "\x89PNG but nothing after it");
    EXPECT_EQ(preview.LoadPicture(broken.c_str()), 0);
    EXPECT_EQ(preview.GetWidth(), 0u);
    EXPECT_EQ(preview.GetPicture(), nullptr);
    // The next colour question redraws: the ground is white, and nothing freed is touched.
    Canvas canvas;
    AskColour(canvas);
    EXPECT_EQ(canvas.At(61, 41), kWhite);
}

TEST_F(ImagePreviewTest, ALargePictureIsFittedAndCentred)
{
    ASSERT_EQ(preview.LoadPicture(DataFile("wide_red.bmp").c_str()), 1);
    // The size reported is that of the picture itself, not of the area it is fitted into.
    EXPECT_EQ(preview.GetWidth(), 200u);
    EXPECT_EQ(preview.GetHeight(), 100u);
    Canvas canvas;
    // The hollow brush keeps the static control from filling its background over the picture just
    // drawn.
    EXPECT_EQ(AskColour(canvas), reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)));
    // 200 x 100 in 120 x 80: 120 x 60, 10 pixels of white above and below.
    const struct {
        // The scale is the smaller of 120 / 200 and 80 / 100, so 0.6. With the edge of 1 added,
        // white covers rows 1 to 10, red rows 11 to 70 and white rows 71 to 80.
        int x, y;
        COLORREF colour;
    } probes[] = {
        {0, 0, kBlack},   {121, 81, kBlack}, {0, 40, kBlack},  // the edge is left alone
        {1, 1, kWhite},   {60, 10, kWhite},  {60, 71, kWhite}, {120, 80, kWhite},
        {1, 11, kRed},    {120, 11, kRed},   {1, 70, kRed},    {120, 70, kRed}, {61, 41, kRed},
    };
    for (const auto& p : probes)
        EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(ImagePreviewTest, ASmallPictureIsDrawnAtItsOwnSizeCentred)
{
    ASSERT_EQ(preview.LoadPicture(DataFile("tall_blue.png").c_str()), 1);
    EXPECT_EQ(preview.GetWidth(), 20u);
    EXPECT_EQ(preview.GetHeight(), 40u);
    Canvas canvas;
    AskColour(canvas);
    // 20 x 40 in 120 x 80 at (50, 20) inside the edge.
    const struct {
        int x, y;
        COLORREF colour;
    } probes[] = {
        {51, 21, kBlue},  {70, 21, kBlue},  {51, 60, kBlue},  {70, 60, kBlue},
        {50, 21, kWhite}, {71, 21, kWhite}, {51, 20, kWhite}, {51, 61, kWhite}, {0, 0, kBlack},
    };
    for (const auto& p : probes)
        EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(ImagePreviewTest, ReadsEnhancedAndWindowsMetafiles)
{
    const std::string emf = testsupport::ScratchPath("green.emf");
    {
        HDC dc = ::CreateEnhMetaFileA(nullptr, emf.c_str(), nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        HBRUSH green = ::CreateSolidBrush(kGreen);
        RECT r{0, 0, 60, 30};
        ::FillRect(dc, &r, green);
        ::DeleteObject(green);
        ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc));
    }
    const std::string wmf = testsupport::ScratchPath("green.wmf");
    {
        HDC dc = ::CreateMetaFileA(wmf.c_str());
        ASSERT_NE(dc, nullptr);
        HBRUSH green = ::CreateSolidBrush(kGreen);
        // Without a pen, Rectangle leaves out one more pixel at the right and bottom, so 61 x 31
        // fills the same 60 x 30 as the enhanced file. Closing and deleting the handle afterwards
        // leaves the file on disk.
        HGDIOBJ old = ::SelectObject(dc, green);
        ::SelectObject(dc, ::GetStockObject(NULL_PEN));
        ::Rectangle(dc, 0, 0, 61, 31);
        ::SelectObject(dc, old);
        ::DeleteObject(green);
        ::DeleteMetaFile(::CloseMetaFile(dc));
    }
    for (const std::string& path : {emf, wmf}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(preview.LoadPicture(path.c_str()), 1);
        // Only a positive size is required, because the pixel size of a metafile can depend on the
        // device it was recorded for.
        EXPECT_GT(preview.GetWidth(), 0u);
        EXPECT_GT(preview.GetHeight(), 0u);
        Canvas canvas;
        AskColour(canvas);
        EXPECT_EQ(canvas.At(61, 41), kGreen);
        // White near the corner shows that the metafile did not fill the whole box.
        EXPECT_EQ(canvas.At(2, 2), kWhite);
    }
}

TEST_F(ImagePreviewTest, SetPictureTakesTheImageAndDraws)
{
    // Allocated with new and not deleted by the test, because SetPicture hands it over to the
    // preview.
    auto* image = new CRasterImage(10, 10, 24, 0);
    ASSERT_TRUE(image->IsValid());
    for (long y = 0; y < 10; ++y)
        for (long x = 0; x < 10; ++x)
            image->SetPixelColor(x, y, kRed);
    preview.SetPicture(image);
    EXPECT_EQ(preview.GetPicture(), image);
    EXPECT_EQ(preview.GetWidth(), 10u);
    Canvas canvas;
    AskColour(canvas);
    // (120 - 10) / 2 is 55 and (80 - 10) / 2 is 35, so with the edge the square covers columns 56
    // to 65 and rows 36 to 45; the white probes lie one pixel outside.
    EXPECT_EQ(canvas.At(56, 36), kRed);
    EXPECT_EQ(canvas.At(65, 45), kRed);
    EXPECT_EQ(canvas.At(55, 36), kWhite);
    EXPECT_EQ(canvas.At(66, 45), kWhite);

    // Null is a valid argument and leaves the preview empty, with a white ground.
    preview.SetPicture(nullptr);
    EXPECT_EQ(preview.GetWidth(), 0u);
    Canvas empty;
    AskColour(empty);
    EXPECT_EQ(empty.At(61, 41), kWhite);
}

TEST_F(ImagePreviewTest, AnswersThePaletteMessages)
{
    EXPECT_EQ(preview.SendMessage(WM_QUERYNEWPALETTE), 0);
    // The word parameter names the window that changed the palette. It is the parent here, so the
    // preview answers a change made by another window.
    EXPECT_EQ(preview.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(host->m_hWnd)), 1);
}

} // namespace
