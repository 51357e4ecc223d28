// TUpDown over the native up-down control, bound to its associate edit.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"

#include <commctrl.h>

#include <algorithm>

// Keeps a range and a position for the native up-down control and ties it to a buddy, the
// associate. Until the window exists the values rest in FMin, FMax and FPosition; InitWnd hands
// them over, and from then on Position asks the control. The associate is watched by free
// notification, so the pointer to it is dropped when it is removed.
TUpDown::TUpDown(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 17, 21);
}

void TUpDown::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = UPDOWN_CLASSA;
    Params.Style = WS_CHILD | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
}

void TUpDown::InitWnd()
{
    // The range goes first because the control holds positions to it, and the position last so
    // that UDS_SETBUDDYINT writes it into the buddy's text.
    SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
    if (FAssociate)
        SendMessageW(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
    SendMessageW(Handle(), UDM_SETPOS32, 0, FPosition);
}

void TUpDown::SetAssociate(TControl* Value)
{
    // The old associate is let go before the pointer is replaced; afterwards it could no longer be
    // named.
    if (FAssociate)
        RemoveFreeNotification(FAssociate);
    FAssociate = Value;
    if (Value)
        FreeNotification(Value);
    if (HandleAllocated()) {
        SendMessageW(Handle(), UDM_SETBUDDY, Value ? reinterpret_cast<WPARAM>(Value->Handle()) : 0, 0);
        // Sent again so that the new buddy shows the number.
        SendMessageW(Handle(), UDM_SETPOS32, 0, Position());
    }
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FAssociate)
        FAssociate = nullptr;
}

void TUpDown::SetRange(int AMin, int AMax)
{
    FMin = AMin;
    FMax = AMax;
    if (HandleAllocated())
        SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(AMin), AMax);
    // Fits the position to the new range: before the window exists, 80 with a new range of 0 to 50
    // becomes 50.
    SetPosition(Position());
}

int TUpDown::Position()
{
    // FPosition does not follow the user's arrow clicks, so it is used just while there is no
    // control to ask.
    if (!HandleAllocated())
        return FPosition;
    BOOL error = FALSE;
    int pos = static_cast<int>(SendMessageW(Handle(), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
    return pos;
}

void TUpDown::SetPosition(int Value)
{
    // std::clamp needs its bounds in order, while a range may run backwards: with 10 to 0, a value
    // of 12 gives 10.
    FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
    if (HandleAllocated())
        SendMessageW(Handle(), UDM_SETPOS32, 0, FPosition);
}

bool TUpDown::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_VSCROLL || Msg == WM_HSCROLL) {
        // The control ends a scroll with SB_ENDSCROLL as well; testing for SB_THUMBPOSITION keeps
        // that from raising OnChange again.
        if (LOWORD(WParam) == SB_THUMBPOSITION && OnChange)
            OnChange(this);
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TUpDown::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Associate") R.Reference<TControl>(V, [this](TControl* c) { SetAssociate(c); });
    else if (Name == "Min") SetRange(static_cast<int>(R.Integer(V)), FMax);
    else if (Name == "Max") SetRange(FMin, static_cast<int>(R.Integer(V)));
    else if (Name == "Position") SetPosition(static_cast<int>(R.Integer(V)));
    else if (Name == "OnChange" || Name == "OnClick") R.Event(V, OnChange);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
