// What the image view does with the module, under Wine: workers copy a loaded
// animation by Assign, read its frames' facts, and have the frames drawn on
// a bitmap's canvas through TThread::Synchronize, also while the
// user-interface thread runs a modal loop, two workers with different
// pictures at once.
#include "gif/gif_extensions.h"
#include "gif/gif_picture.h"

#include "gif_file_builder.h"
#include "picture_from_bytes.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/form_win.h"
#include "forms/threads_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using gif_test::GifBytes;
using gif_test::LoadPicture;

namespace {

using Screen = std::vector<uint32_t>;
// The three bytes differ, so a swapped channel would show. Both animations open with an opaque
// frame that covers the whole screen, so this colour is left only where drawing missed a pixel.
constexpr uint32_t kFill = 0x123456;

// The expected colour of palette index i as 0xRRGGBB: index 1 gives 0x01FE03, index 2 gives
// 0x02FD06.
uint32_t Entry(int i)
{
    return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(3 * i);
}

// X and Y place the frame on the screen. Px holds W * H palette indices row by row, and Overlaid
// reads it without checking its length.
struct FrameShape {
    uint16_t X, Y, W, H;
    uint8_t Disposal;
    uint16_t Delay;
    bool Transparent; // index 2
    std::vector<uint8_t> Px;
};

struct Animation {
    uint16_t W, H;
    std::vector<FrameShape> Frames;
    std::vector<uint8_t> Bytes() const
    {
        GifBytes g;
        g.Header(W, H, 2, "GIF89a", 1).Loop("NETSCAPE2.0", 0);
        // Disposal sits from bit 2 up and the transparency flag in bit 0, so disposal 2 with
        // transparency packs to 9. Index 2 is passed for opaque frames too, where the clear flag
        // makes it an ordinary colour.
        for (const FrameShape& f : Frames)
            g.Gce(uint8_t(f.Disposal << 2 | (f.Transparent ? 1 : 0)), f.Delay, 2).Frame(f.X, f.Y, f.W, f.H, f.Px);
        return g.Trailer().B;
    }
    // The frames drawn one over the other with their transparency.
    std::vector<Screen> Overlaid() const
    {
        // The screen is carried from frame to frame and never restored, because the worker also
        // draws each frame onto one Target without clearing it. Disposal therefore has no effect
        // on the expected pixels.
        Screen s(size_t(W) * H, kFill);
        std::vector<Screen> out;
        for (const FrameShape& f : Frames) {
            for (int y = 0; y < f.H; ++y)
                for (int x = 0; x < f.W; ++x) {
                    const uint8_t v = f.Px[size_t(y * f.W + x)];
                    if (!(f.Transparent && v == 2))
                        s[size_t((f.Y + y) * W + f.X + x)] = Entry(v);
                }
            out.push_back(s);
        }
        return out;
    }
};

// The later frames leave parts of the screen uncovered, and the third touches the right and bottom
// edges (4 + 2 = 6, 0 + 4 = 4). Overlaid does no clipping, so a new frame must stay inside the
// screen.
const Animation kA{6, 4,
                   {{0, 0, 6, 4, 1, 5, false, std::vector<uint8_t>(24, 0)},
                    {1, 1, 3, 2, 2, 7, true, {1, 2, 3, 3, 2, 1}},
                    {4, 0, 2, 4, 3, 0, true, {2, 3, 1, 2, 3, 1, 2, 2}}}};
// Its size and frame count differ from kA's, so results mixed up between two workers cannot match.
// The last frame changes one pixel only, the middle of row 2, as its other two are transparent.
const Animation kB{3, 5,
                   {{0, 0, 3, 5, 0, 2, false, {3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1}},
                    {0, 2, 3, 1, 1, 9, true, {2, 0, 2}}}};

// Needs a 24-bit bitmap: each pixel is three bytes, blue first, and is turned into the 0xRRGGBB
// form that Entry and kFill use.
Screen Pixels(TBitmap& B)
{
    // GDI may batch drawing calls per thread, so they must be flushed on the thread that drew
    // before the rows are read straight from memory.
    GdiFlush();
    Screen out;
    for (int y = 0; y < B.Height(); ++y) {
        const auto* row = static_cast<const uint8_t*>(B.ScanLine(y));
        for (int x = 0; x < B.Width(); ++x)
            out.push_back(uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3]);
    }
    return out;
}

struct FrameFacts {
    bool Empty;
    uint16_t Delay;
    uint8_t Disposal;
    bool Transparent;
    TRect Bounds;
};

// The image view's loader: loads, copies into its own picture, reads what
// playback needs and has each frame drawn on the user-interface thread.
class ViewWorker : public TThread {
public:
    // The thread is created suspended, so a test can still set AtEnd or its form's handlers before
    // Resume. The animation is copied into the worker.
    ViewWorker(const Animation& A) : TThread(true, "view worker"), FAnimation(A)
    {
        Target.SetPixelFormat(pf24bit);
        // A TColor keeps red in its lowest byte, so red and blue change places: 0x123456 becomes
        // 0x563412.
        Target.SetFillColor(TColor((kFill & 0xFF) << 16 | (kFill & 0xFF00) | kFill >> 16));
        Target.SetSize(A.W, A.H);
        Target.Canvas(); // made here, used on the user-interface thread only
    }
    TGifPicture AnimGIF;
    TBitmap Target;
    int32_t Width = 0, Height = 0;
    TColor Background = 0, PaintBackground = 0;
    // From here to Error the members are filled while the worker runs and carry no lock, so a test
    // reads them only after WaitFor.
    std::vector<FrameFacts> Facts;
    std::vector<Screen> Shown;
    std::string Error;
    std::function<void()> AtEnd; // through Synchronize, last

protected:
    void Execute() override
    {
        try {
            auto loaded = LoadPicture(FAnimation.Bytes());
            AnimGIF.Assign(loaded.get());
            // The source picture is freed before anything is read, so all that follows depends on
            // AnimGIF holding a complete copy of its own.
            loaded.reset();
            Width = AnimGIF.Width();
            Height = AnimGIF.Height();
            Background = AnimGIF.BackgroundColor();
            PaintBackground = AnimGIF.PaintBackground;
            for (int32_t i = 0; i < AnimGIF.Images()->Count(); ++i) {
                TGifSubImage* f = AnimGIF.Images()->Items(i);
                // A null extension is recorded as delay 0 and disposal 0.
                TGifGraphicControlExtension* g = f->GraphicControlExtension();
                Facts.push_back({f->IsEmpty(), g ? g->Delay() : uint16_t(0), g ? g->Disposal() : uint8_t(0),
                                 f->Transparent(), f->BoundsRect()});
                // Capturing by reference works because Synchronize returns only after the call has
                // run. The worker waits meanwhile, so Shown and Target are not touched by two
                // threads at once.
                Synchronize([&] {
                    f->Draw(*Target.Canvas(), TRect{0, 0, Width, Height}, true, false);
                    Shown.push_back(Pixels(Target));
                });
            }
        } catch (const std::exception& e) {
            Error = e.what();
        }
        // Runs after a caught exception too; otherwise a failed load would leave the modal loop
        // waiting for its second worker for good.
        if (AtEnd)
            Synchronize(AtEnd);
    }

private:
    Animation FAnimation;
};

void ExpectSeen(ViewWorker& W, const Animation& A)
{
    EXPECT_EQ(W.Error, "");
    EXPECT_EQ(W.Width, A.W);
    EXPECT_EQ(W.Height, A.H);
    // Palette entry 1 as a TColor: 0x01FE03 turns into 0x03FE01.
    EXPECT_EQ(W.Background, TColor(Entry(1) >> 16 | (Entry(1) & 0xFF00) | (Entry(1) & 0xFF) << 16));
    EXPECT_EQ(W.PaintBackground, clNone);
    // Stops here on a mismatch, since the loop indexes Facts by the expected frame count.
    ASSERT_EQ(W.Facts.size(), A.Frames.size());
    for (size_t i = 0; i < A.Frames.size(); ++i) {
        const FrameShape& f = A.Frames[i];
        EXPECT_FALSE(W.Facts[i].Empty) << i;
        EXPECT_EQ(W.Facts[i].Delay, f.Delay) << i;
        EXPECT_EQ(W.Facts[i].Disposal, f.Disposal) << i;
        EXPECT_EQ(W.Facts[i].Transparent, f.Transparent) << i;
        // Right and bottom are exclusive: kA's second frame, 3 by 2 at (1, 1), gives {1, 1, 4, 3}.
        EXPECT_EQ(W.Facts[i].Bounds, (TRect{f.X, f.Y, f.X + f.W, f.Y + f.H})) << i;
    }
    EXPECT_EQ(W.Shown, A.Overlaid());
}

TEST(GifViewWorker, CopiesReadsAndHasFramesDrawnOnTheInterfaceThread)
{
    ViewWorker w(kA);
    w.Resume();
    w.WaitFor(); // serves the worker's synchronous calls
    ExpectSeen(w, kA);
    w.AnimGIF.StopDrawPainter();
    w.AnimGIF.Clear();
    EXPECT_TRUE(w.AnimGIF.Empty());
}

TEST(GifViewWorker, TwoWorkersWithDifferentPicturesDuringAModalLoop)
{
    auto* form = new TForm(Application);
    ViewWorker a(kA), b(kB);
    std::atomic<int> finished{0};
    // Both calls come through Synchronize. The first worker to finish only raises the count; the
    // second closes the form.
    auto end = [&] {
        if (++finished == 2)
            form->SetModalResult(mrOk);
    };
    a.AtEnd = end;
    b.AtEnd = end;
    // The workers start only once the form is being shown, so their synchronous calls arrive while
    // ShowModal is running.
    form->OnShow = [&](TObject*) {
        a.Resume();
        b.Resume();
    };
    EXPECT_EQ(form->ShowModal(), mrOk);
    // AtEnd runs before Execute returns, so a worker can still be finishing when the modal loop
    // ends.
    a.WaitFor();
    b.WaitFor();
    ExpectSeen(a, kA);
    ExpectSeen(b, kB);
    delete form;
}

} // namespace
