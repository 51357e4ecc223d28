// The main window: its stored layout, creation, every show, the trees and
// the address box, the browser's and the preview's events, the status bar
// and the close handshake.
#include "browser/frm_main_win.h"

#include "commands/status_texts.h"
#include "browser/definition.h"
#include "browser/frm_viewer_win.h"
#include "frm_tips_win.h"
#include "thumbnails/thumb_texts.h"

#include "forms/application_win.h"
#include "forms/command_line_win.h"
#include "forms/guard.h"
#include "forms/sysutils.h"

#include <shellapi.h>

#include <cstdio>

// Carries a chosen folder from the trees or the address box to the thumbnail browser, and the
// image selected there to the preview, the EXIF list, the status bar and the command states.
// FormCreate builds the browser and the viewer, which report back through events, and FCurrentFile
// is the file the handlers share. Listings and preview loads are announced to FHandshake before
// they begin and reported to it when they end. A close is decided by that handshake, which can
// stop both workers and have the close tried again through a posted message.
TfrmMain* frmMain = nullptr;

namespace {

// The first command-line argument; empty when none.
std::string FirstArgument()
{
    return ParamStr(1);
}

} // namespace

// Replaceable source of the start folder. FormCreate tests it before the call, so an empty
// function counts as no argument.
std::function<std::string()> TfrmMain::FolderArgument = FirstArgument;

// The handshake's jobs only capture the window here. FThumbnail and FViewer are made later, in
// FormCreate, so no job may run before that. The third job posts its message instead of calling
// Close, so the new close starts from the message loop and not from inside the event that ended
// the work.
TfrmMain::TfrmMain(TComponent* Owner)
    : TForm(Owner),
      FHandshake(TCloseJobs{
          [this] { FThumbnail->Stop(); },
          [this] { FViewer->Stop(); },
          [this] { PostMessageW(Handle(), kCloseAgainMessage, 0, 0); },
      })
{
    // The strings are the names by which the layout finds the members and handlers, so renaming
    // one here needs the same change in the layout.
    TLayoutBinding b;
    b.Field("zebForm1", zebForm1);
    b.Field("tbarMain", tbarMain);
    b.Field("btnPrev", btnPrev);
    b.Field("btnNext", btnNext);
    b.Field("btnSlideShow", btnSlideShow);
    b.Field("btnCapture", btnCapture);
    b.Field("btnEdit", btnEdit);
    b.Field("btnPrint", btnPrint);
    b.Field("btnWallpaper", btnWallpaper);
    b.Field("btnContactSheet", btnContactSheet);
    b.Field("btnEMail", btnEMail);
    b.Field("btnExport", btnExport);
    b.Field("btnViewMode", btnViewMode);
    b.Field("btnOptions", btnOptions);
    b.Field("btnHelp", btnHelp);
    b.Field("btnHome", btnHome);
    b.Field("btnAbout", btnAbout);
    b.Field("StatusBar", StatusBar);
    b.Field("plBackgroundBack", plBackgroundBack);
    b.Field("plBackground", plBackground);
    b.Field("plLeftBackgroundBack", plLeftBackgroundBack);
    b.Field("plLeftBackground", plLeftBackground);
    b.Field("plFilelistBackground", plFilelistBackground);
    b.Field("plViewerBackground", plViewerBackground);
    b.Field("plRightBackground", plRightBackground);
    b.Field("plThumbToolbarBack", plThumbToolbarBack);
    b.Field("Splitter1", Splitter1);
    b.Field("Splitter2", Splitter2);
    b.Field("Splitter3", Splitter3);
    b.Field("pageFileList", pageFileList);
    b.Field("edLocation", edLocation);
    b.Field("stvFileListFolders", stvFileListFolders);
    b.Field("stvFileListMyPictures", stvFileListMyPictures);
    b.Field("stvFileListCaptures", stvFileListCaptures);
    b.Field("sideFileInfo", sideFileInfo);
    b.Field("lvExif", lvExif);
    b.Field("tbarThumb", tbarThumb);
    const char* sizeNames[kCopySizeCount] = {"btn3R", "btn4R", "btn5R", "btn6R",
                                             "btn8R", "btn8Rplus", "btn10R", "btn10Rplus"};
    // The position in sizeNames becomes the index in btnSizes: btn3R is 0, btn5R is 2 and
    // btn10Rplus is 7. Reordering the names changes which button an index means.
    for (int i = 0; i < kCopySizeCount; ++i)
        b.Field(sizeNames[i], btnSizes[static_cast<size_t>(i)]);
    b.Field("btnPlus", btnPlus);
    b.Field("btnMinus", btnMinus);
    b.Field("btnClear", btnClear);
    b.Field("imgExifNormal", imgExifNormal);
    b.Field("imgExifSelected", imgExifSelected);
    b.Field("tmSlideShow", tmSlideShow);
    b.Field("tmSplash", tmSplash);
    b.Field("imgListFileTypeBig", imgListFileTypeBig);
    b.Field("imgListFileTypeSmall", imgListFileTypeSmall);
    b.Field("mmMain", mmMain);
    b.Field("muFileEdit", muFileEdit);
    b.Field("muFileEMail", muFileEMail);
    b.Field("muFilePrint", muFilePrint);
    b.Field("muFileWallpaper", muFileWallpaper);
    b.Field("muFileContactSheet", muFileContactSheet);
    b.Field("muFileViewer", muFileViewer);
    b.Field("muFileCapture", muFileCapture);
    b.Field("muEditCopy", muEditCopy);
    b.Field("muEditCopyImage", muEditCopyImage);
    b.Field("muEditPaste", muEditPaste);
    b.Field("muEditDelete", muEditDelete);
    b.Field("muViewAutoSize", muViewAutoSize);
    b.Field("muViewFirst", muViewFirst);
    b.Field("muViewPrevious", muViewPrevious);
    b.Field("muViewNext", muViewNext);
    b.Field("muViewLast", muViewLast);
    b.Field("muViewSlideShow", muViewSlideShow);
    // The mode arrays of the main menu and of the popup share one order: 0 full, 1 viewer with
    // browser, 2 viewer only, 3 browser only. Keep the two in step.
    b.Field("muViewFullMode", muViewModes[0]);
    b.Field("muViewViewerBrowser", muViewModes[1]);
    b.Field("muViewViewerOnly", muViewModes[2]);
    b.Field("muViewBrowserOnly", muViewModes[3]);
    b.Field("popupViewMode", popupViewMode);
    b.Field("pmFullMode", pmViewModes[0]);
    b.Field("pmViewerBrowser", pmViewModes[1]);
    b.Field("pmViewerOnly", pmViewModes[2]);
    b.Field("pmBrowserOnly", pmViewModes[3]);

    b.Event("FormCreate", this, &TfrmMain::FormCreate);
    b.Event("FormShow", this, &TfrmMain::FormShow);
    b.Event("FormCloseQuery", this, &TfrmMain::FormCloseQuery);
    b.Event("FormClose", this, &TfrmMain::FormClose);
    b.Event("FormDestroy", this, &TfrmMain::FormDestroy);
    b.Event("FormCanResize", this, &TfrmMain::FormCanResize);
    b.Event("FormResize", this, &TfrmMain::FormResize);
    b.Event("FormMouseWheel", this, &TfrmMain::FormMouseWheel);
    b.Event("FormKeyDown", this, &TfrmMain::FormKeyDown);
    b.Event("FormKeyUp", this, &TfrmMain::FormKeyUp);
    b.Event("stvFilelistClick", this, &TfrmMain::stvFilelistClick);
    b.Event("pageFileListChange", this, &TfrmMain::pageFileListChange);
    b.Event("edLocationEnter", this, &TfrmMain::edLocationEnter);
    b.Event("edLocationExit", this, &TfrmMain::edLocationExit);
    b.Event("edLocationKeyPress", this, &TfrmMain::edLocationKeyPress);
    b.Event("StatusBarDrawPanel", this, &TfrmMain::StatusBarDrawPanel);
    b.Event("tmSlideShowTimer", this, &TfrmMain::tmSlideShowTimer);
    b.Event("StatusBarResize", this, &TfrmMain::StatusBarResize);
    b.Event("btnPrevClick", this, &TfrmMain::btnPrevClick);
    b.Event("btnNextClick", this, &TfrmMain::btnNextClick);
    b.Event("btnSlideShowClick", this, &TfrmMain::btnSlideShowClick);
    b.Event("btnCaptureClick", this, &TfrmMain::btnCaptureClick);
    b.Event("btnEditClick", this, &TfrmMain::btnEditClick);
    b.Event("btnPrintClick", this, &TfrmMain::btnPrintClick);
    b.Event("btnWallpaperClick", this, &TfrmMain::btnWallpaperClick);
    b.Event("btnContactSheetClick", this, &TfrmMain::btnContactSheetClick);
    b.Event("btnEMailClick", this, &TfrmMain::btnEMailClick);
    b.Event("btnExportClick", this, &TfrmMain::btnExportClick);
    b.Event("btnViewModeClick", this, &TfrmMain::btnViewModeClick);
    b.Event("btnOptionsClick", this, &TfrmMain::btnOptionsClick);
    b.Event("btnHelpClick", this, &TfrmMain::btnHelpClick);
    b.Event("btnHomeClick", this, &TfrmMain::btnHomeClick);
    b.Event("btnAboutClick", this, &TfrmMain::btnAboutClick);
    b.Event("btnSizeClick", this, &TfrmMain::btnSizeClick);
    b.Event("btnPlusClick", this, &TfrmMain::btnPlusClick);
    b.Event("btnMinusClick", this, &TfrmMain::btnMinusClick);
    b.Event("btnClearClick", this, &TfrmMain::btnClearClick);
    b.Event("muFileExitClick", this, &TfrmMain::muFileExitClick);
    b.Event("muFileViewerClick", this, &TfrmMain::muFileViewerClick);
    b.Event("muEditClick", this, &TfrmMain::muEditClick);
    b.Event("muEditCopyClick", this, &TfrmMain::muEditCopyClick);
    b.Event("muEditCopyImageClick", this, &TfrmMain::muEditCopyImageClick);
    b.Event("muEditPasteClick", this, &TfrmMain::muEditPasteClick);
    b.Event("muEditDeleteClick", this, &TfrmMain::muEditDeleteClick);
    b.Event("muEditSelectAllClick", this, &TfrmMain::muEditSelectAllClick);
    b.Event("muEditSelectNoneClick", this, &TfrmMain::muEditSelectNoneClick);
    b.Event("muEditInvertClick", this, &TfrmMain::muEditInvertClick);
    b.Event("muViewAutoSizeClick", this, &TfrmMain::muViewAutoSizeClick);
    b.Event("muViewFirstClick", this, &TfrmMain::muViewFirstClick);
    b.Event("muViewLastClick", this, &TfrmMain::muViewLastClick);
    b.Event("muHelpHelpClick", this, &TfrmMain::muHelpHelpClick);
    b.Event("ViewerOnlyClick", this, &TfrmMain::ViewerOnlyClick);
    b.Event("BrowserOnlyClick", this, &TfrmMain::BrowserOnlyClick);
    b.Event("ViewerBrowserClick", this, &TfrmMain::ViewerBrowserClick);
    b.Event("FullModeClick", this, &TfrmMain::FullModeClick);
    b.Event("tmSplashTimer", this, &TfrmMain::tmSplashTimer);
    b.Event("SplitterMoved", this, &TfrmMain::SplitterMoved);
    // The layout is loaded last because it is given the finished table: a field or handler bound
    // after this call would not take part.
    LoadLayout("TFRMMAIN", b);
}

TfrmMain::~TfrmMain() = default;

// ---- creation

void TfrmMain::FormCreate(TObject*)
{
    // The start folders; each tree's root follows its folder when it exists.
    stvFileListCaptures->SetRootCaption(Definition::CapturesDir);
    Definition::FindStartFolders();
    stvFileListMyPictures->SetRootCaption(Definition::MyPicturesDir);
    // The root moves only when the folder exists; otherwise just the caption has changed. The
    // guard handles a folder that exists but that the tree fails to open, so creation goes on.
    if (DirectoryExists(Definition::MyPicturesDir))
        Guarded([&] { stvFileListMyPictures->SetRoot(Definition::MyPicturesDir); });
    if (DirectoryExists(Definition::CapturesDir))
        Guarded([&] { stvFileListCaptures->SetRoot(Definition::CapturesDir); });

    // The browser and the viewer are made before the settings are applied, since the new window
    // bounds can lead to a resize that reaches the viewer.
    FThumbnail = new TThumbnail(plRightBackground);
    FThumbnail->SetParent(plRightBackground);
    FThumbnail->SetAlign(TAlign::alClient);
    FThumbnail->OnProgress = [this](TObject* s, int32_t p) { OnThumbnailProgress(s, p); };
    FThumbnail->OnComplete = [this](TObject* s) { OnThumbnailFinished(s); };
    FThumbnail->OnListed = [this](TObject* s, int32_t c, int64_t t, bool r) { OnThumbnailListLoaded(s, c, t, r); };
    FThumbnail->OnSelectImage = [this](TObject* s, const std::string& f, uint32_t t, int64_t z, int32_t w,
                                       int32_t h, uint8_t b, int32_t c, int32_t p) {
        OnThumbnailSelect(s, f, t, z, w, h, b, c, p);
    };
    FThumbnail->OnSelectionChanged = [this](TObject* s, int32_t f, int32_t c) { OnThumbnailSelectionChanged(s, f, c); };
    FThumbnail->OnDeleted = [this](TObject* s, bool c) { OnThumbnailDeleted(s, c); };
    FThumbnail->OnOpen = [this](TObject* s, const std::string& f) { OnThumbnailOpen(s, f); };
    FViewer = new TViewer(plViewerBackground);
    FViewer->SetParent(plViewerBackground);
    FViewer->SetAlign(TAlign::alClient);
    FViewer->OnLoaded = [this](TObject* s) { OnPreviewFinished(s); };
    FViewer->OnDblClick = [this](TObject* s, const std::string& f) { OnPreviewDblClick(s, f); };

    // The stored values go on before the command-line folder is tried below, so that this folder
    // can replace the stored path of the Folders tree.
    BindSettings();
    LoadSettings();

    FFirstShow = true;
    FPendingSelect = false;
    FPendingFile.clear();
    FSlideLoop = false;
    FSavedLayout = lyFull;
    FView = TViewState{};
    HideFilePanels();

    // Icon slots count from 1 and the image lists from 0, so slot 1 takes image 0. When a list
    // holds fewer images than there are slots, the remaining slots still get a bitmap, but no
    // picture is put into it.
    for (int i = 1; i <= Definition::kFormatIconCount; ++i) {
        auto& icon = Definition::FormatIcons[static_cast<size_t>(i)];
        icon.Large = new TBitmap();
        icon.Small = new TBitmap();
        if (i - 1 < imgListFileTypeBig->Count())
            imgListFileTypeBig->GetBitmap(i - 1, icon.Large);
        if (i - 1 < imgListFileTypeSmall->Count())
            imgListFileTypeSmall->GetBitmap(i - 1, icon.Small);
    }
    Definition::ExifBadgeNormal = new TBitmap();
    Definition::ExifBadgeNormal->Assign(imgExifNormal->Picture()->Bitmap());
    Definition::ExifBadgeSelected = new TBitmap();
    Definition::ExifBadgeSelected->Assign(imgExifSelected->Picture()->Bitmap());

    // A folder on the command line wins over the settings; an argument that
    // is no folder leaves the tree as the settings put it.
    const std::string folder = FolderArgument ? FolderArgument() : std::string();
    SelectExistingFolder(stvFileListFolders, folder);
    // The box takes the path the tree really has, which is not the argument when that was refused.
    edLocation->SetText(stvFileListFolders->Path());
    ApplyCommandStates();
}

// The bitmaps made by FormCreate live in Definition, not in the window, so no owner frees them.
// The pointers are reset as well, so that later code finds null there and not a deleted bitmap.
void TfrmMain::FormDestroy(TObject*)
{
    for (auto& icon : Definition::FormatIcons) {
        delete icon.Large;
        delete icon.Small;
        icon = {};
    }
    delete Definition::ExifBadgeNormal;
    delete Definition::ExifBadgeSelected;
    Definition::ExifBadgeNormal = Definition::ExifBadgeSelected = nullptr;
}

// ---- every show

void TfrmMain::FormShow(TObject*)
{
    // The window can be shown many times in a run, but the dialogs' values are read on the first
    // show only.
    if (FFirstShow) {
        FFirstShow = false;
        LoadDialogSettings();
    }
    // Calls SetFolder even when the folder is unchanged, unlike ListChosenFolder, which turns that
    // case into a refresh.
    ListActiveFolder();
    ClearPreview();
    LoadPreview(FCurrentFile);
    // The panel was emptied with the preview: it shows the current file again.
    if (!FCurrentFile.empty())
        ShowExifInfo();
    // The commands follow what the browser holds: the current file is shown
    // again, so the commands on it stay usable.
    UpdateFromBrowser();
    // The tips come from a timer tick, so the modal dialog opens after this handler has returned
    // and does not hold up the show.
    if (Definition::ShowTipsAtStartup)
        tmSplash->SetEnabled(true);
}

void TfrmMain::tmSplashTimer(TObject*)
{
    // Stopped before the dialog opens: a modal dialog keeps handling messages, and a timer still
    // running could tick again and open the tips a second time.
    tmSplash->SetEnabled(false);
    frmTips->ShowModal();
}

// Rebuilds the command states from the browser's present contents. Positions count from 1 and 0
// stands for no current image: index 4 of 20 gives position 5, while an index of -1 or an empty
// FCurrentFile gives 0.
void TfrmMain::UpdateFromBrowser()
{
    const int32_t count = FThumbnail->Count();
    int32_t position = 0;
    if (!FCurrentFile.empty() && FThumbnail->CurrentIndex() >= 0)
        position = FThumbnail->CurrentIndex() + 1;
    UpdateCommandStates(FStates, count, position);
    ApplyCommandStates();
}

// ---- trees, pages and the address box

TShellTreeView* TfrmMain::ActiveTree()
{
    // Page 0 and an index of -1, when no page is active, both fall to the Folders tree, so callers
    // need no null test for the page.
    switch (pageFileList->ActivePageIndex()) {
    case 1: return stvFileListMyPictures;
    case 2: return stvFileListCaptures;
    default: return stvFileListFolders;
    }
}

std::string TfrmMain::ActiveTreePath()
{
    return ActiveTree()->Path();
}

bool TfrmMain::SelectExistingFolder(TShellTreeView* Tree, const std::string& Path)
{
    // A missing folder gives false without touching the tree, and a failure inside SetPath is
    // caught and gives false too. Callers can therefore go by the result alone.
    return DirectoryExists(Path) && Guarded([&] { Tree->SetPath(Path); });
}

void TfrmMain::ListActiveFolder()
{
    // Announced before SetFolder, so that an end reported during that call already finds its start
    // recorded.
    FHandshake.ThumbnailsStarted();
    FThumbnail->SetFolder(ActiveTreePath());
}

void TfrmMain::ListChosenFolder(const std::string& Path)
{
    // The folder shown, chosen again: listed again, since its files may have
    // changed outside the program; the current file stays.
    if (!Path.empty() && Definition::IncludeTrailingBackslash(Path) == FThumbnail->Folder()) {
        RefreshThumbnails();
        return;
    }
    // The panels describe a file of the folder being left, so they go before the new listing
    // arrives.
    HideFilePanels();
    FHandshake.ThumbnailsStarted();
    FThumbnail->SetFolder(Path);
}

void TfrmMain::stvFilelistClick(TObject*)
{
    // The address box follows the Folders tree whichever page is open, while the listing below
    // uses the active page's tree.
    edLocation->SetText(stvFileListFolders->Path());
    ListChosenFolder(ActiveTreePath());
}

void TfrmMain::pageFileListChange(TObject* Sender)
{
    // The position in the old page's list means nothing in the new one, so stepping is switched
    // off before the new folder is listed.
    FStates.btnPrev = FStates.btnNext = false;
    ApplyCommandStates();
    stvFilelistClick(Sender);
}

void TfrmMain::edLocationEnter(TObject*)
{
    // Typing is possible only while the box has the focus; edLocationExit locks it again.
    edLocation->SetReadOnly(false);
}

void TfrmMain::edLocationExit(TObject*)
{
    edLocation->SetReadOnly(true);
}

void TfrmMain::edLocationKeyPress(TObject*, char& Key)
{
    if (Key != '\r')
        return;
    // Clearing the key marks Enter as used up, so the edit control does not handle it as well.
    Key = 0;
    std::string path = edLocation->Text();
    if (DirectoryExists(path) && path.back() != '\\')
        path += '\\';
    if (SelectExistingFolder(stvFileListFolders, path)) {
        ListChosenFolder(stvFileListFolders->Path());
        return;
    }
    // The text was refused, so the box returns to the folder the tree still shows, and the listing
    // stays as it was.
    edLocation->SetText(stvFileListFolders->Path());
}

// ---- browser and preview

void TfrmMain::LoadPreview(const std::string& FileName)
{
    // Announced before the load, for the same reason as a listing. OnPreviewFinished reports the
    // end of a load that is still running when LoadFile returns; the test below covers one that
    // never started.
    FHandshake.PreviewStarted();
    FViewer->LoadFile(FileName);
    // Nothing to load (no file, or the one shown at this size): nothing to wait for.
    if (!FViewer->Loading())
        FHandshake.PreviewFinished();
}

// Empties the picture and the EXIF rows but leaves FCurrentFile alone. FormShow relies on that to
// load the same file again, while handlers that drop the file clear the name themselves.
void TfrmMain::ClearPreview()
{
    FViewer->Clear();
    ClearExifPanel();
}

void TfrmMain::OnThumbnailProgress(TObject*, int32_t Percent)
{
    // Failed files tried again can take the count past 100.
    const uint8_t progress = static_cast<uint8_t>(Percent < 0 ? 0 : Percent > 100 ? 100 : Percent);
    // Every thumbnail reports, most of them without moving the bar: only a
    // move paints it again, and only its own panel.
    if (progress == FProgress)
        return;
    // The clamped value is the one compared and stored: after 100, reports of 104 and 110 both
    // become 100 and paint nothing.
    FProgress = progress;
    StatusBar->InvalidatePanel(kProgressPanel);
}

void TfrmMain::OnThumbnailFinished(TObject*)
{
    FThumbnail->PaintBox()->Invalidate();
    // Set to 0 before the panel is invalidated, so the repaint draws an empty bar.
    FProgress = 0;
    StatusBar->InvalidatePanel(kProgressPanel);
    FHandshake.ThumbnailsFinished();
    // A file just captured or saved can be selected only once the refreshed list holds it, so its
    // name waits here for the end of the work. The flag is dropped before the selection, so that
    // whatever the selection sets off cannot run it again.
    if (FPendingSelect) {
        FPendingSelect = false;
        FThumbnail->SelectByName(FPendingFile);
    }
}

void TfrmMain::OnThumbnailListLoaded(TObject*, int32_t Count, int64_t TotalBytes, bool IsRefresh)
{
    SetPanel(0, ListingSummaryText(Count, TotalBytes), 8);
    // A refresh changes only the summary text. A new folder goes on to drop the preview, the
    // current file and the position, since they belong to the previous list.
    if (IsRefresh)
        return;
    ClearPreview();
    UpdateCommandStates(FStates, Count, 0);
    ApplyCommandStates();
    FCurrentFile.clear();
}

void TfrmMain::OnThumbnailSelect(TObject*, const std::string& FileName, uint32_t FileTime, int64_t FileSize,
                                 int32_t Width, int32_t Height, uint8_t BitsPerPixel, int32_t Count, int32_t Position)
{
    SetPanel(1, FileName, 8);
    SetPanel(2, FileDetailText(FileSize, FileTime), 10);
    SetPanel(3, ThumbSizeCaption(Width, Height, BitsPerPixel), 10);
    // Set before the calls below because ShowExifInfo takes its file from this field and not from
    // a parameter.
    FCurrentFile = FileName;
    ClearExifPanel();
    // With the main window hidden, the selection goes to the viewer window if there is one, and
    // the preview is not loaded. FormShow catches up later by loading FCurrentFile.
    if (Visible()) {
        LoadPreview(FileName);
        ShowExifInfo();
    } else if (frmViewer) {
        frmViewer->ShowFile(FileName);
    }
    UpdateCommandStates(FStates, Count, Position);
    ApplyCommandStates();
}

void TfrmMain::OnThumbnailSelectionChanged(TObject*, int32_t, int32_t SelectedCount)
{
    // The search yields npos for an empty name and for one of only spaces and tabs, so both count
    // as having no current file.
    SelectionChanged(FStates, SelectedCount, FCurrentFile.find_first_not_of(" \t") == std::string::npos,
                     DownSizeIndex() >= 0);
    ApplyCommandStates();
}

void TfrmMain::FollowSelection()
{
    // Tells only none from some: five selected images are passed on as 1. The index of -1 has no
    // effect, since the handler ignores that argument.
    OnThumbnailSelectionChanged(FThumbnail, -1, FThumbnail->NoneSelected() ? 0 : 1);
}

void TfrmMain::OnThumbnailDeleted(TObject*, bool CurrentDeleted)
{
    // When other files were deleted, the current one is still there, so its preview, name and
    // panels stay.
    if (!CurrentDeleted)
        return;
    // The file is gone: nothing may act on it or show its name any more.
    ClearPreview();
    FCurrentFile.clear();
    HideFilePanels();
    UpdateCommandStates(FStates, FThumbnail->Count(), 0);
    ApplyCommandStates();
}

void TfrmMain::OnThumbnailOpen(TObject*, const std::string&)
{
    // Opening a thumbnail and double-clicking the preview do the same thing: both switch the
    // layout and ignore the file name they are given.
    ToggleViewerOnly();
}

void TfrmMain::OnPreviewFinished(TObject*)
{
    FHandshake.PreviewFinished();
}

void TfrmMain::OnPreviewDblClick(TObject*, const std::string&)
{
    ToggleViewerOnly();
}

void TfrmMain::RefreshThumbnails()
{
    // A refresh is announced like a new listing, but OnThumbnailListLoaded keeps the preview and
    // the current file for it.
    FHandshake.ThumbnailsStarted();
    FThumbnail->Refresh();
}

void TfrmMain::ReloadPreview()
{
    // Pairs start and end as LoadPreview does: if nothing is loading after the call, the end is
    // reported here, or the handshake would be left with a start that has no end.
    FHandshake.PreviewStarted();
    FViewer->Reload();
    if (!FViewer->Loading())
        FHandshake.PreviewFinished();
}

void TfrmMain::ShowNewCapture(const std::string& FileName)
{
    // Only page 2 lists the captures. On another page nothing is left pending either, so a later
    // listing does not try to select the capture there.
    if (pageFileList->ActivePageIndex() != 2)
        return;
    // Set before the refresh, so that OnThumbnailFinished finds the name however soon the work
    // ends.
    FPendingSelect = true;
    FPendingFile = FileName;
    RefreshThumbnails();
}

void TfrmMain::ShowSavedFile(int PageIndex, const std::string& FileName)
{
    // Unlike ShowNewCapture, this moves to the page that holds the file. The name is set after the
    // switch, so a listing that ends during the switch cannot use it up.
    if (pageFileList->ActivePageIndex() != PageIndex) {
        pageFileList->SetActivePageIndex(PageIndex);
        pageFileListChange(pageFileList);
    }
    FPendingSelect = true;
    FPendingFile = FileName;
    RefreshThumbnails();
}

void TfrmMain::CopiesLists(TCopyLists& Lists)
{
    FThumbnail->CopiesLists(Lists);
}

// ---- status bar

void TfrmMain::SetPanel(int Index, const std::string& Text, int Extra)
{
    StatusBar->SetPanelText(Index, Text);
    // The panel is as wide as its text plus Extra: a text of 120 pixels with Extra 8 gives 128.
    // The resize call then lets the last panel give up or take the difference.
    StatusBar->SetPanelWidth(Index, StatusBar->Canvas()->TextWidth(Text) + Extra);
    StatusBarResize(StatusBar);
}

void TfrmMain::HideFilePanels()
{
    // Panels 1 to 3 disappear by having no width; their texts stay until SetPanel replaces them.
    // Panel 0 keeps the folder's summary.
    for (int i = 1; i <= 3; ++i)
        StatusBar->SetPanelWidth(i, 0);
    StatusBarResize(StatusBar);
}

void TfrmMain::StatusBarResize(TObject*)
{
    int used = 0;
    for (int i = 0; i < 4; ++i)
        used += StatusBar->Panel(i).Width;
    // Panel 4 gets what the first four leave: a bar of 800 with 500 used gives it 300. When
    // nothing is left it keeps its old width, so it is never set to zero or below.
    if (used < StatusBar->Width())
        StatusBar->SetPanelWidth(4, StatusBar->Width() - used);
}

void TfrmMain::StatusBarDrawPanel(TObject*, int Panel, const TRect& Rect)
{
    if (Panel != kProgressPanel)
        return;
    TRect r = Rect;
    // Multiplying before dividing keeps the integer result useful: a panel of 150 at 33 percent
    // gives 4950 / 100 = 49 pixels, while 33 / 100 first would give 0.
    r.Right = r.Left + (r.Right - r.Left) * FProgress / 100;
    TCanvas* c = StatusBar->Canvas();
    c->Brush()->SetColor(Definition::ProgressBarColor);
    c->FillRect(r);
}

// ---- closing

void TfrmMain::FormCloseQuery(TObject*, bool& CanClose)
{
    // A refused close is not lost: the handshake's third job posts kCloseAgainMessage, WndProc
    // calls Close, and the question is asked here again.
    CanClose = FHandshake.CloseQuery();
}

void TfrmMain::FormClose(TObject*, TCloseAction&)
{
    // A settings file that cannot be written is reported once; the program
    // still ends.
    try {
        SaveSettings();
    } catch (...) {
        if (!FSaveFailed) {
            // Set before the report, so that another close arriving while the message is up does
            // not report the failure twice.
            FSaveFailed = true;
            Application->HandleException(std::current_exception());
        }
    }
}

LRESULT TfrmMain::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The window's own message ends here and is not passed to the base class; everything else is.
    if (Msg == kCloseAgainMessage) {
        Close();
        return 0;
    }
    return TForm::WndProc(Msg, WParam, LParam);
}

// ---- resizing

void TfrmMain::SplitterMoved(TObject*)
{
    // The high bit tells whether the left button is down at this moment. Moves made during a drag
    // are skipped, which spares the viewer a refresh at each step.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        FViewer->Refresh();
}

void TfrmMain::FormCanResize(TObject*, int&, int&, bool&)
{
    // The preview fits its picture again once the new size has come
    // (FormResize); the size itself is never refused.
}

void TfrmMain::FormResize(TObject*)
{
    // The pointer is tested because a resize can come before FormCreate has made the viewer. As in
    // SplitterMoved, nothing is refreshed while the left button is held.
    if (FViewer && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        FViewer->Refresh();
}
