// The image view's loader thread: the load with its progress reports, and the
// frame loop of an animation.
#include "viewer/make_preview_win.h"

#include "viewer/gif_picture_frames.h"

#include "gif/gif_picture.h"

bool LoadPreviewImage(const TPreviewRequest& Request, TBitmap& Image, std::unique_ptr<TGifFrameSource>& Animation,
                      int32_t& Width, int32_t& Height, const TPreviewProgress& Progress)
{
    Animation.reset();
    auto gif = std::make_unique<TGifPicture>();
    if (!LoadImageFile(Request.FileName, Image, gif.get(), Request.BackColor, Request.MaxWidth, Request.MaxHeight,
                       Width, Height, Request.ActualSize, Progress.Resample, Progress.Target, Progress.Reader))
        return false;
    // A picture of several frames plays; a single frame is a still picture
    // that the loader has put into Image.
    if (gif->Images()->Count() > 1)
        Animation = MakeGifFrameSource(std::move(gif));
    return true;
}

TMakePreviewThread::TMakePreviewThread(HWND Viewer, TPreviewRequest Request, TBitmap& Image, TPreviewLoader Loader)
    : TThread(true, "preview loader"), FViewer(Viewer), FRequest(std::move(Request)), FImage(Image),
      FLoader(std::move(Loader))
{
}

bool TMakePreviewThread::Report(int32_t Percent)
{
    if (!Terminated()) {
        // The view draws the band from Image while this thread waits.
        Synchronize([this, Percent] {
            SendMessageW(FViewer, WM_PREVIEW_PROGRESS, static_cast<WPARAM>(static_cast<INT_PTR>(Percent)), 0);
        });
    }
    if (Terminated())
        FStopped = true;
    return !FStopped;
}

void TMakePreviewThread::WaitMs(uint32_t Ms)
{
    const DWORD start = GetTickCount();
    while (!Terminated() && GetTickCount() - start <= Ms)
        Sleep(1);
}

void TMakePreviewThread::Execute()
{
    if (Terminated())
        return;
    TPreviewProgress progress;
    progress.Resample = [this](const std::string&, int32_t Percent) { return Report(Percent); };
    progress.Target = [this](TObject*, int32_t Percent, const TRect&) { return Report(Percent); };
    progress.Reader = progress.Target;
    int32_t width = 0, height = 0;
    bool ok = false;
    try {
        ok = FLoader(FRequest, FImage, FAnimation, width, height, progress);
    } catch (...) {
        ok = false; // a loader that raises fails like one that answers false
    }
    FImageWidth = width;
    FImageHeight = height;
    FSucceeded = ok;
    FCompleted = !FStopped;
    if (!ok) {
        FAnimation.reset();
        FImage.Assign(nullptr);
        return;
    }
    if (FCompleted && FAnimation && FAnimation->FrameCount() > 1)
        Play();
    FAnimation.reset();
}

void TMakePreviewThread::Play()
{
    // From here Image is composed on the user-interface thread only; this
    // thread counts time.
    Synchronize([this] {
        FComposer.Start(*FAnimation, FImage);
        FPlaying = true;
    });
    try {
        PlayGifFrames(
            *FAnimation, [this] { return Terminated(); },
            [this](int32_t Index) {
                Synchronize([this, Index] { FComposer.Compose(*FAnimation, Index, FImage); });
                PostMessageW(FViewer, WM_PREVIEW_FRAME, 100, 0);
            },
            [this](uint32_t Ms) { WaitMs(Ms); });
    } catch (...) {
        Synchronize([this] { FComposer.Finish(); });
        throw;
    }
    Synchronize([this] { FComposer.Finish(); });
}
