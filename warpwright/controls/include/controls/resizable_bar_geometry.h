// The arithmetic of a sizing control bar's frame: which side it is docked on,
// how much of its window the border, the gripper and the caption take, where
// the resizable edges and the close button are, where the resize tracker is
// drawn, and how a floating frame's corner changes the floating size. Pure
// integers, no windows: the window code (resizable_bar*_win.cpp) feeds it the
// rectangles it reads from the system.
#pragma once

#include <cstdint>
#include <vector>

namespace warpwright::bars {

struct BarSize {
    int cx = 0, cy = 0;
    bool operator==(const BarSize& o) const { return cx == o.cx && cy == o.cy; }
};

struct BarPoint {
    int x = 0, y = 0;
    bool operator==(const BarPoint& o) const { return x == o.x && y == o.y; }
};

struct BarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(BarPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const BarRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The control ids of the frame's dock bars; any other parent means floating.
constexpr unsigned kDockBarTop = 0xE81B;
constexpr unsigned kDockBarLeft = 0xE81C;
constexpr unsigned kDockBarRight = 0xE81D;
constexpr unsigned kDockBarBottom = 0xE81E;
constexpr unsigned kDockBarFloat = 0xE81F;

bool IsDocked(unsigned dockBarId);
// Docked at the top or the bottom: the bar's length runs along x.
bool IsHorzDocked(unsigned dockBarId);
bool IsVertDocked(unsigned dockBarId);

// Hit codes, the window system's own numbers.
constexpr int kHitClient = 1;
constexpr int kHitLeft = 10;
constexpr int kHitRight = 11;
constexpr int kHitTop = 12;
constexpr int kHitTopLeft = 13;
constexpr int kHitTopRight = 14;
constexpr int kHitBottom = 15;
constexpr int kHitBottomLeft = 16;
constexpr int kHitBottomRight = 17;
constexpr int kHitClose = 20;

// The edges a bar can be resized by (its `sizingEdges`).
constexpr unsigned kEdgeLeft = 1;
constexpr unsigned kEdgeRight = 2;
constexpr unsigned kEdgeTop = 4;
constexpr unsigned kEdgeBottom = 8;

constexpr int kEdgeWidth = 5;
constexpr int kGripperSize = 12;
constexpr int kCloseButtonSize = 11;
constexpr int kCaptionThickness = 11;
constexpr int kGradientSteps = 64;

// The edge a hit code stands for (0 for none) and back.
unsigned EdgeOfHit(int hit);
int HitOfEdge(unsigned edge);

// The inner edges between a docked bar and the sizing bars beside it in its row.
unsigned InnerEdges(unsigned dockBarId, bool sizingBarBefore, bool sizingBarAfter);
// The outer edge the dock bar gives: the side facing the frame's middle.
unsigned OuterEdge(unsigned dockBarId);

// The client rectangle inside the window rectangle `rect` (both in the same
// coordinates): 3 left, 5 top, 3 right, 3 bottom, and 2 more left, right and
// bottom when docked.
BarRect DeflateNonClient(BarRect rect, unsigned dockBarId);

// The gripper's share of the deflated rectangle, and the close button in it.
struct GripperLayout {
    BarRect client;         // what is left for the client area
    BarPoint closeCentre;   // the close button's position
    BarRect closeBox;       // its 11 x 11 box, centred there
};
GripperLayout ReserveGripper(BarRect deflated, unsigned dockBarId, int gripperSize = kGripperSize);
BarRect CloseBoxAround(BarPoint centre);

// The strip of `edge` in the window rectangle: `width` pixels along that
// side, shortened by 5 at both ends for the edges across the bar's length.
// Empty when the edge is not in `edges`.
BarRect EdgeStrip(BarRect window, unsigned edge, unsigned edges, unsigned dockBarId, int width = kEdgeWidth);
// The edge hit code under `p`, else kHitClient; floating bars have none.
int HitTestEdges(BarRect window, BarPoint p, unsigned edges, unsigned dockBarId, int width = kEdgeWidth);

// Whether the tracker of `edge` moves against the size change in this dock bar.
bool TrackerMovesAgainstGrowth(unsigned dockBarId, unsigned edge);
// The rectangle the tracker inverts: `strip` (the edge strip, or for an outer
// edge the dock bar's length less 1 pixel at each end) moved by the change of
// size since the resize began, in the direction the edge moves.
BarRect TrackerRect(BarRect strip, unsigned dockBarId, unsigned edge, BarSize change);
// The strip of an outer edge spanning the dock bar `dock` (same coordinates as
// `edgeStrip`): the edge strip's thickness, the dock bar's length less 1 at each end.
BarRect OuterTrackerStrip(BarRect edgeStrip, BarRect dock, unsigned edge);

// Grip lines: two 3-pixel lines side by side beside the client area.
std::vector<BarRect> GripLines(BarRect client, BarRect closeBox, unsigned dockBarId);
// The caption band beside the client area, ending 3 pixels before the close button.
BarRect CaptionBand(BarRect client, BarRect closeBox, unsigned dockBarId);

// One band of the gradient caption.
struct GradientBand {
    BarRect rect;
    uint32_t colour;   // 0x00BBGGRR
};
// kGradientSteps bands blending linearly from `from` to `to`: bottom to top in
// a vertical band, left to right otherwise. A band shorter than the steps
// leaves the steps that get no pixel out of the list.
std::vector<GradientBand> GradientBands(BarRect band, bool vertical, uint32_t from, uint32_t to);

// A font size in tenths of a point that keeps its pixel size at any screen
// resolution: the size meant for 96 pixels per inch, scaled against `ppi`.
int ScaledPointSize(int tenths, int ppi);

// Floating sizing by a corner of the mini frame.
struct CornerDrag {
    int hit;             // kHitTopLeft ... kHitBottomRight
    BarRect frame;       // the mini frame's window rectangle (screen)
    BarSize bar;         // the bar's window size
    BarPoint cursor;     // screen
    BarSize minimum;     // the least floating size
};
struct CornerResult {
    BarSize size;               // the new floating size, at least the minimum
    bool leftMoved = false;     // the drag rectangle's left (or top) changed:
    bool topMoved = false;
    int dragLeft = 0, dragTop = 0;
};
bool IsCornerHit(int hit);
CornerResult FloatingCornerSize(const CornerDrag& drag);

// The floating size of a bar that leaves its dock: the size it had docked
// (its length along the dock and its thickness), at least the minimum and no
// more than fits, the screen's work area less the floating frame's borders.
BarSize SizeLeavingTheDock(BarSize docked, BarSize minimum, BarSize fits);

} // namespace warpwright::bars
