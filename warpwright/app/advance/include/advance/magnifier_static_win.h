// CMagnifierStatic: the advance control bar's magnifier, drawn on request
// with part of an image, a white cross at its centre and magenta marks on the
// control points.
#pragma once

#include "mfc/mfc_win.h"

#include <vector>

#include "app/control_points.h"

class CRasterImage;

class CMagnifierStatic : public CStatic {
public:
    // x, y: the image position, y counted from the bottom; zoom 2..5;
    // points with y counted from the top, as the documents hold them. Parts
    // of the view outside the image show `background`.
    void Magnify(CRasterImage* image, int x, int y, int zoom, const std::vector<PackedControlPoint>& points,
                 COLORREF background) noexcept;
    // The same into any device context whose client area is `client`.
    static void Draw(HDC dc, const RECT& client, CRasterImage* image, int x, int y, int zoom,
                     const std::vector<PackedControlPoint>& points, COLORREF background) noexcept;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
