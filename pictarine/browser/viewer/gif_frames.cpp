// Frame delays, the frame loop and the composition of GIF frames.
#include "viewer/gif_frames.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kNoControlDelayMs = 110;
constexpr uint32_t kShortDelayMs = 33;
constexpr uint32_t kLongDelayMs = 11000;
// Each hundredth counts 11 ms, not 10, as the program always played them.
constexpr uint32_t kMsPerHundredth = 11;

} // namespace

uint32_t GifFrameDelayMs(const TGifFrameInfo& Frame)
{
    if (!Frame.HasControl)
        return kNoControlDelayMs;
    if (Frame.Delay < 3)
        return kShortDelayMs;
    if (Frame.Delay > 1000)
        return kLongDelayMs;
    return Frame.Delay * kMsPerHundredth;
}

void PlayGifFrames(const TGifFrameSource& Source, const std::function<bool()>& Stopped,
                   const std::function<void(int32_t Index)>& Show, const std::function<void(uint32_t Ms)>& Wait)
{
    const int32_t count = Source.FrameCount();
    if (count <= 0)
        return;
    uint32_t waitedThisCycle = 0;
    for (int32_t index = 0; !Stopped();) {
        const TGifFrameInfo frame = Source.Frame(index);
        if (!frame.Empty) {
            Show(index);
            if (Stopped())
                return;
            const uint32_t ms = GifFrameDelayMs(frame);
            Wait(ms);
            waitedThisCycle += ms;
        }
        if (++index < count)
            continue;
        index = 0;
        if (waitedThisCycle < kGifMinCycleMs && !Stopped())
            Wait(kGifMinCycleMs - waitedThisCycle);
        waitedThisCycle = 0;
    }
}

namespace {

// Rect clipped to a bitmap's area.
TRect ClipTo(const TBitmap& Bitmap, const TRect& R)
{
    return Rect(std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, Bitmap.Width()),
                std::min(R.Bottom, Bitmap.Height()));
}

} // namespace

void CopyRect24(TBitmap& Dest, const TBitmap& Source, const TRect& R)
{
    const TRect c = ClipTo(Source, ClipTo(Dest, R));
    if (c.IsEmpty())
        return;
    const size_t bytes = static_cast<size_t>(c.Width()) * 3;
    for (int32_t y = c.Top; y < c.Bottom; ++y) {
        auto* to = static_cast<uint8_t*>(Dest.ScanLine(y)) + static_cast<size_t>(c.Left) * 3;
        const auto* from = static_cast<const uint8_t*>(Source.ScanLine(y)) + static_cast<size_t>(c.Left) * 3;
        std::memcpy(to, from, bytes);
    }
}

void FillRect24(TBitmap& Bitmap, const TRect& R, TColor Color)
{
    const TRect c = ClipTo(Bitmap, R);
    const uint32_t rgb = ColorToRGB(Color);
    const uint8_t bgr[3] = {ColorBlue(rgb), ColorGreen(rgb), ColorRed(rgb)};
    for (int32_t y = c.Top; y < c.Bottom; ++y) {
        auto* row = static_cast<uint8_t*>(Bitmap.ScanLine(y));
        for (int32_t x = c.Left; x < c.Right; ++x)
            std::memcpy(row + static_cast<size_t>(x) * 3, bgr, 3);
    }
}

void FillBitmap24(TBitmap& Bitmap, TColor Color)
{
    FillRect24(Bitmap, Rect(0, 0, Bitmap.Width(), Bitmap.Height()), Color);
}

void TGifComposer::Start(const TGifFrameSource& Source, TBitmap& Image)
{
    const TColor background = Source.BackgroundColor();
    FFill = Source.FillColor() == clNone ? background : Source.FillColor();
    // Emptied first: a resize keeps the old pixels, and the last picture
    // would show through a transparent first frame.
    Image.SetSize(0, 0);
    Image.SetPixelFormat(pf24bit);
    Image.SetFillColor(background);
    Image.SetSize(Source.ScreenWidth(), Source.ScreenHeight());
    FBackground.Assign(&Image);
    FComposite.Assign(&Image);
    FComposite.SetFillColor(FFill);
    FSaved.SetPixelFormat(pf24bit);
    FSaved.SetFillColor(FFill);
    FSaved.SetSize(Image.Width(), Image.Height());
    FDisposal = 0;
    FTransparent = false;
    FBounds = TRect{};
    FPreviousDisposal = 1;
    FFirst = false;
}

void TGifComposer::Compose(TGifFrameSource& Source, int32_t Index, TBitmap& Image)
{
    if (Index == 0) {
        FPreviousDisposal = 1;
        FFirst = true;
    }
    const TGifFrameInfo frame = Source.Frame(Index);
    if (frame.HasControl) {
        FDisposal = frame.Disposal;
        FTransparent = frame.Transparent;
        FBounds = frame.Bounds;
    }
    // Where the frame is drawn; the picture then shows that bitmap.
    TBitmap temp;
    TBitmap* target = nullptr;
    switch (FDisposal) {
    case 0:
    case 1:
    case 2:
        target = &FComposite;
        break;
    case 3:
        if (FPreviousDisposal <= 1) {
            // Shown over the picture as it is; Composite stays as before.
            temp.Assign(&Image);
            target = &temp;
        } else {
            FSaved.Assign(&FComposite);
            target = &FSaved;
        }
        break;
    default:
        break; // an unknown method draws nothing
    }
    if (FFirst) {
        // Each cycle starts from the first state, not from what the last
        // frames of the cycle before left outside the first frame.
        if (FTransparent)
            FComposite.Assign(&FBackground);
        else
            FillBitmap24(FComposite, FFill);
        FFirst = false;
    }
    if (target) {
        Source.DrawFrame(Index, *target, FTransparent);
        Image.Assign(target);
    }
    if (FDisposal == 2) {
        // Restoring the background restores the frame's area only: clearing
        // the whole screen would wipe what earlier frames left elsewhere.
        if (FTransparent)
            CopyRect24(FComposite, FBackground, FBounds);
        else
            FillRect24(FComposite, FBounds, FFill);
    }
    FPreviousDisposal = FDisposal;
}

void TGifComposer::Finish()
{
    FComposite.Assign(nullptr);
    FSaved.Assign(nullptr);
    FBackground.Assign(nullptr);
}
