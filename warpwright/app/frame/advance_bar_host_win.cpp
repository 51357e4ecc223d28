// The docking view bar that hosts the advance control bar, and the settings
// the bar hands the render command.
#include "main_frame_win.h"

#include "advance/advance_control_bar_win.h"
#include "controls/view_bar_win.h"
#include "warpwright_resource.h"

namespace {
const char kViewBarTitle[] = "Advance Control Bar";
} // namespace

CControlBar* CreateAdvanceViewBar(CMainFrame& frame, CCreateContext* context)
{
    auto bar = std::make_unique<CViewBar>();
    if (!bar->CreateWithView(&frame, RUNTIME_CLASS(CAdvanceControlBar), context, kViewBarTitle,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP, IDW_ADVANCE_VIEW_BAR)) {
        return nullptr;
    }
    return bar.release();
}

// The bar's settings; its start settings while it does not exist (yet).
AdvanceBarSettings ReadAdvanceBarSettings(CMainFrame& frame)
{
    if (!frame.advanceBar) {
        return DefaultAdvanceBarSettings();
    }
    AdvanceBarSettings settings;
    frame.advanceBar->GetSettings(settings);
    return settings;
}

bool CMainFrame::IsAdvanceBarFloating() { return viewBar && viewBar->IsFloating(); }
