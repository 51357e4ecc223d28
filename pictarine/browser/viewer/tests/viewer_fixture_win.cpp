// The image view's test fixture under Wine and the gated loader.
#include "viewer_fixture_win.h"

#include "testsupport/forms_grab_win.h"
#include "testsupport/forms_wait_win.h"

#include "formats/fit_box.h"

#include <cstdio>
#include <cstring>

namespace viewer_test {

// A manual-reset event that starts signalled: loads run freely until a test calls Close, and once
// opened the gate stays open for the steps that follow instead of letting one through.
TGatedLoader::TGatedLoader() : FGate(CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}

// No load may still be waiting at the gate here. In a fixture this holds because TearDown deletes
// the view before the members are destroyed.
TGatedLoader::~TGatedLoader()
{
    CloseHandle(FGate);
}

// Returns a copy under the lock, since a load on another thread may be adding its entry.
std::vector<std::string> TGatedLoader::Calls()
{
    std::lock_guard<std::mutex> lock(FLock);
    return FCalls;
}

// Hashes the name and takes one channel from each of three parts of the hash, so a test can work
// out the expected colour from the name alone. The cast to an unsigned byte gives the same result
// whether char is signed or not.
TColor TGatedLoader::ColorOf(const std::string& FileName)
{
    uint32_t h = 2166136261u;
    for (char c : FileName)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Channels from 40 to 199: never the view's own colour.
    return static_cast<TColor>((40 + h % 160) | ((40 + (h >> 8) % 160) << 8) | ((40 + (h >> 16) % 160) << 16));
}

// The returned function keeps a pointer to this object, so the object must outlive the loads that
// use it.
TPreviewLoader TGatedLoader::Loader()
{
    return [this](const TPreviewRequest& Request, TBitmap& Image, std::unique_ptr<TGifFrameSource>& Animation,
                  int32_t& Width, int32_t& Height, const TPreviewProgress& Progress) {
        {
            // The call is noted before the first wait at the gate, which lets a test see that a
            // load has started while it is held there.
            std::lock_guard<std::mutex> lock(FLock);
            FCalls.push_back(Request.FileName + " "
                             + (Request.ActualSize ? std::string("actual")
                                                   : std::to_string(Request.MaxWidth) + "x"
                                                       + std::to_string(Request.MaxHeight)));
        }
        Animation.reset();
        Width = kWidth;
        Height = kHeight;
        // Fails before Image is touched, but with Width and Height already set.
        if (Request.FileName.find("fail") != std::string::npos)
            return false;
        // A reader decoding into itself reports before the picture exists.
        if (Request.FileName.find("late") != std::string::npos && !Progress.Reader(nullptr, 10, TRect{}))
            return true;
        int32_t w = kWidth, h = kHeight;
        // The 400 x 300 picture in a 300 x 200 box becomes 266 x 200; the height sets the scale.
        if (!Request.ActualSize)
            FitSizeInBox(kWidth, kHeight, Request.MaxWidth, Request.MaxHeight, w, h);
        // Fill colour before size, so rows not yet written show the view's background if the load
        // is stopped.
        Image.SetSize(0, 0);
        Image.SetPixelFormat(pf24bit);
        Image.SetFillColor(Request.BackColor);
        Image.SetSize(w, h);
        const uint32_t rgb = ColorToRGB(ColorOf(Request.FileName));
        int32_t done = 0;
        // Step 25 reports 25, 50, 75, 100; a step of 30 would report 30, 60, 90 and then 100, as
        // 120 is cut back. Step must be at least 1, or the loop would not reach 100.
        for (int percent = Step;; percent += Step) {
            percent = std::min(percent, 100);
            WaitForSingleObject(FGate, INFINITE);
            // With 200 rows and 25 % this is row 50. The counter done carries over between steps,
            // so each row is written once, and at 100 % the target is exactly h, so rounding loses
            // no row.
            const int32_t to = h * percent / 100;
            for (; done < to; ++done) {
                auto* row = static_cast<uint8_t*>(Image.ScanLine(done));
                for (int32_t x = 0; x < w; ++x) {
                    row[x * 3] = ColorBlue(rgb);
                    row[x * 3 + 1] = ColorGreen(rgb);
                    row[x * 3 + 2] = ColorRed(rgb);
                }
            }
            if (!Progress.Target(nullptr, percent, TRect{}))
                return true; // stopped: the rows so far stay, as the decoders do
            if (percent == 100)
                return true;
        }
    };
}

void ViewerTest::SetUp()
{
    // Exceptions from handlers are collected here and fail the test in TearDown.
    Application->OnException = [this](TObject*, const std::string& Message) { errors.push_back(Message); };
    form = new TForm(Application);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(40, 40, 400, 300);
    form->AfterConstruction();
    viewer = new TViewer(form);
    viewer->SetParent(form);
    // The view fills the client area, which is what lets SetBoxSize set the paint box through the
    // form.
    viewer->SetAlign(TAlign::alClient);
    viewer->OnLoaded = [this](TObject*) { ++loaded; };
    viewer->OnProgress = [this](TObject*, int32_t Percent) {
        // Recorded before the test's hook runs, so the hook can tell the first report by a size of
        // 1.
        percents.push_back(Percent);
        if (onProgress)
            onProgress(Percent);
    };
    SetBoxSize(300, 200);
    // Shown without activation: with no window manager Wine waits two
    // seconds for one whenever an active window is hidden.
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    Application->ProcessMessages();
}

void ViewerTest::TearDown()
{
    // Deleting the form takes the view with it. The messages left over are served while the
    // exception handler is still set; then it is removed, because it captures this fixture.
    delete form;
    Application->ProcessMessages();
    Application->OnException = nullptr;
    EXPECT_EQ(errors, std::vector<std::string>{});
}

bool ViewerTest::WaitUntil(const std::function<bool()>& Done, DWORD TimeoutMs)
{
    return testsupport::WaitServing(Done, TimeoutMs);
}

bool ViewerTest::WaitIdle(DWORD TimeoutMs)
{
    // The answer is taken before the queue is emptied. A load started by one of those last
    // messages does not change it, so tests that care ask Loading again.
    const bool idle = WaitUntil([this] { return !viewer->Loading(); }, TimeoutMs);
    Application->ProcessMessages();
    return idle;
}

void ViewerTest::SetBoxSize(int Width, int Height)
{
    // A failed assertion here leaves just this helper, not the test that called it.
    form->SetClientSize(Width, Height);
    ASSERT_EQ(viewer->PaintBox()->Width(), Width);
    ASSERT_EQ(viewer->PaintBox()->Height(), Height);
}

void ViewerTest::Grab(TBitmap& Shown)
{
    // Reads the window and not the view's bitmap, so tests also see the centring and the
    // background around the picture.
    testsupport::GrabClient(viewer->PaintBox()->Handle(), Shown);
    ASSERT_FALSE(Shown.GetEmpty());
}

uint32_t RgbAt(const TBitmap& Bitmap, int32_t X, int32_t Y)
{
    // A row holds blue, green, red per pixel. Pure red is stored as 0, 0, 255 and gives 0x0000FF,
    // the form ColorToRGB results are compared in. X and Y are not checked.
    const auto* p = static_cast<const uint8_t*>(Bitmap.ScanLine(Y)) + X * 3;
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

namespace {

std::string Mismatch(int32_t X, int32_t Y, uint32_t Got, uint32_t Want)
{
    char text[100];
    std::snprintf(text, sizeof text, "%d,%d: got %06X expected %06X (0xBBGGRR)", X, Y, Got, Want);
    return text;
}

// Goes row by row from the top left and stops at the first difference. Right and Bottom are
// exclusive, and an empty Area compares as equal, so sizes need checks of their own.
template <class PixelOf>
std::string CompareWith(const TBitmap& Shown, const TRect& Area, PixelOf Expected)
{
    for (int32_t y = Area.Top; y < Area.Bottom; ++y)
        for (int32_t x = Area.Left; x < Area.Right; ++x) {
            const uint32_t got = RgbAt(Shown, x, y), want = Expected(x, y);
            if (got != want)
                return Mismatch(x, y, got, want);
        }
    return "";
}

} // namespace

// Moves each point of Shown into Expected's coordinates. With Left 17, x = 17 is column 0 of the
// picture and x = 16 gives -1, so background is expected there. A null Expected means background
// everywhere.
std::string CompareArea(const TBitmap& Shown, const TRect& Area, const TBitmap* Expected, int32_t Left, int32_t Top,
                        uint32_t Background)
{
    return CompareWith(Shown, Area, [&](int32_t x, int32_t y) {
        const int32_t ex = x - Left, ey = y - Top;
        if (!Expected || ex < 0 || ey < 0 || ex >= Expected->Width() || ey >= Expected->Height())
            return Background;
        return RgbAt(*Expected, ex, ey);
    });
}

// The same mapping, but the pixel comes from RgbOf, and there is no null case for a blank area.
std::string CompareArea(const TBitmap& Shown, const TRect& Area, const Pnm& Expected, int32_t Left, int32_t Top,
                        uint32_t Background)
{
    return CompareWith(Shown, Area, [&](int32_t x, int32_t y) {
        const int32_t ex = x - Left, ey = y - Top;
        if (ex < 0 || ey < 0 || ex >= Expected.Width || ey >= Expected.Height)
            return Background;
        return RgbOf(Expected, ex, ey);
    });
}

} // namespace viewer_test
