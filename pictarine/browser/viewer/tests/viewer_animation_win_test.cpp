// Animations in the image view under Wine, with frames that a test loader
// describes: frames advance in order by outcome, each posts WM_USER+3, the
// thread stays until another file, a stop or a clear ends it, and the
// full-size image of a playing animation is its screen.
#include "viewer_fixture_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace viewer_test;

// Frames that each cover the whole screen in one colour; a transparent one
// draws nothing. The indices drawn are logged.
class TSolidFrames : public TGifFrameSource {
public:
    // The log is shared by a frame source, which writes it while playing, and the test, which
    // reads it meanwhile, so both sides take Lock. Copy hands out a snapshot because a reference
    // into Drawn could be invalidated by the next push_back.
    struct Log {
        std::mutex Lock;
        std::vector<int32_t> Drawn;
        std::vector<int32_t> Copy()
        {
            std::lock_guard<std::mutex> lock(Lock);
            return Drawn;
        }
    };

    // The number of colours is the number of frames. The log is held by shared_ptr, so the test
    // can still read it after the view has destroyed the source.
    TSolidFrames(std::vector<TColor> Colors, bool Transparent, int32_t Width, int32_t Height,
                 std::shared_ptr<Log> Drawn)
        : FColors(std::move(Colors)), FTransparent(Transparent), FWidth(Width), FHeight(Height),
          FLog(std::move(Drawn))
    {
    }
    int32_t FrameCount() const override { return static_cast<int32_t>(FColors.size()); }
    // The index is ignored because the frames differ in colour alone; each covers the full screen,
    // so no pixel of an earlier opaque frame remains visible.
    TGifFrameInfo Frame(int32_t) const override
    {
        TGifFrameInfo f;
        f.HasControl = true;
        f.Delay = 2;
        f.Disposal = 1;
        f.Transparent = FTransparent;
        f.Bounds = Rect(0, 0, FWidth, FHeight);
        return f;
    }
    int32_t ScreenWidth() const override { return FWidth; }
    int32_t ScreenHeight() const override { return FHeight; }
    // Blue is not among kColors, so a background pixel cannot be taken for a frame's.
    TColor BackgroundColor() const override { return clBlue; }
    TColor FillColor() const override { return clNone; }
    // The index is logged before the fill, so a count of N in the log means the Nth draw has
    // begun, not that it has reached the screen. The inner block releases the lock before the
    // slower fill. With Transparent true the target keeps whatever the player prepared.
    void DrawFrame(int32_t Index, TBitmap& Target, bool Transparent) override
    {
        {
            std::lock_guard<std::mutex> lock(FLog->Lock);
            FLog->Drawn.push_back(Index);
        }
        if (!Transparent)
            FillBitmap24(Target, FColors[static_cast<size_t>(Index)]);
    }

private:
    std::vector<TColor> FColors;
    bool FTransparent;
    int32_t FWidth, FHeight;
    std::shared_ptr<Log> FLog;
};

// A source takes its frames from the front of this list: three frames give red, lime, yellow, a
// single one just red.
const std::vector<TColor> kColors = {clRed, clLime, clYellow};

class ViewerAnimation : public ViewerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the view that the loader and the hook are
        // attached to.
        ViewerTest::SetUp();
        viewer->SetLoader([this](const TPreviewRequest& Request, TBitmap& Image,
                                 std::unique_ptr<TGifFrameSource>& Animation, int32_t& Width, int32_t& Height,
                                 const TPreviewProgress&) {
            ++calls;
            const std::string& name = Request.FileName;
            Width = screenWidth;
            Height = screenHeight;
            // The still picture gets its red from the fill colour, so that colour is set before
            // the size that creates the pixels.
            Image.SetSize(0, 0);
            Image.SetPixelFormat(pf24bit);
            Image.SetFillColor(clRed);
            // Parts of the file name choose the outcome: "still" gives a bitmap and no frame
            // source, "single" one frame, "clear" frames that draw nothing. "anim.gif" matches
            // none of them and gets three opaque frames.
            if (name.find("still") != std::string::npos) {
                Image.SetSize(Width, Height);
                return true;
            }
            const size_t frames = name.find("single") != std::string::npos ? 1 : 3;
            Animation = std::make_unique<TSolidFrames>(
                std::vector<TColor>(kColors.begin(), kColors.begin() + frames),
                name.find("clear") != std::string::npos, Width, Height, drawn);
            return true;
        });
        // The hook counts the frame messages and passes each message on; without that the view
        // would no longer handle its own. It runs on the thread that owns the window, so
        // framesPosted needs no lock.
        viewer->WindowProc = [this](UINT Msg, WPARAM WParam, LPARAM LParam) {
            if (Msg == WM_PREVIEW_FRAME && WParam == 100)
                ++framesPosted;
            return viewer->DefaultWindowProc(Msg, WParam, LParam);
        };
    }
    // Waits for draws that have begun since the fixture was set up. The log is not emptied between
    // loads, so a second animation in one test has to be awaited in another way.
    bool WaitForFrames(size_t Count)
    {
        return WaitUntil([&] { return drawn->Copy().size() >= Count; });
    }

    std::shared_ptr<TSolidFrames::Log> drawn = std::make_shared<TSolidFrames::Log>();
    // Atomic because the loader raises it away from the test's thread.
    std::atomic<int> calls{0};
    int framesPosted = 0;
    // Read when the loader runs, so a test that wants another screen size sets it before LoadFile.
    int32_t screenWidth = 64;
    int32_t screenHeight = 48;
};

// Accepts whichever frame colour is found, since playback goes on between the wait and the look at
// a pixel.
bool IsFrameColor(uint32_t Rgb)
{
    return std::any_of(kColors.begin(), kColors.end(), [&](TColor c) { return ColorToRGB(c) == Rgb; });
}

TEST_F(ViewerAnimation, FramesAdvanceInOrderAndEachPostsANewFrame)
{
    viewer->LoadFile("anim.gif");
    // Three frames and one more, so that the step from the last index back to 0 is covered.
    ASSERT_TRUE(WaitForFrames(4));
    const std::vector<int32_t> order = drawn->Copy();
    // Further frames may have been drawn by now, so just the first four are compared.
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 4), (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_TRUE(viewer->Playing());
    EXPECT_TRUE(viewer->Loading());
    EXPECT_EQ(loaded, 0); // an animation's load never ends by itself
    // Messages are handled later than the draws they follow, so they need their own wait.
    ASSERT_TRUE(WaitUntil([&] { return framesPosted >= 3; }));
    // The screen at its own size, centred in the box.
    EXPECT_EQ(viewer->Image().Width(), 64);
    EXPECT_EQ(viewer->Image().Height(), 48);
    TBitmap shown;
    Grab(shown);
    // A 64 x 48 screen centred in 300 x 200 starts at (118, 76): (150, 100) lies inside it and
    // (10, 10) outside.
    EXPECT_TRUE(IsFrameColor(RgbAt(shown, 150, 100)));
    EXPECT_EQ(RgbAt(shown, 10, 10), ColorToRGB(TViewer::kBackColor));
}

TEST_F(ViewerAnimation, AnotherFileEndsTheAnimationThread)
{
    viewer->LoadFile("anim.gif");
    ASSERT_TRUE(WaitForFrames(2));
    viewer->LoadFile("still.bmp");
    // A playing animation counts as loading, so this wait would time out if its thread went on.
    ASSERT_TRUE(WaitIdle()); // no thread runs: the animation's has ended
    EXPECT_FALSE(viewer->Playing());
    EXPECT_EQ(viewer->CurrentFile(), "still.bmp");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(ViewerAnimation, RefittingAPlayingAnimationDoesNotRestartIt)
{
    viewer->LoadFile("anim.gif");
    ASSERT_TRUE(WaitForFrames(1));
    // Both ways of asking again are tried, Refresh and the same name; a restart through either
    // would raise calls to 2.
    viewer->Refresh();
    viewer->LoadFile("anim.gif");
    ASSERT_TRUE(WaitForFrames(4));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(viewer->Playing());
}

TEST_F(ViewerAnimation, GetImageGivesThePlayingScreenAtItsOwnSize)
{
    screenWidth = 400; // larger than the 300 x 200 box
    screenHeight = 300;
    viewer->LoadFile("anim.gif");
    // In the box the screen is reduced to fit, so a copy of the shown picture would fail the size
    // checks below.
    ASSERT_TRUE(WaitForFrames(1));
    TBitmap full;
    std::string name;
    viewer->GetImage(full, name);
    EXPECT_EQ(name, "anim.gif");
    ASSERT_EQ(full.Width(), 400);
    ASSERT_EQ(full.Height(), 300);
    EXPECT_TRUE(IsFrameColor(RgbAt(full, 399, 299)));
    EXPECT_EQ(calls, 1); // copied, not loaded again
}

TEST_F(ViewerAnimation, ASingleFrameActsAsAStillImage)
{
    viewer->LoadFile("single.gif");
    // The loader hands over a one-frame source and an empty Image, yet the load ends and reports
    // like a still one, and DrawFrame is not called.
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(viewer->Playing());
    EXPECT_TRUE(drawn->Copy().empty());
}

TEST_F(ViewerAnimation, TransparentFramesShowTheBackgroundNotThePicturesBefore)
{
    // The red picture has the animation's size, so any of it left behind would show through frames
    // that draw nothing. The expected blue comes from the source's BackgroundColor.
    viewer->LoadFile("still.bmp"); // red, the screen's size
    ASSERT_TRUE(WaitIdle());
    viewer->LoadFile("clear.gif");
    ASSERT_TRUE(WaitForFrames(2));
    const TBitmap& image = viewer->Image();
    ASSERT_EQ(image.Width(), 64);
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            ASSERT_EQ(RgbAt(image, x, y), ColorToRGB(clBlue)) << x << "," << y;
}

TEST_F(ViewerAnimation, StopAndClearEndAPlayingAnimation)
{
    viewer->LoadFile("anim.gif");
    ASSERT_TRUE(WaitForFrames(1));
    // Stopping reports once, after the thread has ended, and leaves no picture.
    viewer->Stop();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(viewer->Image().GetEmpty());

    viewer->LoadFile("anim.gif");
    // Waits for Playing and not for a frame count, because the log still holds the first
    // animation's draws and WaitForFrames(1) would return at once.
    ASSERT_TRUE(WaitUntil([&] { return viewer->Playing(); }));
    viewer->Clear();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loaded, 1); // a clear during a load reports nothing
    EXPECT_EQ(viewer->CurrentFile(), "");
}

} // namespace
