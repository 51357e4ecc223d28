// CAdvanceControlBar: set-up, the curve editing through the chart, the point
// list, the magnifier and the background colours.
#include "advance/advance_control_bar_win.h"

#include <cstdio>
#include <string>

#include "advance/advance_bar_host_win.h"
#include "advance/advance_bar_ids.h"
#include "app/control_point_list.h"
#include "magnifier_geometry.h"
#include "mfc/common_dialogs_win.h"
#include "point_list_texts.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_frame_win.h"
#include "app/warpwright_ids.h"
#include "app/warpwright_view_win.h"

using warpwright::CurvePoint;

// Null when there is no main window yet or no longer, or when the main window does not implement
// the interface. Every caller tests for that, as the bar can outlive or precede its host.
IAdvanceBarHost* AdvanceBarHost()
{
    return dynamic_cast<IAdvanceBarHost*>(AfxGetMainWnd());
}

namespace {

const COLORREF kTransparentColour = RGB(0xC0, 0xC0, 0xC0);
// The chosen index goes to the settings unchanged as blendType, so the order here is part of what
// a choice means, not just how the list looks.
const char* const kBlendTypes[] = {"From Top to Bottom", "From Bottom to Up", "From Left to Right",
                                   "From Right to Left", "Random"};
// UpdateMagnifier adds the chosen index to kMagnifierZoomMin, so the entries must rise in steps of
// one from that minimum.
const char* const kZooms[] = {"2X", "3X", "4X", "5X"};
const char* const kCurveLabel = "curve 1";

// The series is asked for sample 0, 1, 2 and so on until it refuses an index, so no count is
// needed. A null series gives an empty vector.
std::vector<CurvePoint> SamplesOf(CChartSeries* series)
{
    std::vector<CurvePoint> samples;
    CChartPoint p{};
    for (int i = 0; series != nullptr && series->GetSample(i, p); ++i)
        samples.push_back({p.x, p.y});
    return samples;
}

std::vector<CurvePoint> KeyPointsOf(CChartSeries* series)
{
    std::vector<CurvePoint> keys;
    CChartPoint p{};
    for (int i = 0; series != nullptr && series->GetKeyPoint(i, p); ++i)
        keys.push_back({p.x, p.y});
    return keys;
}

// A tab control takes "&" for the mark of a mnemonic and would underline the
// next letter: a label's own "&" is doubled to be shown as it stands.
std::string TabText(const char* label)
{
    // For example "A & B" comes out as "A && B"; a label without the sign is copied unchanged.
    std::string text;
    for (const char* c = label; *c; ++c) {
        text += *c;
        if (*c == '&')
            text += '&';
    }
    return text;
}

std::vector<CChartPoint> ChartPointsOf(const std::vector<CurvePoint>& points)
{
    std::vector<CChartPoint> out;
    for (const CurvePoint& p : points)
        out.push_back({p.x, p.y});
    return out;
}

} // namespace

IMPLEMENT_DYNCREATE(CAdvanceControlBar, CFormView)

BEGIN_MESSAGE_MAP(CAdvanceControlBar, CFormView)
    ON_MESSAGE(WM_CHART_CURVE_EDITED, OnCurveEdited)
    ON_NOTIFY(TCN_SELCHANGE, IDC_CURVE_TABS, OnTabChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_POINT_LIST, OnPointItemChanged)
    ON_WM_HSCROLL()
    ON_CBN_SELCHANGE(IDC_BLEND_TYPE, OnBlendTypeChanged)
    ON_CBN_SELCHANGE(IDC_MAGNIFIER_ZOOM, OnZoomChanged)
    ON_BN_CLICKED(IDC_ENABLE_TRANSPARENCE, OnEnableTransparence)
    ON_BN_CLICKED(IDC_ENABLE_BLEND, OnEnableBlend)
    ON_BN_CLICKED(IDC_LOCK, OnLock)
    ON_BN_CLICKED(IDC_INVERT, OnInvert)
    ON_BN_CLICKED(IDC_SOURCE_BACKGROUND, OnSourceBackground)
    ON_BN_CLICKED(IDC_TARGET_BACKGROUND, OnTargetBackground)
    ON_COMMAND_RANGE(ID_KEY_POINTS_5, ID_RESET_LOOP, OnKeyPreset)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CAdvanceControlBar::CAdvanceControlBar() noexcept : CFormView(IDD_ADVANCE_CONTROL_BAR) {}

// The host holds a plain pointer to this bar, set in OnInitialUpdate or OnTimer. It is taken back
// here, or the host would go on using a destroyed window.
CAdvanceControlBar::~CAdvanceControlBar() noexcept
{
    IAdvanceBarHost* host = AdvanceBarHost();
    if (host != nullptr)
        host->SetAdvanceControlBar(nullptr);
}

void CAdvanceControlBar::DoDataExchange(CDataExchange* pDX) noexcept
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SOFT_EDGE, softSlider);
    DDX_Control(pDX, IDC_BLEND_TYPE, blendTypeCombo);
    DDX_Control(pDX, IDC_RESET_CURVE, resetButton);
    DDX_Control(pDX, IDC_INSERT_KEY_POINT, insertKeyButton);
    DDX_Control(pDX, IDC_TARGET_BACKGROUND, targetColourButton);
    DDX_Control(pDX, IDC_SOURCE_BACKGROUND, sourceColourButton);
    DDX_Control(pDX, IDC_ENABLE_TRANSPARENCE, transparenceButton);
    DDX_Control(pDX, IDC_ENABLE_BLEND, blendButton);
    DDX_Control(pDX, IDC_LOCK, lockButton);
    DDX_Control(pDX, IDC_INVERT, invertButton);
    DDX_Control(pDX, IDC_MOVE_POINT, movePointButton);
    DDX_Control(pDX, IDC_DELETE_POINT, deletePointButton);
    DDX_Control(pDX, IDC_ADD_POINT, addPointButton);
    DDX_Control(pDX, IDC_GRAPH_FRAME, graphFrame);
    DDX_Control(pDX, IDC_CURVE_TABS, curveTabs);
    DDX_Control(pDX, IDC_POINT_LIST, pointList);
    DDX_Control(pDX, IDC_MAGNIFIER, magnifier);
    DDX_Control(pDX, IDC_MAGNIFIER_ZOOM, zoomCombo);
    // These three values are all that UpdateData moves between controls and fields. The lock and
    // the mode are not among them: their buttons' handlers change the fields and then set the
    // buttons to match.
    DDX_Slider(pDX, IDC_SOFT_EDGE, softEdge);
    DDX_CBIndex(pDX, IDC_BLEND_TYPE, blendType);
    DDX_CBIndex(pDX, IDC_MAGNIFIER_ZOOM, zoomIndex);
}

// ---- set-up

void CAdvanceControlBar::OnInitialUpdate() noexcept
{
    // The lists and the slider's range before the first exchange puts the
    // fields into them.
    for (const char* text : kBlendTypes)
        ::SendDlgItemMessageA(m_hWnd, IDC_BLEND_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    for (const char* text : kZooms)
        ::SendDlgItemMessageA(m_hWnd, IDC_MAGNIFIER_ZOOM, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendDlgItemMessageA(m_hWnd, IDC_SOFT_EDGE, TBM_SETRANGEMIN, FALSE, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_SOFT_EDGE, TBM_SETRANGEMAX, TRUE, warpwright::kSoftEdgeMax);
    // The exchange run from here binds the control members to their windows, so everything below
    // that uses pointList, the buttons or curveTabs has to come after it.
    CFormView::OnInitialUpdate();

    pointList.SetExtendedStyle(pointList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT |
                               LVS_EX_FLATSB);
    pointList.InsertColumn(0, "Index", LVCFMT_LEFT, 20);
    pointList.InsertColumn(1, "Source Point", LVCFMT_LEFT, 90);
    pointList.InsertColumn(2, "Target Point", LVCFMT_LEFT, 90);
    pointList.InsertColumn(3, "Morph Point", LVCFMT_LEFT, 90);

    // The two background buttons have no row here: they show a colour instead of a bitmap, and
    // RefreshBackgroundButtons sets that colour together with their tooltips.
    struct ButtonSetUp {
        CIconButton* button;
        UINT bitmap;
        const char* tooltip;
    };
    const ButtonSetUp buttons[] = {
        {&lockButton, IDB_LOCK, "Lock Distortion and Transparence(or Blend)"},
        {&transparenceButton, IDB_ENABLE_TRANSPARENCE, "Enable Transparence"},
        {&blendButton, IDB_ENABLE_BLEND, "Enable Blend"},
        {&invertButton, IDB_INVERT, "Invert"},
        {&resetButton, IDB_RESET, "Reset"},
        {&insertKeyButton, IDB_ADD_POINT, "Insert Key Point"},
        {&movePointButton, IDB_MOVE_POINT, "Move Point"},
        {&addPointButton, IDB_ADD_POINT, "Add Point"},
        {&deletePointButton, IDB_DELETE_POINT, "Del Point"},
    };
    for (const ButtonSetUp& b : buttons) {
        b.button->SetBitmapResources(b.bitmap, kTransparentColour);
        b.button->SetTooltipText(b.tooltip);
    }
    resetButton.SetPopupMenu(IDR_RESET_TYPE_MENU, m_hWnd);
    insertKeyButton.SetPopupMenu(IDR_KEY_POINT_MENU, m_hWnd);
    lockButton.SetChecked(lock != 0);
    transparenceButton.SetChecked(mode == kMorphModeTransparence);
    blendButton.SetChecked(mode == kMorphModeBlend);

    // The chart fills the graph frame but its border.
    CRect frame;
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
    // client coordinates, hence the conversion. Taking one pixel off each side leaves 198 by 98 of
    // a 200 by 100 frame.
    graphFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    frame.DeflateRect(1, 1);
    chart.Create(CHARTWELL_CLASS_NAME, "", WS_CHILD | WS_VISIBLE, frame, this, IDC_CHART);

    // The tabs must exist before ShowCurve, which asks for the current tab to find the curve to
    // show. The chart must exist too, since ShowCurve loads it.
    RebuildTabs();
    // The blend controls start hidden and disabled; ShowCurve below then decides through
    // ShowBlendControls whether the first tab needs them.
    blendControlsAvailable = 0;
    for (int id : {IDC_BLEND_TYPE, IDC_BLEND_TYPE_LABEL, IDC_SOFT_EDGE, IDC_SOFT_EDGE_LABEL}) {
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    }
    curves = warpwright::AdvanceCurves();
    ShowCurve();

    // Registered at once: a render may come before the first tick. The
    // timer only waits for a main window that is not there yet, since a
    // timer left ticking wakes the idle program ten times a second.
    IAdvanceBarHost* host = AdvanceBarHost();
    if (host != nullptr)
        host->SetAdvanceControlBar(this);
    else
        SetTimer(IDT_ADVANCE_BAR, 100);
    RefreshBackgroundButtons();
}

// Ticks every 100 ms until a main window with the host interface is there, then registers the bar
// and stops itself. Timers with other ids go to the base class.
void CAdvanceControlBar::OnTimer(UINT_PTR id)
{
    if (id != IDT_ADVANCE_BAR) {
        CFormView::OnTimer(id);
        return;
    }
    IAdvanceBarHost* host = AdvanceBarHost();
    if (host != nullptr) {
        host->SetAdvanceControlBar(this);
        KillTimer(IDT_ADVANCE_BAR);
    }
}

BOOL CAdvanceControlBar::PreTranslateMessage(MSG* pMsg) noexcept
{
    // Pressing Alt in a floating bar moves the focus to the main window, so that the keys that
    // follow go there. The message itself is still passed on below.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_MENU) {
        IAdvanceBarHost* host = AdvanceBarHost();
        CWnd* main = AfxGetMainWnd();
        if (host != nullptr && main != nullptr && host->IsAdvanceBarFloating())
            main->SetFocus();
    }
    return CFormView::PreTranslateMessage(pMsg);
}

// ---- settings

void CAdvanceControlBar::GetSettings(warpwright::AdvanceSettings& settings) noexcept
{
    // Without a window there are no controls to read, and the fields keep the values they last
    // had. With one, the exchange picks up what the controls show at this moment.
    if (m_hWnd != nullptr)
        UpdateData(TRUE);
    settings.mode = mode;
    settings.blendType = blendType;
    settings.softEdge = softEdge;
    curves.FillSettings(settings);
}

// ---- curves

int CAdvanceControlBar::CurrentTab() const noexcept
{
    // GetCurSel gives -1 when no tab is selected, and there may be no tab control yet; both count
    // as the first tab, so callers always get an index of 0 or more.
    const int tab = curveTabs.m_hWnd != nullptr ? curveTabs.GetCurSel() : 0;
    return tab < 0 ? 0 : tab;
}

// The tab index alone does not name a curve: the lock and the mode decide what each tab stands
// for. Changing either one therefore changes which curve the chart's content belongs to.
warpwright::CurveKind CAdvanceControlBar::EditedCurve() const noexcept
{
    return warpwright::EditedCurve(lock, mode, CurrentTab());
}

// Selecting a tab from code sends no TCN_SELCHANGE, so the chart still shows the old curve when
// this returns. The caller has to call ShowCurve afterwards.
void CAdvanceControlBar::RebuildTabs() noexcept
{
    curveTabs.DeleteAllItems();
    int index = 0;
    for (const char* label : warpwright::CurveTabLabels(lock, mode))
        curveTabs.InsertItem(index++, TabText(label).c_str());
    curveTabs.SetCurSel(0);
}

// The labels are switched together with their controls. Hiding alone would not do: a hidden
// control that is still enabled can be reached by its mnemonic.
void CAdvanceControlBar::ShowBlendControls() noexcept
{
    blendControlsAvailable = warpwright::BlendControlsShown(lock, mode, CurrentTab()) ? 1 : 0;
    for (int id : {IDC_BLEND_TYPE, IDC_BLEND_TYPE_LABEL, IDC_SOFT_EDGE, IDC_SOFT_EDGE_LABEL}) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        ::ShowWindow(control, blendControlsAvailable ? SW_SHOW : SW_HIDE);
        ::EnableWindow(control, blendControlsAvailable);
    }
}

// Replaces all the chart shows. The samples go in first, as the key points and the label belong to
// the series they make; without key points only the samples are set. This does not store anything:
// ReadBack does that.
void CAdvanceControlBar::LoadChart(const std::vector<CurvePoint>& samples, const std::vector<CurvePoint>& keys) noexcept
{
    chart.ResetAll();
    const std::vector<CChartPoint> points = ChartPointsOf(samples);
    chart.SetData(points.data(), int(points.size()), 0, 0, 0, true);
    if (!keys.empty()) {
        const std::vector<CChartPoint> keyPoints = ChartPointsOf(keys);
        chart.SetKeyData(keyPoints.data(), int(keyPoints.size()), 0, 0, 0);
    }
    if (CChartSeries* series = chart.GetCurve(0))
        series->SetLabel(kCurveLabel);
    chart.GetXAxis(0)->SetMarkersVisible(false);
    chart.GetYAxis(0)->SetMarkersVisible(false);
    chart.SetLegendVisible(false);
}

// Each position becomes the x of a sample and the curve's value there its y, so a value of 0.25 at
// position 3 is shown as the point (3, 0.25). The chart gets a copy, and edits return to the
// curves only through ReadBack.
void CAdvanceControlBar::ShowCurve() noexcept
{
    ShowBlendControls();
    const warpwright::CurveKind edited = EditedCurve();
    std::vector<CurvePoint> samples;
    const float* curve = curves.Curve(edited);
    for (int i = 0; i < kMorphPositions; ++i)
        samples.push_back({double(i), double(curve[i])});
    LoadChart(samples, curves.KeyPoints(edited));
}

// Stores the chart's samples and key points in the curve that the lock, the mode and the tab name
// at this moment, then asks for a new frame. It must run while those three still match what the
// chart shows. Without a series the fields are still updated and the frame is still rendered.
void CAdvanceControlBar::ReadBack() noexcept
{
    UpdateData(TRUE);
    CChartSeries* series = chart.GetCurve(0);
    if (series != nullptr)
        curves.ReadBack(lock, mode, CurrentTab(), SamplesOf(series), KeyPointsOf(series));
    PostRender();
}

// The command is posted, not sent, so the render runs only after the handler that asked for it has
// returned and sees all the changes that handler makes.
void CAdvanceControlBar::PostRender() noexcept
{
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr)
        main->PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
}

LRESULT CAdvanceControlBar::OnCurveEdited(WPARAM, LPARAM)
{
    ReadBack();
    return 0;
}

// Scroll messages from other controls are ignored. The handles are compared because the framework
// may pass a temporary object for the control instead of softSlider itself.
void CAdvanceControlBar::OnHScroll(UINT, UINT, CScrollBar* scrollBar)
{
    if (scrollBar != nullptr && scrollBar->m_hWnd == softSlider.m_hWnd)
        ReadBack();
}

void CAdvanceControlBar::OnBlendTypeChanged()
{
    ReadBack();
}

void CAdvanceControlBar::OnZoomChanged()
{
    // The zoom is not part of the settings, so no render is asked for; the next UpdateMagnifier
    // uses the new index.
    UpdateData(TRUE);
}

// The control already reports the new tab when this comes, so calling ReadBack here would store
// the old tab's curve in the new one. Edits were stored as the chart reported them, and the chart
// only needs loading.
void CAdvanceControlBar::OnTabChanged(NMHDR*, LRESULT* result)
{
    ShowCurve();
    *result = 0;
}

void CAdvanceControlBar::ToggleMode() noexcept
{
    // A mode that is neither of the two would become transparence.
    mode = mode == kMorphModeTransparence ? kMorphModeBlend : kMorphModeTransparence;
}

// The shown curve is read back under the choices it was shown with, before
// they change: read after the tabs were rebuilt, it would land in the first
// tab's (distortion) curve and overwrite it.
void CAdvanceControlBar::OnEnableTransparence()
{
    // This already posts the render, but the frame is drawn after this handler ends and so with
    // the new mode.
    ReadBack();
    ToggleMode();
    transparenceButton.SetChecked(mode == kMorphModeTransparence);
    blendButton.SetChecked(mode == kMorphModeBlend);
    RebuildTabs();
    // Called with the new lock and mode, and before ShowCurve, so that the chart shows the curves
    // as this call leaves them.
    curves.FollowLock(lock, mode);
    ShowCurve();
}

void CAdvanceControlBar::OnEnableBlend()
{
    OnEnableTransparence();   // both buttons switch the mode
}

// Follows the same order as the mode switch: store under the old lock, change it, rebuild the
// tabs, let the curves follow, then show the first tab's curve.
void CAdvanceControlBar::OnLock()
{
    ReadBack();
    lock = lock ? 0 : 1;
    lockButton.SetChecked(lock != 0);
    RebuildTabs();
    curves.FollowLock(lock, mode);
    ShowCurve();
}

void CAdvanceControlBar::OnInvert()
{
    CChartSeries* series = chart.GetCurve(0);
    if (series == nullptr)
        return;
    std::vector<CurvePoint> samples = SamplesOf(series);
    std::vector<CurvePoint> keys = KeyPointsOf(series);
    warpwright::InvertPoints(samples);
    // The key points too: the next drag resamples from them.
    warpwright::InvertPoints(keys);
    // The inverted points have to be in the chart before ReadBack, which takes what it stores from
    // the chart and not from these vectors.
    LoadChart(samples, keys);
    ReadBack();
}

// Unlike LoadChart, this gives the chart key points only and leaves the samples to it. ReadBack
// then fetches both, so the stored curve is whatever the chart made of the new key points.
void CAdvanceControlBar::SetKeyPoints(const std::vector<CurvePoint>& keys) noexcept
{
    const std::vector<CChartPoint> points = ChartPointsOf(keys);
    chart.SetKeyData(points.data(), int(points.size()), 0, 0, 0);
    if (CChartSeries* series = chart.GetCurve(0))
        series->SetLabel(kCurveLabel);
    ReadBack();
}

// The message map sends every command id from ID_KEY_POINTS_5 to ID_RESET_LOOP here, so an id in
// that range without a case of its own is dropped by the default branch.
void CAdvanceControlBar::OnKeyPreset(UINT id)
{
    using warpwright::KeyPreset;
    KeyPreset preset = KeyPreset::Five;
    switch (id) {
    case ID_KEY_POINTS_5: preset = KeyPreset::Five; break;
    case ID_KEY_POINTS_6: preset = KeyPreset::Six; break;
    case ID_KEY_POINTS_11: preset = KeyPreset::Eleven; break;
    case ID_RESET_LINE: preset = KeyPreset::Line; break;
    case ID_RESET_LOOP: preset = KeyPreset::Loop; break;
    default: return;
    }
    // The preset is given the stored values of the curve now shown, not the chart's samples.
    SetKeyPoints(warpwright::KeyPointPreset(preset, curves.Curve(EditedCurve())));
}

// ---- point list

void CAdvanceControlBar::ShowPoints(const CPtrList& source, const CPtrList& target, const float* morphX,
                                    const float* morphY, int morphCount) noexcept
{
    const std::vector<warpwright::PointRowTexts> rows =
        warpwright::PointListRows(ControlPointsOf(source), ControlPointsOf(target), morphX, morphY, morphCount);
    // While this is set, OnPointItemChanged ignores what the list reports, and no point is
    // selected in the frame by a mere refresh.
    selectingRow = true;   // inserting and deleting rows reports changes too
    // Surplus rows go from the end and the rest are rewritten in place, which keeps their
    // selection and the scroll position. With five rows shown and three needed, two are deleted
    // and three get new texts; with three shown and five needed, two are inserted at the end.
    while (pointList.GetItemCount() > int(rows.size()))
        pointList.DeleteItem(pointList.GetItemCount() - 1);
    for (size_t j = 0; j < rows.size(); ++j) {
        const int row = int(j);
        if (row >= pointList.GetItemCount())
            pointList.InsertItem(row, rows[j].index.c_str());
        else
            pointList.SetItemText(row, 0, rows[j].index.c_str());
        pointList.SetItemText(row, 1, rows[j].source.c_str());
        pointList.SetItemText(row, 2, rows[j].target.c_str());
        pointList.SetItemText(row, 3, rows[j].morph.c_str());
    }
    selectingRow = false;
}

// Selects a row on behalf of the program, not the user: the flag stops the change from going back
// to the frame as a new SelectPoint. An index outside the list, or a list without a window,
// changes nothing.
void CAdvanceControlBar::SelectRow(int index) noexcept
{
    if (pointList.m_hWnd == nullptr || index < 0 || index >= pointList.GetItemCount())
        return;
    selectingRow = true;
    const int selected = pointList.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        pointList.SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    pointList.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    pointList.EnsureVisible(index, FALSE);
    selectingRow = false;
}

void CAdvanceControlBar::OnPointItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (selectingRow || !(change->uChanged & LVIF_STATE))
        return;
    // Only a row that becomes selected counts. When the user goes from row 2 to row 5, row 2
    // reports losing the selection and is ignored, and row 5 reports gaining it and is passed on.
    // Focus changes alone do not pass either.
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) {
        IWarpwrightFrame* frame = WarpwrightFrame();
        if (frame != nullptr)
            frame->SelectPoint(change->iItem);
    }
}

// ---- magnifier

void CAdvanceControlBar::UpdateMagnifier(int x, int y) noexcept
{
    UpdateData(TRUE);
    IAdvanceBarHost* host = AdvanceBarHost();
    // Each step tolerates a missing one before it, so a document at the end proves that the host
    // is there too; that is why host is used below without another test.
    CWarpwrightView* view = host != nullptr ? host->GetCurrentView() : nullptr;
    CWarpwrightDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
    if (doc == nullptr || doc->GetImage() == nullptr)
        return;
    // The button face colour stands in for both backgrounds unless the host fills in its own.
    COLORREF source = ::GetSysColor(COLOR_BTNFACE), target = source;
    host->GetBackgroundColours(&source, &target);
    // Index 0 magnifies by kMagnifierZoomMin and index 2 by two more. A document of role 1 gets
    // the target background, any other role the source background.
    magnifier.Magnify(doc->GetImage(), x, y, zoomIndex + warpwright::kMagnifierZoomMin,
                      ControlPointsOf(doc->GetPoints()), doc->GetRole() == 1 ? target : source);
}

// ---- background colours

void CAdvanceControlBar::RefreshBackgroundButtons() noexcept
{
    // The buttons have no windows until the first exchange has bound them, and a call before that
    // does nothing.
    if (sourceColourButton.m_hWnd == nullptr)
        return;
    COLORREF source = 0, target = 0;
    IAdvanceBarHost* host = AdvanceBarHost();
    if (host != nullptr)
        host->GetBackgroundColours(&source, &target);
    struct Row {
        CIconButton* button;
        COLORREF colour;
        const char* format;
    };
    const Row rows[] = {
        {&sourceColourButton, source, "Source Image Background R:%d G:%d B:%d"},
        {&targetColourButton, target, "Target Image Background R:%d G:%d B:%d"},
    };
    for (const Row& row : rows) {
        // The resting and the hot state get the same colour, so the button does not change its
        // colour under the pointer.
        row.button->SetStateColor(warpwright::kRestBackground, row.colour);
        row.button->SetStateColor(warpwright::kHotBackground, row.colour);
        // The longest text, with all three values at 255, has 41 characters and the closing zero,
        // so nothing is cut off.
        char text[96];
        std::snprintf(text, sizeof text, row.format, GetRValue(row.colour), GetGValue(row.colour),
                      GetBValue(row.colour));
        row.button->SetTooltipText(text);
    }
}

// Both colours are fetched although one is edited, since the host takes them back as a pair and
// the other must return unchanged. Without a host, or when it has no colours to give, no dialog
// opens.
void CAdvanceControlBar::ChooseBackground(bool forSource) noexcept
{
    IAdvanceBarHost* host = AdvanceBarHost();
    COLORREF source = 0, target = 0;
    if (host == nullptr || !host->GetBackgroundColours(&source, &target))
        return;
    CColorDialog dialog(forSource ? source : target, CC_FULLOPEN | CC_RGBINIT, this);
    // Cancelling leaves the host's colours, the picture and the buttons as they were.
    if (dialog.DoModal() != IDOK)
        return;
    (forSource ? source : target) = dialog.GetColor();
    // The host must have the new pair first: RefreshBackgroundButtons asks it for the colours
    // again instead of taking them from here.
    host->SetBackgroundColours(source, target);
    PostRender();
    RefreshBackgroundButtons();
}

void CAdvanceControlBar::OnSourceBackground()
{
    ChooseBackground(true);
}

void CAdvanceControlBar::OnTargetBackground()
{
    ChooseBackground(false);
}
