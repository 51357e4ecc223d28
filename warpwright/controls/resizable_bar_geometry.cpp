// The sizing bar's frame arithmetic (see the header).
#include "controls/resizable_bar_geometry.h"

#include <algorithm>

namespace warpwright::bars {

bool IsDocked(unsigned dockBarId)
{
    // Accepts the whole range of ids from top to bottom, so the left and right ids must lie
    // between those two.
    return dockBarId >= kDockBarTop && dockBarId <= kDockBarBottom;
}

bool IsHorzDocked(unsigned dockBarId)
{
    return dockBarId == kDockBarTop || dockBarId == kDockBarBottom;
}

bool IsVertDocked(unsigned dockBarId)
{
    return dockBarId == kDockBarLeft || dockBarId == kDockBarRight;
}

unsigned EdgeOfHit(int hit)
{
    switch (hit) {
    case kHitLeft: return kEdgeLeft;
    case kHitRight: return kEdgeRight;
    case kHitTop: return kEdgeTop;
    case kHitBottom: return kEdgeBottom;
    // Corner codes and anything else name no single edge.
    default: return 0;
    }
}

// Takes one edge flag at a time; a combination falls to the default and gives 0.
int HitOfEdge(unsigned edge)
{
    switch (edge) {
    case kEdgeLeft: return kHitLeft;
    case kEdgeRight: return kHitRight;
    case kEdgeTop: return kHitTop;
    case kEdgeBottom: return kHitBottom;
    default: return 0;
    }
}

// The edges shared with sizing bars next to this one. In a left or right dock the bars follow each
// other downwards, so a bar after this one gives the bottom edge.
unsigned InnerEdges(unsigned dockBarId, bool sizingBarBefore, bool sizingBarAfter)
{
    if (!IsDocked(dockBarId))
        return 0;
    bool horz = IsHorzDocked(dockBarId);
    unsigned edges = 0;
    if (sizingBarBefore)
        edges |= horz ? kEdgeLeft : kEdgeTop;
    if (sizingBarAfter)
        edges |= horz ? kEdgeRight : kEdgeBottom;
    return edges;
}

// The edge facing away from the dock's side of the frame: a bar docked at the left is widened by
// its right edge.
unsigned OuterEdge(unsigned dockBarId)
{
    switch (dockBarId) {
    case kDockBarTop: return kEdgeBottom;
    case kDockBarLeft: return kEdgeRight;
    case kDockBarRight: return kEdgeLeft;
    case kDockBarBottom: return kEdgeTop;
    default: return 0;
    }
}

BarRect DeflateNonClient(BarRect rect, unsigned dockBarId)
{
    rect.left += 3;
    rect.top += 5;
    rect.right -= 3;
    rect.bottom -= 3;
    // Docked bars end up 5 pixels in on each side: 0, 0, 200, 100 becomes 5, 5, 195, 95. Other
    // bars get 3, 5, 197, 97.
    if (IsDocked(dockBarId)) {
        rect.left += 2;
        rect.right -= 2;
        rect.bottom -= 2;
    }
    return rect;
}

BarRect CloseBoxAround(BarPoint centre)
{
    // The position names the box's middle pixel: 5 pixels reach up and
    // left of it, 5 down and right, 11 in all.
    return { centre.x - 5, centre.y - 5, centre.x - 5 + kCloseButtonSize, centre.y - 5 + kCloseButtonSize };
}

// The gripper lies left of the client in a top or bottom dock and above it otherwise. In a left
// dock, a client of 5, 5, 195, 95 and a gripper of 12 move the top to 17 and put the button's
// centre at 188, 9.
GripperLayout ReserveGripper(BarRect deflated, unsigned dockBarId, int gripperSize)
{
    GripperLayout layout;
    layout.client = deflated;
    if (IsHorzDocked(dockBarId)) {
        layout.client.left += gripperSize;
        layout.closeCentre = { layout.client.left - 8, layout.client.top + 5 };
    } else {
        layout.client.top += gripperSize;
        layout.closeCentre = { layout.client.right - 7, layout.client.top - 8 };
    }
    layout.closeBox = CloseBoxAround(layout.closeCentre);
    return layout;
}

BarRect EdgeStrip(BarRect w, unsigned edge, unsigned edges, unsigned dockBarId, int width)
{
    if (!(edges & edge))
        return {};
    BarRect strip = w;
    switch (edge) {
    case kEdgeLeft: strip.right = w.left + width; break;
    case kEdgeRight: strip.left = w.right - width; break;
    case kEdgeTop: strip.bottom = w.top + width; break;
    case kEdgeBottom: strip.top = w.bottom - width; break;
    default: return {};
    }
    // The edges across the bar's length stop short of the ones along it.
    bool across = (edge == kEdgeLeft || edge == kEdgeRight) ? IsHorzDocked(dockBarId) : IsVertDocked(dockBarId);
    // In a top dock, the left edge of 0, 0, 200, 100 with width 4 gives 0, 5, 4, 95.
    if (across) {
        if (edge == kEdgeLeft || edge == kEdgeRight) {
            strip.top += 5;
            strip.bottom -= 5;
        } else {
            strip.left += 5;
            strip.right -= 5;
        }
    }
    return strip;
}

int HitTestEdges(BarRect window, BarPoint p, unsigned edges, unsigned dockBarId, int width)
{
    if (!IsDocked(dockBarId))
        return kHitClient;
    for (unsigned edge : { kEdgeLeft, kEdgeRight, kEdgeTop, kEdgeBottom }) {
        if (EdgeStrip(window, edge, edges, dockBarId, width).Contains(p))
            return HitOfEdge(edge);
    }
    return kHitClient;
}

// A left or top edge moves towards smaller coordinates as the bar grows. The tests can be this
// short because InnerEdges and OuterEdge give only three different edges for each dock side.
bool TrackerMovesAgainstGrowth(unsigned dockBarId, unsigned edge)
{
    switch (dockBarId) {
    case kDockBarLeft: return edge == kEdgeTop;
    case kDockBarRight: return edge != kEdgeBottom;
    case kDockBarTop: return edge == kEdgeLeft;
    case kDockBarBottom: return edge != kEdgeRight;
    default: return false;
    }
}

// Moves the strip without resizing it; a positive change is growth. On the left edge of a
// right-docked bar, growth of 20 turns 100..104 into 80..84.
BarRect TrackerRect(BarRect strip, unsigned dockBarId, unsigned edge, BarSize change)
{
    bool alongX = edge == kEdgeLeft || edge == kEdgeRight;
    int shift = alongX ? change.cx : change.cy;
    if (TrackerMovesAgainstGrowth(dockBarId, edge))
        shift = -shift;
    if (alongX) {
        strip.left += shift;
        strip.right += shift;
    } else {
        strip.top += shift;
        strip.bottom += shift;
    }
    return strip;
}

// Keeps the strip's thickness and place but stretches it along the dock, to one pixel inside each
// end.
BarRect OuterTrackerStrip(BarRect edgeStrip, BarRect dock, unsigned edge)
{
    BarRect strip = edgeStrip;
    if (edge == kEdgeTop || edge == kEdgeBottom) {
        strip.left = dock.left + 1;
        strip.right = dock.right - 1;
    } else {
        strip.top = dock.top + 1;
        strip.bottom = dock.bottom - 1;
    }
    return strip;
}

std::vector<BarRect> GripLines(BarRect client, BarRect closeBox, unsigned dockBarId)
{
    // Both lines are 3 pixels thick with a 1-pixel gap: upright ones for a close box starting at
    // 10 cover 12..15 and 16..19. Without room past the button the list stays empty.
    std::vector<BarRect> lines;
    if (IsHorzDocked(dockBarId)) {
        // Upright lines under the close button, from 14 pixels below its top.
        int top = closeBox.top + 14;
        if (client.bottom > top) {
            lines.push_back({ closeBox.left + 2, top, closeBox.left + 5, client.bottom });
            lines.push_back({ closeBox.left + 6, top, closeBox.left + 9, client.bottom });
        }
    } else {
        // Lying lines left of the close button, ending 3 pixels before it.
        int right = closeBox.left - 3;
        if (right > client.left) {
            lines.push_back({ client.left, closeBox.top + 2, right, closeBox.top + 5 });
            lines.push_back({ client.left, closeBox.top + 6, right, closeBox.top + 9 });
        }
    }
    return lines;
}

BarRect CaptionBand(BarRect client, BarRect closeBox, unsigned dockBarId)
{
    BarRect band;
    if (IsHorzDocked(dockBarId)) {
        band = { closeBox.left, closeBox.bottom + 3, closeBox.left + kCaptionThickness, client.bottom };
    } else {
        band = { client.left, closeBox.top, closeBox.left - 3, closeBox.top + kCaptionThickness };
    }
    // Too little room can put the edges in reverse order; callers then get a plain empty
    // rectangle.
    if (band.IsEmpty())
        return {};
    return band;
}

namespace {

uint32_t Blend(uint32_t from, uint32_t to, int step, int steps)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int a = (int)((from >> shift) & 0xFF), b = (int)((to >> shift) & 0xFF);
        // Dividing by steps - 1 makes step 0 exactly the first colour and the last step exactly
        // the second: 0 to 100 in 5 steps gives 0, 25, 50, 75, 100. The count must therefore be
        // above 1.
        int c = a + (b - a) * step / (steps - 1);
        out |= (uint32_t)c << shift;
    }
    return out;
}

} // namespace

std::vector<GradientBand> GradientBands(BarRect band, bool vertical, uint32_t from, uint32_t to)
{
    std::vector<GradientBand> bands;
    int length = vertical ? band.Height() : band.Width();
    if (length <= 0 || band.IsEmpty())
        return bands;
    for (int i = 0; i < kGradientSteps; ++i) {
        // Each end is computed just like the next start, so the bands meet without gaps despite
        // rounding. The wider type keeps the product from overflowing.
        int start = (int)((long long)length * i / kGradientSteps);
        int end = (int)((long long)length * (i + 1) / kGradientSteps);
        // A length below the number of steps leaves some steps without a pixel.
        if (end <= start)
            continue;
        BarRect r = band;
        if (vertical) {
            // From the bottom up.
            r.bottom = band.bottom - start;
            r.top = band.bottom - end;
        } else {
            r.left = band.left + start;
            r.right = band.left + end;
        }
        bands.push_back({ r, Blend(from, to, i, kGradientSteps) });
    }
    return bands;
}

// Cancels the resolution that a point size is later multiplied by, so the pixel height stays as at
// 96 per inch. 60 tenths at 144 give (5760 + 72) / 144 = 40, and either pair comes to 8 pixels.
int ScaledPointSize(int tenths, int ppi)
{
    if (ppi <= 0)
        return tenths;
    return (int)(((long long)tenths * 96 + ppi / 2) / ppi);
}

bool IsCornerHit(int hit)
{
    return hit == kHitTopLeft || hit == kHitTopRight || hit == kHitBottomLeft || hit == kHitBottomRight;
}

// The bar changes by the cursor's distance from the dragged frame corner. For a left corner with
// frame left 100, bar width 200 and minimum 50, a cursor at 280 gives width 20, raised to 50. The
// same limit stops dragLeft at 100 + 200 - 50 = 250, so the far side stays at 300.
CornerResult FloatingCornerSize(const CornerDrag& d)
{
    CornerResult r;
    r.size = d.bar;
    bool left = d.hit == kHitTopLeft || d.hit == kHitBottomLeft;
    bool top = d.hit == kHitTopLeft || d.hit == kHitTopRight;
    if (left) {
        r.size.cx = d.bar.cx + (d.frame.left - d.cursor.x);
        r.leftMoved = true;
        r.dragLeft = std::min(d.cursor.x, d.frame.left + d.bar.cx - d.minimum.cx);
    } else {
        r.size.cx = d.bar.cx + d.cursor.x - d.frame.right;
    }
    if (top) {
        r.size.cy = d.bar.cy + (d.frame.top - d.cursor.y);
        r.topMoved = true;
        r.dragTop = std::min(d.cursor.y, d.frame.top + d.bar.cy - d.minimum.cy);
    } else {
        r.size.cy = d.bar.cy + d.cursor.y - d.frame.bottom;
    }
    r.size.cx = std::max(r.size.cx, d.minimum.cx);
    r.size.cy = std::max(r.size.cy, d.minimum.cy);
    return r;
}

BarSize SizeLeavingTheDock(BarSize docked, BarSize minimum, BarSize fits)
{
    // The minimum is applied last and wins: docked 500 with fits 300 gives 300, but fits 50 with
    // minimum 100 gives 100.
    return { std::max(std::min(docked.cx, fits.cx), minimum.cx), std::max(std::min(docked.cy, fits.cy), minimum.cy) };
}

} // namespace warpwright::bars
