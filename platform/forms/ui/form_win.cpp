// Forms: layout loading, showing (modeless and modal), closing, and the key
// handling a form does before its controls see a key.
#include "forms/form_win.h"

#include "forms/application_win.h"
#include "forms/guard.h"
#include "forms/menus_win.h"

#include <windowsx.h>

#include <vector>

namespace {

// ReadProperty casts the result of R.Enum for this list straight to TFormBorderStyle, so the names
// must stand in the order of that enum.
const std::vector<const char*> kBorderStyleNames = {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                                    "bsSizeToolWin"};
// Bound to the order of TPosition in the same way.
const std::vector<const char*> kPositionNames = {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                                 "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                                 "poOwnerFormCenter"};

// GetKeyState gives a negative value for a key that is down, as of the message last taken from the
// queue rather than at this instant. The state therefore fits the key message being handled.
TShiftState KeyShift()
{
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

// Keys a text box uses itself: typing, moving the caret, selecting,
// deleting, and the clipboard's Ctrl keys. While a text box has the focus
// they edit its text, even where a menu item has the same key as shortcut.
// Enter, Esc and Tab are left to the form's buttons and focus moves.
bool IsTextEditingKey(WORD Key, TShiftState Shift)
{
    if (Shift & ssAlt)
        return false;
    // These count as editing with or without Shift and Ctrl, so Shift+End and Ctrl+Left stay with
    // the text box too.
    switch (Key) {
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_DELETE:
    case VK_BACK:
    case VK_INSERT:
        return true;
    default:
        break;
    }
    // With Ctrl down, only these five letters without Shift count: Ctrl+C edits, while
    // Ctrl+Shift+C and Ctrl+S stay free for menus. Without Ctrl the mapped character decides: F5
    // maps to 0 and Enter to 13, both below a space (32), so neither is a typing key.
    if (Shift & ssCtrl)
        return !(Shift & ssShift) && (Key == 'A' || Key == 'C' || Key == 'V' || Key == 'X' || Key == 'Z');
    // A key that types a character.
    return MapVirtualKeyA(Key, MAPVK_VK_TO_CHAR) >= ' ';
}

// An edit control, on its own or inside a combo box, holds the focus.
bool FocusHoldsText()
{
    // The focused window is asked what it is instead of being compared by class. In a combo box
    // the focus lies on the inner edit, which answers for itself.
    HWND focus = GetFocus();
    return focus && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL);
}

// What ShowModal passes to DisableOne and keeps until the modal run ends. List holds just the
// windows disabled by that run, so that just those are enabled again.
struct DisabledWindows {
    HWND Keep;
    HWND App; // stays enabled, so that the task-bar button keeps answering
    std::vector<HWND> List;
};

BOOL CALLBACK DisableOne(HWND Wnd, LPARAM Param)
{
    auto* d = reinterpret_cast<DisabledWindows*>(Param);
    // A window that is already disabled stays off the list. If form A opens modal B and B opens
    // modal C, C's list has B but not A, so A stays disabled when C ends and comes back only with
    // B.
    if (Wnd != d->Keep && Wnd != d->App && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd)) {
        d->List.push_back(Wnd);
        EnableWindow(Wnd, FALSE);
    }
    return TRUE;
}

} // namespace

TForm::TForm(TComponent* AOwner) : TControl(AOwner)
{
    // The window comes later, once the derived class exists (its layout or
    // AfterConstruction): forms start hidden.
    FVisible = false;
    FBounds = Bounds(0, 0, 320, 240);
}

bool TForm::Active()
{
    return HandleAllocated() && GetActiveWindow() == Handle();
}

TForm::~TForm()
{
    // The menu is a component of its own and outlives the window.
    if (HandleAllocated())
        ::SetMenu(Handle(), nullptr);
    // FCreated is set by AfterConstruction, so a form that never got that far, for instance
    // because its layout failed to load, reports no OnDestroy. The handler runs from a copy and
    // may therefore change OnDestroy itself.
    if (OnDestroy && FCreated) {
        TNotifyEvent e = OnDestroy;
        Guarded([&] { e(this); });
    }
    // Freeing the main form ends the program just as closing it does, unless the end was already
    // asked for.
    if (Application && Application->MainForm() == this && !Application->Terminated())
        Application->Terminate();
    if (Application)
        Application->FormGone(this);
}

void TForm::CreateParams(TCreateParams& Params)
{
    // The base fills in Params first. The cases then replace Style outright, but ExStyle only for
    // the dialog and tool window styles; the others keep what the base gave.
    TControl::CreateParams(Params);
    switch (FBorderStyle) {
    case TFormBorderStyle::bsNone: Params.Style = WS_POPUP; break;
    case TFormBorderStyle::bsSingle: Params.Style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; break;
    case TFormBorderStyle::bsSizeable: Params.Style = WS_OVERLAPPEDWINDOW; break;
    case TFormBorderStyle::bsDialog:
        Params.Style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        Params.ExStyle = WS_EX_DLGMODALFRAME;
        break;
    case TFormBorderStyle::bsToolWindow:
        Params.Style = WS_CAPTION | WS_SYSMENU;
        Params.ExStyle = WS_EX_TOOLWINDOW;
        break;
    case TFormBorderStyle::bsSizeToolWin:
        Params.Style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        Params.ExStyle = WS_EX_TOOLWINDOW;
        break;
    }
    // Added after the switch because each case assigns Style. It keeps the form's own painting
    // from drawing over its child controls.
    Params.Style |= WS_CLIPCHILDREN;
}

// A menu given while there was no window was only remembered by SetMenu; here it is put on the
// window.
void TForm::InitWnd()
{
    if (FMenu)
        ::SetMenu(Handle(), FMenu->MenuHandle());
}

void TForm::LoadLayout(const std::string& LayoutName, TLayoutBinding& Binding)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceA(module, LayoutName.c_str(), MAKEINTRESOURCEA(10)); // RT_RCDATA
    if (!res)
        throw ELayoutError("Layout " + LayoutName + " is not among the program's resources");
    HGLOBAL data = LoadResource(module, res);
    // Resource data has no terminating zero, so the string is built with the resource's size. The
    // memory belongs to the module and is not freed.
    const char* text = static_cast<const char*>(LockResource(data));
    LoadLayoutText(std::string(text, SizeofResource(module, res)), LayoutName, Binding);
}

void TForm::LoadLayoutText(const std::string& Text, const std::string& LayoutName, TLayoutBinding& Binding)
{
    // Parsing comes first: if it throws, nothing here has made a window or placed a control yet.
    TLayoutObject tree = ParseLayout(Text, LayoutName);
    // The form's own window first: the controls make theirs as they are
    // placed, so every window exists before OnCreate.
    HandleNeeded();
    TLayoutReader reader(LayoutName, this, Binding);
    reader.Read(tree);
}

void TForm::Loaded()
{
    TControl::Loaded();
    // LoadLayoutText makes the window before it reads any property, so InitWnd may have run before
    // the layout's menu was known. The menu is attached again once loading is over.
    if (FMenu && HandleAllocated())
        ::SetMenu(Handle(), FMenu->MenuHandle());
}

void TForm::AfterConstruction()
{
    // A second call does nothing, so OnCreate fires once. The flag is set before the handler runs,
    // which holds even if the handler throws or calls back in here, and it also lets the
    // destructor report OnDestroy.
    if (FCreated)
        return;
    HandleNeeded();
    FCreated = true;
    if (OnCreate)
        OnCreate(this);
}

void TForm::ApplyPosition()
{
    // The primary screen is the area to centre in unless a visible form replaces it below.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The form to centre on: the owner (the form that opened a modal one),
    // else the main form, when shown.
    HWND centreOn = FPosition == TPosition::poOwnerFormCenter ? GetWindow(Handle(), GW_OWNER) : nullptr;
    // An owner that is not a form gives way to the main form. When this is the main form itself,
    // nothing is left to centre on and the screen is used.
    if (!dynamic_cast<TForm*>(TControl::FromHandle(centreOn))) {
        TForm* main = Application ? Application->MainForm() : nullptr;
        centreOn = main && main != this ? main->Handle() : nullptr;
    }
    switch (FPosition) {
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter:
        // A hidden form is no use as a reference, so the area stays the whole screen and the
        // calculation below is shared by all four centring positions.
        if (centreOn && IsWindowVisible(centreOn))
            GetWindowRect(centreOn, &area);
        [[fallthrough]];
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
        // A 320 by 240 form on a 1920 by 1080 screen goes to 800, 420. Over an owner reaching from
        // x = 100 to 740 it goes to 100 + (640 - 320) / 2 = 260. A form larger than the area
        // starts left of or above it.
        SetBounds(area.left + (area.right - area.left - Width()) / 2, area.top + (area.bottom - area.top - Height()) / 2,
            Width(), Height());
        break;
    default:
        break;
    }
}

void TForm::SetVisible(bool Value)
{
    HandleNeeded();
    // Both the flag and the real window must already agree with Value. If the window was shown or
    // hidden behind the form's back, the call goes on and brings the two together.
    if (Value == Visible() && (IsWindowVisible(Handle()) != FALSE) == Value)
        return;
    FVisible = Value;
    if (Value) {
        // A centred form centres again at every show: its owner may have
        // moved since.
        if (!FShownOnce || FPosition == TPosition::poScreenCenter || FPosition == TPosition::poDesktopCenter
            || FPosition == TPosition::poMainFormCenter || FPosition == TPosition::poOwnerFormCenter) {
            FShownOnce = true;
            // Placed while still hidden, so that the form does not appear at its old place and
            // then jump.
            ApplyPosition();
        }
        if (Application)
            Application->UpdateVisible();
        ShowWindow(Handle(), SW_SHOW);
        if (OnShow)
            OnShow(this);
    } else {
        ShowWindow(Handle(), SW_HIDE);
        if (Application)
            Application->UpdateVisible();
        if (OnHide)
            OnHide(this);
    }
}

void TForm::SetOwnerWindow(HWND Owner)
{
    // For a top-level window this index is its owner.
    SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Owner));
}

void TForm::BringToFront()
{
    // Windows can refuse this while another program has the foreground; the task-bar button then
    // flashes instead.
    if (HandleAllocated())
        SetForegroundWindow(Handle());
}

// Runs its own message loop until something sets FModalResult and the form agrees to close, then
// returns that result. The other windows of the thread are disabled for the time of the loop.
TModalResult TForm::ShowModal()
{
    if (Visible() || FModal)
        throw EInvalidOperation("Cannot make a visible window modal");
    // While it runs, the form that opened it owns it, so that it stays above
    // that form; never where that would make a loop of owners.
    HWND opener = GetActiveWindow();
    bool reowned = false;
    if (dynamic_cast<TForm*>(TControl::FromHandle(opener)) && Application
        && Application->MainForm() != this) {
        bool loop = false;
        // Climbs from the opener through its owners. If this form owns B and B opens this form,
        // the climb meets this form's own window and the owner is left as it was.
        for (HWND w = opener; w && !loop; w = GetWindow(w, GW_OWNER))
            loop = w == Handle();
        if (!loop) {
            SetOwnerWindow(opener);
            reowned = true;
        }
    }
    FModal = true;
    // A result left from an earlier run would end the loop after its first message.
    FModalResult = mrNone;
    DisabledWindows disabled{Handle(), Application ? Application->Handle() : nullptr, {}};
    // This visits the top-level windows of this thread; their child controls get no input while
    // the parent is disabled.
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
    // Called on the normal way out and on an exception alike; without it a throwing handler would
    // leave the rest of the program disabled.
    auto end = [&] {
        // Enable the others before hiding, or Windows activates some other
        // program; hidden, the form goes back to its usual owner.
        for (HWND w : disabled.List)
            EnableWindow(w, TRUE);
        Hide();
        FModal = false;
        if (reowned && HandleAllocated())
            SetOwnerWindow(Application->OwnerWindowFor(this));
    };
    try {
        Show();
        SetActiveWindow(Handle());
        for (;;) {
            if (!Application->HandleMessage()) {
                // The program is ending: leave the quit for the outer loop.
                PostQuitMessage(0);
                // On this way out neither OnCloseQuery nor OnClose is asked.
                FModalResult = mrCancel;
                break;
            }
            // The result is looked at only between messages, so a handler that sets it still runs
            // to its end before the form closes.
            if (FModalResult == mrNone)
                continue;
            // The action itself is not carried out here: caNone comes back from RunClose as a
            // refusal, and with any other the form is just hidden. Freeing a modal form is left to
            // its caller.
            TCloseAction action;
            if (RunClose(action))
                break;
            // The close was refused. Without clearing the result, the form would be asked again
            // after every further message.
            FModalResult = mrNone;
        }
    } catch (...) {
        end();
        throw;
    }
    end();
    return FModalResult;
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    // The handler refuses by setting canClose to false; without a handler the form may close.
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

// Asks whether the form may close and how, but does not carry it out: Close and ShowModal do that
// when this returns true.
bool TForm::RunClose(TCloseAction& Action)
{
    FClosing = true;
    FCloseAgain = false;
    // Clears both flags on every way out. If a throwing handler left FClosing set, each later
    // Close would only note its wish and return.
    struct Reset {
        TForm& form;
        ~Reset() { form.FClosing = form.FCloseAgain = false; }
    } reset{*this};
    // What happens when there is no OnClose or it leaves the action alone.
    Action = TCloseAction::caHide;
    const bool canClose = CloseQuery();
    if (canClose && OnClose)
        OnClose(this, Action);
    // There are two ways to refuse: false from the query, after which OnClose is not called, or
    // caNone from OnClose.
    const bool through = canClose && Action != TCloseAction::caNone;
    // A close asked for meanwhile (a refusing query stopped a job that
    // reported at once) comes back through the message queue once this one
    // has ended; the message goes with the window should the form be freed.
    if (FCloseAgain && !through && HandleAllocated())
        PostMessageW(Handle(), WM_CLOSE, 0, 0);
    return through;
}

void TForm::Close()
{
    // Called from within the form's own query or close handler: the wish is noted for RunClose
    // instead of asking a second time inside the first.
    if (FClosing) {
        FCloseAgain = true;
        return;
    }
    // The loop in ShowModal sees the result and calls RunClose itself, so the handlers are not
    // asked here as well.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    TCloseAction action;
    if (!RunClose(action))
        return;
    // For the main form any action but caNone ends the program, caMinimize and caFree included.
    if (Application && Application->MainForm() == this) {
        Hide();
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caMinimize: ShowWindow(Handle(), SW_MINIMIZE); break;
    // Close may have been called from a handler of this form or of a control on it, so deleting at
    // once would pull the object from under running code. The form is hidden now and deleted from
    // the queue.
    case TCloseAction::caFree: {
        Hide();
        TForm* self = this;
        Application->Queue([self] { delete self; });
        break;
    }
    default: Hide(); break;
    }
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    if (!HandleAllocated())
        return;
    TCreateParams p;
    CreateParams(p);
    // The style is replaced as a whole and CreateParams does not set WS_VISIBLE; without this a
    // shown window would lose its visible bit.
    if (IsWindowVisible(Handle()))
        p.Style |= WS_VISIBLE;
    SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(p.Style));
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(p.ExStyle));
    // Windows keeps the old frame until told that it changed. The zeros for place and size are
    // ignored because of the flags.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetMenu(TMainMenu* Value)
{
    // Without a window the menu is only remembered, for InitWnd to attach. With one, null takes
    // the menu off the window; the menu that was there is not destroyed.
    FMenu = Value;
    if (HandleAllocated())
        ::SetMenu(Handle(), Value ? Value->MenuHandle() : nullptr);
}

void TForm::SetActiveControl(TControl* Value)
{
    // Remembered even while the form is hidden or the control cannot take the focus; WM_ACTIVATE
    // tries again with it.
    FActiveControl = Value;
    if (Value && Visible() && Value->CanFocus())
        Value->SetFocus();
}

void TForm::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

bool TForm::IsShortCut(WORD Key)
{
    // The code is the key with flags added: Ctrl+S becomes 'S' | scCtrl. The first menu that takes
    // it ends the search.
    TShortCut sc = Key;
    TShiftState s = KeyShift();
    if (s & ssShift) sc |= scShift;
    if (s & ssCtrl) sc |= scCtrl;
    if (s & ssAlt) sc |= scAlt;
    // Every menu the form owns answers, also a main menu taken off the form.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* m = dynamic_cast<TMenu*>(Components(i)))
            if (m->DispatchShortCut(sc))
                return true;
    return false;
}

TControl* TForm::FindButton(bool Default)
{
    const unsigned role = Default ? brDefault : brCancel;
    // Walks the whole tree of controls with a stack. The last one pushed is looked at first, so of
    // two default buttons on the same parent the later one wins. One that cannot take the focus is
    // passed over, but its children are still searched.
    std::vector<TControl*> pending{this};
    while (!pending.empty()) {
        TControl* c = pending.back();
        pending.pop_back();
        if ((c->ButtonRole() & role) && c->CanFocus())
            return c;
        for (int i = 0; i < c->ControlCount(); ++i)
            pending.push_back(c->Controls(i));
    }
    return nullptr;
}

// True means the key is used up here; false lets it go on, perhaps changed. The order decides who
// wins: the form's preview, menu shortcuts, Enter and Esc buttons, then Tab.
bool TForm::PreProcessKey(MSG& Msg)
{
    const bool toSelf = Msg.hwnd == Handle();
    const TShiftState shift = KeyShift();
    switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if (KeyPreview && !toSelf && OnKeyDown) {
            // The handler may change the key or set it to 0 to swallow it. A changed key is
            // written back, so the steps below and the control see the new one.
            uint16_t key = static_cast<uint16_t>(Msg.wParam);
            OnKeyDown(this, key, shift);
            if (key == 0)
                return true;
            Msg.wParam = key;
        }
        WORD vk = static_cast<WORD>(Msg.wParam);
        // Delete in a text box removes a character, but with the focus on a list it can trigger a
        // menu item that has Delete as its shortcut.
        const bool editsText = IsTextEditingKey(vk, shift) && FocusHoldsText();
        if (!editsText && vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU && IsShortCut(vk))
            return true;
        TControl* focused = TControl::FromHandle(GetFocus());
        if (vk == VK_RETURN && !(shift & (ssCtrl | ssAlt))) {
            // A focused button takes Enter for itself, ahead of the default button. Shift+Enter
            // counts as Enter; with Ctrl or Alt it does not.
            if (focused && (focused->ButtonRole() & brButton)) {
                focused->Click();
                return true;
            }
            // A multi-line edit asks for all keys, so there Enter starts a new line and the
            // default button is left alone.
            bool wantsReturn = GetFocus() && (SendMessageW(GetFocus(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
            if (!wantsReturn)
                if (TControl* b = FindButton(true)) {
                    b->Click();
                    return true;
                }
        }
        // Esc must come without any modifier. If no cancel button can take it, the key goes on to
        // the control.
        if (vk == VK_ESCAPE && !shift)
            if (TControl* b = FindButton(false)) {
                b->Click();
                return true;
            }
        // Shift+Tab moves backwards. Ctrl+Tab and Alt+Tab are not used for focus moves.
        if (vk == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
            HWND next = GetNextDlgTabItem(Handle(), GetFocus(), (shift & ssShift) != 0);
            if (next) {
                ::SetFocus(next);
                return true;
            }
        }
        return false;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (KeyPreview && !toSelf && OnKeyUp) {
            uint16_t key = static_cast<uint16_t>(Msg.wParam);
            OnKeyUp(this, key, shift);
            if (key == 0)
                return true;
            Msg.wParam = key;
        }
        return false;
    case WM_CHAR:
        // The handler takes a plain char, so characters from 0x80 up bypass it unchanged.
        if (KeyPreview && !toSelf && OnKeyPress && Msg.wParam < 0x80) {
            char key = static_cast<char>(Msg.wParam);
            OnKeyPress(this, key);
            if (key == 0)
                return true;
            // Through unsigned char, because a negative char would be widened with its sign: 0xE9
            // is -23 as a signed char and would become a huge WPARAM.
            Msg.wParam = static_cast<unsigned char>(key);
        }
        return false;
    default:
        return false;
    }
}

bool TForm::PreProcessWheel(MSG& Msg)
{
    // A wheel a control leaves unhandled climbs to its parents and would
    // reach this form a second time.
    FWheelPreviewed = Msg.hwnd != Handle() && OnMouseWheel;
    if (!FWheelPreviewed)
        return false;
    bool handled = false;
    TShiftState s = 0;
    const WORD keys = GET_KEYSTATE_WPARAM(Msg.wParam);
    if (keys & MK_SHIFT) s |= ssShift;
    if (keys & MK_CONTROL) s |= ssCtrl;
    // The wheel message carries no Alt state. Its position is in screen coordinates and can be
    // negative on a monitor left of or above the primary one, hence the signed macros.
    OnMouseWheel(this, s, GET_WHEEL_DELTA_WPARAM(Msg.wParam), Point(GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam)),
        handled);
    return handled;
}

LRESULT TForm::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    // Not passed on, since the default handling would destroy the window whatever the form had
    // answered.
    case WM_CLOSE:
        Close();
        return 0;
    case WM_MOUSEWHEEL:
        if (FWheelPreviewed) {
            FWheelPreviewed = false;
            return DefaultHandler(Msg, WParam, LParam);
        }
        break;
    case WM_COMMAND:
        // Both are zero only for a menu choice: a control's notice carries its window in LParam,
        // and an accelerator has 1 in the high word.
        if (LParam == 0 && HIWORD(WParam) == 0 && TMenu::DispatchCommand(LOWORD(WParam)))
            return 0;
        break;
    case WM_INITMENUPOPUP:
        TMenu::DispatchPopup(reinterpret_cast<HMENU>(WParam));
        return 0;
    case WM_MEASUREITEM:
        // Owner-drawn controls send the same message; theirs go on to the base class.
        if (reinterpret_cast<MEASUREITEMSTRUCT*>(LParam)->CtlType == ODT_MENU
            && TMenu::DispatchMeasure(reinterpret_cast<MEASUREITEMSTRUCT*>(LParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (reinterpret_cast<DRAWITEMSTRUCT*>(LParam)->CtlType == ODT_MENU
            && TMenu::DispatchDraw(reinterpret_cast<DRAWITEMSTRUCT*>(LParam)))
            return TRUE;
        break;
    case WM_GETMINMAXINFO: {
        auto* mm = reinterpret_cast<MINMAXINFO*>(LParam);
        // A constraint of 0 means no limit and leaves the value Windows filled in.
        if (Constraints.MinWidth > 0) mm->ptMinTrackSize.x = Constraints.MinWidth;
        if (Constraints.MinHeight > 0) mm->ptMinTrackSize.y = Constraints.MinHeight;
        if (Constraints.MaxWidth > 0) mm->ptMaxTrackSize.x = Constraints.MaxWidth;
        if (Constraints.MaxHeight > 0) mm->ptMaxTrackSize.y = Constraints.MaxHeight;
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(LParam);
        // Moves that keep the size do not ask, nor do sizes set while the layout is loading.
        if (OnCanResize && !(wp->flags & SWP_NOSIZE) && !Loading()) {
            int w = wp->cx, h = wp->cy;
            bool resize = true;
            OnCanResize(this, w, h, resize);
            // Only the resize is dropped; a move in the same call still happens. When allowed, the
            // handler's own width and height are used, so it can also round or limit them.
            if (!resize)
                wp->flags |= SWP_NOSIZE;
            else {
                wp->cx = w;
                wp->cy = h;
            }
        }
        break;
    }
    // Windows uses the low four bits of the command for itself, so they are masked off before
    // comparing.
    case WM_SYSCOMMAND:
        // An owned main form would minimise onto the desktop: the whole
        // program goes to its task-bar button instead.
        if ((WParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
            Application->Minimize();
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(WParam) == WA_INACTIVE) {
            // Keeps the focused control so that the next activation can give it the focus back. If
            // the focus is on no control, the earlier one is kept.
            if (TControl* c = TControl::FromHandle(GetFocus()))
                FActiveControl = c;
            if (OnDeactivate)
                OnDeactivate(this);
        } else {
            if (Application)
                Application->FormActivated(this);
            if (FActiveControl && FActiveControl->HandleAllocated() && FActiveControl->CanFocus())
                ::SetFocus(FActiveControl->Handle());
            if (OnActivate)
                OnActivate(this);
        }
        break;
    default:
        break;
    }
    return TControl::WndProc(Msg, WParam, LParam);
}

bool TForm::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Names not known here go to the base class. Menu and ActiveControl are handed over with a
    // callback that sets them once the named component is found. ActiveControl sets the field
    // directly, so no focus moves during loading.
    if (Name == "BorderStyle") SetBorderStyle(static_cast<TFormBorderStyle>(R.Enum(V, kBorderStyleNames)));
    else if (Name == "Position") SetPosition(static_cast<TPosition>(R.Enum(V, kPositionNames)));
    else if (Name == "KeyPreview") KeyPreview = R.Boolean(V);
    else if (Name == "Scaled" || Name == "PixelsPerInch" || Name == "TextHeight" || Name == "OldCreateOrder") {
        // Layouts are drawn at 96 dpi and never scaled; accepted as written.
    } else if (Name == "Constraints.MinWidth") Constraints.MinWidth = static_cast<int>(R.Integer(V));
    else if (Name == "Constraints.MinHeight") Constraints.MinHeight = static_cast<int>(R.Integer(V));
    else if (Name == "Constraints.MaxWidth") Constraints.MaxWidth = static_cast<int>(R.Integer(V));
    else if (Name == "Constraints.MaxHeight") Constraints.MaxHeight = static_cast<int>(R.Integer(V));
    else if (Name == "Menu") R.Reference<TMainMenu>(V, [this](TMainMenu* m) { SetMenu(m); });
    else if (Name == "ActiveControl") R.Reference<TControl>(V, [this](TControl* c) { FActiveControl = c; });
    else if (Name == "Visible") {
        // A form is shown by the program, never by its layout.
        R.Boolean(V);
    } else if (Name == "OnCreate") R.Event(V, OnCreate);
    else if (Name == "OnShow") R.Event(V, OnShow);
    else if (Name == "OnHide") R.Event(V, OnHide);
    else if (Name == "OnDestroy") R.Event(V, OnDestroy);
    else if (Name == "OnActivate") R.Event(V, OnActivate);
    else if (Name == "OnDeactivate") R.Event(V, OnDeactivate);
    else if (Name == "OnCloseQuery") R.Event(V, OnCloseQuery);
    else if (Name == "OnClose") R.Event(V, OnClose);
    else if (Name == "OnCanResize") R.Event(V, OnCanResize);
    else if (Name == "OnPaint") R.Event(V, OnPaint);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
