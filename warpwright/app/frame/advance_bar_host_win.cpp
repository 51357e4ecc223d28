// The docking bar of the advance control bar, and the settings it hands the
// render command. Until the bar has its own controls, the bar hosts its
// empty form and the render takes the bar's start settings.
#include "main_frame_win.h"

#include "warpwright_resource.h"

namespace {
const char kViewBarTitle[] = "Advance Control Bar";
} // namespace

CControlBar* CreateAdvanceViewBar(CMainFrame& frame, CCreateContext*)
{
    auto bar = std::make_unique<CDialogBar>();
    if (!bar->Create(&frame, IDD_ADVANCE_CONTROL_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, IDW_ADVANCE_VIEW_BAR)) {
        return nullptr;
    }
    bar->SetWindowText(kViewBarTitle);
    return bar.release();
}

AdvanceBarSettings ReadAdvanceBarSettings(CMainFrame&) { return DefaultAdvanceBarSettings(); }
