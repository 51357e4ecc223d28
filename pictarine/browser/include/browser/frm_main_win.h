// TfrmMain: Pictarine's main window. Three folder trees on pages, the
// thumbnail browser of the chosen folder, the preview of the current file
// beside the EXIF panel, the tool bars, the menu and the status bar; its
// creation, every show, the two-step close, the events of the browser and
// the preview, the commands and view modes, and the settings file.
#pragma once

#include "commands/close_handshake.h"
#include "commands/command_states.h"
#include "commands/view_modes.h"
#include "exif/exif_win.h"
#include "settings/settings.h"
#include "thumbnails/thumbnailer_win.h"
#include "viewer/viewer_win.h"

#include "skin/zeb_controls_win.h"

#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/menus_win.h"
#include "forms/shell_tree_win.h"
#include "forms/timer_win.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class TfrmMain : public TForm {
public:
    // The message by which the window asks itself to close again once the
    // browser and the preview have finished.
    static constexpr UINT kCloseAgainMessage = WM_APP + 1;
    // The status bar's last panel, where the browser's progress is drawn.
    static constexpr int kProgressPanel = 4;

    // Where the window learns of its folder argument and opens help and the
    // home page; tests put their own in.
    static std::function<std::string()> FolderArgument;
    static std::function<void(const std::string& Target)> OpenWithShell;

    explicit TfrmMain(TComponent* Owner);
    ~TfrmMain() override;
    const char* ClassName() const override { return "TfrmMain"; }

    // ---- stored layout (published members)
    TzebForm* zebForm1 = nullptr;
    TzebToolBar* tbarMain = nullptr;
    TToolButton *btnPrev = nullptr, *btnNext = nullptr, *btnSlideShow = nullptr, *btnCapture = nullptr;
    TToolButton *btnEdit = nullptr, *btnPrint = nullptr, *btnWallpaper = nullptr, *btnContactSheet = nullptr;
    TToolButton *btnEMail = nullptr, *btnExport = nullptr, *btnViewMode = nullptr, *btnOptions = nullptr;
    TToolButton *btnHelp = nullptr, *btnHome = nullptr, *btnAbout = nullptr;
    TzebStatusBar* StatusBar = nullptr;
    TPanel *plBackgroundBack = nullptr, *plBackground = nullptr, *plLeftBackgroundBack = nullptr;
    TPanel *plLeftBackground = nullptr, *plFilelistBackground = nullptr, *plViewerBackground = nullptr;
    TPanel *plRightBackground = nullptr, *plThumbToolbarBack = nullptr;
    TSplitter *Splitter1 = nullptr, *Splitter2 = nullptr, *Splitter3 = nullptr;
    TzebPageControl* pageFileList = nullptr;
    TzebEdit* edLocation = nullptr;
    TShellTreeView *stvFileListFolders = nullptr, *stvFileListMyPictures = nullptr, *stvFileListCaptures = nullptr;
    TzebSideChannel* sideFileInfo = nullptr;
    TzebListView* lvExif = nullptr;
    TzebToolBar* tbarThumb = nullptr;
    std::array<TToolButton*, kCopySizeCount> btnSizes{};
    TToolButton *btnPlus = nullptr, *btnMinus = nullptr, *btnClear = nullptr;
    TImage *imgExifNormal = nullptr, *imgExifSelected = nullptr;
    TTimer *tmSlideShow = nullptr, *tmSplash = nullptr;
    TImageList *imgListFileTypeBig = nullptr, *imgListFileTypeSmall = nullptr;
    TzebMainMenu* mmMain = nullptr;
    TMenuItem *muFileEdit = nullptr, *muFileEMail = nullptr, *muFilePrint = nullptr, *muFileWallpaper = nullptr;
    TMenuItem *muFileContactSheet = nullptr, *muFileViewer = nullptr, *muFileCapture = nullptr;
    TMenuItem *muEditPaste = nullptr;
    TMenuItem *muEditCopy = nullptr, *muEditCopyImage = nullptr, *muEditDelete = nullptr;
    TMenuItem *muViewAutoSize = nullptr, *muViewFirst = nullptr, *muViewPrevious = nullptr, *muViewNext = nullptr;
    TMenuItem *muViewLast = nullptr, *muViewSlideShow = nullptr;
    std::array<TMenuItem*, 4> muViewModes{};  // by view mode - 1
    TzebPopupMenu* popupViewMode = nullptr;
    std::array<TMenuItem*, 4> pmViewModes{};  // by view mode - 1

    // ---- operations other windows call
    void RefreshThumbnails();
    void ReloadPreview();
    void ShowNewCapture(const std::string& FileName);
    void ShowSavedFile(int PageIndex, const std::string& FileName);
    void CopiesLists(TCopyLists& Lists);
    void SetLayout(int32_t Layout, bool FullScreen);
    void SaveLayout();
    void RestoreLayout();
    void ToggleViewerOnly();
    // The EXIF panel (frm_main_exif_win.cpp): the current file's tags, or none.
    void ShowExifInfo();
    void ClearExifPanel();
    // The slide show (frm_main_slideshow_win.cpp); Interval in milliseconds,
    // Mode 0 slide show, 1 film show, 2 the current layout.
    void StartSlideShow(bool FromFirst, int Interval, int32_t Mode, bool FullScreen, bool Loop);
    // The preview's picture as the desktop wallpaper (the wallpaper dialog's
    // "&Ok"): with the calendar blended in at Position and Size, in Colors,
    // its title and days TitleLevel and DayLevel percent transparent; without,
    // laid over the desktop by Mode alone.
    void ApplyWallpaper(int32_t Mode, bool WithCalendar, int32_t Position, int32_t Size, const TCalendarColors& Colors,
                        int32_t TitleLevel, int32_t DayLevel);

    // ---- state
    TThumbnail* Thumbnail() const { return FThumbnail; }
    TViewer* Viewer() const { return FViewer; }
    const std::string& CurrentFile() const { return FCurrentFile; }
    int Progress() const { return FProgress; }
    const TCommandStates& CommandStates() const { return FStates; }
    const TViewState& ViewState() const { return FView; }
    const TCloseHandshake& Handshake() const { return FHandshake; }
    TSettings& Settings() { return FSettings; }
    // The folder the active page's tree shows ("" when none is selected).
    std::string ActiveTreePath();
    std::string SettingsFileName() const;
    // Called whenever the commands' states changed (the viewer window will listen).
    TNotifyEvent OnCommandStatesChanged;

    // ---- settings (Pictarine.ini)
    void LoadSettings();
    void LoadDialogSettings();
    void SaveSettings();

protected:
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
    // ---- form events
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
    void FormResize(TObject* Sender);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);

    // ---- trees, pages, the address box
    void stvFilelistClick(TObject* Sender);
    void pageFileListChange(TObject* Sender);
    void edLocationEnter(TObject* Sender);
    void edLocationExit(TObject* Sender);
    void edLocationKeyPress(TObject* Sender, char& Key);
    void ListActiveFolder();
    // A folder chosen in a tree or the address box.
    void ListChosenFolder(const std::string& Path);
    TShellTreeView* ActiveTree();
    // Selects Path in Tree when it names an existing folder; one the tree
    // cannot show is reported. True when it was selected.
    static bool SelectExistingFolder(TShellTreeView* Tree, const std::string& Path);

    // ---- browser and preview events
    void OnThumbnailProgress(TObject* Sender, int32_t Percent);
    void OnThumbnailFinished(TObject* Sender);
    void OnThumbnailListLoaded(TObject* Sender, int32_t Count, int64_t TotalBytes, bool IsRefresh);
    void OnThumbnailSelect(TObject* Sender, const std::string& FileName, uint32_t FileTime, int64_t FileSize,
                           int32_t Width, int32_t Height, uint8_t BitsPerPixel, int32_t Count, int32_t Position);
    void OnThumbnailSelectionChanged(TObject* Sender, int32_t FirstSelected, int32_t SelectedCount);
    // The commands on the selection follow what the browser holds selected
    // (only whether any file is: that is all they depend on).
    void FollowSelection();
    void OnThumbnailDeleted(TObject* Sender, bool CurrentDeleted);
    void OnThumbnailOpen(TObject* Sender, const std::string& FileName);
    void OnPreviewFinished(TObject* Sender);
    void OnPreviewDblClick(TObject* Sender, const std::string& FileName);
    void LoadPreview(const std::string& FileName);
    void ClearPreview();

    // ---- status bar
    void StatusBarDrawPanel(TObject* Sender, int Panel, const TRect& Rect);
    void StatusBarResize(TObject* Sender);
    void SetPanel(int Index, const std::string& Text, int Extra);
    void HideFilePanels();

    // ---- commands (frm_main_commands_win.cpp)
    void btnPrevClick(TObject* Sender);
    void btnNextClick(TObject* Sender);
    void btnSlideShowClick(TObject* Sender);
    void btnCaptureClick(TObject* Sender);
    void btnEditClick(TObject* Sender);
    void btnPrintClick(TObject* Sender);
    void btnWallpaperClick(TObject* Sender);
    void btnContactSheetClick(TObject* Sender);
    void btnEMailClick(TObject* Sender);
    void btnExportClick(TObject* Sender);
    void btnViewModeClick(TObject* Sender);
    void btnOptionsClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void btnHomeClick(TObject* Sender);
    void btnAboutClick(TObject* Sender);
    void btnSizeClick(TObject* Sender);
    void btnPlusClick(TObject* Sender);
    void btnMinusClick(TObject* Sender);
    void btnClearClick(TObject* Sender);
    void muFileExitClick(TObject* Sender);
    void muFileViewerClick(TObject* Sender);
    void muEditClick(TObject* Sender);
    void muEditCopyClick(TObject* Sender);
    void muEditCopyImageClick(TObject* Sender);
    void muEditPasteClick(TObject* Sender);
    void muEditDeleteClick(TObject* Sender);
    void muEditSelectAllClick(TObject* Sender);
    void muEditSelectNoneClick(TObject* Sender);
    void muEditInvertClick(TObject* Sender);
    void muViewAutoSizeClick(TObject* Sender);
    void muViewFirstClick(TObject* Sender);
    void muViewLastClick(TObject* Sender);
    void muHelpHelpClick(TObject* Sender);
    void ViewerOnlyClick(TObject* Sender);
    void BrowserOnlyClick(TObject* Sender);
    void ViewerBrowserClick(TObject* Sender);
    void FullModeClick(TObject* Sender);
    void tmSplashTimer(TObject* Sender);
    void tmSlideShowTimer(TObject* Sender);
    void SplitterMoved(TObject* Sender);
    // A command whose dialog has not landed: the modal commands' common
    // first step, and nothing more.
    void StopSlideShow();
    void ApplyCommandStates();
    void UpdateFromBrowser();
    void ChooseViewMode(int32_t Mode);
    void ApplyViewChange(const TViewChange& Change);
    int DownSizeIndex() const;
    void CopiesChanged();

    // ---- settings (frm_main_settings_win.cpp)
    void BindSettings();

    TThumbnail* FThumbnail = nullptr; // owned as a component
    TViewer* FViewer = nullptr;       // owned as a component
    std::string FCurrentFile;
    uint8_t FProgress = 0;            // 0..100
    TCloseHandshake FHandshake;
    bool FPendingSelect = false;
    std::string FPendingFile;
    bool FFirstShow = true;
    bool FSlideLoop = false;
    TCommandStates FStates;
    TViewState FView;
    TRect FSavedBounds;
    int32_t FSavedLayout = lyFull;
    int FSavedLeftWidth = 0, FSavedTreeHeight = 0;
    bool FFullScreen = false;
    TSettings FSettings;
    bool FSaveFailed = false;
    std::unique_ptr<TExif> Exif1; // connects on the first file shown
};

extern TfrmMain* frmMain;
