// TMakeThumbnailThread: the thumbnail browser's worker. It lists the folder,
// merges the listing with the browser's records into a new list of its own
// and hands that over (WM_USER+1, wParam 0), then makes the missing
// thumbnails into it, the cells on screen first, probing each file that
// loaded for EXIF data on the user-interface thread (WM_USER+1, wParam 1,
// after each). The thumbnails are made on helper threads (TThumbMakers),
// handed the records in this thread's order.
#pragma once

#include "thumbnails/make_order.h"
#include "thumbnails/thumb_record.h"

#include "imageio/image_loaders.h"

#include "forms/threads_win.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TExif;

// Posted to the browser: wParam kThumbsListed after the listing, with the
// total size in lParam (as far as it fits: the whole 64 bits come with the
// list), and wParam kThumbsProgress after each thumbnail, with the percent.
constexpr UINT WM_THUMBNAIL = WM_USER + 1;
constexpr WPARAM kThumbsListed = 0;
constexpr WPARAM kThumbsProgress = 1;

// The records shown by a browser. The worker that made the list writes the
// thumbnail fields of its records (Bitmap, Width, Height, BitsPerPixel,
// ThumbMade, Present, HasExif) under Lock, and the browser reads them under
// Lock; names, sizes and times never change once the list is handed over;
// Selected and Copies are the browser's alone.
struct TThumbList {
    std::mutex Lock;
    std::vector<ThumbRecord> Records;
};

// Makes the thumbnail of a file, as LoadThumbnailImage does.
using TThumbLoader = std::function<bool(const std::string& FileName, TBitmap& Thumb, int32_t BoxWidth,
                                        int32_t BoxHeight, int32_t& Width, int32_t& Height, uint8_t& BitsPerPixel,
                                        const TResampleProgressEvent& OnResampleProgress,
                                        const TReaderProgressEvent& OnReaderProgress)>;

// What the worker hands over with the listing.
struct TThumbListing {
    std::shared_ptr<TThumbList> List;
    std::vector<int32_t> SourceIndex; // per record, its index in the list the worker started from, or -1
    int64_t Total = 0;
};

class TMakeThumbnailThread : public TThread {
public:
    // Suspended. Records is the browser's list as it stands (read once, for
    // the merge, on the user-interface thread; null when it has no records,
    // and then nothing is read there); Folder ends in a backslash, or is empty (nothing listed);
    // Exif is used on the user-interface thread only.
    TMakeThumbnailThread(HWND WindowHandle, std::shared_ptr<TThumbList> Records, std::string Folder, TExif* Exif);
    const char* ClassName() const override { return "TMakeThumbnailThread"; }

    // The screen range, picked up at the next step.
    void SetRange(int32_t FirstVisible, int32_t LastVisible);
    // The listing once made, taken once (by the browser on wParam 0, or by
    // its end handler when that comes first); false before and after.
    bool TakeListing(TThumbListing& Listing);
    const std::string& Folder() const { return FFolder; }
    // Thumbnails this thread tried to make (loader calls).
    int32_t Attempts() const { return FAttempts; }
    // The job ran to its end: every record was passed.
    bool Completed() const { return FCompleted; }

    // Replaces LoadThumbnailImage (tests: a slow or counting loader). The
    // loader is called from several threads at once.
    void SetLoader(TThumbLoader Loader) { FLoader = std::move(Loader); }
    // The threads the thumbnails are made on (ThumbMakerCount() unless set;
    // tests compare one with several).
    void SetMakers(int Makers) { FMakers = Makers; }

protected:
    void Execute() override;

private:
    std::vector<TListedFile> ListFolder();
    // On a helper thread: makes record Index and reports the progress.
    void MakeOne(TThumbList& List, int32_t Index, int32_t Count);
    bool ProbeExif(const std::string& Path);

    HWND FWindow;                        // not owned: the browser, which outlives this thread
    std::shared_ptr<TThumbList> FOld;    // the browser's list at the start
    std::string FFolder;
    TExif* FExif;                        // not owned: the browser's
    TThumbLoader FLoader;
    int FMakers;
    std::mutex FProgressLock;
    int32_t FDone = 0;                   // attempts ended, under FProgressLock
    std::atomic<int32_t> FFirstVisible{0};
    std::atomic<int32_t> FLastVisible{-1};
    std::atomic<int32_t> FAttempts{0};
    std::atomic<bool> FCompleted{false};
    std::mutex FHandOverLock;
    TThumbListing FHandOver;             // until taken
};
