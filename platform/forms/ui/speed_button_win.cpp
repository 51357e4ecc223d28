// TSpeedButton: a self-drawn button with a glyph that can stay down in a group.
#include "forms/ext_controls_win.h"

#include "forms/form_win.h"
#include "forms/gdi_scope_win.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"
#include "forms/streams.h"
#include "utf8names/utf8_names.h"

#include <windowsx.h>

#include <algorithm>

// Draws a button by hand and keeps its up or down state, which it shares with the buttons of the
// same parent that have the same GroupIndex. Mouse messages only set the pressed and hot flags and
// ask for a repaint; Paint then works out the edge, the one-pixel shift and the text position from
// those flags and FDown. A click reaches Click, which settles FDown before the base class handles
// the click, so code run from there sees the new state.
TSpeedButton::TSpeedButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetDown(bool Value)
{
    // A button outside any group cannot stay down: a request for true becomes false here and
    // normally ends at the next test as no change.
    if (GroupIndex == 0)
        Value = false;
    if (Value == FDown)
        return;
    // With AllowAllUp off, a release passes only if another button of the group is down; the only
    // one down ignores SetDown(false).
    if (!Value && !AllowAllUp) {
        // The last button of a group stays down.
        bool other = false;
        if (TControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i)); b && b != this && b->GroupIndex == GroupIndex && b->FDown)
                    other = true;
        if (!other)
            return;
    }
    FDown = Value;
    // Siblings are cleared directly, without SetDown or Click, so each one has to be invalidated
    // here to show its new state.
    if (Value)
        if (TControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i)); b && b != this && b->GroupIndex == GroupIndex) {
                    b->FDown = false;
                    b->Invalidate();
                }
    Invalidate();
}

void TSpeedButton::Click()
{
    // Clicking a button that is already down releases it only with AllowAllUp; otherwise it stays
    // down, yet the base Click still runs.
    if (GroupIndex > 0) {
        if (!FDown)
            SetDown(true);
        else if (AllowAllUp) {
            FDown = false;
            Invalidate();
        }
    }
    TCustomControl::Click();
}

LRESULT TSpeedButton::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_LBUTTONDOWN:
        FPressed = true;
        Invalidate();
        break;
    case WM_LBUTTONUP:
        FPressed = false;
        Invalidate();
        break;
    case WM_MOUSEMOVE:
        // Moves arrive in a stream, so only the first one repaints.
        if (!FHot) {
            FHot = true;
            Invalidate();
        }
        break;
    case WM_MOUSELEAVE:
        FHot = false;
        Invalidate();
        break;
    default:
        break;
    }
    return TCustomControl::WndProc(Msg, WParam, LParam);
}

void TSpeedButton::Paint()
{
    HDC dc = Canvas()->Handle();
    RECT r;
    GetClientRect(Handle(), &r);
    const bool sunken = FDown || FPressed;
    // A flat button gets an edge only while hot, pressed or down.
    if (!Flat || FHot || sunken)
        DrawEdge(dc, &r, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int shift = sunken ? 1 : 0;
    int textLeft = r.left;
    if (!FGlyph.Empty()) {
        // Without a caption the glyph is centred: a 16-pixel glyph in a 23-pixel width starts at
        // (23 - 16) / 2 = 3. With one it starts at 4, and the text at 4 + 16 + 4 = 24.
        const int x = Caption().empty() ? (r.right - FGlyph.Width()) / 2 : 4;
        Canvas()->Draw(x + shift, (r.bottom - FGlyph.Height()) / 2 + shift, &FGlyph);
        textLeft = x + FGlyph.Width() + 4;
    }
    std::string caption = Caption();
    if (!caption.empty()) {
        RECT t{textLeft + shift, r.top + shift, r.right + shift, r.bottom + shift};
        TScopedSelectObject font(dc, Font()->Handle());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Enabled() ? ColorToRGB(Font()->Color()) : GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, Utf8ToWide(caption).c_str(), -1, &t, (FGlyph.Empty() ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
    }
}

bool TSpeedButton::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Down counts only if a positive GroupIndex has been read before it, so the order of the two
    // properties matters. It sets FDown directly and leaves the siblings alone.
    if (Name == "Glyph" || Name == "Glyph.Data") LoadBitmapResource(R.String(V), FGlyph);
    else if (Name == "Flat") Flat = R.Boolean(V);
    else if (Name == "Transparent") Transparent = R.Boolean(V);
    else if (Name == "GroupIndex") GroupIndex = static_cast<int>(R.Integer(V));
    else if (Name == "AllowAllUp") AllowAllUp = R.Boolean(V);
    else if (Name == "Down") FDown = R.Boolean(V) && GroupIndex > 0;
    else if (Name == "NumGlyphs" || Name == "Layout" || Name == "Spacing" || Name == "Margin") {
        // One glyph, drawn left of the caption.
    } else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}
