// TSplitter: dragging it resizes the neighbour aligned to the same side.
#include "forms/ext_controls_win.h"

#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"
#include "forms/streams.h"

#include <windowsx.h>

#include <algorithm>

// Turns a mouse drag on a thin strip into a new size for the control whose edge touches it. The
// button press picks that control and records its size and the mouse position, each move computes
// the size afresh from these two, and the release drops the control and fires OnMoved. Moves count
// only while this window holds the mouse capture.
TSplitter::TSplitter(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 3, 100);
    SetAlign(TAlign::alLeft);
    FClickOnMouseUp = false;
}

TControl* TSplitter::FindControl()
{
    // The neighbour must be visible, have the same alignment and share an edge with the splitter
    // exactly; a gap of one pixel is enough to miss it. The first match wins, and null means there
    // is nothing to resize.
    TControl* p = Parent();
    if (!p)
        return nullptr;
    const TRect s = BoundsRect();
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align())
            continue;
        const TRect r = c->BoundsRect();
        switch (Align()) {
        case TAlign::alLeft: if (r.Right == s.Left) return c; break;
        case TAlign::alRight: if (r.Left == s.Right) return c; break;
        case TAlign::alTop: if (r.Bottom == s.Top) return c; break;
        case TAlign::alBottom: if (r.Top == s.Bottom) return c; break;
        default: break;
        }
    }
    return nullptr;
}

LRESULT TSplitter::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    const bool horizontal = Align() == TAlign::alLeft || Align() == TAlign::alRight;
    switch (Msg) {
    // Returning TRUE ends the handling of the message, so the cursor set here is not replaced by
    // the window class's own.
    case WM_SETCURSOR:
        ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(horizontal ? IDC_SIZEWE : IDC_SIZENS)));
        return TRUE;
    case WM_LBUTTONDOWN: {
        FControl = FindControl();
        POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
        // Positions are kept in the parent's coordinates because the splitter itself moves during
        // the drag, which would shift its own client coordinates under the mouse.
        MapWindowPoints(Handle(), GetParent(Handle()), &p, 1);
        FDownPos = horizontal ? p.x : p.y;
        FStartSize = FControl ? (horizontal ? FControl->Width() : FControl->Height()) : 0;
        // The strip is only a few pixels wide; capture keeps the moves coming once the mouse has
        // left it.
        SetCapture(Handle());
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == Handle() && FControl) {
            POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
            MapWindowPoints(Handle(), GetParent(Handle()), &p, 1);
            int delta = (horizontal ? p.x : p.y) - FDownPos;
            // A control on the right or bottom grows as the mouse moves left or up. From size 200,
            // a move 50 pixels left gives 150 for alLeft but 250 for alRight.
            if (Align() == TAlign::alRight || Align() == TAlign::alBottom)
                delta = -delta;
            // Always computed from the starting size, so a drag past MinSize and back again finds
            // the mouse at the same place on the splitter.
            const int size = std::max(MinSize, FStartSize + delta);
            if (horizontal)
                FControl->SetWidth(size);
            else
                FControl->SetHeight(size);
            Parent()->Perform(WM_SIZE, 0, 0); // realign at once while dragging
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == Handle()) {
            ReleaseCapture();
            // Cleared before OnMoved runs, so the handler finds the drag already over. OnMoved
            // fires even if no neighbour was found.
            FControl = nullptr;
            if (OnMoved)
                OnMoved(this);
            return 0;
        }
        break;
    default:
        break;
    }
    return TCustomControl::WndProc(Msg, WParam, LParam);
}

bool TSplitter::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "MinSize") MinSize = static_cast<int>(R.Integer(V));
    else if (Name == "OnMoved") R.Event(V, OnMoved);
    else if (Name == "Beveled" || Name == "ResizeStyle" || Name == "AutoSnap") {
        // The splitter always resizes live.
    } else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}
