// The thumbnail maker thread: listing, merge, hand-over and the making loop.
#include "thumbnails/make_thumbnail_win.h"

#include "thumbnails/thumb_grid.h"
#include "thumbnails/thumb_makers.h"

#include "exif/exif_win.h"

#include "forms/file_search.h"

TMakeThumbnailThread::TMakeThumbnailThread(HWND WindowHandle, std::shared_ptr<TThumbList> Records,
                                           std::string Folder, TExif* Exif)
    : TThread(true, "thumbnail maker"), FWindow(WindowHandle), FOld(std::move(Records)), FFolder(std::move(Folder)),
      FExif(Exif), FLoader(LoadThumbnailImage), FMakers(ThumbMakerCount())
{
}

void TMakeThumbnailThread::SetRange(int32_t FirstVisible, int32_t LastVisible)
{
    FFirstVisible = FirstVisible;
    FLastVisible = LastVisible;
}

bool TMakeThumbnailThread::TakeListing(TThumbListing& Listing)
{
    std::lock_guard<std::mutex> lock(FHandOverLock);
    if (!FHandOver.List)
        return false;
    Listing = std::move(FHandOver);
    FHandOver = TThumbListing{};
    return true;
}

std::vector<TListedFile> TMakeThumbnailThread::ListFolder()
{
    std::vector<TListedFile> listing;
    // No folder lists nothing: "*.*" alone would search the current one.
    if (FFolder.empty())
        return listing;
    TFileSearch search;
    TSearchRec rec;
    for (bool more = search.First(FFolder + "*.*", rec); more && !Terminated(); more = search.Next(rec))
        listing.push_back(TListedFile{rec.Name, rec.Size, rec.Time, rec.FileTime, rec.Attr});
    return listing;
}

void TMakeThumbnailThread::Execute()
{
    const std::vector<TListedFile> listing = ListFolder();
    if (Terminated())
        return;
    // The browser changes the selection and the copy counts on its own
    // thread without a lock: the copy is taken there.
    std::vector<ThumbRecord> old;
    if (FOld) {
        try {
            Synchronize([this, &old] {
                std::lock_guard<std::mutex> lock(FOld->Lock);
                old = FOld->Records;
            });
        } catch (...) {
            return;
        }
    }
    FOld.reset();
    if (Terminated())
        return;
    TMergedListing merged = MergeListing(old, listing);
    old.clear();
    auto list = std::make_shared<TThumbList>();
    list->Records = std::move(merged.Records);
    const int32_t count = static_cast<int32_t>(list->Records.size());
    {
        std::lock_guard<std::mutex> lock(FHandOverLock);
        FHandOver.List = list;
        FHandOver.SourceIndex = std::move(merged.SourceIndex);
        FHandOver.Total = merged.Total;
    }
    PostMessageW(FWindow, WM_THUMBNAIL, kThumbsListed, static_cast<LPARAM>(merged.Total));

    // The loop visits the records in order on this thread and hands each to
    // a helper; the helpers count the attempts as they end them.
    int32_t visited = merged.Done;
    FDone = merged.Done;
    const HANDLE self = Handle();
    TThumbMakers makers(
        FMakers, [&](int32_t Index) { MakeOne(*list, Index, count); },
        [self] { SetThreadPriority(GetCurrentThread(), GetThreadPriority(self)); });
    TMakeLoopHooks hooks;
    hooks.Range = [this] { return TVisibleRange{FFirstVisible, FLastVisible}; };
    // Only this thread's helpers write ThumbMade of its own list; a record in
    // hand is waited for, so a failed one is tried again as before.
    hooks.NeedsMaking = [&](int32_t Index) {
        makers.WaitFor(Index);
        std::lock_guard<std::mutex> lock(list->Lock);
        return !list->Records[Index].ThumbMade;
    };
    hooks.Make = [&](int32_t Index, int32_t) {
        if (Terminated())
            return false;
        makers.Hand(Index);
        return true;
    };
    hooks.Terminated = [this] { return Terminated(); };
    const bool passed = RunMakeLoop(count, visited, hooks);
    makers.WaitForAll();
    FCompleted = passed && !Terminated();
}

void TMakeThumbnailThread::MakeOne(TThumbList& List, int32_t Index, int32_t Count)
{
    if (Terminated())
        return;
    const std::string path = FFolder + List.Records[Index].FileName;
    const TGridMetrics grid = DefaultGridMetrics();
    auto thumb = std::make_shared<TBitmap>();
    int32_t width = 0, height = 0;
    uint8_t bits = 0;
    // Both callbacks go on exactly while the thread has not been told to end.
    const TResampleProgressEvent onResample = [this](const std::string&, int32_t) { return !Terminated(); };
    const TReaderProgressEvent onReader = [this](TObject*, int32_t, const TRect&) { return !Terminated(); };
    bool ok = false;
    ++FAttempts;
    try {
        ok = FLoader(path, *thumb, grid.BoxWidth(), grid.BoxHeight(), width, height, bits, onResample, onReader);
    } catch (...) {
        ok = false;
    }
    // A load cut short is no thumbnail: leave the record as it was.
    if (Terminated())
        return;
    if (!ok) {
        std::lock_guard<std::mutex> lock(List.Lock);
        ThumbRecord& r = List.Records[Index];
        r.Present = false;
        r.HasExif = false;
    } else {
        {
            std::lock_guard<std::mutex> lock(List.Lock);
            ThumbRecord& r = List.Records[Index];
            r.Bitmap = std::move(thumb);
            r.Width = width;
            r.Height = height;
            r.BitsPerPixel = bits;
            r.ThumbMade = true;
        }
        const bool hasExif = ProbeExif(path);
        if (Terminated())
            return;
        std::lock_guard<std::mutex> lock(List.Lock);
        List.Records[Index].HasExif = hasExif;
    }
    // After failures too, so that the last report reaches 100 even when the
    // last file cannot be read; counted and posted under one lock, so the
    // percentages arrive in order from every helper.
    std::lock_guard<std::mutex> lock(FProgressLock);
    PostMessageW(FWindow, WM_THUMBNAIL, kThumbsProgress, MadePercent(++FDone, Count));
}

bool TMakeThumbnailThread::ProbeExif(const std::string& Path)
{
    if (!FExif || Terminated())
        return false;
    bool result = false;
    try {
        // The reader object belongs to the user-interface thread's apartment.
        Synchronize([this, &Path, &result] { result = FExif->HasExif(Path); });
    } catch (...) {
        result = false;
    }
    return result;
}
