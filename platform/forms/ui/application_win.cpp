// The application object: its title, the message loop, the error report and
// the cross-thread queue. Its window is application_window.cpp.
#include "forms/application_win.h"

#include "forms/command_line_win.h"
#include "forms/exceptions.h"
#include "forms/form_win.h"
#include "forms/guard.h"
#include "utf8names/utf8_names.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Holds the one application object and runs the program's message loop with it. Run alternates
// between tasks queued by other threads and window messages; ProcessMessage offers each message to
// OnMessage and then to the form's key and wheel handling before it is dispatched. Queue may be
// called from any thread, but CheckSynchronize runs the tasks on the thread that built the object,
// with FQueueLock guarding the shared list. Exceptions that reach HandleException go to
// OnException or, without one, to a message box.
TApplication theApplication;
TScreen theScreen;

} // namespace

// Set by constant initialisation, so it is valid before theApplication's constructor runs; the
// window made there already sends messages to AppWndProc, which reads this pointer.
TApplication* Application = &theApplication;
TScreen* Screen = &theScreen;

// The registered number is the same on each call and cannot clash with the WM_USER or WM_APP
// messages of a window.
UINT SyncMessage()
{
    static const UINT msg = RegisterWindowMessageA("FormsSynchronize");
    return msg;
}

// Call this only inside a catch block: elsewhere there is no current exception to rethrow. Once
// the application object is gone, the exception is dropped.
void ReportCurrentException()
{
    std::exception_ptr e = std::current_exception();
    if (Application)
        Application->HandleException(e);
}

TApplication::TApplication() : TComponent(nullptr)
{
    // The constructing thread becomes the one that runs queued tasks.
    FMainThreadID = GetCurrentThreadId();
    FSyncEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES
                                              | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    std::string title = ParamStr(0);
    size_t slash = title.find_last_of("\\/");
    if (slash != std::string::npos)
        title = title.substr(slash + 1);
    // Only the last dot counts: "my.app.exe" gives the title "my.app".
    size_t dot = title.find_last_of('.');
    if (dot != std::string::npos)
        title.resize(dot);
    FTitle = title;
    // Comes after the title is set, because the new window takes FTitle as its text.
    CreateHandle();
}

TApplication::~TApplication()
{
    // Forms go first, while the application window still serves their timers.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    {
        std::lock_guard<std::mutex> lock(FQueueLock);
        FQueue.clear();
    }
    // Cleared before the window goes, so that AppWndProc passes the closing messages to
    // DefWindowProcW and does not use a half-destroyed object.
    Application = nullptr;
    if (FHandle)
        DestroyWindow(FHandle);
    if (FSyncEvent)
        CloseHandle(FSyncEvent);
}

void TApplication::Initialize() {}

std::string TApplication::Title() const
{
    return FTitle;
}

void TApplication::SetTitle(const std::string& Value)
{
    FTitle = Value;
    if (FHandle)
        SetWindowTextW(FHandle, Utf8ToWide(Value).c_str());
}

std::string TApplication::ExeName() const
{
    return ParamStr(0);
}

void TApplication::Finish(TForm* Form)
{
    Form->AfterConstruction();
}

void TApplication::Run()
{
    if (FMainForm && ShowMainForm)
        FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

bool TApplication::HandleMessage()
{
    // After running tasks it returns without waiting for a message: a task may have set
    // FTerminated, and GetMessageW could then block the loop from seeing it.
    if (CheckSynchronize())
        return !FTerminated;
    MSG msg;
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // Zero means WM_QUIT and -1 an error; both end the loop.
    if (got == 0 || got == -1) {
        FTerminated = true;
        return false;
    }
    ProcessMessage(msg);
    return true;
}

void TApplication::ProcessMessages()
{
    CheckSynchronize();
    // A timer whose handler takes longer than its interval is due again each
    // time the queue runs dry, so the queue never would: once a timer comes
    // round a second time, the messages that were waiting have been handled.
    // The caller gets back to what it waits for (a loop waiting for a
    // worker's end, a slide show's short interval) instead of ticking on.
    std::vector<std::pair<HWND, WPARAM>> ticked;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            FTerminated = true;
            // Leave it for the loop that owns the program's end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        bool again = false;
        if (msg.message == WM_TIMER) {
            const std::pair<HWND, WPARAM> timer{msg.hwnd, msg.wParam};
            again = std::find(ticked.begin(), ticked.end(), timer) != ticked.end();
            if (!again)
                ticked.push_back(timer);
        }
        // The repeated timer is still delivered; only the messages behind it wait for the next
        // call.
        ProcessMessage(msg);
        if (again)
            return;
    }
}

bool TApplication::ProcessMessage(MSG& Msg)
{
    bool handled = false;
    Guarded([&] {
        if (OnMessage)
            OnMessage(Msg, handled);
        if (handled)
            return;
        const UINT m = Msg.message;
        const bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_CHAR;
        if (key || m == WM_MOUSEWHEEL) {
            TControl* c = nullptr;
            // The message may be for a native child window that is no TControl, so the search
            // climbs the parents until it finds one.
            for (HWND w = Msg.hwnd; w && !c; w = GetParent(w))
                c = TControl::FromHandle(w);
            if (TForm* form = c ? c->ParentForm() : nullptr)
                handled = key ? form->PreProcessKey(Msg) : form->PreProcessWheel(Msg);
        }
    });
    // A handled message is not translated either, so a key taken by the form produces no WM_CHAR.
    if (!handled) {
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
    return true;
}

// The flag ends Run; the quit message wakes a GetMessageW that is already waiting. It is posted to
// the calling thread, so call this on the main one.
void TApplication::Terminate()
{
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::HandleException(std::exception_ptr E)
{
    std::string text;
    try {
        // EAbort is caught first so that it ends the operation without a report.
        std::rethrow_exception(E);
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown exception";
    }
    if (OnException) {
        // A failing handler must not take the report down with it.
        try {
            OnException(this, text);
        } catch (...) {
        }
        return;
    }
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(FTitle).c_str(), MB_OK | MB_ICONSTOP);
}

// The task is in the list before anyone is woken. The event serves a thread waiting on FSyncEvent;
// the message also reaches AppWndProc through a message loop that is not ours, such as a message
// box's.
void TApplication::Queue(std::function<void()> Task)
{
    {
        std::lock_guard<std::mutex> lock(FQueueLock);
        FQueue.push_back(std::move(Task));
    }
    SetEvent(FSyncEvent);
    PostMessageW(FHandle, SyncMessage(), 0, 0);
}

bool TApplication::CheckSynchronize()
{
    if (GetCurrentThreadId() != FMainThreadID)
        return false;
    bool ran = false;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(FQueueLock);
            if (FQueue.empty())
                break;
            // The task leaves the list and the lock is released before it runs, so it may call
            // Queue itself or pump messages without a deadlock or a second run.
            task = std::move(FQueue.front());
            FQueue.pop_front();
        }
        Guarded(task);
        ran = true;
    }
    return ran;
}

void TApplication::SetHintTool(HWND Wnd, const std::string& Text)
{
    if (!FHintWindow && !Text.empty()) {
        FHintWindow = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    if (!FHintWindow)
        return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = GetParent(Wnd) ? GetParent(Wnd) : Wnd;
    ti.uId = reinterpret_cast<UINT_PTR>(Wnd);
    // The old entry is removed before the new one is added, so a window never has two hints; with
    // an empty text the removal is all that happens.
    SendMessageW(FHintWindow, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    if (Text.empty())
        return;
    std::wstring text = Utf8ToWide(Text);
    ti.lpszText = text.data();
    SendMessageW(FHintWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}
