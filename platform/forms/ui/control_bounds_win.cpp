// A control's bounds and the alignment of its children within its client
// area, as far as the control leaves it to them: top (stacked by their Top),
// bottom, left, right (each in creation order), then client.
#include "forms/control_win.h"

#include <algorithm>
#include <vector>

// Keeps FBounds in step with the window and lays out the children. SetBounds moves the window and
// reads back what it accepted; an aligned child then asks its parent for a new layout.
// AlignControls first shifts anchored children by the change in client size, then cuts a strip off
// the remaining rectangle for each visible aligned child. FAligning keeps the layout's own
// SetBounds calls from starting it again.
void TControl::UpdateBoundsFromWindow()
{
    if (!FHandle)
        return;
    RECT r;
    GetWindowRect(FHandle, &r);
    // GetParent also returns the owner of a top-level window, hence the style test: only child
    // windows have bounds relative to a parent, the others use screen coordinates.
    HWND parent = (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) ? GetParent(FHandle) : nullptr;
    if (parent)
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    FBounds = Rect(r.left, r.top, r.right, r.bottom);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FBounds = Bounds(ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0));
    if (FHandle) {
        SetWindowPos(FHandle, nullptr, ALeft, ATop, FBounds.Width(), NativeHeight(FBounds.Height()),
            SWP_NOZORDER | SWP_NOACTIVATE);
        // The window may have refused or changed the size (size rules of a
        // form, a combo box's own height): it holds the truth.
        UpdateBoundsFromWindow();
    }
    if (FParent && !FParent->FAligning && FAlign != TAlign::alNone)
        FParent->RequestAlign();
}

TRect TControl::ClientRect()
{
    if (!FHandle)
        return Rect(0, 0, Width(), Height());
    RECT r;
    GetClientRect(FHandle, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

int TControl::ClientWidth() { return ClientRect().Width(); }
int TControl::ClientHeight() { return ClientRect().Height(); }

// Adds the frame around the client area to the wanted size: a control 200 wide with a client width
// of 184, asked for 300, becomes 316.
void TControl::SetClientSize(int AWidth, int AHeight)
{
    TRect c = ClientRect();
    SetBounds(Left(), Top(), Width() - c.Width() + AWidth, Height() - c.Height() + AHeight);
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign)
        return;
    FAlign = Value;
    if (FParent)
        FParent->RequestAlign();
}

void TControl::RequestAlign()
{
    if (!Loading())
        AlignControls();
}

void TControl::AlignControls()
{
    // With no children the anchor size stays untouched too, so anchoring measures from the first
    // layout that has some.
    if (FAligning || Loading() || FControls.empty())
        return;
    FAligning = true;
    TRect r = ClientRect();
    // Anchored controls follow the sides they are anchored to.
    if (FAnchorWidth >= 0) {
        // If the client width grows from 400 to 450, dx is 50: a child with akRight alone moves by
        // 50, one with akLeft as well widens by 50, and one without akRight keeps its place.
        const int dx = r.Width() - FAnchorWidth, dy = r.Height() - FAnchorHeight;
        if (dx || dy)
            for (TControl* c : FControls) {
                if (c->FAlign != TAlign::alNone)
                    continue;
                TRect b = c->FBounds;
                if (c->FAnchors & akRight) {
                    if (!(c->FAnchors & akLeft))
                        b.Left += dx;
                    b.Right += dx;
                }
                if (c->FAnchors & akBottom) {
                    if (!(c->FAnchors & akTop))
                        b.Top += dy;
                    b.Bottom += dy;
                }
                if (b != c->FBounds)
                    c->SetBounds(b.Left, b.Top, b.Width(), b.Height());
            }
    }
    // Stored before AdjustClientRect, because the next run compares it with the plain client size.
    FAnchorWidth = r.Width();
    FAnchorHeight = r.Height();
    AdjustClientRect(r);
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    // A control placed above another stays above it.
    std::vector<TControl*> byTop = FControls;
    // Stable, so children with equal Top keep their order in FControls.
    std::stable_sort(byTop.begin(), byTop.end(),
                     [](const TControl* x, const TControl* y) { return x->FBounds.Top < y->FBounds.Top; });
    // The order decides the corners: top and bottom strips take the full width, left and right
    // share the height that remains.
    for (TAlign a : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TControl* c : a == TAlign::alTop ? byTop : FControls) {
            if (!c->FVisible || c->FAlign != a)
                continue;
            switch (a) {
            case TAlign::alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                // The height is read again after SetBounds, as the window may have settled on
                // another one than asked.
                r.Top += c->Height();
                break;
            case TAlign::alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case TAlign::alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case TAlign::alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            default:
                c->SetBounds(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
                break;
            }
        }
    }
    FAligning = false;
}

void TControl::Resize()
{
    if (OnResize && !Loading())
        OnResize(this);
}

TPoint TControl::ClientToScreen(TPoint P)
{
    POINT p{P.X, P.Y};
    ::ClientToScreen(Handle(), &p);
    return Point(p.x, p.y);
}

TPoint TControl::ScreenToClient(TPoint P)
{
    POINT p{P.X, P.Y};
    ::ScreenToClient(Handle(), &p);
    return Point(p.x, p.y);
}
