// The application window, and who owns the program's top-level windows: what
// the task bar shows and which window stays above which follow from it.
//
// - The application window is the program's one task-bar presence: unowned,
//   without the tool-window style, of no size, holding the application's
//   title as its text. It is shown while any form is shown (also while the
//   main form hides behind the viewer) and hidden when none is.
// - It owns the main form, and the main form owns every other form and every
//   other top-level window of this library (OwnerWindowFor). An owned window
//   has no task-bar button and always stays above its owner, so no dialog
//   can slip behind the main form.
// - While a modal form runs, the form that opened it owns it instead
//   (TForm::ShowModal), so a dialog opened from a dialog stays above that one.
// - Because the main form is owned, minimising it would shrink it to a caption
//   on the desktop: its minimise minimises the application window instead, the
//   shown forms hiding with it, and restoring from the task bar brings them
//   back. The task bar activates the application window itself, which hands
//   the activation to the form that was active last.
#include "forms/application_win.h"

#include "forms/form_win.h"
#include "forms/guard.h"
#include "forms/menus_win.h"
#include "forms/timer_win.h"
#include "utf8names/utf8_names.h"

namespace {

const wchar_t* const kAppWindowClass = L"FormsApplication";

// Posted to the application window when it becomes active, so that the form
// to activate is chosen once the activation has settled.
constexpr UINT kActivateLastForm = WM_USER + 1;

TForm* FormOf(HWND Wnd)
{
    return dynamic_cast<TForm*>(TControl::FromHandle(Wnd));
}

struct ThreadForms {
    bool OnlyShown;
    std::vector<HWND> List; // in z-order, topmost first
};

BOOL CALLBACK CollectForm(HWND Wnd, LPARAM Param)
{
    auto* forms = reinterpret_cast<ThreadForms*>(Param);
    TForm* form = FormOf(Wnd);
    if (form && !form->Destroying() && (!forms->OnlyShown || IsWindowVisible(Wnd)))
        forms->List.push_back(Wnd);
    return TRUE;
}

std::vector<HWND> FormWindows(bool OnlyShown)
{
    ThreadForms forms{OnlyShown, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectForm, reinterpret_cast<LPARAM>(&forms));
    return forms.List;
}

} // namespace

void TApplication::CreateHandle()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = AppWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kAppWindowClass;
    RegisterClassExW(&wc);
    // A caption and a minimise box give the task-bar button its menu; the
    // window itself has no size, so nothing of it is ever seen.
    FHandle = CreateWindowExW(0, kAppWindowClass, Utf8ToWide(FTitle).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
        GetModuleHandleW(nullptr), nullptr);
}

HWND TApplication::OwnerWindowFor(const TControl* Window) const
{
    if (FMainForm && Window != FMainForm && FMainForm->HandleAllocated())
        return FMainForm->Handle();
    return FHandle;
}

void TApplication::UpdateVisible(const TForm* Leaving)
{
    if (!FHandle)
        return;
    bool shown = false;
    for (HWND w : FormWindows(false))
        shown = shown || (FormOf(w) != Leaving && FormOf(w)->Visible());
    if ((IsWindowVisible(FHandle) != FALSE) == shown)
        return;
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TApplication::FormActivated(TForm* Form)
{
    FLastActiveForm = Form;
}

void TApplication::FormGone(TForm* Form)
{
    if (FMainForm == Form)
        FMainForm = nullptr;
    if (FLastActiveForm == Form)
        FLastActiveForm = nullptr;
    UpdateVisible(Form);
}

void TApplication::Minimize()
{
    if (!FHandle || IsIconic(FHandle))
        return;
    // Hiding the forms moves the activation among them: the form to come
    // back to is the one active now.
    TForm* active = FormOf(GetActiveWindow());
    if (!active)
        active = FLastActiveForm;
    FMinimizedForms = FormWindows(true);
    for (HWND w : FMinimizedForms)
        ShowWindow(w, SW_HIDE);
    ShowWindow(FHandle, SW_MINIMIZE);
    FLastActiveForm = active;
}

void TApplication::Restore()
{
    if (!FHandle || !IsIconic(FHandle))
        return;
    ShowWindow(FHandle, SW_RESTORE);
    // Bottom first, so that the forms keep their order; a form the program
    // hid meanwhile stays hidden.
    for (auto it = FMinimizedForms.rbegin(); it != FMinimizedForms.rend(); ++it) {
        TForm* form = FormOf(*it);
        if (form && form->Visible())
            ShowWindow(*it, SW_SHOWNA);
    }
    FMinimizedForms.clear();
    ActivateLastForm();
}

void TApplication::ActivateLastForm()
{
    auto usable = [](TForm* f) {
        return f && f->HandleAllocated() && IsWindowVisible(f->Handle()) && IsWindowEnabled(f->Handle());
    };
    TForm* target = usable(FLastActiveForm) ? FLastActiveForm : usable(FMainForm) ? FMainForm : nullptr;
    if (target)
        SetActiveWindow(target->Handle());
}

LRESULT CALLBACK TApplication::AppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == SyncMessage()) {
        if (Application)
            Application->CheckSynchronize();
        return 0;
    }
    if (!Application)
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    bool handled = true;
    LRESULT result = 0;
    Guarded([&] {
        switch (Msg) {
        // A popup menu that no form owns pops up from this window.
        case WM_INITMENUPOPUP:
            TMenu::DispatchPopup(reinterpret_cast<HMENU>(WParam));
            break;
        case WM_MEASUREITEM:
            handled = reinterpret_cast<MEASUREITEMSTRUCT*>(LParam)->CtlType == ODT_MENU
                && TMenu::DispatchMeasure(reinterpret_cast<MEASUREITEMSTRUCT*>(LParam));
            result = TRUE;
            break;
        case WM_DRAWITEM:
            handled = reinterpret_cast<DRAWITEMSTRUCT*>(LParam)->CtlType == ODT_MENU
                && TMenu::DispatchDraw(reinterpret_cast<DRAWITEMSTRUCT*>(LParam));
            result = TRUE;
            break;
        case WM_TIMER:
            TTimer::Dispatch(static_cast<UINT_PTR>(WParam));
            break;
        case WM_ACTIVATE:
            if (LOWORD(WParam) != WA_INACTIVE)
                PostMessageW(Wnd, kActivateLastForm, 0, 0);
            break;
        case kActivateLastForm:
            if (GetActiveWindow() == Wnd && !IsIconic(Wnd))
                Application->ActivateLastForm();
            break;
        case WM_SYSCOMMAND:
            if ((WParam & 0xFFF0) == SC_MINIMIZE)
                Application->Minimize();
            else if ((WParam & 0xFFF0) == SC_RESTORE)
                Application->Restore();
            else
                handled = false;
            break;
        case WM_CLOSE:
            // The task bar's close: the program closes through its main form,
            // never by losing this window.
            if (Application->MainForm())
                Application->MainForm()->Close();
            break;
        default:
            handled = false;
            break;
        }
    });
    return handled ? result : DefWindowProcW(Wnd, Msg, WParam, LParam);
}
