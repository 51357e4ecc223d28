// TMakePreviewThread: the image view's loader thread. It loads one file into
// the view's Image, fitted to the paint box or at actual size, reports each
// step of the decode to the view as WM_USER+2, and plays an animation on,
// posting WM_USER+3 after each frame, until it is told to end.
#pragma once

#include "viewer/gif_frames.h"

#include "imageio/image_loaders.h"

#include "forms/bitmap.h"
#include "forms/threads_win.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Sent (through the form library's synchronous call, the worker waiting) with
// the signed percent of rows decoded in wParam: negative while the image
// fills from the bottom.
constexpr UINT WM_PREVIEW_PROGRESS = WM_USER + 2;
// Posted with wParam 100 after each frame of an animation was composed.
constexpr UINT WM_PREVIEW_FRAME = WM_USER + 3;

// One load as the view asks for it.
struct TPreviewRequest {
    std::string FileName;
    int32_t MaxWidth = 0; // the paint box when the load started
    int32_t MaxHeight = 0;
    bool ActualSize = false;
    TColor BackColor = clWhite;
};

// The thread's three progress callbacks, handed to the loader.
struct TPreviewProgress {
    TResampleProgressEvent Resample;
    TReaderProgressEvent Target;
    TReaderProgressEvent Reader;
};

// Loads Request into Image and gives the image's own size; Animation receives
// the frames when the file holds more than one. False when the file cannot be
// loaded. Runs on the loader thread.
using TPreviewLoader = std::function<bool(const TPreviewRequest& Request, TBitmap& Image,
                                          std::unique_ptr<TGifFrameSource>& Animation, int32_t& Width,
                                          int32_t& Height, const TPreviewProgress& Progress)>;

// The program's loader: LoadImageFile.
bool LoadPreviewImage(const TPreviewRequest& Request, TBitmap& Image, std::unique_ptr<TGifFrameSource>& Animation,
                      int32_t& Width, int32_t& Height, const TPreviewProgress& Progress);

class TMakePreviewThread : public TThread {
public:
    // Suspended; Image belongs to this thread from Resume until the end
    // handler runs, except while a synchronous call holds it waiting.
    TMakePreviewThread(HWND Viewer, TPreviewRequest Request, TBitmap& Image, TPreviewLoader Loader);
    const char* ClassName() const override { return "TMakePreviewThread"; }

    // ---- the outcome, for the end handler
    const TPreviewRequest& Request() const { return FRequest; }
    // The loader reported success.
    bool Succeeded() const { return FSucceeded; }
    // The loader ran to its end: no callback stopped it.
    bool Completed() const { return FCompleted; }
    int32_t ImageWidth() const { return FImageWidth; }
    int32_t ImageHeight() const { return FImageHeight; }
    // An animation plays: Image belongs to the user-interface thread, which
    // composes the frames into it. Read and written there only.
    bool Playing() const { return FPlaying; }

protected:
    void Execute() override;

private:
    // The three callbacks share this: report, then answer whether to go on.
    bool Report(int32_t Percent);
    // Waits Ms milliseconds in 1 ms polls, ending at once on termination.
    void WaitMs(uint32_t Ms);
    void Play();

    HWND FViewer;                                // not owned: the view, which outlives this thread
    TPreviewRequest FRequest;
    TBitmap& FImage;                             // not owned: the view's
    TPreviewLoader FLoader;
    std::unique_ptr<TGifFrameSource> FAnimation; // owned; the frames, while they play
    TGifComposer FComposer;                      // used on the user-interface thread only
    bool FSucceeded = false;
    bool FCompleted = false;
    bool FStopped = false; // a callback answered false
    int32_t FImageWidth = 0;
    int32_t FImageHeight = 0;
    bool FPlaying = false;
};
