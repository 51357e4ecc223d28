// Common controls over comctl32 and user32 windows.
#include "forms/com_controls.h"

#include "forms/layout_reader.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Wraps the native Windows controls, from combo box to tree view, as TControl classes that a
// layout can fill in. CreateParams picks the native class and style, and InitWnd, where a control
// has one, hands the new window what was set before it existed. After that the setters talk to the
// window by messages, and Notify turns the window's own notifications into events such as
// OnChange. ReadProperty applies one named layout value and passes names it does not know to
// TControl. Some controls keep their state in fields, others ask the window each time.
std::vector<TListColumn> ReadColumns(const TLayoutValue& V, TLayoutReader& R)
{
    if (V.Kind != TLayoutValue::Kind::Collection)
        R.Fail("collection expected");
    std::vector<TListColumn> columns;
    for (const TLayoutItem& item : V.Entries) {
        TListColumn c;
        // A property that the item leaves out keeps the default of TListColumn; an unknown name is
        // an error reported at its own line.
        for (const TLayoutProperty& p : item.Properties) {
            if (p.Name == "Width") c.Width = static_cast<int>(R.Integer(p.Value));
            else if (p.Name == "Caption") c.Caption = R.String(p.Value);
            else R.FailAt(p.Line, "unknown property '" + p.Name + "' of a column");
        }
        columns.push_back(c);
    }
    return columns;
}

} // namespace

// --- combo box

TComboBox::TComboBox(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
}

void TComboBox::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "COMBOBOX";
    // The style is assigned, not added, so whatever TControl put there is replaced.
    Params.Style = WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL
        | (Style == TComboBoxStyle::csDropDownList ? CBS_DROPDOWNLIST
              : Style == TComboBoxStyle::csSimple  ? CBS_SIMPLE
                                                   : CBS_DROPDOWN);
}

// Moves the items collected before the window existed into it. The strings go in before the
// selection, because CB_SETCURSEL fails for an index that is not in the list yet. From here on the
// window holds the list, so the pending copy is emptied.
void TComboBox::InitWnd()
{
    for (const std::string& s : FPendingItems)
        SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    FPendingItems.clear();
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(FPendingIndex), 0);
    // Zero or less keeps the system's height. Index 0 stands for the entries of the list; the
    // selection field would be -1.
    if (FItemHeight > 0)
        SendMessageA(Handle(), CB_SETITEMHEIGHT, 0, FItemHeight);
}

int TComboBox::ItemCount()
{
    if (!HandleAllocated())
        return static_cast<int>(FPendingItems.size());
    return static_cast<int>(SendMessageA(Handle(), CB_GETCOUNT, 0, 0));
}

// A bad index fails in both states but not alike: before the window exists std::vector::at throws
// std::out_of_range, afterwards the error is EListError.
std::string TComboBox::Items(int Index)
{
    if (!HandleAllocated())
        return FPendingItems.at(static_cast<size_t>(Index));
    LRESULT n = SendMessageA(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (n == CB_ERR)
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // One more than the length, for the zero that CB_GETLBTEXT writes at the end. The item "abc"
    // gives n = 3 and a buffer of 4, which is then cut back to 3.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

void TComboBox::AddItem(const std::string& Item)
{
    if (!HandleAllocated())
        FPendingItems.push_back(Item);
    else
        SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Item.c_str()));
}

void TComboBox::ClearItems()
{
    FPendingItems.clear();
    if (HandleAllocated())
        SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
}

void TComboBox::SetItems(const std::vector<std::string>& Items)
{
    ClearItems();
    for (const std::string& s : Items)
        AddItem(s);
}

int TComboBox::ItemIndex()
{
    if (!HandleAllocated())
        return FPendingIndex;
    return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so a selection made from code does not raise OnChange. An
// index of -1 clears the selection.
void TComboBox::SetItemIndex(int Value)
{
    if (!HandleAllocated())
        FPendingIndex = Value;
    else
        SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

bool TComboBox::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_COMMAND) {
        const WORD code = HIWORD(WParam);
        // Changes made while a layout is loading stay silent.
        if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && OnChange && !Loading())
            OnChange(this);
        return true;
    }
    // The edit field and the drop-down list ask for their colours with messages of their own;
    // passing them on as WM_CTLCOLORSTATIC gives both the same colouring.
    if (Msg == WM_CTLCOLOREDIT || Msg == WM_CTLCOLORLISTBOX)
        return TControl::Notify(WM_CTLCOLORSTATIC, WParam, LParam, Result);
    return TControl::Notify(Msg, WParam, LParam, Result);
}

// Once the window exists, the strings have to be set before ItemIndex: CB_SETCURSEL with an index
// beyond the list clears the selection. Before that the order is free, as InitWnd applies both.
bool TComboBox::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Items.Strings") SetItems(R.Strings(V));
    else if (Name == "ItemIndex") SetItemIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "Style") {
        // The result is cast straight to the enum, so the names have to stand in the order of
        // TComboBoxStyle.
        Style = static_cast<TComboBoxStyle>(R.Enum(V, {"csDropDown", "csSimple", "csDropDownList"}));
        if (HandleAllocated()) {
            // The native style is fixed at creation: make the window anew.
            std::vector<std::string> items;
            // Strings and selection are read out while the old window still lives, since they go
            // with it. They are left in the pending fields, where InitWnd finds them for the new
            // window.
            for (int i = 0; i < ItemCount(); ++i)
                items.push_back(Items(i));
            FPendingIndex = ItemIndex();
            DestroyWnd();
            FPendingItems = items;
            HandleNeeded();
        }
    } else if (Name == "ItemHeight") {
        FItemHeight = static_cast<int>(R.Integer(V));
        if (HandleAllocated())
            SendMessageA(Handle(), CB_SETITEMHEIGHT, 0, FItemHeight);
    } else if (Name == "DropDownCount") DropDownHeight = static_cast<int>(R.Integer(V)) * 16;
    else if (Name == "OnChange") R.Event(V, OnChange);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

// --- up-down

TUpDown::TUpDown(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 17, 21);
}

void TUpDown::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = UPDOWN_CLASSA;
    // UDS_SETBUDDYINT makes the control write its position into the associated window's text,
    // UDS_NOTHOUSANDS writes 1500 without a separator, and UDS_ARROWKEYS lets the arrow keys
    // change the value.
    Params.Style = WS_CHILD | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
}

void TUpDown::InitWnd()
{
    // The range goes first, because the control holds positions to it, and the position last, so
    // that the associated window is already known and receives the number.
    SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
    if (FAssociate)
        SendMessageA(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
    SendMessageA(Handle(), UDM_SETPOS32, 0, FPosition);
}

// The free notification moves along with the pointer: the old control no longer reports its end
// here, and the new one does, so that Notification can clear FAssociate in time.
void TUpDown::SetAssociate(TControl* Value)
{
    if (FAssociate)
        RemoveFreeNotification(FAssociate);
    FAssociate = Value;
    if (Value)
        FreeNotification(Value);
    if (HandleAllocated()) {
        SendMessageA(Handle(), UDM_SETBUDDY, Value ? reinterpret_cast<WPARAM>(Value->Handle()) : 0, 0);
        // Setting the position again writes the number into the newly associated window.
        SendMessageA(Handle(), UDM_SETPOS32, 0, Position());
    }
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TControl::Notification(AComponent, Operation);
    // Without this FAssociate would dangle, and InitWnd would ask a deleted control for its
    // handle.
    if (Operation == TOperation::opRemove && AComponent == FAssociate)
        FAssociate = nullptr;
}

void TUpDown::SetRange(int AMin, int AMax)
{
    FMin = AMin;
    FMax = AMax;
    if (HandleAllocated())
        SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(AMin), AMax);
    // Setting the position again brings it into the new limits: at 80, a range of 0 to 50 moves it
    // to 50.
    SetPosition(Position());
}

// Once the window exists it is the authority: the user's clicks change its position without
// updating FPosition.
int TUpDown::Position()
{
    if (!HandleAllocated())
        return FPosition;
    BOOL error = FALSE;
    int pos = static_cast<int>(SendMessageA(Handle(), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
    return pos;
}

void TUpDown::SetPosition(int Value)
{
    // std::clamp needs its lower bound first, but a layout sets Min and Max one after the other.
    // If Min becomes 200 while Max is still 100, the position is held between 100 and 200 until
    // Max arrives.
    FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
    if (HandleAllocated())
        SendMessageA(Handle(), UDM_SETPOS32, 0, FPosition);
}

bool TUpDown::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_VSCROLL || Msg == WM_HSCROLL) {
        // The control sends SB_THUMBPOSITION with a new position and SB_ENDSCROLL when the button
        // is let go; only the first is a change.
        if (LOWORD(WParam) == SB_THUMBPOSITION && OnChange)
            OnChange(this);
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

// Min and Max each keep the other limit as it stands. OnClick and OnChange set the same handler,
// so if a layout names both, the later one counts.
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

// --- track bar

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

// The range and the position live in the native control alone; no field mirrors them, so each call
// here asks or tells the window. TRUE in the setters asks for a redraw.
int TTrackBar::Min() { return static_cast<int>(SendMessageA(Handle(), TBM_GETRANGEMIN, 0, 0)); }
int TTrackBar::Max() { return static_cast<int>(SendMessageA(Handle(), TBM_GETRANGEMAX, 0, 0)); }
void TTrackBar::SetMin(int Value) { SendMessageA(Handle(), TBM_SETRANGEMIN, TRUE, Value); }
void TTrackBar::SetMax(int Value) { SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, Value); }
int TTrackBar::Position() { return static_cast<int>(SendMessageA(Handle(), TBM_GETPOS, 0, 0)); }

void TTrackBar::SetPosition(int Value)
{
    // The native control clamps to its range.
    SendMessageA(Handle(), TBM_SETPOS, TRUE, Value);
    // The position is read back, not taken from Value. With a range of 0 to 10, setting 15 gives
    // 10, and if the last position was 10 already, OnChange stays silent.
    if (Position() != FLastPosition) {
        // Stored before the event, so that a handler setting the same position again does not call
        // itself without end.
        FLastPosition = Position();
        if (OnChange && !Loading())
            OnChange(this);
    }
}

bool TTrackBar::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_HSCROLL || Msg == WM_VSCROLL) {
        // Dragging sends many scroll messages, and letting go sends another one at the same place.
        // The comparison leaves one OnChange for each position actually reached.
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
    if (Name == "Min") SetMin(static_cast<int>(R.Integer(V)));
    else if (Name == "Max") SetMax(static_cast<int>(R.Integer(V)));
    else if (Name == "Position") SetPosition(static_cast<int>(R.Integer(V)));
    else if (Name == "Frequency") SendMessageA(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(R.Integer(V)), 0);
    else if (Name == "Orientation") {
        Orientation = static_cast<TTrackBarOrientation>(R.Enum(V, {"trHorizontal", "trVertical"}));
        // The vertical bit is taken out first and put back only if wanted, which leaves the other
        // style bits alone.
        LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(TBS_VERT);
        if (Orientation == TTrackBarOrientation::trVertical)
            style |= TBS_VERT;
        SetWindowLongPtrA(Handle(), GWL_STYLE, style);
    } else if (Name == "OnChange") R.Event(V, OnChange);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

// --- scroll bar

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

// Reads range, page, position and drag position in one call. SB_CTL says that the window is itself
// a scroll bar. The struct starts at zero, so a failed call reads as zeros.
SCROLLINFO BarInfo(HWND Bar)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(Bar, SB_CTL, &si);
    return si;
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
    // The page size is not in the mask and stays as it is.
    si.fMask = SIF_RANGE;
    si.nMin = AMin;
    // An upper limit below the lower one is raised to it: 10 and 5 give the range 10 to 10.
    si.nMax = std::max(AMin, AMax);
    SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
    // Has to follow the range, because SetPosition clamps to the limits it reads back from the
    // window.
    SetPosition(APosition);
}

// A negative size counts as 0. The method itself raises no OnChange.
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
    SCROLLINFO si = BarInfo(Handle());
    // The highest position leaves one page visible.
    const int top = si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
    // With a range of 0 to 100 and a page of 10, top is 100 - 9 = 91, where 91 to 100 are in view;
    // a page of 0 or 1 leaves it at 100. The inner std::max keeps the upper bound from falling
    // below nMin, which std::clamp does not allow.
    Value = std::clamp(Value, si.nMin, std::max(si.nMin, top));
    // Nothing moved, so there is no OnChange; this also stops a handler that sets the same
    // position again.
    if (Value == si.nPos)
        return;
    // The struct still holds the range and page read above; the mask limits the write to the
    // position.
    si.fMask = SIF_POS;
    si.nPos = Value;
    SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
    if (OnChange && !Loading())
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
    // The horizontal codes have the same numbers as the vertical ones (SB_LINELEFT is SB_LINEUP),
    // so one switch serves both kinds of bar.
    case SB_LINEUP: code = TScrollCode::scLineUp; pos -= SmallChange; break;
    case SB_LINEDOWN: code = TScrollCode::scLineDown; pos += SmallChange; break;
    case SB_PAGEUP: code = TScrollCode::scPageUp; pos -= LargeChange; break;
    case SB_PAGEDOWN: code = TScrollCode::scPageDown; pos += LargeChange; break;
    // The drag position comes from SCROLLINFO because WParam carries only 16 bits of it, too few
    // for ranges above 65535.
    case SB_THUMBPOSITION: code = TScrollCode::scPosition; pos = si.nTrackPos; break;
    case SB_THUMBTRACK: code = TScrollCode::scTrack; pos = si.nTrackPos; break;
    case SB_TOP: code = TScrollCode::scTop; pos = si.nMin; break;
    // SetPosition lowers this to the last full page: a range of 0 to 100 with a page of 10 ends at
    // 91.
    case SB_BOTTOM: code = TScrollCode::scBottom; pos = si.nMax; break;
    default: code = TScrollCode::scEndScroll; break; // the position as it stands
    }
    // Runs before the bar moves and gets the position not yet clamped: one line up from 0 with a
    // SmallChange of 1 arrives as -1. OnChange follows from SetPosition if the bar really moves.
    if (OnScroll)
        OnScroll(this, code, pos);
    SetPosition(pos);
    Result = 0;
    return true;
}

// Min and Max are set singly, with the other limit read back from the window. A Min above the
// current Max pulls Max up with it: 200 against 100 gives 200 to 200 until the layout's own Max is
// read.
bool TScrollBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // A function and not a value, because V holds an integer only for some of the names; reading
    // it before the name is known would be wrong for Kind and the events.
    auto integer = [&] { return static_cast<int>(R.Integer(V)); };
    if (Name == "Kind") {
        Kind = static_cast<TScrollBarKind>(R.Enum(V, {"sbHorizontal", "sbVertical"}));
        LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(SBS_VERT);
        SetWindowLongPtrA(Handle(), GWL_STYLE, style | (Kind == TScrollBarKind::sbVertical ? SBS_VERT : SBS_HORZ));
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

// --- status bar

TStatusBar::TStatusBar(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 200, 19);
    SetAlign(TAlign::alBottom);
}

void TStatusBar::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = STATUSCLASSNAMEA;
    // The bar is placed by the form's alignment, not by itself.
    Params.Style = WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE | (SizeGrip ? SBARS_SIZEGRIP : 0);
}

void TStatusBar::InitWnd()
{
    UpdatePanels();
}

// Sends all panels again. Without a window it does nothing, and no setting is lost, as InitWnd
// calls it once the window is there.
void TStatusBar::UpdatePanels()
{
    if (!HandleAllocated())
        return;
    std::vector<int> rights;
    int x = 0;
    for (const TStatusPanel& p : FPanels) {
        // SB_SETPARTS wants right edges, not widths: panels of 50, 100 and 80 become 50, 150 and,
        // after the last step, -1.
        x += p.Width;
        rights.push_back(x);
    }
    if (!rights.empty())
        rights.back() = -1; // the last panel takes the rest
    SendMessageA(Handle(), SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    for (size_t i = 0; i < FPanels.size(); ++i) {
        const bool ownerDraw = FPanels[i].Style == TStatusPanelStyle::psOwnerDraw;
        // The drawing type is added above the panel number. An owner-drawn panel passes its index
        // where the others pass a text pointer, so its Text never reaches the native bar.
        SendMessageA(Handle(), SB_SETTEXTA, i | (ownerDraw ? SBT_OWNERDRAW : 0),
            ownerDraw ? static_cast<LPARAM>(i) : reinterpret_cast<LPARAM>(FPanels[i].Text.c_str()));
    }
}

void TStatusBar::SetPanels(const std::vector<TStatusPanel>& Panels)
{
    FPanels = Panels;
    UpdatePanels();
}

void TStatusBar::SetPanelText(int Index, const std::string& Text)
{
    // A bad index throws std::out_of_range, a negative one too, since the cast makes it huge. The
    // text is stored before the window is looked for, so a window made later shows it.
    FPanels.at(static_cast<size_t>(Index)).Text = Text;
    if (!HandleAllocated())
        return;
    // The native bar holds no text for an owner-drawn panel; invalidating its rectangle brings a
    // new WM_DRAWITEM and so a call of OnDrawPanel.
    if (FPanels[static_cast<size_t>(Index)].Style == TStatusPanelStyle::psOwnerDraw) {
        RECT r;
        SendMessageA(Handle(), SB_GETRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
        InvalidateRect(Handle(), &r, TRUE);
    } else {
        SendMessageA(Handle(), SB_SETTEXTA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Text.c_str()));
    }
}

// One width moves the edges of all panels after it, so the whole set is sent again. The last
// panel's own width does not show, because it takes the remaining space.
void TStatusBar::SetPanelWidth(int Index, int Width)
{
    FPanels.at(static_cast<size_t>(Index)).Width = Width;
    UpdatePanels();
}

bool TStatusBar::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(LParam);
        if (OnDrawPanel) {
            TCanvas* canvas = Canvas();
            // The device context belongs to this message and must not be kept. The canvas lets go
            // of any handle of its own, borrows this one, and is set back to null on both ways
            // out, also when the handler throws.
            static_cast<TControlCanvas*>(canvas)->FreeHandle();
            canvas->SetHandle(d->hDC);
            canvas->Font()->Assign(Font());
            try {
                OnDrawPanel(this, static_cast<int>(d->itemID), Rect(d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom));
            } catch (...) {
                canvas->SetHandle(nullptr);
                throw;
            }
            canvas->SetHandle(nullptr);
        }
        // The panel counts as drawn even when no handler is set; it then stays as the bar painted
        // it.
        Result = TRUE;
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TStatusBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Panels") {
        if (V.Kind != TLayoutValue::Kind::Collection)
            R.Fail("collection expected");
        std::vector<TStatusPanel> panels;
        for (const TLayoutItem& item : V.Entries) {
            TStatusPanel p;
            // Bevel and Alignment are accepted without reading their values, so layouts that hold
            // them still load; any other unknown name is an error at its line.
            for (const TLayoutProperty& ip : item.Properties) {
                if (ip.Name == "Width") p.Width = static_cast<int>(R.Integer(ip.Value));
                else if (ip.Name == "Text") p.Text = R.String(ip.Value);
                else if (ip.Name == "Style") p.Style = static_cast<TStatusPanelStyle>(R.Enum(ip.Value, {"psText", "psOwnerDraw"}));
                else if (ip.Name == "Bevel" || ip.Name == "Alignment") {
                    // The native panels draw their own bevel.
                } else R.FailAt(ip.Line, "unknown property '" + ip.Name + "' of a status panel");
            }
            panels.push_back(p);
        }
        SetPanels(panels);
    } else if (Name == "SizeGrip") {
        SizeGrip = R.Boolean(V);
        // Only the grip bit is replaced. The field is kept as well, because CreateParams uses it
        // for a window made later.
        LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(SBARS_SIZEGRIP);
        SetWindowLongPtrA(Handle(), GWL_STYLE, style | (SizeGrip ? SBARS_SIZEGRIP : 0));
    } else if (Name == "SimplePanel") R.Boolean(V);
    else if (Name == "OnDrawPanel") R.Event(V, OnDrawPanel);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

// --- list view

TListView::TListView(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
}

void TListView::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = WC_LISTVIEWA;
    Params.Style = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | (ShowColumnHeaders ? 0 : LVS_NOCOLUMNHEADER);
    Params.ExStyle = WS_EX_CLIENTEDGE;
}

void TListView::InitWnd()
{
    DWORD ex = (GridLines ? LVS_EX_GRIDLINES : 0) | (RowSelect ? LVS_EX_FULLROWSELECT : 0);
    // WParam names the bits that may change and LParam their new values, so a bit that is off here
    // is cleared and other extended styles stay.
    SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, ex);
    InsertColumns();
}

void TListView::InsertColumns()
{
    if (!HandleAllocated())
        return;
    // Each call removes the first column and the rest move down; the message returns FALSE when
    // none is left, which ends the loop.
    while (SendMessageA(Handle(), LVM_DELETECOLUMN, 0, 0)) {
    }
    for (size_t i = 0; i < FColumns.size(); ++i) {
        LVCOLUMNA col{};
        col.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        col.cx = FColumns[i].Width;
        // The cast is needed because the same struct also serves for reading; inserting a column
        // only copies the text.
        col.pszText = const_cast<char*>(FColumns[i].Caption.c_str());
        col.iSubItem = static_cast<int>(i);
        SendMessageA(Handle(), LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
    }
}

void TListView::SetColumns(const std::vector<TListColumn>& Columns)
{
    FColumns = Columns;
    InsertColumns();
}

int TListView::ColumnWidth(int Index)
{
    return static_cast<int>(SendMessageA(Handle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Index), 0));
}

void TListView::SetColumnWidth(int Index, int Width)
{
    SendMessageA(Handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Index), MAKELPARAM(Width, 0));
}

// Adds a row at the end and returns its index. The caption is inserted first, since the sub-item
// texts need a row to go to.
int TListView::AddItem(const std::string& Caption, const std::vector<std::string>& SubItems)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = ItemCount();
    item.pszText = const_cast<char*>(Caption.c_str());
    int index = static_cast<int>(SendMessageA(Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (size_t i = 0; i < SubItems.size(); ++i) {
        LVITEMA sub{};
        // Sub-item 0 is the caption itself, so SubItems[0] belongs to column 1.
        sub.iSubItem = static_cast<int>(i) + 1;
        sub.pszText = const_cast<char*>(SubItems[i].c_str());
        SendMessageA(Handle(), LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
    }
    return index;
}

void TListView::ClearItems()
{
    SendMessageA(Handle(), LVM_DELETEALLITEMS, 0, 0);
}

int TListView::ItemCount()
{
    return static_cast<int>(SendMessageA(Handle(), LVM_GETITEMCOUNT, 0, 0));
}

std::string TListView::ItemText(int Item, int Column)
{
    // Text beyond 1023 bytes is cut, as the last byte is for the ending zero. The buffer starts
    // zeroed, so a failed call gives an empty string.
    char buffer[1024] = {};
    LVITEMA it{};
    it.iSubItem = Column;
    it.pszText = buffer;
    it.cchTextMax = sizeof(buffer);
    SendMessageA(Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(Item), reinterpret_cast<LPARAM>(&it));
    return buffer;
}

bool TListView::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_NOTIFY) {
        // Each notification struct begins with an NMHDR, so the code is read first and the pointer
        // is cast to the fuller struct only for codes that carry one. LVN_ITEMCHANGED counts only
        // when the state changed; losing the selection is such a change too, so moving between
        // rows can call OnSelectItem more than once.
        auto* h = reinterpret_cast<NMHDR*>(LParam);
        if (h->code == LVN_COLUMNCLICK && OnColumnClick)
            OnColumnClick(this, reinterpret_cast<NMLISTVIEW*>(LParam)->iSubItem);
        else if (h->code == LVN_ITEMCHANGED && OnSelectItem
            && (reinterpret_cast<NMLISTVIEW*>(LParam)->uChanged & LVIF_STATE))
            OnSelectItem(this);
        else if (h->code == NM_DBLCLK && OnDblClick)
            OnDblClick(this);
        Result = 0;
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

// ViewStyle, ReadOnly, ColumnClick and HideSelection are parsed but not stored; the list is in
// report view whatever the layout holds.
bool TListView::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Columns") SetColumns(ReadColumns(V, R));
    else if (Name == "GridLines") {
        GridLines = R.Boolean(V);
        SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, GridLines ? LVS_EX_GRIDLINES : 0);
    } else if (Name == "RowSelect") {
        RowSelect = R.Boolean(V);
        SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, RowSelect ? LVS_EX_FULLROWSELECT : 0);
    } else if (Name == "ViewStyle") R.Enum(V, {"vsReport"});
    else if (Name == "ReadOnly" || Name == "ColumnClick" || Name == "HideSelection") R.Boolean(V);
    else if (Name == "ShowColumnHeaders") {
        ShowColumnHeaders = R.Boolean(V);
        LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(LVS_NOCOLUMNHEADER);
        // The native bit means the opposite of the property: it is set when the headers are to be
        // hidden.
        SetWindowLongPtrA(Handle(), GWL_STYLE, style | (ShowColumnHeaders ? 0 : LVS_NOCOLUMNHEADER));
    } else if (Name == "OnColumnClick") R.Event(V, OnColumnClick);
    else if (Name == "OnSelectItem") R.Event(V, OnSelectItem);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

// --- page control

TTabSheet::TTabSheet(TComponent* AOwner) : TControl(AOwner) {}

// The base destructor has not run yet, so the parent can still be found and drops its pointer
// before the sheet is gone.
TTabSheet::~TTabSheet()
{
    if (TPageControl* p = PageControl())
        p->RemovePage(this);
}

// Null when the sheet has no parent or the parent is another kind of control; the callers here
// check for it.
TPageControl* TTabSheet::PageControl() const
{
    return dynamic_cast<TPageControl*>(Parent());
}

int TTabSheet::PageIndex() const
{
    TPageControl* p = PageControl();
    if (!p)
        return -1;
    auto it = std::find(p->FPages.begin(), p->FPages.end(), this);
    return it == p->FPages.end() ? -1 : static_cast<int>(it - p->FPages.begin());
}

// Accepts only a page control and returns false for any other parent. The sheet is hidden before
// it gets its parent, so it does not appear over the active page; SetActivePageIndex shows it when
// its turn comes.
bool TTabSheet::SetParentComponent(TComponent* AParent)
{
    auto* page = dynamic_cast<TPageControl*>(AParent);
    if (!page)
        return false;
    SetVisible(false);
    SetParent(page);
    page->AddPage(this);
    return true;
}

void TTabSheet::TextChanged()
{
    if (TPageControl* p = PageControl())
        p->UpdateTabs();
}

TPageControl::TPageControl(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 289, 193);
}

void TPageControl::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = WC_TABCONTROLA;
    Params.Style = WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TPageControl::InitWnd()
{
    UpdateTabs();
}

void TPageControl::AddPage(TTabSheet* Page)
{
    // Adding the same sheet twice would give it two tabs, so the second call does nothing.
    if (std::find(FPages.begin(), FPages.end(), Page) != FPages.end())
        return;
    FPages.push_back(Page);
    UpdateTabs();
    // The first page added becomes the active one. While a layout is loading, the choice waits for
    // Loaded, when the pages are all there.
    if (FActive < 0 && !Loading())
        SetActivePageIndex(0);
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end())
        return;
    FPages.erase(it);
    // Keeps the index inside the list: with three pages and index 2, removing one gives 1, and
    // removing the only page gives -1, no active page.
    if (FActive >= PageCount())
        FActive = PageCount() - 1;
    // While the page control itself is being destroyed, only the list is kept right and the window
    // is left alone.
    if (!Destroying())
        UpdateTabs();
}

void TPageControl::UpdateTabs()
{
    if (!HandleAllocated() || Destroying())
        return;
    SendMessageA(Handle(), TCM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < FPages.size(); ++i) {
        // A copy, because TCITEMA wants a writable buffer; it lives until the message has
        // returned.
        std::string caption = FPages[i]->Caption();
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageA(Handle(), TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // Deleting the tabs also dropped the native selection, so it is set again from FActive.
    if (FActive >= 0)
        SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(FActive), 0);
    // Different tabs may leave a different area for the pages.
    AlignControls();
}

void TPageControl::SetActivePageIndex(int Value)
{
    // The pages may not exist yet at this point, so the index is kept unchecked and Loaded applies
    // it.
    if (Loading()) {
        FStoredActive = Value;
        return;
    }
    // -1 is allowed and hides all pages.
    if (Value < -1 || Value >= PageCount())
        throw EListError("Page index out of bounds (" + std::to_string(Value) + ")");
    FActive = Value;
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so a change made from code does not raise OnChange.
    if (HandleAllocated())
        SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
    for (int i = 0; i < PageCount(); ++i)
        FPages[static_cast<size_t>(i)]->SetVisible(i == Value);
    AlignControls();
}

void TPageControl::AlignControls()
{
    if (!HandleAllocated())
        return;
    RECT r;
    GetClientRect(Handle(), &r);
    // With FALSE the message turns the whole client area into the part that the tabs leave free.
    // Hidden pages get the same bounds, so they already fit when they are shown.
    SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    for (TTabSheet* page : FPages)
        page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The base call comes first, since SetActivePageIndex would only store the value again while
// Loading() holds. A stored index that fits no page, such as -1, falls back to page 0.
void TPageControl::Loaded()
{
    TControl::Loaded();
    if (!FPages.empty())
        SetActivePageIndex(FStoredActive >= 0 && FStoredActive < PageCount() ? FStoredActive : 0);
}

bool TPageControl::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(LParam);
        if (h->code == TCN_SELCHANGE) {
            // The native control has already switched its tab; this brings FActive and the visible
            // page in line with it before OnChange runs.
            SetActivePageIndex(static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0)));
            if (OnChange)
                OnChange(this);
        }
        Result = 0;
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

// ActivePage names a sheet, and only its position in the list is stored; Loaded turns that into
// the active page.
bool TPageControl::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "ActivePage")
        R.Reference<TTabSheet>(V, [this](TTabSheet* t) { FStoredActive = t->PageIndex(); });
    else if (Name == "ActivePageIndex") SetActivePageIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "OnChange") R.Event(V, OnChange);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

// --- tree view

TTreeView::TTreeView(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

void TTreeView::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = WC_TREEVIEWA;
    Params.Style = WS_CHILD | WS_TABSTOP | (ShowLines ? TVS_HASLINES : 0) | (ShowRoot ? TVS_LINESATROOT : 0)
        | (ShowButtons ? TVS_HASBUTTONS : 0) | (HideSelection ? 0 : TVS_SHOWSELALWAYS)
        | (ReadOnly ? 0 : TVS_EDITLABELS);
    Params.ExStyle = WS_EX_CLIENTEDGE;
}

// A null Parent adds a top-level node. HasChildren shows the expand button on a node that has no
// children yet, so OnExpanding can add them when it is opened. Data is kept as a bare pointer: the
// tree never frees it, so its owner must outlive the node or clean up itself.
TTreeNode TTreeView::AddChild(TTreeNode Parent, const std::string& Text, void* Data, bool HasChildren)
{
    TVINSERTSTRUCTA ins{};
    ins.hParent = Parent ? Parent : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    ins.item.pszText = const_cast<char*>(Text.c_str());
    ins.item.lParam = reinterpret_cast<LPARAM>(Data);
    ins.item.cChildren = HasChildren ? 1 : 0;
    auto node = reinterpret_cast<TTreeNode>(SendMessageA(Handle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    if (!node)
        throw EOutOfResources("Failed to add a tree node");
    if (Parent) {
        // The parent now has children for certain.
        TVITEMA p{};
        // Only the child count is in the mask, so the parent keeps its text and data.
        p.mask = TVIF_CHILDREN;
        p.hItem = Parent;
        p.cChildren = 1;
        SendMessageA(Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&p));
    }
    return node;
}

void TTreeView::DeleteNode(TTreeNode Node)
{
    SendMessageA(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Node));
}

void TTreeView::DeleteChildren(TTreeNode Node)
{
    // The first child is asked for anew each time, because a deleted node's handle cannot lead to
    // its sibling. A null Node stands for the root here, so it empties the tree.
    while (TTreeNode child = FirstChild(Node))
        DeleteNode(child);
}

void TTreeView::Clear()
{
    SendMessageA(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

TTreeNode TTreeView::Selected()
{
    return reinterpret_cast<TTreeNode>(SendMessageA(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
}

// A null Node clears the selection. The control reports this change like a user's, so OnChange
// runs for a selection made from code too.
void TTreeView::SetSelected(TTreeNode Node)
{
    SendMessageA(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Node));
}

std::string TTreeView::NodeText(TTreeNode Node)
{
    // Text beyond 1023 bytes is cut to fit the buffer and its ending zero.
    char buffer[1024] = {};
    TVITEMA item{};
    item.mask = TVIF_TEXT;
    item.hItem = Node;
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    SendMessageA(Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

void TTreeView::SetNodeText(TTreeNode Node, const std::string& Text)
{
    TVITEMA item{};
    item.mask = TVIF_TEXT;
    item.hItem = Node;
    item.pszText = const_cast<char*>(Text.c_str());
    SendMessageA(Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

// Returns the pointer given to AddChild. The struct starts at zero, so a failed call gives null.
void* TTreeView::NodeData(TTreeNode Node)
{
    TVITEMA item{};
    item.mask = TVIF_PARAM;
    item.hItem = Node;
    SendMessageA(Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return reinterpret_cast<void*>(item.lParam);
}

TTreeNode TTreeView::NodeParent(TTreeNode Node)
{
    return reinterpret_cast<TTreeNode>(SendMessageA(Handle(), TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(Node)));
}

TTreeNode TTreeView::FirstChild(TTreeNode Node)
{
    // Null gives the first top-level node, so a walk over the whole tree can start here and go on
    // with NextSibling.
    if (!Node)
        return reinterpret_cast<TTreeNode>(SendMessageA(Handle(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
    return reinterpret_cast<TTreeNode>(SendMessageA(Handle(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(Node)));
}

TTreeNode TTreeView::NextSibling(TTreeNode Node)
{
    return reinterpret_cast<TTreeNode>(SendMessageA(Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(Node)));
}

// The control announces TVN_ITEMEXPANDING for this message only the first time a node is expanded,
// so OnExpanding does not run on each later call.
void TTreeView::Expand(TTreeNode Node)
{
    SendMessageA(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node));
}

bool TTreeView::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg != WM_NOTIFY)
        return TControl::Notify(Msg, WParam, LParam, Result);
    auto* h = reinterpret_cast<NMHDR*>(LParam);
    Result = 0;
    switch (h->code) {
    // The control may send the A or the W form of a code. The fields used here lie at the same
    // place in both structs, so one cast serves for both.
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
        if (OnChange)
            OnChange(this, reinterpret_cast<NMTREEVIEWA*>(LParam)->itemNew.hItem);
        return true;
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW: {
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(LParam);
        // Collapsing sends the same code with another action and is let through without asking.
        if (tv->action & TVE_EXPAND && OnExpanding) {
            bool allow = true;
            OnExpanding(this, tv->itemNew.hItem, allow);
            // The answer is reversed: TRUE tells the control to stop the expansion.
            Result = allow ? FALSE : TRUE;
        }
        return true;
    }
    case NM_CLICK:
        Click();
        return true;
    case NM_DBLCLK:
        if (OnDblClick)
            OnDblClick(this);
        return true;
    case NM_RCLICK:
        if (RightClickSelect) {
            TVHITTESTINFO hit{};
            // NM_RCLICK carries no position, so the cursor's is taken and converted to the tree's
            // own coordinates for the hit test. A click beside the nodes finds none and keeps the
            // selection.
            GetCursorPos(&hit.pt);
            ::ScreenToClient(Handle(), &hit.pt);
            if (auto node = reinterpret_cast<TTreeNode>(SendMessageA(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))))
                SetSelected(node);
        }
        return true;
    default:
        // Reports the notification as not handled here.
        return false;
    }
}

bool TTreeView::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Stores the property and changes its style bit on the window in one step. For a property that
    // means the opposite of its bit, inverted is true: HideSelection = false gives false != true,
    // so TVS_SHOWSELALWAYS is set.
    auto style = [&](bool& field, DWORD bit, bool inverted) {
        field = R.Boolean(V);
        LONG_PTR st = GetWindowLongPtrA(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(bit);
        if (field != inverted)
            st |= bit;
        SetWindowLongPtrA(Handle(), GWL_STYLE, st);
    };
    if (Name == "ShowLines") style(ShowLines, TVS_HASLINES, false);
    else if (Name == "ShowRoot") style(ShowRoot, TVS_LINESATROOT, false);
    else if (Name == "ShowButtons") style(ShowButtons, TVS_HASBUTTONS, false);
    else if (Name == "HideSelection") style(HideSelection, TVS_SHOWSELALWAYS, true);
    else if (Name == "ReadOnly") style(ReadOnly, TVS_EDITLABELS, true);
    else if (Name == "RightClickSelect") RightClickSelect = R.Boolean(V);
    else if (Name == "OnChange") R.Event(V, OnChange);
    else if (Name == "OnExpanding") R.Event(V, OnExpanding);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

// Each control class of this unit is listed under its own class name; a new control needs a line
// here as well.
void RegisterCommonControls()
{
    RegisterClass<TTreeView>("TTreeView");
    RegisterClass<TComboBox>("TComboBox");
    RegisterClass<TUpDown>("TUpDown");
    RegisterClass<TTrackBar>("TTrackBar");
    RegisterClass<TScrollBar>("TScrollBar");
    RegisterClass<TStatusBar>("TStatusBar");
    RegisterClass<TListView>("TListView");
    RegisterClass<TPageControl>("TPageControl");
    RegisterClass<TTabSheet>("TTabSheet");
}
