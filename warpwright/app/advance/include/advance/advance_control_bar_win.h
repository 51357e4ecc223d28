// CAdvanceControlBar: the form view (dialog 180) of the view bar "Advance
// Control Bar": the three curves edited with the chart, the mode, lock and
// key-point presets, the point list, the magnifier and the background
// colours of the two input images.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/doc_view_win.h"

#include "advance/advance_curves.h"
#include "chartwell10/chartwell_win.h"
#include "controls/icon_button_win.h"
#include "advance/magnifier_static_win.h"

class CAdvanceControlBar : public CFormView {
    DECLARE_DYNCREATE(CAdvanceControlBar)
public:
    CAdvanceControlBar() noexcept;
    ~CAdvanceControlBar() noexcept override;

    // ---- operations used by the main frame
    // UpdateData, then the mode, blend type, soft edge and the three curves.
    void GetSettings(warpwright::AdvanceSettings& settings) noexcept;
    // The point list: one row per source point; morphX and morphY hold
    // morphCount morph points (may be null).
    void ShowPoints(const CPtrList& source, const CPtrList& target, const float* morphX, const float* morphY,
                    int morphCount) noexcept;
    // Selects, focuses and shows row `index`, without reporting it back.
    void SelectRow(int index) noexcept;
    // The magnifier at image position (x, y), y counted from the bottom, of
    // the frame's current view.
    void UpdateMagnifier(int x, int y) noexcept;
    // The background-colour buttons' colours and tooltips from the records.
    void RefreshBackgroundButtons() noexcept;

    // ---- overridables
    void OnInitialUpdate() noexcept override;
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override;

    // ---- for tests: the state the user sees
    int GetLock() const noexcept { return lock; }
    int GetMode() const noexcept { return mode; }
    CChart& GetChart() noexcept { return chart; }

protected:
    void DoDataExchange(CDataExchange* pDX) noexcept override;

    // ---- message handlers
    LRESULT OnCurveEdited(WPARAM, LPARAM);
    void OnTabChanged(NMHDR* header, LRESULT* result);
    void OnPointItemChanged(NMHDR* header, LRESULT* result);
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    void OnBlendTypeChanged();
    void OnZoomChanged();
    void OnEnableTransparence();
    void OnEnableBlend();
    void OnLock();
    void OnInvert();
    void OnKeyPreset(UINT id);
    void OnSourceBackground();
    void OnTargetBackground();
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    int CurrentTab() const noexcept;
    warpwright::CurveKind EditedCurve() const noexcept;
    // Shows the tabs of the lock and the mode (the first one selected).
    void RebuildTabs() noexcept;
    void ShowBlendControls() noexcept;
    // Loads the edited curve (and its key points) into the chart.
    void ShowCurve() noexcept;
    void LoadChart(const std::vector<warpwright::CurvePoint>& samples,
                   const std::vector<warpwright::CurvePoint>& keys) noexcept;
    // Takes the chart's curve into the curves and asks for a render.
    void ReadBack() noexcept;
    void SetKeyPoints(const std::vector<warpwright::CurvePoint>& keys) noexcept;
    void ToggleMode() noexcept;
    void ChooseBackground(bool source) noexcept;
    void PostRender() noexcept;

    // ---- controls of dialog 180
    CSliderCtrl softSlider;
    CComboBox blendTypeCombo;
    CIconButton resetButton, insertKeyButton, targetColourButton, sourceColourButton;
    CIconButton transparenceButton, blendButton, lockButton, invertButton;
    CIconButton movePointButton, deletePointButton, addPointButton;   // hidden, no action
    CStatic graphFrame;
    CTabCtrl curveTabs;
    CListCtrl pointList;
    CMagnifierStatic magnifier;
    CComboBox zoomCombo;
    CChart chart;

    // ---- fields
    int zoomIndex = 0;   // 0 = "2X"
    int blendType = kBlendTopToBottom;
    int softEdge = warpwright::kDefaultSoftEdge;
    warpwright::AdvanceCurves curves;   // with the key points each was edited with
    int blendControlsAvailable = 0;
    int lock = 1;
    int mode = kMorphModeTransparence;
    bool selectingRow = false;   // the list's own notifications are ours, not the user's
};
