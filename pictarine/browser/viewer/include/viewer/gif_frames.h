// Playing an animated GIF in the image view, apart from any thread or window:
// how long each frame stays, the loop over the frames, and the composition of
// each frame into the shown picture by its disposal method, its transparency
// and the first-frame rules. The frames come through TGifFrameSource, so the
// logic works on any description of them.
#pragma once

#include "forms/bitmap.h"
#include "forms/colors.h"
#include "forms/types.h"

#include <cstdint>
#include <functional>

// What the player needs to know of one frame.
struct TGifFrameInfo {
    bool Empty = false;         // no pixels to draw: the frame is skipped
    bool HasControl = false;    // carries a graphic control extension
    uint8_t Disposal = 0;       // of the extension: 0 none, 1 leave, 2 restore background, 3 restore previous
    bool Transparent = false;   // of the extension: the transparent index is used
    uint16_t Delay = 0;         // of the extension, in hundredths of a second
    TRect Bounds;               // left, top, left + width, top + height from the image descriptor
};

// How long a frame stays, in milliseconds: 33 below 3 hundredths, 11 per
// hundredth from 3 to 1000, 11000 above, and 110 for a frame without a
// graphic control extension.
uint32_t GifFrameDelayMs(const TGifFrameInfo& Frame);

// A loop over frames that are all empty would never wait: every cycle takes
// at least this long.
constexpr uint32_t kGifMinCycleMs = 10;

// An animation as the player sees it. Frames and sizes are read on the worker
// thread; DrawFrame runs on the user-interface thread only.
class TGifFrameSource {
public:
    virtual ~TGifFrameSource() = default;
    virtual int32_t FrameCount() const = 0;
    virtual TGifFrameInfo Frame(int32_t Index) const = 0;
    // The logical screen.
    virtual int32_t ScreenWidth() const = 0;
    virtual int32_t ScreenHeight() const = 0;
    // The screen's background colour, which the picture starts in.
    virtual TColor BackgroundColor() const = 0;
    // The colour that clears the screen between frames; clNone takes the
    // background colour.
    virtual TColor FillColor() const = 0;
    // Draws frame Index at its place onto Target, a 24-bit bitmap of the
    // screen's size, leaving the pixels of its transparent index alone when
    // Transparent is set.
    virtual void DrawFrame(int32_t Index, TBitmap& Target, bool Transparent) = 0;
};

// Runs the frames of Source from frame 0, wrapping after the last, until
// Stopped answers true: each frame with pixels is shown (Show) and then stays
// for its delay (Wait, which may return early once stopped). Empty frames are
// skipped; a cycle that waited less than kGifMinCycleMs in all waits the
// rest.
void PlayGifFrames(const TGifFrameSource& Source, const std::function<bool()>& Stopped,
                   const std::function<void(int32_t Index)>& Show, const std::function<void(uint32_t Ms)>& Wait);

// Composes the frames of one animation into the shown picture. It keeps three
// bitmaps of the screen's size: Composite (the animation's state), Saved (for
// restore-to-previous) and Background (the first state, for restoring under
// transparent frames). Used on the user-interface thread only.
class TGifComposer {
public:
    // Empties Image and makes it the screen in the background colour, then
    // makes the three bitmaps from it.
    void Start(const TGifFrameSource& Source, TBitmap& Image);
    // Composes frame Index into Image (which Start sized).
    void Compose(TGifFrameSource& Source, int32_t Index, TBitmap& Image);
    // Frees the three bitmaps.
    void Finish();

private:
    TBitmap FComposite;
    TBitmap FSaved;
    TBitmap FBackground;
    TColor FFill = clNone;
    // The frame's settings, kept for frames without a control extension.
    uint8_t FDisposal = 0;
    bool FTransparent = false;
    TRect FBounds;
    uint8_t FPreviousDisposal = 1;
    bool FFirst = false;
};

// Pixel helpers of the composer, for 24-bit bitmaps: a rectangle copied
// between two bitmaps of one size, and a rectangle or a whole bitmap filled
// with a colour. Rectangles are clipped to the bitmaps.
void CopyRect24(TBitmap& Dest, const TBitmap& Source, const TRect& R);
void FillRect24(TBitmap& Bitmap, const TRect& R, TColor Color);
void FillBitmap24(TBitmap& Bitmap, TColor Color);
