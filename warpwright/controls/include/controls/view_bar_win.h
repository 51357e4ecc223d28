// CViewBar: a caption bar that hosts a frame window with a view inside it, so
// that a form view can dock and float like a bar. The frame and its view fill
// the bar's client area.
#pragma once

#include "controls/resizable_bar_cf_win.h"

class CViewBar : public CResizableBarCF {
    DECLARE_DYNAMIC(CViewBar)
public:
    CViewBar() noexcept;
    ~CViewBar() noexcept override;

    // Creates the bar with a view of viewClass inside. Without a context the
    // thread's main window is the view's current frame.
    virtual BOOL CreateWithView(CWnd* parent, CRuntimeClass* viewClass, CCreateContext* context, LPCTSTR title,
                                DWORD style, UINT id) noexcept;

protected:
    CCreateContext createContext;   // pointers borrowed from the caller's context
    CFrameWnd* viewFrame = nullptr; // owned until its window exists, then it deletes itself with it

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
