// CResizableBarCF: a gripper bar whose gripper is a flat caption band with the
// bar's title, in the caption colours of an active window while the focus is
// inside the bar and of an inactive one otherwise, blended to the gradient
// colour when the system draws gradient captions.
#pragma once

#include "controls/resizable_bar_g_win.h"

class CResizableBarCF : public CResizableBarG {
    DECLARE_DYNAMIC(CResizableBarCF)
public:
    // Picks the caption font: "Tahoma" when installed, else "Arial".
    CResizableBarCF() noexcept;

    void PaintNonClient(CDC* dc, CRect clientRect) noexcept override;
    // The close button's state, and whether the focus is inside the bar.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) noexcept override;

protected:
    bool active = false;
    CString captionFont;

    void PaintCaption(CDC* dc, CRect band, bool vertical) noexcept;
};
