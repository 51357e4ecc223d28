// TPanel: bevels, a caption placed by Alignment, and a frame of BorderStyle
// and BorderWidth around the client area.
#include "forms/std_controls_win.h"

#include "forms/gdi_scope_win.h"
#include "forms/layout_reader.h"

#include "utf8names/utf8_names.h"

#include <algorithm>

namespace {

// Draws a panel in two separate areas. Paint covers the client area: it narrows one rectangle
// through the outer bevel, then the inner one, and puts the caption in what is left. The border
// line and border width lie outside the client area, where WM_NCCALCSIZE makes room for them and
// WM_NCPAINT fills the band, so a change to either on a live window goes through FrameChanged.
// While the panel is not live the setters just store the value, and CreateParams and the first
// size calculation pick it up.
const std::vector<const char*> kBevelNames = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};

// Takes R as input and output: it comes back one pixel smaller on each side, so a second call
// draws inside the first. With bvNone it comes back unchanged.
void DrawBevel(HDC DC, RECT& R, TPanelBevel Bevel)
{
    if (Bevel == TPanelBevel::bvNone)
        return;
    // A bvSpace bevel draws no edge but still uses up its pixel below.
    if (Bevel != TPanelBevel::bvSpace)
        DrawEdge(DC, &R, Bevel == TPanelBevel::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&R, -1, -1);
}

} // namespace

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 185, 41);
}

void TPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Covers a style set before the window existed, when SetBorderStyle had no window to change.
    if (FBorderStyle == TBorderStyle::bsSingle)
        Params.Style |= WS_BORDER;
}

void TPanel::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    if (Live()) {
        // Changes the WS_BORDER bit and keeps the other style bits; the new frame takes effect
        // once FrameChanged has the window measured again.
        const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
        SetWindowLongPtrW(Handle(), GWL_STYLE,
                          Value == TBorderStyle::bsSingle ? style | WS_BORDER : style & ~LONG_PTR(WS_BORDER));
        FrameChanged();
    }
}

void TPanel::SetBorderWidth(int Value)
{
    // Clamped before the comparison, so -3 on a panel without a border counts as no change.
    Value = std::max(Value, 0);
    if (Value == FBorderWidth)
        return;
    FBorderWidth = Value;
    if (Live())
        FrameChanged();
}

void TPanel::SetAlignment(TAlignment Value)
{
    if (Value != FAlignment) {
        FAlignment = Value;
        Invalidate();
    }
}

void TPanel::FrameChanged()
{
    // The frame is measured again through WM_NCCALCSIZE; the window keeps
    // its size, so the children are aligned here rather than on WM_SIZE.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    AlignControls();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
}

LRESULT TPanel::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_NCCALCSIZE: {
        // The base class goes first and takes off the WS_BORDER line; the border width is then
        // taken from what remains.
        const LRESULT result = TCustomControl::WndProc(Msg, WParam, LParam);
        // Both forms of the message start with the rectangle to narrow.
        RECT& client = *reinterpret_cast<RECT*>(LParam);
        // At most half the size goes from each side, so the rectangle cannot turn inside out: a
        // width of 8 in a client 10 wide takes 5 and 5 and leaves zero.
        const LONG across = std::min<LONG>(FBorderWidth, (client.right - client.left) / 2);
        const LONG down = std::min<LONG>(FBorderWidth, (client.bottom - client.top) / 2);
        InflateRect(&client, -across, -down);
        return result;
    }
    case WM_NCPAINT: {
        const LRESULT result = TCustomControl::WndProc(Msg, WParam, LParam);
        PaintBorderBand();
        return result;
    }
    default:
        return TCustomControl::WndProc(Msg, WParam, LParam);
    }
}

void TPanel::PaintBorderBand()
{
    if (FBorderWidth == 0 || Color() == clNone)
        return;
    // The band lies between the window's edge (inside its line, if any)
    // and the client area, in window coordinates.
    RECT window;
    GetWindowRect(Handle(), &window);
    // The client's origin on screen, less the window's corner, gives its offset inside the window:
    // with a line of 1 and a border of 4, that is 5 and 5.
    POINT origin{0, 0};
    ::ClientToScreen(Handle(), &origin);
    RECT client;
    GetClientRect(Handle(), &client);
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    RECT band{0, 0, window.right - window.left, window.bottom - window.top};
    if (FBorderStyle == TBorderStyle::bsSingle)
        InflateRect(&band, -1, -1);
    TScopedGetWindowDC dc(Handle());
    if (!dc.Handle())
        return;
    // With the client area clipped out, filling the whole band rectangle colours just the ring
    // around it and leaves the children and the caption alone.
    ExcludeClipRect(dc.Handle(), client.left, client.top, client.right, client.bottom);
    const TScopedGdiObject<HBRUSH> brush = NewSolidBrush(ColorToRGB(Color()));
    FillRect(dc.Handle(), &band, brush.Handle());
}

void TPanel::Paint()
{
    HDC DC = Canvas()->Handle();
    RECT r;
    GetClientRect(Handle(), &r);
    DrawBevel(DC, r, BevelOuter);
    DrawBevel(DC, r, BevelInner);
    const std::wstring caption = Utf8ToWide(Caption());
    if (!caption.empty()) {
        // Indexed by FAlignment, in the same order as the names in ReadProperty: left, right,
        // centre.
        static const UINT kPlaces[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
        TScopedSelectObject font(DC, Font()->Handle());
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, ColorToRGB(Font()->Color()));
        DrawTextW(DC, caption.c_str(), static_cast<int>(caption.size()), &r,
                  kPlaces[static_cast<int>(FAlignment)] | DT_VCENTER | DT_SINGLELINE);
    }
}

bool TPanel::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // The enum results are cast straight to the enum types, so the name lists have to keep the
    // order of their enums.
    if (Name == "BevelInner") BevelInner = static_cast<TPanelBevel>(R.Enum(V, kBevelNames));
    else if (Name == "BevelOuter") BevelOuter = static_cast<TPanelBevel>(R.Enum(V, kBevelNames));
    else if (Name == "BorderStyle") SetBorderStyle(static_cast<TBorderStyle>(R.Enum(V, {"bsNone", "bsSingle"})));
    else if (Name == "BorderWidth") SetBorderWidth(static_cast<int>(R.Integer(V)));
    else if (Name == "Alignment")
        SetAlignment(static_cast<TAlignment>(R.Enum(V, {"taLeftJustify", "taRightJustify", "taCenter"})));
    else if (Name == "BevelWidth") R.Integer(V); // bevels are one pixel wide
    else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}
