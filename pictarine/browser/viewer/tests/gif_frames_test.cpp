// Animation playback apart from threads and windows: the frame delays, the
// frame loop, and the composition of frames against ImageMagick's
// "convert -coalesce" of GIF files it wrote.
#include "viewer/gif_frames.h"
#include "viewer/gif_picture_frames.h"

#include "gif/gif_picture.h"

#include "viewer_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using viewer_test::OracleFile;
using viewer_test::AlphaOf;
using viewer_test::Pnm;
using viewer_test::ReadPnm;
using viewer_test::RgbOf;

// Checks playback in three layers: the delay of one frame, the order of shows and waits in the
// frame loop, and the pixels the composer leaves after each frame. The loop and the first composer
// tests run on listed descriptions whose frames are solid rectangles, so each expected value can
// be worked out by hand. The later ones compose frames decoded by ImageMagick, and then the same
// files read by the picture class, and compare every result with ImageMagick's coalesced frame.
// Composer tests call Start once and then Compose in frame order, since each frame builds on the
// state left by the one before.
TGifFrameInfo Controlled(uint16_t Delay, uint8_t Disposal = 1, bool Transparent = false, TRect Bounds = TRect{})
{
    TGifFrameInfo f;
    f.HasControl = true;
    f.Delay = Delay;
    f.Disposal = Disposal;
    f.Transparent = Transparent;
    f.Bounds = Bounds;
    return f;
}

TEST(GifFrameDelay, HundredthsCountElevenMilliseconds)
{
    // The rows sit on both sides of each limit. 2 takes the fixed 33 and 3 gives 3 * 11 = 33, so
    // the two rules meet without a jump; 1000 gives 11000 and 1001 is already held there. 65535 is
    // the largest delay the field can carry.
    const struct {
        const char* Name;
        TGifFrameInfo Frame;
        uint32_t Ms;
    } cases[] = {
        {"0", Controlled(0), 33},        {"2", Controlled(2), 33},         {"3", Controlled(3), 33},
        {"10", Controlled(10), 110},     {"1000", Controlled(1000), 11000}, {"1001", Controlled(1001), 11000},
        {"2000", Controlled(2000), 11000}, {"65535", Controlled(65535), 11000},
        {"no control extension", TGifFrameInfo{}, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GifFrameDelayMs(c.Frame), c.Ms);
    }
}

// Frames that are only descriptions; drawing fills each frame's bounds with
// a colour of its own.
class TListedFrames : public TGifFrameSource {
public:
    // Frames and Colors are matched by index. Colors needs an entry only for a frame that is drawn
    // without transparency, so the loop tests, which never draw, leave it empty.
    std::vector<TGifFrameInfo> Frames;
    int32_t Width = 8, Height = 6;
    TColor Background = clBlue;
    // With clNone the composer clears with Background; a test sets another colour to tell the two
    // apart.
    TColor Fill = clNone;
    std::vector<TColor> Colors;

    int32_t FrameCount() const override { return static_cast<int32_t>(Frames.size()); }
    TGifFrameInfo Frame(int32_t Index) const override { return Frames[static_cast<size_t>(Index)]; }
    int32_t ScreenWidth() const override { return Width; }
    int32_t ScreenHeight() const override { return Height; }
    TColor BackgroundColor() const override { return Background; }
    TColor FillColor() const override { return Fill; }
    void DrawFrame(int32_t Index, TBitmap& Target, bool Transparent) override
    {
        // A transparent frame here is wholly transparent: nothing drawn.
        if (!Transparent)
            FillRect24(Target, Frames[static_cast<size_t>(Index)].Bounds, Colors[static_cast<size_t>(Index)]);
    }
};

// Plays until Shows frames were shown; returns the log of shows and waits.
std::string Play(const TGifFrameSource& Source, size_t Shows, size_t MaxWaits = 100)
{
    std::string log;
    // The limit on waits ends a run in which nothing is ever shown, as the count of shows would
    // then never reach its goal.
    size_t shown = 0, waits = 0;
    PlayGifFrames(
        Source, [&] { return shown >= Shows || waits >= MaxWaits; },
        [&](int32_t Index) {
            log += "show " + std::to_string(Index) + ";";
            ++shown;
        },
        [&](uint32_t Ms) {
            log += "wait " + std::to_string(Ms) + ";";
            ++waits;
        });
    return log;
}

TEST(GifFrameLoop, FramesAdvanceAndWrapSkippingEmptyOnes)
{
    TListedFrames frames;
    // The empty frame carries a delay of its own, so a loop that wrongly waited for it would log
    // 50 * 11 = 550.
    TGifFrameInfo empty = Controlled(50);
    empty.Empty = true;
    frames.Frames = {Controlled(10), empty, Controlled(2), TGifFrameInfo{}};
    // Frame 0 waits 10 * 11 = 110, frame 1 leaves no entry, frame 2 takes the minimum of 33 and
    // frame 3 the 110 of a frame without an extension. The loop then wraps to frame 0, and the
    // fifth show sets the stop before its wait.
    EXPECT_EQ(Play(frames, 5), "show 0;wait 110;show 2;wait 33;show 3;wait 110;show 0;wait 110;show 2;");
}

TEST(GifFrameLoop, AllEmptyFramesStillWaitEachCycle)
{
    TListedFrames frames;
    TGifFrameInfo empty;
    empty.Empty = true;
    frames.Frames = {empty, empty, empty};
    // The three empty frames of a cycle wait 0 ms together, so each cycle adds one wait of the
    // full kGifMinCycleMs. The run ends at the third wait.
    EXPECT_EQ(Play(frames, 1, 3), "wait 10;wait 10;wait 10;");
}

TEST(GifFrameLoop, AStopDuringAShowEndsWithoutWaitingAndNoFramesEndAtOnce)
{
    TListedFrames frames;
    frames.Frames = {Controlled(10), Controlled(10)};
    EXPECT_EQ(Play(frames, 1), "show 0;");
    // An empty list must return before the minimum cycle wait applies, otherwise the log would
    // hold waits of 10.
    frames.Frames.clear();
    EXPECT_EQ(Play(frames, 1), "");
}

// Reads a pixel of a 24-bit bitmap, whose bytes lie in the order blue, green, red, and puts red
// into the low byte as TColor has it. X and Y must lie inside the bitmap.
TColor PixelAt(const TBitmap& B, int32_t X, int32_t Y)
{
    const auto* p = static_cast<const uint8_t*>(B.ScanLine(Y)) + X * 3;
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

TEST(GifComposer, ATransparentFirstFrameShowsTheBackgroundNotTheLastPicture)
{
    TListedFrames frames;
    // A transparent listed frame draws nothing, so the picture after Compose is just what Start
    // prepared.
    frames.Frames = {Controlled(10, 1, true, Rect(0, 0, 8, 6))};
    frames.Colors = {clLime};
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    // Red occurs nowhere in the frames or the background, so a red pixel could only be left from
    // the old picture.
    image.SetFillColor(clRed);
    image.SetSize(8, 6); // the picture shown before, the screen's size
    TGifComposer composer;
    composer.Start(frames, image);
    composer.Compose(frames, 0, image);
    ASSERT_EQ(image.Width(), 8);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_EQ(PixelAt(image, x, y), clBlue) << x << "," << y;
}

TEST(GifComposer, AFrameWithoutControlExtensionKeepsTheSettingsBefore)
{
    // Frame 1 has no extension: it keeps frame 0's restore-to-background
    // and frame 0's rectangle for restoring.
    TListedFrames frames;
    // Frame 2 is transparent and has an empty rectangle. It adds no pixels of its own, so
    // composing it shows only what disposing of frame 1 did.
    frames.Frames = {Controlled(10, 2, false, Rect(0, 0, 4, 3)), TGifFrameInfo{}, Controlled(10, 1, true, TRect{})};
    frames.Frames[1].Bounds = Rect(4, 3, 8, 6);
    frames.Colors = {clLime, clYellow, clBlack};
    // White differs from the blue background, which shows that restoring clears with the fill
    // colour.
    frames.Fill = clWhite;
    TBitmap image;
    TGifComposer composer;
    composer.Start(frames, image);
    composer.Compose(frames, 0, image);
    EXPECT_EQ(PixelAt(image, 0, 0), clLime);
    composer.Compose(frames, 1, image);
    EXPECT_EQ(PixelAt(image, 0, 0), clWhite); // restored after frame 0
    EXPECT_EQ(PixelAt(image, 5, 4), clYellow);
    // Frame 1's restore cleared the kept rectangle, not its own.
    composer.Compose(frames, 2, image);
    EXPECT_EQ(PixelAt(image, 5, 4), clYellow);
    EXPECT_EQ(PixelAt(image, 0, 0), clWhite);
}

TEST(GifComposer, AnUnknownDisposalDrawsNothing)
{
    TListedFrames frames;
    // 7 lies outside the known methods 0 to 3. Frame 1 would turn the corner red if it were drawn,
    // so lime there means that it was left out.
    frames.Frames = {Controlled(10, 1, false, Rect(0, 0, 8, 6)), Controlled(10, 7, false, Rect(0, 0, 4, 3))};
    frames.Colors = {clLime, clRed};
    TBitmap image;
    TGifComposer composer;
    composer.Start(frames, image);
    composer.Compose(frames, 0, image);
    composer.Compose(frames, 1, image);
    EXPECT_EQ(PixelAt(image, 0, 0), clLime);
}

// ---- against ImageMagick

// A GIF as ImageMagick decodes it: its frames at their own size with the
// settings it reports for each.
class TOracleGif : public TGifFrameSource {
public:
    // The composer gets this colour as the background, and the comparison gets the same one for
    // the pixels ImageMagick leaves transparent. Both have to agree.
    static constexpr TColor kBackground = clFuchsia;

    explicit TOracleGif(const std::string& Name)
    {
        std::ifstream manifest(OracleFile(Name + ".manifest"));
        std::string line;
        // Each line describes one frame: number, disposal, delay, left, top, width, height and
        // transparency. A manifest that cannot be opened yields no lines and so leaves the source
        // without frames.
        while (std::getline(manifest, line)) {
            std::istringstream in(line);
            int index = 0, delay = 0, x = 0, y = 0, w = 0, h = 0;
            std::string disposal, alpha;
            in >> index >> disposal >> delay >> x >> y >> w >> h >> alpha;
            // Controlled marks the frame as having an extension, so the composer takes new
            // settings from every frame here.
            TGifFrameInfo f = Controlled(static_cast<uint16_t>(delay));
            // ImageMagick's None means that the frame stays in place, which is method 1. Any word
            // not listed becomes 0.
            f.Disposal = disposal == "None" ? 1 : disposal == "Background" ? 2 : disposal == "Previous" ? 3 : 0;
            f.Transparent = alpha == "True";
            f.Bounds = Bounds(x, y, w, h);
            Frames.push_back(f);
            // The number from the manifest picks the files: frame 2 of "mixed" reads mixed.f2.pam,
            // the frame at its own size, and mixed.c2.pam, the whole screen once that frame is
            // composed.
            Pixels.push_back(ReadPnm(OracleFile(Name + ".f" + std::to_string(index) + ".pam")));
            Coalesced.push_back(ReadPnm(OracleFile(Name + ".c" + std::to_string(index) + ".pam")));
        }
    }
    std::vector<TGifFrameInfo> Frames;
    std::vector<Pnm> Pixels;
    std::vector<Pnm> Coalesced;

    int32_t FrameCount() const override { return static_cast<int32_t>(Frames.size()); }
    TGifFrameInfo Frame(int32_t Index) const override { return Frames[static_cast<size_t>(Index)]; }
    // A coalesced image always covers the logical screen, so the first one gives its size.
    int32_t ScreenWidth() const override { return Coalesced.empty() ? 0 : Coalesced[0].Width; }
    int32_t ScreenHeight() const override { return Coalesced.empty() ? 0 : Coalesced[0].Height; }
    TColor BackgroundColor() const override { return kBackground; }
    TColor FillColor() const override { return clNone; }
    void DrawFrame(int32_t Index, TBitmap& Target, bool Transparent) override
    {
        const Pnm& frame = Pixels[static_cast<size_t>(Index)];
        const TRect& at = Frames[static_cast<size_t>(Index)].Bounds;
        for (int32_t y = 0; y < frame.Height; ++y) {
            // A frame may reach past the screen. Rows below it end the drawing, and the inner
            // loop's condition cuts off the columns to the right.
            if (at.Top + y >= Target.Height())
                break;
            auto* row = static_cast<uint8_t*>(Target.ScanLine(at.Top + y));
            for (int32_t x = 0; x < frame.Width && at.Left + x < Target.Width(); ++x) {
                if (Transparent && AlphaOf(frame, x, y) == 0)
                    continue;
                const uint32_t rgb = RgbOf(frame, x, y);
                uint8_t* q = row + (at.Left + x) * 3;
                q[0] = ColorBlue(rgb);
                q[1] = ColorGreen(rgb);
                q[2] = ColorRed(rgb);
            }
        }
    }
};

TEST(GifComposer, FramesEqualImageMagicksCoalesce)
{
    // Where ImageMagick leaves the screen transparent, the view shows the
    // fill colour (the background colour, as nothing sets another).
    for (const char* name : {"opaque", "mixed", "firsttransparent"}) {
        SCOPED_TRACE(name);
        TOracleGif gif(name);
        // This also stops the test when the manifest gave no frames; the loops below would
        // otherwise pass without comparing anything.
        ASSERT_GE(gif.FrameCount(), 4);
        TBitmap image;
        TGifComposer composer;
        composer.Start(gif, image);
        // Twice round: the second cycle starts again from frame 0's rules.
        for (int round = 0; round < 2; ++round) {
            for (int32_t i = 0; i < gif.FrameCount(); ++i) {
                SCOPED_TRACE("frame " + std::to_string(i));
                composer.Compose(gif, i, image);
                EXPECT_EQ(viewer_test::FirstDifference(image, gif.Coalesced[static_cast<size_t>(i)],
                                                       ColorToRGB(TOracleGif::kBackground), true),
                          "");
            }
        }
        composer.Finish();
    }
}

// The same files through the GIF picture class: its frames, composed by
// the view, equal ImageMagick's coalesced frames; where ImageMagick leaves
// the screen transparent the view shows the GIF's background colour. A frame
// beyond the logical screen grows the picture's screen, where ImageMagick
// clips it: the screen ImageMagick shows is compared.
TEST(GifComposer, GifPictureFramesEqualImageMagicksCoalesce)
{
    for (const char* name : {"opaque", "mixed", "firsttransparent"}) {
        SCOPED_TRACE(name);
        const TOracleGif oracle(name);
        auto picture = std::make_unique<TGifPicture>();
        picture->LoadFromFile(OracleFile(std::string(name) + ".gif"));
        std::unique_ptr<TGifFrameSource> gif = MakeGifFrameSource(std::move(picture));
        ASSERT_EQ(gif->FrameCount(), oracle.FrameCount());
        int32_t right = oracle.ScreenWidth(), bottom = oracle.ScreenHeight();
        for (int32_t i = 0; i < oracle.FrameCount(); ++i) {
            // The expected screen reaches to the farthest frame edge: on a screen 40 wide, a frame
            // 20 wide at left 30 makes it 50.
            right = std::max(right, oracle.Frame(i).Bounds.Right);
            bottom = std::max(bottom, oracle.Frame(i).Bounds.Bottom);
        }
        EXPECT_EQ(gif->ScreenWidth(), right);
        EXPECT_EQ(gif->ScreenHeight(), bottom);
        for (int32_t i = 0; i < gif->FrameCount(); ++i) {
            // Disposal is not compared here; a difference in it would show only in the composed
            // pixels below.
            const TGifFrameInfo a = gif->Frame(i), b = oracle.Frame(i);
            EXPECT_EQ(a.Bounds, b.Bounds) << i;
            EXPECT_EQ(a.Delay, b.Delay) << i;
            EXPECT_EQ(a.Transparent, b.Transparent) << i;
        }
        TBitmap image;
        TGifComposer composer;
        composer.Start(*gif, image);
        for (int round = 0; round < 2; ++round) {
            for (int32_t i = 0; i < gif->FrameCount(); ++i) {
                SCOPED_TRACE("frame " + std::to_string(i));
                composer.Compose(*gif, i, image);
                TBitmap shown;
                shown.SetPixelFormat(pf24bit);
                shown.SetSize(oracle.ScreenWidth(), oracle.ScreenHeight());
                // Copies the top left part of the composed picture, as large as ImageMagick's
                // screen. It goes row by row because the wider picture can have longer rows, with
                // 3 bytes to a pixel.
                for (int32_t y = 0; y < shown.Height(); ++y)
                    std::memcpy(shown.ScanLine(y), image.ScanLine(y), size_t(shown.Width()) * 3);
                // Pixels that ImageMagick leaves transparent are compared with the file's own
                // background colour here, not with the oracle's fuchsia.
                EXPECT_EQ(viewer_test::FirstDifference(shown, oracle.Coalesced[static_cast<size_t>(i)],
                                                       ColorToRGB(gif->BackgroundColor()), true),
                          "");
            }
        }
        composer.Finish();
    }
}

} // namespace
