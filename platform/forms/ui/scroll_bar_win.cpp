// TScrollBar over a native scroll bar control; it moves only as this code tells it.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

// Keeps no copy of range, page or position: the getters ask the native bar through BarInfo and the
// setters write to it with SetScrollInfo. User input reaches Notify as a scroll message, becomes a
// scroll code and a new position, goes to OnScroll, and is then stored by SetPosition. OnChange
// follows if the stored position really moved. Changes made by the program reach OnChange by the
// same test but do not raise OnScroll.
TScrollBar::TScrollBar(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 121, 17);
}

void TScrollBar::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "SCROLLBAR";
    Params.Style = WS_CHILD | (Kind == TScrollBarKind::sbVertical ? SBS_VERT : SBS_HORZ);
}

namespace {

SCROLLINFO BarInfo(HWND Bar)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(Bar, SB_CTL, &si);
    return si;
}

// The thumb's position during a drag: the bar's 32-bit tracking position,
// unless the message carries another one (a message sent by a program rather
// than by a drag of the bar), whose 16 bits are signed on a bar reaching below
// zero.
int ThumbPosition(const SCROLLINFO& Info, WORD MessagePos)
{
    // The message carries just the low 16 bits. At position 70000 it holds 4464, which matches the
    // low word of nTrackPos, so the full 70000 is returned.
    if (static_cast<WORD>(Info.nTrackPos) == MessagePos)
        return Info.nTrackPos;
    // Read as signed, 65531 means -5; on a bar that starts at zero or above it stays 65531.
    return Info.nMin < 0 ? static_cast<int16_t>(MessagePos) : static_cast<int>(MessagePos);
}

} // namespace

int TScrollBar::Min() { return BarInfo(Handle()).nMin; }
int TScrollBar::Max() { return BarInfo(Handle()).nMax; }
int TScrollBar::PageSize() { return static_cast<int>(BarInfo(Handle()).nPage); }
int TScrollBar::Position() { return BarInfo(Handle()).nPos; }

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE;
    si.nMin = AMin;
    // A maximum below the minimum is raised to it, so the range is never reversed.
    si.nMax = std::max(AMin, AMax);
    SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
    // Comes after the range, because SetPosition limits the value by what the bar holds at that
    // moment.
    SetPosition(APosition);
}

void TScrollBar::SetPageSize(int Value)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_PAGE;
    si.nPage = static_cast<UINT>(std::max(Value, 0));
    SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

void TScrollBar::SetPosition(int Value)
{
    // Reads the bar's current range and page, so these have to be set before a position that
    // depends on them.
    SCROLLINFO si = BarInfo(Handle());
    // The highest position leaves one page visible.
    const int top = si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
    // With a range of 0 to 100 and a page of 10, the highest position is 91; with a page of 0 or 1
    // it is 100. A page larger than the range would put the top below nMin, so nMin then serves as
    // the upper bound and the clamp stays valid.
    Value = std::clamp(Value, si.nMin, std::max(si.nMin, top));
    // No move means no event, which also ends the recursion when an OnChange handler sets the same
    // position again.
    if (Value == si.nPos)
        return;
    si.fMask = SIF_POS;
    si.nPos = Value;
    SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
    if (OnChange && !Loading())
        OnChange(this);
}

// Sets range, page and position in one call, so the bar passes through no intermediate state and
// OnChange fires at most once. SetParams followed by SetPageSize could move the thumb twice.
void TScrollBar::SetScrollParams(int APosition, int AMin, int AMax, int APageSize)
{
    // Taken before the update overwrites it; OnChange depends on the difference.
    const int before = BarInfo(Handle()).nPos;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = AMin;
    si.nMax = std::max(AMin, AMax);
    si.nPage = static_cast<UINT>(std::max(APageSize, 0));
    const int top = si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
    si.nPos = std::clamp(APosition, si.nMin, std::max(si.nMin, top));
    // Each call that redraws paints the bar there and then.
    SetScrollInfo(Handle(), SB_CTL, &si, IsWindowVisible(Handle()));
    if (si.nPos != before && OnChange && !Loading())
        OnChange(this);
}

bool TScrollBar::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg != WM_HSCROLL && Msg != WM_VSCROLL)
        return TControl::Notify(Msg, WParam, LParam, Result);
    SCROLLINFO si = BarInfo(Handle());
    int pos = si.nPos;
    TScrollCode code;
    switch (LOWORD(WParam)) {
    case SB_LINEUP: code = TScrollCode::scLineUp; pos -= SmallChange; break;
    case SB_LINEDOWN: code = TScrollCode::scLineDown; pos += SmallChange; break;
    case SB_PAGEUP: code = TScrollCode::scPageUp; pos -= LargeChange; break;
    case SB_PAGEDOWN: code = TScrollCode::scPageDown; pos += LargeChange; break;
    case SB_THUMBPOSITION: code = TScrollCode::scPosition; pos = ThumbPosition(si, HIWORD(WParam)); break;
    case SB_THUMBTRACK: code = TScrollCode::scTrack; pos = ThumbPosition(si, HIWORD(WParam)); break;
    case SB_TOP: code = TScrollCode::scTop; pos = si.nMin; break;
    case SB_BOTTOM: code = TScrollCode::scBottom; pos = si.nMax; break;
    // The position is unchanged here, so OnScroll hears of the end of the scroll while SetPosition
    // finds nothing to do.
    default: code = TScrollCode::scEndScroll; break; // the position as it stands
    }
    // A step past either end reports the end, as the bar will stand.
    pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax));
    if (OnScroll)
        OnScroll(this, code, pos);
    // Storing the position is up to this code, since a native bar does not move its own thumb on
    // these messages.
    SetPosition(pos);
    Result = 0;
    return true;
}

bool TScrollBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // A lambda, so the value is read as an integer just in the branch whose name matches.
    auto integer = [&] { return static_cast<int>(R.Integer(V)); };
    if (Name == "Kind") {
        Kind = static_cast<TScrollBarKind>(R.Enum(V, {"sbHorizontal", "sbVertical"}));
        // The bar's window is changed in place. SBS_HORZ is zero, so the vertical bit has to be
        // cleared first or a vertical bar could not become horizontal.
        LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(SBS_VERT);
        SetWindowLongPtrW(Handle(), GWL_STYLE, style | (Kind == TScrollBarKind::sbVertical ? SBS_VERT : SBS_HORZ));
    } else if (Name == "Min") SetParams(Position(), integer(), Max());
    else if (Name == "Max") SetParams(Position(), Min(), integer());
    else if (Name == "Position") SetPosition(integer());
    else if (Name == "PageSize") SetPageSize(integer());
    else if (Name == "SmallChange") SmallChange = integer();
    else if (Name == "LargeChange") LargeChange = integer();
    else if (Name == "OnScroll") R.Event(V, OnScroll);
    else if (Name == "OnChange") R.Event(V, OnChange);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
