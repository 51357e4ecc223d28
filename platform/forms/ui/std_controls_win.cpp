// Standard controls: native windows with their notifications turned into events.
#include "forms/std_controls_win.h"

#include "forms/com_controls_win.h"
#include "forms/dialogs_win.h"
#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/gdi_scope_win.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"
#include "forms/timer_win.h"

// --- self-drawn

TCustomControl::TCustomControl(TComponent* AOwner) : TControl(AOwner)
{
    // Set in the base constructor, so descendants such as the paint box need not set it
    // themselves.
    FSelfDrawn = true;
}

TPaintBox::TPaintBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

bool TPaintBox::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "OnPaint") R.Event(V, OnPaint);
    else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}

// --- label

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 65, 13);
}

void TLabel::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "STATIC";
    // Without SS_NOTIFY a static control sends no STN_CLICKED or STN_DBLCLK, and Notify would
    // never see a click.
    Params.Style = WS_CHILD | SS_LEFT | SS_NOTIFY;
}

bool TLabel::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    // Every command from the label is consumed, even one that fires no event.
    if (Msg == WM_COMMAND) {
        if (HIWORD(WParam) == STN_CLICKED)
            Click();
        else if (HIWORD(WParam) == STN_DBLCLK && OnDblClick)
            OnDblClick(this);
        return true;
    }
    if (Msg == WM_CTLCOLORSTATIC && Transparent) {
        // The static control asks just before it draws its text: the
        // parent's background goes under it first.
        HDC dc = reinterpret_cast<HDC>(WParam);
        // The order matters: the background has to be in place before the control draws its text.
        // The hollow brush then keeps the control from filling over it, and the transparent mode
        // keeps boxes from appearing behind the letters. A stock brush needs no deleting.
        PaintParentBackground(dc);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkMode(dc, TRANSPARENT);
        Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TLabel::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // AutoSize and WordWrap are read, so the layout is accepted, but their values are dropped.
    if (Name == "Transparent") Transparent = R.Boolean(V);
    else if (Name == "AutoSize" || Name == "WordWrap") R.Boolean(V);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

// --- buttons

TButton::TButton(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    Params.Style = WS_CHILD | WS_TABSTOP | (Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

unsigned TButton::ButtonRole() const
{
    // The role is a set of bits, so one button can be both default and cancel. The casts give both
    // branches of each choice the same type.
    return brButton | (Default ? unsigned(brDefault) : 0u) | (Cancel ? unsigned(brCancel) : 0u);
}

void TButton::Click()
{
    // The form gets its result before the base Click runs, so code run from there finds it set and
    // may still change it. Zero means the button leaves the form's result alone.
    if (ModalResult != 0)
        if (TForm* form = ParentForm())
            form->SetModalResult(ModalResult);
    TControl::Click();
}

bool TButton::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_COMMAND) {
        if (HIWORD(WParam) == BN_CLICKED)
            Click();
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TButton::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Default") Default = R.Boolean(V);
    else if (Name == "Cancel") Cancel = R.Boolean(V);
    else if (Name == "ModalResult") {
        // A layout may give a number or a name. A name's value is its place in the list, so mrOk
        // is 1, mrCancel is 2 and mrNo is 7; reordering the list would change the results.
        if (V.Kind == TLayoutValue::Kind::Integer)
            ModalResult = static_cast<int>(R.Integer(V));
        else
            ModalResult = R.Enum(V, {"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes", "mrNo"});
    } else return TControl::ReadProperty(Name, V, R);
    return true;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 97, 17);
}

bool TButtonControl::Checked()
{
    // Until the window exists the state lives in FInitialChecked; after that the native button
    // holds it.
    if (!HandleAllocated())
        return FInitialChecked;
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TButtonControl::SetChecked(bool Value)
{
    auto* radio = dynamic_cast<TRadioButton*>(this);
    // The siblings go off before this button goes on, so two of a group are never checked at once.
    // This also happens before the window exists, which keeps the stored states consistent.
    if (radio && Value)
        radio->TurnSiblingsOff();
    if (!HandleAllocated()) {
        FInitialChecked = Value;
        return;
    }
    // Read before BM_SETCHECK, which overwrites it. That message sends no BN_CLICKED, so Click has
    // to be called by hand below. Checking a box that is already checked fires nothing, and
    // neither does clearing a radio button.
    const bool was = Checked();
    SendMessageW(Handle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    // A change from code fires the click as a change by the user does, but
    // not while the layout loads; a radio button only when it becomes checked.
    if (was != Value && !Loading() && (!radio || Value))
        Click();
}

void TButtonControl::InitWnd()
{
    // Hands over the state stored before creation. It goes straight to the window, not through
    // SetChecked, so no click fires.
    SendMessageW(Handle(), BM_SETCHECK, FInitialChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TButtonControl::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_COMMAND) {
        if (HIWORD(WParam) == BN_CLICKED)
            Click();
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TButtonControl::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // State is a second way to set the same flag: cbUnchecked is 0 in the list and cbChecked is 1,
    // hence the comparison.
    if (Name == "Checked") SetChecked(R.Boolean(V));
    else if (Name == "State") SetChecked(R.Enum(V, {"cbUnchecked", "cbChecked"}) == 1);
    else if (Name == "Alignment") R.Enum(V, {"taLeftJustify", "taRightJustify"});
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

void TCheckBox::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    // The auto style makes the native button toggle itself before it reports the click, so Notify
    // only has to call Click.
    Params.Style = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;
}

void TRadioButton::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    // Not the auto style: the native button does not check itself, and TRadioButton::Notify does
    // it. That leaves the grouping to TurnSiblingsOff alone.
    Params.Style = WS_CHILD | WS_TABSTOP | BS_RADIOBUTTON;
}

// Radio buttons of one parent form a group (InGroupWith may split it):
// checking one, by a click or from code, clears the rest without firing their
// clicks.
void TRadioButton::TurnSiblingsOff()
{
    TControl* p = Parent();
    if (!p)
        return;
    for (int i = 0; i < p->ControlCount(); ++i) {
        auto* r = dynamic_cast<TRadioButton*>(p->Controls(i));
        if (!r || r == this || !InGroupWith(*r))
            continue;
        // A sibling's state is written where Checked would read it: in the window if there is one,
        // otherwise in the stored flag. Going through SetChecked is avoided because the group is
        // already being handled here.
        if (r->HandleAllocated())
            SendMessageW(r->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
        else
            r->FInitialChecked = false;
    }
}

// By default all radio buttons of a parent belong together.
bool TRadioButton::InGroupWith(const TRadioButton&) const { return true; }

bool TRadioButton::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_COMMAND && HIWORD(WParam) == BN_CLICKED) {
        // The check is moved before Click, so a handler that asks Checked gets the new answer.
        // Clicking a button that is already checked skips the move but still fires Click, unlike
        // SetChecked(true), which stays silent then.
        if (!Checked()) {
            SendMessageW(Handle(), BM_SETCHECK, BST_CHECKED, 0);
            TurnSiblingsOff();
        }
        Click();
        return true;
    }
    return TButtonControl::Notify(Msg, WParam, LParam, Result);
}

TGroupBox::TGroupBox(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    Params.Style = WS_CHILD | BS_GROUPBOX | WS_CLIPSIBLINGS;
}

LRESULT TGroupBox::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The native group box draws only its frame and caption, leaving the
    // inside to its parent, which clips its children out: fill it here.
    if (Msg == WM_ERASEBKGND && Color() != clNone) {
        RECT r;
        GetClientRect(Handle(), &r);
        const TScopedGdiObject<HBRUSH> brush = NewSolidBrush(ColorToRGB(Color()));
        FillRect(reinterpret_cast<HDC>(WParam), &r, brush.Handle());
        // A nonzero result tells the system that the background has been erased.
        return 1;
    }
    return TControl::WndProc(Msg, WParam, LParam);
}

// --- edits

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
}

void TEdit::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "EDIT";
    Params.Style = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (FReadOnly ? ES_READONLY : 0);
    // The multi-line style replaces the single-line one entirely, since a memo should wrap rather
    // than scroll sideways; this is why ES_READONLY is repeated. ES_WANTRETURN lets Enter insert a
    // line break instead of pressing a dialog's default button.
    if (FMultiLine)
        Params.Style = WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL
            | (FReadOnly ? ES_READONLY : 0);
    Params.ExStyle = WS_EX_CLIENTEDGE;
}

bool TEdit::ReadOnly()
{
    // Once the window exists its style is the truth; the field only matters for creation.
    return HandleAllocated() ? (GetWindowLongW(Handle(), GWL_STYLE) & ES_READONLY) != 0 : FReadOnly;
}

void TEdit::SetReadOnly(bool Value)
{
    // Stored in any case, so that CreateParams picks it up if the window is created later.
    FReadOnly = Value;
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETREADONLY, Value, 0);
}

void TEdit::SetMaxLength(int Value)
{
    // The limit applies to what the user types or pastes, not to text set from code. Zero means
    // the control's largest limit, not an empty field.
    SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

void TEdit::SelectAll()
{
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

LRESULT TEdit::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Ctrl+A types character 1. The system's older edit control ignores it;
    // here, as in its newer one, it selects the whole text.
    if (Msg == WM_CHAR && WParam == 1) {
        // OnKeyPress sees the key first, as for other characters, and may change it: if it sets
        // key to 0, nothing is selected.
        char key = 1;
        if (OnKeyPress)
            OnKeyPress(this, key);
        if (key == 1)
            SelectAll();
        // The native control is not given the character in either case.
        return 0;
    }
    return TControl::WndProc(Msg, WParam, LParam);
}

bool TEdit::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_COMMAND) {
        // Text set while the layout loads also sends EN_CHANGE, so that is kept from OnChange.
        if (HIWORD(WParam) == EN_CHANGE && OnChange && !Loading())
            OnChange(this);
        return true;
    }
    // A read-only or disabled edit asks for its colours with WM_CTLCOLORSTATIC and a writable one
    // with WM_CTLCOLOREDIT. Both reach the base class as the same message, so both get the same
    // treatment.
    if (Msg == WM_CTLCOLOREDIT || Msg == WM_CTLCOLORSTATIC)
        return TControl::Notify(WM_CTLCOLORSTATIC, WParam, LParam, Result);
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TEdit::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "ReadOnly") SetReadOnly(R.Boolean(V));
    else if (Name == "MaxLength") SetMaxLength(static_cast<int>(R.Integer(V)));
    else if (Name == "OnChange") R.Event(V, OnChange);
    else if (Name == "AutoSize" || Name == "BorderStyle" || Name == "ScrollBars" || Name == "WordWrap") {
        // The native window's own look.
    } else return TControl::ReadProperty(Name, V, R);
    return true;
}

TMemo::TMemo(TComponent* AOwner) : TEdit(AOwner)
{
    // CreateParams reads this flag, so it has to be set before the window is created.
    FMultiLine = true;
    SetBounds(0, 0, 185, 89);
}

std::vector<std::string> TMemo::Lines()
{
    std::vector<std::string> lines;
    std::string text = Text();
    size_t start = 0;
    // Splits at each "\r\n" only; a lone "\n" stays inside its line. "a\r\n\r\nb" gives "a", ""
    // and "b", while "a\r\n" gives just "a", because start then equals the size and the loop ends.
    // An empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& Value)
{
    std::string text;
    for (size_t i = 0; i < Value.size(); ++i) {
        // The break goes between lines, not after the last one, so "a" and "b" become "a\r\nb". A
        // single empty last line does not come back from Lines.
        if (i)
            text += "\r\n";
        text += Value[i];
    }
    SetText(text);
}

bool TMemo::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Lines.Strings") SetLines(R.Strings(V));
    else return TEdit::ReadProperty(Name, V, R);
    return true;
}

void RegisterStandardControls()
{
    // Each class is registered under the name passed here as text. The three calls at the end add
    // further groups, so a caller needs only this one function.
    RegisterClass<TPanel>("TPanel");
    RegisterClass<TPaintBox>("TPaintBox");
    RegisterClass<TLabel>("TLabel");
    RegisterClass<TButton>("TButton");
    RegisterClass<TCheckBox>("TCheckBox");
    RegisterClass<TRadioButton>("TRadioButton");
    RegisterClass<TGroupBox>("TGroupBox");
    RegisterClass<TEdit>("TEdit");
    RegisterClass<TMemo>("TMemo");
    RegisterClass<TTimer>("TTimer");
    RegisterClass<TMainMenu>("TMainMenu");
    RegisterClass<TPopupMenu>("TPopupMenu");
    RegisterClass<TMenuItem>("TMenuItem");
    RegisterCommonControls();
    RegisterExtControls();
    RegisterDialogs();
}
