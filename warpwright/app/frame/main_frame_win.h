// CMainFrame: Warpwright's MDI main window and the owner of the open project:
// the two image records, the morph engine and its worker, the point history,
// the editing tool, the crop and resize settings and the three views. It
// builds the bars, starts, renders and closes projects.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/control_bars_win.h"
#include "mfc/frame_wnd_win.h"

#include <memory>
#include <vector>

#include "advance/advance_bar_host_win.h"
#include "frame/frame_rules.h"
#include "controls/icon_menu_win.h"
#include "mdi_client_win.h"
#include "app/morph_frame_image.h"
#include "morph/morph_types.h"
#include "app/warpwright_frame_win.h"

class CAdvanceControlBar;
class CCalcMorphThread;
class CMorphEngine;
class CPointHistory;
class CWarpwrightDoc;
class CWarpwrightView;
struct MovieServices;

class CMainFrame : public CMDIFrameWnd, public IWarpwrightFrame, public IAdvanceBarHost {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame() noexcept;
    ~CMainFrame() noexcept override;

    // ---- attributes
    ProjectState state;                      // tool, click turn, path, crop, resize
    std::unique_ptr<CPointHistory> history;  // null without a project
    CIconMenu documentMenu;                  // the template's shared menu
    CIconMenu defaultMenu;                   // the frame's menu without a project window
    CControlBar* viewBar = nullptr;          // owned: the docking bar of the advance control bar
    CStatusBar statusBar;
    CToolBar mainToolBar;
    CToolBar editToolBar;
    CDialogBar dialogBar;
    // The two images as the engine reads them: they go with the engine.
    struct MorphRecords {
        MorphImageBuffer source;
        MorphImageBuffer target;
    };
    std::unique_ptr<MorphRecords> records;   // null without a project
    CAdvanceControlBar* advanceBar = nullptr;  // borrowed: set by the bar when it is created
    CWarpwrightView* currentView = nullptr;  // borrowed: the view last under the mouse
    int movieRunning = 0;
    // Borrowed: the compressor choice and the shell the movies use in place
    // of the system's, for tests; null for the system's own.
    const MovieServices* movieServices = nullptr;
    CPtrList viewList{10};                   // borrowed CWarpwrightView*: source, target, morph
    std::unique_ptr<CMorphEngine> engine;    // null without a project
    std::unique_ptr<CCalcMorphThread> worker;
    // Engines the worker would not let go of, with the records they read;
    // freed once the worker is idle again.
    struct RetiredEngine {
        std::unique_ptr<CMorphEngine> engine;
        std::unique_ptr<MorphRecords> records;
    };
    std::vector<RetiredEngine> retiredEngines;
    CMdiClient mdiClient;
    int lastSliderPosition = 49;
    bool sliderWatched = false;              // the slider's timer runs

    // ---- the frame interface of the views
    int GetTool() const override { return state.tool; }
    int GetClickTurn() const override { return state.clickTurn; }
    void SetClickTurn(int turn) override;
    void SelectPoint(int index) override;
    void DeletePointPair(int index) override;
    CPointHistory* GetPointHistory() override { return history.get(); }
    void SetStatusText(const char* text) override;
    void SetCurrentView(CWarpwrightView* view) override { currentView = view; }
    void UpdateMagnifier(int x, int y) override;
    void RegisterView(CWarpwrightView* view) override;
    CWarpwrightView* GetView(int role) override;
    HWND GetFrameWindow() override { return m_hWnd; }

    // ---- the host interface of the advance control bar
    void SetAdvanceControlBar(CAdvanceControlBar* bar) override { advanceBar = bar; }
    CWarpwrightView* GetCurrentView() override { return currentView; }
    bool IsAdvanceBarFloating() override;

    // ---- operations other parts call
    CWarpwrightView* GetSourceView() { return GetView(0); }
    CWarpwrightView* GetTargetView() { return GetView(1); }
    CWarpwrightView* GetMorphView() { return GetView(2); }
    bool GetBackgroundColours(COLORREF* source, COLORREF* target) const override;
    void SetBackgroundColours(COLORREF source, COLORREF target) override;
    // Asks the save question when there are edits; false when the user's
    // save did not happen and the project stays open.
    bool CloseProject();
    // Renders the current frame (the render command).
    void RenderFrame();
    // Renders the current frame here and now, all three passes, and shows
    // it; false without the three views or a morph type. The worker must be
    // idle.
    bool RenderFrameNow();
    // Starts the worker on the prepared engine.
    void StartRender();
    // Cancels the worker's job and waits until it is idle; false when it
    // would not stop, and the engine must then not be freed.
    bool StopWorker();
    // Opens the two images as a new project (the dialog's OK).
    void StartNewProject(const char* sourcePath, const char* targetPath);
    // The project file's reader and writer. WriteProject asks for a name
    // when the project has none; SaveProjectAs always asks and keeps the old
    // name when the save does not happen.
    BOOL ReadProject(LPCTSTR path);
    BOOL WriteProject();
    BOOL SaveProjectAs();
    // The dialog bar's controls.
    int GetSliderPosition() const;
    int GetRenderMode() const;
    // Builds the icon menus once the main window exists and hands them over
    // as the template's and the frame's menus.
    bool InstallIconMenus(CMultiDocTemplate* docTemplate);

    // ---- overridables
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) noexcept override;

    // ---- message handlers
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    LRESULT OnHandOver(WPARAM wParam, LPARAM lParam);
    void OnSliderCustomDraw(NMHDR* nmhdr, LRESULT* result);
    void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    // Starts the slider's timer when the slider left the last position seen.
    void WatchSlider();

    // ---- commands
    void OnNewProject();
    // The new-project dialog; its OK starts the project.
    void RunNewProjectDialog();
    void OnOpenProject();
    void OnSaveProject();
    void OnSaveProjectAs();
    void OnImageSave();
    void OnImageSaveAs();
    void OnUndo();
    void OnRedo();
    BOOL OnToolCommand(UINT id);
    void OnCropResize();
    void OnProduceAnimation();
    void OnPreference();
    void OnViewAdvanceBar();
    void OnShowControlPoints();
    void OnShowPointFlags();
    void OnArrange1();
    void OnArrange2();
    void OnHelpContents();
    void OnTutorialMovie();
    void OnRenderCommand();
    void OnStartProject();
    void OnPreview();
    void OnMorphTypeChange();
    void OnHiddenSave();
    void OnUpdateCommand(CCmdUI* pCmdUI);

protected:
    bool CreateBars();
    void ResetDialogBar();
    void DestroyEngine();
    void Arrange(int arrangement);
    // The history's snapshot back into the two documents.
    void ApplyHistory();
    MorphCanvas CurrentCanvas() const;
    // Prepares the engine for the current frame (settings, points, slider
    // and morph type) after stopping the worker; false when there is
    // nothing to render.
    bool PrepareRender();
    // The engine's image of the chosen morph type; null without either.
    const MorphImageBuffer* ChosenBuffer() const;
    // The morph document's image from `buffer`, cropped and resized.
    void ShowRenderedImage(const MorphImageBuffer& buffer);
    CommandFacts CurrentFacts() const;
    // The three documents' child frames, found by title in the MDI client.
    void CloseProjectDocuments();
    // Closes the images a project open opened before it failed.
    void AbandonProjectImages(const std::vector<CWarpwrightDoc*>& docs);

    // The frame goes while a pass still runs: the worker and all it may read
    // are kept until the process ends instead of being freed under it.
    static void KeepToTheProcessEnd(std::unique_ptr<CCalcMorphThread> runningWorker,
                                    std::unique_ptr<CMorphEngine> itsEngine, std::unique_ptr<MorphRecords> itsRecords,
                                    std::vector<RetiredEngine> retired) noexcept;
    DECLARE_MESSAGE_MAP()
};

// What the advance control bar hands the render command.
AdvanceBarSettings ReadAdvanceBarSettings(CMainFrame& frame);
// Creates the docking bar that hosts the advance control bar; null on failure.
CControlBar* CreateAdvanceViewBar(CMainFrame& frame, CCreateContext* context);
