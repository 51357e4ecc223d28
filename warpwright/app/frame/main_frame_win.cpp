// The main frame's windows: its bars, menus, MDI client, timer and worker.
#include "main_frame_win.h"

#include "app/calc_morph_thread_win.h"
#include "morph/morph_engine.h"
#include "app/morph_worker_loop.h"
#include "app/point_history.h"
#include "startup_splash_win.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

namespace {
// The slider's timer and its period. It runs only while the slider moves:
// a timer that ticked for the frame's whole life woke an idle program ten
// times a second.
constexpr UINT_PTR kSliderTimerId = 101;
constexpr UINT kSliderTimerMs = 100;
constexpr UINT kEditToolBarId = 0xE820;
// The images of both tool bars.
constexpr int kToolImageSide = 20;

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// The morph types of the combo box, in render-mode order.
const char* const kMorphTypes[] = {"Source Warp", "Target Warp", "Morph Merge"};
} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_MEASUREITEM()
    ON_WM_MENUCHAR()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(kHandOverCoarse, OnHandOver)
    ON_MESSAGE(kHandOverMedium, OnHandOver)
    ON_MESSAGE(kHandOverFine, OnHandOver)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_FRAME_SLIDER, OnSliderCustomDraw)
    ON_COMMAND(ID_PROJECT_NEW, OnNewProject)
    ON_COMMAND(ID_PROJECT_OPEN, OnOpenProject)
    ON_COMMAND(ID_PROJECT_SAVE, OnSaveProject)
    ON_COMMAND(ID_PROJECT_SAVE_AS, OnSaveProjectAs)
    ON_COMMAND(ID_IMAGE_SAVE, OnImageSave)
    ON_COMMAND(ID_IMAGE_SAVE_AS, OnImageSaveAs)
    ON_COMMAND(ID_EDIT_UNDO, OnUndo)
    ON_COMMAND(ID_EDIT_REDO, OnRedo)
    ON_COMMAND_EX(ID_TOOL_NORMAL, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_ADD_POINT, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_ADD_TWO_POINTS, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_MOVE_POINT, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_DELETE_POINT, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_ZOOM_IN, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_ZOOM_OUT, OnToolCommand)
    ON_COMMAND(ID_CROP_RESIZE, OnCropResize)
    ON_COMMAND(ID_PRODUCE_ANIMATION, OnProduceAnimation)
    ON_COMMAND(ID_PREFERENCE, OnPreference)
    ON_COMMAND(ID_VIEW_ADVANCE_BAR, OnViewAdvanceBar)
    ON_COMMAND(ID_SHOW_CONTROL_POINTS, OnShowControlPoints)
    ON_COMMAND(ID_SHOW_POINT_FLAGS, OnShowPointFlags)
    ON_COMMAND(ID_ARRANGE_1, OnArrange1)
    ON_COMMAND(ID_ARRANGE_2, OnArrange2)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(ID_TUTORIAL_MOVIE, OnTutorialMovie)
    ON_COMMAND(ID_RENDER_FRAME, OnRenderCommand)
    ON_COMMAND(ID_START_PROJECT, OnStartProject)
    ON_COMMAND(IDC_PREVIEW, OnPreview)
    ON_CBN_SELCHANGE(IDC_MORPH_TYPE, OnMorphTypeChange)
    ON_COMMAND(IDC_SAVE_HIDDEN, OnHiddenSave)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_ADD_POINT, ID_TUTORIAL_MOVIE, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateCommand)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() noexcept = default;

CMainFrame::~CMainFrame() noexcept
{
    // The worker first: it may still hold the engine. The window's end has
    // cancelled its job, asked it to stop and waited already.
    if (worker) {
        if (!worker->Stop(0)) {
            // A pass that would not stop still runs, on the worker and on
            // the helper threads of its split: the worker, its events and
            // everything a pass may read stay to the process's end.
            KeepToTheProcessEnd(std::move(worker), std::move(engine), std::move(records), std::move(retiredEngines));
        }
    }
    worker.reset();
    engine.reset();
    retiredEngines.clear();
    delete viewBar;
}

void CMainFrame::KeepToTheProcessEnd(std::unique_ptr<CCalcMorphThread> runningWorker,
                                     std::unique_ptr<CMorphEngine> itsEngine, std::unique_ptr<MorphRecords> itsRecords,
                                     std::vector<RetiredEngine> retired) noexcept
{
    struct Kept {
        std::unique_ptr<CCalcMorphThread> worker;
        RetiredEngine current;
        std::vector<RetiredEngine> retired;
    };
    // Never freed: nothing may end what a running pass uses.
    static auto* kept = new std::vector<Kept>;
    kept->push_back(Kept{std::move(runningWorker), RetiredEngine{std::move(itsEngine), std::move(itsRecords)},
                         std::move(retired)});
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    if (!CreateBars()) {
        return -1;
    }
    ResetDialogBar();
    ShowWindow(SW_SHOWMAXIMIZED);
    CStartupSplash::ShowSplashScreen(this);
    lastSliderPosition = GetSliderPosition();
    worker = std::make_unique<CCalcMorphThread>(m_hWnd);
    if (!worker->Begin()) {
        worker.reset();
        return -1;
    }
    return 0;
}

bool CMainFrame::CreateBars()
{
    if (!mainToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !mainToolBar.LoadToolBar(IDR_MAINFRAME)) {
        return false;
    }
    mainToolBar.ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
    // Each button shows the short text of its command: the string's last part.
    for (int i = 0; i < mainToolBar.GetCount(); ++i) {
        if (mainToolBar.GetButtonStyle(i) & TBBS_SEPARATOR) {
            continue;
        }
        CString full;
        if (AfxLoadString(mainToolBar.GetItemID(i), full)) {
            const int lastBreak = full.ReverseFind('\n');
            mainToolBar.SetButtonText(i, lastBreak >= 0 ? full.Mid(lastBreak + 1) : full);
        }
    }
    // The control lays its buttons out anew for their texts (one row of
    // text each) before they are measured.
    mainToolBar.SendMessage(TB_SETMAXTEXTROWS, 1);
    CSize largest(0, 0);
    for (int i = 0; i < mainToolBar.GetCount(); ++i) {
        if (mainToolBar.GetButtonStyle(i) & TBBS_SEPARATOR) {
            continue;
        }
        CRect rect;
        mainToolBar.GetItemRect(i, &rect);
        largest.cx = std::max(largest.cx, static_cast<LONG>(rect.Width()));
        largest.cy = std::max(largest.cy, static_cast<LONG>(rect.Height()));
    }
    mainToolBar.SetSizes(largest, CSize(kToolImageSide, kToolImageSide));

    if (!statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !statusBar.SetIndicators(kIndicators, 4)) {
        return false;
    }

    if (!editToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT, kEditToolBarId) ||
        !editToolBar.LoadToolBar(IDR_EDIT_TOOLBAR)) {
        return false;
    }
    editToolBar.ModifyStyle(0, TBSTYLE_FLAT);

    const DWORD barStyle = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    mainToolBar.SetBarStyle(mainToolBar.GetBarStyle() | barStyle);
    editToolBar.SetBarStyle(editToolBar.GetBarStyle() | barStyle);
    mainToolBar.EnableDocking(CBRS_ALIGN_ANY);
    editToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&mainToolBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&editToolBar, AFX_IDW_DOCKBAR_LEFT);

    viewBar = CreateAdvanceViewBar(*this, nullptr);
    if (!viewBar) {
        return false;
    }
    viewBar->EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(viewBar, AFX_IDW_DOCKBAR_BOTTOM);

    // The framework's dialog bar shows only when WS_VISIBLE is asked for.
    if (!dialogBar.Create(this, IDD_MORPH_DIALOG_BAR, WS_VISIBLE | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY,
                          IDW_MORPH_DIALOG_BAR)) {
        return false;
    }
    dialogBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // A row of its own under the view bar: the framework would add it to the
    // view bar's row.
    RecalcLayout();
    CRect below;
    viewBar->GetWindowRect(&below);
    below.OffsetRect(0, below.Height());
    DockControlBar(&dialogBar, AFX_IDW_DOCKBAR_BOTTOM, &below);
    if (CWnd* combo = dialogBar.GetDlgItem(IDC_MORPH_TYPE)) {
        for (const char* type : kMorphTypes) {
            combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
        }
    }
    return true;
}

void CMainFrame::ResetDialogBar()
{
    dialogBar.SetDlgItemText(IDC_DEGREE_EDIT, "0.00");
    if (CWnd* slider = dialogBar.GetDlgItem(IDC_FRAME_SLIDER)) {
        slider->SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        slider->SendMessage(TBM_SETPOS, TRUE, 49);
        slider->SendMessage(TBM_SETPAGESIZE, 0, 5);
    }
    if (CWnd* combo = dialogBar.GetDlgItem(IDC_MORPH_TYPE)) {
        combo->SendMessage(CB_SETCURSEL, kRenderMorphMerge, 0);
    }
}

int CMainFrame::GetSliderPosition() const
{
    HWND slider = ::GetDlgItem(dialogBar.m_hWnd, IDC_FRAME_SLIDER);
    return slider ? static_cast<int>(::SendMessageA(slider, TBM_GETPOS, 0, 0)) : 0;
}

int CMainFrame::GetRenderMode() const
{
    HWND combo = ::GetDlgItem(dialogBar.m_hWnd, IDC_MORPH_TYPE);
    return combo ? static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) : -1;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) noexcept
{
    if (!CMDIFrameWnd::OnCreateClient(lpcs, pContext)) {
        return FALSE;
    }
    if (!mdiClient.SubclassWindow(m_hWndMDIClient)) {
        return FALSE;
    }
    mdiClient.SetTile(1);
    mdiClient.SetBitmap(IDB_MDI_BACKGROUND);
    return TRUE;
}

bool CMainFrame::InstallIconMenus(CMultiDocTemplate* docTemplate)
{
    const UINT toolBars[] = {IDR_MAINFRAME, IDR_EDIT_TOOLBAR};
    if (!documentMenu.LoadMenu(IDR_MORPHTYPE) || !defaultMenu.LoadMenu(IDR_MAINFRAME)) {
        return false;
    }
    documentMenu.LoadToolbars(toolBars, 2);
    defaultMenu.LoadToolbars(toolBars, 2);
    if (docTemplate) {
        if (docTemplate->m_hMenuShared && docTemplate->m_hMenuShared != documentMenu.m_hMenu) {
            ::DestroyMenu(docTemplate->m_hMenuShared);
        }
        docTemplate->m_hMenuShared = documentMenu.m_hMenu;
    }
    HMENU old = ::GetMenu(m_hWnd);
    ::SetMenu(m_hWnd, defaultMenu.m_hMenu);
    m_hMenuDefault = defaultMenu.m_hMenu;
    if (old && old != defaultMenu.m_hMenu) {
        ::DestroyMenu(old);
    }
    DrawMenuBar();
    return true;
}

void CMainFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU && lpMeasureItemStruct->itemData != 0 && documentMenu.m_hMenu) {
        documentMenu.MeasureItem(lpMeasureItemStruct);
        return;
    }
    CMDIFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

LRESULT CMainFrame::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
{
    if (CIconMenu::IsIconMenu(pMenu)) {
        return CIconMenu::FindMnemonic(nChar, nFlags, pMenu);
    }
    return CMDIFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CMDIFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (!bSysMenu && CIconMenu::IsIconMenu(pPopupMenu)) {
        CIconMenu::PrepareForPopup(dynamic_cast<CIconMenu*>(pPopupMenu));
    }
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id != kSliderTimerId) {
        CMDIFrameWnd::OnTimer(id);
        return;
    }
    const int position = GetSliderPosition();
    const bool moved = position != lastSliderPosition;
    if (SliderTickRenders(position, movieRunning != 0, lastSliderPosition)) {
        dialogBar.SetDlgItemText(IDC_DEGREE_EDIT, DegreeText(position, 100).c_str());
        PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
    }
    // A tick that finds the slider where the last one left it ends the watch
    // until the slider moves again.
    if (!moved) {
        KillTimer(kSliderTimerId);
        sliderWatched = false;
    }
}

void CMainFrame::WatchSlider()
{
    if (sliderWatched || GetSliderPosition() == lastSliderPosition) {
        return;
    }
    sliderWatched = SetTimer(kSliderTimerId, kSliderTimerMs, nullptr) != 0;
}

void CMainFrame::OnHScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    HWND slider = ::GetDlgItem(dialogBar.m_hWnd, IDC_FRAME_SLIDER);
    if (scrollBar && scrollBar->m_hWnd == slider) {
        WatchSlider();
    }
    CMDIFrameWnd::OnHScroll(code, position, scrollBar);
}

void CMainFrame::OnSliderCustomDraw(NMHDR* nmhdr, LRESULT* result)
{
    HWND slider = nmhdr->hwndFrom;
    const int maximum = static_cast<int>(::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0));
    const int position = static_cast<int>(::SendMessageA(slider, TBM_GETPOS, 0, 0));
    dialogBar.SetDlgItemText(IDC_DEGREE_EDIT, DegreeText(position, maximum).c_str());
    // Every change of the position repaints the slider, whoever made it.
    WatchSlider();
    *result = CDRF_DODEFAULT;
}

void CMainFrame::OnClose()
{
    if (!CloseProject()) {
        return;
    }
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    KillTimer(kSliderTimerId);
    sliderWatched = false;
    // The worker's hand-overs go to this window: end the thread while the
    // window can still take them.
    if (worker) {
        StopWorker();
        worker->Stop();
    }
    // The template keeps its shared menu beyond this frame; the icon menu
    // destroys the handle.
    if (CWinApp* app = AfxGetApp()) {
        POSITION pos = app->GetFirstDocTemplatePosition();
        while (pos) {
            if (auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(pos))) {
                if (docTemplate->m_hMenuShared == documentMenu.m_hMenu) {
                    docTemplate->m_hMenuShared = nullptr;
                }
            }
        }
    }
    CMDIFrameWnd::OnDestroy();
}
