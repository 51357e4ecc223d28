// CPoint, CSize and CRect: the framework's geometry values over the Windows
// POINT, SIZE and RECT, so they pass straight to Win32 calls. Portable:
// every operation is written here, none calls user32.
#pragma once

#include "win_types.h"

// Integer arithmetic on sizes, points and rectangles, done directly on the members inherited from
// the Win32 structs. The classes add no data members and no virtual functions, so they keep the
// layout of SIZE, POINT and RECT; the corner casts in CRect rely on this. Compound operators
// change the object in place, while binary ones return a new value. In CRect the overloads funnel
// into SetRect, the four-margin InflateRect and the two-int OffsetRect, so a change to one of
// those reaches its callers. Edges may be in any order until NormalizeRect sorts them, and
// IntersectRect and UnionRect decide what counts as area through IsRectEmpty.
class CSize : public SIZE {
public:
    CSize() { cx = 0; cy = 0; }
    CSize(int x, int y) { cx = x; cy = y; }
    CSize(SIZE s) { cx = s.cx; cy = s.cy; }

    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    void operator+=(SIZE s) { cx += s.cx; cy += s.cy; }
    void operator-=(SIZE s) { cx -= s.cx; cy -= s.cy; }
};

class CPoint : public POINT {
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int px, int py) { x = px; y = py; }
    CPoint(POINT p) { x = p.x; y = p.y; }
    // Explicit, so a SIZE does not silently turn into a position where a point is expected.
    explicit CPoint(SIZE s) { x = s.cx; y = s.cy; }

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }

    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    void operator+=(SIZE s) { Offset(s); }
    void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
    void operator+=(POINT p) { Offset(p); }
    void operator-=(POINT p) { Offset(-p.x, -p.y); }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    // The operand's type picks the meaning: subtracting a SIZE moves the point, while subtracting
    // a POINT gives a CSize, so (10,10) - (4,3) is the size 6 by 7.
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }   // distance
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CRect : public RECT {
public:
    CRect() { SetRectEmpty(); }
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& r) { CopyRect(&r); }
    // Reads through r at once, so r must not be null.
    CRect(const RECT* r) { CopyRect(r); }
    CRect(POINT topLeft, SIZE size) { SetRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy); }
    CRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }

    // ---- attributes
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Views left and top in place as a point, which works because they are adjacent LONGs in the
    // order of POINT's x and y. Writing through the reference moves that corner only and so
    // resizes the rectangle.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the fraction towards zero: edges 0 and 3 give 1, and -3 and 0 give
    // -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Lets a CRect be passed without & where a RECT* is wanted; what the callee writes lands in
    // this object.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    // Empty: no area (width or height not positive), as user32's IsRectEmpty.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: (5,5,5,5) is empty but not null.
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The right and bottom edges are outside, as in user32's PtInRect.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool EqualRect(const RECT* r) const
    {
        return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }
    bool operator==(const RECT& r) const { return EqualRect(&r); }
    bool operator!=(const RECT& r) const { return !EqualRect(&r); }

    // ---- operations
    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { SetRect(r->left, r->top, r->right, r->bottom); }
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    // Each margin pushes its own edge outwards, so the two-argument form grows the width by twice
    // dx: (10,10,20,20) inflated by 2,3 becomes (8,7,22,23).
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void InflateRect(const RECT* r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    // Nothing stops at zero: a width of 4 deflated by 3 on both sides becomes -2, which
    // IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(const RECT* r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    void NormalizeRect();
    // Both return whether the result has an area; an empty result is all zero,
    // as user32 gives it.
    bool IntersectRect(const RECT* a, const RECT* b);
    bool UnionRect(const RECT* a, const RECT* b);

    void operator+=(POINT p) { OffsetRect(p); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator&(const RECT& other) const { CRect r; r.IntersectRect(this, &other); return r; }
    CRect operator|(const RECT& other) const { CRect r; r.UnionRect(this, &other); return r; }
};

// Sorts each axis on its own: (30,10,5,40) becomes (5,10,30,40).
inline void CRect::NormalizeRect()
{
    if (left > right) {
        const LONG t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        const LONG t = top;
        top = bottom;
        bottom = t;
    }
}

inline bool CRect::IntersectRect(const RECT* a, const RECT* b)
{
    // The result is worked out in locals before SetRect stores it, so a or b may be this
    // rectangle.
    const LONG l = a->left > b->left ? a->left : b->left;
    const LONG t = a->top > b->top ? a->top : b->top;
    const LONG r = a->right < b->right ? a->right : b->right;
    const LONG bt = a->bottom < b->bottom ? a->bottom : b->bottom;
    SetRect(l, t, r, bt);
    // Rectangles that only touch have no common area: (0,0,10,10) and (10,0,20,10) give left and
    // right both 10.
    if (IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    return true;
}

inline bool CRect::UnionRect(const RECT* a, const RECT* b)
{
    // An empty operand does not widen the union, as in user32.
    const CRect ra(a), rb(b);
    // Must come before the single-operand tests, which would otherwise copy an empty rectangle and
    // return true.
    if (ra.IsRectEmpty() && rb.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    if (ra.IsRectEmpty()) {
        CopyRect(b);
        return true;
    }
    if (rb.IsRectEmpty()) {
        CopyRect(a);
        return true;
    }
    // The smallest rectangle around both, including gaps between them: (0,0,10,10) and
    // (20,20,30,30) give (0,0,30,30).
    SetRect(ra.left < rb.left ? ra.left : rb.left, ra.top < rb.top ? ra.top : rb.top,
            ra.right > rb.right ? ra.right : rb.right, ra.bottom > rb.bottom ? ra.bottom : rb.bottom);
    return true;
}
