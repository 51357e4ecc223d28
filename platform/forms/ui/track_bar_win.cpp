// TTrackBar over the native track bar, which clamps the position to its range.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"

#include <commctrl.h>

#include <algorithm>

// Wraps the native track bar, which itself holds the range and the position; the accessors ask or
// tell it by message. FLastPosition is the position last reported. SetPosition and Notify both
// compare against it, so OnChange comes only when the position differs, whether code or the user
// moved it.
TTrackBar::TTrackBar(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 150, 45);
}

void TTrackBar::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = TRACKBAR_CLASSA;
    Params.Style = WS_CHILD | WS_TABSTOP | TBS_AUTOTICKS
        | (Orientation == TTrackBarOrientation::trVertical ? TBS_VERT : TBS_HORZ);
}

int TTrackBar::Min() { return static_cast<int>(SendMessageW(Handle(), TBM_GETRANGEMIN, 0, 0)); }
int TTrackBar::Max() { return static_cast<int>(SendMessageW(Handle(), TBM_GETRANGEMAX, 0, 0)); }
void TTrackBar::SetMin(int Value) { SendMessageW(Handle(), TBM_SETRANGEMIN, TRUE, Value); }
void TTrackBar::SetMax(int Value) { SendMessageW(Handle(), TBM_SETRANGEMAX, TRUE, Value); }
int TTrackBar::Position() { return static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0)); }

void TTrackBar::SetPosition(int Value)
{
    // The native control clamps to its range.
    SendMessageW(Handle(), TBM_SETPOS, TRUE, Value);
    // Compared after clamping: in a range of 0 to 10 at position 10, setting 15 leaves 10 and
    // raises no OnChange. While loading, the position is noted but not reported.
    if (Position() != FLastPosition) {
        FLastPosition = Position();
        if (OnChange && !Loading())
            OnChange(this);
    }
}

bool TTrackBar::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    // The track bar tells its parent of moves by scroll messages, horizontal or vertical by
    // orientation. Some, such as the one ending a drag, can come with the position unchanged, and
    // the comparison drops those.
    if (Msg == WM_HSCROLL || Msg == WM_VSCROLL) {
        if (Position() != FLastPosition) {
            FLastPosition = Position();
            if (OnChange)
                OnChange(this);
        }
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TTrackBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Position is clamped to the range in force when it is read, so Min and Max have to be read
    // before it.
    if (Name == "Min") SetMin(static_cast<int>(R.Integer(V)));
    else if (Name == "Max") SetMax(static_cast<int>(R.Integer(V)));
    else if (Name == "Position") SetPosition(static_cast<int>(R.Integer(V)));
    else if (Name == "Frequency") SendMessageW(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(R.Integer(V)), 0);
    else if (Name == "Orientation") {
        Orientation = static_cast<TTrackBarOrientation>(R.Enum(V, {"trHorizontal", "trVertical"}));
        // TBS_HORZ is zero, so clearing TBS_VERT is enough to make the bar horizontal. The other
        // style bits are kept.
        LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(TBS_VERT);
        if (Orientation == TTrackBarOrientation::trVertical)
            style |= TBS_VERT;
        SetWindowLongPtrW(Handle(), GWL_STYLE, style);
    } else if (Name == "OnChange") R.Event(V, OnChange);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
