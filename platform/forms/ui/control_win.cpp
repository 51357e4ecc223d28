// The control base: window creation and subclassing, message dispatch through
// the guard, notification reflection to child controls, alignment, painting
// with optional double buffering, fonts, colours, cursors and hints.
#include "forms/control_win.h"

#include "forms/application_win.h"
#include "forms/form_win.h"
#include "forms/guard.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"

#include "paint_target_win.h"

#include "utf8names/utf8_names.h"

#include <windowsx.h>

#include <algorithm>

// Ties each TControl to a native window and turns the window's messages into method calls and
// events. CreateWnd builds the window from CreateParams and links the two through a window
// property; FormsWindowProc finds the control by it and runs Dispatch under Guarded. Dispatch
// offers notifications to the child they came from, then goes on to WindowProc or WndProc, which
// passes what it does not finish to DefaultHandler. The caption lives in FCaption while there is
// no window and in the window afterwards.
const wchar_t* const kFormsWindowClass = L"FormsWindow";

namespace {

// Name of the window property that holds the TControl pointer. It is set when the window is
// created and removed on WM_NCDESTROY.
const wchar_t* const kControlProp = L"FormsControl";

void EnsureClassRegistered()
{
    static bool registered = false;
    if (registered)
        return;
    // A Unicode class: texts and characters reach the controls whole, not
    // through the system's code page.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Without CS_DBLCLKS the system sends no double-click messages to windows of this class, and
    // OnDblClick would stay silent.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FormsWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kFormsWindowClass;
    RegisterClassExW(&wc);
    registered = true;
}

// GetKeyState is negative while a key is down, and it answers for the moment of the message being
// handled.
TShiftState KeyShift()
{
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

TShiftState MouseShift(WPARAM w)
{
    TShiftState s = 0;
    if (w & MK_SHIFT) s |= ssShift;
    if (w & MK_CONTROL) s |= ssCtrl;
    if (w & MK_LBUTTON) s |= ssLeft;
    if (w & MK_RBUTTON) s |= ssRight;
    if (w & MK_MBUTTON) s |= ssMiddle;
    // Mouse messages carry no flag for Alt, so the keyboard state is asked.
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

LPCWSTR CursorResource(TCursor c)
{
    switch (c) {
    case crArrow: return reinterpret_cast<LPCWSTR>(IDC_ARROW);
    case crCross: return reinterpret_cast<LPCWSTR>(IDC_CROSS);
    case crIBeam: return reinterpret_cast<LPCWSTR>(IDC_IBEAM);
    case crSizeWE: return reinterpret_cast<LPCWSTR>(IDC_SIZEWE);
    case crSizeNS: return reinterpret_cast<LPCWSTR>(IDC_SIZENS);
    case crHourGlass: return reinterpret_cast<LPCWSTR>(IDC_WAIT);
    case crNo: return reinterpret_cast<LPCWSTR>(IDC_NO);
    case crHandPoint: return reinterpret_cast<LPCWSTR>(IDC_HAND);
    case crSizeAll: return reinterpret_cast<LPCWSTR>(IDC_SIZEALL);
    // Null covers crDefault and unknown values; WM_SETCURSOR then falls through to the default
    // handling.
    default: return nullptr;
    }
}

} // namespace

LRESULT CALLBACK FormsWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TControl* c = TControl::FromHandle(Wnd);
    // WM_NCCREATE brings the last argument of CreateWindowExW, the control. The link is made here
    // because more messages arrive before that call returns; those that come even earlier go to
    // DefWindowProcW.
    if (!c && Msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(LParam);
        c = static_cast<TControl*>(cs->lpCreateParams);
        if (c) {
            SetPropW(Wnd, kControlProp, c);
            c->FHandle = Wnd;
            c->FDefWndProc = DefWindowProcW;
        }
    }
    if (!c)
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    LRESULT result = 0;
    if (!Guarded([&] { result = c->Dispatch(Msg, WParam, LParam); })) {
        if (Msg == WM_PAINT) {
            // Validate, or the failing paint repeats for ever.
            ValidateRect(Wnd, nullptr);
        }
        result = 0;
    }
    return result;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    FBounds = Bounds(0, 0, 100, 30);
    FFont.SetName("Tahoma");
    // Attached after the first SetName, so setting the default font does not run FontChanged.
    FFont.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl()
{
    BeginDestroy();
    // Children are only detached, as deleting them is their owner's business. Left alone, their
    // FParent would point to a dead control.
    for (TControl* child : FControls)
        child->FParent = nullptr;
    FControls.clear();
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        FParent = nullptr;
    }
    DestroyWnd();
    delete FCanvas;
    // The font member outlives this body, and it must not call back into a control that is being
    // taken apart.
    FFont.OnChange = nullptr;
}

TControl* TControl::FromHandle(HWND Wnd)
{
    return Wnd ? static_cast<TControl*>(GetPropW(Wnd, kControlProp)) : nullptr;
}

TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    // Climbs to the topmost control; the result is null if that one is not a form.
    while (c->FParent)
        c = c->FParent;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetParent(TControl* AParent)
{
    if (AParent == FParent)
        return;
    if (AParent == this)
        throw EComponentError("A control cannot be its own parent");
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The old parent closes the gap the control leaves.
        FParent->RequestAlign();
    }
    FParent = AParent;
    if (!FParent) {
        if (FHandle)
            DestroyWnd();
        return;
    }
    FParent->FControls.push_back(this);
    // Font and colour are taken over before a window may be created below, so it starts out with
    // them.
    InheritFromParent();
    // An existing window moves over. Otherwise one is made only if the parent has its own already;
    // if not, the parent's CreateWnd makes it later.
    if (FHandle)
        ::SetParent(FHandle, FParent->Handle());
    else if (FParent->HandleAllocated())
        HandleNeeded();
    FParent->RequestAlign();
}

void TControl::InheritFromParent()
{
    if (!FParent)
        return;
    if (FParentFont) {
        // Keeps FontChanged quiet during Assign. It is called once by hand afterwards, to update
        // the window and the children that follow this font.
        FInheritingFont = true;
        FFont.Assign(&FParent->FFont);
        FInheritingFont = false;
        FontChanged();
    }
    if (FParentColor && FColor != FParent->FColor) {
        // Set directly, because SetColor would clear FParentColor and end the inheritance.
        FColor = FParent->FColor;
        UpdateBrush();
    }
}

bool TControl::SetParentComponent(TComponent* AParent)
{
    auto* p = dynamic_cast<TControl*>(AParent);
    if (!p)
        return false;
    SetParent(p);
    return true;
}

HWND TControl::Handle()
{
    if (!FHandle)
        CreateWnd();
    return FHandle;
}

void TControl::CreateParams(TCreateParams& Params)
{
    Params.Caption = FCaption;
    if (!FParent) {
        Params.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        // Every top-level window is owned: only the application window
        // stands on the task bar.
        Params.Owner = Application ? Application->OwnerWindowFor(this) : nullptr;
    }
}

void TControl::CreateWnd()
{
    EnsureClassRegistered();
    TCreateParams p;
    CreateParams(p);
    HWND parentWnd = p.Owner;
    if (p.Style & WS_CHILD) {
        if (!FParent)
            throw EComponentError("Control '" + Name() + "' has no parent window");
        parentWnd = FParent->Handle();
        // Only child windows are created visible; a top-level window stays hidden until it is
        // shown.
        if (FVisible)
            p.Style |= WS_VISIBLE;
    }
    if (!FEnabled)
        p.Style |= WS_DISABLED;
    // An empty class name means the forms' own class. A named one already has its own window
    // procedure and is subclassed below.
    const bool own = p.WinClassName.empty();
    const std::wstring className = Utf8ToWide(p.WinClassName);
    HWND wnd = CreateWindowExW(p.ExStyle, own ? kFormsWindowClass : className.c_str(), Utf8ToWide(p.Caption).c_str(), p.Style,
        FBounds.Left, FBounds.Top, FBounds.Width(), NativeHeight(FBounds.Height()), parentWnd, nullptr, GetModuleHandleW(nullptr),
        own ? this : nullptr);
    if (!wnd)
        throw EOutOfResources("Error creating window '" + Name() + "'");
    if (!own) {
        FHandle = wnd;
        // The property has to be there before the procedure is swapped, or FormsWindowProc would
        // not find the control and would pass messages to DefWindowProcW instead of the class's
        // own procedure.
        SetPropW(wnd, kControlProp, this);
        FDefWndProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FormsWindowProc)));
    }
    FCaption.clear(); // the window holds it now
    ApplyWindowFont(false);
    UpdateBrush();
    // Top-level windows and windows of other classes may have got other bounds than they asked
    // for.
    if (!own || !(p.Style & WS_CHILD))
        UpdateBoundsFromWindow();
    if (FCanvas)
        FCanvas->SetWindow(FHandle);
    InitWnd();
    AddHintTool();
    for (TControl* child : FControls)
        if (!child->FHandle)
            child->CreateWnd();
    // Comes last, when the children have their windows and real sizes.
    AlignControls();
}

void TControl::DestroyWnd()
{
    if (!FHandle)
        return;
    // Read while the window still exists, so that a window created later gets the same text.
    FCaption = Caption();
    if (FCanvas)
        FCanvas->SetWindow(nullptr);
    HWND wnd = FHandle;
    DestroyWindow(wnd); // WM_NCDESTROY clears FHandle
    FHandle = nullptr;
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    return SendMessageW(Handle(), Msg, WParam, LParam);
}

LRESULT TControl::DefaultHandler(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (!FDefWndProc)
        return DefWindowProcW(FHandle, Msg, WParam, LParam);
    // CallWindowProcW is required: the value returned for a replaced procedure may be a handle
    // that cannot be called directly.
    return CallWindowProcW(FDefWndProc, FHandle, Msg, WParam, LParam);
}

LRESULT TControl::Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_NCDESTROY) {
        // Copied first, since the members are cleared before the last message is passed on.
        HWND wnd = FHandle;
        WNDPROC def = FDefWndProc;
        RemovePropW(wnd, kControlProp);
        FHandle = nullptr;
        if (def && def != DefWindowProcW) {
            // Puts the earlier procedure back before it sees the final message.
            SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(def));
            return CallWindowProcW(def, wnd, Msg, WParam, LParam);
        }
        return DefWindowProcW(wnd, Msg, WParam, LParam);
    }
    // A control being destroyed raises no more events; its messages get the default handling only.
    if (Destroying())
        return DefaultHandler(Msg, WParam, LParam);

    // Notifications go back to the child control they came from.
    HWND from = nullptr;
    // These messages carry the sending control's window in LParam. A WM_COMMAND from a menu has
    // zero there, so it stays with this control.
    switch (Msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        from = reinterpret_cast<HWND>(LParam);
        break;
    case WM_NOTIFY:
        from = reinterpret_cast<NMHDR*>(LParam)->hwndFrom;
        break;
    case WM_DRAWITEM:
        // For a menu item hwndItem holds a menu handle, not a window.
        if (reinterpret_cast<DRAWITEMSTRUCT*>(LParam)->CtlType != ODT_MENU)
            from = reinterpret_cast<DRAWITEMSTRUCT*>(LParam)->hwndItem;
        break;
    default:
        break;
    }
    if (from && from != FHandle) {
        TControl* child = FromHandle(from);
        LRESULT result = 0;
        if (child && child->Notify(Msg, WParam, LParam, result))
            return result;
    }
    // An assigned WindowProc takes the place of WndProc and has to call it for the usual
    // behaviour.
    if (WindowProc)
        return WindowProc(Msg, WParam, LParam);
    return WndProc(Msg, WParam, LParam);
}

bool TControl::Notify(UINT Msg, WPARAM WParam, LPARAM, LRESULT& Result)
{
    switch (Msg) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HDC dc = reinterpret_cast<HDC>(WParam);
        SetTextColor(dc, ColorToRGB(FFont.Color()));
        SetBkColor(dc, ColorToRGB(FColor));
        Result = reinterpret_cast<LRESULT>(FBrush.Handle());
        // Without a brush, as with clNone, the notification counts as not handled and the parent
        // goes on with it.
        return FBrush.Handle() != nullptr;
    }
    default:
        return false;
    }
}

LRESULT TControl::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // True for windows of the forms' own class. Wrapped system classes paint themselves and handle
    // their own mouse capture.
    const bool own = FDefWndProc == DefWindowProcW;
    switch (Msg) {
    case WM_ERASEBKGND:
        if (own) {
            // A double-buffered control erases inside its buffer when it
            // paints; a DC of another window is a child (a flat tool bar)
            // asking for the background behind it, which it still gets.
            const HDC dc = reinterpret_cast<HDC>(WParam);
            if (!FDoubleBuffered || WindowFromDC(dc) != FHandle)
                EraseBackground(dc);
            return 1;
        }
        break;
    case WM_PAINT:
        if (own) {
            // A context in WParam is where the sender wants the paint.
            TGivenPaintDC given(reinterpret_cast<HDC>(WParam));
            DoPaint();
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if (own && WParam) {
            const HDC dc = reinterpret_cast<HDC>(WParam);
            if (LParam & PRF_ERASEBKGND)
                EraseBackground(dc);
            if (LParam & PRF_CLIENT) {
                TGivenPaintDC given(dc);
                DoPaint();
            }
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        // The default handling is what sends WM_SIZE, so it cannot be left out.
        LRESULT r = DefaultHandler(Msg, WParam, LParam);
        auto* wp = reinterpret_cast<WINDOWPOS*>(LParam);
        if (!(wp->flags & SWP_NOSIZE) || !(wp->flags & SWP_NOMOVE))
            UpdateBoundsFromWindow();
        return r;
    }
    case WM_SIZE: {
        LRESULT r = DefaultHandler(Msg, WParam, LParam);
        // The children are placed before Resize, so OnResize sees the new layout.
        AlignControls();
        Resize();
        return r;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TMouseButton b = Msg == WM_RBUTTONDOWN ? TMouseButton::mbRight
            : Msg == WM_MBUTTONDOWN           ? TMouseButton::mbMiddle
                                              : TMouseButton::mbLeft;
        TShiftState s = MouseShift(WParam);
        // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so
        // it also counts as a press and raises OnMouseDown.
        if (Msg == WM_LBUTTONDBLCLK)
            s |= ssDouble;
        if (b == TMouseButton::mbLeft && own) {
            FMouseDown = true;
            // With the capture, the button's release arrives here even if the mouse has left the
            // window.
            SetCapture(FHandle);
        }
        if (Msg == WM_LBUTTONDBLCLK && OnDblClick)
            OnDblClick(this);
        if (OnMouseDown)
            OnMouseDown(this, b, s, GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam));
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        TMouseButton b = Msg == WM_RBUTTONUP ? TMouseButton::mbRight
            : Msg == WM_MBUTTONUP           ? TMouseButton::mbMiddle
                                            : TMouseButton::mbLeft;
        const int x = GET_X_LPARAM(LParam), y = GET_Y_LPARAM(LParam);
        bool click = false;
        if (b == TMouseButton::mbLeft && FMouseDown) {
            FMouseDown = false;
            if (GetCapture() == FHandle)
                ReleaseCapture();
            RECT r;
            GetClientRect(FHandle, &r);
            // Only a release inside the client area is a click: at a width of 100, x = 99 counts
            // and x = 100 does not. Under capture the coordinates can be negative.
            click = FClickOnMouseUp && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        }
        if (OnMouseUp)
            OnMouseUp(this, b, MouseShift(WParam), x, y);
        if (click)
            Click();
        break;
    }
    case WM_MOUSEMOVE:
        if (!FMouseInside) {
            FMouseInside = true;
            // The system reports the leaving once per request. WM_MOUSELEAVE resets FMouseInside,
            // so the next entry asks again.
            TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, FHandle, 0};
            TrackMouseEvent(&t);
            if (OnMouseEnter)
                OnMouseEnter(this);
        }
        if (OnMouseMove)
            OnMouseMove(this, MouseShift(WParam), GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam));
        break;
    case WM_MOUSELEAVE:
        FMouseInside = false;
        if (OnMouseLeave)
            OnMouseLeave(this);
        break;
    case WM_MOUSEWHEEL:
        if (OnMouseWheel) {
            bool handled = false;
            // Unlike the other mouse messages, the wheel gives its position in screen coordinates.
            OnMouseWheel(this, MouseShift(GET_KEYSTATE_WPARAM(WParam)), GET_WHEEL_DELTA_WPARAM(WParam),
                Point(GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)), handled);
            if (handled)
                return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN;
        TKeyEvent& e = down ? OnKeyDown : OnKeyUp;
        if (e) {
            // The handler may change the key: zero swallows the message, any other value goes on
            // to the window in its place.
            uint16_t key = static_cast<uint16_t>(WParam);
            e(this, key, KeyShift());
            if (key == 0)
                return 0;
            WParam = key;
        }
        break;
    }
    case WM_CHAR:
        // The handlers see single-byte characters; a character beyond
        // ASCII goes to the window whole.
        if (OnKeyPress && WParam < 0x80) {
            char key = static_cast<char>(WParam);
            OnKeyPress(this, key);
            if (key == 0)
                return 0;
            // Through unsigned char, so a value above 127 set by the handler is not sign-extended:
            // -23 becomes 233.
            WParam = static_cast<unsigned char>(key);
        }
        break;
    case WM_CONTEXTMENU:
        // A child without a menu of its own lets the message rise to its parent. WParam then names
        // the child, and this control does not answer for it.
        if (FPopupMenu && reinterpret_cast<HWND>(WParam) == FHandle) {
            POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
            if (p.x == -1 && p.y == -1) {
                // From the keyboard: at the control's top-left corner.
                p = POINT{0, 0};
                ::ClientToScreen(FHandle, &p);
            }
            FPopupMenu->Popup(p.x, p.y);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        DoEnter();
        break;
    case WM_KILLFOCUS:
        DoExit();
        break;
    case WM_SETCURSOR:
        // Only over the client area, so a window's borders keep their sizing cursors.
        if (LOWORD(LParam) == HTCLIENT && reinterpret_cast<HWND>(WParam) == FHandle && FCursor != crDefault) {
            if (LPCWSTR res = CursorResource(FCursor)) {
                ::SetCursor(LoadCursorW(nullptr, res));
                return TRUE;
            }
        }
        break;
    default:
        break;
    }
    // Events come on top of the window's own behaviour, so most cases end here, with WParam as a
    // key handler may have changed it.
    return DefaultHandler(Msg, WParam, LParam);
}

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    if (FHandle)
        ShowWindow(FHandle, Value ? SW_SHOWNA : SW_HIDE);
    // A hidden child gives up its strip and a shown one needs it back.
    if (FParent)
        FParent->RequestAlign();
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    if (FHandle)
        EnableWindow(FHandle, Value);
    EnabledChanged();
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    if (FPopupMenu)
        RemoveFreeNotification(FPopupMenu);
    FPopupMenu = Value;
    // The registration lets Notification clear the pointer if the menu is destroyed before the
    // control.
    if (Value)
        FreeNotification(Value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

std::string TControl::Caption() const
{
    if (!FHandle)
        return FCaption;
    int n = GetWindowTextLengthW(FHandle);
    // One character more than the text, for the terminator: Open needs 5. The string is then cut
    // to the count really copied, as the length asked for beforehand can be too large.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(FHandle, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(n, 0)));
    return WideToUtf8(s);
}

void TControl::SetCaption(const std::string& Value)
{
    if (FHandle)
        SetWindowTextW(FHandle, Utf8ToWide(Value).c_str());
    else
        FCaption = Value;
    TextChanged();
}

void TControl::SetHint(const std::string& Value)
{
    FHint = Value;
    AddHintTool();
}

void TControl::SetShowHint(bool Value)
{
    FShowHint = Value;
    AddHintTool();
}

void TControl::AddHintTool()
{
    // Does nothing without a window; CreateWnd calls it again once there is one. Switching hints
    // off passes an empty text.
    if (FHandle && Application)
        Application->SetHintTool(FHandle, FShowHint ? FHint : std::string());
}

void TControl::SetFocus()
{
    ::SetFocus(Handle());
}

bool TControl::Focused()
{
    return FHandle && GetFocus() == FHandle;
}

bool TControl::CanFocus()
{
    // One hidden or disabled ancestor is enough to rule out the focus.
    for (TControl* c = this; c; c = c->FParent)
        if (!c->FVisible || !c->FEnabled)
            return false;
    return true;
}

void TControl::BringToFront()
{
    if (FHandle)
        SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TControl::SendToBack()
{
    if (FHandle)
        SetWindowPos(FHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Makes up for the layouts skipped while loading. The base call goes first, as AlignControls
    // returns at once while Loading() holds.
    AlignControls();
}
