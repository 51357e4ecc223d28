// CWarpwrightView: a document's image at a zoom, with its control points and
// their numbers; the mouse edits the points with the main frame's tool.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/doc_view_win.h"

#include "app/view_mapping.h"

class CWarpwrightDoc;

class CWarpwrightView : public CScrollView {
    DECLARE_DYNCREATE(CWarpwrightView)
public:
    CWarpwrightView() noexcept;
    ~CWarpwrightView() noexcept override;

    // ---- attributes
    int originX = 0;       // where the image's top-left corner is drawn
    int originY = 0;
    int showPoints = 1;
    int showNumbers = 0;
    int selected = -1;     // -1: none
    float zoom = 1.0f;
    int dragging = 0;      // 1 while a point is being moved

    CWarpwrightDoc* GetDocument() const noexcept;
    int GetRole() const noexcept;
    int GetSelected() const noexcept { return selected; }
    void SetSelected(int index) noexcept { selected = index; }
    float GetZoom() const noexcept { return zoom; }
    // The mapping of the current client size, image, zoom and scroll position.
    ViewMapping CurrentMapping() const noexcept;

    // ---- overridables
    void OnInitialUpdate() noexcept override;
    void OnDraw(CDC* pDC) noexcept override;

    // ---- message handlers
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnCenterView();
    void OnControlPoint();
    void OnPointFlag();
    void OnUpdateControlPoint(CCmdUI* pCmdUI);
    void OnUpdatePointFlag(CCmdUI* pCmdUI);

private:
    void UpdateScrollSizes() noexcept;
    // The image pixel under a client point; false outside the image.
    bool PixelUnder(CPoint point, float* px, float* py, int* x, int* y) const noexcept;

    DECLARE_MESSAGE_MAP()
};
