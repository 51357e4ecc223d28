// TThumbnail: the grid of thumbnails in the main window. One cell per image
// file of a folder in listing order; selection by click, Shift, Ctrl and
// rubber band; a current file; print-copy counts per file and photo size;
// the file list on the clipboard, and delete to the recycle bin. A maker
// thread lists the folder and makes the thumbnails, those on screen first.
//
//     TThumbnail* grid = new TThumbnail(Form);
//     grid->SetParent(Form);
//     grid->SetAlign(TAlign::alClient);
//     grid->OnSelectImage = ...;   // the current file changed
//     grid->SetFolder("C:\\photos");
#pragma once

#include "thumbnails/make_thumbnail_win.h"
#include "thumbnails/thumb_grid.h"
#include "thumbnails/thumb_selection.h"

#include "exif/exif_win.h"

#include "forms/com_controls_win.h"
#include "forms/std_controls_win.h"
#include "forms/timer_win.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using TThumbProgressEvent = std::function<void(TObject* Sender, int32_t Percent)>;
using TThumbListedEvent = std::function<void(TObject* Sender, int32_t Count, int64_t TotalBytes, bool IsRefresh)>;
using TThumbSelectImageEvent =
    std::function<void(TObject* Sender, const std::string& FileName, uint32_t Time, int64_t Size, int32_t Width,
                       int32_t Height, uint8_t BitsPerPixel, int32_t Count, int32_t Position)>;
using TThumbSelectionChangedEvent = std::function<void(TObject* Sender, int32_t FirstSelected, int32_t SelectedCount)>;
using TThumbDeletedEvent = std::function<void(TObject* Sender, bool CurrentDeleted)>;
using TThumbOpenEvent = std::function<void(TObject* Sender, const std::string& FileName)>;

// One entry of SelectedList.
struct TSelectedFile {
    std::string FileName; // full path
    std::string SizeText; // FileSizeText
    std::string TimeText; // "14:5 7-3-2004"
};

// The shell's file operations, replaceable for tests. Each returns whether
// the shell reported success (a declined confirmation is not an error).
struct TShellFileOps {
    std::function<bool(HWND Owner, const std::vector<std::string>& Files, const std::string& Folder)> CopyInto;
    std::function<bool(HWND Owner, const std::vector<std::string>& Files)> Recycle;
};
// SHFileOperation: copy and delete with undo allowed, the shell asking.
TShellFileOps ShellFileOps();

class TThumbnail : public TPanel {
public:
    static constexpr TColor kPanelColor = 0xD8ECEC;
    static constexpr uint32_t kAutoScrollMs = 50;

    explicit TThumbnail(TComponent* AOwner);
    // Ends a running job and waits for its thread.
    ~TThumbnail() override;
    const char* ClassName() const override { return "TThumbnail"; }

    // ---- folder and job
    // Lists Folder (a trailing backslash is added; "" lists nothing). The
    // folder shown already, with no refresh asked, only fires OnComplete.
    void SetFolder(const std::string& Folder);
    // Lists the same folder again, keeping the thumbnails of unchanged files.
    void Refresh();
    // Ends the job; OnComplete fires when it has ended (at once when idle).
    void Stop();

    // ---- selection and the current file (each repaints)
    void InvertSelection();
    void SelectAll();
    void SelectNone();
    void First();
    void Last();
    void Next();
    void Previous();
    bool IsFirst();
    bool IsLast();
    bool NoneSelected();
    // Makes the record named like FileName's name part (letter case aside)
    // the current and only change of selection; nothing when none matches.
    void SelectByName(const std::string& FileName);
    void SelectedList(std::vector<TSelectedFile>& List);

    // ---- files
    void CopyToClipboard();
    void PasteFromClipboard();
    void DeleteSelected();

    // ---- print copies, sizes in the order 3R, 4R, 5R, 6R, 8R, 8R+, 10R, 10R+
    void AddCopies(const TCopyCounts& Deltas);
    void ClearCopies(const TCopyFlags& Sizes);
    void TotalCopies(TCopyTotals& Totals);
    void CopiesLists(TCopyLists& Lists);

    // ---- scrolling: moves by Delta pixels when the bar is shown (the
    // caller repaints)
    void WheelScroll(int32_t Delta);

    // ---- state
    const std::string& Folder() const { return FFolder; }
    const std::string& CurrentFile() const { return FCurrentFile; }
    int32_t CurrentIndex() const { return FCurrentIndex; }
    int32_t Count() const { return FCount; }
    int32_t Columns() const { return FColumns; }
    int32_t YOffset() const { return FYOffset; }
    bool ThreadRunning() const { return FThread != nullptr; }
    int32_t ProgressPercent() const { return FProgressPercent; }
    TMakeThumbnailThread* Thread() const { return FThread; }
    // A copy of record Index as it stands (taken under the list's lock).
    ThumbRecord Record(int32_t Index);
    TPaintBox* PaintBox() const { return FPaintBox; }
    TScrollBar* ScrollBar() const { return FScrollBar; }
    TTimer* AutoScrollTimer() const { return FTimer; }
    TExif& Exif() { return FExif; }

    // ---- events
    TThumbProgressEvent OnProgress;
    TNotifyEvent OnComplete;
    TThumbListedEvent OnListed;
    TThumbSelectImageEvent OnSelectImage;
    TThumbSelectionChangedEvent OnSelectionChanged;
    TThumbDeletedEvent OnDeleted;
    TThumbOpenEvent OnOpen;

    // ---- replaceable for tests
    void SetLoader(TThumbLoader Loader) { FLoader = std::move(Loader); }
    // The threads the thumbnails are made on; 0 takes ThumbMakerCount().
    void SetMakers(int Makers) { FMakers = Makers; }
    void SetShellFileOps(TShellFileOps Ops) { FShell = std::move(Ops); }

protected:
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
    // ---- job (thumbnailer_win.cpp)
    void StartJob();
    void JobEnded(TMakeThumbnailThread& Thread);
    // Takes the thread's new list, with the selection and copy counts as
    // they stand; Listed then lays it out and reports it.
    bool TakeListing(TMakeThumbnailThread& Thread);
    void Listed();
    void Complete();
    void UpdateThreadRange(bool NormalPriority);

    // ---- grid (thumbnailer_grid_win.cpp)
    void BoxResized();
    void LayOut();
    void RecomputeRange();
    void MakeCurrent(int32_t Index);
    void ScrollIntoView(int32_t Index);
    void SetScrollPosition(int32_t Position);
    void BoxPaint(TObject* Sender);
    void BoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void BoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void UpdateBand();
    void AutoScroll(TObject* Sender);
    void BarScroll(TObject* Sender, TScrollCode Code, int& Position);
    void ListChanged(); // repaint after a change of the selection

    std::vector<ThumbRecord>& Records() { return FList->Records; }

    TPaintBox* FPaintBox = nullptr;   // owned as a component
    TScrollBar* FScrollBar = nullptr; // owned as a component
    TTimer* FTimer = nullptr;         // owned as a component
    TExif FExif;
    std::shared_ptr<TThumbList> FList; // shared with the worker that made it
    TMakeThumbnailThread* FThread = nullptr; // the running worker; it frees itself
    HANDLE FThreadHandle = nullptr;    // owned: a copy of its handle, to join it
    TThumbLoader FLoader;
    int FMakers = 0;
    TShellFileOps FShell;
    TGridMetrics FGrid;

    std::string FFolder;
    std::string FPendingFolder;
    std::string FCurrentFile;
    int32_t FCurrentIndex = -1;
    int32_t FCount = 0;
    int32_t FColumns = 1;
    int32_t FRows = 0;
    int32_t FContentHeight = 0;
    int32_t FYOffset = 0;
    TScreenRange FRange;
    bool FAllVisibleMade = true;
    bool FStopping = false;
    bool FRefreshRequested = false; // for the next job
    bool FJobIsRefresh = false;     // the running job's
    int64_t FListedTotal = 0;
    bool FDestroying = false;
    int32_t FProgressPercent = 0;
    bool FLayingOut = false;

    // ---- mouse
    TThumbSelection FSelection;
    bool FButtonDown = false;
    TPoint FBandAnchor;
    int32_t FOffsetAtPress = 0;
    TPoint FMousePoint;
    bool FOpenOnRelease = false;
};
