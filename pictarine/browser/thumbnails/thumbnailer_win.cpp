// The thumbnail browser's job states (which folder is listed when, the end
// of each job, the hand-over of a listing), its operations on the selection
// and the copy counts, and its messages.
#include "thumbnails/thumbnailer_win.h"

#include "thumbnails/thumb_texts.h"

#include "imageio/image_texts.h"

#include "browser/definition.h"

#include "forms/exceptions.h"
#include "forms/file_search.h"
#include "forms/sysutils.h"

#include <cctype>

namespace {

bool IsBlank(const std::string& Text)
{
    for (char c : Text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

TThumbnail::TThumbnail(TComponent* AOwner)
    : TPanel(AOwner), FList(std::make_shared<TThumbList>()), FLoader(LoadThumbnailImage), FShell(ShellFileOps()),
      FGrid(DefaultGridMetrics())
{
    BevelInner = TPanelBevel::bvLowered;
    BevelOuter = TPanelBevel::bvNone;
    SetColor(kPanelColor);
    FScrollBar = new TScrollBar(this);
    FScrollBar->Kind = TScrollBarKind::sbVertical;
    FScrollBar->SetParent(this);
    FScrollBar->SetWidth(Definition::ThumbScrollBarWidth);
    FScrollBar->SetAlign(TAlign::alRight);
    FScrollBar->Hide();
    FScrollBar->OnScroll = [this](TObject* S, TScrollCode Code, int& Pos) { BarScroll(S, Code, Pos); };
    FPaintBox = new TPaintBox(this);
    FPaintBox->SetParent(this);
    FPaintBox->SetAlign(TAlign::alClient);
    FPaintBox->SetDoubleBuffered(true);
    FPaintBox->SetShowHint(true);
    FPaintBox->OnPaint = [this](TObject* Sender) { BoxPaint(Sender); };
    FPaintBox->OnResize = [this](TObject*) { BoxResized(); };
    FPaintBox->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        BoxMouseDown(S, B, Sh, X, Y);
    };
    FPaintBox->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { BoxMouseMove(S, Sh, X, Y); };
    FPaintBox->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        BoxMouseUp(S, B, Sh, X, Y);
    };
    // Only a double click on a cell opens its file on release.
    FPaintBox->OnDblClick = [this](TObject*) { FOpenOnRelease = FSelection.PressOnCell; };
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(kAutoScrollMs);
    FTimer->OnTimer = [this](TObject* Sender) { AutoScroll(Sender); };
}

TThumbnail::~TThumbnail()
{
    // The worker posts to this window and probes through FExif: it must end
    // first. Its end handler runs during the wait and sees FDestroying.
    FDestroying = true;
    if (FThread) {
        FThread->Terminate();
        WaitServingMessages(FThreadHandle);
    }
    if (FThreadHandle)
        CloseHandle(FThreadHandle);
}

// ---- folder and job

void TThumbnail::SetFolder(const std::string& Folder)
{
    const std::string path = IsBlank(Folder) ? std::string() : Definition::IncludeTrailingBackslash(Folder);
    FPendingFolder = path;
    if (path == FFolder && !FRefreshRequested) {
        Complete();
        return;
    }
    if (FThread) {
        FThread->Terminate(); // its end handler goes on
        return;
    }
    if (path != FFolder) {
        // Another folder: a refresh asked for the old one is void.
        FRefreshRequested = false;
        FList = std::make_shared<TThumbList>();
        FCount = 0;
        FFolder = path;
        FCurrentFile.clear();
        FCurrentIndex = -1;
        FSelection = TThumbSelection{};
        // The hint named a file of the old folder.
        FPaintBox->SetHint("");
        LayOut();
        FPaintBox->Invalidate();
    }
    StartJob();
}

void TThumbnail::Refresh()
{
    FRefreshRequested = true;
    SetFolder(FPendingFolder);
}

void TThumbnail::Stop()
{
    FStopping = true;
    if (!FThread) {
        FStopping = false;
        Complete();
        return;
    }
    FThread->Terminate();
}

void TThumbnail::StartJob()
{
    // The refresh asked for is this job's; one asked while it runs is the next.
    FJobIsRefresh = FRefreshRequested;
    FRefreshRequested = false;
    if (FThreadHandle) {
        CloseHandle(FThreadHandle);
        FThreadHandle = nullptr;
    }
    // A folder without records yet (another folder, or one that listed
    // nothing) has nothing to keep: the worker then need not wait for this
    // thread to copy the records before it lists and makes the thumbnails.
    std::shared_ptr<TThumbList> old = FList->Records.empty() ? nullptr : FList;
    auto* thread = new TMakeThumbnailThread(Handle(), std::move(old), FFolder, &FExif);
    if (!DuplicateHandle(GetCurrentProcess(), thread->Handle(), GetCurrentProcess(), &FThreadHandle, SYNCHRONIZE,
                         FALSE, 0)) {
        FThreadHandle = nullptr;
        delete thread;
        throw EOutOfResources("Cannot start the thumbnail maker");
    }
    thread->SetLoader(FLoader);
    if (FMakers > 0)
        thread->SetMakers(FMakers);
    thread->SetRange(FRange.FirstIndex, FRange.LastIndex);
    thread->FreeOnTerminate = true;
    thread->OnTerminate = [this](TObject* Sender) { JobEnded(*static_cast<TMakeThumbnailThread*>(Sender)); };
    thread->SetPriority(FButtonDown ? TThreadPriority::tpIdle : TThreadPriority::tpNormal);
    FThread = thread;
    thread->Resume();
}

void TThumbnail::JobEnded(TMakeThumbnailThread& Thread)
{
    // The end comes by a synchronous call, which can overtake what the worker
    // posted before it: deliver that first, so the owner sees the last
    // percentage before the end resets it.
    if (!FDestroying && HandleAllocated()) {
        MSG msg;
        while (PeekMessageW(&msg, Handle(), WM_THUMBNAIL, WM_THUMBNAIL, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    // The end can overtake the posted listing message: take the list now.
    if (!FDestroying && TakeListing(Thread))
        Listed();
    // Cut short for a folder asked for and then taken back: the same folder
    // lists again, keeping what was made, rather than stay half made.
    if (!Thread.Completed() && FPendingFolder == FFolder)
        FRefreshRequested = true;
    FThread = nullptr;
    FProgressPercent = 0;
    if (FDestroying)
        return;
    if (!FStopping) {
        SetFolder(FPendingFolder); // a folder or refresh asked for meanwhile, or OnComplete
        return;
    }
    FStopping = false;
    Complete();
}

bool TThumbnail::TakeListing(TMakeThumbnailThread& Thread)
{
    TThumbListing listing;
    if (!Thread.TakeListing(listing))
        return false;
    // The selection and the copy counts as they are now, not as they were
    // when the worker copied the records.
    std::vector<ThumbRecord>& now = Records();
    std::vector<ThumbRecord>& taken = listing.List->Records;
    for (size_t i = 0; i < taken.size() && i < listing.SourceIndex.size(); ++i) {
        const int32_t from = listing.SourceIndex[i];
        if (from < 0 || from >= static_cast<int32_t>(now.size()))
            continue;
        taken[i].Selected = now[from].Selected;
        taken[i].Copies = now[from].Copies;
    }
    FList = std::move(listing.List);
    FListedTotal = listing.Total;
    return true;
}

void TThumbnail::Listed()
{
    std::vector<ThumbRecord>& records = Records();
    FCount = static_cast<int32_t>(records.size());
    // Files before the current one may have gone: find it again by name.
    FCurrentIndex = -1;
    if (!FCurrentFile.empty())
        for (int32_t i = 0; i < FCount && FCurrentIndex < 0; ++i)
            if (SameText(records[i].FileName, FCurrentFile))
                FCurrentIndex = i;
    FYOffset = 0;
    FSelection.Anchor = 0;
    LayOut();
    UpdateThreadRange(false);
    if (OnListed)
        OnListed(this, FCount, FListedTotal, FJobIsRefresh);
    FJobIsRefresh = false;
    FPaintBox->Invalidate();
}

void TThumbnail::Complete()
{
    if (OnComplete)
        OnComplete(this);
}

void TThumbnail::UpdateThreadRange(bool NormalPriority)
{
    if (!FThread)
        return;
    FThread->SetRange(FRange.FirstIndex, FRange.LastIndex);
    if (NormalPriority)
        FThread->SetPriority(TThreadPriority::tpNormal);
}

ThumbRecord TThumbnail::Record(int32_t Index)
{
    std::lock_guard<std::mutex> lock(FList->Lock);
    return Records().at(static_cast<size_t>(Index));
}

// ---- selection and the current file

void TThumbnail::ListChanged()
{
    FPaintBox->Invalidate();
}

void TThumbnail::InvertSelection()
{
    for (ThumbRecord& r : Records())
        r.Selected = !r.Selected;
    ListChanged();
}

void TThumbnail::SelectAll()
{
    SelectAllRecords(Records(), true);
    ListChanged();
}

void TThumbnail::SelectNone()
{
    SelectAllRecords(Records(), false);
    ListChanged();
}

void TThumbnail::First()
{
    if (FCount > 0) {
        SelectAllRecords(Records(), false);
        Records()[0].Selected = true;
        MakeCurrent(0);
        ScrollIntoView(0);
    }
    ListChanged();
}

void TThumbnail::Last()
{
    if (FCount > 0) {
        SelectAllRecords(Records(), false);
        Records()[FCount - 1].Selected = true;
        MakeCurrent(FCount - 1);
        ScrollIntoView(FCount - 1);
    }
    ListChanged();
}

void TThumbnail::Next()
{
    // After the current file was deleted the index is -1: the next is 0.
    if (FCurrentIndex + 1 < FCount) {
        if (FCurrentIndex >= 0)
            Records()[FCurrentIndex].Selected = false;
        const int32_t i = FCurrentIndex + 1;
        Records()[i].Selected = true;
        MakeCurrent(i);
        ScrollIntoView(i);
    }
    ListChanged();
}

void TThumbnail::Previous()
{
    if (FCurrentIndex > 0 && FCurrentIndex - 1 < FCount) {
        Records()[FCurrentIndex].Selected = false;
        const int32_t i = FCurrentIndex - 1;
        Records()[i].Selected = true;
        MakeCurrent(i);
        ScrollIntoView(i);
    }
    ListChanged();
}

bool TThumbnail::IsFirst()
{
    return FCount > 0 && Records()[0].Selected;
}

bool TThumbnail::IsLast()
{
    return FCount > 0 && Records()[FCount - 1].Selected;
}

bool TThumbnail::NoneSelected()
{
    for (const ThumbRecord& r : Records())
        if (r.Selected)
            return false;
    return true;
}

void TThumbnail::SelectByName(const std::string& FileName)
{
    const std::string name = ExtractFileName(FileName);
    for (int32_t i = 0; i < FCount; ++i) {
        if (!SameText(Records()[i].FileName, name))
            continue;
        if (FCurrentIndex >= 0 && FCurrentIndex < FCount)
            Records()[FCurrentIndex].Selected = false;
        Records()[i].Selected = true;
        MakeCurrent(i);
        ScrollIntoView(i);
        break;
    }
    ListChanged();
}

void TThumbnail::SelectedList(std::vector<TSelectedFile>& List)
{
    List.clear();
    for (const ThumbRecord& r : Records())
        if (r.Selected)
            List.push_back(TSelectedFile{FFolder + r.FileName, FileSizeText(r.FileSize), ThumbDateText(r.FileTime)});
}

// ---- print copies

void TThumbnail::AddCopies(const TCopyCounts& Deltas)
{
    ::AddCopies(Records(), Deltas);
    ListChanged();
}

void TThumbnail::ClearCopies(const TCopyFlags& Sizes)
{
    ::ClearCopies(Records(), Sizes);
    ListChanged();
}

void TThumbnail::TotalCopies(TCopyTotals& Totals)
{
    Totals = ::TotalCopies(Records());
}

void TThumbnail::CopiesLists(TCopyLists& Lists)
{
    Lists = ::CopiesLists(Records(), FFolder);
}

// ---- messages

LRESULT TThumbnail::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg != WM_THUMBNAIL)
        return TPanel::WndProc(Msg, WParam, LParam);
    if (WParam == kThumbsListed) {
        // A listing of a job that ended already was taken by its end handler.
        if (FThread && TakeListing(*FThread))
            Listed();
    } else if (WParam == kThumbsProgress && FThread) {
        // A job that has ended reports nothing more.
        FProgressPercent = static_cast<int32_t>(LParam);
        if (OnProgress)
            OnProgress(this, FProgressPercent);
    }
    if (!FAllVisibleMade)
        FPaintBox->Invalidate();
    return 0;
}
