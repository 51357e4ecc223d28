// The magnifier's drawing: the clipped stretch, the cross and the marks.
#include "advance/magnifier_static_win.h"

#include "magnifier_geometry.h"
#include "imagelib/raster_image.h"

namespace {

// Paints the magnifier straight into the window on request, not in answer to a paint message.
// Magnify obtains the device context and Draw does the work: background, then the visible part of
// the image, then the centre cross and point marks on top. The geometry functions supply all
// positions, and erasing is suppressed so the last picture stays.
const COLORREF kCrossColour = RGB(255, 255, 255);
const COLORREF kMarkColour = RGB(255, 0, 255);

// LineTo leaves out its end pixel, hence the + 1: reach 5 at x = 50 covers 45 to 55.
void Cross(HDC dc, int x, int y, int reach)
{
    ::MoveToEx(dc, x - reach, y, nullptr);
    ::LineTo(dc, x + reach + 1, y);
    ::MoveToEx(dc, x, y - reach, nullptr);
    ::LineTo(dc, x, y + reach + 1);
}

} // namespace

BEGIN_MESSAGE_MAP(CMagnifierStatic, CStatic)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CMagnifierStatic::OnEraseBkgnd(CDC*)
{
    return TRUE;   // what was magnified stays until the next request
}

void CMagnifierStatic::Magnify(CRasterImage* image, int x, int y, int zoom,
                               const std::vector<PackedControlPoint>& points, COLORREF background) noexcept
{
    if (m_hWnd == nullptr)
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HDC dc = ::GetDC(m_hWnd);
    if (dc == nullptr)
        return;
    Draw(dc, client, image, x, y, zoom, points, background);
    ::ReleaseDC(m_hWnd, dc);
}

void CMagnifierStatic::Draw(HDC dc, const RECT& client, CRasterImage* image, int x, int y, int zoom,
                            const std::vector<PackedControlPoint>& points, COLORREF background) noexcept
{
    const warpwright::MagnifierBox dest = {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    // Returning before the fill leaves the previous picture in place when there is no valid image.
    if (dest.Empty() || image == nullptr || !image->IsValid())
        return;
    const int width = int(image->GetWidth()), height = int(image->GetHeight());
    const warpwright::MagnifierView view = warpwright::MagnifierViewOf(dest, width, height, x, y, zoom);

    const RECT whole = {dest.left, dest.top, dest.right, dest.bottom};
    // The fill comes first because the stretch covers only the part inside the image. With a 100
    // pixel wide area, zoom 2 and x = 10, source columns start at -15, so the left 30 window
    // pixels keep this colour.
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(dc, &whole, brush);
    ::DeleteObject(brush);
    if (view.clippedWidth > 0 && view.clippedHeight > 0)
        image->Stretch(dc, view.clippedDest.left, view.clippedDest.top, view.clippedDest.Width(),
                       view.clippedDest.Height(), view.clippedLeft, view.clippedBottom, view.clippedWidth,
                       view.clippedHeight);

    // The clip keeps cross arms off the one-pixel border in a small window; restoring the saved
    // state removes it from the caller's context.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, dest.left, dest.top, dest.right, dest.bottom);
    HPEN white = ::CreatePen(PS_SOLID, 1, kCrossColour);
    // The original pen is kept to be selected again at the end, as a pen must not be deleted while
    // selected.
    HGDIOBJ old = ::SelectObject(dc, white);
    Cross(dc, view.crossX, view.crossY, warpwright::kMagnifierCrossReach);
    HPEN magenta = ::CreatePen(PS_SOLID, 1, kMarkColour);
    ::SelectObject(dc, magenta);
    for (const warpwright::MagnifierMark& mark : warpwright::MagnifierMarks(view, height, points))
        Cross(dc, mark.x, mark.y, warpwright::kMagnifierMarkReach);
    ::SelectObject(dc, old);
    ::DeleteObject(white);
    ::DeleteObject(magenta);
    ::RestoreDC(dc, saved);
}
