// CChildFrame: the frame of one project image: a tool window with rounded
// corners that the user can minimise but not close.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/frame_wnd_win.h"

// The corner ellipse of the rounded region.
constexpr int kChildCornerEllipse = 15;

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() noexcept = default;
    ~CChildFrame() noexcept override = default;

    CRgn region;  // owned until handed to the window

    BOOL PreCreateWindow(CREATESTRUCT& cs) noexcept override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();

protected:
    void UpdateRegion() noexcept;
    DECLARE_MESSAGE_MAP()
};
