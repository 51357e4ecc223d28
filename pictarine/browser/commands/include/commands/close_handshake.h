// The main window's two-step close: a close is accepted at once when the
// thumbnail browser and the preview have both finished their last job;
// otherwise it is refused, the busy ones are told to stop, and when the last
// of them reports, the close is posted again. Posting (instead of closing
// from inside the report) matters because a job told to stop while idle
// reports at once, inside the close query that stopped it.
#pragma once

#include <functional>

struct TCloseJobs {
    std::function<void()> StopThumbnails; // ends in ThumbnailsFinished, at once or later
    std::function<void()> StopPreview;    // ends in PreviewFinished, at once or later
    std::function<void()> PostClose;      // asks for the close again, later
};

class TCloseHandshake {
public:
    explicit TCloseHandshake(TCloseJobs Jobs) : FJobs(std::move(Jobs)) {}

    // The close query: true to close now.
    bool CloseQuery();

    // A job started (a new listing, a new preview load) or reported its end.
    void ThumbnailsStarted() { FThumbsFinished = false; }
    void ThumbnailsFinished();
    void PreviewStarted() { FPreviewFinished = false; }
    void PreviewFinished();

    bool ThumbsFinished() const { return FThumbsFinished; }
    bool PreviewFinishedFlag() const { return FPreviewFinished; }
    bool CloseRequested() const { return FCloseRequested; }

private:
    void CloseIfDone();
    TCloseJobs FJobs;
    bool FThumbsFinished = false;
    bool FPreviewFinished = false;
    bool FCloseRequested = false; // set once, never cleared
    bool FClosePosted = false;    // a posted close is on its way
};
