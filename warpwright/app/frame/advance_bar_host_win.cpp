// The docking view bar of the advance control bar, and the settings it hands
// the render command. Until the bar has its own controls, the view bar hosts
// its empty form (dialog 180) and the render takes the bar's start settings.
#include "main_frame_win.h"

#include "mfc/doc_view.h"

#include "view_bar_win.h"
#include "warpwright_resource.h"

namespace {
const char kViewBarTitle[] = "Advance Control Bar";
} // namespace

// The advance control bar's form without its controls.
class CAdvanceBarForm : public CFormView {
    DECLARE_DYNCREATE(CAdvanceBarForm)
public:
    CAdvanceBarForm() noexcept : CFormView(IDD_ADVANCE_CONTROL_BAR) {}
};

IMPLEMENT_DYNCREATE(CAdvanceBarForm, CFormView)

CControlBar* CreateAdvanceViewBar(CMainFrame& frame, CCreateContext* context)
{
    auto bar = std::make_unique<CViewBar>();
    if (!bar->CreateWithView(&frame, RUNTIME_CLASS(CAdvanceBarForm), context, kViewBarTitle,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP, IDW_ADVANCE_VIEW_BAR)) {
        return nullptr;
    }
    return bar.release();
}

AdvanceBarSettings ReadAdvanceBarSettings(CMainFrame&) { return DefaultAdvanceBarSettings(); }
