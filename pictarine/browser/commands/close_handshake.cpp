// The main window's close handshake.
#include "commands/close_handshake.h"

bool TCloseHandshake::CloseQuery()
{
    FCloseRequested = true;
    FClosePosted = false;
    if (FThumbsFinished && FPreviewFinished)
        return true;
    // Both flags are read before either job is stopped: a stop that ends at
    // once reports (and may post the close) before the next one is asked.
    const bool stopThumbs = !FThumbsFinished, stopPreview = !FPreviewFinished;
    if (stopThumbs && FJobs.StopThumbnails)
        FJobs.StopThumbnails();
    if (stopPreview && FJobs.StopPreview)
        FJobs.StopPreview();
    return false;
}

void TCloseHandshake::ThumbnailsFinished()
{
    FThumbsFinished = true;
    CloseIfDone();
}

void TCloseHandshake::PreviewFinished()
{
    FPreviewFinished = true;
    CloseIfDone();
}

void TCloseHandshake::CloseIfDone()
{
    if (!FCloseRequested || FClosePosted || !FThumbsFinished || !FPreviewFinished)
        return;
    FClosePosted = true;
    if (FJobs.PostClose)
        FJobs.PostClose();
}
