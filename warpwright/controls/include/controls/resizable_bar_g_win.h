// CResizableBarG: a sizing bar with a gripper and a close button while it is
// docked (a floating bar has its mini frame's caption instead). The close
// button hides the bar; clicking elsewhere on the gripper drags it.
#pragma once

#include "controls/resizable_bar_win.h"

class CResizableBarG : public CResizableBar {
    DECLARE_DYNAMIC(CResizableBarG)
public:
    CResizableBarG() noexcept;

    // True unless floating.
    virtual BOOL HasGripper() const noexcept;

    void CalcNonClientRect(CRect& rect, UINT dockBarId) noexcept override;
    void PaintNonClient(CDC* dc, CRect clientRect) noexcept override;
    // At idle time: the close button pushed (pointer over it, left button
    // down) or raised (over it, button up).
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) noexcept override;

protected:
    int gripperSize = 12;
    CPoint closePosition;      // the close button's middle, relative to the window
    bool pushed = false;
    bool raised = false;
    bool closePressed = false; // the left button went down on the close button

    // The close button's 11 x 11 box, relative to the window.
    CRect CloseBox() const noexcept;
    void PaintCloseButton(CDC* dc) noexcept;

    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnNcLButtonUp(UINT hitTest, CPoint point);
    LRESULT OnNcHitTest(CPoint point);

    DECLARE_MESSAGE_MAP()
};
