// Watching a popup menu in its own loop: a hook on the thread's sent
// messages catches the menu's WM_ENTERIDLE to its owner.
#include "testsupport/open_menu_win.h"

namespace testsupport {
namespace {

struct Watch {
    HMENU Menu;
    OpenMenu* Result;
};
Watch* current = nullptr; // user-interface thread only

// Item rectangles come in screen coordinates and are shifted to the menu window's corner, so they
// index straight into the picture taken from the window DC.
void Record(Watch& W, HWND Window)
{
    OpenMenu& r = *W.Result;
    r.Window = Window;
    RECT window{};
    GetWindowRect(Window, &window);
    for (int i = 0; i < GetMenuItemCount(W.Menu); ++i) {
        RECT item{};
        GetMenuItemRect(nullptr, W.Menu, static_cast<UINT>(i), &item);
        OffsetRect(&item, -window.left, -window.top);
        r.Items.push_back(item);
    }
    const int w = window.right - window.left, h = window.bottom - window.top;
    r.Shown.SetPixelFormat(pf24bit);
    r.Shown.SetSize(w, h);
    HDC dc = GetWindowDC(Window);
    BitBlt(r.Shown.Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(Window, dc);
}

LRESULT CALLBACK SentMessages(int Code, WPARAM W, LPARAM L)
{
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(L);
    // The idle message can come repeatedly; once Result->Window is set, later ones are ignored.
    // For a menu, lParam carries the menu's window.
    if (Code == HC_ACTION && current && !current->Result->Window && m->message == WM_ENTERIDLE
        && m->wParam == MSGF_MENU) {
        Record(*current, reinterpret_cast<HWND>(m->lParam));
        // Closes the menu, so that the call that opened it returns.
        EndMenu();
    }
    return CallNextHookEx(nullptr, Code, W, L);
}

// Time limit: ends a menu that is still open after 60 seconds, so the test cannot hang on it.
void CALLBACK NeverWaited(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

} // namespace

// Open must return only after the menu has closed, because the hook, the timer and the watch on
// this stack frame last just as long as that call. Seen.Window must be null on entry, otherwise
// nothing is recorded.
void WatchOpenMenu(HMENU Menu, const std::function<void()>& Open, OpenMenu& Seen)
{
    Watch watch{Menu, &Seen};
    current = &watch;
    // Limited to the calling thread, so Open has to show the menu on this same thread.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, SentMessages, nullptr, GetCurrentThreadId());
    const UINT_PTR timer = SetTimer(nullptr, 0, 60000, NeverWaited);
    Open();
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(hook);
    current = nullptr;
}

} // namespace testsupport
